#pragma once
// Where the mixer's output goes: a sound card, or nowhere for headless runs and tests.
#include <memory>
#include <string>

namespace platform::audio {

class Mixer;

/// An open output that pulls Mixer::Mix from its own thread while it exists. Destroy the device
/// before the mixer it pulls from.
class AudioDevice {
public:
  virtual ~AudioDevice() = default;
  /// Short description for the log, e.g. "SDL pulseaudio" or "silent".
  virtual std::string Describe() const = 0;
  /// True when nothing is pulled from the mixer (headless).
  virtual bool IsSilent() const = 0;
  /// Stops pulling the mixer while the game is out of the player's sight (`true`), and starts again
  /// (`false`); the voices wait where they are meanwhile. An output that nothing hears, or one that
  /// follows the system's own rule (the browser's hidden page), ignores it.
  virtual void SetSuspended(bool suspended) { (void)suspended; }
  /// True while the output is suspended and pulls nothing.
  virtual bool Suspended() const { return false; }
};

/// Which output to open.
enum class AudioOutput {
  Speakers,  ///< the system's sound device, falling back to silent if there is none
  Silent,    ///< nothing pulled; tests and headless runs call Mixer::Mix themselves if they want samples
};

/// Opens the requested output for `mixer`. Never fails: without a usable sound device it logs one line
/// and returns a silent device.
std::unique_ptr<AudioDevice> OpenAudioDevice(Mixer& mixer, AudioOutput output);

}  // namespace platform::audio
