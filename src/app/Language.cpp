/*
 * Loads the string tables and picks the language at launch, and later switches it and stores the
 * player's choice; both need the preference store installed first.
 */
#include "app/Language.h"

#include "app/AppPrefKeys.h"
#include "engine/base/Log.h"
#include "engine/data/Texts.h"
#include "engine/prefs/PreferenceStore.h"

namespace platform::app {

std::optional<std::string> InstallLanguage(const std::filesystem::path& assets, std::string_view requested,
                                           const std::vector<std::string>& system) {
  InstallTexts(Texts::Load(assets / "strings"));
  Texts& texts = GetTexts();
  if (!requested.empty()) {
    if (!texts.Offers(requested)) {
      // The message lists the codes that would have worked, the pseudo language last.
      std::string offered;
      for (const std::string& code : texts.Languages()) offered += " " + code;
      return "--language " + std::string(requested) + ": no string table has it; offered:" + offered + " " +
             std::string(Texts::kPseudo);
    }
    // Not written to the preferences, so the command line's language leaves the stored choice
    // alone.
    texts.SetLanguage(requested);
    return std::nullopt;
  }
  const std::string stored = Prefs().GetString(kLanguageKey, "");
  if (!stored.empty() && texts.Offers(stored)) {
    texts.SetLanguage(stored);
  } else {
    // The stored code is only passed over, not erased, so it counts again once a table offers it.
    if (!stored.empty()) log::Warn("stored language `" + stored + "` has no string table; the system's is used");
    texts.SetLanguage(texts.Match(system));
  }
  return std::nullopt;
}

bool ChangeLanguage(std::string_view code) {
  // Storing comes second, so a refused code never replaces the earlier choice.
  if (!GetTexts().SetLanguage(code)) return false;
  Prefs().SetString(kLanguageKey, std::string(code));
  return true;
}

}  // namespace platform::app
