/*
 * Draws the simulated ads as plain quads and centred text, and decides what a press at a pixel
 * hits. Both entry points read the same overlay rectangles, so what is drawn and what is hit
 * agree. The card is added after the banners and is asked first on a press, which makes it the
 * topmost layer in both. Nothing is kept between calls.
 */
#include "tools/script/AdOverlayView.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace platform::script {
namespace {

constexpr render::Color kBannerFill{0.12f, 0.12f, 0.14f, 0.95f};
constexpr render::Color kBannerEdge{0.95f, 0.75f, 0.1f, 1.0f};
constexpr render::Color kCardShade{0.03f, 0.03f, 0.05f, 0.94f};
constexpr render::Color kCardPanel{0.16f, 0.18f, 0.24f, 1.0f};
constexpr render::Color kCloseFill{0.85f, 0.85f, 0.88f, 1.0f};
constexpr render::Color kCloseMark{0.1f, 0.1f, 0.12f, 1.0f};
constexpr render::Color kText{1.0f, 1.0f, 1.0f, 1.0f};
constexpr render::Color kCountdown{1.0f, 0.85f, 0.3f, 1.0f};
constexpr render::Color kFocusFrame{1.0f, 0.85f, 0.3f, 1.0f};

render::Rect ToRect(const kits::PixelRect& r) { return {float(r.x), float(r.y), float(r.width), float(r.height)}; }

// The right and bottom edges are outside, so of two rectangles that touch, one takes the shared
// edge: x 10 with width 20 holds 10 but not 30.
bool Inside(const render::Rect& r, Vec2 p) { return p.x >= r.x && p.y >= r.y && p.x < r.Right() && p.y < r.Bottom(); }

void Text(render::ScreenLayer& screen, const render::FontRef& font, std::string text, float size, render::Color color,
          const render::Rect& box) {
  if (!font) return;
  screen.AddText({.text = std::move(text),
                  .font = font,
                  .size = size,
                  .color = color,
                  .box = box,
                  .align = {render::HAlign::Center, render::VAlign::Middle}});
}

void DrawBanner(const kits::BannerOverlay& banner, render::ScreenLayer& screen, const render::FontRef& font) {
  const render::Rect r = ToRect(banner.rect);
  // The border is 6% of the height in whole pixels, and at least 1: a banner 50 high gets 3, one
  // 10 high gets 1. It is what remains visible of the full quad once the smaller fill is added
  // over it.
  const float edge = std::max(1.0f, std::round(r.height * 0.06f));
  screen.AddQuad({.rect = r, .color = kBannerEdge});
  screen.AddQuad({.rect = {r.x + edge, r.y + edge, r.width - 2 * edge, r.height - 2 * edge}, .color = kBannerFill});
  Text(screen, font, banner.label, r.height * 0.45f, kText, r);
}

// The keyboard and gamepad focus sits on the close button: Enter or Escape closes the ad.
void DrawFocusFrame(const render::Rect& button, render::ScreenLayer& screen) {
  // Added before the button, which then covers all but the rim. A button 40 high gets a rim of 3
  // pixels, and a small one still gets 2.
  const float width = std::max(2.0f, std::round(button.height * 0.08f));
  screen.AddQuad({.rect = {button.x - width, button.y - width, button.width + 2 * width, button.height + 2 * width},
                  .color = kFocusFrame});
}

std::string CountdownLine(const kits::CardOverlay& card) {
  if (card.rewardEarned) return "Reward earned: close the ad to collect it";
  // Rounded up so that the line does not read 0 while time remains: 4.2 seconds shows as 5, and
  // 0.3 as 1.
  return "Reward in " + std::to_string(int(std::ceil(card.remainingSeconds))) + " s";
}

void DrawCard(const kits::CardOverlay& card, render::ScreenLayer& screen, glm::ivec2 viewport,
              const render::FontRef& font) {
  // The shade spans the whole viewport, not just the safe area, so that no strip of the game shows
  // at the edges.
  screen.AddQuad({.rect = {0, 0, float(viewport.x), float(viewport.y)}, .color = kCardShade});
  const render::Rect safe = ToRect(card.safeArea);
  // Text sizes follow the shorter side, so turning the screen does not change them: a safe area of
  // 1000 by 2000 gives a label of 80 and a countdown of 50 either way.
  const float unit = std::min(safe.width, safe.height);
  const render::Rect panel{safe.x + safe.width * 0.15f, safe.y + safe.height * 0.2f, safe.width * 0.7f, safe.height * 0.6f};
  screen.AddQuad({.rect = panel, .color = kCardPanel});
  Text(screen, font, card.label, unit * 0.08f, kText, {panel.x, panel.y, panel.width, panel.height * 0.6f});
  if (card.kind == kits::CardKind::RewardedVideo) {
    Text(screen, font, CountdownLine(card), unit * 0.05f, kCountdown,
         {panel.x, panel.y + panel.height * 0.6f, panel.width, panel.height * 0.3f});
  }
  const render::Rect close = ToRect(card.closeRect);
  DrawFocusFrame(close, screen);
  screen.AddQuad({.rect = close, .color = kCloseFill});
  Text(screen, font, "X", close.height * 0.7f, kCloseMark, close);
}

}  // namespace

void DrawAdOverlays(const kits::AdOverlays& overlays, render::ScreenLayer& screen, glm::ivec2 viewport,
                    const render::FontRef& font) {
  for (const kits::BannerOverlay& banner : overlays.banners) DrawBanner(banner, screen, font);
  if (overlays.card) DrawCard(*overlays.card, screen, viewport, font);
}

AdTap HitAdOverlays(const kits::AdOverlays& overlays, Vec2 pixel) {
  // With a card up the banners are not consulted, and a press outside the close button is still
  // the ad's, wherever it lands.
  if (overlays.card) return Inside(ToRect(overlays.card->closeRect), pixel) ? AdTap::Close : AdTap::Through;
  for (const kits::BannerOverlay& banner : overlays.banners) {
    if (Inside(ToRect(banner.rect), pixel)) return AdTap::Through;
  }
  return AdTap::Missed;
}

}  // namespace platform::script
