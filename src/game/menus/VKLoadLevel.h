#pragma once
// A button-side scene change: loads a named scene or opens a URL after a delay, with an optional
// click sound and transition effect, or restarts play through the loading screen. Every step sets
// the time scale back to 1 first, so a paused game still changes scene.
#include "engine/audio/AudioSystem.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <string>

namespace Velkaro {

class VKLoadLevel : public platform::Component {
public:
  /// Seconds of scaled time from the click to the load or the URL opening.
  float loadDelay = 1;
  /// Address opened by LoadURL.
  std::string urlName;
  /// Scene loaded by LoadLevel.
  std::string levelName;
  /// Click sound (optional).
  platform::audio::ClipAsset soundLoad;
  /// Tag of the shared sound source; kept for scene data, read by nothing here.
  std::string soundSourceTag = "Sound";
  /// Object whose sound source plays `soundLoad`.
  platform::ObjectRef soundSource;
  /// Kept for scene data, read by nothing here.
  std::string loadAnimation;
  /// Template of the transition effect spawned before the load (optional).
  platform::TransformRef transition;
  /// Hooks LoadLevel to the button on this object.
  bool loadOnClick = false;

  void OnStarted() override;

  /// Loads `levelName` after `loadDelay`, the transition one second before.
  void LoadLevel();
  /// Opens `urlName` after `loadDelay`.
  void LoadURL();
  /// Loads "Loading" at once, whatever `levelName` holds.
  void RestartLevel();
  void ShowTransition();
  void ExecuteLoadLevel();
  void ExecuteLoadURL();
  void ExecuteRestartLevel();

  static void Register();

private:
  void PlayClickSound();
};

}  // namespace Velkaro
