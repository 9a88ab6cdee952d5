/*
 * Turns UTF-8 text into positioned glyphs in three stages, each working on indices into the
 * results of the one before. Shaping fills the glyph, cluster and paragraph arrays and runs only
 * when the text or style has changed. Line breaking then picks cluster indices in logical order
 * and reorders each line for display, and placing walks those lines to give coordinates. Changing
 * text or style drops the lines, so layout() must run again before sizes or placed glyphs mean
 * anything.
 */
#include "engine/text/text_layout.h"

#include <fribidi.h>
#include <hb.h>

#include <algorithm>

namespace zk::engine {
namespace {

constexpr char32_t ELLIPSIS = U'\u2026';

// Newline is absent because shape() splits paragraphs there and no cluster covers it.
bool is_space(char32_t c) { return c == U' ' || c == U'\t' || c == U'\u00a0' || c == U'\u200b'; }

// Characters that keep the font of the character before them, so a run is not split inside a
// word (marks, joiners) or at every space.
bool inherits_font(char32_t c) {
    if (c == U' ' || c == U'\u200c' || c == U'\u200d' || (c >= 0xfe00 && c <= 0xfe0f)) return true;
    const auto cat = hb_unicode_general_category(hb_unicode_funcs_get_default(), c);
    return cat == HB_UNICODE_GENERAL_CATEGORY_NON_SPACING_MARK ||
           cat == HB_UNICODE_GENERAL_CATEGORY_SPACING_MARK;
}

// Maps one character to one character, so indices into the source and the shaped text agree.
// Besides ASCII it covers 0xe0 to 0xfe, for example 0xe9 to 0xc9; 0xf7 is the division sign and
// has no upper case.
char32_t upper_latin(char32_t c) {
    if (c >= U'a' && c <= U'z') return c - 32;
    if (c >= 0xe0 && c <= 0xfe && c != 0xf7) return c - 32;
    return c;
}

}  // namespace

std::u32string utf8_to_u32(std::string_view s) {
    std::u32string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size();) {
        const auto b = static_cast<unsigned char>(s[i]);
        int n = 0;
        char32_t c = 0;
        // The lead byte gives the count of continuation bytes and the top bits. Bytes e2 80 a6
        // start with c = 2, then give 0x80, then 0x2026.
        if (b < 0x80) { c = b; n = 0; }
        else if ((b & 0xe0) == 0xc0) { c = b & 0x1f; n = 1; }
        else if ((b & 0xf0) == 0xe0) { c = b & 0x0f; n = 2; }
        else if ((b & 0xf8) == 0xf0) { c = b & 0x07; n = 3; }
        else { out.push_back(0xfffd); ++i; continue; }
        bool ok = true;
        for (int k = 1; ok && k <= n; ++k) {
            if (i + static_cast<size_t>(k) >= s.size()) { ok = false; break; }
            const auto cb = static_cast<unsigned char>(s[i + static_cast<size_t>(k)]);
            if ((cb & 0xc0) != 0x80) { ok = false; break; }
            c = (c << 6) | (cb & 0x3f);
        }
        // Only one byte is skipped on failure, so the next byte is tried as a start of its own: e2
        // 41 gives U+FFFD and then 'A'.
        if (!ok || c > 0x10ffff || (c >= 0xd800 && c <= 0xdfff)) {
            out.push_back(0xfffd);
            ++i;
            continue;
        }
        out.push_back(c);
        i += static_cast<size_t>(n) + 1;
    }
    return out;
}

// The reverse of the decoder: 0x2026 becomes e2 80 a6. It expects code points no higher than
// 0x10ffff and does not test for them.
std::string u32_to_utf8(std::u32string_view s) {
    std::string out;
    out.reserve(s.size());
    for (char32_t c : s) {
        if (c < 0x80) out.push_back(static_cast<char>(c));
        else if (c < 0x800) {
            out.push_back(static_cast<char>(0xc0 | (c >> 6)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3f)));
        } else if (c < 0x10000) {
            out.push_back(static_cast<char>(0xe0 | (c >> 12)));
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3f)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3f)));
        } else {
            out.push_back(static_cast<char>(0xf0 | (c >> 18)));
            out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3f)));
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3f)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3f)));
        }
    }
    return out;
}

// Shaping is put off until something needs it. The lines must go now, since they hold indices into
// clusters that the next shape() rebuilds.
void TextLayout::set_text(std::string_view utf8) {
    _source = utf8_to_u32(utf8);
    _text = _source;
    _shaped = false;
    _lines.clear();
}

void TextLayout::set_style(const TextStyle& style) {
    _style = style;
    _shaped = false;
    _lines.clear();
}

// The ellipsis is shaped last, so its cluster lies outside the range of each paragraph and enters
// a line only through cut_for_ellipsis().
void TextLayout::shape() {
    if (_shaped) return;
    _shaped = true;
    _glyphs.clear();
    _clusters.clear();
    _paras.clear();
    _ellipsis = -1;
    const Font* font = _style.font.get();
    _ascent = font ? font->ascent(_style.size) : _style.size * 0.8f;
    _descent = font ? font->descent(_style.size) : _style.size * 0.2f;
    // Upper-cased from the source each time, so turning the style off restores the text.
    _text = _source;
    if (_style.uppercase)
        for (char32_t& c : _text) c = upper_latin(c);
    int p0 = 0;
    // The extra step at i == char_count() closes the last paragraph. "a\n" gives [0,1) and [2,2),
    // and empty text gives one empty paragraph, which still takes up a line.
    for (int i = 0; i <= char_count(); ++i) {
        if (i == char_count() || _text[static_cast<size_t>(i)] == U'\n') {
            shape_paragraph(p0, i);
            p0 = i + 1;
        }
    }
    shape_ellipsis();
}

// Resolves bidi levels for characters [p0, p1), then cuts them into runs of one font and one
// level. Runs are shaped in logical order, so the clusters they append are in logical order too.
void TextLayout::shape_paragraph(int p0, int p1) {
    Paragraph para{p0, p1, static_cast<int>(_clusters.size()), 0, 0};
    const int len = p1 - p0;
    std::vector<FriBidiCharType> types(static_cast<size_t>(len));
    std::vector<FriBidiBracketType> brackets(static_cast<size_t>(len));
    std::vector<FriBidiLevel> levels(static_cast<size_t>(len), 0);
    FriBidiParType dir = _style.direction == TextDirection::RTL   ? FRIBIDI_PAR_RTL
                         : _style.direction == TextDirection::LTR ? FRIBIDI_PAR_LTR
                                                                  : FRIBIDI_PAR_ON;
    const auto* chars = reinterpret_cast<const FriBidiChar*>(_text.data() + p0);
    if (len > 0) {
        fribidi_get_bidi_types(chars, len, types.data());
        fribidi_get_bracket_types(chars, len, types.data(), brackets.data());
        // FriBidi returns 0 on failure; the whole paragraph then takes one level from the base
        // direction.
        if (fribidi_get_par_embedding_levels_ex(types.data(), brackets.data(), len, &dir, levels.data()) == 0)
            std::fill(levels.begin(), levels.end(), FRIBIDI_IS_RTL(dir) ? 1 : 0);
    }
    // In Auto mode FriBidi has replaced dir with the direction it found. An empty paragraph never
    // reaches FriBidi, so in Auto mode it stays at level 0.
    para.level = FRIBIDI_IS_RTL(dir) ? 1 : 0;
    if (_style.direction == TextDirection::RTL) para.level = 1;
    if (_style.direction == TextDirection::LTR) para.level = 0;

    const Font* chain = _style.font.get();
    const Font* fallback_font = chain;  // draws .notdef when nothing covers a character
    int r0 = 0;
    const Font* run_font = nullptr;
    // Goes one past the end to flush the last run. With fonts A, A, B the change at i = 2 shapes
    // [0,2) with A, and i = 3 shapes [2,3) with B.
    for (int i = 0; i <= len; ++i) {
        const Font* f = nullptr;
        if (i < len && chain) {
            const char32_t c = _text[static_cast<size_t>(p0 + i)];
            if (i > r0 && run_font && inherits_font(c) && run_font->face() && run_font->face()->has_glyph(c))
                f = run_font;
            else if (!(f = chain->font_for(c)))
                f = i > r0 && run_font ? run_font : fallback_font;
        }
        // The test for i == len must come first, because levels has no entry there.
        if (i == len || (i > r0 && (f != run_font || levels[static_cast<size_t>(i)] != levels[static_cast<size_t>(r0)]))) {
            if (i > r0) shape_run(para, p0 + r0, p0 + i, levels[static_cast<size_t>(r0)], run_font, levels.data());
            r0 = i;
        }
        run_font = f;
    }
    para.c1 = static_cast<int>(_clusters.size());
    _paras.push_back(para);
}

// Shapes [r0, r1) with one font and appends its clusters. The levels array is indexed from the
// paragraph start, not from the run start.
void TextLayout::shape_run(const Paragraph& para, int r0, int r1, int level, const Font* font, const signed char* levels) {
    const FontFace* face = font ? font->face().get() : nullptr;
    if (!face) {
        // Nothing can draw these characters: keep them as empty clusters so indices stay right.
        for (int c = r0; c < r1; ++c) {
            ShapedCluster cl;
            cl.start = c;
            cl.end = c + 1;
            cl.level = level;
            cl.glyph0 = static_cast<int>(_glyphs.size());
            cl.space = is_space(_text[static_cast<size_t>(c)]);
            _clusters.push_back(cl);
        }
        return;
    }
    hb_buffer_t* buf = hb_buffer_create();
    // Passing the paragraph with an offset lets HarfBuzz see the letters on both sides of the run.
    // Cluster values then count from para.p0, which is why it is added back below.
    hb_buffer_add_utf32(buf, reinterpret_cast<const uint32_t*>(_text.data() + para.p0), para.p1 - para.p0,
                        static_cast<unsigned>(r0 - para.p0), r1 - r0);
    hb_buffer_guess_segment_properties(buf);
    // The bidi level decides the direction, not the script: digits inside right-to-left text can
    // have an even level and must run left to right.
    hb_buffer_set_direction(buf, (level & 1) ? HB_DIRECTION_RTL : HB_DIRECTION_LTR);
    hb_shape(face->hb(), buf, nullptr, 0);
    unsigned n = 0;
    const hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buf, &n);
    const hb_glyph_position_t* pos = hb_buffer_get_glyph_positions(buf, &n);
    const float px = _style.size / static_cast<float>(face->units_per_em());
    // Letter spacing widens Latin runs only; it would tear joined Persian letters apart.
    const bool spaced = hb_buffer_get_script(buf) != HB_SCRIPT_ARABIC;
    const float spacing = spaced ? font->spacing() : 0.0f;

    // Glyphs grouped by cluster in logical order, each cluster's glyphs in shaped order: one sort,
    // so long runs cost n log n rather than a walk over every glyph per cluster.
    std::vector<unsigned> order(n);
    for (unsigned g = 0; g < n; ++g) order[g] = g;
    // A right-to-left run comes out with falling clusters. Clusters 4, 2, 2, 0 give the order 3,
    // 1, 2, 0, and the two glyphs of cluster 2 keep their drawing order.
    std::stable_sort(order.begin(), order.end(),
                     [info](unsigned a, unsigned b) { return info[a].cluster < info[b].cluster; });
    for (size_t k = 0; k < order.size();) {
        const unsigned cluster = info[order[k]].cluster;
        size_t next = k;
        while (next < order.size() && info[order[next]].cluster == cluster) ++next;
        ShapedCluster cl;
        cl.start = para.p0 + static_cast<int>(cluster);
        // A cluster ends where the next begins, so a ligature covers all its characters: clusters
        // 0 and 2 in a run of three characters give [0,2) and [2,3).
        cl.end = next < order.size() ? para.p0 + static_cast<int>(info[order[next]].cluster) : r1;
        cl.level = levels[cl.start - para.p0];
        cl.glyph0 = static_cast<int>(_glyphs.size());
        for (; k < next; ++k) {
            const unsigned g = order[k];
            ShapedGlyph sg;
            sg.face = face;
            sg.gid = info[g].codepoint;
            sg.x_off = static_cast<float>(pos[g].x_offset) * px;
            sg.y_off = static_cast<float>(pos[g].y_offset) * px;
            sg.advance = static_cast<float>(pos[g].x_advance) * px;
            cl.advance += sg.advance;
            _glyphs.push_back(sg);
            ++cl.glyph_count;
        }
        // Added once per cluster, not per glyph, so marks stay on their base letter and a ligature
        // gets a single gap.
        cl.advance += spacing;
        cl.space = is_space(_text[static_cast<size_t>(cl.start)]);
        _clusters.push_back(cl);
    }
    // The info and pos arrays belong to the buffer, so it must live until the loop above is done.
    hb_buffer_destroy(buf);
}

// Adds the cluster even when no font can draw it, with no glyph and zero advance, so _ellipsis is
// a valid index after shaping.
void TextLayout::shape_ellipsis() {
    const Font* chain = _style.font.get();
    const Font* f = chain ? chain->font_for(ELLIPSIS) : nullptr;
    ShapedCluster cl;
    cl.start = cl.end = -1;
    cl.glyph0 = static_cast<int>(_glyphs.size());
    if (f && f->face()) {
        const FontFace* face = f->face().get();
        const float px = _style.size / static_cast<float>(face->units_per_em());
        const uint32_t gid = face->glyph_index(ELLIPSIS);
        hb_position_t adv = hb_font_get_glyph_h_advance(face->hb(), gid);
        _glyphs.push_back(ShapedGlyph{face, gid, 0.0f, 0.0f, static_cast<float>(adv) * px});
        cl.glyph_count = 1;
        cl.advance = static_cast<float>(adv) * px;
    }
    _ellipsis = static_cast<int>(_clusters.size());
    _clusters.push_back(cl);
}

// Needs logical order: trailing spaces are found at the end of the list, which is no longer true
// once finish_line() has reordered it. A line of spaces alone has width 0.
float TextLayout::clusters_width(const std::vector<int>& logical) const {
    size_t end = logical.size();
    while (end > 0 && _clusters[static_cast<size_t>(logical[end - 1])].space) --end;
    float w = 0.0f;
    for (size_t i = 0; i < end; ++i) w += _clusters[static_cast<size_t>(logical[i])].advance;
    return w;
}

// Drops clusters from the reading end until the rest and the ellipsis fit, and drops spaces before
// it. With six clusters of 10, an ellipsis of 10 and width 50, four remain. In a very narrow box
// the ellipsis stands alone, even if it is wider than the box.
void TextLayout::cut_for_ellipsis(std::vector<int>& logical, float width) const {
    const float ew = _clusters[static_cast<size_t>(_ellipsis)].advance;
    while (!logical.empty() && (clusters_width(logical) + ew > width || _clusters[static_cast<size_t>(logical.back())].space))
        logical.pop_back();
    logical.push_back(_ellipsis);
}

// Measures the line while it is still in logical order, then turns it into visual order and stores
// it.
void TextLayout::finish_line(std::vector<int> logical, int base_level) {
    TextLine line;
    line.rtl = (base_level & 1) != 0;
    line.width = clusters_width(logical);
    std::vector<int> lev(logical.size());
    for (size_t i = 0; i < logical.size(); ++i) {
        const int c = logical[i];
        // At the base level the ellipsis lands at the reading end: on the right in a left-to-right
        // line, on the left in a right-to-left one.
        lev[i] = c == _ellipsis ? base_level : _clusters[static_cast<size_t>(c)].level;
    }
    // Trailing spaces take the paragraph's level, so they stay at the line's end.
    for (size_t i = logical.size(); i > 0 && _clusters[static_cast<size_t>(logical[i - 1])].space; --i)
        lev[i - 1] = base_level;
    // With no odd level, lo_odd stays at 255, above the levels in use, and the reversing loop does
    // not run.
    int hi = 0, lo_odd = 255;
    for (int l : lev) {
        hi = std::max(hi, l);
        if (l & 1) lo_odd = std::min(lo_odd, l);
    }
    // Reverse every run at or above each level, from the highest down to the lowest odd one.
    for (int l = hi; l >= lo_odd && l > 0; --l) {
        for (size_t i = 0; i < logical.size();) {
            if (lev[i] < l) { ++i; continue; }
            size_t j = i;
            while (j < logical.size() && lev[j] >= l) ++j;
            // Clusters a b c d e at levels 0 1 2 2 1 become a b d c e in the pass for level 2,
            // then a e c d b in the pass for level 1.
            std::reverse(logical.begin() + static_cast<long>(i), logical.begin() + static_cast<long>(j));
            // The levels move with their clusters, or the next lower pass would test the wrong
            // ones.
            std::reverse(lev.begin() + static_cast<long>(i), lev.begin() + static_cast<long>(j));
            i = j;
        }
    }
    line.visual = std::move(logical);
    _lines.push_back(std::move(line));
}

void TextLayout::layout(float width, TextWrap wrap, int max_lines, bool ellipsis) {
    shape();
    _lines.clear();
    _truncated = false;
    const bool wrapping = wrap != TextWrap::Off && width > 0.0f;
    auto full = [&] { return max_lines > 0 && static_cast<int>(_lines.size()) >= max_lines; };
    for (size_t p = 0; p < _paras.size(); ++p) {
        const Paragraph& para = _paras[p];
        if (full()) { _truncated = true; break; }
        // The paragraph is broken in full before its lines are finished, so the loop below can
        // tell whether more text follows the last permitted line.
        std::vector<std::vector<int>> broken;
        std::vector<int> cur;
        float cur_w = 0.0f;  // including trailing spaces
        for (int c = para.c0; c < para.c1;) {
            // A word: clusters up to and including its trailing spaces.
            int e = c;
            while (e < para.c1 && !_clusters[static_cast<size_t>(e)].space) ++e;
            float ww = 0.0f;
            for (int k = c; k < e; ++k) ww += _clusters[static_cast<size_t>(k)].advance;
            int s = e;
            float sw = 0.0f;
            while (s < para.c1 && _clusters[static_cast<size_t>(s)].space) sw += _clusters[static_cast<size_t>(s++)].advance;
            // The word's own trailing spaces do not count. At width 100, after a word of 45 and a
            // space of 10, another 45 still fits, while 46 starts a new line.
            if (wrapping && !cur.empty() && cur_w + ww > width) {
                broken.push_back(std::move(cur));
                cur.clear();
                cur_w = 0.0f;
            }
            // The line must be empty, so a long word that follows others first moves to a new line
            // and is cut only if it is too wide there.
            if (wrapping && wrap == TextWrap::WordSmart && cur.empty() && ww > width) {
                // A word wider than the box alone is cut between clusters.
                for (int k = c; k < e; ++k) {
                    const float a = _clusters[static_cast<size_t>(k)].advance;
                    // A cluster is placed on an empty line even when it is wider than the box, so
                    // the cut always moves forward. At width 50, clusters of 20 go two to a line.
                    if (!cur.empty() && cur_w + a > width) {
                        broken.push_back(std::move(cur));
                        cur.clear();
                        cur_w = 0.0f;
                    }
                    cur.push_back(k);
                    cur_w += a;
                }
            } else {
                // With Word wrapping, a word wider than the box stays whole and overflows.
                for (int k = c; k < e; ++k) cur.push_back(k);
                cur_w += ww;
            }
            for (int k = e; k < s; ++k) cur.push_back(k);
            cur_w += sw;
            c = s;
        }
        // Pushed even when empty, so a blank paragraph gives a blank line.
        broken.push_back(std::move(cur));
        for (size_t b = 0; b < broken.size(); ++b) {
            if (full()) { _truncated = true; break; }
            std::vector<int>& logical = broken[b];
            const bool last_allowed = max_lines > 0 && static_cast<int>(_lines.size()) == max_lines - 1;
            const bool more = b + 1 < broken.size() || p + 1 < _paras.size();
            if (last_allowed && more) {
                _truncated = true;
                // The ellipsis is added even if this line fits, because text after it is lost. The
                // huge width stands for no bound, so only trailing spaces are dropped.
                if (ellipsis) cut_for_ellipsis(logical, width > 0.0f ? width : 1e30f);
            } else if (!wrapping && ellipsis && width > 0.0f && clusters_width(logical) > width) {
                // Without wrapping each paragraph is one line and is shortened on its own, so the
                // paragraphs after it would be lost if the loop stopped here; the check below ends
                // it at this one.
                _truncated = true;
                cut_for_ellipsis(logical, width);
            }
            finish_line(std::move(logical), para.level);
        }
        if (_truncated) break;
    }
}

float TextLayout::width() const {
    float w = 0.0f;
    for (const TextLine& l : _lines) w = std::max(w, l.width);
    return w;
}

float TextLayout::height() const {
    const auto n = static_cast<float>(_lines.size());
    if (n == 0.0f) return 0.0f;
    // Line spacing goes between lines only: two lines of 16 with spacing 4 take 36, plus the
    // extras.
    return _style.extra_top + n * line_height() + (n - 1.0f) * _style.line_spacing + _style.extra_bottom;
}

float TextLayout::baseline(int i) const {
    return _style.extra_top + static_cast<float>(i) * (line_height() + _style.line_spacing) + _ascent;
}

// Measures straight from the paragraphs, so it leaves the current lines as they are and needs no
// layout() first.
float TextLayout::natural_width() {
    shape();
    float w = 0.0f;
    for (const Paragraph& p : _paras) {
        std::vector<int> all;
        for (int c = p.c0; c < p.c1; ++c) all.push_back(c);
        w = std::max(w, clusters_width(all));
    }
    return w;
}

float TextLayout::longest_word() {
    shape();
    float best = 0.0f, cur = 0.0f;
    for (int c = 0; c < static_cast<int>(_clusters.size()); ++c) {
        if (c == _ellipsis) continue;
        const ShapedCluster& cl = _clusters[static_cast<size_t>(c)];
        if (cl.space) { cur = 0.0f; continue; }
        cur += cl.advance;
        best = std::max(best, cur);
        // A newline has no cluster, so a paragraph end shows as a gap: in "ab\ncd" the cluster of
        // b ends at 2 and the next starts at 3. A font change inside a word leaves no gap and the
        // sum goes on.
        if (c + 1 < static_cast<int>(_clusters.size()) && _clusters[static_cast<size_t>(c + 1)].start != cl.end) cur = 0.0f;
    }
    return best;
}

// The result is negative when a centred line is wider than the box: width 120 in a box of 100
// starts at -10.
float TextLayout::line_x(const TextLine& line, float box_w, TextAlign align) const {
    switch (align) {
        case TextAlign::Center: return (box_w - line.width) * 0.5f;
        case TextAlign::Left: return line.rtl ? box_w - line.width : 0.0f;
        case TextAlign::Right: return line.rtl ? 0.0f : box_w - line.width;
    }
    return 0.0f;
}

// Reads the lines of the last layout() and replaces what out held. It changes nothing in the
// layout, so it can be called repeatedly with a growing visible count.
void TextLayout::place(float box_w, TextAlign align, int visible, std::vector<PlacedGlyph>& out) const {
    out.clear();
    for (size_t i = 0; i < _lines.size(); ++i) {
        const TextLine& line = _lines[i];
        float x = line_x(line, box_w, align);
        const float y = baseline(static_cast<int>(i));
        // In a right-to-left line the trailing spaces sit at the left: skip their width there.
        size_t first = 0;
        if (line.rtl)
            while (first < line.visual.size() && _clusters[static_cast<size_t>(line.visual[first])].space) ++first;
        for (size_t v = first; v < line.visual.size(); ++v) {
            const ShapedCluster& cl = _clusters[static_cast<size_t>(line.visual[v])];
            // The ellipsis has no character of its own, so it appears only once visible reaches
            // the full character count, including characters that were cut.
            const bool shown = visible < 0 || (cl.start < 0 ? visible >= char_count() : cl.start < visible);
            float gx = x;
            if (shown) {
                for (int g = cl.glyph0; g < cl.glyph0 + cl.glyph_count; ++g) {
                    const ShapedGlyph& sg = _glyphs[static_cast<size_t>(g)];
                    // The vertical offset is subtracted because fonts measure upwards and the box
                    // downwards.
                    out.push_back(PlacedGlyph{sg.face, sg.gid, gx + sg.x_off, y - sg.y_off, cl.start});
                    gx += sg.advance;
                }
            }
            // Moves on for hidden clusters too, and by the cluster's advance rather than gx, which
            // lacks the letter spacing.
            x += cl.advance;
        }
    }
}

}  // namespace zk::engine
