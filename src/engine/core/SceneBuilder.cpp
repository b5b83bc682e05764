/*
 * Builds the objects of a scene or template file as staged objects in the world. BuildObjects
 * checks the top level, then Builder::Object walks the tree depth first: it creates or copies an
 * object, records its path, applies properties and components, and goes on to the children.
 * References wait until the whole tree stands, since they may point forward. The first error stops
 * the walk, and a failed build discards its roots, so the caller gets either a complete result or
 * none.
 */
#include "engine/core/SceneBuilder.h"

#include "engine/core/World.h"

#include <map>

namespace platform {
namespace {

// Serves one BuildObjects call: `paths` and `kept` gather entries over the whole tree and are read
// once the walk is over. It holds references to the context and the world, which must outlive it.
class Builder {
public:
  Builder(LoadContext& ctx, World& world, int scene, bool isTemplate)
      : ctx_(ctx), world_(world), scene_(scene), isTemplate_(isTemplate) {}

  SceneObject* Object(const DataNode& node, SceneObject* parent, const std::string& parentPath);
  // The transparent comparator lets findPath search with a string_view without building a string.
  std::map<std::string, ObjectId, std::less<>> paths;
  std::vector<SceneObject*> kept;

private:
  SceneObject* MakeObject(const DataNode& node, SceneObject* parent);
  void Properties(const DataNode& node, SceneObject& object);
  void Components(const DataNode& list, SceneObject& object);
  void Component(const DataNode& node, SceneObject& object);
  std::string PathOf(const std::string& parentPath, const std::string& name, bool root) const;

  LoadContext& ctx_;
  World& world_;
  int scene_;
  bool isTemplate_;
};

const char* kObjectKeys[] = {"name",     "tag",  "layer", "active",     "position", "rotation",
                             "scale",    "keepAcrossLoads", "copyOf", "components", "children"};

// A template's root is "." and is left out of the paths below it: its child is "Arm" and the
// grandchild "Arm/Hand". In a scene the root counts, giving "Robot/Arm".
std::string Builder::PathOf(const std::string& parentPath, const std::string& name, bool root) const {
  if (root) return isTemplate_ ? "." : name;
  if (parentPath == ".") return name;
  return parentPath + "/" + name;
}

// Returns null when "copyOf" is not a string or its template does not resolve; Object then stops
// before touching the object.
SceneObject* Builder::MakeObject(const DataNode& node, SceneObject* parent) {
  const DataNode* copyOf = node.Find("copyOf");
  if (!copyOf) return &world_.CreateStaged("Object", parent, scene_);
  ctx_.SetField("copyOf");
  if (copyOf->kind != DataNode::Kind::String) {
    ctx_.Fail(copyOf->line, "expects a template name, got " + copyOf->Describe());
    return nullptr;
  }
  ObjectId id = ctx_.findTemplate(copyOf->text, ctx_, copyOf->line);
  SceneObject* source = world_.Resolve(id);
  if (!source) return nullptr;
  SceneObject& copy = world_.CopyStaged(*source, scene_);
  if (parent) copy.SetParent(parent, false);
  return &copy;
}

// Once the object exists it is returned even if reading it failed, because BuildObjects needs the
// root in its list to discard it.
SceneObject* Builder::Object(const DataNode& node, SceneObject* parent, const std::string& parentPath) {
  if (node.kind != DataNode::Kind::Object) {
    ctx_.FailObject(node.line, "expects an object description, got " + node.Describe());
    return nullptr;
  }
  const DataNode* nameNode = node.Find("name");
  // A node without a string name is called "Object", even when it is a copy, so two such siblings
  // collide in the path check below.
  std::string name = nameNode && nameNode->kind == DataNode::Kind::String ? nameNode->text : "Object";
  std::string path = PathOf(parentPath, name, parent == nullptr);
  // Messages show a template's root by its name instead of ".".
  ctx_.SetObject(isTemplate_ && path == "." ? name : path);
  for (const auto& [key, value] : node.members) {
    bool known = false;
    // Unknown keys are refused before anything is created, so a misspelt key fails the load
    // instead of being ignored.
    for (const char* k : kObjectKeys) known = known || key == k;
    if (!known) {
      ctx_.FailObject(value.line, "unknown key `" + key + "`");
      return nullptr;
    }
  }
  SceneObject* object = MakeObject(node, parent);
  if (!object || ctx_.failed()) return object;
  object->SetName(name);
  if (paths.count(path)) {
    ctx_.FailObject(node.line, "two objects share the path `" + path + "`; references could not tell them apart");
    return object;
  }
  // Only objects described by a node of this file get an entry; children that arrive inside a
  // "copyOf" copy have none and cannot be reached by "ref".
  paths[path] = object->id();
  Properties(node, *object);
  if (const DataNode* list = node.Find("components"); list && !ctx_.failed()) Components(*list, *object);
  if (const DataNode* children = node.Find("children"); children && !ctx_.failed()) {
    if (children->kind != DataNode::Kind::Array) {
      ctx_.SetField("children");
      ctx_.Fail(children->line, "expects an array of objects, got " + children->Describe());
      return object;
    }
    for (const DataNode& child : children->items) {
      if (ctx_.failed()) break;
      Object(child, object, path);
    }
  }
  return object;
}

// Applies only the keys that are present, so a copy keeps what it was copied with for the others.
// After a failed read a setter may still receive the local default, which has no lasting effect
// because the whole build is discarded.
void Builder::Properties(const DataNode& node, SceneObject& object) {
  if (const DataNode* tag = node.Find("tag")) {
    ctx_.SetField("tag");
    std::string value;
    FieldCodec<std::string>::Read(value, *tag, ctx_);
    object.SetTag(value);
  }
  if (const DataNode* layer = node.Find("layer")) {
    ctx_.SetField("layer");
    // Checked before narrowing to int, which would wrap 4294967299 to layer 3.
    int64_t index = layer->kind == DataNode::Kind::String ? ctx_.findLayer(layer->text)
                    : layer->kind == DataNode::Kind::Int  ? layer->integer
                                                          : -1;
    if (index < 0 || index > 31) {
      ctx_.Fail(layer->line, "expects a layer name from layers.json or 0..31, got " + layer->Describe());
      return;
    }
    object.SetLayer(int(index));
  }
  if (const DataNode* active = node.Find("active")) {
    ctx_.SetField("active");
    bool value = true;
    FieldCodec<bool>::Read(value, *active, ctx_);
    object.SetActive(value);
  }
  Transform& t = object.transform();
  if (const DataNode* p = node.Find("position")) {
    ctx_.SetField("position");
    Vec3 v{};
    FieldCodec<Vec3>::Read(v, *p, ctx_);
    t.SetLocalPosition(v);
  }
  if (const DataNode* r = node.Find("rotation")) {
    ctx_.SetField("rotation");
    Vec3 v{};
    FieldCodec<Vec3>::Read(v, *r, ctx_);
    t.SetLocalEulerAngles(v);
  }
  if (const DataNode* s = node.Find("scale")) {
    ctx_.SetField("scale");
    Vec3 v{1, 1, 1};
    FieldCodec<Vec3>::Read(v, *s, ctx_);
    t.SetLocalScale(v);
  }
  if (const DataNode* keep = node.Find("keepAcrossLoads")) {
    ctx_.SetField("keepAcrossLoads");
    bool value = false;
    FieldCodec<bool>::Read(value, *keep, ctx_);
    // An explicit false is accepted on a child too; only true needs a root.
    if (value && object.parent()) {
      ctx_.Fail(keep->line, "only a root object can be kept across scene loads");
    } else if (value) {
      kept.push_back(&object);
    }
  }
}

void Builder::Components(const DataNode& list, SceneObject& object) {
  ctx_.SetField("components");
  if (list.kind != DataNode::Kind::Array) {
    ctx_.Fail(list.line, "expects an array of components, got " + list.Describe());
    return;
  }
  for (const DataNode& node : list.items) {
    if (ctx_.failed()) return;
    Component(node, object);
  }
}

void Builder::Component(const DataNode& node, SceneObject& object) {
  ctx_.SetField("type");
  const DataNode* typeNode = node.kind == DataNode::Kind::Object ? node.Find("type") : nullptr;
  if (!typeNode || typeNode->kind != DataNode::Kind::String) {
    ctx_.Fail(node.line, "every component needs a \"type\" name");
    return;
  }
  const TypeInfo* type = types().Find(typeNode->text);
  if (!type) {
    ctx_.Fail(typeNode->line, "names an unknown component type \"" + typeNode->text + "\"");
    return;
  }
  // Qualified because plain `Component` names the method inside Builder.
  platform::Component& component = object.AddComponent(*type);
  for (const auto& [key, value] : node.members) {
    if (key == "type") continue;
    ctx_.SetField(key);
    // Handled ahead of the type's own fields, so a registered field called "enabled" would never
    // be reached from data.
    if (key == "enabled") {
      bool enabled = true;
      FieldCodec<bool>::Read(enabled, value, ctx_);
      component.SetEnabled(enabled);
      continue;
    }
    const FieldDef<platform::Component>* field = type->FindField(key);
    if (!field) {
      ctx_.Fail(value.line, "is not a field of " + type->name);
      return;
    }
    // The reader casts the component to the class its field was registered for, so the field must
    // come from this component's own type.
    field->read(component, value, ctx_);
    if (ctx_.failed()) return;
  }
}

}  // namespace

BuildResult BuildObjects(const DataNode& file, bool isTemplate, LoadContext& ctx, World& world, int scene) {
  BuildResult result;
  Builder builder(ctx, world, scene, isTemplate);
  // A template holds a single "object", a scene an "objects" array, which may be empty and then
  // gives a successful result without roots.
  const char* listKey = isTemplate ? "object" : "objects";
  const DataNode* list = file.kind == DataNode::Kind::Object ? file.Find(listKey) : nullptr;
  if (!list) {
    ctx.FailObject(file.line, std::string("the file needs a top-level \"") + listKey + "\"");
    return result;
  }
  for (const auto& [key, value] : file.members) {
    if (key != listKey) {
      ctx.FailObject(value.line, "unknown top-level key `" + key + "`");
      return result;
    }
  }
  // Refers to the local builder, so findPath may be called only until this function returns.
  ctx.findPath = [&builder](std::string_view path) {
    auto found = builder.paths.find(path);
    return found == builder.paths.end() ? ObjectId{} : found->second;
  };
  if (isTemplate) {
    if (SceneObject* root = builder.Object(*list, nullptr, "")) result.roots.push_back(root);
  } else if (list->kind != DataNode::Kind::Array) {
    ctx.FailObject(list->line, "\"objects\" expects an array");
  } else {
    for (const DataNode& node : list->items) {
      if (ctx.failed()) break;
      if (SceneObject* root = builder.Object(node, nullptr, "")) result.roots.push_back(root);
    }
  }
  // Runs after the last object is read, when every path is known. Deferred calls can fail as well,
  // hence the second check of failed() below.
  if (!ctx.failed()) ctx.RunDeferred();
  if (ctx.failed()) {
    for (SceneObject* root : result.roots) world.DiscardStaged(*root);
    result.roots.clear();
    return result;
  }
  // Handed over only on success; after a failure these pointers would name discarded objects.
  result.kept = builder.kept;
  result.ok = true;
  return result;
}

}  // namespace platform
