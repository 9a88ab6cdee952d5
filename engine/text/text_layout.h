#pragma once
// Shaped, broken and reordered text, independent of any GPU.
//
// - set_text() + set_style(): the text is split into paragraphs at '\n', each resolved by the
//   bidi algorithm (base direction auto, LTR or RTL), itemised into runs by level and by the font
//   that covers each character (fallback chain), and shaped run by run with the whole paragraph
//   as context, so joining holds across font changes. Shaping happens once per text and style.
// - layout(width, ...): greedy line breaking over the shaped clusters in logical order (spaces are
//   break points; "smart" wrap also breaks a word that does not fit alone), then per line the
//   visual order by the bidi reordering rule, an optional line limit and an ellipsis.
// - place(): positioned glyphs for a box width and alignment; "left" means the reading start.
//   A visible-character count hides whole clusters without reshaping, so a half-typed Persian
//   word keeps its joined forms and the shown part does not move.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/text/font.h"

namespace zk::engine {

enum class TextDirection { Auto, LTR, RTL };
enum class TextAlign { Left, Center, Right };  // Left is the reading start, Right the reading end
enum class TextWrap { Off, Word, WordSmart };

struct TextStyle {
    std::shared_ptr<Font> font;
    float size = 16.0f;                             ///< pixel size
    TextDirection direction = TextDirection::Auto;  ///< base direction of every paragraph
    float line_spacing = 0.0f;                      ///< extra pixels between lines
    float extra_top = 0.0f;                         ///< extra pixels above the first line
    float extra_bottom = 0.0f;                      ///< extra pixels below the last line
    bool uppercase = false;                         ///< upper-cases Latin letters before shaping
};

struct ShapedGlyph {
    const FontFace* face = nullptr;
    uint32_t gid = 0;
    float x_off = 0.0f, y_off = 0.0f;  ///< pixels, y up as fonts have it
    float advance = 0.0f;              ///< pixels
};

struct ShapedCluster {
    int start = 0, end = 0;           ///< character range [start, end); -1 for the ellipsis
    int level = 0;                    ///< bidi embedding level (odd = right to left)
    float advance = 0.0f;             ///< pixels, letter spacing included
    int glyph0 = 0, glyph_count = 0;  ///< glyphs in drawing order (left to right)
    bool space = false;               ///< a break opportunity after it; not counted at a line end
};

struct TextLine {
    std::vector<int> visual;  ///< cluster indices, left to right
    float width = 0.0f;       ///< pixels, trailing spaces excluded
    bool rtl = false;         ///< the paragraph's base direction
};

struct PlacedGlyph {
    const FontFace* face = nullptr;
    uint32_t gid = 0;
    float x = 0.0f, y = 0.0f;  ///< pen position on the baseline, y down from the box top
    int char_index = 0;        ///< first character of the glyph's cluster (-1 for the ellipsis)
};

class TextLayout {
public:
    void set_text(std::string_view utf8);
    void set_style(const TextStyle& style);
    const TextStyle& style() const { return _style; }
    // Breaks into lines. width <= 0 means unbounded. max_lines <= 0 means no limit. With
    // ellipsis, text cut by the line limit or (without wrapping) by the width ends in "…".
    void layout(float width, TextWrap wrap = TextWrap::Off, int max_lines = 0, bool ellipsis = false);

    int char_count() const { return static_cast<int>(_text.size()); }
    const std::u32string& text32() const { return _text; }
    const std::vector<ShapedCluster>& clusters() { shape(); return _clusters; }
    const std::vector<ShapedGlyph>& glyphs() { shape(); return _glyphs; }
    const std::vector<TextLine>& lines() const { return _lines; }
    // Width of the widest line and total height of the laid-out lines (spacings included).
    float width() const;
    float height() const;
    float ascent() const { return _ascent; }
    float descent() const { return _descent; }
    float line_height() const { return _ascent + _descent; }
    // Width of the unbroken text (each paragraph on one line).
    float natural_width();
    // Width of the widest unbreakable word (the least width word wrapping can reach).
    float longest_word();
    bool truncated() const { return _truncated; }

    // Glyphs placed in a box of width box_w (lines aligned by align; Left = reading start),
    // hiding clusters that start at or after visible (visible < 0 shows all).
    void place(float box_w, TextAlign align, int visible, std::vector<PlacedGlyph>& out) const;
    // The x of a line's left edge in a box of width box_w.
    float line_x(const TextLine& line, float box_w, TextAlign align) const;
    // Baseline of line i, from the top of the text.
    float baseline(int i) const;

private:
    struct Paragraph {
        int p0 = 0, p1 = 0;  // characters
        int c0 = 0, c1 = 0;  // clusters
        int level = 0;       // base level
    };
    void shape();
    void shape_paragraph(int p0, int p1);
    void shape_run(const Paragraph& para, int r0, int r1, int level, const Font* font, const signed char* levels);
    void shape_ellipsis();
    void finish_line(std::vector<int> logical, int base_level);
    void cut_for_ellipsis(std::vector<int>& logical, float width) const;
    float clusters_width(const std::vector<int>& logical) const;

    TextStyle _style;
    std::u32string _source;  // as set
    std::u32string _text;    // as shaped (upper-cased when the style says so)
    bool _shaped = false;
    std::vector<ShapedGlyph> _glyphs;
    std::vector<ShapedCluster> _clusters;  // logical order, paragraph after paragraph, ellipsis last
    std::vector<Paragraph> _paras;
    std::vector<TextLine> _lines;
    float _ascent = 0.0f, _descent = 0.0f;
    bool _truncated = false;
    int _ellipsis = -1;  // cluster index of the ellipsis
};

// UTF-8 <-> UTF-32 (invalid bytes become U+FFFD).
std::u32string utf8_to_u32(std::string_view s);
std::string u32_to_utf8(std::u32string_view s);

}  // namespace zk::engine
