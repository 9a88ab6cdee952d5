// Text stack with the game's own fonts: variable weight, shaping, bidi, breaking and reveal.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/text/font.h"
#include "engine/text/glyph_atlas.h"
#include "engine/text/text_layout.h"

using namespace zk::engine;

namespace {

const std::string FONTS = std::string(ZK_SOURCE_DIR) + "/assets/fonts/";

// The base chain the game builds: Latin face first, Persian face, then Latin again.
std::shared_ptr<Font> base_font(float weight = 400, float spacing = 0) {
    auto latin = Font::load(FONTS + "vazirmatn-latin-wght-normal.woff2", weight, spacing);
    auto persian = Font::load(FONTS + "vazirmatn-arabic-wght-normal.woff2", weight, spacing);
    auto f = Font::make(latin ? latin->face() : nullptr, spacing);
    f->set_fallbacks({persian, latin});
    return f;
}

TextLayout laid(const std::string& text, TextStyle st, float width = 0, TextWrap wrap = TextWrap::Off,
                int max_lines = 0, bool ellipsis = false) {
    TextLayout t;
    t.set_style(st);
    t.set_text(text);
    t.layout(width, wrap, max_lines, ellipsis);
    return t;
}

TextStyle style(float size = 20, TextDirection dir = TextDirection::Auto, std::shared_ptr<Font> f = nullptr) {
    TextStyle st;
    st.font = f ? f : base_font();
    st.size = size;
    st.direction = dir;
    return st;
}

// Character index of each cluster in visual order on line 0.
std::vector<int> visual_chars(TextLayout& t, int line = 0) {
    std::vector<int> out;
    for (int c : t.lines()[static_cast<size_t>(line)].visual) out.push_back(t.clusters()[static_cast<size_t>(c)].start);
    return out;
}

std::vector<uint32_t> gids(TextLayout& t) {
    std::vector<uint32_t> out;
    const size_t n = t.glyphs().size() - static_cast<size_t>(t.clusters().back().glyph_count);  // not the ellipsis
    for (size_t i = 0; i < n; ++i) out.push_back(t.glyphs()[i].gid);
    return out;
}

}  // namespace

TEST(TextFont, LoadsWoff2FacesWithTheWeightAxisAndFallsBackByCoverage) {
    auto light = FontFace::load(FONTS + "vazirmatn-latin-wght-normal.woff2", 300);
    auto heavy = FontFace::load(FONTS + "vazirmatn-latin-wght-normal.woff2", 800);
    ASSERT_TRUE(light && heavy);
    EXPECT_TRUE(light->is_variable());
    EXPECT_FLOAT_EQ(light->weight(), 300);
    EXPECT_FLOAT_EQ(heavy->weight(), 800);
    EXPECT_NE(light->id(), heavy->id());
    // The same file at the same weight is one face.
    EXPECT_EQ(FontFace::load(FONTS + "vazirmatn-latin-wght-normal.woff2", 300), light);

    // A heavier weight sets wider text.
    const float w300 = Font::make(light)->measure("ZARMOUK", 20).x;
    const float w800 = Font::make(heavy)->measure("ZARMOUK", 20).x;
    EXPECT_GT(w800, w300 + 1.0f);

    auto f = base_font();
    EXPECT_EQ(f->font_for(U'Z')->face(), f->face());
    EXPECT_NE(f->font_for(U'ز')->face(), f->face());
    EXPECT_TRUE(f->font_for(U'ز')->face()->has_glyph(U'ز'));
    EXPECT_EQ(f->font_for(U'\U0001F600'), nullptr);

    // Missing files degrade to nothing; a chain without faces measures zero and does not crash.
    EXPECT_EQ(Font::load(FONTS + "missing.woff2"), nullptr);
    auto empty = Font::make(nullptr);
    EXPECT_EQ(empty->measure("abc زار", 16).x, 0.0f);
}

TEST(TextFont, MeasuresAfterShapingWithSizeAndLatinOnlySpacing) {
    auto f = base_font();
    const glm::vec2 a = f->measure("ZARMOUK", 20);
    const glm::vec2 b = f->measure("ZARMOUK", 40);
    EXPECT_GT(a.x, 40.0f);
    EXPECT_NEAR(b.x, 2 * a.x, 0.5f);
    EXPECT_NEAR(a.y, f->height(20), 1e-3);
    EXPECT_NEAR(f->measure("a\nb", 20).y, 2 * f->height(20), 1e-3);

    auto spaced = base_font(400, 2);
    EXPECT_NEAR(spaced->measure("ABC", 20).x, f->measure("ABC", 20).x + 6, 0.01);
    EXPECT_NEAR(spaced->measure("زارموک", 20).x, f->measure("زارموک", 20).x, 0.01);
}

TEST(TextShaping, JoinsPersianLettersAndHonoursLigaturesMarksAndZwnj) {
    const TextStyle st = style();
    TextLayout isolated = laid("ب", st), joined = laid("ببب", st);
    const auto g = gids(joined);
    ASSERT_EQ(g.size(), 3u);
    // Initial, medial and final forms differ from each other and from the isolated letter.
    EXPECT_NE(g[0], g[1]);
    EXPECT_NE(g[1], g[2]);
    EXPECT_EQ(std::count(g.begin(), g.end(), isolated.glyphs()[0].gid), 0);

    // Lam-alef is one glyph in one cluster covering both letters.
    TextLayout la = laid("لا", st);
    ASSERT_EQ(la.clusters().size(), 2u);  // the cluster and the ellipsis
    EXPECT_EQ(la.clusters()[0].end - la.clusters()[0].start, 2);
    EXPECT_EQ(gids(la).size(), 1u);

    // A ZWNJ stops the joining: "می‌آیند" shapes differently from the same letters without it.
    TextLayout with = laid("می\u200cآیند", st), without = laid("میآیند", st);
    EXPECT_NE(gids(with), gids(without));

    // Marks (hamza above, kasra) stay in their base letter's cluster and add no advance.
    struct Mark {
        const char* with;
        const char* without;
    };
    for (const Mark m : {Mark{"خانهٔ", "خانه"}, Mark{"بِ", "ب"}}) {
        TextLayout a = laid(m.with, st), b = laid(m.without, st);
        const auto& cl = a.clusters();
        const ShapedCluster& last = cl[cl.size() - 2];
        EXPECT_EQ(last.end - last.start, 2) << m.with;
        EXPECT_EQ(cl.size(), b.clusters().size()) << m.with;
        EXPECT_NEAR(a.natural_width(), b.natural_width(), 0.5f) << m.with;
    }
}

TEST(TextBidi, ReordersMixedLinesAndMirrorsBrackets) {
    // "همه‌ی گردان‌ها (Q)": a right-to-left line; the Latin run and its brackets end up at the left.
    TextLayout t = laid("همه‌ی گردان‌ها (Q)", style());
    ASSERT_EQ(t.lines().size(), 1u);
    EXPECT_TRUE(t.lines()[0].rtl);
    const std::u32string& s = t.text32();
    const auto v = visual_chars(t);
    ASSERT_GE(v.size(), 4u);
    EXPECT_EQ(s[static_cast<size_t>(v[0])], U')');
    EXPECT_EQ(s[static_cast<size_t>(v[1])], U'Q');
    EXPECT_EQ(s[static_cast<size_t>(v[2])], U'(');
    EXPECT_EQ(v.back(), 0);  // the first letter reads at the right edge
    // The closing bracket at the left edge is drawn mirrored, as an opening one.
    TextLayout ltr = laid("(Q)", style());
    EXPECT_EQ(t.glyphs()[static_cast<size_t>(t.clusters()[static_cast<size_t>(t.lines()[0].visual[0])].glyph0)].gid,
              ltr.glyphs()[0].gid);

    // Persian digits read left to right inside right-to-left text; the minus stays at the start
    // of reading: right in a right-to-left line, left in a left-to-right one.
    struct Case {
        TextDirection dir;
        bool minus_right;
    };
    for (const Case c : {Case{TextDirection::RTL, true}, Case{TextDirection::LTR, false}}) {
        TextLayout n = laid("-۱٬۲۳۴", style(20, c.dir));
        const auto nv = visual_chars(n);
        ASSERT_EQ(nv.size(), 6u);
        std::vector<int> digits;
        for (int i : nv)
            if (i != 0) digits.push_back(i);
        EXPECT_TRUE(std::is_sorted(digits.begin(), digits.end()));
        EXPECT_EQ(c.minus_right ? nv.back() : nv.front(), 0);
    }

    // Forced left-to-right keeps logical order for Latin and puts Persian runs in their own order.
    TextLayout mixed = laid("R: زار", style(20, TextDirection::LTR));
    const auto mv = visual_chars(mixed);
    EXPECT_EQ(mv.front(), 0);
    EXPECT_FALSE(mixed.lines()[0].rtl);
    EXPECT_EQ(mv.back(), 3);  // the Persian word reads from its right end
}

TEST(TextBreaking, WrapsLimitsLinesAndEndsInAnEllipsis) {
    const TextStyle st = style(16);
    const std::string text = "the quick brown fox jumps over the lazy dog again and again";
    TextLayout one = laid(text, st);
    const float natural = one.width();
    TextLayout w = laid(text, st, natural / 3, TextWrap::Word);
    EXPECT_GE(w.lines().size(), 3u);
    for (const auto& l : w.lines()) EXPECT_LE(l.width, natural / 3 + 0.01f);
    EXPECT_NEAR(w.height(), static_cast<float>(w.lines().size()) * w.line_height(), 1e-3);
    EXPECT_GT(w.longest_word(), 0.0f);
    EXPECT_NEAR(w.natural_width(), natural, 1e-3);

    // A word wider than the box: word wrap lets it overflow, smart wrap cuts it.
    TextLayout word = laid("Incomprehensibilities", st, 40, TextWrap::Word);
    EXPECT_EQ(word.lines().size(), 1u);
    TextLayout smart = laid("Incomprehensibilities", st, 40, TextWrap::WordSmart);
    EXPECT_GT(smart.lines().size(), 1u);
    for (const auto& l : smart.lines()) EXPECT_LE(l.width, 40.01f);

    // Two lines at most, the second ending in the ellipsis at the reading end.
    TextLayout lim = laid(text, st, natural / 3, TextWrap::Word, 2, true);
    ASSERT_EQ(lim.lines().size(), 2u);
    EXPECT_TRUE(lim.truncated());
    EXPECT_EQ(lim.clusters()[static_cast<size_t>(lim.lines()[1].visual.back())].start, -1);
    EXPECT_LE(lim.lines()[1].width, natural / 3 + 0.01f);

    // One unwrapped right-to-left line cut by the width: the ellipsis is the leftmost cluster.
    TextLayout fa = laid("همه‌ی گردان‌ها به میدان می‌آیند", st, 60, TextWrap::Off, 0, true);
    ASSERT_EQ(fa.lines().size(), 1u);
    EXPECT_TRUE(fa.truncated());
    EXPECT_LE(fa.lines()[0].width, 60.01f);
    EXPECT_EQ(fa.clusters()[static_cast<size_t>(fa.lines()[0].visual.front())].start, -1);

    // Fits: nothing cut, no ellipsis.
    TextLayout fits = laid("ok", st, 200, TextWrap::Off, 1, true);
    EXPECT_FALSE(fits.truncated());

    // Spacing and extra space above and below count into the height.
    TextStyle spaced = st;
    spaced.line_spacing = 4;
    spaced.extra_top = 3;
    spaced.extra_bottom = 5;
    TextLayout two = laid("a\nb", spaced);
    EXPECT_NEAR(two.height(), 2 * two.line_height() + 4 + 3 + 5, 1e-3);
    EXPECT_NEAR(two.baseline(1) - two.baseline(0), two.line_height() + 4, 1e-3);
}

TEST(TextPersian, WrappedRightToLeftParagraphsNumbersAndCuts) {
    const TextStyle st = style(16);
    const std::string text = "همه‌ی گردان‌ها به میدان می‌آیند و جمعیت کم‌کم عقب می‌نشیند";
    const float natural = laid(text, st).width();
    // The first words stand on the first line, the very first letter at its right end.
    TextLayout w = laid(text, st, natural / 3, TextWrap::Word);
    ASSERT_GE(w.lines().size(), 3u);
    EXPECT_TRUE(w.lines()[0].rtl);
    EXPECT_EQ(visual_chars(w, 0).back(), 0);
    const int first_space = static_cast<int>(w.text32().find(U' '));
    for (size_t l = 1; l < w.lines().size(); ++l)
        for (int c : visual_chars(w, static_cast<int>(l))) EXPECT_GT(c, first_space) << l;
    // Each line reads right to left: logical order falls from left to right.
    for (size_t l = 0; l < w.lines().size(); ++l) {
        const auto v = visual_chars(w, static_cast<int>(l));
        EXPECT_TRUE(std::is_sorted(v.rbegin(), v.rend())) << l;
    }

    // Cut by a line limit, the last line ends in the ellipsis at its left, the reading end.
    TextLayout lim = laid(text, st, natural / 3, TextWrap::Word, 2, true);
    ASSERT_EQ(lim.lines().size(), 2u);
    EXPECT_TRUE(lim.truncated());
    EXPECT_EQ(lim.clusters()[static_cast<size_t>(lim.lines()[1].visual.front())].start, -1);
    EXPECT_LE(lim.lines()[1].width, natural / 3 + 0.01f);

    // A Persian word wider than its box is cut between letters, never inside one: every cluster
    // stands on exactly one line, in reading order, and no line is wider than the box.
    TextLayout cut = laid("جمهوری‌خواهان‌مان", st, 30, TextWrap::WordSmart);
    ASSERT_GT(cut.lines().size(), 1u);
    std::vector<int> seen;
    for (size_t l = 0; l < cut.lines().size(); ++l) {
        EXPECT_LE(cut.lines()[l].width, 30.01f) << l;
        auto v = visual_chars(cut, static_cast<int>(l));
        std::sort(v.begin(), v.end());
        seen.insert(seen.end(), v.begin(), v.end());
    }
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
    EXPECT_EQ(std::adjacent_find(seen.begin(), seen.end()), seen.end());
    EXPECT_EQ(seen.size() + 1, cut.clusters().size());  // all but the spare ellipsis cluster

    // Latin digits read left to right inside a Persian sentence; after Persian letters they are
    // Arabic-context numbers, so the percent sign after them follows the sentence's direction and
    // stands at their left, where a right-to-left reader meets it after the number.
    TextLayout pct = laid("رشد 40% در شهر", st);
    const std::u32string& s32 = pct.text32();
    const auto pv = visual_chars(pct);
    const auto at = [&](char32_t ch) {
        const int i = static_cast<int>(s32.find(ch));
        return static_cast<int>(std::find(pv.begin(), pv.end(), i) - pv.begin());
    };
    EXPECT_EQ(at(U'0'), at(U'4') + 1);
    EXPECT_EQ(at(U'%'), at(U'4') - 1);
    EXPECT_EQ(pv.back(), 0);

    // "۳ از ۱۴": three of fourteen, the three at the right, fourteen at the left reading ۱ then ۴.
    TextLayout of = laid("۳ از ۱۴", st);
    const auto ov = visual_chars(of);
    ASSERT_GE(ov.size(), 5u);
    EXPECT_EQ(ov.back(), 0);
    EXPECT_LT(ov[0], ov[1]);
    EXPECT_EQ(of.text32()[static_cast<size_t>(ov[0])], U'۱');
}

TEST(TextPlacement, AlignsToTheReadingStartAndRevealsShapedClusters) {
    TextLayout fa = laid("زارموک", style());
    TextLayout en = laid("ZARMOUK", style());
    const float box = 300;
    EXPECT_NEAR(fa.line_x(fa.lines()[0], box, TextAlign::Left), box - fa.width(), 1e-3);
    EXPECT_NEAR(en.line_x(en.lines()[0], box, TextAlign::Left), 0, 1e-3);
    EXPECT_NEAR(fa.line_x(fa.lines()[0], box, TextAlign::Right), 0, 1e-3);
    EXPECT_NEAR(en.line_x(en.lines()[0], box, TextAlign::Center), (box - en.width()) / 2, 1e-3);

    // Revealing three letters shows exactly the glyphs of those letters, in their joined forms
    // and at the places they have in the whole word.
    std::vector<PlacedGlyph> all, part;
    TextLayout typed = laid("می‌آیند", style());
    typed.place(box, TextAlign::Left, -1, all);
    typed.place(box, TextAlign::Left, 3, part);
    ASSERT_FALSE(part.empty());
    EXPECT_LT(part.size(), all.size());
    for (const PlacedGlyph& g : part) {
        EXPECT_LT(g.char_index, 3);
        const bool same = std::any_of(all.begin(), all.end(), [&](const PlacedGlyph& a) {
            return a.gid == g.gid && a.x == g.x && a.char_index == g.char_index;
        });
        EXPECT_TRUE(same);
    }
    typed.place(box, TextAlign::Left, 0, part);
    EXPECT_TRUE(part.empty());

    // Upper-casing touches Latin letters only.
    TextStyle up = style();
    up.uppercase = true;
    TextLayout u = laid("abc زار", up);
    EXPECT_EQ(u32_to_utf8(u.text32()), "ABC زار");
    // Turning it off again restores the text as it was set.
    u.set_style(style());
    u.layout(0);
    EXPECT_EQ(u32_to_utf8(u.text32()), "abc زار");
}

TEST(TextAtlas, RasterisesGlyphsOncePerSizeIntoSeparateCells) {
    GlyphAtlas atlas(256);
    TextLayout t = laid("زارموک ZK", style(24));
    std::vector<const AtlasGlyph*> seen;
    for (const auto& g : t.glyphs()) seen.push_back(atlas.get(g.face, g.gid, 24));
    for (const AtlasGlyph* a : seen) ASSERT_NE(a, nullptr);
    const size_t n = atlas.glyph_count();
    EXPECT_EQ(atlas.get(t.glyphs()[0].face, t.glyphs()[0].gid, 24.2f), seen[0]);  // same whole size
    EXPECT_EQ(atlas.glyph_count(), n);
    EXPECT_TRUE(atlas.dirty());
    // Cells do not overlap and hold ink.
    for (size_t i = 0; i < seen.size(); ++i)
        for (size_t j = i + 1; j < seen.size(); ++j) {
            const AtlasGlyph &a = *seen[i], &b = *seen[j];
            if (&a == &b || a.w == 0 || b.w == 0) continue;
            const bool apart = a.x + a.w <= b.x || b.x + b.w <= a.x || a.y + a.h <= b.y || b.y + b.h <= a.y;
            EXPECT_TRUE(apart);
        }
    const auto& px = atlas.pixels();
    EXPECT_GT(std::count_if(px.begin(), px.end(), [](uint8_t v) { return v > 128; }), 50);

    // A tiny atlas fills up, says so, and works again after a reset.
    GlyphAtlas small(32);
    bool failed = false;
    for (const auto& g : t.glyphs()) failed |= small.get(g.face, g.gid, 24) == nullptr;
    EXPECT_TRUE(failed);
    small.reset();
    EXPECT_FALSE(small.full());
}

TEST(TextLayout, ALongRunShapesInOnePassWithEveryClusterInOrder) {
    // 100,000 characters in one run: a walk over every glyph per cluster would take hours.
    const std::string text = std::string(50000, 'a') + std::string(25000, 'b') + "سلام" + std::string(24996, 'c');
    TextLayout t;
    t.set_style(style());
    t.set_text(text);
    const auto& clusters = t.clusters();
    ASSERT_GE(clusters.size(), 99997u);
    int prev = -1;
    size_t glyphs = 0;
    for (size_t i = 0; i + 1 < clusters.size(); ++i) {
        if (clusters[i].start < 0) continue;
        EXPECT_GT(clusters[i].start, prev);
        prev = clusters[i].start;
        glyphs += static_cast<size_t>(clusters[i].glyph_count);
    }
    EXPECT_GE(glyphs, 99997u);
}
