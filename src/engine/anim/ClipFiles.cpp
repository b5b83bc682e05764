/*
 * Turns clip files into AnimationClip objects and installs that reading as the loader behind clip
 * references. Text is read, parsed and then checked curve by curve; the first fault stops the load
 * with a message that travels up through the error string to the log.
 */
#include "engine/anim/ClipFiles.h"

#include "engine/core/AssetRef.h"
#include "engine/base/Log.h"
#include "engine/data/DataNode.h"
#include "engine/core/SceneDirector.h"

namespace platform::anim {
namespace {

// The constant false lets a caller report and give up in one return.
bool Fail(std::string& error, const std::string& file, int line, const std::string& what) {
  error = file + ":" + std::to_string(line) + " " + what;
  return false;
}

bool ReadCurve(const DataNode& node, Curve& curve, std::string& error, const std::string& file) {
  const DataNode* path = node.Find("path");
  const DataNode* property = node.Find("property");
  const DataNode* keys = node.Find("keys");
  if (!property || property->kind != DataNode::Kind::String || !keys || keys->kind != DataNode::Kind::Array) {
    return Fail(error, file, node.line, "a curve needs \"property\" and \"keys\"");
  }
  // The path is optional: without one the curve drives the animated object itself.
  curve.path = path && path->kind == DataNode::Kind::String ? path->text : "";
  curve.property = property->text;
  for (const DataNode& key : keys->items) {
    if (key.kind != DataNode::Kind::Array || key.items.size() != 2 || !key.items[0].isNumber() ||
        !key.items[1].isNumber()) {
      return Fail(error, file, key.line, "a key is [time, value]");
    }
    // Keys stay in file order and are not sorted, so the file must list them by rising time for
    // Evaluate to work.
    curve.keys.push_back({float(key.items[0].number()), float(key.items[1].number())});
  }
  return true;
}

}  // namespace

std::shared_ptr<AnimationClip> LoadClipFile(const std::filesystem::path& file, const std::string& name,
                                            std::string& error) {
  // Messages show this short name instead of the full path on disk.
  std::string shown = "animations/" + name + ".json";
  std::optional<std::string> text = ReadTextFile(file);
  if (!text) {
    error = shown + " cannot be read";
    return nullptr;
  }
  ParsedData parsed = ParseData(*text);
  if (!parsed.ok) {
    error = shown + ":" + std::to_string(parsed.errorLine) + " is not valid data: " + parsed.error;
    return nullptr;
  }
  auto clip = std::make_shared<AnimationClip>();
  clip->name = name;
  const DataNode& root = parsed.root;
  // A missing or wrongly typed length or loop is no error; the defaults of 1 second and no looping
  // stay.
  if (const DataNode* length = root.Find("length"); length && length->isNumber()) clip->length = float(length->number());
  if (const DataNode* loop = root.Find("loop"); loop && loop->kind == DataNode::Kind::Bool) clip->loop = loop->boolean;
  if (const DataNode* curves = root.Find("curves"); curves && curves->kind == DataNode::Kind::Array) {
    for (const DataNode& c : curves->items) {
      Curve curve;
      // One bad curve rejects the whole clip, so no half-read clip is returned.
      if (!ReadCurve(c, curve, error, shown)) return nullptr;
      clip->curves.push_back(std::move(curve));
    }
  }
  return clip;
}

void InstallClipLoader(const std::filesystem::path& assets) {
  // Captures the folder by value, because the loader is called after this function has returned.
  AssetStore<AnimationClip>::SetLoader([assets](std::string_view name) -> std::shared_ptr<AnimationClip> {
    std::string error;
    auto clip = LoadClipFile(assets / "animations" / (std::string(name) + ".json"), std::string(name), error);
    if (!clip) log::Error("animation clip \"" + std::string(name) + "\": " + error);
    return clip;
  });
}

}  // namespace platform::anim
