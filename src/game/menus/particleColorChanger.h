#pragma once
// Forces colour gradients onto particle systems every frame.
#include "engine/anim/Gradient.h"
#include "engine/anim/ParticleEmitter.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <string>
#include <vector>

/// A gradient and the particle systems that show it.
struct colorChange {
  /// A label for the scene's author.
  std::string Name;
  std::vector<platform::Ref<platform::anim::ParticleEmitter>> colored_ParticleSystem;
  platform::anim::Gradient customer_Gradient;
};

class particleColorChanger : public platform::Component {
public:
  std::vector<colorChange> colorChangeList;

  void OnFrame() override;

  static void Register();
};
