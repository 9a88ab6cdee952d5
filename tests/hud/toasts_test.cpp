// Toasts and hints: kinds read from the Persian wording, duplicates, the limit of four, grouped
// officer-down and loot notes, the toast's lines and life, and hint expiry on sim time.
#include <gtest/gtest.h>

#include "hud_fixture.h"

namespace zk::test {
namespace {

// Toast ages are measured on wall here, which moves only where a test adds to it, so a life or an
// exit can be stepped over exactly without sleeping.
struct ToastTest : HudTest {
    double wall = 1000.0;
    std::function<double()> real_clock;
    void SetUp() override {
        // Toast::clock() is shared state that outlives the fixture. The replacement captures this,
        // so TearDown has to put the saved clock back; otherwise later tests would read wall from
        // a destroyed object.
        real_clock = Toast::clock();
        Toast::clock() = [this] { return wall; };
        HudTest::SetUp();
    }
    void TearDown() override {
        Toast::clock() = real_clock;
        HudTest::TearDown();
    }
};

TEST(ToastKinds, ReadFromThePersianWording) {
    const std::pair<const char*, const char*> cases[] = {
        {"مذاکره به نتیجه نرسید — جمعیت عصبانی‌تر شد", "danger"},  // "angrier" wins over "failed"
        {"خیابان به حال خودش رها شده — جمعیت به‌سرعت بزرگ می‌شود", "danger"},
        {"یک معترض تفنگ ساچمه‌ای مأمور را برداشت و فرار کرد!", "danger"},
        {"آب‌پاش زرهی وارد منطقه شد — ۲ دقیقه در صحنه می‌ماند", "warn"},
        {"آبپاش زرهی وارد منطقه شد", "warn"},  // without its zero-width non-joiner
        {"منع رفت‌وآمد اعلام شد", "warn"},
        {"پهبادها بالای جمعیت در حال شناسایی‌اند", "warn"},
        {"مسیر امدادی باز شد", "ok"},
        {"آتش با آب‌پاش خاموش شد", "info"},
    };
    // kind_of needs no HUD, only the Persian text. The last row names the water cannon yet stays
    // "info", so that word alone does not make a warning.
    for (auto [fa, kind] : cases) EXPECT_EQ(GameHud::kind_of(fa), kind) << fa;
}

TEST_F(ToastTest, RepeatsReplaceAndTheColumnKeepsFour) {
    hud->note("منع رفت‌وآمد اعلام شد", "Curfew announced");
    wall += 1.0;
    Toast* again = hud->note("منع رفت‌وآمد اعلام شد", "Curfew announced");
    EXPECT_EQ(toast_count(), 1);
    EXPECT_EQ(toast(0), again);
    EXPECT_DOUBLE_EQ(again->born, wall);  // life restarted
    // With the curfew toast these make five, one over the limit. Index 0 is the newest, so the
    // survivors run from "چهار" at 0 to "یک" at 3.
    for (const char* t : {"یک", "دو", "سه", "چهار"}) hud->note(t, t);
    EXPECT_EQ(toast_count(), 4);
    EXPECT_EQ(toast(0)->txt, "چهار");
    EXPECT_EQ(toast(3)->txt, "یک");  // the curfew toast went first
}

TEST_F(ToastTest, LinesSplitAtTheDashAndShortNotesStayAtLeast52High) {
    Toast* t = hud->note("هشدار عمومی داده شد — تا ۲ دقیقه", "Public warning issued — for 2 minutes");
    // The dash and the spaces around it belong to neither part; a text without a dash is all head
    // and leaves sub empty.
    EXPECT_EQ(t->head, "هشدار عمومی داده شد");
    EXPECT_EQ(t->sub, "تا ۲ دقیقه");
    EXPECT_EQ(t->kind, "warn");
    Toast* s = hud->note("ایست بازرسی برپا شد", "Checkpoint set up");
    EXPECT_TRUE(s->sub.empty());
    EXPECT_GE(s->size().y, 52.0f);
}

TEST_F(ToastTest, ToastsLeaveAfterTheirLife) {
    Toast* t = hud->note("مسیر امدادی باز شد", "Aid route opened");
    // The steps below depend on this value: 5.4 s is still inside the life, 5.6 s is past it, and
    // 0.41 s more outlasts the exit.
    ASSERT_DOUBLE_EQ(t->life, 5.5);
    wall += 5.4;
    frame();
    EXPECT_FALSE(t->leaving());
    wall += 0.2;
    frame();
    EXPECT_TRUE(t->leaving());
    wall += 0.41;
    frame();  // the exit ends; the toast goes at the end of the frame
    frame();
    EXPECT_EQ(toast_count(), 0);
}

TEST_F(ToastTest, OfficersDownAreCountedInOneToastWhileItLasts) {
    // The three events share one toast whose text is rewritten with the running count in Persian
    // digits. bump is set because the toast was already showing when the count rose.
    for (int i = 0; i < 3; ++i) hud->on_note_group(Name("policeDown"), Name());
    ASSERT_EQ(toast_count(), 1);
    EXPECT_EQ(toast(0)->txt, "۳ مأمور زمین خوردند و تجهیزاتشان گرفته شد");
    EXPECT_EQ(toast(0)->kind, "danger");
    EXPECT_TRUE(toast(0)->bump);
    wall += 7.0;  // past the danger life: the exit starts
    frame();
    wall += 0.5;  // and ends
    frame();
    frame();
    // The earlier toast is gone, so the count starts again at one, with the singular wording and
    // no bump.
    hud->on_note_group(Name("policeDown"), Name());
    ASSERT_EQ(toast_count(), 1);
    EXPECT_EQ(toast(0)->txt, "یک مأمور زمین خورد و تجهیزاتش گرفته شد");
    EXPECT_FALSE(toast(0)->bump);
}

TEST_F(ToastTest, LootIsSummedPerItemInTheOrderItCame) {
    hud->on_note_group(Name("loot"), Name("shield"));
    EXPECT_EQ(toast(0)->txt, "یک معترض سپر مأمور را برداشت");
    hud->on_note_group(Name("loot"), Name("baton"));
    // The second baton raises that item's count instead of adding another entry: 1 shield, then 2
    // batons, the shield first because it came first.
    hud->on_note_group(Name("loot"), Name("baton"));
    ASSERT_EQ(toast_count(), 1);
    EXPECT_EQ(toast(0)->txt, "معترضان ۱ سپر و ۲ باتوم مأموران را برداشتند");
    EXPECT_EQ(toast(0)->kind, "danger");
}

TEST_F(ToastTest, HintsStayUntilClearedOrTheirSimTimeIsUp) {
    // A duration of 0.0 means no expiry, so five simulated seconds leave the hint up; the empty
    // text is what clears it.
    hud->on_hint("محل بستن مسیر را انتخاب کنید", "Pick where to close the road", 0.0);
    run(5.0);
    frame();
    EXPECT_FALSE(hud->hint->text().empty());
    hud->on_hint("", "", 0.0);
    frame();
    EXPECT_TRUE(hud->hint->text().empty());

    // Checked at 1.5 s and 2.0 s, either side of 1.8. wall never moves in this test, so the expiry
    // can come only from the time run() advances.
    hud->on_hint("جمعیتی در برد پرتاب نیست", "No crowd within throwing range", 1.8);
    run(1.5);
    frame();
    EXPECT_EQ(hud->hint->text(), "جمعیتی در برد پرتاب نیست");
    run(0.5);
    frame();
    EXPECT_TRUE(hud->hint->text().empty());
}

}  // namespace
}  // namespace zk::test
