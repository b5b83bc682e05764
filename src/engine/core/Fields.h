#pragma once
// How each kind of registered field is read from data, and how its handles are remapped when a
// template is copied. Plain records (lists set in the scene) register their fields the same way.
#include "engine/core/AssetRef.h"
#include "engine/core/Layers.h"
#include "engine/base/Math.h"
#include "engine/core/Ref.h"
#include "engine/data/DataNode.h"
#include "engine/data/LoadContext.h"

#include <fmt/format.h>

#include <algorithm>
#include <functional>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace platform {

/// Maps template objects to their copies; ids outside the copied hierarchy stay as they are.
struct Remap {
  using Pair = std::pair<ObjectId, ObjectId>;
  std::span<const Pair> pairs;  // template id to copy id, sorted by template id
  ObjectId operator()(ObjectId id) const {
    auto found = std::lower_bound(pairs.begin(), pairs.end(), id, [](const Pair& p, ObjectId key) { return p.first < key; });
    return found != pairs.end() && found->first == id ? found->second : id;
  }
};

template <class Owner>
struct FieldDef {
  std::string name;
  std::function<void(Owner&, const DataNode&, LoadContext&)> read;
  std::function<void(const Owner& from, Owner& to)> copy;
  std::function<void(Owner&, const Remap&)> remap;
};

/// Field list of a plain record type T (for example a spawn group).
template <class T>
struct RecordType {
  static std::string& Name() {
    static std::string name;
    return name;
  }
  static std::vector<FieldDef<T>>& Fields() {
    static std::vector<FieldDef<T>> fields;
    return fields;
  }
};

/// Default codec: T is a registered plain record.
template <class T>
struct FieldCodec {
  static void Read(T& value, const DataNode& node, LoadContext& ctx) {
    if (node.kind != DataNode::Kind::Object) {
      ctx.Fail(node.line, "expects a " + RecordType<T>::Name() + " record, got " + node.Describe());
      return;
    }
    for (const auto& [key, member] : node.members) {
      const FieldDef<T>* field = nullptr;
      for (const auto& f : RecordType<T>::Fields()) {
        if (f.name == key) field = &f;
      }
      if (!field) {
        ctx.Fail(member.line, "has no field `" + key + "` in " + RecordType<T>::Name());
        return;
      }
      std::string outer = ctx.field();
      ctx.SetField(outer + "." + key);
      field->read(value, member, ctx);
      ctx.SetField(outer);
    }
  }
  static void RemapIn(T& value, const Remap& remap) {
    for (const auto& f : RecordType<T>::Fields()) f.remap(value, remap);
  }
};

/// The longest text any text field reads from data, in bytes: a block of text drawn and laid out
/// every frame stays within a frame's time, and a name or address far within it.
inline constexpr size_t kMaxDataTextBytes = 16 * 1024;

namespace detail {
void ReadBool(bool& value, const DataNode& node, LoadContext& ctx);
void ReadInt(int& value, const DataNode& node, LoadContext& ctx);
void ReadFloat(float& value, const DataNode& node, LoadContext& ctx);
void ReadString(std::string& value, const DataNode& node, LoadContext& ctx);
void ReadVec2(Vec2& value, const DataNode& node, LoadContext& ctx);
void ReadVec3(Vec3& value, const DataNode& node, LoadContext& ctx);
void ReadColor(Color& value, const DataNode& node, LoadContext& ctx);
void ReadLayerMask(LayerMask& value, const DataNode& node, LoadContext& ctx);
void ReadAssetName(std::string& name, const DataNode& node, LoadContext& ctx);
/// Reads `null`, {"ref": "Path/In/File"} or {"template": "Name"}; `check` vets the target once found.
void ReadObjectReference(const DataNode& node, LoadContext& ctx, std::function<void(ObjectId, LoadContext&)> assign);
/// The first component of a type on an object, through a dynamic check, for component references.
bool FindComponentIndex(ObjectId object, const std::function<bool(Component*)>& isType, uint16_t& index);
}  // namespace detail

template <class T>
struct PlainCodec {
  static void RemapIn(T&, const Remap&) {}
};

template <>
struct FieldCodec<bool> : PlainCodec<bool> {
  static void Read(bool& v, const DataNode& n, LoadContext& c) { detail::ReadBool(v, n, c); }
};
template <>
struct FieldCodec<int> : PlainCodec<int> {
  static void Read(int& v, const DataNode& n, LoadContext& c) { detail::ReadInt(v, n, c); }
};
template <>
struct FieldCodec<float> : PlainCodec<float> {
  static void Read(float& v, const DataNode& n, LoadContext& c) { detail::ReadFloat(v, n, c); }
};
template <>
struct FieldCodec<std::string> : PlainCodec<std::string> {
  static void Read(std::string& v, const DataNode& n, LoadContext& c) { detail::ReadString(v, n, c); }
};
template <>
struct FieldCodec<Vec2> : PlainCodec<Vec2> {
  static void Read(Vec2& v, const DataNode& n, LoadContext& c) { detail::ReadVec2(v, n, c); }
};
template <>
struct FieldCodec<Vec3> : PlainCodec<Vec3> {
  static void Read(Vec3& v, const DataNode& n, LoadContext& c) { detail::ReadVec3(v, n, c); }
};
template <>
struct FieldCodec<Color> : PlainCodec<Color> {
  static void Read(Color& v, const DataNode& n, LoadContext& c) { detail::ReadColor(v, n, c); }
};
template <>
struct FieldCodec<LayerMask> : PlainCodec<LayerMask> {
  static void Read(LayerMask& v, const DataNode& n, LoadContext& c) { detail::ReadLayerMask(v, n, c); }
};

template <class K>
struct FieldCodec<AssetRef<K>> : PlainCodec<AssetRef<K>> {
  static void Read(AssetRef<K>& v, const DataNode& n, LoadContext& c) {
    std::string name;
    detail::ReadAssetName(name, n, c);
    // Looked up now, so that a name with nothing behind it is reported where the data gives it.
    if (!name.empty() && AssetStore<K>::HasLoader() && !AssetStore<K>::Get(name)) {
      c.Report(n.line, "names \"" + name + "\", which no asset file or built-in asset provides; it reads as none");
    }
    v = AssetRef<K>(std::move(name));
  }
};

template <class T>
struct FieldCodec<Ref<T>> {
  static void Read(Ref<T>& ref, const DataNode& node, LoadContext& ctx) {
    ref.reset();
    detail::ReadObjectReference(node, ctx, [&ref, line = node.line](ObjectId id, LoadContext& c) {
      if constexpr (std::is_same_v<T, SceneObject> || std::is_same_v<T, Transform>) {
        static_cast<void>(line);  // only a component reference can fail
        ref = Ref<T>::FromParts(id);
      } else {
        uint16_t index = 0;
        if (!detail::FindComponentIndex(id, [](Component* comp) { return ComponentCast<T>(comp) != nullptr; }, index)) {
          c.Fail(line, "expects an object with the component it names; the referenced object has none");
          return;
        }
        ref = Ref<T>::FromParts(id, index);
      }
    });
  }
  static void RemapIn(Ref<T>& ref, const Remap& remap) { ref.Retarget(remap(ref.id())); }
};

template <class T>
struct FieldCodec<std::vector<T>> {
  static void Read(std::vector<T>& values, const DataNode& node, LoadContext& ctx) {
    if (node.kind != DataNode::Kind::Array) {
      ctx.Fail(node.line, "expects an array, got " + node.Describe());
      return;
    }
    // Sized first: deferred reference fixups keep pointers to the elements.
    values.clear();
    values.resize(node.items.size());
    std::string outer = ctx.field();
    for (size_t i = 0; i < node.items.size() && !ctx.failed(); ++i) {
      ctx.SetField(outer + "[" + std::to_string(i) + "]");
      FieldCodec<T>::Read(values[i], node.items[i], ctx);
    }
    ctx.SetField(outer);
  }
  static void RemapIn(std::vector<T>& values, const Remap& remap) {
    for (T& v : values) FieldCodec<T>::RemapIn(v, remap);
  }
};

/// Field definition for member `member` (of T or a base of T) of `Owner`'s subclass `T`.
template <class Owner, class T, class M, class B>
FieldDef<Owner> MakeField(std::string name, M B::*member) {
  FieldDef<Owner> def;
  def.name = std::move(name);
  def.read = [member](Owner& owner, const DataNode& node, LoadContext& ctx) {
    FieldCodec<M>::Read(static_cast<T&>(owner).*member, node, ctx);
  };
  def.copy = [member](const Owner& from, Owner& to) {
    static_cast<T&>(to).*member = static_cast<const T&>(from).*member;
  };
  def.remap = [member](Owner& owner, const Remap& remap) { FieldCodec<M>::RemapIn(static_cast<T&>(owner).*member, remap); };
  return def;
}

// Bounds a field states for its data, given at its registration (`.Field("count", &T::count,
// InRange<int>{0, 2000})`); a value outside them fails the load at the value's line, naming the file,
// the object path and the field. Each bound's Violation says what is wrong, or "" when the value fits.
// Text fields need no bound of their own: each reads at most kMaxDataTextBytes.

/// The smallest value a number field accepts.
template <class M>
struct AtLeast {
  M minimum;
};
/// The values a number field accepts, both ends included.
template <class M>
struct InRange {
  M minimum;
  M maximum;
};

template <class M>
std::string Violation(const AtLeast<M>& bound, const M& value, const DataNode& node) {
  return value < bound.minimum ? "must be at least " + fmt::format("{}", bound.minimum) + ", got " + node.Describe() : "";
}
template <class M>
std::string Violation(const InRange<M>& bound, const M& value, const DataNode& node) {
  if (value >= bound.minimum && value <= bound.maximum) return {};
  return fmt::format("must be between {} and {}, got ", bound.minimum, bound.maximum) + node.Describe();
}

/// As MakeField above, refusing data that `bound` does not accept.
template <class Owner, class T, class M, class B, class Bound>
FieldDef<Owner> MakeField(std::string name, M B::*member, Bound bound) {
  FieldDef<Owner> def = MakeField<Owner, T>(std::move(name), member);
  def.read = [read = std::move(def.read), member, bound](Owner& owner, const DataNode& node, LoadContext& ctx) {
    read(owner, node, ctx);
    if (ctx.failed()) return;
    if (std::string problem = Violation(bound, static_cast<T&>(owner).*member, node); !problem.empty()) {
      ctx.Fail(node.line, problem);
    }
  };
  return def;
}

}  // namespace platform
