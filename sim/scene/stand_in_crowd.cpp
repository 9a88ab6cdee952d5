/*
 * Keeps a table of character slots and draws bodies from it. Spawning hands out a slot index, and
 * the setters merely store position, animation and marking there; flush later turns the table into
 * instance transforms and colours, one multi-mesh per group. A change is therefore seen after the
 * next flush. Freed indices wait in a list and are reused before the table grows.
 */
#include "sim/scene/stand_in_crowd.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/gfx/material.h"
#include "engine/gfx/multi_mesh.h"
#include "engine/gfx/primitive_mesh.h"
#include "engine/gfx/render_world.h"
#include "engine/gfx/view_3d.h"
#include "sim/names.h"

namespace zk {

namespace {

constexpr float BODY_R = 0.26f, BODY_H = 1.7f;

const glm::vec4 POLICE_BLUE{0.16f, 0.32f, 0.9f, 1.0f};
const glm::vec4 CALM{0.88f, 0.5f, 0.32f, 1.0f};       // standing, walking, chanting
const glm::vec4 RIOTING{0.9f, 0.18f, 0.12f, 1.0f};    // throwing, striking
const glm::vec4 RUNNING{0.98f, 0.58f, 0.16f, 1.0f};
const glm::vec4 COUGHING{0.58f, 0.78f, 0.3f, 1.0f};
const glm::vec4 ARRESTED{0.96f, 0.88f, 0.2f, 1.0f};
const glm::vec4 DOWNED{0.32f, 0.28f, 0.28f, 1.0f};
const glm::vec4 SELECTED{0.36f, 1.0f, 0.54f, 1.0f};  // the selection frame's #5dff8a

void paint(engine::MeshData& d, float shade) {
    d.colors.assign(d.positions.size(), glm::vec4(shade, shade, shade, 1.0f));
}

// A standing body along +y from the feet, with a marker in front (+z) that shows the facing:
// a shield for officers, a face for protesters.
engine::MeshData body(bool police) {
    engine::MeshData d = engine::PrimitiveMesh::capsule(BODY_R, BODY_H, 10, 4);
    paint(d, 1.0f);
    // Raises the capsule by half its height, 0.85, so that y = 0 is at the feet. The placing,
    // kneeling and scaling steps below count on that origin.
    for (glm::vec3& p : d.positions) p.y += BODY_H * 0.5f;
    engine::MeshData front = police ? engine::PrimitiveMesh::box({0.62f, 0.9f, 0.07f})
                                    : engine::PrimitiveMesh::box({0.2f, 0.12f, 0.12f});
    paint(front, police ? 0.55f : 0.45f);
    // The shield's centre sits at z = 0.34 and its half thickness is 0.035, so its back at 0.305
    // clears the body's radius of 0.26.
    const glm::vec3 at = police ? glm::vec3(0.0f, 0.9f, BODY_R + 0.08f) : glm::vec3(0.0f, 1.5f, BODY_R);
    d.append(front, glm::translate(glm::mat4(1.0f), at));
    return d;
}

glm::vec4 colour_of(int group, Name anim) {
    using namespace nm;
    // Tested before the group, so a downed officer gets the downed colour and not blue. Group 0
    // below is POLICE.
    if (anim == lie || anim == fall) return DOWNED;
    if (group == 0) return POLICE_BLUE;
    if (anim == cuffed_walk || anim == cuffed_idle || anim == kneel) return ARRESTED;
    if (anim == throw_ || anim == strike) return RIOTING;
    if (anim == cough || anim == cough_knees) return COUGHING;
    if (anim == run) return RUNNING;
    return CALM;
}

}  // namespace

StandInCrowd::StandInCrowd(engine::RenderWorld* world)
    : Node("Crowd"), _world(world ? world : &engine::View3D::main().world) {
    _slots.reserve(MAX_SLOTS);
    auto mat = std::make_shared<engine::StandardMaterial>();
    mat->vertex_color_use_as_albedo = true;
    mat->roughness = 0.85f;
    for (int g = 0; g < GROUPS; g++) {
        auto mm = std::make_shared<engine::MultiMesh>();
        mm->mesh = std::make_shared<engine::Mesh>();
        engine::MeshData d = body(g == POLICE);
        // Scaling about the feet keeps them on the ground while the height drops from 1.7 to about
        // 1.58.
        if (g == FEMALE)
            for (glm::vec3& p : d.positions) p *= 0.93f;
        mm->mesh->add_surface(std::move(d), mat);
        mm->use_colors = true;
        // Each group gets room for the full slot count, since all the characters may be of one
        // group. None is shown until flush sets the real number.
        mm->set_instance_count(MAX_SLOTS);
        mm->set_visible_instance_count(0);
        engine::Aabb box;
        // Wide fixed bounds, so they need no update as the bodies move.
        box.grow(glm::vec3(-2000.0f, -10.0f, -2000.0f));
        box.grow(glm::vec3(2000.0f, 10.0f, 2000.0f));
        mm->set_custom_aabb(box);
        _mm[g] = std::make_shared<engine::MultiMeshInstance>();
        _mm[g]->multimesh = mm;
    }
}

StandInCrowd::~StandInCrowd() = default;

void StandInCrowd::_enter_tree() {
    for (auto& m : _mm) _world->add(m);
}

void StandInCrowd::_exit_tree() {
    for (auto& m : _mm) _world->remove(m.get());
}

int StandInCrowd::group_of(Name kind) {
    if (kind == nm::police) return POLICE;
    return kind == nm::protester_female ? FEMALE : MALE;
}

engine::Json StandInCrowd::police_look(const engine::Json& /*look_record*/, engine::Rng& /*rng*/) {
    return engine::Json::object();
}

engine::Json StandInCrowd::random_protester_look(Name /*kind*/, engine::Rng& /*rng*/) {
    return engine::Json::object();
}

// Takes the most recently freed index first, then a new one, and returns -1 once all 2048 are in
// use. The setters and despawn ignore -1, so a caller may pass it on.
int StandInCrowd::spawn(Name kind, const engine::Json& /*look*/) {
    int slot = -1;
    if (!_free.empty()) {
        slot = _free.back();
        _free.pop_back();
    } else if (static_cast<int>(_slots.size()) < MAX_SLOTS) {
        slot = static_cast<int>(_slots.size());
        _slots.emplace_back();
    } else {
        return -1;
    }
    // Overwrites the whole slot, so a reused index keeps no pose or marking from its last holder.
    _slots[slot] = Slot{true, group_of(kind), V3(0.0), 0.0, nm::idle, false};
    _live++;
    return slot;
}

void StandInCrowd::despawn(int slot) {
    // The used test makes a second despawn do nothing; otherwise the index would enter the free
    // list twice and two characters would share it.
    if (slot < 0 || slot >= static_cast<int>(_slots.size()) || !_slots[slot].used) return;
    _slots[slot].used = false;
    _free.push_back(slot);
    _live--;
}

void StandInCrowd::set_xform(int slot, V3 pos, double yaw) {
    if (slot < 0 || slot >= static_cast<int>(_slots.size())) return;
    _slots[slot].pos = pos;
    _slots[slot].yaw = yaw;
}

void StandInCrowd::set_anim(int slot, Name anim, double /*t*/) {
    if (slot < 0 || slot >= static_cast<int>(_slots.size())) return;
    _slots[slot].anim = anim;
}

void StandInCrowd::set_marked(int slot, bool on) {
    if (slot < 0 || slot >= static_cast<int>(_slots.size())) return;
    _slots[slot].marked = on;
}

void StandInCrowd::flush() {
    std::array<int, GROUPS> n{};
    for (const Slot& s : _slots) {
        if (!s.used) continue;
        glm::mat4 m = glm::translate(glm::mat4(1.0f), glm::vec3(s.pos));
        m = glm::rotate(m, static_cast<float>(s.yaw), glm::vec3(0, 1, 0));
        if (s.anim == nm::lie || s.anim == nm::fall) {
            // Lying along the facing, head forward.
            m = glm::translate(m, glm::vec3(0.0f, BODY_R, -BODY_H * 0.5f));
            // Applied to the body before the shift above: the turn lays +y along +z, then the
            // shift centres the length on the position and lifts the axis by the body's radius.
            m = glm::rotate(m, glm::half_pi<float>(), glm::vec3(1, 0, 0));
        } else if (s.anim == nm::kneel || s.anim == nm::cough_knees) {
            // Squashes towards the feet, so the height falls from 1.7 to about 1.05 and the body
            // stays on the ground.
            m = glm::scale(m, glm::vec3(1.0f, 0.62f, 1.0f));
        }
        engine::MultiMesh& mm = *_mm[s.group]->multimesh;
        // Instances are packed per group, so an instance index is not a slot index: slots police,
        // male, police become police 0, male 0, police 1.
        const int i = n[s.group]++;
        mm.set_instance_transform(i, m);
        const glm::vec4 c = colour_of(s.group, s.anim);
        // Marking blends 65% towards the selection colour, so the state still tints the result.
        // Downed bodies keep their own colour.
        mm.set_instance_color(i, s.marked && c != DOWNED ? glm::mix(c, SELECTED, 0.65f) : c);
    }
    // Also set for a group that had no bodies this time; its count of 0 hides the instances left
    // from the last flush.
    for (int g = 0; g < GROUPS; g++) _mm[g]->multimesh->set_visible_instance_count(n[g]);
}

}  // namespace zk
