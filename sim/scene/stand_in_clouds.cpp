/*
 * Draws clouds with a fixed pool of unit domes made once in the constructor. The node lends the
 * domes to its render world while it is in the tree, and update then reshapes them by setting
 * visibility, transform and colour. Cloud i uses dome i and material i, so the two vectors must
 * stay the same length and order.
 */
#include "sim/scene/stand_in_clouds.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/gfx/material.h"
#include "engine/gfx/primitive_mesh.h"
#include "engine/gfx/render_world.h"
#include "engine/gfx/view_3d.h"

namespace zk {

namespace {

constexpr double FADE = 2.0;      // seconds of fading at the end of a cloud
constexpr float HEIGHT = 0.35f;   // dome height per metre of radius
const glm::vec4 GAS{0.86f, 0.9f, 0.62f, 0.42f};
const glm::vec4 SMOKE{0.86f, 0.86f, 0.88f, 0.6f};

}  // namespace

StandInClouds::StandInClouds(engine::RenderWorld* world)
    : Node("Clouds"), _world(world ? world : &engine::View3D::main().world) {
    auto mesh_data = engine::PrimitiveMesh::sphere(1.0f, 20, 6, true);
    // Each dome has its own material because colour and fade differ per cloud; the vertex data is
    // the same for all.
    for (int i = 0; i < MAX_CLOUDS; i++) {
        auto mat = std::make_shared<engine::UnshadedMaterial>();
        mat->blend = true;
        auto mesh = std::make_shared<engine::Mesh>();
        mesh->add_surface(mesh_data, mat);
        auto mi = std::make_shared<engine::MeshInstance>();
        mi->mesh = mesh;
        mi->cast_shadow = false;
        mi->visible = false;
        _domes.push_back(mi);
        _mats.push_back(mat);
    }
}

StandInClouds::~StandInClouds() = default;

void StandInClouds::_enter_tree() {
    for (auto& d : _domes) _world->add(d);
}

void StandInClouds::_exit_tree() {
    for (auto& d : _domes) _world->remove(d.get());
}

void StandInClouds::update(const std::vector<Cloud>& clouds, double now) {
    const size_t n = std::min(clouds.size(), _domes.size());
    for (size_t i = 0; i < _domes.size(); i++) _domes[i]->visible = i < n;
    for (size_t i = 0; i < n; i++) {
        const Cloud& c = clouds[i];
        const float r = static_cast<float>(c.r);
        // The unit dome is stretched by the radius, so a radius of 4 gives a height of 1.4.
        _domes[i]->transform = glm::scale(glm::translate(glm::mat4(1.0f), glm::vec3(c.p.x, 0.0, c.p.y)),
                                          glm::vec3(r, r * HEIGHT, r));
        glm::vec4 col = c.kind == nm::smoke ? SMOKE : GAS;
        // With 0.5 s left the factor is 0.25, taking smoke from alpha 0.6 to 0.15. Past the end it
        // clamps to 0.
        col.a *= static_cast<float>(std::clamp((c.until - now) / FADE, 0.0, 1.0));
        _mats[i]->color = col;
    }
}

int StandInClouds::shown() const {
    int k = 0;
    for (const auto& d : _domes) k += d->visible ? 1 : 0;
    return k;
}

}  // namespace zk
