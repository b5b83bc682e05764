#include "app/StoreNotice.h"

#include "app/ScenePresenter.h"
#include "engine/data/Texts.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/render/Font.h"
#include "engine/render/ScreenLayer.h"

#include <algorithm>
#include <memory>
#include <string>
#include <utility>

namespace platform::app {
namespace {

// Over the interface, under the ads simulator's overlays.
constexpr int kStoreNoticeOrder = render::kInterfaceOverlayOrder + 500;
constexpr render::Color kStripFill{0.32f, 0.2f, 0.02f, 0.92f};
constexpr render::Color kStripText{1.0f, 0.88f, 0.55f, 1.0f};

void DrawNotice(render::ScreenLayer& screen, glm::ivec2 viewport, const render::FontRef& font) {
  const float line = std::max(24.0f, float(viewport.y) * 0.05f);
  // About 45 font sizes span the words on one line; a narrow (phone) screen takes them on two.
  const bool twoLines = float(viewport.x) / 45.0f < line * 0.4f;
  float size = std::min(line * 0.5f, float(viewport.x) / (twoLines ? 26.0f : 45.0f));
  const render::Rect strip{0, 0, float(viewport.x), twoLines ? line * 1.6f : line};
  screen.AddQuad({.rect = strip, .color = kStripFill});
  const Texts& texts = GetTexts();
  const std::string text = texts.Get("store.noticeFirst") + (twoLines ? "\n" : " ") + texts.Get("store.noticeSecond");
  // Other languages run longer than the English the sizes above were set by.
  const float width = font ? font->Measure(text, size).x : 0;
  if (width > strip.width * 0.96f) size *= strip.width * 0.96f / width;
  screen.AddText({.text = text,
                  .font = font,
                  .size = size,
                  .color = kStripText,
                  .box = strip,
                  .align = {render::HAlign::Center, render::VAlign::Middle},
                  .clip = strip});
}

}  // namespace

void ShowStoreNotice(render::RenderSystem& system, const std::filesystem::path& assets) {
  struct LazyFont {
    bool loaded = false;  // a font that fails to load is not tried again every frame
    render::FontRef font;
  };
  auto lazy = std::make_shared<LazyFont>();
  system.AddScreenOverlay(kStoreNoticeOrder, [lazy, assets](render::ScreenLayer& screen, glm::ivec2 viewport) {
    if (!Prefs().locked()) return;
    if (!std::exchange(lazy->loaded, true)) lazy->font = render::Font::Load(SceneFontFile(assets));
    if (lazy->font) DrawNotice(screen, viewport, lazy->font);
  });
}

}  // namespace platform::app
