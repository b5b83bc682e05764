/*
 * Carries a run's settings and preferences into a recording and back out for a replay, then judges
 * the run by its digest. RecordedSettings reads the installed preference store, so it has to run
 * before anything changes the preferences the run starts with. The current recorder is one
 * process-wide pointer that is borrowed, not owned.
 */
#include "app/ReplayRun.h"

#include "engine/prefs/PreferenceStore.h"

namespace platform::app {

using namespace replay;

namespace {
ReplayRecorder* runRecorder = nullptr;
}  // namespace

ReplayRecorder* RunRecorder() { return runRecorder; }
void SetRunRecorder(ReplayRecorder* recorder) { runRecorder = recorder; }

ReplaySettings RecordedSettings(const Options& options, const std::string& version) {
  return {.version = version,
          .seed = options.seed,
          .scene = options.scene,
          .autoplay = options.autoplay,
          .car = options.car,
          .seconds = options.seconds,
          .frames = options.frames,
          .prefs = Prefs().List()};
}

Options ReplayedOptions(const Options& given, const ReplaySettings& settings) {
  Options options = given;
  options.headless = true;
  options.inputScript.reset();
  options.seed = settings.seed;
  options.scene = settings.scene;
  options.autoplay = settings.autoplay;
  options.car = settings.car;
  options.seconds = settings.seconds;
  options.frames = settings.frames;
  return options;
}

void InstallRecordedPrefs(const ReplaySettings& settings) {
  std::unique_ptr<PreferenceStore> store = PreferenceStore::InMemory();
  for (const auto& [key, text] : settings.prefs) {
    // The parsed value holds one type, so at most one of the three setters below runs and the key
    // keeps its recorded type.
    PrefValue value = ParsePrefValue(text);
    if (const int* i = std::get_if<int>(&value)) store->SetInt(key, *i);
    if (const float* f = std::get_if<float>(&value)) store->SetFloat(key, *f);
    if (const std::string* s = std::get_if<std::string>(&value)) store->SetString(key, *s);
  }
  store->Commit();
  // Installed only once filled and committed, so Prefs() never shows a half-filled store.
  InstallPrefs(std::move(store));
}

int EndRun(int code, const std::function<uint64_t()>& digest, ReplayRecorder* recorder, const ReplayPlayer* player,
           std::ostream& out, std::ostream& err) {
  // Without a digest function the value is 0: it is not printed, but the recorder and the player
  // still get it.
  uint64_t value = digest ? digest() : 0;
  if (digest) out << "digest: " << DigestText(value) << std::endl;
  bool failed = recorder && !recorder->Finish(value);
  if (player) {
    std::string divergence = player->Divergence(value);
    if (!divergence.empty()) err << "velkaro: " << divergence << "\n";
    failed = failed || !divergence.empty();
  }
  // A nonzero code is kept: 3 with a divergence stays 3, while 0 becomes 1.
  return code == 0 && failed ? 1 : code;
}

}  // namespace platform::app
