// Engine core costs, each reported per object: copying a 10-object car template (and removing the
// copy), one frame over 2,000 objects whose components take a frame step, and the end of a frame that
// removes 16,000 objects while 30,000 timed calls are pending (a removal must not scan them).
#include "engine/core/Engine.h"
#include "engine/base/Log.h"

#include <benchmark/benchmark.h>

using namespace platform;

namespace {

// Gives the car template components that hold both a plain field and a reference to another object
// of the same template.
class Wheel : public Component {
public:
  float spin = 0;
  TransformRef hub;
  void OnFrame() override {
    spin += 0.1f;
    transform().SetLocalEulerAngles({spin, 0, 0});
  }
};

// Serves twice: on the template's root with its references filled in, and alone on each Mover,
// where the wheel list stays empty and only the translation runs.
class Driver : public Component {
public:
  float speed = 10;
  std::vector<TransformRef> wheels;
  TransformRef chassis;
  void OnFrame() override { transform().Translate({0, 0, speed * GetClock().delta()}); }
};

// Keeps one timed call pending, far in the future.
class Fuse : public Component {
public:
  // Empty, since only the pending call matters; OnStarted schedules it under the name that
  // Registration adds it by.
  void Burn() {}
  void OnStarted() override { CallAfter("Burn", 1e6f); }
};

// The static instance below runs this before main, so the component types are known and the
// console is quiet before a benchmark builds its engine.
struct Registration {
  Registration() {
    log::SetConsole(false);
    types().Add<Wheel>("Wheel").Field("spin", &Wheel::spin).Field("hub", &Wheel::hub);
    types().Add<Fuse>("Fuse").Op("Burn", &Fuse::Burn);
    types().Add<Driver>("Driver").Field("speed", &Driver::speed).Field("wheels", &Driver::wheels).Field("chassis", &Driver::chassis);
  }
} registration;

// Root, base, chassis, cabin, two lights, four wheels: ten objects.
SceneObject& MakeCarTemplate(World& world) {
  SceneObject& root = world.CreateStaged("Car", nullptr, World::kTemplates);
  Driver& driver = root.Add<Driver>();
  SceneObject& base = world.CreateStaged("Base", &root, World::kTemplates);
  SceneObject& chassis = world.CreateStaged("Chassis", &base, World::kTemplates);
  world.CreateStaged("Cabin", &chassis, World::kTemplates);
  world.CreateStaged("LightLeft", &chassis, World::kTemplates);
  world.CreateStaged("LightRight", &chassis, World::kTemplates);
  driver.chassis = TransformRef(chassis.transform());
  for (int i = 0; i < 4; ++i) {
    SceneObject& wheel = world.CreateStaged("Wheel" + std::to_string(i), &chassis, World::kTemplates);
    wheel.Add<Wheel>().hub = TransformRef(chassis.transform());
    driver.wheels.push_back(TransformRef(wheel.transform()));
  }
  return root;
}

// Times the copy, its removal and the end of the frame together. Without EndFrame in the loop,
// destroyed copies would pile up from one iteration to the next.
void CopyCarTemplate(benchmark::State& state) {
  Engine engine({"assets", 1});
  SceneObject& car = MakeCarTemplate(engine.world());
  for (auto _ : state) {
    SceneObject& copy = engine.world().Copy(car, Vec3(1, 0, 2));
    engine.world().Destroy(copy);
    engine.world().EndFrame();
  }
  // Rate and invert together give seconds per object: 1,000 iterations in 0.02 s make 10,000
  // objects, so 2 microseconds each.
  state.counters["per_object"] = benchmark::Counter(double(state.iterations()) * 10,
                                                    benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(CopyCarTemplate);

void FrameOverSteppingObjects(benchmark::State& state) {
  Engine engine({"assets", 1});
  int count = int(state.range(0));
  for (int i = 0; i < count; ++i) engine.world().Create("Mover").Add<Driver>();
  for (auto _ : state) engine.RunFrame(1.0f / 60.0f);
  state.counters["per_object"] = benchmark::Counter(double(state.iterations()) * count,
                                                    benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(FrameOverSteppingObjects)->Arg(2000);

// Times only EndFrame. 14,000 fuses stay for the whole run and each iteration adds 16,000 more, so
// every timed call meets 30,000 pending calls.
void RemovalsWithPendingCalls(benchmark::State& state) {
  constexpr int kPending = 30000;
  constexpr int kRemovals = 16000;
  Engine engine({"assets", 1});
  World& world = engine.world();
  for (int i = 0; i < kPending - kRemovals; ++i) world.Create("Kept").Add<Fuse>();
  std::vector<SceneObject*> doomed;
  for (auto _ : state) {
    state.PauseTiming();
    for (int i = 0; i < kRemovals; ++i) {
      doomed.push_back(&world.Create("Doomed"));
      doomed.back()->Add<Fuse>();
    }
    // In the first iteration this frame also starts the kept fuses, which were created before the
    // loop.
    engine.RunFrame(1.0f / 60.0f);  // the fuses start and schedule their calls
    for (SceneObject* object : doomed) world.Destroy(*object);
    // The list must not carry these pointers into the next iteration, which would destroy the same
    // objects again.
    doomed.clear();
    state.ResumeTiming();
    world.EndFrame();
  }
  // A plain number, not a rate: it records the setting beside the cost per removal.
  state.counters["pending_calls"] = kPending;
  state.counters["per_removal"] = benchmark::Counter(double(state.iterations()) * kRemovals,
                                                     benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(RemovalsWithPendingCalls)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
