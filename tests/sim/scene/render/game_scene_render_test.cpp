// The game scene drawn on Mesa's software GL from its default camera: officers in blue, the
// crowd in its own colours, the lit district around them.
#include <memory>

#include "../../../engine/render/gl_fixture.h"
#include "engine/gfx/view_3d.h"
#include "engine/scene/scene_tree.h"
#include "sim/agent.h"
#include "sim/scene/camera_rig.h"
#include "sim/scene/game_root.h"
#include "sim/squad.h"

namespace zk {
namespace {

using engine::test::GlFixture;

class GameSceneRender : public GlFixture {};

TEST_F(GameSceneRender, DefaultViewShowsOfficersCrowdAndDistrict) {
    ASSERT_TRUE(dev);
    engine::SceneTree tree;
    auto node = std::make_unique<GameRoot>();
    GameRoot* root = node.get();
    root->with_hud = false;
    tree.set_current_scene(std::move(node));
    root->rig()->set_view_size({W, H});
    for (int i = 0; i < 30; i++) tree.iterate(GameRoot::TICK);

    engine::View3D& v = engine::View3D::main();
    ASSERT_TRUE(v.camera_current);
    renderer->render(v.world, v.camera, view());
    const engine::Image img = read(target, W, H);
    save(img, "game_scene.png");

    auto pixel_at = [&](const Agent* a) {
        const glm::vec2 px = v.camera.unproject_position(glm::vec3(a->pos.x, 0.9, a->pos.y), glm::vec2(W, H));
        if (px.x < 0 || px.y < 0 || px.x >= W || px.y >= H) return glm::vec4(-1.0f);
        return img.get_pixel(static_cast<int>(px.x), static_cast<int>(px.y));
    };
    // How many of a list show on screen, and how many of those in the expected colour.
    auto count = [&](const std::vector<Agent*>& list, auto colour_ok) {
        std::pair<int, int> seen_ok{0, 0};
        for (const Agent* a : list) {
            const glm::vec4 c = pixel_at(a);
            if (c.r < 0) continue;
            seen_ok.first++;
            seen_ok.second += colour_ok(c) ? 1 : 0;
        }
        return seen_ok;
    };
    const auto [officers, blue] = count(root->sim().live_police, [](glm::vec4 c) { return c.b > c.r + 0.15f; });
    ASSERT_GT(officers, 4) << "the default camera looks at the police";
    EXPECT_GT(blue * 2, officers) << "most officers show blue";
    const auto [seen, warm] = count(root->sim().live_crowd, [](glm::vec4 c) { return c.r > c.b + 0.1f; });
    if (seen > 0) {
        EXPECT_GT(warm, 0) << "protesters on screen are drawn in warm colours";
    }

    // The ground fills the lower half: no pixel there has the sky's colour.
    const glm::vec4 sky = v.world.environment ? glm::vec4(v.world.environment->background_color, 1.0f) : glm::vec4(0);
    int sky_like = 0;
    for (int y = H / 2; y < H; y += 9)
        for (int x = 0; x < W; x += 13) {
            const glm::vec4 c = img.get_pixel(x, y);
            sky_like += glm::length(glm::vec3(c - sky)) < 0.02f ? 1 : 0;
        }
    EXPECT_EQ(sky_like, 0);
}

}  // namespace
}  // namespace zk
