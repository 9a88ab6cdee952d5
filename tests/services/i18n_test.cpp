/*
 * Checks the language service together with a real Save in one scene tree, using a font source
 * that only answers whether a file exists. Language is read from the save store at init and
 * written back by set_lang, which also updates the window title and emits a signal; number
 * formats, translation and the UI font follow the current language. Font tests compare
 * descriptions (file, weight, spacing, fallbacks) and rely on equal requests returning the same
 * cached reference.
 */
#include "services/i18n.h"

#include <gtest/gtest.h>

#include <climits>
#include <set>
#include <string>
#include <vector>

#include "engine/scene/scene_tree.h"
#include "meta/data/lang_en.h"
#include "services/save.h"

using namespace zk;

namespace {

// A package that holds every font file except the ones listed.
struct FakeFonts : FontSource {
    std::set<std::string> absent;
    mutable std::vector<std::string> asked;
    bool has_file(const std::string& path) const override {
        asked.push_back(path);
        return !absent.contains(path);
    }
};

struct Fixture {
    // Declared first because the initialisers of save and i18n attach their nodes to it; fonts
    // likewise has to precede i18n.
    engine::SceneTree tree;
    std::shared_ptr<FakeFonts> fonts = std::make_shared<FakeFonts>();
    Save* save = tree.root()->emplace_child<Save>(std::string{});
    I18n* i18n = tree.root()->emplace_child<I18n>(fonts);
    int writes = 0;
    Fixture() {
        // Installed before init so that a write during start-up would be counted too. The result
        // is true for each call, so the store sees its writes succeed.
        save->set_writer(
            [this](const std::string&, const std::string&, std::string*) { return ++writes > 0; });
        i18n->init();
    }
};

}  // namespace

TEST(I18n, NumbersInBothLanguages) {
    Fixture f;
    I18n& i = *f.i18n;
    EXPECT_EQ(i.lang(), "fa");
    EXPECT_EQ(i.num(305LL), "۳۰۵");
    EXPECT_EQ(i.num(3.5), "۳.۵");
    EXPECT_EQ(i.num(-12LL), "-۱۲");
    EXPECT_EQ(i.grp(999), "۹۹۹");
    EXPECT_EQ(i.grp(1000), "۱٬۰۰۰");
    EXPECT_EQ(i.grp(-1234), "-۱٬۲۳۴");
    EXPECT_EQ(i.pct(), "٪");
    // Static and independent of the language: the digits stay Latin even while Persian is active.
    EXPECT_EQ(I18n::two(7), "07");
    EXPECT_EQ(I18n::two(12), "12");

    i.set_lang("en");
    EXPECT_EQ(i.num(305LL), "305");
    EXPECT_EQ(i.num(3.5), "3.5");
    EXPECT_EQ(i.grp(999), "999");
    EXPECT_EQ(i.grp(1000), "1,000");
    EXPECT_EQ(i.grp(-1234), "-1,234");
    EXPECT_EQ(i.grp(123456789), "123,456,789");
    // The most negative value has no positive twin; it must still print.
    EXPECT_EQ(i.grp(LLONG_MIN), "-9,223,372,036,854,775,808");
    EXPECT_EQ(i.pct(), "%");
    EXPECT_EQ(I18n::two(7), "07");
}

TEST(I18n, SwitchingLanguageStoresTitlesAndSignalsOnlyOnChange) {
    Fixture f;
    I18n& i = *f.i18n;
    std::vector<std::string> titles, changes;
    i.set_title_sink([&](const std::string& t) { titles.push_back(t); });
    i.lang_changed.connect([&](const std::string& l) { changes.push_back(l); });
    // Setting the sink delivers the current title at once, without a language change.
    EXPECT_EQ(titles, std::vector<std::string>{"زارموک"});

    i.set_lang("fa");  // the same language: nothing at all
    // A tree step gives a postponed write the chance to happen before the counter is checked.
    f.tree.iterate(1.0 / 60);
    EXPECT_TRUE(changes.empty());
    EXPECT_FALSE(f.save->has("lang"));
    EXPECT_EQ(f.writes, 0);

    i.set_lang("en");
    EXPECT_TRUE(i.is_en());
    EXPECT_FALSE(i.is_rtl());
    EXPECT_EQ(f.save->getv("lang"), "en");
    EXPECT_EQ(titles.back(), "ZARMOUK");
    // Anything but the exact "en" selects Persian, so each round switches there and back: 1 + 4 x
    // 2 = 9 signals in all.
    for (const char* other : {"EN", "de", "", "en "}) {
        i.set_lang(other);
        EXPECT_EQ(i.lang(), "fa") << other;
        i.set_lang("en");
    }
    EXPECT_EQ(changes.size(), 9u);
    EXPECT_EQ(i.tr2("الف", "A"), "A");
    EXPECT_EQ(i.game_name(), "ZARMOUK");
}

TEST(I18n, StoredLanguageIsEnglishOnlyWhenExactlyEn) {
    for (const auto& [stored, want] : std::vector<std::pair<engine::Json, std::string>>{
             {"en", "en"}, {"fa", "fa"}, {"EN", "fa"}, {5, "fa"}, {nullptr, "fa"}}) {
        engine::SceneTree tree;
        auto* save = tree.root()->emplace_child<Save>(std::string{});
        // The null row leaves the key out altogether and so covers a first start.
        if (!stored.is_null()) save->setv("lang", stored);
        auto* i = tree.root()->emplace_child<I18n>(std::make_shared<FakeFonts>());
        i->init();
        EXPECT_EQ(i->lang(), want) << stored.dump();
    }
}

TEST(I18n, TranslatesThroughLangEnOnlyInEnglishIgnoringZwnj) {
    Fixture f;
    I18n& i = *f.i18n;
    EXPECT_EQ(i.t("ایستاده"), "ایستاده");  // Persian returns its argument even with a row
    i.set_lang("en");
    EXPECT_EQ(i.t("ایستاده"), "Standing");
    EXPECT_EQ(i.t("گاز اشک\u200cآور"), "Tear gas");
    EXPECT_EQ(i.t("گاز اشکآور"), "Tear gas");  // typed without the non-joiner
    EXPECT_EQ(i.t("متن ناشناخته"), "متن ناشناخته");
    EXPECT_EQ(i.t(""), "");
    EXPECT_EQ(LangEN::EN().size(), LangEN::ROW_COUNT);  // no two keys collapse into one
}

TEST(I18n, FontsPickFilesWeightsAndFallbacks) {
    Fixture f;
    I18n& i = *f.i18n;
    int spacing = 10;  // a fresh cache key per case
    // The file weight is rounded to the nearest hundred, with 50 going up: 549 takes 500, 550
    // takes 600. The fallback keeps the exact weight that was asked for.
    for (const auto& [weight, file] :
         std::vector<std::pair<int, int>>{{549, 500}, {550, 600}, {649, 600}, {650, 700}}) {
        const FontRef r = i.raj(weight, ++spacing);
        EXPECT_EQ(r->file, "assets/fonts/Rajdhani-latin-" + std::to_string(file) + ".woff2") << weight;
        EXPECT_EQ(r->weight, file);
        ASSERT_EQ(r->fallbacks.size(), 1u);
        EXPECT_EQ(r->fallbacks[0]->weight, weight);
    }
    EXPECT_EQ(i.raj(550), i.raj(649));  // one cache key "r600_0": the first fallback serves both

    const FontRef base = i.font(400, 2);
    EXPECT_EQ(base->file, I18n::FONT_LATIN);
    EXPECT_EQ(base->spacing, 2);
    ASSERT_EQ(base->fallbacks.size(), 2u);
    EXPECT_EQ(base->fallbacks[0]->file, I18n::FONT_ARABIC);
    EXPECT_EQ(base->fallbacks[0]->spacing, 0);  // spacing would break the Persian joins
    EXPECT_EQ(base->fallbacks[1]->file, I18n::FONT_LATIN);
    EXPECT_EQ(base->fallbacks[1]->spacing, 2);
    EXPECT_EQ(i.font(400, 2), base);
    EXPECT_EQ(i.theme().default_font, nullptr);  // descriptions only: the built-in font draws
    EXPECT_EQ(i.theme().default_font_size, 16.0f);

    const FontRef title = i.osw();
    EXPECT_EQ(title->file, I18n::FONT_TITLE);
    EXPECT_EQ(title->weight, 700);
    EXPECT_EQ(title->fallbacks[0], i.font(700));

    // The spacing of 1 is dropped, since the expected font(600) has none.
    EXPECT_EQ(i.ui(600, 1), i.font(600));  // Persian: the base face, no spacing
    i.set_lang("en");
    EXPECT_EQ(i.ui(600, 1), i.raj(600, 1));
}

TEST(I18n, MissingFontFilesFallBackToTheBaseFace) {
    Fixture f;
    // init has already run and fonts are cached, so the test asks for weights other than the 400
    // of the default font.
    f.fonts->absent = {I18n::FONT_TITLE, "assets/fonts/Rajdhani-latin-700.woff2", I18n::FONT_ARABIC};
    I18n& i = *f.i18n;
    EXPECT_EQ(i.osw(700, 1), i.font(700, 1));
    EXPECT_EQ(i.raj(700), i.font(700));
    EXPECT_EQ(i.raj(500)->file, "assets/fonts/Rajdhani-latin-500.woff2");
    // The Persian entry keeps its place in the chain and is only marked missing, so the order of
    // the fallbacks does not shift.
    EXPECT_TRUE(i.font(300)->fallbacks[0]->missing);
}
