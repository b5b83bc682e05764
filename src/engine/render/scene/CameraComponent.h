#pragma once
// The scene's camera: perspective, following its object's transform. The main camera is the first
// active one tagged "MainCamera", else the first active camera.
#include "engine/core/Component.h"
#include "engine/base/Math.h"
#include "engine/render/Camera.h"

namespace platform::render {

class CameraComponent : public Component {
public:
  /// Vertical field of view in degrees.
  float fieldOfView = 60;
  /// Degrees across that a narrow (portrait) screen keeps, by widening the vertical view; 0: off.
  float minHorizontalFieldOfView = 0;
  /// Share of that widening that goes below the view's centre: 0.5 evenly, 1 all below (less sky).
  float wideningBelow = 0.5f;
  float nearPlane = 0.3f;
  float farPlane = 500;
  platform::Color clearColor{0.45f, 0.65f, 0.85f, 1};
  /// Sky gradient, horizon hills and distance fog behind and over the scene; off shows `clearColor`.
  bool sky = true;
  platform::Color skyColor{0.28f, 0.52f, 0.88f, 1};      ///< zenith
  platform::Color horizonColor{0.78f, 0.87f, 0.95f, 1};  ///< eye level and fog
  platform::Color hillsColor{0.52f, 0.66f, 0.72f, 1};    ///< distant hills on the horizon
  float fogStart = 60;   ///< world units from the camera
  float fogEnd = 150;    ///< world units; surfaces this far are all fog

  void OnEnabled() override;
  void OnDisabled() override;

  static CameraComponent* Main();
};

/// What `camera` shows now, as the renderer is given it.
Camera CameraFrom(const CameraComponent& camera);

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
