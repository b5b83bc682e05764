#pragma once
// The engine: owns the world, the clock, the scheduler, input, random numbers and scene loading,
// and runs frames in a fixed order:
//   systems' begin → main-thread queue → input → physics steps (0.02 s of scaled time each, as many as owed; each
//   runs the components' physics steps, then the systems') → systems' before-frame-steps → frame steps → due
//   timed calls and routines → after-frame steps → render → end of frame (removals, scene switch, reseed, systems'
//   end).
// One engine is current at a time; game code reaches it through the free functions below.
#include "engine/base/Random.h"
#include "engine/core/World.h"
#include "engine/core/SceneDirector.h"
#include "engine/input/InputState.h"
#include "engine/time/Clock.h"
#include "engine/core/Scheduler.h"

#include <filesystem>
#include <optional>
#include <vector>

namespace platform {

/// A part of the engine that takes part in the frame (physics, rendering, audio, the preference store).
class EngineSystem {
public:
  virtual ~EngineSystem() = default;
  /// First in the frame, before input is read: feed input (devices, scripts).
  virtual void BeginFrame() {}
  /// Once the frame's input is read, before any component sees it: take what the player pressed on the
  /// interface first (the focused button's "Submit").
  virtual void InputRead() {}
  /// After the components' physics steps: move the collision world and report contacts.
  virtual void PhysicsStep() {}
  /// After the frame's physics steps, before first activations and frame steps: bring what the frame's
  /// queries read up to date, once.
  virtual void BeforeFrameSteps() {}
  /// After the after-frame steps: draw.
  virtual void Render() {}
  /// Last in the frame, after removals and the scene switch.
  virtual void EndFrame() {}
};

/// The parts of a frame, in the order they run.
enum class FramePhase {
  Begin,            // systems' begin, main-thread queue, input
  Physics,          // every physics step of the frame
  FrameSteps,       // pending first activations, then the frame steps
  Scheduler,        // due timed calls and routines
  AfterFrameSteps,  // the after-frame steps
  Render,           // systems' render
  EndOfFrame,       // removals, scene switch, systems' end
};
inline constexpr int kFramePhaseCount = 7;

/// Watches frames (profiling): told when a frame begins and as each of its phases ends.
class FrameObserver {
public:
  virtual ~FrameObserver() = default;
  /// Before anything of the frame has run.
  virtual void FrameBegan() = 0;
  /// Right after `phase` of the current frame has run.
  virtual void PhaseEnded(FramePhase phase) = 0;
};

class Engine {
public:
  struct Settings {
    std::filesystem::path assets = "assets";
    uint32_t seed = 1;
  };

  explicit Engine(Settings settings);
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  /// The engine that is running; one must exist.
  static Engine& Current();

  World& world() { return world_; }
  Clock& clock() { return clock_; }
  const Clock& clock() const { return clock_; }
  Scheduler& scheduler() { return scheduler_; }
  InputState& input() { return input_; }
  Random& random() { return random_; }
  SceneDirector& scenes() { return scenes_; }

  /// Systems take part in frames in the order added; the engine does not own them.
  void AddSystem(EngineSystem* system);
  void RemoveSystem(EngineSystem* system);

  /// Runs one frame that took `realSeconds`.
  void RunFrame(float realSeconds);
  /// Runs `count` frames of `realSeconds` each (headless runs and tests).
  void RunFrames(int count, float realSeconds);

  /// Reseeds the random numbers at the end of this frame, after the scene switch and before the systems'
  /// end: a point a replay of the frame reaches the same way, whatever ran in it. The last call wins.
  void ReseedAtFrameEnd(uint32_t seed) { pendingReseed_ = seed; }
  /// The reseed asked for in this frame, until the frame's end applies it.
  const std::optional<uint32_t>& pendingReseed() const { return pendingReseed_; }
  /// The frame at whose end the random numbers were reseeded last; 0: never.
  uint64_t reseedFrame() const { return reseedFrame_; }

  /// Sets who watches frames; null for no one (then a frame pays one untaken branch per phase).
  void SetFrameObserver(FrameObserver* observer) { observer_ = observer; }

  /// Asks the main loop to stop after this frame. A raised quit signal (QuitSignal.h) asks it at the
  /// end of the frame it arrives in.
  void RequestQuit() { quitRequested_ = true; }
  bool quitRequested() const { return quitRequested_; }

private:
  void RunPhysics();
  void PhaseEnded(FramePhase phase) {
    if (observer_) observer_->PhaseEnded(phase);
  }

  Clock clock_;
  World world_;
  Scheduler scheduler_{clock_, world_};
  InputState input_;
  Random random_;
  SceneDirector scenes_;
  std::vector<EngineSystem*> systems_;
  FrameObserver* observer_ = nullptr;
  std::optional<uint32_t> pendingReseed_;
  uint64_t reseedFrame_ = 0;
  double physicsOwed_ = 0;
  bool quitRequested_ = false;
  Engine* previous_ = nullptr;
};

World& GetWorld();
Clock& GetClock();
InputState& GetInput();
Random& GetRandom();
SceneDirector& GetScenes();

}  // namespace platform
