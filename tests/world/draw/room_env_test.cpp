// The room environment: the sky and the glass take its texture, made once, only when the
// package has the picture; the generated picture wraps round without a seam.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/res/resources.h"
#include "world/draw/district_node.h"

namespace zk {
namespace {

struct RoomEnvNode {
    explicit RoomEnvNode(std::vector<std::string> roots) : saved(engine::Resources::roots()) {
        engine::Resources::set_roots(std::move(roots));
        engine::Resources::clear_cache();
        node.sky_mat = std::make_shared<engine::ShaderMaterial>();
        node.city_mats["glass"] = std::make_shared<engine::ShaderMaterial>();
    }
    ~RoomEnvNode() {
        engine::Resources::set_roots(saved);
        engine::Resources::clear_cache();
    }
    std::vector<std::string> saved;
    std::unique_ptr<District> d = District::make_headless(StageLook{}, "base", 0);
    engine::RenderWorld world;
    DistrictNode node{*d, &world};
};

std::shared_ptr<engine::Texture> room_of(const engine::ShaderMaterial& m) {
    const engine::UniformValue* v = m.param("room_tex");
    const auto* t = v ? v->get<std::shared_ptr<engine::Texture>>() : nullptr;
    return t ? *t : nullptr;
}

bool has_room(const engine::ShaderMaterial& m) {
    const engine::UniformValue* v = m.param("has_room");
    const bool* b = v ? v->get<bool>() : nullptr;
    return b && *b;
}

TEST(RoomEnv, SkyAndGlassTakeTheTextureMadeOnceWhenThePictureExists) {
    RoomEnvNode f({ZK_BINARY_DIR});
    ASSERT_TRUE(engine::Resources::exists(DistrictNode::ROOM_ENV)) << "the build draws the picture";
    f.node.set_time("game");
    const auto tex = room_of(*f.node.sky_mat);
    ASSERT_TRUE(tex);
    EXPECT_TRUE(has_room(*f.node.sky_mat));
    EXPECT_EQ(room_of(*f.node.city_mats["glass"]), tex);
    EXPECT_TRUE(has_room(*f.node.city_mats["glass"]));
    f.node.set_time("night");
    EXPECT_EQ(room_of(*f.node.sky_mat), tex) << "made once, kept across presets";
    EXPECT_EQ(f.node.room_texture(), tex);
}

TEST(RoomEnv, WithoutThePictureNothingIsLoadedAndTheSkyKeepsItsOwnColours) {
    RoomEnvNode f({ZK_SOURCE_DIR});  // the sources hold no generated content
    ASSERT_FALSE(engine::Resources::exists(DistrictNode::ROOM_ENV));
    f.node.set_time("rain");
    for (const auto* m : {f.node.sky_mat.get(), f.node.city_mats["glass"].get()}) {
        EXPECT_FALSE(room_of(*m));
        ASSERT_TRUE(m->param("has_room"));
        EXPECT_FALSE(has_room(*m));
    }
    EXPECT_FALSE(f.node.room_texture());
}

// Both halves (day and night) of the generated picture: the seam between the last column and
// the first is no sharper than neighbouring columns are on average, and the day half shows the
// sky at the top and the street at the horizon.
TEST(RoomEnv, GeneratedPictureWrapsWithoutASeam) {
    const engine::Image img = engine::Image::load(std::string(ZK_BINARY_DIR) + "/" + DistrictNode::ROOM_ENV);
    ASSERT_FALSE(img.empty());
    const int w = img.width(), half = img.height() / 2;
    ASSERT_EQ(img.height(), half * 2);
    auto diff = [&](int x0, int x1, int y) {
        const glm::vec4 a = img.get_pixel(x0, y), b = img.get_pixel(x1, y);
        return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) + std::abs(a.a - b.a);
    };
    for (int h = 0; h < 2; ++h) {
        double seam = 0, inner = 0;
        for (int y = h * half; y < (h + 1) * half; ++y) {
            seam += diff(w - 1, 0, y);
            for (int x = 1; x < w; ++x) inner += diff(x - 1, x, y);
        }
        seam /= half;
        inner /= static_cast<double>(half) * (w - 1);
        EXPECT_LE(seam, 2.0 * inner) << (h ? "night" : "day") << " half: seam " << seam << ", columns " << inner;
    }
    EXPECT_EQ(img.get_pixel(w / 3, 0).a, 0.0f) << "the sky above the roofs";
    EXPECT_EQ(img.get_pixel(w / 3, half / 2).a, 1.0f) << "the houses at the horizon";
}

}  // namespace
}  // namespace zk
