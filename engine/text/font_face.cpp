/*
 * Turns a font file into a FreeType face and a HarfBuzz font over the same bytes, so coverage,
 * outlines and shaping agree on one weight. Loading by path goes through two static caches, then
 * hands the bytes to the in-memory path, which does the real set-up. The face keeps a share of the
 * bytes for as long as FreeType may read them.
 */
#include "engine/text/font_face.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_MULTIPLE_MASTERS_H
#include <hb-ft.h>
#include <hb-ot.h>
#include <hb.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <fstream>
#include <iterator>

#include "engine/core/log.h"

namespace zk::engine {
namespace {

FT_Library ft_library() {
    static FT_Library lib = [] {
        FT_Library l = nullptr;
        if (FT_Init_FreeType(&l) != 0) log_text("TEXT: FreeType failed to initialise");
        return l;
    }();
    return lib;
}

constexpr FT_ULong WGHT = FT_MAKE_TAG('w', 'g', 'h', 't');

}  // namespace

std::shared_ptr<FontFace> FontFace::load(const std::string& path, float weight) {
    // One read per file and one face per (file, weight): fonts of the same weight share glyphs.
    static std::map<std::string, std::shared_ptr<const std::vector<uint8_t>>> files;
    // Weak entries let a face die with its last user, while the bytes in files stay. Weights are
    // rounded for the key: 399.6 and 400.4 both map to 400, and the first one loaded is returned
    // while it lives.
    static std::map<std::pair<std::string, int>, std::weak_ptr<FontFace>> faces;
    const auto key = std::make_pair(path, static_cast<int>(std::lround(weight)));
    if (auto it = faces.find(key); it != faces.end())
        if (auto f = it->second.lock()) return f;
    auto& bytes = files[path];
    if (!bytes) {
        std::ifstream in(path, std::ios::binary);
        if (!in) {
            files.erase(path);
            log_text("TEXT: font file missing: " + path);
            return nullptr;
        }
        bytes = std::make_shared<std::vector<uint8_t>>(std::istreambuf_iterator<char>(in),
                                                       std::istreambuf_iterator<char>());
    }
    auto f = from_bytes(bytes, path, weight);
    if (f) faces[key] = f;
    return f;
}

std::shared_ptr<FontFace> FontFace::from_bytes(std::shared_ptr<const std::vector<uint8_t>> bytes,
                                               const std::string& name, float weight) {
    FT_Library lib = ft_library();
    if (!lib || !bytes || bytes->empty()) return nullptr;
    FT_Face face = nullptr;
    // FreeType reads from this memory without copying it, so _bytes must outlive the face.
    if (FT_New_Memory_Face(lib, bytes->data(), static_cast<FT_Long>(bytes->size()), 0, &face) != 0) {
        log_text("TEXT: unreadable font: " + name);
        return nullptr;
    }
    std::shared_ptr<FontFace> f(new FontFace());
    static uint64_t next_id = 0;
    f->_id = ++next_id;
    f->_bytes = std::move(bytes);
    f->_ft = face;
    f->_name = name;
    f->_upem = face->units_per_EM > 0 ? face->units_per_EM : 1000;
    f->_ascent = face->ascender;
    f->_descent = -face->descender;
    if (f->_ascent <= 0) f->_ascent = f->_upem * 8 / 10;
    if (f->_descent < 0) f->_descent = 0;

    // The HarfBuzz face reads its tables through FreeType, which has already unpacked WOFF2.
    hb_face_t* hface = hb_ft_face_create_referenced(face);
    f->_hb = hb_font_create(hface);
    hb_face_destroy(hface);
    // A scale of units per em makes HarfBuzz report positions in font units.
    hb_font_set_scale(f->_hb, f->_upem, f->_upem);

    FT_MM_Var* mm = nullptr;
    if ((face->face_flags & FT_FACE_FLAG_MULTIPLE_MASTERS) && FT_Get_MM_Var(face, &mm) == 0) {
        std::vector<FT_Fixed> coords(mm->num_axis);
        bool has_wght = false;
        for (FT_UInt i = 0; i < mm->num_axis; ++i) {
            coords[i] = mm->axis[i].def;
            if (mm->axis[i].tag == WGHT && weight > 0.0f) {
                has_wght = true;
                const float lo = static_cast<float>(mm->axis[i].minimum) / 65536.0f;
                const float hi = static_cast<float>(mm->axis[i].maximum) / 65536.0f;
                const float w = std::clamp(weight, lo, hi);
                // Axis values are 16.16 fixed point. On an axis from 100 to 900, a weight of 950
                // becomes 900, stored as 58982400.
                coords[i] = static_cast<FT_Fixed>(w * 65536.0f);
                f->_weight = w;
            }
        }
        f->_variable = true;
        if (has_wght) {
            FT_Set_Var_Design_Coordinates(face, mm->num_axis, coords.data());
            // HarfBuzz keeps its own variation settings; without this, advances would be those of
            // the default weight under outlines of another.
            const hb_variation_t var{HB_TAG('w', 'g', 'h', 't'), f->_weight};
            hb_font_set_variations(f->_hb, &var, 1);
        }
        FT_Done_MM_Var(lib, mm);
    }
    // A face whose axis was not set reports the requested weight, or 400 when none was requested.
    if (f->_weight <= 0.0f) f->_weight = weight > 0.0f ? weight : 400.0f;
    return f;
}

FontFace::~FontFace() {
    // _bytes is released only after this body has run, so both handles go before the memory they
    // read.
    if (_hb) hb_font_destroy(_hb);
    if (_ft) FT_Done_Face(_ft);
}

uint32_t FontFace::glyph_index(char32_t cp) const {
    return _ft ? FT_Get_Char_Index(_ft, static_cast<FT_ULong>(cp)) : 0;
}

bool FontFace::has_glyph(char32_t cp) const { return glyph_index(cp) != 0; }

// Bypasses the cache in load(), so each successful call makes a face with a new id.
std::shared_ptr<FontFace> FontFace::at_weight(float weight) const { return from_bytes(_bytes, _name, weight); }

}  // namespace zk::engine
