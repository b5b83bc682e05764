/*
 * Turns a laid-out interface node into screen-layer items appended to the caller's list. DrawNode
 * hands the node's enabled image and text to DrawImage and DrawText, which fold the node's alpha
 * into the colour, drop what would be fully transparent and append at most one item each. Text
 * passes through FitText, which wraps and shrinks it and keeps the result on the text component,
 * so unchanged text is not fitted again. Unknown style strings are logged and replaced with a
 * default.
 */
#include "engine/ui/UiDraw.h"

#include "engine/core/Engine.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiScrollText.h"
#include "engine/ui/UiText.h"

#include <algorithm>
#include <limits>
#include <sstream>

namespace platform::ui {
namespace {

render::Rect ToRect(const PixelRect& r) { return {r.x, r.y, r.width, r.height}; }

render::Color Tinted(Color base, Color tint, float alpha) {
  return {base.r * tint.r, base.g * tint.g, base.b * tint.b, base.a * tint.a * alpha};
}

void Complain(const SceneObject& object, const std::string& what) { GetWorld().LogOnce(object.path() + ": " + what); }

void DrawImage(const UiNode& node, const UiImage& image, SpriteTextures& textures, std::vector<UiDrawItem>& out) {
  const UiButton* button = node.object->Get<UiButton>();
  const Color tint = button && button->enabled() ? button->currentTint() : Color{};
  const Color material = image.materialColor;
  render::ScreenQuad quad;
  quad.color = Tinted({image.color.r * material.r, image.color.g * material.g, image.color.b * material.b,
                       image.color.a * material.a},
                      tint, node.alpha);
  if (quad.color.a <= 0) return;
  quad.rect = ToRect(node.rect);
  quad.texture = textures.For(image.sprite.shared());
  if (image.type == "filled") {
    const bool vertical = image.fillMethod == "vertical";
    if (!vertical && image.fillMethod != "horizontal") {
      Complain(*node.object, "UiImage fillMethod `" + image.fillMethod + "` is neither horizontal nor vertical; filling from the left");
    }
    if (image.fillAmount() <= 0) return;
    // Rectangle and texture part are cut together, so the bar uncovers its picture instead of
    // squeezing it.
    std::tie(quad.rect, quad.uv) = FilledPart(quad.rect, image.fillAmount(), vertical);
  } else if (image.type != "simple") {
    Complain(*node.object, "UiImage type `" + image.type + "` is neither simple nor filled; drawn simple");
  }
  out.emplace_back(quad);
}

}  // namespace

// Greedy: each paragraph takes words until the next one would pass the width, then starts a new
// line. Reading words through a stream also collapses runs of spaces and drops those at a
// paragraph's ends.
std::string WrapText(std::string_view text, const render::Font& font, float size, float width) {
  std::string wrapped;
  size_t start = 0;
  // With `<=` a text ending in a break gets one more pass on an empty last paragraph, and the loop
  // then leaves through the break below.
  while (start <= text.size()) {
    size_t end = text.find('\n', start);
    std::string_view paragraph = text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
    std::string line;
    std::istringstream words{std::string(paragraph)};
    for (std::string word; words >> word;) {
      std::string longer = line.empty() ? word : line + " " + word;
      // The empty-line test lets an overlong word take a line of its own; without it a blank line
      // would come before that word.
      if (!line.empty() && font.Measure(longer, size).x > width) {
        wrapped += line + "\n";
        line = word;
      } else {
        line = std::move(longer);
      }
    }
    wrapped += line;
    if (end == std::string_view::npos) break;
    wrapped += "\n";
    start = end + 1;
  }
  return wrapped;
}

// The returned reference points into the text's own cache, and a later call for the same text with
// other inputs overwrites it.
const UiText::Wrapped& FitText(const UiText& text, const render::Font& font, float size, const render::Rect& box) {
  UiText::Wrapped& cache = text.wrapped;
  if (cache.source == text.text && cache.fontId == font.Id() && cache.size == size && cache.width == box.width &&
      cache.height == box.height) {
    return cache;
  }
  const float smallest = size * std::clamp(text.minFontScale, 0.05f, 1.0f);
  float fitted = size;
  std::string lines;
  for (;;) {
    lines = text.wrap && box.width > 0 ? WrapText(text.text, font, fitted, box.width) : text.text;
    const glm::vec2 extent = font.Measure(lines, fitted);
    const float ratio = std::min(extent.x > 0 ? box.width / extent.x : 1.0f, extent.y > 0 ? box.height / extent.y : 1.0f);
    if (ratio >= 1 || fitted <= smallest || box.width <= 0 || box.height <= 0) break;
    // A single line fits at once at the ratio; wrapped lines may break anew at the smaller size.
    fitted = std::max(smallest, fitted * std::min(0.97f, ratio * 0.999f));
  }
  cache = {text.text, font.Id(), size, box.width, box.height, std::move(lines), fitted};
  return cache;
}

namespace {

// A scrolled text: cut to its rectangle, its box as tall as the text and moved up by the offset.
void Scroll(render::ScreenText& run, const UiScrollText& scroll, float scale) {
  // Measured in pixels at the fitted size, while range and offset are in canvas units: text 300
  // high in a box 200 high at scale 2 gives a range of 50, and an offset of 10 lifts it 20 pixels.
  const float height = run.font->Measure(run.text, run.size).y;
  scroll.SetRange(std::max(0.0f, height - run.box.height) / scale);
  // Copied before the box moves, so the clip stays at the visible rectangle.
  run.clip = run.box;
  run.box.y -= scroll.offset() * scale;
  run.box.height = std::max(run.box.height, height);
}

void DrawText(const UiNode& node, const UiText& text, const UiFonts& fonts, std::vector<UiDrawItem>& out) {
  const render::FontRef& font = fonts.Face(text.bold);
  if (text.text.empty() || !font) return;
  render::ScreenText run;
  run.color = Tinted(text.color, Color{}, node.alpha);
  if (run.color.a <= 0) return;
  std::optional<render::TextAlign> align = ParseTextAlign(text.alignment);
  if (!align) Complain(*node.object, "UiText alignment `" + text.alignment + "` is not like \"center middle\"; centred");
  run.align = align.value_or(render::TextAlign{render::HAlign::Center, render::VAlign::Middle});
  run.font = font;
  run.box = ToRect(node.rect);
  const UiScrollText* scroll = node.object->Get<UiScrollText>();
  // Scroll divides by the scale, hence the test for a positive one.
  const bool scrolls = scroll && scroll->enabled() && node.scale > 0;
  // A scrolling text keeps its size and runs past its box: it wraps to the width only.
  render::Rect fitBox = run.box;
  if (scrolls) fitBox.height = std::numeric_limits<float>::max();
  const UiText::Wrapped& fitted = FitText(text, *font, text.fontSize * node.scale, fitBox);
  run.size = fitted.fittedSize;
  run.text = fitted.lines;
  if (scrolls) Scroll(run, *scroll, node.scale);
  out.emplace_back(std::move(run));
}

}  // namespace

UiFonts UiFonts::Load(const std::filesystem::path& folder) {
  render::FontRef regular = render::Font::Load(folder / "DejaVuSans.ttf");
  return {regular, render::Font::Load(folder / "DejaVuSans-Bold.ttf", regular)};
}

// A later word for the same axis replaces an earlier one, so "left right" is right; an empty style
// keeps the centred default.
std::optional<render::TextAlign> ParseTextAlign(std::string_view style) {
  render::TextAlign align{render::HAlign::Center, render::VAlign::Middle};
  std::istringstream words{std::string(style)};
  for (std::string word; words >> word;) {
    if (word == "left") align.horizontal = render::HAlign::Left;
    else if (word == "center") align.horizontal = render::HAlign::Center;
    else if (word == "right") align.horizontal = render::HAlign::Right;
    else if (word == "top") align.vertical = render::VAlign::Top;
    else if (word == "middle") align.vertical = render::VAlign::Middle;
    else if (word == "bottom") align.vertical = render::VAlign::Bottom;
    else return std::nullopt;
  }
  return align;
}

std::pair<render::Rect, render::Rect> FilledPart(const render::Rect& rect, float fill, bool vertical) {
  if (vertical) {
    // Texture rows count from the top, so the bottom part of the picture is its last rows.
    const float shown = rect.height * fill;
    // For a rectangle 40 high at y 100, a fill of 0.25 shows 10 pixels: y 130, height 10, texture
    // rows from 0.75 to the end.
    return {{rect.x, rect.Bottom() - shown, rect.width, shown}, {0, 1 - fill, 1, fill}};
  }
  return {{rect.x, rect.y, rect.width * fill, rect.height}, {0, 0, fill, 1}};
}

void DrawNode(const UiNode& node, const UiFonts& fonts, SpriteTextures& textures, std::vector<UiDrawItem>& out) {
  if (const UiImage* image = node.object->Get<UiImage>(); image && image->enabled()) DrawImage(node, *image, textures, out);
  if (const UiText* text = node.object->Get<UiText>(); text && text->enabled()) DrawText(node, *text, fonts, out);
}

}  // namespace platform::ui
