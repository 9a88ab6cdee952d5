/*
 * Checks how Tr picks a language, looks texts up and formats numbers and times, and that its table
 * covers what the battle shows. Tr finds the language service through the global main tree, so the
 * tests that depend on the language first build a MainTree, which registers a tree and clears it
 * again at scope end. The rest read the static tables or the time format and need no tree. Two
 * sample texts, one in the HUD's own table and one only in the service's, tell apart which table
 * answered.
 */
#include "hud/tr.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/scene_tree.h"
#include "meta/data/lang_en.h"
#include "services/i18n.h"
#include "services/save.h"
#include "services/service_lookup.h"
#include "sim/gc.h"
#include "sim/ops_ctl.h"

using namespace zk;

namespace {

// A main tree holding a language service (or none), registered for the test's duration.
struct MainTree {
    // Registered by address, so the tree has to outlive its registration. Only one MainTree should
    // be alive at a time, as the destructor clears the global whichever tree is set.
    engine::SceneTree tree;
    I18n* i18n = nullptr;
    // A null lang still registers a tree, but with no service in it, and i18n stays null.
    explicit MainTree(const char* lang) {
        if (lang) {
            tree.root()->emplace_child<Save>(std::string{});
            i18n = tree.root()->emplace_child<I18n>();
            i18n->init();
            i18n->set_lang(lang);
        }
        set_main_tree(&tree);
    }
    // The body runs before the members are destroyed, so the global is cleared while the tree
    // still exists.
    ~MainTree() { set_main_tree(nullptr); }
};

// In the HUD's own table, so it translates even with no service present.
const std::string SITE = "ساختمان گمرک";
const std::string EVENT = "مسیر امدادی باز شد";  // only in the language service's table

}  // namespace

TEST(Tr, WithoutALanguageServiceEverythingIsPersian) {
    MainTree m(nullptr);
    EXPECT_EQ(Tr::lang(), "fa");
    EXPECT_TRUE(Tr::is_fa());
    EXPECT_EQ(Tr::t("ایستاده"), "ایستاده");
    EXPECT_EQ(Tr::fa_num(12), "۱۲");
    // en() gives English whatever the current language is, while t() returns the Persian text as
    // it stands.
    EXPECT_EQ(Tr::en(SITE), "Customs house");  // the HUD's own table
    // With no service to ask, a text missing from the HUD table comes back unchanged.
    EXPECT_EQ(Tr::en(EVENT), EVENT);
    set_main_tree(nullptr);
    EXPECT_EQ(Tr::t("دستگیری"), "دستگیری");  // no tree at all
}

TEST(Tr, EnglishLooksUpTheServiceTableThenItsOwn) {
    MainTree m("en");
    EXPECT_EQ(Tr::lang(), "en");
    EXPECT_EQ(Tr::t("دستگیری"), "Arrest");
    EXPECT_EQ(Tr::t("ایستاده"), "Standing");
    EXPECT_EQ(Tr::t(EVENT), "Aid route opened");
    // A text in neither table is returned as given, so a missing row shows Persian rather than a
    // blank.
    EXPECT_EQ(Tr::t("متنی در هیچ جدولی"), "متنی در هیچ جدولی");
    EXPECT_EQ(Tr::t(""), "");
    EXPECT_EQ(Tr::en(EVENT), "Aid route opened");
    // tr2 chooses between the two texts it is handed; neither needs a row in a table.
    EXPECT_EQ(Tr::tr2("الف", "A"), "A");
    EXPECT_EQ(Tr::fa_num(-12), "-12");
}

TEST(Tr, PersianKeepsTextsAndEnAsksOnlyTheHudTable) {
    MainTree m("fa");
    EXPECT_EQ(Tr::t("دستگیری"), "دستگیری");
    EXPECT_EQ(Tr::t(""), "");
    EXPECT_EQ(Tr::en(SITE), "Customs house");
    // The service is present here, yet EVENT stays Persian: en() reaches the service's table only
    // while the language is English.
    EXPECT_EQ(Tr::en(EVENT), EVENT);
    EXPECT_EQ(Tr::fa_num(-12), "-۱۲");
    EXPECT_EQ(Tr::tr2("الف", "A"), "الف");
}

TEST(Tr, MinutesAndSeconds) {
    // Seconds round up, so 59.2 becomes 60 and shows 1:00, and 0.01 still shows 0:01. Negative
    // times show zero, minutes do not roll over into hours, and huge values stop at 5940 minutes.
    const std::vector<std::pair<double, std::string>> cases = {
        {59.2, "1:00"}, {0.01, "0:01"}, {-5, "0:00"},      {600, "10:00"},
        {0, "0:00"},    {61, "1:01"},   {1e300, "5940:00"}};
    for (const auto& [sec, want] : cases) EXPECT_EQ(Tr::mmss(sec), want) << sec;
    EXPECT_EQ(Tr::mmss(std::nan("")), "0:00");
}

TEST(Tr, OwnTableIsLangEnLessTheEventRowsPlusFive) {
    const TextTable& own = Tr::EN();
    // The counts fit together as 97 rows shared with LangEN plus 5 of its own, 102 in all. Adding
    // or removing a row in either table can shift them, so update both numbers together.
    EXPECT_EQ(own.size(), 102u);
    size_t shared = 0;
    for (const TextRow& r : LangEN::ROWS) {
        if (auto e = own.find(r.fa)) {
            EXPECT_EQ(*e, r.en);  // no row's English differs between the tables
            ++shared;
        }
    }
    EXPECT_EQ(shared, 97u);
    // Three of the five rows that only the HUD table has.
    for (const char* fa : {"دستگیری", "فعال", "آماده در"}) EXPECT_FALSE(LangEN::EN().contains(fa)) << fa;
    EXPECT_FALSE(own.contains("سپر"));
    EXPECT_FALSE(own.contains("جمعیت زیاد شده و جسور شده — کاری بکنید!"));
    // Typed with or without the non-joiner, a text finds its row.
    EXPECT_EQ(own.find("حلقه\u200cی دفاعی"), own.find("حلقهی دفاعی"));
    EXPECT_TRUE(own.contains("آب\u200cپاش زرهی"));
    EXPECT_TRUE(own.contains("آبپاش زرهی"));
}

// Every Persian text the battle hands over for translation has a row: site names of every
// district, squad names, stances, formations, operation states and the throwing-range hint.
TEST(Tr, BattleTextsHaveRows) {
    const std::vector<std::string> texts = {"ساختمان دولتی",
                                            "مرکز مخابرات",
                                            "پادگان نظامی",
                                            "ساختمان گمرک",
                                            "پایانهٔ مسافری",
                                            "محوطهٔ کانتینرها",
                                            "سایبان اورژانس بیمارستان",
                                            "مرکز فرماندهی اضطراری",
                                            "پست امداد جادهٔ جنوبی",
                                            "یگان سپر",
                                            "یگان ضربت",
                                            "یگان پشتیبان",
                                            "یگان کمکی",
                                            "آبپاش زرهی",
                                            "ایستاده",
                                            "دیوار سپر",
                                            "نشانه",
                                            "باتوم",
                                            "دستگیری",
                                            "آرایش خطی",
                                            "دو ردیف",
                                            "آرایش گوه",
                                            "ستون فشرده",
                                            "حلقهی دفاعی",
                                            "آماده",
                                            "فعال",
                                            "آماده در",
                                            "استفاده شد",
                                            "در این مرحله نیست",
                                            "جمعیتی در برد پرتاب نیست",
                                            "خارج از صحنه",
                                            "در حال حرکت",
                                            "در حال آبپاشی",
                                            "مستقر"};
    // Looks in the HUD's own table, so these texts translate without the service too. The list is
    // typed by hand: a new battle text is checked here only once it is added.
    for (const std::string& fa : texts) EXPECT_TRUE(Tr::EN().contains(fa)) << fa;
}

// The battle's own tables, as it hands them over: every operation's title and description and
// every site name translate to the English the battle itself carries.
TEST(Tr, TheBattlesOperationsAndSitesTranslate) {
    // English has to be the current language, or t() would hand back the Persian and the
    // comparisons below would fail.
    MainTree m("en");
    for (const OpDef& op : OpsCtl::OPS) {
        EXPECT_EQ(Tr::t(op.title), op.title_en) << op.title;
        EXPECT_EQ(Tr::t(op.desc), op.desc_en) << op.desc;
    }
    // Only the presence of a row is checked for sites; the English wording is compared for
    // operations alone.
    for (const Objective& site : GC::OBJECTIVES) EXPECT_TRUE(Tr::EN().contains(site.name)) << site.name;
}
