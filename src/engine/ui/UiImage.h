#pragma once
// A coloured rectangle, optionally showing a sprite, optionally filled part-way (a bar).
#include "engine/core/AssetRef.h"
#include "engine/core/Component.h"
#include "engine/base/Math.h"

#include <algorithm>
#include <string>
#include <vector>

namespace platform::ui {

/// A picture for the interface: an image file under assets/sprites/ or one made in code.
struct Sprite {
  std::string name;
  /// Pixels, RGBA8, row 0 at the top.
  int width = 0, height = 0;
  std::vector<unsigned char> pixels;
};

class UiImage : public Component {
public:
  Color color{1, 1, 1, 1};
  /// Colour of the image's material (white unless the scene sets one); buttons derive tints from it.
  Color materialColor{1, 1, 1, 1};
  AssetRef<Sprite> sprite;
  /// "simple" draws the whole rectangle; "filled" draws `fillAmount` of it. Scene data names it "imageType".
  std::string type = "simple";
  /// "horizontal" (from the left) or "vertical" (from the bottom).
  std::string fillMethod = "horizontal";
  /// Whether the image catches pointer presses for the widget under it.
  bool raycastTarget = true;

  /// The part shown when filled, kept in [0, 1]: larger values read back as 1, smaller as 0.
  float fillAmount() const { return std::clamp(fillAmount_, 0.0f, 1.0f); }
  void SetFillAmount(float amount);

private:
  friend void RegisterUiTypes();
  float fillAmount_ = 1;
};

}  // namespace platform::ui
