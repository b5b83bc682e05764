/*
 * Turns the state of a running engine into one line of JSON and appends such lines to a file.
 * DumpLine settles the window size once and measures the safe area, the canvases and the player's
 * view against it, then adds the clock's values and the ad overlays. DumpEvery::Render asks for a
 * line on every N-th frame and hands it to AppendDumpLine, whose failure it remembers. Sources
 * that are not there give an empty array or a missing field, so a dump never depends on them.
 */
#include "tools/script/ScreenDump.h"
#include "tools/script/AdOverlayView.h"

#include "engine/base/Log.h"
#include "engine/kits/SimulatedAdsSdk.h"
#include "engine/render/scene/CameraComponent.h"
#include "engine/ui/UiFade.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiFocus.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiLayout.h"
#include "engine/ui/UiScrollText.h"
#include "engine/ui/SafeArea.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/UiText.h"
#include "engine/ui/UiTree.h"

#include <fstream>
#include <set>

namespace platform::script {
namespace {

using nlohmann::json;

// Folds "not there" and "there but switched off" into null, so callers test a single pointer.
template <class T>
const T* Enabled(const SceneObject& object) {
  const T* component = object.Get<T>();
  return component && component->enabled() ? component : nullptr;
}

// The object's widget, or nothing when it carries none.
std::optional<json> Widget(const ui::UiNode& node, const ui::UiButton* focused) {
  const SceneObject& object = *node.object;
  const auto* text = Enabled<ui::UiText>(object);
  const auto* image = Enabled<ui::UiImage>(object);
  const auto* button = Enabled<ui::UiButton>(object);
  // Scroll text has no part in this test: it only adds a field to an object that already counts by
  // one of these three.
  if (!text && !image && !button) return std::nullopt;
  json widget = {{"path", object.path()}, {"rect", {node.rect.x, node.rect.y, node.rect.width, node.rect.height}}};
  if (text) widget["text"] = text->text;
  // A missing "fill" means the image is not of the filled type, which differs from a fill of 0.
  if (image && image->type == "filled") widget["fill"] = image->fillAmount();
  if (const auto* scroll = Enabled<ui::UiScrollText>(object)) {
    widget["scroll"] = {{"offset", scroll->offset()}, {"range", scroll->range()}};
  }
  widget["button"] = button != nullptr;
  // The first test matters when nothing has the focus: both pointers are then null, and a plain
  // text would compare equal and be reported as focused.
  widget["focused"] = button && button == focused;
  if (const float alpha = ui::EffectiveAlpha(object); alpha < 1) widget["alpha"] = alpha;
  return widget;
}

json Canvases(Vec2 window) {
  const ui::UiFocus* focus = ui::UiFocus::Current();
  const ui::UiButton* focused = focus ? focus->Focused(window) : nullptr;
  json canvases = json::array();
  const ui::Canvas* current = nullptr;
  ui::VisitInterface(window, [&](const ui::UiNode& node) {
    const ui::Canvas* canvas = ui::CanvasAbove(*node.object);
    // A new entry opens whenever the canvas differs from the previous node's, so grouping relies
    // on the visit keeping a canvas's nodes together: the order A, A, B, A would give three
    // entries.
    if (canvas != current) {
      current = canvas;
      const std::string path = canvas ? canvas->object().path() : std::string();
      // Pushed before the node is known to be a widget, so a canvas with nothing to report still
      // appears, with an empty list.
      canvases.push_back(json{{"path", path}, {"widgets", json::array()}});
    }
    if (std::optional<json> widget = Widget(node, focused)) canvases.back()["widgets"].push_back(*widget);
  });
  return canvases;
}

json Ads(const kits::SimulatedAdsSdk& ads) {
  const kits::AdOverlays overlays = ads.Overlays();
  json shown = json::array();
  for (const kits::BannerOverlay& banner : overlays.banners) {
    shown.push_back({{"kind", "banner"},
                     {"adUnitId", banner.adUnitId},
                     {"rect", {banner.rect.x, banner.rect.y, banner.rect.width, banner.rect.height}}});
  }
  if (const auto& card = overlays.card) {
    const kits::PixelRect& close = card->closeRect;
    // Any kind other than Interstitial is written as "rewardedVideo", so a new card kind needs its
    // own name here.
    shown.push_back({{"kind", card->kind == kits::CardKind::Interstitial ? "interstitial" : "rewardedVideo"},
                     {"adUnitId", card->adUnitId},
                     {"remainingSeconds", card->remainingSeconds},
                     {"rewardEarned", card->rewardEarned},
                     {"closeRect", {close.x, close.y, close.width, close.height}}});
  }
  return shown;
}

json SafeAreaOf(Vec2 window) {
  const ui::SafeInsets in = ui::CurrentSafeInsets();
  const ui::PixelRect rect = ui::SafeRect(window);
  return {{"insets", {in.top, in.right, in.bottom, in.left}}, {"rect", {rect.x, rect.y, rect.width, rect.height}}};
}

}  // namespace

json SceneView::RectOf(const SceneObject& body) const {
  // A null pointer becomes a JSON null, so the field stays in the line with no rectangle.
  if (!camera) return nullptr;
  const std::optional<glm::vec4> box =
      render::ProjectedBox(render::CameraFrom(*camera), glm::ivec2(window), body.transform().localToWorld());
  if (!box) return nullptr;
  return {box->x, box->y, box->z, box->w};
}

std::string DumpLine(Engine& engine, const DumpSources& sources) {
  const Clock& clock = engine.clock();
  const Vec2 window = sources.screen ? sources.screen->windowSize() : Vec2{1280, 720};
  json line = {{"scene", engine.scenes().activeSceneName()},
               {"frame", clock.frame()},
               {"gameTime", clock.time()},
               {"realTime", clock.realTime()},
               {"timeScale", clock.scale()},
               {"window", {window.x, window.y}},
               {"safeArea", SafeAreaOf(window)},
               {"canvases", Canvases(window)},
               {"ads", sources.ads ? Ads(*sources.ads) : json::array()}};
  if (sources.player) {
    const SceneView view{render::CameraComponent::Main(), window};
    // An empty optional leaves the "player" key out altogether instead of writing null.
    if (std::optional<json> player = sources.player(view)) line["player"] = *player;
  }
  // Texts may come from outside (a downloaded policy): bad UTF-8 shows as U+FFFD, as in every dump.
  return line.dump(-1, ' ', false, json::error_handler_t::replace);
}

bool AppendDumpLine(const std::filesystem::path& file, const std::string& line) {
  // Opened for each line in append mode, so earlier lines stay and the file is closed again on
  // return.
  std::ofstream out(file, std::ios::app);
  out << line << '\n';
  // Writes are buffered, so a full disk may show only at the flush; a file that did not open fails
  // here too.
  if (out.flush()) return true;
  static std::set<std::filesystem::path> complained;
  // insert reports true only for a path not seen before, which limits the warning to one per file
  // while every failed call still returns false.
  if (complained.insert(file).second) log::Warn("dump: cannot write " + file.string());
  return false;
}

void DumpEvery::Render() {
  // The zero test must come first, as it keeps the remainder from dividing by zero. The line is
  // built only on matching frames: with 3, on frames 3, 6 and 9.
  if (every_ > 0 && engine_.clock().frame() % every_ == 0 && !AppendDumpLine(file_, DumpLine(engine_, sources_))) {
    // Never reset, so one lost line marks the whole session even if later ones succeed.
    failed_ = true;
  }
}

}  // namespace platform::script
