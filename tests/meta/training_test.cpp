// The training sheet: the table's tabs, the shown tab and its grid, the control rows' caps in
// both languages, and a tab press.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "meta/data/meta_data.h"
#include "meta/home.h"
#include "meta/home_modals.h"
#include "meta/meta_ui.h"
#include "screen_fixture.h"
#include "services/i18n.h"
#include "services/save.h"

using namespace zk;

namespace {

// body points at the sheet that show() built last. The home's modal layer owns it, and while body
// is null named() finds nothing.
struct TrainingTest : test::ScreenTest {
    Home* home = nullptr;
    engine::Control* body = nullptr;

    void SetUp() override {
        start();
        // Stored before the Home is made, so that it finds the flag already set when it enters the
        // tree.
        svc.save->setv("intro_seen", true);
        auto h = std::make_unique<Home>();
        home = h.get();
        tree->set_current_scene(std::move(h));
        frames(2);
    }
    // Builds the body for the home's learn_tab into a holder 760 px wide.
    void show() {
        // The old body is only queued for deletion, so the new one is built beside it; find()
        // skips controls queued this way, and the frames below let it go.
        if (body) body->queue_free();
        auto b = HomeModals::training(home);
        body = MetaUI::put(home->modal_layer, std::move(b));
        body->set_position({0, 0});
        body->set_size({760, 0});
        frames(2);
    }
    std::vector<engine::Control*> named(const std::string& n) {
        return find<engine::Control>(body, [&](engine::Control* c) { return c->name() == n; });
    }
    // Distinct rows (by top edge) of the controls named n.
    size_t rows(const std::string& n) {
        std::vector<float> ys;
        // Tops are compared exactly, which works because cards of one row share the same y. Five
        // cards in two columns give 3 rows, ten give 5.
        for (auto* c : named(n))
            if (std::find(ys.begin(), ys.end(), c->global_position().y) == ys.end()) ys.push_back(c->global_position().y);
        return ys.size();
    }
};

}  // namespace

TEST_F(TrainingTest, TableHasSixTabsEachWithItemsOrKeysAndUnknownKeysShowTheFirst) {
    // In table order, with basics first, formations at index 3 and the two tens for ops and
    // controls. A count is items plus keys, one of which is empty.
    const size_t counts[6] = {5, 4, 3, 5, 10, 10};
    for (size_t i = 0; i < MetaData::TRAIN.size(); ++i) {
        const TrainTab& t = MetaData::TRAIN[i];
        // Comparing the two flags for inequality demands that exactly one list is filled; the same
        // form below demands either an svg or an img.
        EXPECT_NE(t.items.empty(), t.keys.empty()) << t.k;
        EXPECT_EQ(t.items.size() + t.keys.size(), counts[i]) << t.k;
        for (const TrainItem& it : t.items) {
            EXPECT_NE(it.svg.empty(), it.img.empty()) << it.n.en;
            EXPECT_FALSE(it.u.fa.empty() || it.u.en.empty() || it.w.fa.empty() || it.w.en.empty()) << it.n.en;
        }
    }
    EXPECT_EQ(MetaData::train_tab("ops").k, "ops");
    EXPECT_EQ(MetaData::train_tab("nonsense").k, "basics");
}

TEST_F(TrainingTest, BasicsOnAFreshHomeThenOpsAndControls) {
    EXPECT_EQ(home->learn_tab, "basics");
    show();
    auto on = named("TabOn");
    ASSERT_EQ(on.size(), 1u);
    EXPECT_EQ(static_cast<engine::Button*>(on[0])->text(), "اصول بازی");
    auto cards = named("TrainCard");
    ASSERT_EQ(cards.size(), 5u);
    EXPECT_EQ(rows("TrainCard"), 3u);
    // Persian reads from the right: the first card stands right of the second.
    EXPECT_GT(cards[0]->global_position().x, cards[1]->global_position().x);

    // Changing learn_tab does not touch the body already built, so show() has to follow each
    // change.
    home->learn_tab = "ops";
    show();
    EXPECT_EQ(named("TrainCard").size(), 10u);
    EXPECT_EQ(rows("TrainCard"), 5u);

    home->learn_tab = "controls";
    show();
    auto keys = named("TrainKeys");
    ASSERT_EQ(keys.size(), 10u);
    // The sixth row shows a range of keys as separate labels, "1", "–" and "5". The first label in
    // tree order is "1" even though the page reads from the right.
    std::vector<std::string> sixth;
    for (auto* l : find<engine::Label>(keys[5])) sixth.push_back(l->text());
    EXPECT_EQ(sixth.front(), "1");
    EXPECT_NE(std::find(sixth.begin(), sixth.end(), "–"), sixth.end());
    EXPECT_NE(std::find(sixth.begin(), sixth.end(), "5"), sixth.end());
    for (const char* cap : {"اسکرول", "کلیک چپ", "کلیک راست", "کشیدن", "Shift", "Esc", "Q"})
        EXPECT_NE(label(body, cap), nullptr) << cap;

    svc.i18n->set_lang("en");
    show();
    // The mouse caps are translated, while Shift reads the same in both languages.
    for (const char* cap : {"Wheel", "L-Click", "R-Click", "Drag", "Shift"}) EXPECT_NE(label(body, cap), nullptr) << cap;
}

TEST_F(TrainingTest, UnknownTabDrawsNoneOnAndATabPressStoresItsKey) {
    home->learn_tab = "gone";
    show();
    // The shown tab is named TabOn and the others Tab. With an unknown key none is on, so all six
    // answer to Tab below, while the cards fall back to the five of basics.
    EXPECT_TRUE(named("TabOn").empty());
    EXPECT_EQ(named("TrainCard").size(), 5u);
    auto tabs = named("Tab");
    ASSERT_EQ(tabs.size(), 6u);
    static_cast<engine::Button*>(tabs[3])->pressed.emit();
    EXPECT_EQ(home->learn_tab, "formations");
    // The press fills the layer anew and the body from show() may be gone, so the pointer is
    // dropped and on_in searches the whole layer instead.
    body = nullptr;  // the sheet reopened in the home's modal layer
    frames(2);
    EXPECT_EQ(home->modal_kind, "learn");
    auto on_in = [this] {
        auto v = find<engine::Button>(home->modal_layer, [](engine::Button* b) { return b->name() == "TabOn"; });
        // No tab on, or more than one, gives an empty string, which fails the comparison with the
        // expected title.
        return v.size() == 1 ? v[0]->text() : std::string();
    };
    EXPECT_EQ(on_in(), "آرایش‌ها");
    // A language switch reopens the sheet on the same tab.
    svc.i18n->set_lang("en");
    frames(2);
    EXPECT_EQ(home->modal_kind, "learn");
    EXPECT_EQ(on_in(), "Formations");
}

TEST_F(TrainingTest, TheHomeMenuOpensTheSheetWithItsFrame) {
    home->modal("learn");
    frames(2);
    EXPECT_EQ(home->modal_kind, "learn");
    // show() is not used here, so body is null and the search starts at the modal layer.
    auto titles = find<engine::Label>(home->modal_layer, [](engine::Label* l) { return l->name() == "SheetTitle"; });
    ASSERT_EQ(titles.size(), 1u);
    EXPECT_EQ(titles[0]->text(), "آموزش");
    EXPECT_EQ(find<engine::Control>(home->modal_layer, [](engine::Control* c) { return c->name() == "TrainCard"; }).size(), 5u);
}
