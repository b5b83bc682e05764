/*
 * Fills the shown `text` from the string tables, keeping its source in `local_` so that it can be
 * rendered again.
 */
#include "engine/ui/UiText.h"

#include "engine/data/LoadContext.h"
#include "engine/data/Texts.h"

namespace platform::ui {

void UiText::SetTextKey(std::string key) { SetLocalText(LocalText::Key(std::move(key))); }

void UiText::SetLocalText(LocalText value) {
  local_ = std::move(value);
  textKey = local_.key;
  text = GetTexts().Render(local_);
}

void UiText::ShowInLanguage() {
  // Scene data may set `textKey` alone, so it is copied over first; after SetText both are empty
  // and `text` stays.
  local_.key = textKey;
  if (!local_.empty()) text = GetTexts().Render(local_);
}

void UiText::OnTextKeyLoaded(LoadContext& context, int line) {
  if (!textKey.empty() && GetTexts().Languages().size() > 0 && !GetTexts().Has(textKey)) {
    context.Report(line, "names text `" + textKey + "`, which the English string table lacks; the key is shown");
    text = textKey;
    return;
  }
  ShowInLanguage();
}

}  // namespace platform::ui
