/*
 * Draws the truck as two vertex-coloured meshes, a body and a turret, built once in the
 * constructor. Entering the tree adds both to the render world and leaving it removes them. Each
 * update copies the cannon's active state into their visibility and, while it is active, poses the
 * body first and the turret from the body's matrix.
 */
#include "sim/scene/stand_in_truck.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/gfx/material.h"
#include "engine/gfx/primitive_mesh.h"
#include "engine/gfx/render_world.h"
#include "engine/gfx/view_3d.h"
#include "sim/water_cannon.h"

namespace zk {

namespace {

// The truck's footprint is 3.2 x 8.6 m; its front faces its yaw (+z of its own frame).
constexpr float WIDTH = 2.8f, LENGTH = 8.4f;
constexpr float TURRET_Y = 3.3f, TURRET_Z = 1.2f;

// Gives every vertex the same colour, then bakes the placement into the vertices, so differently
// coloured boxes can be appended into one mesh with one material.
engine::MeshData coloured(engine::MeshData d, const glm::vec4& c, const glm::mat4& at) {
    d.colors.assign(d.positions.size(), c);
    engine::MeshData out;
    out.append(d, at);
    return out;
}

std::shared_ptr<engine::MeshInstance> instance(engine::MeshData d) {
    auto mat = std::make_shared<engine::StandardMaterial>();
    mat->vertex_color_use_as_albedo = true;
    mat->roughness = 0.6f;
    auto mesh = std::make_shared<engine::Mesh>();
    mesh->add_surface(std::move(d), mat);
    auto mi = std::make_shared<engine::MeshInstance>();
    mi->mesh = mesh;
    // Hidden until the first update with an active cannon, since no pose is known before that.
    mi->visible = false;
    return mi;
}

}  // namespace

StandInTruck::StandInTruck(engine::RenderWorld* world)
    : Node("Truck"), _world(world ? world : &engine::View3D::main().world) {
    const glm::vec4 olive{0.3f, 0.36f, 0.26f, 1.0f}, glass{0.2f, 0.26f, 0.32f, 1.0f}, steel{0.5f, 0.52f, 0.55f, 1.0f};
    // With LENGTH 8.4 the tank is 6.2 long and spans z -4.2 to 2.0; the cab below spans 2.0 to
    // 4.2, so they meet without overlap.
    engine::MeshData body = coloured(engine::PrimitiveMesh::box({WIDTH, 2.2f, LENGTH - 2.2f}), olive,
                                     glm::translate(glm::mat4(1.0f), {0.0f, 1.7f, -1.1f}));
    body.append(coloured(engine::PrimitiveMesh::box({WIDTH, 2.4f, 2.2f}), glass,
                         glm::translate(glm::mat4(1.0f), {0.0f, 1.6f, LENGTH * 0.5f - 1.1f})));
    _body = instance(std::move(body));
    engine::MeshData turret = coloured(engine::PrimitiveMesh::box({0.9f, 0.5f, 0.9f}), steel, glm::mat4(1.0f));
    turret.append(coloured(engine::PrimitiveMesh::box({0.18f, 0.18f, 1.6f}), steel,
                           glm::translate(glm::mat4(1.0f), {0.0f, 0.1f, 1.0f})));
    _turret = instance(std::move(turret));
}

StandInTruck::~StandInTruck() = default;

void StandInTruck::_enter_tree() {
    _world->add(_body);
    _world->add(_turret);
}

void StandInTruck::_exit_tree() {
    _world->remove(_body.get());
    _world->remove(_turret.get());
}

bool StandInTruck::shown() const { return _body->visible; }

void StandInTruck::update(const WaterCannon& wc, double y) {
    _body->visible = _turret->visible = wc.active();
    if (!wc.active()) return;
    // wc.pos is a ground-plane point, so its y goes to world z and the height comes from the
    // separate argument.
    glm::mat4 m = glm::translate(glm::mat4(1.0f), glm::vec3(wc.pos.x, y, wc.pos.y));
    m = glm::rotate(m, static_cast<float>(wc.yaw), glm::vec3(0, 1, 0));
    _body->transform = m;
    // The turret turns with the jet.
    const glm::mat4 t = glm::translate(m, glm::vec3(0.0f, TURRET_Y, TURRET_Z));
    // Built on the body's matrix, so head_yaw counts relative to the truck's own yaw.
    _turret->transform = glm::rotate(t, static_cast<float>(wc.head_yaw), glm::vec3(0, 1, 0));
}

}  // namespace zk
