#include "FontFace.h"

#include <algorithm>
#include <cmath>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_MODULE_H
#include FT_OUTLINE_H
#include FT_TRUETYPE_TABLES_H
#include <hb.h>

#include "engine/base/Log.h"

namespace platform::render::internal {
namespace {

// Limits on what a font file may ask of us, well above any font the game ships (DejaVu Sans: 0.7 MB,
// 6,000 glyphs, at most a few hundred points a glyph).
constexpr size_t kLargestFile = size_t(32) << 20;
constexpr long kMostGlyphs = 40000;
constexpr int kMostPoints = 5000;          // a glyph's outline points: the field's cost grows with them
constexpr int kLargestBox = 4 * kBakeSize;  // pixels a glyph may span on a side at the bake size

// FreeType's own words for its errors (its library may be built without them), from its error list.
struct ErrorName {
  int code;
  const char* text;
};
#undef FTERRORS_H_
#define FT_ERRORDEF(e, v, s) {e, s},
#define FT_ERROR_START_LIST constexpr ErrorName kErrorNames[] = {
#define FT_ERROR_END_LIST };
#include FT_ERRORS_H

std::string ErrorText(FT_Error error) {
  for (const ErrorName& name : kErrorNames) {
    if (name.code == error) return name.text;
  }
  return "FreeType error " + std::to_string(error);
}

uint32_t Read16(const std::vector<unsigned char>& d, size_t at) { return uint32_t(d[at]) << 8 | d[at + 1]; }

}  // namespace

struct FontFace::Handles {
  FT_Library library = nullptr;
  FT_Face face = nullptr;
  hb_font_t* shaper = nullptr;
  hb_buffer_t* buffer = nullptr;

  ~Handles() {
    hb_buffer_destroy(buffer);
    hb_font_destroy(shaper);
    if (face) FT_Done_Face(face);
    if (library) FT_Done_FreeType(library);
  }
};

FontFace::FontFace() : handles_(std::make_unique<Handles>()) {}
FontFace::~FontFace() = default;

std::shared_ptr<FontFace> FontFace::Open(std::vector<unsigned char> data, const std::string& source) {
  std::shared_ptr<FontFace> face(new FontFace());
  face->data_ = std::move(data);
  if (std::string problem = face->Check(); !problem.empty()) {
    log::Error("font " + source + ": not a usable font (" + problem + ")");
    return nullptr;
  }
  return face;
}

std::string FontFace::Check() {
  if (data_.size() > kLargestFile) return "larger than " + std::to_string(kLargestFile >> 20) + " MB";
  Handles& h = *handles_;
  if (FT_Error error = FT_Init_FreeType(&h.library)) return ErrorText(error);
  FT_Int spread = kFieldSpread;
  FT_Property_Set(h.library, "sdf", "spread", &spread);
  FT_Property_Set(h.library, "bsdf", "spread", &spread);
  if (FT_Error error = FT_New_Memory_Face(h.library, data_.data(), FT_Long(data_.size()), 0, &h.face)) {
    return ErrorText(error);
  }
  FT_Face face = h.face;
  if (!FT_IS_SCALABLE(face)) return "no outlines";
  if (face->num_glyphs <= 0) return "no glyphs";
  const auto* maxp = static_cast<const TT_MaxProfile*>(FT_Get_Sfnt_Table(face, FT_SFNT_MAXP));
  if (std::max(face->num_glyphs, maxp ? long(maxp->numGlyphs) : 0L) > kMostGlyphs) {
    return "more than " + std::to_string(kMostGlyphs) + " glyphs";
  }
  // FreeType quietly drops a table that runs past the end of the file; a file cut short is damaged.
  // (A collection starts "ttcf" and counts its tables per font.)
  FT_ULong kept = 0;
  FT_Sfnt_Table_Info(face, 0, nullptr, &kept);
  const bool collection = data_.size() < 6 || (Read16(data_, 0) == 0x7474 && Read16(data_, 2) == 0x6366);
  if (!collection && kept < Read16(data_, 4)) return "a table past the end of the file";
  // FreeType makes up a map from glyph names when the font has none; the shaper reads only a real one.
  if (FT_Select_Charmap(face, FT_ENCODING_UNICODE) || FT_Get_CMap_Format(face->charmap) < 0) {
    return "no Unicode character map";
  }
  if (face->ascender - face->descender <= 0 || face->height <= 0) return "a line height of zero";
  FT_Size_RequestRec request{FT_SIZE_REQUEST_TYPE_REAL_DIM, 0, kBakeSize * 64, 0, 0};
  if (FT_Error error = FT_Request_Size(face, &request)) return ErrorText(error);
  for (char32_t c = 32; c < 127; ++c) {
    const FT_UInt glyph = FT_Get_Char_Index(face, c);
    if (glyph && FT_Load_Glyph(face, glyph, FT_LOAD_NO_SCALE)) return "a glyph that cannot be read";
  }
  scalePerPixel_ = 1.0f / float(face->ascender - face->descender);
  ascent_ = face->ascender;
  lineHeight_ = face->height;

  hb_blob_t* blob = hb_blob_create(reinterpret_cast<const char*>(data_.data()), unsigned(data_.size()),
                                   HB_MEMORY_MODE_READONLY, nullptr, nullptr);
  hb_face_t* shapes = hb_face_create(blob, 0);
  hb_blob_destroy(blob);
  h.shaper = hb_font_create(shapes);
  hb_face_destroy(shapes);
  hb_font_set_scale(h.shaper, int(face->units_per_EM), int(face->units_per_EM));
  h.buffer = hb_buffer_create();
  if (!hb_buffer_allocation_successful(h.buffer)) return "out of memory";
  return "";
}

uint32_t FontFace::GlyphOf(char32_t c) const {
  hb_codepoint_t glyph = 0;
  return hb_font_get_nominal_glyph(handles_->shaper, c, &glyph) ? glyph : 0;
}

float FontFace::Shape(std::u32string_view run, float pen, std::vector<ShapedGlyph>& out) const {
  hb_buffer_t* buffer = handles_->buffer;
  hb_buffer_clear_contents(buffer);
  hb_buffer_add_utf32(buffer, reinterpret_cast<const uint32_t*>(run.data()), int(run.size()), 0, int(run.size()));
  hb_buffer_guess_segment_properties(buffer);
  hb_shape(handles_->shaper, buffer, nullptr, 0);
  unsigned count = 0;
  const hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buffer, &count);
  const hb_glyph_position_t* position = hb_buffer_get_glyph_positions(buffer, &count);
  for (unsigned i = 0; i < count; ++i) {
    out.push_back({info[i].codepoint, pen + float(position[i].x_offset) * scalePerPixel_});
    pen += float(position[i].x_advance) * scalePerPixel_;
  }
  return pen;
}

GlyphBox FontFace::BoxOf(uint32_t glyph, std::string& problem) const {
  FT_Face face = handles_->face;
  if (FT_Error error = FT_Load_Glyph(face, glyph, FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP)) {
    problem = ErrorText(error);
    return {};
  }
  const FT_Outline& outline = face->glyph->outline;
  if (face->glyph->format != FT_GLYPH_FORMAT_OUTLINE || outline.n_points == 0) return {};
  if (outline.n_points > kMostPoints) {
    problem = "more than " + std::to_string(kMostPoints) + " outline points";
    return {};
  }
  FT_BBox box;
  FT_Outline_Get_CBox(&outline, &box);
  const long left = box.xMin >> 6, right = (box.xMax + 63) >> 6, bottom = box.yMin >> 6, top = (box.yMax + 63) >> 6;
  if (right - left > kLargestBox || top - bottom > kLargestBox) {
    problem = "larger than " + std::to_string(kLargestBox) + " pixels at " + std::to_string(kBakeSize);
    return {};
  }
  if (right == left || top == bottom) return {};
  return {int(left) - kFieldSpread, int(-top) - kFieldSpread, int(right - left) + 2 * kFieldSpread,
          int(top - bottom) + 2 * kFieldSpread};
}

bool FontFace::DrawField(uint32_t glyph, const GlyphBox& box, unsigned char* pixels, int stride) const {
  FT_Face face = handles_->face;
  if (FT_Load_Glyph(face, glyph, FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP)) return false;
  if (FT_Render_Glyph(face->glyph, FT_RENDER_MODE_SDF)) return false;
  const FT_Bitmap& field = face->glyph->bitmap;
  // The field's place relative to the box layout handed out; they agree, but a disagreement must not
  // write outside the cell.
  const int dx = face->glyph->bitmap_left - box.x, dy = -face->glyph->bitmap_top - box.y;
  for (int row = 0; row < int(field.rows); ++row) {
    const int y = row + dy;
    if (y < 0 || y >= box.height) continue;
    for (int column = 0; column < int(field.width); ++column) {
      const int x = column + dx;
      if (x >= 0 && x < box.width) pixels[y * stride + x] = field.buffer[row * field.pitch + column];
    }
  }
  return true;
}

}  // namespace platform::render::internal
