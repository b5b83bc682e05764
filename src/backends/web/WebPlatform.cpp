#include "engine/base/Platform.h"

#include <emscripten.h>

#include <sstream>

namespace platform {
namespace {

// Writes the page's origin into `buffer` (empty for a page not served over http(s)); returns its length
// in bytes, which may be more than was written.
EM_JS(int, ReadPageOrigin, (char* buffer, int size), {
  const served = typeof location !== "undefined" && (location.protocol === "http:" || location.protocol === "https:");
  const origin = served ? location.origin : "";
  stringToUTF8(origin, buffer, size);
  return lengthBytesUTF8(origin);
});

EM_JS(bool, PageHasBoardsCookie, (), {
  return typeof document !== "undefined" &&
         document.cookie.split(";").some((crumb) => crumb.trim() === "velkaro-boards=1");
});

// A page input off screen takes the typing while a text field waits for it: focusing it is what brings
// up a phone's keyboard. What it receives is kept for the next frame's poll (TakePageTypedText) and the
// input is emptied again; a delete on an empty input arrives as a backspace character. While it waits,
// the canvas keeps from taking the focus back.
EM_JS(void, FocusPageTextInput, (bool shown), {
  if (typeof document === "undefined") return;
  var input = document.getElementById("vk-text-input");
  if (!input) {
    input = document.createElement("input");
    input.id = "vk-text-input";
    input.type = "text";
    input.autocomplete = "off";
    input.setAttribute("autocapitalize", "off");
    input.setAttribute("aria-label", "board name");
    input.style.cssText = "position:fixed;left:0;bottom:0;width:1px;height:1px;opacity:0;border:0;padding:0;font-size:16px";
    Module.vkTyped = "";
    input.addEventListener("beforeinput", function(e) {
      if (e.inputType === "deleteContentBackward" && input.value === "") Module.vkTyped += "\b";
    });
    input.addEventListener("input", function() {
      Module.vkTyped += input.value;
      input.value = "";
    });
    document.body.appendChild(input);
    // The mouse press a browser copies from a tap would move the focus to the canvas after the tap's
    // frame focused the input, and a phone would put its keyboard away at once.
    var canvas = document.getElementById("canvas");
    if (canvas) canvas.addEventListener("mousedown", function(e) { if (Module.vkWantsText) e.preventDefault(); }, true);
  }
  Module.vkWantsText = shown;
  if (shown) input.focus({preventScroll: true});
  else input.blur();
});

}  // namespace

void ShowTextKeyboard(bool shown) { FocusPageTextInput(shown); }

namespace {
// Moves the page's prefetched ticket text into `buffer`; its length in bytes (0: none, or too long).
EM_JS(int, TakePageTicket, (char* buffer, int size), {
  var text = Module["velkaroTicket"] || "";
  Module["velkaroTicket"] = "";
  if (text === "" || lengthBytesUTF8(text) >= size) return 0;
  stringToUTF8(text, buffer, size);
  return lengthBytesUTF8(text);
});
}  // namespace

bool PageServerKeepsBoards() { return PageHasBoardsCookie(); }

std::string PrefetchedRunTicket() {
  char text[1024];
  const int length = TakePageTicket(text, sizeof text);
  return length > 0 ? std::string(text, size_t(length)) : std::string();
}

// No threads without the page's cross-origin isolation, which the game does not ask for; a browser
// is as likely a phone as a desktop until a key is pressed; a page without its canvas has nothing to show.
const PlatformTraits& ThisPlatform() {
  static constexpr PlatformTraits kBrowser{.threads = false, .keyboardLikely = false, .windowRequired = true};
  return kBrowser;
}

std::string PageOrigin() {
  char origin[512];
  const int length = ReadPageOrigin(origin, sizeof origin);
  return length > 0 && length < int(sizeof origin) ? std::string(origin, size_t(length)) : std::string();
}

namespace {

// The browser's languages, comma-separated, into `buffer`; the bytes the whole list needs.
// Under node (the headless runs of the tests) there is no navigator: no language asked for.
EM_JS(int, CopyPageLanguages, (char* buffer, int size), {
  var page = typeof navigator === "undefined" ? {} : navigator;
  var list = page.languages && page.languages.length ? page.languages : [page.language || ""];
  var text = Array.prototype.join.call(list, ",");
  stringToUTF8(text, buffer, size);
  return lengthBytesUTF8(text);
});

}  // namespace

std::vector<std::string> SystemLanguages() {
  char buffer[512];
  const int needed = CopyPageLanguages(buffer, sizeof buffer);
  // A list cut short loses its last tag, not the first ones.
  std::string list(buffer, needed < int(sizeof buffer) ? size_t(needed) : std::string(buffer).size());
  std::vector<std::string> tags;
  std::istringstream parts(list);
  for (std::string tag; std::getline(parts, tag, ',');) {
    if (!tag.empty()) tags.push_back(tag);
  }
  if (needed >= int(sizeof buffer) && !tags.empty()) tags.pop_back();
  return tags;
}

}  // namespace platform
