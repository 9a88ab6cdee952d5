#pragma once
// One font file at one weight: a FreeType face for coverage and rasterising and a HarfBuzz font
// for shaping, both with the "wght" axis set. Shaping works in font units; callers scale by
// size / units_per_em.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct FT_FaceRec_;
struct hb_font_t;

namespace zk::engine {

class FontFace {
public:
    // Loads a TTF/OTF/WOFF2 file; nullptr (and one log line) when it is missing or unreadable.
    // weight <= 0 leaves a variable font at its default instance.
    static std::shared_ptr<FontFace> load(const std::string& path, float weight = 0.0f);
    // Same, from bytes already in memory (shared between weights of one file).
    static std::shared_ptr<FontFace> from_bytes(std::shared_ptr<const std::vector<uint8_t>> bytes,
                                                const std::string& name, float weight);
    ~FontFace();
    FontFace(const FontFace&) = delete;
    FontFace& operator=(const FontFace&) = delete;

    bool has_glyph(char32_t cp) const;
    uint32_t glyph_index(char32_t cp) const;
    int units_per_em() const { return _upem; }
    // Vertical metrics in font units (descent is positive, below the baseline).
    int ascent() const { return _ascent; }
    int descent() const { return _descent; }
    bool is_variable() const { return _variable; }
    float weight() const { return _weight; }
    const std::string& name() const { return _name; }
    // Unique for the life of the process (caches key glyphs by it, never by address).
    uint64_t id() const { return _id; }
    // The same file at another weight (shares the bytes).
    std::shared_ptr<FontFace> at_weight(float weight) const;

    hb_font_t* hb() const { return _hb; }
    // FreeType face with the weight applied; rasterising sets its pixel size.
    FT_FaceRec_* ft() const { return _ft; }

private:
    FontFace() = default;
    std::shared_ptr<const std::vector<uint8_t>> _bytes;
    FT_FaceRec_* _ft = nullptr;
    hb_font_t* _hb = nullptr;
    std::string _name;
    float _weight = 0.0f;
    int _upem = 1000, _ascent = 800, _descent = 200;
    bool _variable = false;
    uint64_t _id = 0;
};

}  // namespace zk::engine
