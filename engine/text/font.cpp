/*
 * Chooses which font in a fallback chain draws a character and scales face metrics to pixels.
 * Glyph lookup walks the whole chain, while line metrics look no deeper than the direct fallbacks,
 * and both turn to the process-wide default last.
 */
#include "engine/text/font.h"

#include "engine/text/text_layout.h"

namespace zk::engine {
namespace {
std::shared_ptr<Font>& default_slot() {
    static std::shared_ptr<Font> f;
    return f;
}
constexpr int MAX_DEPTH = 8;  // guards against a fallback cycle
}  // namespace

std::shared_ptr<Font> Font::make(std::shared_ptr<FontFace> face, float spacing) {
    auto f = std::make_shared<Font>();
    f->_face = std::move(face);
    f->_spacing = spacing;
    return f;
}

std::shared_ptr<Font> Font::load(const std::string& path, float weight, float spacing) {
    auto face = FontFace::load(path, weight);
    if (!face) return nullptr;
    return make(std::move(face), spacing);
}

const Font* Font::find(char32_t cp, int depth) const {
    // Depths 0 to 8 are searched, so two fonts that list each other end in nullptr rather than
    // endless recursion.
    if (depth > MAX_DEPTH) return nullptr;
    if (_face && _face->has_glyph(cp)) return this;
    for (const auto& fb : _fallbacks)
        if (fb)
            if (const Font* r = fb->find(cp, depth + 1)) return r;
    return nullptr;
}

const Font* Font::font_for(char32_t cp) const {
    if (const Font* r = find(cp, 0)) return r;
    const auto& d = default_font();
    // Skipped when this font is the default, because its chain has just been searched.
    if (d && d.get() != this) return d->find(cp, 1);
    return nullptr;
}

const FontFace* Font::metrics_face() const {
    if (_face) return _face.get();
    for (const auto& fb : _fallbacks)
        if (fb && fb->face()) return fb->face().get();
    const auto& d = default_font();
    if (d && d.get() != this && d->face()) return d->face().get();
    return nullptr;
}

glm::vec2 Font::measure(std::string_view utf8, float size) const {
    TextLayout t;
    TextStyle st;
    // Requires the font to be owned by a shared_ptr, as those from make are; otherwise
    // shared_from_this throws.
    st.font = std::const_pointer_cast<Font>(shared_from_this());
    st.size = size;
    t.set_style(st);
    t.set_text(utf8);
    t.layout(0.0f);
    return {t.width(), t.height()};
}

float Font::ascent(float size) const {
    const FontFace* f = metrics_face();
    // Converts font units to pixels: an ascent of 800 with 1000 units per em at size 20 gives 16.
    return f ? static_cast<float>(f->ascent()) * size / static_cast<float>(f->units_per_em()) : 0.0f;
}

float Font::descent(float size) const {
    const FontFace* f = metrics_face();
    return f ? static_cast<float>(f->descent()) * size / static_cast<float>(f->units_per_em()) : 0.0f;
}

void Font::set_default(std::shared_ptr<Font> f) { default_slot() = std::move(f); }
const std::shared_ptr<Font>& Font::default_font() { return default_slot(); }

}  // namespace zk::engine
