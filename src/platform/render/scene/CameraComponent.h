#pragma once
// The scene's camera: perspective, following its object's transform. The main camera is the first
// active one tagged "MainCamera", else the first active camera.
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace platform::render {

class CameraComponent : public Component {
public:
  /// Vertical field of view in degrees.
  float fieldOfView = 60;
  float nearPlane = 0.3f;
  float farPlane = 500;
  platform::Color clearColor{0.45f, 0.65f, 0.85f, 1};

  void OnEnabled() override;
  void OnDisabled() override;

  static CameraComponent* Main();
};

/// The one directional light: shines along its object's forward axis.
class LightComponent : public Component {
public:
  platform::Color color{1, 0.96f, 0.9f, 1};
  float intensity = 1;
  platform::Color ambient{0.35f, 0.38f, 0.45f, 1};

  void OnEnabled() override;
  void OnDisabled() override;
};

}  // namespace platform::render
