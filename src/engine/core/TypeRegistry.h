#pragma once
// Every component type registers once: its name, its fields (for scene data and copies) and the
// operations that messages, timed calls, routines and buttons reach by name.
#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/base/Log.h"
#include "engine/time/Routine.h"

#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <vector>

namespace platform {

enum class ParamKind { None, Int, Float, Bool, String };

struct OpInfo {
  std::string name;
  ParamKind param = ParamKind::None;
  bool isRoutine = false;
  /// Calls the operation; `argument` is converted to the parameter's type. False when it cannot be.
  std::function<bool(Component&, const Value&)> call;
};

struct TypeInfo {
  std::string name;
  /// Registration order, 0 first.
  size_t index = 0;
  std::type_index cppType = typeid(void);
  std::function<std::unique_ptr<Component>()> create;
  /// Brings a used component of this type back to how `create` makes it, in the same storage, so that a removed
  /// copy of a template can be reused; returns the component (its registered fields are copied over afterwards).
  Component* (*reset)(Component&) = nullptr;
  std::vector<FieldDef<Component>> fields;
  std::vector<OpInfo> ops;
  bool hasFrameStep = false;
  bool hasAfterFrameStep = false;
  bool hasPhysicsStep = false;
  /// Defines OnTriggerEntered or OnTriggerStayed; trigger reports pass over the types that define neither.
  bool hasTriggerReports = false;
  /// Told when a component of this type takes a new place in World::ComponentsOf (-1: it left the list), for
  /// types that keep data of their own in that order; set when the type defines `void OnListPlaceChanged(int32_t)`.
  void (*listPlaceChanged)(Component&, int32_t place) = nullptr;
  /// For a type whose only work is to remove its object some seconds of scaled time after it starts: reads
  /// those seconds. An effect template of particles and such a removal plays without a scene object.
  std::function<float(const Component&)> removalDelay;

  const OpInfo* FindOp(std::string_view op) const;
  const FieldDef<Component>* FindField(std::string_view field) const;
};

/// Converts a message argument to an operation's parameter; numbers round to nearest for int.
bool ConvertArgument(const Value& value, int& out);
bool ConvertArgument(const Value& value, float& out);
bool ConvertArgument(const Value& value, bool& out);
bool ConvertArgument(const Value& value, std::string& out);

template <class P>
constexpr ParamKind ParamKindOf() {
  using D = std::decay_t<P>;
  if constexpr (std::is_same_v<D, int>) return ParamKind::Int;
  else if constexpr (std::is_same_v<D, float>) return ParamKind::Float;
  else if constexpr (std::is_same_v<D, bool>) return ParamKind::Bool;
  else return ParamKind::String;
}

void StartRoutineOf(Component& owner, Routine routine);

/// A component type whose buffers are worth keeping across reuse defines `void ClearForReuse()`, which puts every
/// member that is not a registered field back as construction leaves it (the world resets the base's state).
/// Other types are made anew in place.
template <class T>
Component* ResetForReuse(Component& component) {
  T& typed = static_cast<T&>(component);
  if constexpr (requires { typed.ClearForReuse(); }) {
    typed.ClearForReuse();
    return &typed;
  } else {
    std::destroy_at(&typed);
    return std::construct_at(&typed);
  }
}

template <class T>
class TypeBuilder {
public:
  explicit TypeBuilder(TypeInfo* info) : info_(info) {}

  /// Registers a field read from scene data and copied with templates (a member of T or of a base).
  template <class M, class B>
    requires std::is_base_of_v<B, T>
  TypeBuilder& Field(std::string name, M B::*member) {
    if (info_) info_->fields.push_back(MakeField<Component, T>(std::move(name), member));
    return *this;
  }
  /// A field with bounds on its data (Fields.h: AtLeast, InRange).
  template <class M, class B, class Bound>
    requires std::is_base_of_v<B, T>
  TypeBuilder& Field(std::string name, M B::*member, Bound bound) {
    if (info_) info_->fields.push_back(MakeField<Component, T>(std::move(name), member, bound));
    return *this;
  }
  /// Registers a field whose value decides others: `loaded` runs on the component once the value is read,
  /// with the load context and the value's line (a text key that sets the text shown).
  template <class M, class B>
    requires std::is_base_of_v<B, T>
  TypeBuilder& Field(std::string name, M B::*member, void (T::*loaded)(LoadContext&, int line)) {
    if (!info_) return *this;
    FieldDef<Component> def = MakeField<Component, T>(std::move(name), member);
    def.read = [read = std::move(def.read), loaded](Component& owner, const DataNode& node, LoadContext& ctx) {
      read(owner, node, ctx);
      if (!ctx.failed()) (static_cast<T&>(owner).*loaded)(ctx, node.line);
    };
    info_->fields.push_back(std::move(def));
    return *this;
  }
  /// Declares that a component of this type does nothing but remove its object `seconds` (a float member) of
  /// scaled time after it starts.
  TypeBuilder& RemovesObjectAfter(float T::*seconds) {
    if (info_) info_->removalDelay = [seconds](const Component& c) { return static_cast<const T&>(c).*seconds; };
    return *this;
  }
  /// Registers an operation reachable by name.
  template <class R>
  TypeBuilder& Op(std::string name, R (T::*fn)()) {
    return AddOp(std::move(name), ParamKind::None, std::is_same_v<R, Routine>,
                 [fn](Component& c, const Value&) {
                   if constexpr (std::is_same_v<R, Routine>) {
                     StartRoutineOf(c, (static_cast<T&>(c).*fn)());
                   } else {
                     (static_cast<T&>(c).*fn)();
                   }
                   return true;
                 });
  }
  template <class R, class P>
  TypeBuilder& Op(std::string name, R (T::*fn)(P)) {
    return AddOp(std::move(name), ParamKindOf<P>(), std::is_same_v<R, Routine>, [fn](Component& c, const Value& v) {
      std::decay_t<P> argument{};
      if (!ConvertArgument(v, argument)) return false;
      if constexpr (std::is_same_v<R, Routine>) {
        StartRoutineOf(c, (static_cast<T&>(c).*fn)(argument));
      } else {
        (static_cast<T&>(c).*fn)(argument);
      }
      return true;
    });
  }

private:
  TypeBuilder& AddOp(std::string name, ParamKind param, bool routine, std::function<bool(Component&, const Value&)> call) {
    if (info_) info_->ops.push_back({std::move(name), param, routine, std::move(call)});
    return *this;
  }
  TypeInfo* info_;
};

template <class T>
class RecordBuilder {
public:
  explicit RecordBuilder(bool active) : active_(active) {}
  template <class M>
  RecordBuilder& Field(std::string name, M T::*member) {
    if (active_) RecordType<T>::Fields().push_back(MakeField<T, T>(std::move(name), member));
    return *this;
  }
  /// A field with bounds on its data (Fields.h: AtLeast, InRange).
  template <class M, class Bound>
  RecordBuilder& Field(std::string name, M T::*member, Bound bound) {
    if (active_) RecordType<T>::Fields().push_back(MakeField<T, T>(std::move(name), member, bound));
    return *this;
  }

private:
  bool active_;
};

class TypeRegistry {
public:
  /// Registers component type T under `name`. Registering a type again is harmless: the returned
  /// builder then adds nothing.
  template <class T>
  TypeBuilder<T> Add(std::string name) {
    static_assert(std::is_base_of_v<Component, T>);
    if (byCpp_.count(typeid(T))) return TypeBuilder<T>(nullptr);
    auto info = std::make_unique<TypeInfo>();
    info->name = name;
    info->index = types_.size();
    info->cppType = typeid(T);
    info->create = [] { return std::make_unique<T>(); };
    info->reset = &ResetForReuse<T>;
    info->hasFrameStep = !std::is_same_v<decltype(&T::OnFrame), void (Component::*)()>;
    info->hasAfterFrameStep = !std::is_same_v<decltype(&T::OnAfterFrame), void (Component::*)()>;
    info->hasPhysicsStep = !std::is_same_v<decltype(&T::OnPhysicsStep), void (Component::*)()>;
    info->hasTriggerReports =
        !std::is_same_v<decltype(&T::OnTriggerEntered), void (Component::*)(Collider&)> ||
        !std::is_same_v<decltype(&T::OnTriggerStayed), void (Component::*)(Collider&)>;
    if constexpr (requires(T& typed) { typed.OnListPlaceChanged(int32_t{}); }) {
      info->listPlaceChanged = [](Component& c, int32_t place) { static_cast<T&>(c).OnListPlaceChanged(place); };
    }
    TypeInfo* raw = info.get();
    byCpp_[typeid(T)] = raw;
    byName_[name] = raw;
    types_.push_back(std::move(info));
    return TypeBuilder<T>(raw);
  }
  /// Registers plain record type T (a list entry set in scene data).
  template <class T>
  RecordBuilder<T> AddRecord(std::string name) {
    if (!RecordType<T>::Name().empty()) return RecordBuilder<T>(false);
    RecordType<T>::Name() = std::move(name);
    return RecordBuilder<T>(true);
  }

  const TypeInfo* Find(std::string_view name) const;
  template <class T>
  const TypeInfo* Of() const {
    auto found = byCpp_.find(typeid(T));
    return found == byCpp_.end() ? nullptr : found->second;
  }
  /// Type information for T, registering T without fields or operations when it is unknown.
  template <class T>
  const TypeInfo& Ensure() {
    if (const TypeInfo* info = Of<T>()) return *info;
    Add<T>(typeid(T).name());
    return *Of<T>();
  }

private:
  std::vector<std::unique_ptr<TypeInfo>> types_;
  std::map<std::type_index, TypeInfo*> byCpp_;
  std::map<std::string, TypeInfo*, std::less<>> byName_;
};

/// The process-wide registry.
TypeRegistry& types();

}  // namespace platform
