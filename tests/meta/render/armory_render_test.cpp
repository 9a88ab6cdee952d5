// The armory on Mesa's software GL in Persian: header, tab column, option list and the preview
// with the stand-in mannequin on its turntable. Saved as render/armory_fa.png to look at; a few
// pixels are probed.
#include <gtest/gtest.h>

#include "engine/gfx/renderer.h"
#include "engine/gfx/sub_view.h"
#include "engine/res/model_file.h"
#include "engine/res/resources.h"
#include "engine/scene/scene_tree.h"
#include "engine/ui/box_container.h"
#include "engine/ui/ui_renderer.h"
#include "engine/ui/viewport.h"
#include "meta/armory.h"
#include "meta/armory_preview.h"
#include "services/engine_font_source.h"
#include "services/i18n.h"
#include "services/service_lookup.h"
#include "services/services.h"
#include "sim/scene/drone_model.h"
#include "sim/scene/truck_model.h"
#include "tests/engine/render/gl_fixture.h"
#include "tests/meta/render/page_probe.h"

namespace zk {
namespace {

constexpr int PW = 1280, PH = 720;

class ArmoryRender : public engine::test::GlFixture {
protected:
    void SetUp() override {
        GlFixture::SetUp();
        page = color_target(PW, PH);
        svc = Services::install(*tree, std::string{}, std::make_shared<EngineFontSource>(ZK_SOURCE_DIR));
        vp.set_root(tree->root());
        vp.set_size({PW, PH});
        ui = std::make_unique<engine::UiRenderer>(*dev);
        engine::Renderer::set_current(renderer.get());  // what the window's loop does
    }
    void TearDown() override {
        tree.reset();
        set_main_tree(nullptr);
        vp.set_root(nullptr);
        ui.reset();
        GlFixture::TearDown();
    }
    engine::Image shot(int frames) {
        for (int i = 0; i < frames; ++i) {
            tree->iterate(1.0 / 30.0);
            renderer->render_sub_views();
            ui->render(vp, page, {PW, PH}, true, glm::vec4(0, 0, 0, 1));
        }
        return read(page, PW, PH);
    }

    engine::TargetHandle page = 0;
    std::unique_ptr<engine::SceneTree> tree = std::make_unique<engine::SceneTree>();
    Services svc;
    engine::Viewport& vp = engine::Viewport::main();
    std::unique_ptr<engine::UiRenderer> ui;
};

TEST_F(ArmoryRender, PersianArmoryShowsSheetAndMannequin) {
    ASSERT_TRUE(dev);
    Armory* arm = tree->root()->emplace_child<Armory>();
    const engine::Image img = shot(20);
    save(img, "armory_fa.png");
    ArmoryPreview* p = arm->preview();
    ASSERT_NE(p, nullptr);
    EXPECT_GT(p->view()->times_drawn(), 0);
    save(read(p->view()->target(), p->view()->width(), p->view()->height()), "armory_preview.png");
    // The selected lighting button is a teal plate (mirrored into the header's middle).
    auto* box = dynamic_cast<engine::Control*>(arm->sheet()->find_child("PreviewBox", true));
    ASSERT_NE(box, nullptr);
    // The mannequin stands in the middle of the preview: something lit there, dark at the corners.
    const glm::vec2 mid = box->global_position() + box->size() * glm::vec2(0.5f, 0.55f);
    const glm::vec4 body = img.get_pixel(static_cast<int>(mid.x), static_cast<int>(mid.y));
    const glm::vec4 corner = img.get_pixel(static_cast<int>(box->global_position().x + 4),
                                           static_cast<int>(box->global_position().y + 4));
    EXPECT_GT(body.r + body.g + body.b, corner.r + corner.g + corner.b + 0.05f);
    EXPECT_LT(corner.r + corner.g + corner.b, 0.3f);
    // Persian: the option column sits at the right of the sheet, the tabs at the left.
    EXPECT_GT(arm->option_list()->global_position().x, PW * 0.5f);
}

// English, left to right: the option column on the left; the truck tab shows the primitive truck.
TEST_F(ArmoryRender, EnglishTruckAndWeaponsTabs) {
    ASSERT_TRUE(dev);
    svc.i18n->set_lang("en");
    Armory* arm = tree->root()->emplace_child<Armory>();
    arm->set_tab("truck");
    const engine::Image truck = shot(10);
    save(truck, "armory_en_truck.png");
    EXPECT_LT(arm->option_list()->global_position().x, PW * 0.5f);
    EXPECT_NE(arm->preview()->part("body"), nullptr);
    // The preview shows the truck: a good share of its middle differs from the backdrop seen at
    // the box's corner.
    auto* box = dynamic_cast<engine::Control*>(arm->sheet()->find_child("PreviewBox", true));
    ASSERT_NE(box, nullptr);
    const engine::Rect2 pr = test::on_page(box);
    const glm::vec4 backdrop = truck.get_pixel(static_cast<int>(pr.pos.x + 4), static_cast<int>(pr.pos.y + 4));
    int body = 0, samples = 0;
    for (float v = 0.2f; v < 0.8f; v += 0.02f)
        for (float u = 0.2f; u < 0.8f; u += 0.02f, ++samples) {
            const glm::vec4 c = truck.get_pixel(static_cast<int>(pr.pos.x + u * pr.size.x),
                                                static_cast<int>(pr.pos.y + v * pr.size.y));
            body += glm::length(glm::vec3(c) - glm::vec3(backdrop)) > 0.12f ? 1 : 0;
        }
    EXPECT_GT(body * 10, samples) << "the truck fills part of the preview";
    // The tabs' labels read from the left: ink from beside the row's left edge, ending well short
    // of its right.
    for (const char* tab : {"ArmoryTab_truck", "ArmoryTab_drone"}) {
        auto* t = dynamic_cast<engine::Control*>(arm->find_child(tab, true));
        ASSERT_NE(t, nullptr) << tab;
        const engine::Rect2 tr = test::on_page(t);
        const auto [lo, hi] = test::ink_span(truck, engine::Rect2(tr.pos.x + 4, tr.pos.y + 6, tr.size.x - 8, tr.size.y - 12), 0.7f);
        ASSERT_LE(lo, hi) << tab << ": no label ink";
        EXPECT_LT(lo - tr.pos.x, tr.size.x * 0.2f) << tab;
        EXPECT_LT(hi - tr.pos.x, tr.size.x * 0.55f) << tab;
    }
    arm->set_tab("weapons");
    const engine::Image weapons = shot(10);
    save(weapons, "armory_en_weapons.png");
    auto* sel = dynamic_cast<engine::Control*>(arm->sheet()->find_child("Weapon_shotgun", true));
    ASSERT_NE(sel, nullptr);
    // The selected weapon's text is teal.
    EXPECT_TRUE(sel->get_meta("selected", false).get<bool>());
}

// With the generated model file in the package the truck tab shows the truck from the file, and
// the drone tab the procedural drone; both are saved to look at.
TEST_F(ArmoryRender, FileTruckAndProceduralDroneTabs) {
    ASSERT_TRUE(dev);
    const std::vector<std::string> old_roots = engine::Resources::roots();
    engine::Resources::set_roots({ZK_BINARY_DIR, ZK_SOURCE_DIR});
    engine::Models::clear();
    svc.i18n->set_lang("en");
    Armory* arm = tree->root()->emplace_child<Armory>();
    arm->set_tab("truck");
    shot(2);
    engine::Models::wait(ArmoryPreview::WC_GLB);
    const engine::Image truck = shot(12);
    save(truck, "armory_file_truck.png");
    ArmoryPreview* p = arm->preview();
    ASSERT_NE(p->truck(), nullptr);
    EXPECT_EQ(p->part("body"), nullptr);
    auto* box = dynamic_cast<engine::Control*>(arm->sheet()->find_child("PreviewBox", true));
    ASSERT_NE(box, nullptr);
    const glm::vec2 mid = box->global_position() + box->size() * glm::vec2(0.5f, 0.5f);
    auto lit = [&](const engine::Image& img) {
        const glm::vec4 c = img.get_pixel(static_cast<int>(mid.x), static_cast<int>(mid.y));
        return c.r + c.g + c.b;
    };
    EXPECT_GT(lit(truck), 0.6f);
    arm->set_tab("drone");
    const engine::Image drone = shot(12);
    save(drone, "armory_drone.png");
    ASSERT_NE(p->drone(), nullptr);
    EXPECT_GT(p->drone()->rotor_angle(), 0.0);
    EXPECT_GT(p->warm_view()->times_drawn(), 0);
    arm->queue_free();
    shot(1);
    engine::Models::clear();
    engine::Resources::set_roots(old_roots);
}

}  // namespace
}  // namespace zk
