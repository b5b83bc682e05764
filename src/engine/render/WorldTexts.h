#pragma once
// Text placed in the world (score pop-ups, signs). Each glyph is an instance of the shared quad with
// its font's text material, so all world text of one font draws in a single instanced call.
#include <string>
#include <unordered_map>
#include <vector>

#include <glm/mat4x4.hpp>

#include "engine/render/Font.h"
#include "engine/render/InstanceBatches.h"

namespace platform::render {

using TextId = Handle<struct TextTag>;

/// A 3D text mesh. It faces -Z in its own frame (readable from a camera looking along +Z).
struct WorldText {
  std::string text{};  ///< UTF-8; "\n" breaks lines
  FontRef font{};
  float size = 1.0f;  ///< height of a line, ascender to descender, world units
  Color color{1.0f};
  TextAlign anchor{HAlign::Center, VAlign::Middle};  ///< which point of the text block sits at the origin
};

class WorldTexts {
public:
  explicit WorldTexts(InstanceBatches& instances) : instances_(instances) {}

  /// Adds a visible text at `model` (object to world). A text without a font logs and returns an empty id.
  TextId Add(const WorldText& text, const glm::mat4& model);
  /// Replaces the text's content; a change of colour alone only retints its glyphs.
  bool Set(TextId id, const WorldText& text);
  bool SetTransform(TextId id, const glm::mat4& model);
  bool SetVisible(TextId id, bool visible);
  bool Remove(TextId id);
  /// Live texts.
  size_t Count() const { return texts_.Size(); }

private:
  struct Record {
    WorldText text;
    glm::mat4 model{1.0f};
    bool visible = true;
    std::vector<InstanceId> glyphs;
    std::vector<glm::mat4> local;  // each glyph's quad in the text's frame
  };

  void BuildGlyphs(Record& record);
  void ClearGlyphs(Record& record);
  const MaterialRef& MaterialFor(const FontRef& font);

  InstanceBatches& instances_;
  HandlePool<Record, TextTag> texts_;
  std::unordered_map<uint64_t, MaterialRef> fontMaterials_;
};

}  // namespace platform::render
