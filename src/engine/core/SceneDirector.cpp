/*
 * Loads scenes and templates by name: text is read, parsed and built as staged objects, and a
 * scene replaces the open one only after its build has succeeded. LoadNow, LoadFromText and a
 * finished background load all end in Switch, while Load merely stores a name for EndFrame.
 * Template references come back into LoadTemplate through the callback that Prepare installs, so
 * one template can load others recursively. Loaded roots are cached by name, and the set of names
 * being loaded stops cycles and overlong chains.
 */
#include "engine/core/SceneDirector.h"

#include "engine/base/BackgroundTask.h"
#include "engine/core/Layers.h"
#include "engine/base/Log.h"
#include "engine/core/World.h"
#include "engine/data/LoadContext.h"
#include "engine/core/SceneBuilder.h"


namespace platform {
namespace {

// How many templates may wait on each other's loading at once (copies of copies, references of
// references). Real chains are a few long; loading recurses once per link.
constexpr size_t kMaxTemplateChain = 64;

// Used where the limit is hit and again by each template waiting on that one. Every level puts in
// its own name, so the message that reaches the first caller names the start of the chain.
std::string ChainTooLong(std::string_view name) {
  return "names the template \"" + std::string(name) + "\", which starts a chain of more than " +
         std::to_string(kMaxTemplateChain) + " templates that each need the next one";
}

// Layers that casts without a mask pass through.
constexpr const char* kSkippedByDefaultCasts = "skippedByDefaultCasts";

}  // namespace

// Layer names are read here, before this director builds anything, because the contexts set up by
// Prepare look layers up by name.
SceneDirector::SceneDirector(World& world, std::filesystem::path assets) : world_(world), assets_(std::move(assets)) {
  LoadLayerNames();
}

// A bad entry is logged and skipped while the others still apply; text that does not parse changes
// no names.
void SceneDirector::LoadLayerNames() {
  std::filesystem::path file = assets_ / "layers.json";
  std::optional<std::string> text = ReadTextFile(file);
  if (!text) return;  // the built-in names serve
  ParsedData parsed = ParseData(*text);
  if (!parsed.ok) {
    log::Error("layers.json:" + std::to_string(parsed.errorLine) + " is not valid data: " + parsed.error);
    return;
  }
  const DataNode* skipped = nullptr;
  for (const auto& [key, value] : parsed.root.members) {
    // Set aside until the loop ends: its layer names may be defined by entries that come later in
    // the file.
    if (key == kSkippedByDefaultCasts) {
      skipped = &value;
      continue;
    }
    int index = -1;
    try {
      index = std::stoi(key);
    } catch (const std::exception&) {
    }
    // Comparing the number with its key rejects what stoi lets through: "8x" and "08" both parse
    // as 8, but neither equals "8". A key that stoi throws on leaves the index at -1 and is
    // reported here too.
    if (index < 0 || index >= Layers::kCount || value.kind != DataNode::Kind::String || std::to_string(index) != key) {
      log::Error("layers.json:" + std::to_string(value.line) + " maps a layer number 0..31 to a name; got \"" + key +
                 "\": " + value.Describe());
      continue;
    }
    layers().SetName(index, value.text);
  }
  if (skipped) SkipLayersInDefaultCasts(*skipped);
}

void SceneDirector::SkipLayersInDefaultCasts(const DataNode& names) {
  const std::string where = "layers.json:" + std::to_string(names.line) + " `" + kSkippedByDefaultCasts + "`";
  if (names.kind != DataNode::Kind::Array) {
    log::Error(where + " expects a list of layer names, got " + names.Describe());
    return;
  }
  for (const DataNode& name : names.items) {
    const int layer = name.kind == DataNode::Kind::String ? layers().Find(name.text) : -1;
    if (layer < 0) {
      log::Error(where + " names no layer: " + name.Describe());
      continue;
    }
    layers().SetSkippedByDefaultCasts(layer, true);
  }
}

SceneDirector::~SceneDirector() {
  // wait() needs a valid future, hence the second test.
  if (background_ && background_->text.valid()) background_->text.wait();
}

std::filesystem::path SceneDirector::ScenePath(std::string_view name) const {
  return assets_ / "scenes" / (std::string(name) + ".json");
}

void SceneDirector::Prepare(LoadContext& ctx) {
  ctx.findLayer = [](std::string_view name) { return layers().Find(name); };
  // The callback captures `this`, so a prepared context must not outlive the director.
  ctx.findTemplate = [this](std::string_view name, LoadContext& from, int line) {
    return LoadTemplate(name, from, line);
  };
}

ObjectId SceneDirector::LoadTemplate(std::string_view name, LoadContext& from, int line) {
  // The cached id is resolved again because the root may have been destroyed since; in that case
  // the template is loaded anew and its entry overwritten.
  if (auto found = templates_.find(name); found != templates_.end() && world_.Resolve(found->second)) {
    return found->second;
  }
  // A name in this set belongs to a call further up the stack. If A needs B and B needs A, the
  // second request for A stops here, then B and the outer A fail in turn.
  if (loadingTemplates_.count(name)) {
    from.Fail(line, "template \"" + std::string(name) + "\" refers back to itself through its references");
    return {};
  }
  if (loadingTemplates_.size() >= kMaxTemplateChain) {
    chainTooLong_ = true;
    from.Fail(line, ChainTooLong(name));
    return {};
  }
  std::string file = "templates/" + std::string(name) + ".json";
  std::optional<std::string> text = ReadTextFile(assets_ / file);
  if (!text) {
    from.Fail(line, "names the template \"" + std::string(name) + "\", but " + file + " cannot be read");
    return {};
  }
  ParsedData parsed = ParseData(*text);
  if (!parsed.ok) {
    from.Fail(line, "names the template \"" + std::string(name) + "\": " + file + ":" +
                        std::to_string(parsed.errorLine) + " is not valid data: " + parsed.error);
    return {};
  }
  loadingTemplates_.insert(std::string(name));
  // A context of its own makes errors point into the template's file; the referring context then
  // gets the text through Fail.
  LoadContext ctx(file);
  Prepare(ctx);
  BuildResult built = BuildObjects(parsed.root, true, ctx, world_, World::kTemplates);
  // The name leaves the set on success and on failure alike, so a failed template can be requested
  // again.
  loadingTemplates_.erase(loadingTemplates_.find(name));
  if (!built.ok) {
    // The template's own error is the useful one; the referring field only adds context. A chain too
    // long is told once, where it starts, instead of once per link.
    from.Fail(line, chainTooLong_ ? ChainTooLong(name)
                                  : "names the template \"" + std::string(name) + "\", which failed to load: " + ctx.error());
    // The flag has to last until the outermost load has unwound, or the links in between would
    // wrap the message again.
    if (loadingTemplates_.empty()) chainTooLong_ = false;
    return {};
  }
  ObjectId root = built.roots.front()->id();
  templates_[std::string(name)] = root;
  return root;
}

ObjectId SceneDirector::Template(std::string_view name, std::string* error) {
  LoadContext ctx("(code)");
  Prepare(ctx);
  ObjectId id = LoadTemplate(name, ctx, 0);
  if (error) *error = ctx.error();
  if (id.empty()) log::Error(ctx.error());
  return id;
}

// Parsing and building come first, so a failure returns while the open scene is still untouched.
bool SceneDirector::Switch(std::string_view name, std::string_view text) {
  ParsedData parsed = ParseData(text);
  std::string file = "scenes/" + std::string(name) + ".json";
  if (!parsed.ok) {
    log::Error(file + ":" + std::to_string(parsed.errorLine) + " is not valid data: " + parsed.error);
    return false;
  }
  int scene = world_.NewScene();
  LoadContext ctx(file);
  Prepare(ctx);
  BuildResult built = BuildObjects(parsed.root, false, ctx, world_, scene);
  if (!built.ok) {
    log::Error(ctx.error());
    return false;
  }
  // The old scene leaves completely before the new one's creation steps run.
  world_.DestroyScene(world_.activeScene());
  world_.EndFrame();
  // The scene and its name are set before the roots go live, so creation steps that ask for the
  // active scene get the new one.
  world_.SetActiveScene(scene);
  activeName_ = std::string(name);
  for (SceneObject* root : built.roots) world_.MakeLive(*root, scene);
  for (SceneObject* kept : built.kept) world_.KeepAcrossLoads(*kept);
  return true;
}

bool SceneDirector::LoadNow(std::string_view name) {
  FileText file = ReadFileText(ScenePath(name), kMaxDataFileBytes);
  if (!file.text) {
    log::Error("scene \"" + std::string(name) + "\" cannot be loaded: " + ScenePath(name).string() + " " + file.error);
    return false;
  }
  return Switch(name, *file.text);
}

bool SceneDirector::LoadFromText(std::string_view name, std::string_view text) { return Switch(name, text); }

// A second call in the same frame replaces the first.
void SceneDirector::Load(std::string_view name) { pending_ = std::string(name); }

std::shared_ptr<SceneLoad> SceneDirector::LoadInBackground(std::string_view name) {
  auto load = std::make_shared<SceneLoad>();
  load->name = std::string(name);
  // There is one background slot. The load it held is marked done with an error, so whoever polls
  // that handle stops waiting.
  if (background_) {
    background_->load->done = true;
    background_->load->error = "replaced by the load of " + load->name;
  }
  Background bg;
  bg.load = load;
  // The path is computed before the worker starts and is captured by value, so the worker touches
  // neither the director nor `name`. It only reads; Switch parses and builds later, inside
  // EndFrame.
  bg.text = RunInBackground([path = ScenePath(name)] { return ReadTextFile(path); });
  background_ = std::move(bg);
  return load;
}

void SceneDirector::EndFrame(double realTime) {
  if (pending_) {
    // Copied and cleared first, so a Load called by the new scene's creation steps stays pending
    // for the next frame.
    std::string name = *pending_;
    pending_.reset();
    LoadNow(name);
  }
  if (!background_) return;
  Background& bg = *background_;
  // The minimum time counts from the first frame end that sees the load, not from the request.
  // With a minimum of 2 and a first check at 10, progress stays at 0.5 until 12.
  if (bg.startedAt < 0) bg.startedAt = realTime;
  if (bg.text.valid()) {
    if (waitForReads_) bg.text.wait();
    if (bg.text.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return;
    bg.load->progress = 0.5f;
  }
  if (realTime - bg.startedAt < minimumLoadSeconds_) return;
  bg.load->progress = 0.9f;
  if (!bg.load->allowActivation) return;
  // The handle and text are taken out and the slot emptied before Switch, because creation steps
  // may start another background load, which a later reset would discard. `bg` dangles from the
  // reset on.
  std::shared_ptr<SceneLoad> load = bg.load;
  std::optional<std::string> text = bg.text.valid() ? bg.text.get() : std::nullopt;
  background_.reset();
  if (!text) {
    load->error = "scene \"" + load->name + "\" cannot be loaded: " + ScenePath(load->name).string() + " cannot be read";
    log::Error(load->error);
  } else if (!Switch(load->name, *text)) {
    load->error = "scene \"" + load->name + "\" failed to load";
  } else {
    load->progress = 1;
  }
  load->done = true;
}

}  // namespace platform
