#pragma once
// A font as the UI uses it: one face (a file at a weight), extra advance per glyph ("spacing"),
// and an ordered fallback list consulted by glyph coverage. The chain Latin face -> Persian face
// -> the default font lets one label mix scripts.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/text/font_face.h"

namespace zk::engine {

class Font : public std::enable_shared_from_this<Font> {
public:
    // A font on face (may be null: then only fallbacks draw). spacing is extra pixels per glyph.
    static std::shared_ptr<Font> make(std::shared_ptr<FontFace> face, float spacing = 0.0f);
    // Loads path at weight; nullptr when the file is missing.
    static std::shared_ptr<Font> load(const std::string& path, float weight = 0.0f, float spacing = 0.0f);

    const std::shared_ptr<FontFace>& face() const { return _face; }
    float spacing() const { return _spacing; }
    void set_spacing(float s) { _spacing = s; }
    const std::vector<std::shared_ptr<Font>>& fallbacks() const { return _fallbacks; }
    void set_fallbacks(std::vector<std::shared_ptr<Font>> f) { _fallbacks = std::move(f); }

    // The font of this chain that draws cp: this one, then the fallbacks depth first, then the
    // default font. nullptr when none covers it.
    const Font* font_for(char32_t cp) const;
    // The face that sets line metrics: the own face, else the first fallback's, else the default's.
    const FontFace* metrics_face() const;

    // Size of text shaped with this chain at a pixel size: widest line by the lines' height.
    // Text is one line per '\n'; no wrapping.
    glm::vec2 measure(std::string_view utf8, float size) const;
    // Line metrics at a pixel size (from metrics_face); 0 when no face exists anywhere.
    float ascent(float size) const;
    float descent(float size) const;
    float height(float size) const { return ascent(size) + descent(size); }

    // Process-wide last resort (set by the app from the committed fonts); may be null.
    static void set_default(std::shared_ptr<Font> f);
    static const std::shared_ptr<Font>& default_font();

private:
    const Font* find(char32_t cp, int depth) const;
    std::shared_ptr<FontFace> _face;
    float _spacing = 0.0f;
    std::vector<std::shared_ptr<Font>> _fallbacks;
};

}  // namespace zk::engine
