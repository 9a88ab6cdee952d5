// A stage played on a phone-sized window with fingers alone: touches go in as the platform's
// finger events, through the same translation as on a phone (touch events plus the mouse events
// emulated from the first finger), and the test reads the battle's state, not its pixels.
#include <SDL.h>
#include <gtest/gtest.h>

#include <limits>

#include "engine/core/args.h"
#include "engine/input/sdl_input.h"
#include "engine/ui/button.h"
#include "hud/game_hud.h"
#include "hud/top_bar.h"
#include "hud/cached_layer.h"
#include "meta/pause.h"
#include "meta/splash.h"
#include "services/campaign.h"
#include "sim/game_sim.h"
#include "sim/ops_ctl.h"
#include "sim/scene/camera_rig.h"
#include "sim/scene/game_root.h"
#include "tests/scenes/battle_screens.h"

namespace zk {
namespace {

constexpr glm::vec2 PHONE{915, 412};

struct TouchPlay : test::BattleScreens {
    engine::SdlInput sdl;
    uint32_t ms = 1000;

    // One platform finger event at p (viewport units, here one per window pixel).
    void finger(uint32_t type, int id, glm::vec2 p) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = id;
        e.tfinger.x = p.x / PHONE.x;
        e.tfinger.y = p.y / PHONE.y;
        e.tfinger.timestamp = ms += 16;
        std::vector<engine::InputEvent> out;
        sdl.translate(e, PHONE, 1.0f, out);
        for (const engine::InputEvent& ev : out) vp.push_input_pixels(ev, glm::ivec2(PHONE));
    }
    void tap(glm::vec2 p) {
        finger(SDL_FINGERDOWN, 1, p);
        frames();
        finger(SDL_FINGERUP, 1, p);
        frames();
    }
    // One finger from a to b in steps, a frame between moves.
    void swipe(int id, glm::vec2 a, glm::vec2 b) {
        finger(SDL_FINGERDOWN, id, a);
        for (int i = 1; i <= 8; ++i) {
            finger(SDL_FINGERMOTION, id, glm::mix(a, b, i / 8.0f));
            frames();
        }
        finger(SDL_FINGERUP, id, b);
        frames();
    }
    // Two fingers moving apart (spread) or together about c.
    void pinch(glm::vec2 c, float from, float to) {
        finger(SDL_FINGERDOWN, 1, c - glm::vec2(from, 0));
        finger(SDL_FINGERDOWN, 2, c + glm::vec2(from, 0));
        for (int i = 1; i <= 8; ++i) {
            const float d = glm::mix(from, to, i / 8.0f);
            finger(SDL_FINGERMOTION, 1, c - glm::vec2(d, 0));
            finger(SDL_FINGERMOTION, 2, c + glm::vec2(d, 0));
            frames();
        }
        finger(SDL_FINGERUP, 2, c + glm::vec2(to, 0));
        finger(SDL_FINGERUP, 1, c - glm::vec2(to, 0));
        frames();
    }
    // The centre of a control on the screen, through the sub-viewport of a cached layer when given.
    static glm::vec2 centre(const engine::Control* c, const engine::Control* layer = nullptr) {
        glm::vec2 p = glm::vec2(c->global_transform() * glm::vec3(c->size() * 0.5f, 1));
        if (layer) p = glm::vec2(layer->global_transform() * glm::vec3(p, 1));
        return p;
    }
    // A point where no interface control catches the finger.
    bool open_ground(glm::vec2 p) const {
        return p.x > 20 && p.y > 20 && p.x < PHONE.x - 20 && p.y < PHONE.y - 20 && !vp.hit_test(p);
    }
};

TEST_F(TouchPlay, SelectMovePanPinchOperateAndPauseByTouch) {
    engine::Args::set_user(engine::Args(std::vector<std::string>{"zarmouk", "--mobile"}));
    start_screens(PHONE);
    ASSERT_TRUE(svc.campaign->start_stage(1));
    GameRoot* battle = until_battle();
    ASSERT_NE(battle, nullptr);
    GameHud* hud = dynamic_cast<GameHud*>(battle->hud());
    ASSERT_NE(hud, nullptr);
    frames(30);
    GameSim& sim = battle->sim();
    ASSERT_NE(battle->rig(), nullptr);
    CameraRig& rig = *battle->rig();
    ASSERT_FALSE(sim.squads.empty());
    EXPECT_LT(hud->z, 1.0f) << "a phone-sized window lays the HUD out at the touch scale";

    // Tap an officer: his squad becomes the only one selected.
    sim.select({}, false);
    Squad* picked = nullptr;
    glm::vec2 at{};
    for (Agent* a : sim.live_police) {
        if (!a->squad || a->squad->vehicle) continue;
        const glm::vec3 chest(a->pos.x, 1.2, a->pos.y);
        if (rig.cam.is_position_behind(chest)) continue;
        const glm::vec2 p = rig.cam.unproject_position(chest, PHONE);
        if (open_ground(p)) {
            picked = a->squad;
            at = p;
            break;
        }
    }
    ASSERT_NE(picked, nullptr) << "no officer on screen clear of the HUD";
    tap(at);
    ASSERT_EQ(sim.selected.size(), 1u);
    EXPECT_EQ(sim.selected[0], picked);
    EXPECT_TRUE(hud->_touch) << "a touch came in: the HUD counts a touchscreen";

    // Tap open ground some way off: the squad is ordered there.
    glm::vec2 dest_px{};
    V3 dest(std::numeric_limits<double>::infinity());
    for (float dx : {-160.0f, 160.0f, -100.0f, 100.0f})
        for (float dy : {60.0f, -60.0f, 0.0f}) {
            const glm::vec2 p = at + glm::vec2(dx, dy);
            const V3 g = rig.ground(p);
            if (!CameraRig::is_unset(dest) || !open_ground(p) || CameraRig::is_unset(g)) continue;
            bool clear = true;  // no officer under the finger, or the tap would pick his squad
            for (Agent* a : sim.live_police) clear = clear && glm::length(a->pos - V2(g.x, g.z)) > 4.0;
            if (clear) {
                dest_px = p;
                dest = g;
            }
        }
    ASSERT_FALSE(CameraRig::is_unset(dest));
    tap(dest_px);
    V2 goal{0, 0};
    int n = 0;
    for (Agent* a : picked->units)
        if (a->live() && !a->order_path.empty()) {
            goal += a->order_path.back();
            ++n;
        }
    ASSERT_GT(n, 0) << "the tap on the ground gave the squad no order";
    goal /= double(n);
    EXPECT_LT(glm::length(goal - V2(dest.x, dest.z)), 6.0) << "the squad went elsewhere";
    EXPECT_TRUE(sim.selected.empty()) << "a move order ends the selection";

    // One finger pans the camera and selects nothing.
    const V3 before = rig.target;
    const glm::vec2 mid = PHONE * 0.5f;
    swipe(1, mid + glm::vec2(-120, 0), mid + glm::vec2(120, 0));
    EXPECT_GT(glm::length(V2(rig.target.x - before.x, rig.target.z - before.z)), 1.0) << "no pan";
    EXPECT_TRUE(sim.selected.empty()) << "a pan is no tap";

    // Two fingers spreading zoom in (a smaller zoom is closer); pinching back zooms out.
    const double z0 = rig.zoom;
    pinch(mid, 60, 150);
    EXPECT_LT(rig.zoom, z0 * 0.8);
    const double z1 = rig.zoom;
    pinch(mid, 150, 60);
    EXPECT_GT(rig.zoom, z1 * 1.2);

    // The operations tab opens the panel; a tap on a ready operation uses it.
    tap(centre(hud->ops_tab));
    frames(40);
    ASSERT_TRUE(hud->_ops_open) << "the tab did not open the operations panel";
    Name used;
    for (auto& [id, row] : hud->_op_rows) {
        if (!sim.ops->can_use(id) || id == Name("road_closed")) continue;
        const glm::vec2 p = centre(row);
        if (p.y < 0 || p.y > PHONE.y) continue;
        tap(p);
        if (!sim.ops->can_use(id)) {
            used = id;
            break;
        }
    }
    ASSERT_FALSE(used.empty()) << "no operation could be used by touch";
    const OpView v = sim.ops->state_of(used);
    EXPECT_TRUE(v.used || v.state == Name("active") || v.state == Name("cool")) << used.c_str();

    // The on-screen pause button pauses; the menu's resume button goes on.
    hud->toggle_ops(false);
    frames(40);
    ASSERT_NE(hud->top, nullptr);
    tap(centre(hud->top->button(0), hud->top_layer));
    frames(2);
    ASSERT_TRUE(Pause::is_open()) << "the pause button did not open the pause menu";
    EXPECT_TRUE(tree->is_paused());
    Pause* menu = Pause::instance();
    ASSERT_NE(menu, nullptr);
    ASSERT_FALSE(menu->ring().empty());
    frames(40);  // the menu's entrance
    tap(centre(menu->ring().front()));
    frames(40);
    EXPECT_FALSE(Pause::is_open());
    EXPECT_FALSE(tree->is_paused());
    EXPECT_FALSE(sim.over);
}

}  // namespace
}  // namespace zk
