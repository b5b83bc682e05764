// The gameplay scene under load, headless and with a fixed frame time, timed in main-thread CPU time.
// Prints `name: value` lines from one run:
//   - a typical mid-run (the scene's own spawn rates, 60 s in): simulated seconds per CPU second (goal >= 100);
//   - the spawn groups raised until 2,000 enemy cars and 20,000 items and obstacles live at once, every
//     template of each group among them (the live copies of each are printed as `built.<template>`): frame cost
//     median and 99th percentile, the shares of physics, frame steps and scheduler, memory per live object,
//     simulated seconds per CPU second (goal >= 2), heap allocations per frame (median, goal <= 100),
//     components stepped per frame per active object (<= 1.05), collider boxes refreshed per car per frame (1.0);
//     and the frame against the flat programs of the same load, their particles as many as the scene's live
//     ones, interleaved: stress_over_bound against the purpose-built lower bound (bench/bound, goal <= 2.5),
//     stress_over_flat against the same work on the collision library (bench/flat), and both again against
//     loads that draw no particles;
//   - a fresh run filled to an eighth of that, held in a child process and measured in turns with the full load
//     (rounds of about the same CPU time, alternating which goes first): the cost of a unit of work (a moved
//     object, a cast, a tested pair or a live particle) at full load against that at an eighth (goal <= 1.5).
//     The eighth is filled over an eighth of the area, so both loads have the same density and the same mix.
//     Beside it, the work per frame of each kind at both loads; the ratio again without the particles; and the
//     ratio per phase against that phase's own work (physics per tested pair or refreshed box, frame steps per
//     cast, render per moved object or live particle), which tells a mix shifting towards dear units from a
//     phase whose cost grows faster than its work;
//   - in a fresh run, with and without a field of 20,000 idle items and obstacles, interleaved round by round
//     (A B, B A, ...): the frame cost ratio (goal <= 1.2) and the cost ratio of one spawn (goal <= 1.5).
// The enemies keep the shipped health, so they die of their hits as in the game (at this density within a few
// seconds); the spawner replaces them within the measured frames, each frame as many copies as the load lacks,
// so the population stays at the load and spawning, dying and the hit effects are all part of the measured work.
// Only the player's car gets health nothing wears down, so that the run goes on. The fill brings the load up
// before every measured round (untimed).
#include "bound/BoundLoad.h"
#include "flat/FlatLoad.h"
#include "soak/HeadlessGame.h"
#include "soak/Measures.h"
#include "stress/AllocationCounter.h"
#include "stress/ForkedWorker.h"

#include "game/flow/Autoplay.h"
#include "game/flow/GameController.h"
#include "game/flow/VKItem.h"
#include "game/flow/VKObstacle.h"
#include "game/flow/VKSpawnAroundObject.h"
#include "engine/anim/ParticleEmitter.h"
#include "app/Program.h"
#include "engine/base/Log.h"
#include "engine/core/TypeRegistry.h"
#include "game/menus/VKShop.h"
#include "game/vehicles/Car.h"
#include "engine/time/Clock.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <numeric>
#include <string>
#include <vector>

namespace {

using Velkaro::Car;
using Velkaro::GameController;
using Velkaro::VKSpawnAroundObject;
using velkaro_soak::Median;
using velkaro_soak::Percentile;
using velkaro_soak::ResidentBytes;
using velkaro_soak::ThreadCpuSeconds;

constexpr float kFrame = platform::kHeadlessFrameSeconds;
constexpr float kHuge = 1e9f;                 // the player's health: nothing wears it down
constexpr int kEnemies = 2000;
constexpr int kItemsAndObstacles = 20000;
constexpr int kRaisedGroupCopies = 12;        // each raised group spawns this many copies per frame
constexpr platform::Vec2 kEnemyDistance{40, 300};  // units from the player's car
constexpr platform::Vec2 kItemDistance{20, 450};
constexpr float kMidRunSeconds = 60;
constexpr int kMeasuredFrames = 600;
constexpr int kRounds = 12;                   // each round measures both conditions, in alternating order
constexpr int kSettleFrames = 30;             // after a condition changes
constexpr int kFramesPerRound = 60;
constexpr int kSpawnsPerRound = 30;
constexpr int kFlatRounds = 6;
constexpr int kEighth = 8;                    // the light load is this fraction of the full one
// Rounds of the two loads in turns. Both round lengths are whole cycles of frames and physics steps, and the
// light rounds are as many times longer as their frames are cheaper, so each round runs for seconds.
constexpr int kLinearRounds = 8;
constexpr int kLinearFullFrames = 60;
constexpr int kLinearEighthFrames = 480;
constexpr int kLinearWarmUpFrames = 240;     // after the light load is built, before its first round
// Frames a fill may take: a load whose objects leave as fast as they come (cars dying of their hits) stops
// there instead of filling forever.
constexpr int kMaxFillFrames = 6000;
constexpr float kIdleFieldOffset = 3000;      // units to the side of the player's car
constexpr float kIdleFieldSpacing = 6;        // units between neighbours

double Sum(const std::vector<double>& values) { return std::accumulate(values.begin(), values.end(), 0.0); }

void Print(const char* name, double value) { std::printf("%s: %.4g\n", name, value); }

// Times every frame and its phases while recording.
class FrameTimer final : public platform::FrameObserver {
public:
  explicit FrameTimer(platform::Engine& engine) : engine_(engine) { engine_.SetFrameObserver(this); }
  ~FrameTimer() override { engine_.SetFrameObserver(nullptr); }

  void FrameBegan() override {
    wallBegan_ = velkaro_soak::WallSeconds();
    began_ = last_ = ThreadCpuSeconds();
    allocationsBefore_ = velkaro_stress::AllocationCount();
  }
  void PhaseEnded(platform::FramePhase phase) override {
    double now = ThreadCpuSeconds();
    if (recording) phases[size_t(phase)] += now - last_;
    last_ = now;
    if (phase == platform::FramePhase::AfterFrameSteps) stepped_ = engine_.world().componentsStepped();
    if (phase == platform::FramePhase::EndOfFrame && recording) {
      frames.push_back(now - began_);
      wallFrames.push_back(velkaro_soak::WallSeconds() - wallBegan_);
      steppedPerFrame.push_back(double(stepped_));
      allocationsPerFrame.push_back(double(velkaro_stress::AllocationCount() - allocationsBefore_));
    }
  }
  void Clear() {
    frames.clear();
    wallFrames.clear();
    steppedPerFrame.clear();
    allocationsPerFrame.clear();
    phases.fill(0);
  }

  bool recording = false;
  std::vector<double> frames;           // CPU seconds
  std::vector<double> wallFrames;       // wall seconds, which count a helper thread's share once
  std::vector<double> steppedPerFrame;  // frame and after-frame steps
  std::vector<double> allocationsPerFrame;
  std::array<double, platform::kFramePhaseCount> phases{};

private:
  platform::Engine& engine_;
  double began_ = 0;
  double wallBegan_ = 0;
  double last_ = 0;
  size_t stepped_ = 0;
  uint64_t allocationsBefore_ = 0;
};

// Loads the gameplay scene and starts a run through the shop, as a player does; returns once the
// car drives, with the player's car worn down by nothing.
GameController& StartRun(platform::Engine& engine) {
  engine.scenes().LoadNow("GamePlay");
  engine.RunFrame(kFrame);
  GameController& controller = *GameController::_instance;
  controller.shopMenu->StartRoutine("SelectItem");
  while (!controller.gameStarted || controller.startDelay > 0) engine.RunFrame(kFrame);
  Car& player = *controller.playerObject;
  player.health = player.healthMax = kHuge;
  return controller;
}

size_t CountActive(platform::World& world) {
  size_t count = 0;
  std::vector<platform::SceneObject*> open = world.Roots(world.activeScene());
  for (platform::SceneObject* kept : world.Roots(platform::World::kKept)) open.push_back(kept);
  while (!open.empty()) {
    platform::SceneObject* object = open.back();
    open.pop_back();
    if (!object->activeInHierarchy()) continue;
    ++count;
    for (platform::ObjectId child : object->children()) {
      if (platform::SceneObject* c = world.Resolve(child)) open.push_back(c);
    }
  }
  return count;
}

int Enemies(platform::World& world) { return int(world.FindAll<Car>().size()) - 1; }
int ItemsAndObstacles(platform::World& world) {
  return int(world.FindAll<Velkaro::VKItem>().size() + world.FindAll<Velkaro::VKObstacle>().size());
}

// Runs `frames` frames and returns their timings.
FrameTimer& Measure(platform::Engine& engine, FrameTimer& timer, int frames) {
  timer.Clear();
  timer.recording = true;
  engine.RunFrames(frames, kFrame);
  timer.recording = false;
  return timer;
}

double SimulatedPerCpuSecond(const FrameTimer& timer) { return double(timer.frames.size()) * kFrame / Sum(timer.frames); }

bool IsEnemyGroup(const VKSpawnAroundObject::SpawnGroup& group) {
  return !group.spawnObjects.empty() && group.spawnObjects.front() && group.spawnObjects.front()->object().Get<Car>();
}

// A load's size: its targets and the square root of its share of the full load's area.
struct LoadSize {
  int enemies = kEnemies;
  int itemsAndObstacles = kItemsAndObstacles;
  float spread = 1;
};
constexpr LoadSize kFullLoad{};
const LoadSize kEighthLoad{kEnemies / kEighth, kItemsAndObstacles / kEighth, std::sqrt(1.0f / kEighth)};

// The scene's spawn groups raised for a load: kRaisedGroupCopies copies of every group, farther out (their
// distances scaled by the load's spread, so that a load and its area grow together). Before each frame, Aim lets
// as many copies of each kind spawn as bring that kind back to its target and holds the others back. The raised
// groups stay in the spawner from frame to frame, so each goes through its templates in turn, and its copies
// start at different templates, so every template of a group is placed. The scene's own groups come back when
// this goes.
class RaisedSpawning {
public:
  RaisedSpawning(VKSpawnAroundObject& spawner, const LoadSize& size)
      : spawner_(spawner), size_(size), own_(spawner.spawnGroups) {
    spawner_.spawnGroups.clear();
    for (VKSpawnAroundObject::SpawnGroup group : own_) {
      const bool isEnemy = IsEnemyGroup(group);
      (isEnemy ? enemyGroups_ : itemGroups_) += 1;
      group.spawnRate = group.spawnRateCount = 0;
      group.spawnObjectDistance = (isEnemy ? kEnemyDistance : kItemDistance) * size.spread;
      for (int i = 0; i < kRaisedGroupCopies; ++i) {
        group.spawnIndex = group.spawnObjects.empty() ? 0 : i % int(group.spawnObjects.size());
        spawner_.spawnGroups.push_back(group);
      }
    }
  }
  ~RaisedSpawning() { spawner_.spawnGroups = own_; }
  RaisedSpawning(const RaisedSpawning&) = delete;
  RaisedSpawning& operator=(const RaisedSpawning&) = delete;

  /// Sets up the next frame's spawns; false when the load is at its size and nothing will spawn.
  bool Aim(platform::World& world) {
    const int enemyCopies = CopiesPerGroup(size_.enemies - Enemies(world), enemyGroups_);
    const int itemCopies = CopiesPerGroup(size_.itemsAndObstacles - ItemsAndObstacles(world), itemGroups_);
    for (size_t i = 0; i < spawner_.spawnGroups.size(); ++i) {
      VKSpawnAroundObject::SpawnGroup& group = spawner_.spawnGroups[i];
      const int copies = IsEnemyGroup(group) ? enemyCopies : itemCopies;
      // A held-back group waits longer than any run; the next Aim decides again.
      group.spawnRateCount = int(i % kRaisedGroupCopies) < copies ? 0 : VKSpawnAroundObject::SpawnGroup::kMaxSpawnSeconds;
    }
    spawned_ += enemyCopies * enemyGroups_ + itemCopies * itemGroups_;
    return enemyCopies + itemCopies > 0;
  }
  /// Copies let spawn so far.
  int64_t spawned() const { return spawned_; }

private:
  static int CopiesPerGroup(int missing, int groups) {
    if (missing <= 0 || groups == 0) return 0;
    return std::min(kRaisedGroupCopies, (missing + groups - 1) / groups);
  }

  VKSpawnAroundObject& spawner_;
  LoadSize size_;
  std::vector<VKSpawnAroundObject::SpawnGroup> own_;
  int enemyGroups_ = 0;
  int itemGroups_ = 0;
  int64_t spawned_ = 0;
};

VKSpawnAroundObject& Spawner() { return *GameController::_instance->object().Get<VKSpawnAroundObject>(); }

// Fills the running game up to `size` (untimed) until the targets live or kMaxFillFrames have passed, then lets
// new copies settle with the load held.
void TopUp(platform::Engine& engine, const LoadSize& size) {
  RaisedSpawning raised(Spawner(), size);
  bool spawned = false;
  for (int frame = 0; frame < kMaxFillFrames && raised.Aim(engine.world()); ++frame, spawned = true) engine.RunFrame(kFrame);
  if (!spawned) return;
  for (int frame = 0; frame < kSettleFrames; ++frame) {
    raised.Aim(engine.world());
    engine.RunFrame(kFrame);
  }
}

// Times `frames` frames at `size`: the cars die of their hits as in the game and the spawner replaces them
// within the timed frames, so the population stays at the load and its copies are part of the work. Returns the
// copies spawned.
int64_t MeasureAtLoad(platform::Engine& engine, FrameTimer& timer, int frames, const LoadSize& size) {
  RaisedSpawning raised(Spawner(), size);
  timer.Clear();
  for (int frame = 0; frame < frames; ++frame) {
    raised.Aim(engine.world());
    timer.recording = true;
    engine.RunFrame(kFrame);
    timer.recording = false;
  }
  return raised.spawned();
}

// Prints how many live copies of each template the scene holds ("built.EnemyCar: 1334").
void PrintBuilt(platform::World& world, const VKSpawnAroundObject& spawner) {
  std::map<std::string, int> built;
  for (const auto& group : spawner.spawnGroups) {
    for (const platform::TransformRef& source : group.spawnObjects) {
      if (source) built[source->object().name()] = 0;
    }
  }
  for (platform::SceneObject* root : world.Roots(world.activeScene())) {
    const std::string& name = root->name();
    constexpr std::string_view kSuffix = " copy";
    if (!name.ends_with(kSuffix)) continue;
    auto found = built.find(name.substr(0, name.size() - kSuffix.size()));
    if (found != built.end()) ++found->second;
  }
  for (const auto& [name, count] : built) Print(("built." + name).c_str(), count);
}

// Lays copies of the item and obstacle templates out in a square far to the side of the car, where
// nothing moves or looks; returns their roots.
std::vector<platform::SceneObject*> LayIdleField(platform::World& world, const VKSpawnAroundObject& spawner,
                                                 const platform::Transform& car) {
  std::vector<const platform::SceneObject*> sources;
  for (const auto& group : spawner.spawnGroups) {
    for (const platform::TransformRef& source : group.spawnObjects) {
      if (source && !source->object().Get<Car>()) sources.push_back(&source->object());
    }
  }
  std::vector<platform::SceneObject*> field;
  int side = int(std::ceil(std::sqrt(double(kItemsAndObstacles))));
  platform::Vec3 corner = car.position() + car.right() * kIdleFieldOffset;
  for (int i = 0; i < kItemsAndObstacles; ++i) {
    platform::Vec3 at = corner + platform::Vec3(float(i % side), 0, float(i / side)) * kIdleFieldSpacing;
    field.push_back(&world.Copy(*sources[size_t(i) % sources.size()], at));
  }
  return field;
}

struct Condition {
  std::vector<double> frames;  // CPU seconds
  std::vector<double> spawns;  // CPU seconds of one spawn, its collider joining the collision world included
};

// Spawns from the scene's item group as the spawner does, timing each copy until its collider is in the
// collision world (as at the start of a frame's steps); the copies go at the end of the next frame.
void TimeSpawns(velkaro_soak::HeadlessGame& game, VKSpawnAroundObject& spawner, Condition& into) {
  platform::physics::PhysicsSystem& physics = game.physics();
  platform::World& world = game.engine().world();
  const VKSpawnAroundObject::SpawnGroup& group = spawner.spawnGroups[1];
  physics.BeforeFrameSteps();
  for (int i = 0; i < kSpawnsPerRound; ++i) {
    double start = ThreadCpuSeconds();
    spawner.Spawn(group.spawnObjects, i % int(group.spawnObjects.size()), group.spawnObjectDistance);
    physics.BeforeFrameSteps();
    into.spawns.push_back(ThreadCpuSeconds() - start);
  }
  // Each spawn added one root, after every other.
  std::vector<platform::SceneObject*> roots = world.Roots(world.activeScene());
  for (size_t i = roots.size() - kSpawnsPerRound; i < roots.size(); ++i) world.Destroy(*roots[i]);
}

// Live particles of running emitters and of bursts: what the frame draws.
size_t LiveParticles(platform::World& world) {
  const platform::TypeInfo* type = platform::types().Of<platform::anim::ParticleEmitter>();
  if (!type) return 0;
  size_t count = 0;
  for (const platform::Component* component : world.ComponentsOf(*type)) {
    const auto* emitter = static_cast<const platform::anim::ParticleEmitter*>(component);
    if (emitter->isRunning()) count += emitter->particles().size();
  }
  if (std::shared_ptr<platform::anim::ParticleStore> store = platform::anim::ParticleStore::Find(world))
    count += store->BurstParticles();
  return count;
}

// The live particles per frame over `frames` frames.
int MeanLiveParticles(platform::Engine& engine, int frames) {
  size_t total = 0;
  for (int i = 0; i < frames; ++i) {
    engine.RunFrame(kFrame);
    total += LiveParticles(engine.world());
  }
  return int(total / size_t(frames));
}

template <class Load>
void TimeFlat(Load& load, std::vector<double>& into) {
  for (int i = 0; i < kFramesPerRound; ++i) {
    double start = ThreadCpuSeconds();
    load.Frame(kFrame);
    into.push_back(ThreadCpuSeconds() - start);
  }
}

// The full-load frame against the same work written flat, on the collision library (bench/flat) and on grids
// of its own (bench/bound, one thread), with as many particles as the scene draws and without them,
// interleaved round by round.
void AgainstFlat(platform::Engine& engine, FrameTimer& timer) {
  const int particles = MeanLiveParticles(engine, kSettleFrames);
  velkaro_flat::FlatLoad flat(kEnemies, kItemsAndObstacles, particles, 1);
  velkaro_flat::FlatLoad flatWithout(kEnemies, kItemsAndObstacles, 0, 1);
  velkaro_bound::BoundLoad bound(kEnemies, kItemsAndObstacles, particles, 1, 1);
  velkaro_bound::BoundLoad boundWithout(kEnemies, kItemsAndObstacles, 0, 1, 1);
  for (int i = 0; i < kSettleFrames; ++i) {
    flat.Frame(kFrame);
    flatWithout.Frame(kFrame);
    bound.Frame(kFrame);
    boundWithout.Frame(kFrame);
  }
  std::vector<double> stress, flatFrames, flatWithoutFrames, boundFrames, boundWithoutFrames;
  auto measureStress = [&] {
    TopUp(engine, kFullLoad);
    MeasureAtLoad(engine, timer, kFramesPerRound, kFullLoad);
    stress.insert(stress.end(), timer.frames.begin(), timer.frames.end());
  };
  for (int round = 0; round < kFlatRounds; ++round) {
    if (round % 2 == 0) {
      measureStress();
      TimeFlat(flat, flatFrames);
      TimeFlat(flatWithout, flatWithoutFrames);
      TimeFlat(bound, boundFrames);
      TimeFlat(boundWithout, boundWithoutFrames);
    } else {
      TimeFlat(boundWithout, boundWithoutFrames);
      TimeFlat(bound, boundFrames);
      TimeFlat(flatWithout, flatWithoutFrames);
      TimeFlat(flat, flatFrames);
      measureStress();
    }
  }
  Print("live_particles", particles);
  Print("flat_frame_ms_median", 1000 * Median(flatFrames));
  Print("flat_without_particles_frame_ms_median", 1000 * Median(flatWithoutFrames));
  Print("bound_frame_ms_median", 1000 * Median(boundFrames));
  Print("bound_without_particles_frame_ms_median", 1000 * Median(boundWithoutFrames));
  Print("stress_over_flat", Median(stress) / Median(flatFrames));
  Print("stress_over_flat_without_particles", Median(stress) / Median(flatWithoutFrames));
  Print("stress_over_bound", Median(stress) / Median(boundFrames));
  Print("stress_over_bound_without_particles", Median(stress) / Median(boundWithoutFrames));
}

void MidRunAndFullLoad(velkaro_soak::HeadlessGame& game) {
  platform::Engine& engine = game.engine();
  FrameTimer timer(engine);
  GameController& controller = StartRun(engine);
  engine.RunFrames(int(kMidRunSeconds / kFrame), kFrame);
  Print("mid_live_objects", double(engine.world().liveObjects()));
  Print("mid_sim_seconds_per_cpu_second", SimulatedPerCpuSecond(Measure(engine, timer, kMeasuredFrames)));

  long rssBefore = ResidentBytes();
  size_t liveBefore = engine.world().liveObjects();
  TopUp(engine, kFullLoad);
  size_t live = engine.world().liveObjects();
  PrintBuilt(engine.world(), *controller.object().Get<VKSpawnAroundObject>());
  Print("enemies", Enemies(engine.world()));
  Print("items_and_obstacles", ItemsAndObstacles(engine.world()));
  Print("live_objects", double(live));
  Print("bytes_per_live_object", double(ResidentBytes() - rssBefore) / double(live - liveBefore));

  const platform::physics::PhysicsWork before = game.physics().work();
  const int64_t spawned = MeasureAtLoad(engine, timer, kMeasuredFrames, kFullLoad);
  const uint64_t refreshed = game.physics().work().aabbUpdates - before.aabbUpdates;
  // The load held while measured, its cars dying of their hits and replaced.
  Print("enemies_after_measuring", Enemies(engine.world()));
  Print("spawned_per_frame", double(spawned) / kMeasuredFrames);
  double total = Sum(timer.frames);
  Print("frame_ms_median", 1000 * Median(timer.frames));
  Print("frame_ms_p99", 1000 * Percentile(timer.frames, 0.99));
  Print("frame_wall_ms_median", 1000 * Median(timer.wallFrames));
  Print("share_physics", timer.phases[size_t(platform::FramePhase::Physics)] / total);
  Print("share_frame_steps", timer.phases[size_t(platform::FramePhase::FrameSteps)] / total);
  Print("share_scheduler", timer.phases[size_t(platform::FramePhase::Scheduler)] / total);
  Print("share_render", timer.phases[size_t(platform::FramePhase::Render)] / total);
  Print("sim_seconds_per_cpu_second", SimulatedPerCpuSecond(timer));
  Print("allocations_per_frame", Median(timer.allocationsPerFrame));
  Print("components_stepped_per_active_object",
        Median(timer.steppedPerFrame) / double(CountActive(engine.world())));
  // Every car moves each frame and nothing else with a collider does.
  Print("aabb_updates_per_car_per_frame", double(refreshed) / kMeasuredFrames / (Enemies(engine.world()) + 1));
  AgainstFlat(engine, timer);
}

// What a round of frames cost and the work it did, as totals; crosses a pipe from the light load's process.
struct Round {
  double cpu = 0;          // CPU seconds of its frames
  double frameMedian = 0;  // CPU seconds
  std::array<double, platform::kFramePhaseCount> phases{};
  double moved = 0;        // moved objects taken by the physics
  double casts = 0;
  double pairs = 0;        // pairs tested
  double refreshed = 0;    // collider boxes refreshed
  double frames = 0;
  double spawned = 0;      // copies the spawner made
  double particles = 0;    // live at the end
  double liveObjects = 0;
  double enemies = 0;      // at the end
};

Round MeasureRound(velkaro_soak::HeadlessGame& game, FrameTimer& timer, int frames, const LoadSize& size) {
  const platform::physics::PhysicsWork before = game.physics().work();
  const int64_t spawned = MeasureAtLoad(game.engine(), timer, frames, size);
  const platform::physics::PhysicsWork& after = game.physics().work();
  Round round;
  round.cpu = Sum(timer.frames);
  round.frameMedian = Median(timer.frames);
  round.phases = timer.phases;
  round.moved = double(after.movedObjects - before.movedObjects);
  round.casts = double(after.casts - before.casts);
  round.pairs = double(after.pairsTested - before.pairsTested);
  round.refreshed = double(after.aabbUpdates - before.aabbUpdates);
  round.frames = frames;
  round.spawned = double(spawned);
  round.particles = double(LiveParticles(game.engine().world()));
  round.liveObjects = double(game.engine().world().liveObjects());
  round.enemies = Enemies(game.engine().world());
  return round;
}

double Phase(const Round& round, platform::FramePhase phase) { return round.phases[size_t(phase)]; }

// Cost per unit of work: the figure itself (live particles count, as the hit effects are work the frame does),
// without the particles, and each phase against the work that phase does.
double PerWork(const Round& r) { return r.cpu / (r.moved + r.casts + r.pairs + r.particles * r.frames); }
double PerWorkWithoutParticles(const Round& r) { return r.cpu / (r.moved + r.casts + r.pairs); }
double PhysicsPerWork(const Round& r) { return Phase(r, platform::FramePhase::Physics) / (r.pairs + r.refreshed); }
double FrameStepsPerWork(const Round& r) { return Phase(r, platform::FramePhase::FrameSteps) / r.casts; }
double RenderPerWork(const Round& r) {
  return Phase(r, platform::FramePhase::Render) / (r.moved + r.particles * r.frames);
}

// The light load: a fresh run in this (child) process, filled to an eighth, warmed up, then measured a
// round at a time.
class EighthLoad {
public:
  EighthLoad() : timer_(game_.engine()) {
    StartRun(game_.engine());
    TopUp(game_.engine(), kEighthLoad);
    game_.engine().RunFrames(kLinearWarmUpFrames, kFrame);
  }
  Round Measure() {
    TopUp(game_.engine(), kEighthLoad);
    return MeasureRound(game_, timer_, kLinearEighthFrames, kEighthLoad);
  }

private:
  velkaro_soak::HeadlessGame game_{1};
  FrameTimer timer_;
};

using EighthLoadWorker = velkaro_stress::ForkedWorker<Round>;

EighthLoadWorker::Serve ServeEighthLoad() {
  auto load = std::make_shared<std::unique_ptr<EighthLoad>>();
  return [load](int) {
    if (!*load) *load = std::make_unique<EighthLoad>();
    return (*load)->Measure();
  };
}

double MedianOf(const std::vector<Round>& rounds, double (*figure)(const Round&)) {
  std::vector<double> values;
  for (const Round& round : rounds) values.push_back(figure(round));
  return Median(values);
}

double Ratio(const std::vector<Round>& full, const std::vector<Round>& eighth, double (*figure)(const Round&)) {
  return MedianOf(full, figure) / MedianOf(eighth, figure);
}

// Largest difference between two rounds' cost per unit of work, against their median.
double Spread(const std::vector<Round>& rounds) {
  std::vector<double> values;
  for (const Round& round : rounds) values.push_back(PerWork(round));
  auto [low, high] = std::minmax_element(values.begin(), values.end());
  return (*high - *low) / Median(values);
}

void PrintWorkMix(const char* load, const std::vector<Round>& rounds) {
  auto perFrame = [&](double Round::*field) {
    double total = 0, frames = 0;
    for (const Round& round : rounds) {
      total += round.*field;
      frames += round.frames;
    }
    return total / frames;
  };
  const std::string prefix = load;
  Print((prefix + "_moved_per_frame").c_str(), perFrame(&Round::moved));
  Print((prefix + "_casts_per_frame").c_str(), perFrame(&Round::casts));
  Print((prefix + "_pairs_tested_per_frame").c_str(), perFrame(&Round::pairs));
  Print((prefix + "_live_particles").c_str(), rounds.back().particles);
  Print((prefix + "_spawned_per_frame").c_str(), perFrame(&Round::spawned));
  double enemies = 0;
  for (const Round& round : rounds) enemies += round.enemies / double(rounds.size());
  Print((prefix + "_enemies_at_round_end").c_str(), enemies);
  Print((prefix + "_cost_per_work_spread").c_str(), Spread(rounds));
}

// The full load (already running in `game`) and the light load (in the worker) in turns.
void LinearCost(velkaro_soak::HeadlessGame& game, EighthLoadWorker& eighthLoad) {
  FrameTimer timer(game.engine());
  std::vector<Round> full, eighth;
  eighthLoad.Ask(0);  // builds and warms the light load; its first round is not counted
  for (int round = 0; round < kLinearRounds; ++round) {
    auto measureFull = [&] {
      TopUp(game.engine(), kFullLoad);
      full.push_back(MeasureRound(game, timer, kLinearFullFrames, kFullLoad));
    };
    if (round % 2 == 0) measureFull();
    eighth.push_back(eighthLoad.Ask(0));
    if (round % 2 == 1) measureFull();
  }
  Print("eighth_live_objects", eighth.back().liveObjects);
  Print("eighth_frame_ms_median", 1000 * MedianOf(eighth, [](const Round& r) { return r.frameMedian; }));
  PrintWorkMix("full", full);
  PrintWorkMix("eighth", eighth);
  Print("cost_per_work_full_over_eighth", Ratio(full, eighth, PerWork));
  Print("cost_per_work_without_particles_full_over_eighth", Ratio(full, eighth, PerWorkWithoutParticles));
  Print("physics_per_work_full_over_eighth", Ratio(full, eighth, PhysicsPerWork));
  Print("frame_steps_per_work_full_over_eighth", Ratio(full, eighth, FrameStepsPerWork));
  Print("render_per_work_full_over_eighth", Ratio(full, eighth, RenderPerWork));
}

void IdleAndSpawnRatios(velkaro_soak::HeadlessGame& game) {
  platform::Engine& engine = game.engine();
  FrameTimer timer(engine);
  GameController& controller = StartRun(engine);
  engine.RunFrames(int(20 / kFrame), kFrame);
  VKSpawnAroundObject& spawner = *controller.object().Get<VKSpawnAroundObject>();
  Condition without, with;
  std::vector<platform::SceneObject*> field;
  for (int round = 0; round < kRounds; ++round) {
    for (int turn = 0; turn < 2; ++turn) {
      bool idle = (round + turn) % 2 == 1;
      if (idle && field.empty()) {
        field = LayIdleField(engine.world(), spawner, controller.playerObject->transform());
      } else if (!idle) {
        for (platform::SceneObject* object : field) engine.world().Destroy(*object);
        field.clear();
      }
      engine.RunFrames(kSettleFrames, kFrame);
      Condition& condition = idle ? with : without;
      Measure(engine, timer, kFramesPerRound);
      condition.frames.insert(condition.frames.end(), timer.frames.begin(), timer.frames.end());
      TimeSpawns(game, spawner, condition);
      engine.RunFrame(kFrame);
    }
  }
  Print("idle_frame_ms", 1000 * Median(with.frames));
  Print("empty_frame_ms", 1000 * Median(without.frames));
  Print("idle_frame_ratio", Median(with.frames) / Median(without.frames));
  Print("spawn_us_with_idle", 1e6 * Median(with.spawns));
  Print("spawn_us_empty", 1e6 * Median(without.spawns));
  Print("spawn_ratio", Median(with.spawns) / Median(without.spawns));
}

}  // namespace

// The stress scene filled to `enemies` cars (with a tenth as many items and obstacles per car as the full load,
// over the matching share of its area) on a physics of `threads` threads, then played for `frames` frames:
// the world digest at the end.
uint64_t FilledRunDigest(int threads, int enemies, int frames) {
  velkaro_soak::HeadlessGame game(1);
  game.physics().world().SetThreads(threads);
  StartRun(game.engine());
  const float share = float(enemies) / float(kEnemies);
  TopUp(game.engine(), {enemies, int(float(kItemsAndObstacles) * share), std::sqrt(share)});
  game.engine().RunFrames(frames, kFrame);
  return Velkaro::WorldDigest();
}

// The same filled run on one physics thread and on two must end in the same digest; exit 1 when not.
int CheckThreads(int enemies, int frames) {
  const uint64_t one = FilledRunDigest(1, enemies, frames), two = FilledRunDigest(2, enemies, frames);
  std::printf("digest on one thread: %016llx, on two: %016llx\n", static_cast<unsigned long long>(one),
              static_cast<unsigned long long>(two));
  return one == two ? 0 : 1;
}

// `bench_stress load` or `bench_stress ratios` runs one half (for profiling); no argument runs both. A last
// argument `--threads N` gives the physics N threads (else as many as the game gives it).
// `bench_stress --check-threads [enemies frames]` plays a filled run on one and two physics threads and compares.
int main(int argc, char** argv) {
  std::string only = argc > 1 ? argv[1] : "";
  platform::log::SetConsole(false);
  if (only == "--check-threads")
    return CheckThreads(argc > 2 ? std::atoi(argv[2]) : 600, argc > 3 ? std::atoi(argv[3]) : 120);
  // Forked before this process builds anything, so the light load starts from a clean heap.
  std::unique_ptr<EighthLoadWorker> eighthLoad;
  if (only != "ratios") eighthLoad = std::make_unique<EighthLoadWorker>(ServeEighthLoad());
  velkaro_soak::HeadlessGame game(1);
  if (argc > 2 && std::string(argv[argc - 2]) == "--threads")
    game.physics().world().SetThreads(std::atoi(argv[argc - 1]));
  if (only != "ratios") {
    MidRunAndFullLoad(game);
    LinearCost(game, *eighthLoad);
    eighthLoad.reset();
  }
  if (only != "load") IdleAndSpawnRatios(game);
  return 0;
}
