// Cloud puff counts, birth order, fade, opacity cap, wind drift and the puff textures.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/gfx/multi_mesh.h"
#include "engine/gfx/render_world.h"
#include "sim/names.h"
#include "sim/scene/smoke_cloud.h"

namespace zk {
namespace {

engine::RenderWorld world;

std::unique_ptr<SmokeCloud> cloud(Name kind, int q, V3 at = V3(0.0)) { return SmokeCloud::create(kind, at, q, &world); }

glm::vec3 pos_of(const SmokeCloud& c, int i) { return glm::vec3(c.multimesh().instance_transform(i)[3]); }
float alpha_of(const SmokeCloud& c, int i) { return c.multimesh().instance_color(i).a; }

TEST(SmokeCloud, CountsAndOpacityFactorFollowKindAndQuality) {
    struct Case {
        Name kind;
        int q, n;
        double opacity_k;
        bool gas;
    } cases[] = {{nm::smoke, 2, 190, 1.0, false},  {nm::teargas, 0, 43, 2.1, true}, {nm::teargas, 1, 65, 1.6, true},
                 {nm::smoke, -3, 63, 2.1, false},  {nm::smoke, 1, 95, 1.6, false},  {Name("rock"), 5, 130, 1.0, true}};
    for (const Case& c : cases) {
        auto s = cloud(c.kind, c.q);
        EXPECT_EQ(s->count(), c.n) << c.kind.str() << " q" << c.q;
        EXPECT_EQ(s->multimesh().instance_count(), c.n);
        EXPECT_DOUBLE_EQ(s->opacity_factor(), c.opacity_k);
        EXPECT_EQ(s->gas(), c.gas);
        // Created transparent at the origin, textures alternating.
        for (int i = 0; i < c.n; i++) {
            EXPECT_EQ(alpha_of(*s, i), 0.0f);
            EXPECT_EQ(s->multimesh().instance_custom_data(i).w, static_cast<float>(i % 2));
        }
    }
}

TEST(SmokeCloud, LastSmokePuffIsBornAtTheEndOfTheBurst) {
    auto s = cloud(nm::smoke, 2, V3(3.0, 0.0, -2.0));
    const int last = s->count() - 1;
    const double born = 3.5 * 189.0 / 190.0;
    s->update(born + 0.5 - 0.01, 1.0, V2(0.0));
    EXPECT_EQ(alpha_of(*s, last), 0.0f);
    EXPECT_EQ(pos_of(*s, last), glm::vec3(3.0f, 0.0f, -2.0f));  // unborn puffs stay put
    s->update(born + 0.5 + 0.3, 1.0, V2(0.0));
    EXPECT_GT(alpha_of(*s, last), 0.0f);
}

TEST(SmokeCloud, FadeZeroPlacesTransparentAndNoPuffExceedsTheCap) {
    auto s = cloud(nm::teargas, 0);  // the low quality's 2.1 factor pushes opacities up
    s->update(8.0, 0.0, V2(0.0));
    for (int i = 0; i < s->count(); i++) {
        EXPECT_EQ(alpha_of(*s, i), 0.0f);
        EXPECT_GT(pos_of(*s, i).y, 0.0f);  // placed all the same
    }
    for (double t = 0.5; t < 40.0; t += 0.37) {
        s->update(t, 1.0, V2(0.0));
        for (int i = 0; i < s->count(); i++) EXPECT_LE(alpha_of(*s, i), 0.95f);
    }
}

TEST(SmokeCloud, PuffsStayInsideTheSpreadAndDriftDownwind) {
    auto calm = cloud(nm::smoke, 2);
    for (double t = 0.5; t < 60.0; t += 1.3) {
        calm->update(t, 1.0, V2(0.0));
        for (int i = 0; i < calm->count(); i++) {
            const glm::vec3 p = pos_of(*calm, i);
            EXPECT_LE(std::hypot(p.x, p.z), SmokeCloud::SMOKE.spread + 1e-3);
        }
    }
    // The same cloud with and without wind: the offset is wind x seconds into the cycle x 0.4.
    auto a = cloud(nm::smoke, 2);
    a->update(10.5, 1.0, V2(0.0));
    const glm::vec3 still = pos_of(*a, 0);  // puff 0 is born at once: 10 s into its first cycle
    a->update(10.5, 1.0, V2(1.0, 0.0));
    const glm::vec3 windy = pos_of(*a, 0);
    EXPECT_NEAR(windy.x - still.x, 4.0, 1e-3);
    EXPECT_NEAR(windy.z - still.z, 0.0, 1e-4);
}

TEST(SmokeCloud, PuffTexturesAreRepeatableAndDiffer) {
    const engine::Image a = SmokeCloud::puff_image(7), a2 = SmokeCloud::puff_image(7), b = SmokeCloud::puff_image(1931);
    ASSERT_EQ(a.width(), SmokeCloud::TEX_PX);
    EXPECT_EQ(a.data(), a2.data());
    EXPECT_NE(a.data(), b.data());
    EXPECT_EQ(a.get_pixel(0, 0).a, 0.0f);                            // outside the round mask
    EXPECT_GT(a.get_pixel(64, 64).a, 0.05f);                         // the blobs overlap in the middle
    EXPECT_EQ(a.get_pixel(64, 64).r, 1.0f);
}

}  // namespace
}  // namespace zk
