#pragma once
// A phone's tilt as the player sees it: from what its orientation sensor reports to how far the screen's
// right side leans down. The screen turns with the phone, so the same lean of the device is right,
// left, or no lean at all depending on which way the picture is shown.
namespace platform {

/// An orientation sensor's reading, as browsers give it, in degrees.
struct OrientationReading {
  float beta = 0;        ///< about the device's x axis (across its natural screen): -180..180, top edge up positive
  float gamma = 0;       ///< about the device's y axis (along it): -90..90, right edge down positive
  float screenTurn = 0;  ///< how far the picture is turned from the device's natural way up, counter-clockwise: 0, 90, 180, 270
};

/// The screen's lean toward its right in degrees (-90..90, positive: its right edge is the lower): the
/// angle between the screen's right and the level, from the direction of gravity in the device's frame.
float LeanTowardScreenRight(const OrientationReading& reading);

}  // namespace platform
