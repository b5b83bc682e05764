/*
 * Keeps each world text as a record plus one quad instance per glyph in the shared
 * InstanceBatches. BuildGlyphs lays the text out and creates the instances; the setters then patch
 * these in place, and only a change of shape makes Set throw them away and build again. The record
 * keeps the model and visibility so that a rebuild restores both.
 */
#include "engine/render/WorldTexts.h"

#include <glm/ext/matrix_transform.hpp>

#include "engine/base/Log.h"
#include "engine/render/Primitives.h"

namespace platform::render {

TextId WorldTexts::Add(const WorldText& text, const glm::mat4& model) {
  if (!text.font) {
    log::Warn("world text \"" + text.text + "\" has no font; it is not drawn");
    return {};
  }
  Record record;
  record.text = text;
  record.model = model;
  const TextId id = texts_.Insert(std::move(record));
  // Built on the pooled record, since the local one has been moved from and its glyph list would
  // be lost.
  BuildGlyphs(*texts_.Find(id));
  return id;
}

bool WorldTexts::Set(TextId id, const WorldText& text) {
  Record* record = texts_.Find(id);
  if (!record || !text.font) return false;
  // These fields decide the glyphs' places and quads; colour is the one left out, because a tint
  // can change on live instances.
  const bool sameShape = record->text.text == text.text && record->text.font == text.font &&
                         record->text.size == text.size && record->text.anchor.horizontal == text.anchor.horizontal &&
                         record->text.anchor.vertical == text.anchor.vertical;
  record->text = text;
  if (!sameShape) {
    ClearGlyphs(*record);
    BuildGlyphs(*record);
    return true;
  }
  for (InstanceId glyph : record->glyphs) instances_.SetTint(glyph, text.color);
  return true;
}

bool WorldTexts::SetTransform(TextId id, const glm::mat4& model) {
  Record* record = texts_.Find(id);
  if (!record) return false;
  record->model = model;
  // glyphs and local run in parallel. Starting from the local matrix each time keeps repeated
  // moves from accumulating error.
  for (size_t i = 0; i < record->glyphs.size(); ++i) instances_.SetTransform(record->glyphs[i], model * record->local[i]);
  return true;
}

bool WorldTexts::SetVisible(TextId id, bool visible) {
  Record* record = texts_.Find(id);
  if (!record) return false;
  record->visible = visible;
  for (InstanceId glyph : record->glyphs) instances_.SetVisible(glyph, visible);
  return true;
}

bool WorldTexts::Remove(TextId id) {
  Record* record = texts_.Find(id);
  if (!record) return false;
  // The instances live outside the record, so erasing it first would lose their ids and leave the
  // glyphs behind.
  ClearGlyphs(*record);
  texts_.Erase(id);
  return true;
}

void WorldTexts::BuildGlyphs(Record& record) {
  const WorldText& text = record.text;
  const TextLayout layout = text.font->Layout(text.text, text.size, text.anchor.horizontal);
  // For a centred block of 4 by 1 the anchor is (2, 0.5), so a 1 by 1 glyph at its top left is
  // centred at (-1.5, 0).
  const glm::vec2 anchor{layout.size.x * AlignFactor(text.anchor.horizontal),
                         layout.size.y * AlignFactor(text.anchor.vertical)};
  // Fetched after Layout, which may have put new glyphs into the atlas that this call hands to the
  // material.
  const MaterialRef& material = MaterialFor(text.font);
  for (const PlacedGlyph& glyph : layout.glyphs) {
    // Layout runs y down from the block's top; the text's own frame has y up.
    const glm::vec3 center{glyph.quad.x + glyph.quad.width / 2 - anchor.x, anchor.y - glyph.quad.y - glyph.quad.height / 2, 0};
    const glm::mat4 local = glm::scale(glm::translate(glm::mat4(1.0f), center), {glyph.quad.width, glyph.quad.height, 1});
    const InstanceId id = instances_.Add(PrimitiveMesh(PrimitiveShape::Quad), material,
                                         {record.model * local, text.color, {glyph.uv.x, glyph.uv.y, glyph.uv.width, glyph.uv.height}});
    if (!record.visible) instances_.SetVisible(id, false);
    record.glyphs.push_back(id);
    record.local.push_back(local);
  }
}

void WorldTexts::ClearGlyphs(Record& record) {
  for (InstanceId glyph : record.glyphs) instances_.Remove(glyph);
  record.glyphs.clear();
  record.local.clear();
}

const MaterialRef& WorldTexts::MaterialFor(const FontRef& font) {
  MaterialRef& material = fontMaterials_[font->Id()];
  if (!material) {
    material = Material::Make(font->Name() + " text");
    material->SetUnlit(true);
    material->SetTransparent(true);
    material->SetDistanceField(true);
  }
  // A layout may have added glyphs: the font's latest atlas holds every text laid out so far.
  material->SetTexture(kMainTextureProperty, font->Atlas());
  return material;
}

}  // namespace platform::render
