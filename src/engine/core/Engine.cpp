/*
 * Runs the program frame by frame: RunFrame advances the clock, drains main-thread work and reads
 * input, then goes through physics, frame steps, scheduler, after-frame steps, rendering and
 * cleanup in that order. Systems are called at set points in between, in the order they were
 * added, and are held as plain pointers, so each must stay alive until it is removed. The free
 * functions at the end need a live engine, which they reach through `current`.
 */
#include "engine/core/Engine.h"

#include "engine/base/Log.h"
#include "engine/base/MainThreadQueue.h"
#include "engine/base/QuitSignal.h"

#include <algorithm>
#include <cassert>
#include <cstdio>
#include <utility>

namespace platform {
namespace {
Engine* current = nullptr;
}

namespace {

// "[frame 120 t=2.00s] ": where in the run a log line was written.
void StampLogWith(const Engine* engine) {
  if (!engine) return log::SetStamp(nullptr);
  log::SetStamp([engine] {
    char stamp[64];
    std::snprintf(stamp, sizeof stamp, "[frame %llu t=%.2fs] ", static_cast<unsigned long long>(engine->clock().frame()),
                  engine->clock().time());
    return std::string(stamp);
  });
}

}  // namespace

// Remembers the engine that was current so the destructor can restore it; nested engines must
// therefore be destroyed in reverse order of creation.
Engine::Engine(Settings settings) : random_(settings.seed), scenes_(world_, settings.assets), previous_(current) {
  world_.SetScheduler(&scheduler_);
  current = this;
  StampLogWith(this);
}

Engine::~Engine() {
  // Components may reach the engine while they are torn down.
  world_.DestroyScene(world_.activeScene());
  world_.DestroyScene(World::kKept);
  world_.EndFrame();
  current = previous_;
  StampLogWith(previous_);
}

Engine& Engine::Current() {
  assert(current && "no engine is running");
  return *current;
}

void Engine::AddSystem(EngineSystem* system) { systems_.push_back(system); }

void Engine::RemoveSystem(EngineSystem* system) { std::erase(systems_, system); }

void Engine::RunPhysics() {
  physicsOwed_ += clock_.frameDelta();
  int steps = 0;
  // The small tolerance keeps rounding from delaying a step that is due. With 0.03 s owed, one
  // 0.02 s step runs and 0.01 s carries over.
  while (physicsOwed_ >= Clock::kPhysicsStep - 1e-7 && clock_.scale() > 0) {
    if (++steps > Clock::kMaxPhysicsStepsPerFrame) {
      // Past the cap the remaining debt is dropped, so a long stall does not burden later frames
      // with catching up.
      physicsOwed_ = 0;
      break;
    }
    physicsOwed_ -= Clock::kPhysicsStep;
    clock_.SetInPhysicsStep(true);
    // Repeated for each step, because the step before may have left new components to start.
    world_.RunPendingStarts();
    world_.RunPhysicsSteps();
    for (EngineSystem* s : systems_) s->PhysicsStep();
    clock_.SetInPhysicsStep(false);
  }
}

void Engine::RunFrame(float realSeconds) {
  if (observer_) observer_->FrameBegan();
  clock_.BeginFrame(realSeconds);
  for (EngineSystem* s : systems_) s->BeginFrame();
  MainThread().Drain();
  input_.BeginFrame();
  for (EngineSystem* s : systems_) s->InputRead();
  PhaseEnded(FramePhase::Begin);
  RunPhysics();
  PhaseEnded(FramePhase::Physics);
  for (EngineSystem* s : systems_) s->BeforeFrameSteps();
  world_.RunPendingStarts();
  world_.RunFrameSteps();
  PhaseEnded(FramePhase::FrameSteps);
  scheduler_.RunDue();
  PhaseEnded(FramePhase::Scheduler);
  world_.RunAfterFrameSteps();
  PhaseEnded(FramePhase::AfterFrameSteps);
  for (EngineSystem* s : systems_) s->Render();
  PhaseEnded(FramePhase::Render);
  world_.EndFrame();
  scenes_.EndFrame(clock_.realTime());
  // Applied after the steps and rendering, so the request cannot change their random sequence
  // midway; the exchange clears it, so it takes effect once.
  if (pendingReseed_) {
    random_.Seed(*std::exchange(pendingReseed_, std::nullopt));
    reseedFrame_ = clock_.frame();
  }
  for (EngineSystem* s : systems_) s->EndFrame();
  PhaseEnded(FramePhase::EndOfFrame);
  if (QuitSignalRaised()) RequestQuit();
}

void Engine::RunFrames(int count, float realSeconds) {
  // A quit requested during a frame still lets that frame finish.
  for (int i = 0; i < count && !quitRequested_; ++i) RunFrame(realSeconds);
}

World& GetWorld() { return Engine::Current().world(); }
Clock& GetClock() { return Engine::Current().clock(); }
InputState& GetInput() { return Engine::Current().input(); }
Random& GetRandom() { return Engine::Current().random(); }
SceneDirector& GetScenes() { return Engine::Current().scenes(); }

}  // namespace platform
