// The armory's drone model: its shared mesh, painting from a look or the look service, rotor
// spin, where the corner lights sit, and the geometry kit's facing rule.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/gfx/material.h"
#include "engine/gfx/mesh.h"
#include "engine/gfx/render_world.h"
#include "engine/scene/scene_tree.h"
#include "engine/ui/rich_label.h"
#include "services/loadout.h"
#include "sim/scene/drone_geo.h"
#include "sim/scene/drone_model.h"

namespace zk {
namespace {

using engine::Json;

// Reads a float from the drone's own material. The name must belong to a parameter that is already
// set and holds a float, as both lookups are dereferenced directly.
float param(const DroneModel& d, const char* name) { return *d.mat->get_shader_parameter(name)->get<float>(); }

// The mesh is compared by pointer: two builds are separate nodes around one mesh, so whatever
// differs between drones has to live in the material that paint fills.
TEST(DroneModel, BuildsShareOneMeshAndPaintTakesTheFinish) {
    engine::RenderWorld world;
    auto a = DroneModel::build(2, &world), b = DroneModel::build(2, &world);
    EXPECT_NE(a.get(), b.get());
    EXPECT_EQ(a->mesh_instance->mesh, b->mesh_instance->mesh);
    EXPECT_EQ(a->mesh_instance->mesh->surface_count(), 2);
    EXPECT_EQ(a->name(), "Drone");

    // Only the finish is given, so the colour checked below is what a look without a body gets,
    // and the pattern stays switched off.
    a->paint({{"finish", "metal"}});
    EXPECT_NEAR(param(*a, "paint_rough"), 0.36f, 1e-6);
    EXPECT_NEAR(param(*a, "paint_metal"), 0.75f, 1e-6);
    EXPECT_EQ(*a->mat->get_shader_parameter("paint_col")->get<glm::vec3>(), glm::vec3(engine::parse_hex_color("#2b2f33")));
    EXPECT_EQ(param(*a, "use_pattern"), 0.0f);
    a->paint({{"finish", "chrome"}});  // not in the table: satin
    // The roughness is 0.56 and not the 0.36 left by the metal paint above: an unknown finish
    // falls back and does not keep the previous one.
    EXPECT_NEAR(param(*a, "paint_rough"), 0.56f, 1e-6);
}

TEST(DroneModel, PatternComesFromTheLookService) {
    engine::RenderWorld world;
    engine::SceneTree tree;
    auto* svc = tree.root()->emplace_child<Loadout>();
    // The tree takes over the new drone and returns a plain node pointer, hence the cast. The
    // drone has to be in the tree with the service before paint can get its pattern texture from
    // there.
    auto* d = static_cast<DroneModel*>(tree.root()->add_child(DroneModel::build(2, &world)));
    d->paint({{"pattern", "digital"}, {"body", "#3d4632"}});
    EXPECT_EQ(param(*d, "use_pattern"), 1.0f);
    EXPECT_TRUE(d->mat->get_shader_parameter("pattern_map"));
    EXPECT_EQ(svc->texture_cache_size(), 1u);
    // An empty look paints the service's own drone group.
    d->paint(Json::object());
    // The expected colour is read from the service's data, with #9dffd8 used if the group has no
    // scan entry.
    EXPECT_EQ(d->scan_color, glm::vec3(engine::parse_hex_color(svc->data()["drone"].value("scan", "#9dffd8"))));
    tree.root()->remove_child(d);
}

TEST(DroneModel, RotorsSpinAndWrapAfterSixtyFourTurns) {
    engine::RenderWorld world;
    auto d = DroneModel::build(2, &world);
    d->spin(1.0);
    EXPECT_NEAR(d->rotor_angle(), 40.0, 1e-9);
    d->spin(9.0);  // 400 rad
    d->spin(0.1);  // 404 rad: past 2 pi x 64
    // 64 turns are 402.12 rad, so 400 is still under the limit and 404 comes out as about 1.88.
    // Taking off whole turns keeps the angle small without moving the blades.
    EXPECT_NEAR(d->rotor_angle(), 404.0 - 2.0 * 3.14159265358979 * 64.0, 1e-6);
    EXPECT_NEAR(param(*d, "rotor_angle"), d->rotor_angle(), 1e-4);
}

// Quality 0 has a coarser mesh without the smallest parts; every quality turns its rotors at
// 40 rad/s and carries tangents for the normal maps of its body shader.
TEST(DroneModel, QualitiesShareTheRotorRateAndQualityZeroIsReduced) {
    engine::RenderWorld world;
    const auto full = DroneModel::mesh_of(2), low = DroneModel::mesh_of(0);
    EXPECT_EQ(DroneModel::mesh_of(1), full);
    ASSERT_NE(low, full);
    const engine::MeshData& f = full->surface(0).data;
    const engine::MeshData& l = low->surface(0).data;
    EXPECT_LT(l.positions.size() * 2, f.positions.size());
    // custom0 holds a part id for each vertex, so a part is in the mesh exactly when its id turns
    // up there.
    auto has_mat = [](const engine::MeshData& d, uint32_t id) {
        return std::find(d.custom0.begin(), d.custom0.end(), id) != d.custom0.end();
    };
    EXPECT_TRUE(has_mat(f, DroneModel::BEACON));
    EXPECT_FALSE(has_mat(l, DroneModel::BEACON));
    EXPECT_TRUE(has_mat(l, DroneModel::BLADE));
    for (const engine::MeshData* d : {&f, &l}) {
        ASSERT_EQ(d->tangents.size(), d->positions.size());
        // The w of a tangent is the sign of the bitangent, so it must be 1 or -1; the size check
        // before it makes index 0 valid to read.
        EXPECT_NEAR(std::abs(d->tangents[0].w), 1.0f, 1e-6f);
    }
    for (int q : {0, 1, 2}) {
        auto d = DroneModel::build(q, &world);
        EXPECT_EQ(d->spin_rate, DroneModel::ROTOR_RATE_ARMORY) << q;
    }
}

TEST(DroneModel, CornerLightsSitOnTheFrontArms) {
    const auto mesh = DroneModel::mesh_of(2);
    const engine::MeshData& body = mesh->surface(0).data;
    for (const auto& [id, at] : {std::pair{DroneModel::LED_L, glm::vec3(0.31f, 0.037f, 0.332f)},
                                 std::pair{DroneModel::LED_R, glm::vec3(0.31f, 0.037f, -0.332f)}}) {
        // A light's place is taken as the mean of the vertices that carry its id. Left and right
        // differ only in the sign of z.
        glm::vec3 sum(0.0f);
        int n = 0;
        for (size_t i = 0; i < body.positions.size(); i++)
            if (body.custom0[i] == uint32_t(id)) {
                sum += body.positions[i];
                n++;
            }
        ASSERT_GT(n, 0);
        EXPECT_LT(glm::length(sum / float(n) - at), 0.002f) << id;
    }
}

TEST(DroneGeo, TrianglesFaceAlongTheirNormalsAlsoWhenMirrored) {
    // The blade's matrix negates z, which turns triangles over. Edges (0,0,1) and (1,0,0) have the
    // cross product (0,1,0); mirrored, the first becomes (0,0,-1) and the product (0,-1,0), while
    // an upward normal stays upward. xformed must therefore swap the corner order when it mirrors.
    const DroneGeo shapes[] = {DroneGeo::box(1, 2, 3, 2), DroneGeo::rbox(0.3f, 0.1f, 0.2f, 3, 0.03f),
                               DroneGeo::cyl(0.03f, 0.02f, 0.05f, 12), DroneGeo::sphere(1, 12, 8),
                               DroneGeo::tube({0, 0, 0}, {0.2f, 0.1f, 0.3f}, 0.01f, 8),
                               DroneGeo::blade(0.19f, 10).xformed(glm::mat4(glm::vec4(1, 0, 0, 0), glm::vec4(0, 1, 0, 0),
                                                                            glm::vec4(0, 0, -1, 0), glm::vec4(0, 0, 0, 1)))};
    for (const DroneGeo& g : shapes) {
        ASSERT_GT(g.corners(), 0u);
        int against = 0;
        for (size_t i = 0; i + 2 < g.corners(); i += 3) {
            // Corners come in threes without an index list. The cross product gives the side the
            // winding faces, and the sum of the corner normals the side the surface should face.
            // The small negative limit lets triangles without area pass.
            const glm::vec3 rh = glm::cross(g.pos[i + 1] - g.pos[i], g.pos[i + 2] - g.pos[i]);
            if (glm::dot(rh, g.nrm[i] + g.nrm[i + 1] + g.nrm[i + 2]) < -1e-9f) against++;
        }
        EXPECT_EQ(against, 0);
    }
}

}  // namespace
}  // namespace zk
