#pragma once
// Whether the display keeps up: a window gives up costly drawing (multisampling) once too many recent
// frames were slow. A few long frames (a scene loading, the page coming back) never count as a run, nor
// do the first frames, which build shaders and upload textures.
#include <array>
#include <cstddef>

namespace platform::render {

class SlowFrames {
public:
  /// Frames looked back over.
  static constexpr size_t kWindow = 60;
  /// Slow frames among the last kWindow that make a run: a fifth, about a 50 Hz rate on a 60 Hz display.
  static constexpr size_t kRun = 12;
  /// A frame longer than this is slow.
  static constexpr double kSlowMs = 1000.0 / 50.0;
  /// Frames at the start that are not counted.
  static constexpr size_t kSettle = 60;

  /// Notes one frame's length; true once the last kWindow frames held kRun slow ones.
  bool Note(double frameMs);

private:
  std::array<bool, kWindow> slow_{};
  size_t next_ = 0;
  size_t count_ = 0;
  size_t settling_ = kSettle;
};

}  // namespace platform::render
