/*
 * Draws the live projectiles as one batch of small coloured boxes. The constructor builds a
 * multi-mesh with a fixed number of slots, and entering or leaving the tree adds it to or removes
 * it from the render world. Each update rewrites the slots from the front and then sets how many
 * are visible.
 */
#include "sim/scene/stand_in_shots.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/gfx/material.h"
#include "engine/gfx/multi_mesh.h"
#include "engine/gfx/primitive_mesh.h"
#include "engine/gfx/render_world.h"
#include "engine/gfx/view_3d.h"

namespace zk {

namespace {

glm::vec4 colour_of(Name kind) {
    if (kind == nm::teargas) return {0.85f, 0.9f, 0.35f, 1.0f};
    if (kind == nm::smoke) return {0.9f, 0.9f, 0.92f, 1.0f};
    if (kind == nm::bottle) return {0.25f, 0.6f, 0.3f, 1.0f};
    if (kind == nm::brick) return {0.7f, 0.3f, 0.2f, 1.0f};
    return {0.45f, 0.42f, 0.4f, 1.0f};  // rock
}

}  // namespace

StandInShots::StandInShots(engine::RenderWorld* world)
    : Node("Shots"), _world(world ? world : &engine::View3D::main().world) {
    auto mat = std::make_shared<engine::StandardMaterial>();
    mat->vertex_color_use_as_albedo = true;
    auto mm = std::make_shared<engine::MultiMesh>();
    mm->mesh = std::make_shared<engine::Mesh>();
    mm->mesh->add_surface(engine::PrimitiveMesh::box(glm::vec3(0.22f)), mat);
    mm->use_colors = true;
    mm->set_instance_count(MAX_SHOTS);
    mm->set_visible_instance_count(0);
    // The instances move every update, so one fixed box wide enough for the field is supplied as
    // their bounds.
    engine::Aabb box;
    box.grow(glm::vec3(-2000.0f, -10.0f, -2000.0f));
    box.grow(glm::vec3(2000.0f, 60.0f, 2000.0f));
    mm->set_custom_aabb(box);
    _mm = std::make_shared<engine::MultiMeshInstance>();
    _mm->multimesh = mm;
    _mm->cast_shadow = false;
}

StandInShots::~StandInShots() = default;

void StandInShots::_enter_tree() { _world->add(_mm); }

void StandInShots::_exit_tree() { _world->remove(_mm.get()); }

void StandInShots::update(const std::vector<Proj>& projectiles) {
    engine::MultiMesh& mm = *_mm->multimesh;
    int n = 0;
    for (const Proj& p : projectiles) {
        // Skipped projectiles use up no slot, so the visible ones stay packed in 0 to n-1.
        if (p.done || n >= MAX_SHOTS) continue;
        // The lift of 0.11 is half the 0.22 box, which puts its underside at p.pos.
        mm.set_instance_transform(n, glm::translate(glm::mat4(1.0f), glm::vec3(p.pos) + glm::vec3(0.0f, 0.11f, 0.0f)));
        mm.set_instance_color(n, colour_of(p.kind));
        n++;
    }
    mm.set_visible_instance_count(n);
}

int StandInShots::shown() const { return _mm->multimesh->visible_instance_count(); }

}  // namespace zk
