/*
 * Turns a named JSON file into a Material and hooks that up as the way material references are
 * resolved. LoadMaterialFile reads and parses the text, then hands the root object's members one
 * at a time to ReadMember, which checks the value's shape through a shared Reader and sets one
 * property. The first failure ends the load: Reader keeps the message, false travels back up, and
 * the half-filled material is dropped. The installed loader logs that message.
 */
#include "engine/render/scene/MaterialFiles.h"

#include "engine/core/AssetRef.h"
#include "engine/base/Log.h"
#include "engine/data/DataNode.h"
#include "engine/core/SceneDirector.h"

#include <memory>
#include <set>

namespace platform::render {
namespace {

// Shown to the user when a key is unknown; keep it in step with the branches of ReadMember.
constexpr const char* kKeys = "color, emission, texture, tiling, offset, unlit, transparent";

struct Reader {
  std::string shown;  // the file as errors name it
  std::string error;

  // Records the message with the file and the node's line, and returns false so that a check can
  // fail and report in one return statement.
  bool Fail(const DataNode& at, const std::string& what) {
    error = shown + ":" + std::to_string(at.line) + " " + what;
    return false;
  }

  // Reads `least` to `most` numbers into `out`.
  bool Numbers(const DataNode& node, std::string_view key, size_t least, size_t most, float* out) {
    // A list of the wrong length fails as a whole before `out` is touched, so `most` must not
    // exceed the room in `out`.
    const bool fits = node.kind == DataNode::Kind::Array && node.items.size() >= least && node.items.size() <= most;
    if (fits) {
      for (size_t i = 0; i < node.items.size(); ++i) {
        if (!node.items[i].isNumber()) return Fail(node.items[i], "`" + std::string(key) + "` holds numbers only, got " + node.items[i].Describe());
        // Slots past the end of a shorter list keep the caller's values, which is how optional
        // trailing numbers get their defaults.
        out[i] = float(node.items[i].number());
      }
      return true;
    }
    // With 3 and 4 this reads "3 or 4", with 2 and 2 just "2"; the wording suits ranges at most
    // one apart.
    const std::string shape = least == most ? std::to_string(least) : std::to_string(least) + " or " + std::to_string(most);
    return Fail(node, "`" + std::string(key) + "` expects a list of " + shape + " numbers, got " + node.Describe());
  }

  bool Flag(const DataNode& node, std::string_view key, bool& out) {
    if (node.kind != DataNode::Kind::Bool) return Fail(node, "`" + std::string(key) + "` expects true or false, got " + node.Describe());
    out = node.boolean;
    return true;
  }
};

// Textures made in code, by the name a material file gives them; each is made once, on first use.
TextureRef MadeTexture(const std::string& name) {
  // The first call makes all three, whichever name it asks for; later calls share them, so
  // materials using "grid" hold the same texture.
  static const TextureRef grid = MakeGridTexture();
  static const TextureRef ground = MakeGroundTexture();
  static const TextureRef blob = MakeBlobTexture();
  if (name == "grid") return grid;
  if (name == "ground") return ground;
  if (name == "blob") return blob;
  // Null means the name is not a built-in one, and ReadTexture goes on to look for a PNG.
  return nullptr;
}

bool ReadTexture(Reader& reader, const DataNode& node, const std::filesystem::path& assets, Material& material) {
  if (node.kind != DataNode::Kind::String || node.text.empty())
    return reader.Fail(node, "`texture` expects \"grid\", \"ground\", \"blob\" or the name of a PNG in textures/, got " + node.Describe());
  // Built-in names win: a textures/grid.png cannot be reached through "grid".
  if (TextureRef made = MadeTexture(node.text)) {
    material.SetTexture(kMainTextureProperty, std::move(made));
    return true;
  }
  const std::filesystem::path file = assets / "textures" / (node.text + ".png");
  TextureRef texture = LoadTexture(file);
  if (!texture) return reader.Fail(node, "`texture` \"" + node.text + "\": cannot read textures/" + node.text + ".png");
  material.SetTexture(kMainTextureProperty, std::move(texture));
  return true;
}

bool ReadMember(Reader& reader, const std::string& key, const DataNode& value, const std::filesystem::path& assets,
                Material& material) {
  // The last default is the alpha: "color": [1, 0, 0] fills three slots and becomes (1, 0, 0, 1),
  // while a fourth number replaces it.
  float v[4] = {0, 0, 0, 1};
  if (key == "color") {
    if (!reader.Numbers(value, key, 3, 4, v)) return false;
    material.SetColor(kColorProperty, {v[0], v[1], v[2], v[3]});
  } else if (key == "emission") {
    if (!reader.Numbers(value, key, 3, 3, v)) return false;
    material.SetColor(kEmissionProperty, {v[0], v[1], v[2], 1});
  } else if (key == "tiling") {
    if (!reader.Numbers(value, key, 2, 2, v)) return false;
    material.SetTextureTiling(kMainTextureProperty, {v[0], v[1]});
  } else if (key == "offset") {
    if (!reader.Numbers(value, key, 2, 2, v)) return false;
    material.SetTextureOffset(kMainTextureProperty, {v[0], v[1]});
  } else if (key == "texture") {
    return ReadTexture(reader, value, assets, material);
  } else if (key == "unlit" || key == "transparent") {
    bool flag = false;
    if (!reader.Flag(value, key, flag)) return false;
    key == "unlit" ? material.SetUnlit(flag) : material.SetTransparent(flag);
  } else {
    // A misspelt key fails the whole material rather than being ignored, so the mistake shows up
    // in the log.
    return reader.Fail(value, "unknown key `" + key + "`; a material has " + kKeys);
  }
  return true;
}

}  // namespace

// Writes `error` on failure and leaves it untouched on success, so callers should go by the
// returned pointer. A file holding an empty object gives a material with no property set here.
MaterialRef LoadMaterialFile(const std::filesystem::path& assets, const std::string& name, std::string& error) {
  Reader reader{"materials/" + name + ".json", {}};
  std::optional<std::string> text = ReadTextFile(assets / "materials" / (name + ".json"));
  if (!text) {
    error = reader.shown + " cannot be read; is the material's name right?";
    return nullptr;
  }
  ParsedData parsed = ParseData(*text);
  if (!parsed.ok) {
    error = reader.shown + ":" + std::to_string(parsed.errorLine) + " is not valid data: " + parsed.error;
    return nullptr;
  }
  if (parsed.root.kind != DataNode::Kind::Object) {
    // Fail is used here for its message alone; its false has no caller to go to.
    reader.Fail(parsed.root, "a material is an object {\"color\": [r, g, b, a], ...}, got " + parsed.root.Describe());
    error = reader.error;
    return nullptr;
  }
  MaterialRef material = Material::Make(name);
  for (const auto& [key, value] : parsed.root.members) {
    if (!ReadMember(reader, key, value, assets, *material)) {
      error = reader.error;
      return nullptr;
    }
  }
  return material;
}

void InstallMaterialLoader(const std::filesystem::path& assets) {
  // A reference that does not resolve asks again at every use; say so once per name.
  auto reported = std::make_shared<std::set<std::string, std::less<>>>();
  // The loader keeps its own copy of `assets` and shares ownership of `reported`, since it is
  // called long after this function has returned.
  AssetStore<Material>::SetLoader([assets, reported](std::string_view name) -> MaterialRef {
    std::string error;
    MaterialRef material = LoadMaterialFile(assets, std::string(name), error);
    // emplace reports true just for a name not yet in the set, so a second failure of the same
    // material is silent, even if its cause has changed.
    if (!material && reported->emplace(name).second) log::Error("material \"" + std::string(name) + "\": " + error);
    return material;
  });
}

}  // namespace platform::render
