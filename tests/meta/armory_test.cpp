/*
 * Drives the armory screen through its buttons, its own methods and stepped frames, then checks
 * the loadout record, the undo history and the 3D preview. An edit goes from a control into the
 * shared record, with a snapshot pushed for undo, and the preview and options follow. Tests that
 * write to the record or to the screen's state directly must rebuild the options or restyle the
 * preview themselves before looking at the result.
 */
#include "meta/armory.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/gfx/camera.h"
#include "engine/gfx/material.h"
#include "engine/gfx/render_world.h"
#include "engine/gfx/sub_view.h"
#include "engine/res/model_file.h"
#include "engine/res/resources.h"
#include "engine/ui/button.h"
#include "engine/ui/color_picker_button.h"
#include "engine/ui/grid_container.h"
#include "engine/ui/scroll_container.h"
#include "meta/armory_controls.h"
#include "meta/armory_preview.h"
#include "services/i18n.h"
#include "services/loadout.h"
#include "sim/scene/drone_model.h"
#include "sim/scene/truck_model.h"
#include "tests/meta/screen_fixture.h"

using namespace zk;
using engine::Button;

namespace {

// The tree owns the screen, so arm is valid only until that screen is freed, and open() then
// points it at a new one. The look belongs to the services and outlives each screen.
struct ArmoryTest : test::ScreenTest {
    Armory* arm = nullptr;
    Loadout* look = nullptr;

    // The size counts only on the first call, because start() runs only while look is null. Later
    // calls add a new screen over the same services and the same record, so earlier edits are
    // still there.
    void open(glm::vec2 size = {1280, 720}) {
        if (!look) start(size);
        look = svc.loadout;
        arm = tree->root()->emplace_child<Armory>();
        frames(2);
    }
    // Values that are not strings come back as their JSON text, so a boolean reads as "true" or
    // "false".
    std::string at(const char* path) const {
        auto v = look->get_path_value(path);
        return v.is_string() ? v.get<std::string>() : v.dump();
    }
    // Gives the first match or null. Callers that press the result at once rely on the button
    // being on the current tab and in an open group.
    Button* button(const std::string& name) {
        auto v = find<Button>(arm, [&](Button* b) { return b->name() == name; });
        return v.empty() ? nullptr : v.front();
    }
    std::vector<Button*> swatches() {
        return find<Button>(arm, [](Button* b) { return b->name() == "Swatch"; });
    }
};

}  // namespace

TEST_F(ArmoryTest, SheetUnitAndLayoutFollowTheWindow) {
    struct Case {
        glm::vec2 size;
        float E;
        bool phone;
        int skin_cols;
    };
    // A skin_cols of 0 skips the column check for that size.
    for (const Case& c : {Case{{1920, 1080}, 15.0f, false, 6}, Case{{1280, 720}, 12.79f, false, 4},
                          Case{{1024, 768}, 10.24f, false, 0}, Case{{800, 360}, 10.5f, true, 3}}) {
        SCOPED_TRACE(c.size.x);
        // Only the first case opens the screen. The others resize the same one, so this also shows
        // that the layout follows a live window.
        if (!arm) open(c.size);
        vp.set_size(c.size);
        frames(2);
        EXPECT_NEAR(arm->E(), c.E, 0.01f);
        EXPECT_EQ(arm->phone(), c.phone);
        if (c.skin_cols) {
            const float w = arm->sheet()->size().x;
            EXPECT_EQ(ArmoryControls::skin_columns(0.288f * w - 2.1f * arm->E(), arm->E()), c.skin_cols);
        }
        // Phones show no colour ball.
        EXPECT_EQ(find<engine::Control>(arm, [](engine::Control* k) { return k->name() == "Ball"; }).empty(),
                  c.phone);
    }
    // Even a width smaller than one sheet unit gives two columns, never one or zero.
    EXPECT_EQ(ArmoryControls::skin_columns(10.0f, 12.0f), 2);
}

TEST_F(ArmoryTest, SwatchPressStoresTheTableTextAndCaseInsensitiveSelection) {
    open();
    // Writing to the record directly pushes no undo step and leaves the options as they were,
    // hence the refill on the next line.
    look->set_path_value("officer.uniform", "#2B3A44");  // upper-case copy of a cloth swatch
    arm->_fill_options();
    const auto* sw = Loadout::swatch("cloth");
    auto sel = find<Button>(arm, [](Button* b) { return b->get_meta("selected", false).get<bool>() && b->name() == "Swatch"; });
    // The expected count follows the table: one selected swatch if the cloth colours hold this
    // value in either case, none otherwise.
    bool listed = false;
    for (auto c : sw->colors) listed |= ArmoryControls::same_color(c, "#2B3A44");
    EXPECT_EQ(sel.size(), listed ? 1u : 0u);
    auto all = swatches();
    ASSERT_FALSE(all.empty());
    all[1]->pressed.emit();  // the first card's second swatch: the uniform
    // The stored text is the table's own spelling, not a colour converted and written out again.
    EXPECT_EQ(at("officer.uniform"), std::string(sw->colors[1]));
    EXPECT_EQ(arm->history_size(), 1u);
    EXPECT_EQ(Loadout::swatch("cloth")->colors.size(), sw->colors.size());
}

TEST_F(ArmoryTest, UndoKeepsFortyEditsAndResetThemeRandomAreUndoable) {
    open();
    // Even k stores #202020 and odd k #101010. The 41st edit pushes out the oldest snapshot, the
    // one taken before the first edit.
    for (int k = 0; k < 41; ++k) arm->_pick("officer.gloves", k % 2 ? "#101010" : "#202020");
    EXPECT_EQ(arm->history_size(), 40u);
    // Forty undos empty the history and the last call finds nothing to restore. The look therefore
    // stops at the state after edit k = 0, not at the defaults.
    for (int k = 0; k < 41; ++k) arm->_undo();
    EXPECT_EQ(arm->history_size(), 0u);
    EXPECT_EQ(at("officer.gloves"), "#202020");  // the state after the first edit
    EXPECT_TRUE(arm->undo_button()->disabled());

    arm->_pick("officer.uniform", "#123456");
    arm->_reset();
    EXPECT_EQ(look->data(), Loadout::DEFAULTS());
    arm->_undo();
    EXPECT_EQ(at("officer.uniform"), "#123456");

    // A theme is a whole look: keys it does not name go back to their defaults.
    const auto& theme = Loadout::THEMES().front();
    // Changes a key beforehand, so that a theme laid over the current look, and not over the
    // defaults, can be told apart when the theme leaves this key out.
    arm->_pick("drone.scan", "#abcdef");
    arm->_theme(std::string(theme.id));
    EXPECT_EQ(look->data(), Loadout::merge(Loadout::DEFAULTS(), theme.v));
    // The random look itself is not checked, only that a single undo takes all of it back.
    arm->_random();
    arm->_undo();
    EXPECT_EQ(look->data(), Loadout::merge(Loadout::DEFAULTS(), theme.v));
}

TEST_F(ArmoryTest, BeforeAfterSwapsTheLiveRecordWithoutHistory) {
    open();
    // Taken right after opening, this is the look that "before" must show.
    const engine::Json opening = look->data();
    arm->_pick("officer.uniform", "#111111");
    const engine::Json working = look->data();
    const size_t h = arm->history_size();
    // The second round shows that swapping back and forth loses neither of the two looks.
    for (int k = 0; k < 2; ++k) {
        arm->_compare("before");
        EXPECT_EQ(look->data(), opening);
        arm->_compare("after");
        EXPECT_EQ(look->data(), working);
    }
    EXPECT_EQ(arm->history_size(), h);
    // An edit on the before look becomes the working look.
    arm->_compare("before");
    arm->_pick("officer.pants", "#222222");
    EXPECT_EQ(arm->cmp(), "after");
    const engine::Json edited = look->data();
    // The screen is already on "after", so this must change nothing. Swapping again would put the
    // old working look over the new edit.
    arm->_compare("after");
    EXPECT_EQ(look->data(), edited);
    // The pants edit started from the opening look, so the earlier #111111 uniform is gone from
    // the working look.
    EXPECT_EQ(at("officer.uniform"), opening["officer"]["uniform"].get<std::string>());
}

TEST_F(ArmoryTest, ColourPickerOpeningIsOneUndoStep) {
    open();
    const std::string before = at("officer.uniform");
    auto pickers = find<engine::ColorPickerButton>(arm);
    ASSERT_FALSE(pickers.empty());
    // Three changes from one opening share a single snapshot and the last one stays: 0.2, 0.9 and
    // 0.4 of 255 are 33, e6 and 66 in hex.
    for (float g : {0.1f, 0.5f, 0.9f}) pickers.front()->color_changed.emit({0.2f, g, 0.4f, 1.0f});
    EXPECT_EQ(at("officer.uniform"), "#33e666");
    EXPECT_EQ(arm->history_size(), 1u);
    EXPECT_GT(arm->color_timer, 0.0);
    pickers.front()->popup_closed.emit();
    // Half a second of frames lets the timer run out and the field be rebuilt. The pointers in
    // pickers must not be used after this, so the field is looked up again.
    frames(30);
    EXPECT_EQ(arm->color_timer, 0.0);
    // The rebuilt field takes a fresh snapshot on its first change.
    auto again = find<engine::ColorPickerButton>(arm);
    again.front()->color_changed.emit({0, 0, 0, 1});
    EXPECT_EQ(arm->history_size(), 2u);
    arm->_undo();
    arm->_undo();
    // Two undos lead straight back to the start, without passing the first two greens of the drag.
    EXPECT_EQ(at("officer.uniform"), before);
}

TEST_F(ArmoryTest, TabsGroupsAndSkinTiles) {
    open();
    // Pressing the selected tab does nothing.
    auto* list = arm->option_list();
    button("ArmoryTab_officer")->pressed.emit();
    // The same list pointer means the options were not rebuilt.
    EXPECT_EQ(arm->option_list(), list);
    button("Group_officer1")->pressed.emit();
    frames();
    EXPECT_TRUE(arm->open_g.count("officer1"));
    EXPECT_NE(button("Seg_full"), nullptr);
    button("ArmoryTab_shield")->pressed.emit();
    frames();
    EXPECT_EQ(arm->tab, "shield");
    button("ArmoryTab_officer")->pressed.emit();
    frames();
    EXPECT_NE(button("Seg_vest"), nullptr);  // the group is still open
    button("Seg_vest")->pressed.emit();
    EXPECT_EQ(at("officer.armorStyle"), "vest");

    arm->set_tab("weapons");
    frames();
    // The group is opened behind the screen's back, so its tiles exist only after the refill.
    arm->open_g.insert("weapons1");
    arm->_fill_options();
    frames();
    EXPECT_EQ(arm->wsel, "shotgun");
    auto batons = find<engine::GridContainer>(arm, [](engine::GridContainer* g) { return g->name() == "Skin_weapons.baton"; });
    ASSERT_EQ(batons.size(), 1u);
    auto tiles = find<Button>(batons.front());
    ASSERT_EQ(tiles.size(), Loadout::BATON_SKINS.size());
    tiles.back()->pressed.emit();
    // Picking a skin also selects the weapon it belongs to.
    EXPECT_EQ(arm->wsel, "baton");
    EXPECT_EQ(at("weapons.baton"), std::string(Loadout::BATON_SKINS.back().id));
    arm->draw();
    EXPECT_TRUE(button("Weapon_baton")->get_meta("selected", false).get<bool>());
    // With the baton selected on the weapons tab the figure carries no shield.
    EXPECT_EQ(arm->preview()->_pose().held_shield, "none");
}

TEST_F(ArmoryTest, PersianPatternStripOpensAtItsFarEndAndPatternShowsOnTheBall) {
    open();
    frames(6);
    auto strips = find<engine::ScrollContainer>(arm, [](engine::ScrollContainer* s) {
        return s->horizontal_mode == engine::ScrollMode::NeverShow;
    });
    ASSERT_FALSE(strips.empty());
    // A strip that opened at its near end would stand at 0.
    EXPECT_GT(strips.front()->scroll_horizontal(), 0.0f);
    auto ball = [&] {
        auto v = find<engine::Control>(arm, [](engine::Control* c) { return c->name() == "Ball"; });
        return v.front()->get_meta("pattern", false).get<bool>();
    };
    EXPECT_FALSE(ball());
    arm->_pick("officer.pattern", "digital");
    EXPECT_TRUE(ball());
}

TEST_F(ArmoryTest, EveryWayOutCommitsOnceAndKeepsTheEdit) {
    for (int way = 0; way < 3; ++way) {
        open();
        int commits = 0;
        // The look outlives this pass but the counter does not. The connection is made through
        // arm, which is gone by the end of the pass.
        look->committed.connect(*arm, [&] { ++commits; });
        arm->_pick("officer.gloves", "#0a0b0c");
        if (way == 0) key(engine::KEY_ESCAPE);
        if (way == 1) button("ArmoryClose")->pressed.emit();
        if (way == 2) button("ArmorySave")->pressed.emit();
        key(engine::KEY_ESCAPE);  // a second way out while fading does nothing more
        EXPECT_EQ(commits, 1) << way;
        // Gives the fade time to finish, after which the screen has removed itself from the tree.
        frames(30);
        EXPECT_EQ(find<Armory>(tree->root()).size(), 0u) << way;
        EXPECT_EQ(at("officer.gloves"), "#0a0b0c");
    }
}

TEST_F(ArmoryTest, IntelTabShowsOneCardPerForceWithLitSegments) {
    open();
    arm->set_tab("intel");
    frames();
    auto bars = find<engine::Control>(arm, [](engine::Control* c) { return c->name() == "StatBar"; });
    // Three bars per force, found in table order: bar 7 is force 7 / 3 = 2, stat 7 % 3 = 1.
    ASSERT_EQ(bars.size(), MetaData::INTEL.size() * 3);
    for (size_t k = 0; k < bars.size(); ++k)
        EXPECT_EQ(bars[k]->get_meta("lit", 0).get<int>(), MetaData::INTEL[k / 3].s[k % 3]);
    EXPECT_EQ(find<engine::Control>(arm, [](engine::Control* c) { return c->name() == "Presets"; }).size(), 0u);
}

TEST_F(ArmoryTest, SkinThumbnails) {
    const auto& f = Loadout::gun_skin("factory");
    EXPECT_FALSE(f.metal.has());
    auto img = ArmoryControls::skin_thumb("#2a2a2c", 0.0, "#5a3a22", "", nullptr);
    // The top left corner shows the first colour and the pixel at 47, 47 the third: 0x2a is about
    // 0.165 and 0x5a about 0.353.
    EXPECT_NEAR(img.get_pixel(0, 0).r, 0x2a / 255.0f, 0.01f);
    EXPECT_NEAR(img.get_pixel(47, 47).r, 0x5a / 255.0f, 0.01f);
    // A metallic skin above 0.9 gets the shine band; exactly 0.9 does not.
    auto chrome = ArmoryControls::skin_thumb("#202020", 0.95, "#202020", "", nullptr);
    auto steel = ArmoryControls::skin_thumb("#202020", 0.9, "#202020", "", nullptr);
    // The base colour 0x20 is only about 0.125, so a value above 0.4 at this pixel can come only
    // from the band.
    EXPECT_GT(chrome.get_pixel(14, 14).r, 0.4f);
    EXPECT_LT(steel.get_pixel(14, 14).r, 0.2f);
}

TEST_F(ArmoryTest, PreviewLightingZoomAndMannequin) {
    open();
    ArmoryPreview* p = arm->preview();
    arm->set_env("night");
    EXPECT_NEAR(p->key().energy, 0.54f, 1e-4f);
    // This is 0.6 times the preset's rim_e of 2.2.
    EXPECT_NEAR(p->rim().energy, 1.32f, 1e-4f);
    EXPECT_NEAR(p->environment().ambient_energy, 0.475f, 1e-4f);
    EXPECT_NEAR(p->key().color.r, 0x9f / 255.0f, 1e-3f);
    EXPECT_NEAR(p->backdrop_tint().x, 0.62f, 1e-4f);

    // Sizes are set by hand and the camera is framed directly, with no frame in between that could
    // lay the box out again.
    p->picture_size = {600, 700};
    p->_zoom = 1.0f;
    p->_frame_cam();
    const glm::vec3 far = p->view()->camera.position;
    EXPECT_NEAR(far.z, 3.9f * (700.0f / 600.0f), 1e-3f);  // taller than wide
    // Six steps would give 0.9^6 = 0.531, so the zoom stops at its lower limit of 0.55. Five
    // steps, at 0.590, would not reach it.
    for (int k = 0; k < 6; ++k) p->zoom_by(0.9f);
    EXPECT_FLOAT_EQ(p->_zoom, 0.55f);
    EXPECT_NEAR(p->view()->camera.position.z, 0.55f * far.z, 1e-3f);
    EXPECT_NEAR(p->view()->camera.position.y, far.y, 1e-4f);
    p->picture_size = {600, 400};
    p->_zoom = 1.0f;
    p->_frame_cam();
    // At 600 x 400 the factor is 1.22 and not 400 / 600, which puts the camera at 4.758.
    EXPECT_NEAR(p->view()->camera.position.z, 3.9f * 1.22f, 1e-3f);

    // The shield tab braces: the shield sits higher; a clear shield is see-through.
    auto shield_y = [&] { return p->part("shield")->transform[3].y; };
    // Yaw and spin are zeroed so that the figure stands at a known angle when the part's position
    // is read.
    p->yaw = 0.0f;
    p->_spin = 0.0f;
    p->restyle();
    EXPECT_NEAR(shield_y(), 0.95f, 1e-4f);
    look->set_path_value("shield.material", "clear");
    arm->set_tab("shield");
    p->_spin = 0.0f;
    p->restyle();
    EXPECT_NEAR(shield_y(), 1.05f, 1e-4f);
    auto* m = dynamic_cast<engine::StandardMaterial*>(p->part("shield")->mesh->surface(0).material.get());
    ASSERT_NE(m, nullptr);
    EXPECT_NEAR(m->albedo_color.a, 0.55f, 1e-4f);

    // Weapons tab with the shotgun aims; back on the officer tab the idle clip starts afresh.
    arm->set_tab("weapons");
    EXPECT_EQ(p->_cur_anim, "aim");
    // Moves the clock on, so that a start time equal to now proves the idle clip was restarted.
    // Without these frames an old start time could match too.
    frames(10);
    arm->set_tab("officer");
    EXPECT_EQ(p->_cur_anim, "idle");
    EXPECT_FLOAT_EQ(p->_anim_t0, p->_t);

    // A drag stops the turntable; it resumes 2.5 s after the release.
    engine::UiEvent e;
    e.kind = engine::UiEventKind::MouseButton;
    e.button = engine::BUTTON_LEFT;
    e.pressed = true;
    // A spin other than zero makes the stop visible.
    p->_spin = 0.5f;
    p->input(e);
    e = engine::UiEvent();
    e.kind = engine::UiEventKind::MouseMotion;
    e.pos = {10, 0};
    p->input(e);
    EXPECT_EQ(p->_spin, 0.0f);
    e = engine::UiEvent();
    e.kind = engine::UiEventKind::MouseButton;
    e.button = engine::BUTTON_LEFT;
    e.pressed = false;
    p->input(e);
    // At 60 frames a second this is 2.0 s after the release, still inside the wait. The 40 frames
    // that follow bring it to about 2.67 s.
    frames(120);
    EXPECT_EQ(p->_spin, 0.0f);
    frames(40);
    EXPECT_FLOAT_EQ(p->_spin, 0.35f);
}

TEST_F(ArmoryTest, PreviewHintSpansThePreviewBoxInBothLanguages) {
    // The hint is centred in the preview box: it is exactly as wide as the box, so no end of a
    // long (Persian) line runs past the box's clipped edge.
    start({1280, 720}, true);
    for (const char* lang : {"fa", "en"}) {
        SCOPED_TRACE(lang);
        svc.i18n->set_lang(lang);
        open();
        frames(3);
        // Searching backwards from position 0 is a prefix test, so the hint is found by its first
        // sign in either language.
        auto v = find<engine::Label>(arm, [](engine::Label* l) { return l->text().rfind("⟲", 0) == 0; });
        ASSERT_EQ(v.size(), 1u);
        engine::Label* h = v.front();
        auto* box = dynamic_cast<engine::Control*>(h->get_parent());
        ASSERT_NE(box, nullptr);
        EXPECT_NEAR(h->position().x, 0.0f, 0.5f);
        EXPECT_NEAR(h->size().x, box->size().x, 0.5f);
        // The text itself must fit as well, since a control as wide as the box could still hold a
        // longer line.
        EXPECT_LT(h->get_combined_minimum_size().x, box->size().x);
        arm->queue_free();
        frames(2);
    }
}

// With the model file in the package the truck tab waits for its background load under
// "Preparing…" and then shows the battle's truck from the file; the drone tab shows the battle's
// procedural drone; the hidden 64 x 64 view draws both once and ends its warm-up.
TEST_F(ArmoryTest, PreviewTruckFromTheModelFileAndTheProceduralDrone) {
    // The resource roots and the model cache are shared by the whole process, so the old roots are
    // kept and put back at the end.
    const std::vector<std::string> old_roots = engine::Resources::roots();
    engine::Resources::set_roots({ZK_BINARY_DIR});
    engine::Models::clear();
    open();
    ArmoryPreview* p = arm->preview();
    arm->set_tab("truck");
    // The background load may already be done by now, so the waiting state is checked only while
    // there is no truck.
    if (!p->truck()) {
        EXPECT_TRUE(p->preparing());
    }
    // Blocks until the file is loaded. The frames after it let the preview pick the model up.
    engine::Models::wait(ArmoryPreview::WC_GLB);
    frames(2);
    ASSERT_NE(p->truck(), nullptr);
    EXPECT_FALSE(p->preparing());
    EXPECT_TRUE(p->truck()->visible());
    EXPECT_EQ(p->truck()->mats.size(), TruckModel::PAINTED().size());
    EXPECT_EQ(p->part("body"), nullptr);  // not the primitive truck
    arm->_pick("truck.lights", "#00ff00");
    frames(1);
    // The picked light colour reaches the strobe's emission, where full green is 1.0.
    EXPECT_NEAR(p->truck()->mats.at("wc_strobe_a")->emission.g, 1.0f, 1e-6f);

    arm->set_tab("drone");
    frames(1);
    ASSERT_NE(p->drone(), nullptr);
    EXPECT_TRUE(p->drone()->mesh_instance->visible);
    EXPECT_FALSE(p->truck()->visible());
    const float a0 = static_cast<float>(p->drone()->rotor_angle());
    frames(30);
    // Thirty frames are half a second of turning at the armory's rotor rate.
    EXPECT_NEAR(p->drone()->rotor_angle() - a0, 30.0 / 60.0 * DroneModel::ROTOR_RATE_ARMORY, 1e-3);
    EXPECT_EQ(p->warm_step(), -1);
    EXPECT_EQ(p->warm_view()->width(), 64);
    // The screen is freed first, with a frame for it to go, and only then are the model cache and
    // the roots changed.
    arm->queue_free();
    frames(1);
    engine::Models::clear();
    engine::Resources::set_roots(old_roots);
}
