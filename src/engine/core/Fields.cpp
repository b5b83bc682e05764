/*
 * Turns parsed data nodes into typed values for the field codecs. The value readers check a node's
 * kind and limits, report a bad one to the LoadContext with its line, and write the destination
 * only on success, so a failed read leaves the old value. Object references take two steps: their
 * form is checked at once, while the target is looked up in a deferred call, when the objects of
 * the file exist. FindComponentIndex serves that second step for component references and needs a
 * current engine.
 */
#include "engine/core/Fields.h"

#include "engine/core/Engine.h"

#include <cmath>
#include <limits>

namespace platform::detail {
namespace {
// Within float's range: converting a larger double would not give a finite float.
bool FitsFloat(const DataNode& node) {
  return node.isNumber() && std::isfinite(node.number()) && std::abs(node.number()) <= std::numeric_limits<float>::max();
}
}  // namespace

void ReadBool(bool& value, const DataNode& node, LoadContext& ctx) {
  if (node.kind != DataNode::Kind::Bool) return ctx.Fail(node.line, "expects true or false, got " + node.Describe());
  value = node.boolean;
}

// Accepts a float node that holds a whole number: 3.0 reads as 3, while 3.5 fails. The range is
// compared as a double before the cast, because converting an out-of-range double to int is
// undefined; 2147483648 is refused.
void ReadInt(int& value, const DataNode& node, LoadContext& ctx) {
  bool whole = node.kind == DataNode::Kind::Int ||
               (node.kind == DataNode::Kind::Float && std::isfinite(node.real) && std::floor(node.real) == node.real);
  double number = node.isNumber() ? node.number() : 0;
  if (!whole || number < std::numeric_limits<int>::min() || number > std::numeric_limits<int>::max()) {
    return ctx.Fail(node.line, "expects an integer, got " + node.Describe());
  }
  value = int(number);
}

void ReadFloat(float& value, const DataNode& node, LoadContext& ctx) {
  if (!FitsFloat(node)) {
    return ctx.Fail(node.line, "expects a number, got " + node.Describe());
  }
  value = float(node.number());
}

void ReadString(std::string& value, const DataNode& node, LoadContext& ctx) {
  if (node.kind != DataNode::Kind::String) return ctx.Fail(node.line, "expects a string, got " + node.Describe());
  // The limit counts bytes, not characters, and includes its end: 16384 bytes pass, 16385 fail.
  if (node.text.size() > kMaxDataTextBytes) {
    return ctx.Fail(node.line, fmt::format("must be at most {} bytes long, got {} bytes", kMaxDataTextBytes, node.text.size()));
  }
  value = node.text;
}

namespace {
// `out` needs room for `max` floats. It may be partly filled when a later item fails, so callers
// use it only after a true result.
bool ReadNumbers(const DataNode& node, LoadContext& ctx, float* out, size_t min, size_t max, const char* what) {
  bool ok = node.kind == DataNode::Kind::Array && node.items.size() >= min && node.items.size() <= max;
  for (size_t i = 0; ok && i < node.items.size(); ++i) {
    ok = FitsFloat(node.items[i]);
    if (ok) out[i] = float(node.items[i].number());
  }
  if (!ok) ctx.Fail(node.line, std::string("expects ") + what + ", got " + node.Describe());
  return ok;
}
}  // namespace

void ReadVec2(Vec2& value, const DataNode& node, LoadContext& ctx) {
  float v[2];
  if (ReadNumbers(node, ctx, v, 2, 2, "[x, y]")) value = {v[0], v[1]};
}

void ReadVec3(Vec3& value, const DataNode& node, LoadContext& ctx) {
  float v[3];
  if (ReadNumbers(node, ctx, v, 3, 3, "[x, y, z]")) value = {v[0], v[1], v[2]};
}

void ReadColor(Color& value, const DataNode& node, LoadContext& ctx) {
  // Alpha starts at 1 and keeps it when only three channels are given: [0.2, 0.4, 0.6] reads as
  // {0.2, 0.4, 0.6, 1}.
  float v[4] = {1, 1, 1, 1};
  if (ReadNumbers(node, ctx, v, 3, 4, "[r, g, b] or [r, g, b, a] with channels 0..1")) value = {v[0], v[1], v[2], v[3]};
}

void ReadLayerMask(LayerMask& value, const DataNode& node, LoadContext& ctx) {
  // An integer is taken as the raw bits, so 5 selects layers 0 and 2. A negative or wider one
  // falls through to the array check and fails there.
  if (node.kind == DataNode::Kind::Int && node.integer >= 0 && node.integer <= 0xffffffffLL) {
    value.bits = uint32_t(node.integer);
    return;
  }
  if (node.kind != DataNode::Kind::Array) {
    return ctx.Fail(node.line, "expects an array of layer names, got " + node.Describe());
  }
  // Collected apart from `value`, so an unknown name halfway leaves the old mask. Names found as
  // layers 0 and 4 give 1 | 16 = 17; an empty array gives 0.
  LayerMask mask;
  for (const DataNode& item : node.items) {
    int layer = item.kind == DataNode::Kind::String ? ctx.findLayer(item.text) : -1;
    if (layer < 0) return ctx.Fail(item.line, "names an unknown layer " + item.Describe());
    mask.bits |= 1u << layer;
  }
  value = mask;
}

void ReadAssetName(std::string& name, const DataNode& node, LoadContext& ctx) {
  if (node.kind == DataNode::Kind::Null) {
    name.clear();
    return;
  }
  if (node.kind != DataNode::Kind::String) return ctx.Fail(node.line, "expects an asset name, got " + node.Describe());
  name = node.text;
}

void ReadObjectReference(const DataNode& node, LoadContext& ctx, std::function<void(ObjectId, LoadContext&)> assign) {
  // Null never calls `assign`, so the caller must empty its handle beforehand, as the Ref codec
  // does.
  if (node.kind == DataNode::Kind::Null) return;
  const DataNode* ref = node.kind == DataNode::Kind::Object ? node.Find("ref") : nullptr;
  const DataNode* tmpl = node.kind == DataNode::Kind::Object ? node.Find("template") : nullptr;
  // Exactly one member is allowed, so an object with both "ref" and "template" is refused.
  bool wellFormed = node.kind == DataNode::Kind::Object && node.members.size() == 1 &&
                    ((ref && ref->kind == DataNode::Kind::String) || (tmpl && tmpl->kind == DataNode::Kind::String));
  if (!wellFormed) {
    return ctx.Fail(node.line, "expects null, {\"ref\": \"Path/To/Object\"} or {\"template\": \"Name\"}, got " +
                                   node.Describe());
  }
  int line = node.line;
  if (tmpl) {
    std::string name = tmpl->text;
    ctx.Defer([name, line, assign](LoadContext& c) {
      ObjectId id = c.findTemplate(name, c, line);
      if (!id.empty()) assign(id, c);
    });
    return;
  }
  std::string path = ref->text;
  // Deferred because the path may belong to an object further down the file. The path and line are
  // copied for the later call, and whatever `assign` points to must stay in place until then.
  ctx.Defer([path, line, assign](LoadContext& c) {
    ObjectId id = c.findPath(path);
    if (id.empty()) return c.Fail(line, "refers to \"" + path + "\", which is not an object of this file");
    assign(id, c);
  });
}

bool FindComponentIndex(ObjectId object, const std::function<bool(Component*)>& isType, uint16_t& index) {
  SceneObject* o = GetWorld().Resolve(object);
  if (!o) return false;
  // With several matches the first in component order wins. `index` is written only when true is
  // returned.
  for (size_t i = 0; i < o->components().size(); ++i) {
    if (isType(o->components()[i].get())) {
      index = uint16_t(i);
      return true;
    }
  }
  return false;
}

}  // namespace platform::detail
