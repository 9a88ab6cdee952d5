// What the HUD keeps clear on screen: site tags stay out from under the top bar, the squad
// cards and the minimap; a long squad column shrinks to stop above the minimap; the dial's
// caption fits its ring in every language; the operations list's slim dark scroll grabber.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/ui/style_box.h"
#include "hud/hud_text.h"
#include "hud/tr.h"
#include "hud_fixture.h"
#include "services/i18n.h"
#include "services/service_lookup.h"

namespace zk::test {
namespace {

engine::Rect2 screen_rect(const engine::Control& c) {
    const glm::mat3 g = c.global_transform();
    const glm::vec2 a(g * glm::vec3(0, 0, 1)), b(g * glm::vec3(c.size(), 1));
    return {a, b - a};
}

bool overlaps(const engine::Rect2& a, const engine::Rect2& b) {
    return a.pos.x < b.end().x && b.pos.x < a.end().x && a.pos.y < b.end().y && b.pos.y < a.end().y;
}

struct FreeArea : HudTest {
    // Points the camera so that site 0's tag anchor lands on the screen point sp.
    void anchor_at(glm::vec2 sp) {
        const Site& s = sim.sites[0];
        cam->t = V2(s.p.x - (sp.x - 620.0f) / cam->ppm, s.p.y + (sp.y - 350.0f) / cam->ppm);
    }
    void add_squads(int n) {
        for (int i = 0; i < n; ++i) {
            Squad* sq = sim.make_squad();
            sq->id = 20 + i;
            sim.squads.push_back(sq);
        }
        hud->refresh();
        frame();
    }
};

TEST_F(FreeArea, SiteTagsKeepOutOfTheBarTheCardsAndTheMinimap) {
    add_squads(1);  // three cards down the right edge
    sim.sites[0].off = false;
    SiteTag* tag = hud->_site_tags[0];
    const engine::Rect2 bar = screen_rect(*hud->top_layer), mm = screen_rect(*hud->mm_layer);
    struct Case {
        const char* where;
        glm::vec2 anchor;
    };
    for (const Case& k : {Case{"under the cards", {1225, 190}}, Case{"under the top bar", {620, 40}},
                          Case{"on the minimap", {1200, 600}}, Case{"at the left edge", {4, 400}},
                          Case{"at the bottom edge", {600, 699}}}) {
        SCOPED_TRACE(k.where);
        anchor_at(k.anchor);
        frame();
        ASSERT_TRUE(tag->is_visible());
        const engine::Rect2 r = screen_rect(*tag);
        EXPECT_FALSE(overlaps(r, bar));
        EXPECT_FALSE(overlaps(r, mm));
        for (auto& [sq, card] : hud->_cards) EXPECT_FALSE(overlaps(r, screen_rect(*card)));
        EXPECT_GE(r.pos.x, 0.0f);
        EXPECT_GE(r.pos.y, 0.0f);
        EXPECT_LE(r.end().x, 1240.5f);
        EXPECT_LE(r.end().y, 700.5f);
    }
    // Under the cards the tag slides left just past them and keeps its height.
    anchor_at({1225, 190});
    frame();
    float cards_left = 1e9f;
    for (auto& [sq, card] : hud->_cards) cards_left = std::min(cards_left, screen_rect(*card).pos.x);
    EXPECT_NEAR(screen_rect(*tag).end().x, cards_left, 1.0f);
    EXPECT_NEAR(screen_rect(*tag).end().y, 190.0f, 1.0f);
    // In the open the geometry is unchanged: bottom middle on the anchor.
    anchor_at({500, 400});
    frame();
    EXPECT_NEAR(screen_rect(*tag).pos.x + tag->size().x * 0.5f, 500.0f, 1.0f);
    EXPECT_NEAR(screen_rect(*tag).end().y, 400.0f, 1.0f);
}

TEST(SiteTagClamp, ShortestClearShiftAndScreenEdges) {
    const glm::vec2 vs(1000, 600);
    const engine::Rect2 cards(900, 80, 90, 300), bar(300, 0, 400, 92);
    const engine::Rect2 keep[] = {bar, cards};
    struct Case {
        engine::Rect2 want;
        glm::vec2 got;
    };
    for (const Case& k : {
             Case{{950, 200, 100, 26}, {800, 200}},  // off the right edge and under the cards: left
             Case{{400, 50, 100, 26}, {400, 92}},    // under the bar: down
             Case{{-30, 300, 100, 26}, {0, 300}},    // past the left edge
             Case{{100, 100, 100, 26}, {100, 100}},  // clear already
         }) {
        const glm::vec2 p = SiteTag::clamp_into(k.want, vs, keep);
        EXPECT_NEAR(p.x, k.got.x, 1e-3) << k.want.pos.x << "," << k.want.pos.y;
        EXPECT_NEAR(p.y, k.got.y, 1e-3) << k.want.pos.x << "," << k.want.pos.y;
    }
    // Between two neighbours the shortest shifts out of one land under the other: the tag takes
    // the shortest one that is clear of both.
    const engine::Rect2 tight[] = {bar, engine::Rect2(705, 80, 90, 300)};
    const glm::vec2 p = SiteTag::clamp_into(engine::Rect2(650, 60, 100, 26), vs, tight);
    EXPECT_NEAR(p.x, 200.0f, 1e-3);
    EXPECT_NEAR(p.y, 60.0f, 1e-3);
}

TEST_F(FreeArea, ALongSquadColumnShrinksToStopAboveTheMinimap) {
    vp->set_size({1280, 720});
    frame();
    const float scale_few = hud->squads_box->scale().x;
    EXPECT_FLOAT_EQ(scale_few, hud->z);  // two cards fit at full size
    add_squads(5);                       // seven cards
    const float mm_top = screen_rect(*hud->mm_layer).pos.y;
    float bottom = 0.0f, right = 0.0f;
    for (auto& [sq, card] : hud->_cards) {
        bottom = std::max(bottom, screen_rect(*card).end().y);
        right = std::max(right, screen_rect(*card).end().x);
    }
    EXPECT_LT(hud->squads_box->scale().x, hud->z);
    EXPECT_LE(bottom, mm_top - 10.0f + 0.5f);
    EXPECT_GT(bottom, mm_top - 30.0f);  // shrunk just enough
    EXPECT_NEAR(right, 1280 - 12 * hud->z, 1.0f);  // still hugging the right edge
    EXPECT_NEAR(screen_rect(*hud->squads_box).pos.y, 84 * hud->z, 0.5f);

    // The cards still take clicks at their new size.
    Squad* last = sim.squads.back();
    SquadCard* card = hud->_cards[last];
    engine::UiEvent down = mouse(engine::MOUSE_LEFT, true, card->size() * 0.5f);
    card->dispatch_gui_input(down);
    EXPECT_TRUE(down.handled);
}

TEST(DialCaption, FitsTheRingInBothLanguages) {
    engine::SceneTree services;
    set_main_tree(&services);
    auto* i18n = services.root()->emplace_child<I18n>();
    for (const char* lang : {"fa", "en"}) {
        i18n->set_lang(lang);
        const std::string cap = Tr::t("نیروی کمکی");
        const float size = TopBar::caption_size(cap);
        SCOPED_TRACE(cap + " at " + std::to_string(size));
        EXPECT_LE(size, 8.0f);
        EXPECT_GE(size, 6.0f);  // still readable
        EXPECT_LE(HudText::width(HudStyle::font(), size, cap), TopBar::CAPTION_W);
    }
    set_main_tree(nullptr);
    EXPECT_EQ(TopBar::caption_size("کمک"), 8.0f);  // a short caption keeps its size
}

TEST_F(HudTest, OperationsListHasASlimDarkRoundedGrabber) {
    hud->toggle_ops(true);
    for (int i = 0; i < 30; ++i) frame();
    engine::ScrollContainer* sc = hud->ops_scroll;
    ASSERT_TRUE(sc->v_bar_visible());  // 520 px high on a 700 px window: the list scrolls
    const engine::Rect2 g = sc->v_grabber_rect();
    EXPECT_FLOAT_EQ(g.size.x, 5.0f);
    EXPECT_FLOAT_EQ(g.end().x, sc->size().x);
    auto grab = std::dynamic_pointer_cast<engine::StyleBoxFlat>(sc->get_stylebox("grabber"));
    ASSERT_TRUE(grab);
    EXPECT_EQ(grab->bg_color, hex("#2a363b"));
    EXPECT_FLOAT_EQ(grab->corner_radius[0], 3.0f);
    EXPECT_EQ(sc->get_stylebox("scroll"), nullptr);  // no track
}

}  // namespace
}  // namespace zk::test
