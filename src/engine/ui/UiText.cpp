#include "engine/ui/UiText.h"

#include "engine/data/LoadContext.h"
#include "engine/data/Texts.h"

namespace platform::ui {

void UiText::SetTextKey(std::string key) {
  textKey = std::move(key);
  ShowKeyedText();
}

void UiText::ShowKeyedText() {
  if (!textKey.empty()) text = GetTexts().Get(textKey);
}

void UiText::OnTextKeyLoaded(LoadContext& context, int line) {
  if (!textKey.empty() && GetTexts().Languages().size() > 0 && !GetTexts().Has(textKey)) {
    context.Report(line, "names text `" + textKey + "`, which the English string table lacks; the key is shown");
    text = textKey;
    return;
  }
  ShowKeyedText();
}

}  // namespace platform::ui
