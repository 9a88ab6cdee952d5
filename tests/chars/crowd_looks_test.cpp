// Looks with the look service present: weapon skins in the officer look and the pattern layers
// (made once per pattern and colour, reset when the sixteenth pair arrives).
#include <gtest/gtest.h>

#include <cstdio>

#include "chars_fixture.h"
#include "engine/core/rng.h"
#include "engine/scene/scene_tree.h"
#include "services/loadout.h"

namespace zk::test {
namespace {

using engine::Json;

TEST(CrowdLookService, OfficerWeaponSkinsComeFromTheService) {
    use_build_content();
    Loadout svc;
    engine::Rng rng(1);
    const Json look = CrowdRenderer::police_look({{"weapons", {{"shotgun", "carbon"}}}}, rng, &svc);
    EXPECT_EQ(look["tints"]["gun_wood"], "#2a2c30");
    EXPECT_NEAR(look["rm"]["gun_wood"][0].get<double>(), 0.35, 1e-9);
    EXPECT_NEAR(look["rm"]["gun_wood"][1].get<double>(), 0.2, 1e-9);
    EXPECT_EQ(look["patterns"]["gun_wood"], "carbon");
    // The factory baton keeps the kind's baked colour; without the service no skin applies.
    EXPECT_FALSE(look["tints"].contains("baton"));
    EXPECT_FALSE(CrowdRenderer::police_look({{"weapons", {{"shotgun", "carbon"}}}}, rng, nullptr)["tints"].contains("gun_wood"));
}

TEST(CrowdLookService, SixteenthPatternPairResetsTheLayers) {
    use_build_content();
    engine::RenderWorld world;  // outlives the tree and its renderer
    engine::SceneTree tree;
    tree.root()->add_child(std::make_unique<Loadout>());
    auto* crowd = tree.root()->emplace_child<CrowdRenderer>(&world);
    ASSERT_TRUE(crowd->loaded());
    auto look = [](int i) {
        char hex[8];
        std::snprintf(hex, sizeof hex, "#20%02x40", i * 8);
        return Json{{"tints", {{"top", hex}}}, {"patterns", {{"top", "digital"}}}};
    };
    const KindRT& rt = *crowd->kind_rt(1);
    const int top = int(std::find(rt.tint_cols.begin(), rt.tint_cols.end(), "top") - rt.tint_cols.begin());
    std::vector<int> ids;
    for (int i = 0; i < 15; i++) ids.push_back(crowd->spawn(Name("protester_male"), look(i)));
    EXPECT_EQ(crowd->pattern_layers(), 16);
    EXPECT_EQ(crowd->look_row(ids[14])[(17 + top) * 4], 15);
    // The same pair again takes no new layer.
    crowd->spawn(Name("protester_male"), look(3));
    EXPECT_EQ(crowd->pattern_layers(), 16);

    const int id = crowd->spawn(Name("protester_male"), look(15));
    EXPECT_EQ(crowd->pattern_layers(), 2);
    EXPECT_EQ(crowd->look_row(id)[(17 + top) * 4], 1);
    // The next frame rewrites every live row, taking layers again.
    crowd->frame_step(1.0 / 60.0);
    EXPECT_GT(crowd->look_row(ids[0])[(17 + top) * 4], 0);
}

}  // namespace
}  // namespace zk::test
