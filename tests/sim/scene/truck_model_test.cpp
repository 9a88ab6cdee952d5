// The water-cannon truck assembled by part name: placement of its parts and pivots, shared
// private materials, paint from the look record and the alternating strobes.
#include <gtest/gtest.h>

#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/gfx/material.h"
#include "engine/gfx/primitive_mesh.h"
#include "engine/gfx/render_world.h"
#include "services/loadout.h"
#include "sim/scene/truck_model.h"

namespace zk {
namespace {

engine::RenderWorld world;

// A tiny model: a body with two "paint_wc" surfaces, a head, and the wheel either as a
// vehicle-wheel node (mesh in its first mesh child) or as a mesh node itself.
struct Fixture {
    ModelFile file;
    std::shared_ptr<engine::StandardMaterial> paint = std::make_shared<engine::StandardMaterial>();
    std::shared_ptr<engine::StandardMaterial> other = std::make_shared<engine::StandardMaterial>();

    explicit Fixture(bool wheel_node, bool with_body = true) {
        file.material_names[paint.get()] = "paint_wc";
        file.material_names[other.get()] = "wc_glass";
        auto body = std::make_shared<engine::Mesh>();
        body->add_surface(engine::PrimitiveMesh::box({1, 1, 1}), paint);
        body->add_surface(engine::PrimitiveMesh::box({1, 1, 1}), other);
        body->add_surface(engine::PrimitiveMesh::box({1, 1, 1}), paint);
        auto wheel = std::make_shared<engine::Mesh>();
        wheel->add_surface(engine::PrimitiveMesh::box({1, 1, 1}), other);
        file.root.name = "scene";
        if (with_body) file.root.children.push_back({"wc_body", false, body, {}});
        file.root.children.push_back({"wc_head", false, body, {}});
        if (wheel_node) {
            ModelFile::Node w{"wc", true, nullptr, {}};
            w.children.push_back({"collider", false, nullptr, {}});
            w.children.push_back({"tyre", false, wheel, {}});
            file.root.children.push_back(std::move(w));
        } else {
            file.root.children.push_back({"wc", false, wheel, {}});
        }
    }
};

int count_parts(const TruckModel& t, const std::string& name) {
    int n = 0;
    for (const auto& p : t.parts()) n += p.name == name ? 1 : 0;
    return n;
}

TEST(TruckModel, PartsAreTakenByNameAndTheBodyIsRequired) {
    for (bool wheel_node : {true, false}) {
        Fixture f(wheel_node);
        auto t = TruckModel::build_from(&f.file, &world);
        ASSERT_TRUE(t);
        EXPECT_EQ(count_parts(*t, "wc"), 6) << "wheel node " << wheel_node;
        EXPECT_EQ(count_parts(*t, "wc_barrel"), 0);  // missing: left out, the pivot stays
    }
    Fixture no_body(true, false);
    EXPECT_FALSE(TruckModel::build_from(&no_body.file, &world));
    EXPECT_FALSE(TruckModel::build_from(nullptr, &world));
    // The code-built stand-in has every part.
    auto full = TruckModel::build(&world);
    ASSERT_TRUE(full);
    EXPECT_EQ(full->parts().size(), 9u);
    EXPECT_EQ(full->mats.size(), TruckModel::PAINTED().size());
}

TEST(TruckModel, PlacementAndAim) {
    Fixture f(true);
    auto t = TruckModel::build_from(&f.file, &world);
    const glm::mat4 at = glm::rotate(glm::translate(glm::mat4(1.0f), {10.0f, 0.0f, 5.0f}), 1.0f, glm::vec3(0, 1, 0));
    t->place(at, 0.5, 0.3);
    // The turret stands 0.3 + 1.2 m ahead of the root and 3.12 m up; it turns by head yaw + yaw.
    const glm::vec3 fwd(std::sin(1.0f), 0.0f, std::cos(1.0f));
    const glm::vec3 tp = glm::vec3(t->turret[3]);
    EXPECT_NEAR(glm::distance(tp, glm::vec3(10.0f, 3.12f, 5.0f) + fwd * 1.5f), 0.0f, 1e-4f);
    const glm::vec3 tz = glm::vec3(t->turret[2]);
    EXPECT_NEAR(std::atan2(tz.x, tz.z), 1.5f, 1e-4f);
    // A positive pitch raises the barrel.
    EXPECT_NEAR(glm::vec3(t->pitch[2]).y, std::sin(0.3f), 1e-4f);
    // Wheels: front axle first, -x side mirrored.
    const auto& wheels = t->parts();
    int k = 0;
    for (const auto& p : wheels) {
        if (p.name != "wc") continue;
        const glm::vec3 pos(p.local[3]);
        EXPECT_FLOAT_EQ(pos.z, TruckModel::AXLES[k / 2]);
        EXPECT_FLOAT_EQ(pos.x, k % 2 == 0 ? -TruckModel::WHEEL_X : TruckModel::WHEEL_X);
        EXPECT_FLOAT_EQ(p.local[0].x, k % 2 == 0 ? -1.0f : 1.0f);
        k++;
    }
    EXPECT_EQ(k, 6);
}

TEST(TruckModel, PaintedNamesShareOnePrivateCopy) {
    Fixture f(true);
    auto t = TruckModel::build_from(&f.file, &world);
    ASSERT_EQ(t->mats.size(), 1u);  // "wc_glass" is not painted
    const auto& body = *t->parts().front().node;
    ASSERT_EQ(body.surface_override.size(), 3u);
    EXPECT_EQ(body.surface_override[0], body.surface_override[2]);
    EXPECT_EQ(body.surface_override[0], t->mats["paint_wc"]);
    EXPECT_NE(body.surface_override[0].get(), f.paint.get());
    EXPECT_EQ(body.surface_override[1], nullptr);
    t->mats["paint_wc"]->albedo_color = {1, 0, 0, 1};
    EXPECT_EQ(f.paint->albedo_color, glm::vec4(1.0f));  // the model's own material is unchanged
}

TEST(TruckModel, PaintFollowsTheLookRecord) {
    auto t = TruckModel::build(&world);
    Loadout look;
    engine::Json data = look.data();
    data["truck"] = {{"body", "#ff0000"}, {"trim", "#00ff00"}, {"roof", "#0000ff"}, {"stripe", "#ffff00"},
                     {"lights", "#ff8800"}, {"pattern", "solid"}, {"finish", "no_such_finish"}};
    look.set_data(data);
    t->paint(&look);
    EXPECT_EQ(t->mats["paint_wc"]->albedo_color, glm::vec4(1, 0, 0, 1));
    EXPECT_EQ(t->mats["wc_white"]->albedo_color, glm::vec4(1, 0, 0, 1));
    EXPECT_EQ(t->mats["wc_frame"]->albedo_color, glm::vec4(0, 1, 0, 1));
    EXPECT_EQ(t->mats["paint_wc_roof"]->albedo_color, glm::vec4(0, 0, 1, 1));
    EXPECT_EQ(t->mats["wc_blue"]->albedo_color, glm::vec4(1, 1, 0, 1));
    EXPECT_EQ(t->mats["paint_wc"]->albedo_texture, t->maps["paint_wc"]);
    const Loadout::Finish& fin = Loadout::finish_of("no_such_finish");
    EXPECT_FLOAT_EQ(t->mats["paint_wc"]->roughness, static_cast<float>(fin.r));
    EXPECT_NEAR(t->mats["wc_strobe_a"]->emission.g, 0x88 / 255.0f, 1e-6f);
    // A pattern shows untinted in its own colours.
    data["truck"]["pattern"] = "urban";
    look.set_data(data);
    t->paint(&look);
    EXPECT_EQ(t->mats["paint_wc"]->albedo_color, glm::vec4(1.0f));
    EXPECT_TRUE(t->mats["paint_wc"]->albedo_texture);
}

TEST(TruckModel, StrobesTakeTurns) {
    auto t = TruckModel::build(&world);
    struct Case {
        double t;
        float a, b;
    } cases[] = {{0.0, 4.0f, 0.05f}, {0.5, 0.05f, 4.0f}, {0.95, 4.0f, 0.05f}};
    for (const Case& c : cases) {
        t->strobe(c.t);
        EXPECT_EQ(t->mats["wc_strobe_a"]->emission_energy, c.a) << c.t;
        EXPECT_EQ(t->mats["wc_strobe_b"]->emission_energy, c.b) << c.t;
    }
}

}  // namespace
}  // namespace zk
