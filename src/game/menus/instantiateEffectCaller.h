#pragma once
// Spawns a timed chain of effects, then starts the chain again: a cycle of `timeLimit` seconds
// repeated for as long as the object lives.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <vector>

/// One effect of a chain.
struct chainEffect {
  /// Spawned in the current cycle.
  bool isPlayed = false;
  /// Seconds into the cycle.
  float activateTimer = 0;
  /// Template spawned.
  platform::ObjectRef Effect;
  /// Position and rotation of the spawned copy.
  platform::TransformRef effectLocator;
};

class instantiateEffectCaller : public platform::Component {
public:
  /// Cleared at the end of every cycle.
  bool fired = false;
  /// Seconds into the current cycle.
  float timer = 0;
  /// Length of one cycle in seconds.
  float timeLimit = 0;
  std::vector<chainEffect> chainEffectList;

  void OnFrame() override;

  static void Register();
};
