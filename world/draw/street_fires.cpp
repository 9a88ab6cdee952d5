/*
 * Draws street fires as four instanced layers plus a few point lights that move to the lit spots
 * nearest the camera. setup builds the instances and lights, and has to run before the node enters
 * the tree, because entering adds only what exists by then. The calls that start, weaken or put
 * out a fire change just the strength and steam arrays and set a dirty flag. update then fades the
 * steam, uploads both values to the instances if the flag is set, and at intervals reassigns the
 * lights, whose flicker it computes on each call.
 */
#include "world/draw/street_fires.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <numeric>

#include "engine/core/rng.h"
#include "engine/gfx/camera.h"
#include "engine/gfx/material.h"
#include "engine/gfx/multi_mesh.h"
#include "engine/gfx/primitive_mesh.h"
#include "engine/gfx/render_world.h"
#include "engine/gfx/view_3d.h"

namespace zk {

namespace {

// A fixed seed: the same spots and fx give the same arrangement on each run.
constexpr uint64_t SEED = 9091;
constexpr double NEAR_START = 3.0;  // metres: start_fire reaches the nearest spot within this
constexpr double REACH_GROW = 0.6;  // metres added to an extinguish radius
constexpr float RESTART = 0.3f;     // strength of a fire that flares up again
constexpr float STEAM_PUFF = 0.5f;
constexpr float STEAM_FADE = 0.35f;  // per second
constexpr float LIGHT_RANGE = 7.0f, LIGHT_ENERGY = 1.6f;
constexpr float LIT_MIN = 0.05f;  // weaker fires carry no light

struct LayerDesc {
    const char* name;
    const char* shader;
    int mode;  // -1: the glow's uniforms instead
    int priority;
};
// The rows must stay in the order of the layer constants, since setup fills its list by row and
// then indexes it with FLAMES, EMBERS, SMOKE and GLOW.
constexpr LayerDesc LAYERS[4] = {{"Flames", "world/shaders/fire_add.glsl", 0, 3},
                                 {"Embers", "world/shaders/fire_add.glsl", 1, 3},
                                 {"Smoke", "world/shaders/fire_smoke.glsl", 2, 2},
                                 {"Glow", "world/shaders/glow.glsl", -1, 1}};

// Flames are stretched to 1.3 x 1.7 m on their bottom edge by their shader.
engine::MeshData layer_mesh(int l) {
    if (l == StreetFires::GLOW) return engine::PrimitiveMesh::plane({2.0f, 2.0f});
    return engine::PrimitiveMesh::quad({1.0f, 1.0f});
}

// Squared distance on the ground plane. Height is ignored, so callers compare against a squared
// radius.
double ground_dist_sq(const LayoutFire& f, const V3& p) {
    const double dx = f.x - p.x, dz = f.z - p.z;
    return dx * dx + dz * dz;
}

}  // namespace

StreetFires::StreetFires(engine::RenderWorld* world)
    : Node("StreetFires"), _world(world ? world : &engine::View3D::main().world) {}

StreetFires::~StreetFires() = default;

void StreetFires::_enter_tree() {
    for (auto& l : _layers) _world->add(l);
    for (auto& l : _lights) _world->add(l);
}

void StreetFires::_exit_tree() {
    for (auto& l : _layers) _world->remove(l.get());
    for (auto& l : _lights) _world->remove(l.get());
}

// Instances that one spot owns in a layer. Spot i holds the indices from i * per_spot on, and
// setup and upload both rely on that layout.
int StreetFires::per_spot(int layer) const {
    switch (layer) {
        case FLAMES:
            return _fl_n;
        case EMBERS:
            return _em_n;
        case SMOKE:
            return _pu_n;
        default:
            return 1;
    }
}

const engine::MultiMeshInstance* StreetFires::layer(int l) const {
    return l < static_cast<int>(_layers.size()) ? _layers[static_cast<size_t>(l)].get() : nullptr;
}

void StreetFires::setup(const std::vector<LayoutFire>& spots, int fx, bool real_lights) {
    // Spots beyond MAXF are dropped. assign_lights depends on this, as its index array has room
    // for MAXF entries.
    _spots.assign(spots.begin(), spots.begin() + std::min<size_t>(spots.size(), MAXF));
    // Has to come before the instance counts are set below, which use these numbers.
    if (fx <= 0) {
        _fl_n = 4;
        _em_n = 6;
        _pu_n = 10;
    }
    _strength.assign(_spots.size(), 1.0f);
    _steam.assign(_spots.size(), 0.0f);
    // Without spots no layers or lights exist; update and start_fire return early in the same
    // case.
    if (_spots.empty()) return;

    engine::Rng rng(SEED);
    auto u = [&rng] { return static_cast<float>(rng.randf()); };
    const int n = static_cast<int>(_spots.size());
    std::vector<engine::MultiMesh*> mm;
    for (int l = 0; l < 4; l++) {
        const LayerDesc& d = LAYERS[l];
        auto mat = std::make_shared<engine::ShaderMaterial>(engine::Shader::load(d.shader));
        if (d.mode >= 0) {
            mat->set_shader_parameter("mode", d.mode);
        } else {
            mat->set_shader_parameter("profile", 2);
            mat->set_shader_parameter("opacity", 0.55f);
            mat->set_shader_parameter("color", glm::vec4(1.0f));
        }
        mat->set_shader_parameter("wind", glm::vec2(0.0f));
        mat->render_priority = d.priority;
        auto mesh = std::make_shared<engine::Mesh>();
        mesh->add_surface(layer_mesh(l), mat);
        auto m = std::make_shared<engine::MultiMesh>();
        m->mesh = mesh;
        m->use_custom_data = true;
        m->set_instance_count(n * per_spot(l));
        auto inst = std::make_shared<engine::MultiMeshInstance>();
        inst->multimesh = m;
        inst->cast_shadow = false;
        inst->tag = engine::DrawTag::Effects;
        _layers.push_back(inst);
        _mats.push_back(mat);
        mm.push_back(m.get());
    }

    engine::Aabb box;
    for (int i = 0; i < n; i++) {
        const LayoutFire& f = _spots[static_cast<size_t>(i)];
        const auto s = static_cast<float>(f.s);
        const auto x = static_cast<float>(f.x), y = static_cast<float>(f.y), z = static_cast<float>(f.z);
        const auto g = static_cast<float>(f.ground);
        box.grow(glm::vec3(x, y, z));
        for (int k = 0; k < _fl_n; k++) {
            // Each flame turns 2.4 radians (about 137.5 degrees) from the previous one, which
            // spreads them round the spot. The 1.7 per spot keeps neighbouring fires from looking
            // alike.
            const float a = 2.4f * k + 1.7f * i;
            // Flame 0 is the large one in the middle. It skips the draws for radius and scale, so
            // it uses two random numbers where the others use four; changing that would rearrange
            // everything after it.
            const float radius = k > 0 ? (0.14f + 0.1f * u()) * s : 0.0f;
            // Sinks the flame a little below the spot but keeps it 0.03 above the ground: with y =
            // 0.1, ground 0 and s = 1 the result is 0.03.
            const float h = std::max(g + 0.03f, y - (0.2f + 0.1f * u()) * s);
            const float scale = k == 0 ? 1.45f * s : s * (0.75f + 0.45f * u());
            const float phase = u();
            const glm::vec3 p(x + radius * std::cos(a), h, z + radius * std::sin(a));
            const int idx = i * _fl_n + k;
            mm[FLAMES]->set_instance_transform(
                idx, glm::scale(glm::translate(glm::mat4(1.0f), p), glm::vec3(scale)));
            // The four values are phase, strength, steam and size. upload later overwrites the
            // second and third and leaves the others as set here.
            mm[FLAMES]->set_instance_custom_data(idx, {phase, 1.0f, 0.0f, scale / 4.0f});
        }
        for (int k = 0; k < _em_n; k++) {
            const int idx = i * _em_n + k;
            mm[EMBERS]->set_instance_transform(idx, glm::translate(glm::mat4(1.0f), {x, y - 0.1f * s, z}));
            // Each ember gets a random phase within its own slice of the cycle, so they never
            // bunch up: with six embers, number 2 falls between 0.33 and 0.5.
            mm[EMBERS]->set_instance_custom_data(idx, {(k + u()) / _em_n, 1.0f, 0.0f, s / 4.0f});
        }
        for (int k = 0; k < _pu_n; k++) {
            const int idx = i * _pu_n + k;
            mm[SMOKE]->set_instance_transform(idx, glm::translate(glm::mat4(1.0f), {x, y, z}));
            mm[SMOKE]->set_instance_custom_data(idx, {(k + 0.6f * u()) / _pu_n, 1.0f, 0.0f, s / 4.0f});
        }
        mm[GLOW]->set_instance_transform(
            i, glm::scale(glm::translate(glm::mat4(1.0f), {x, g + 0.02f, z}), glm::vec3(2.6f * s)));
        // The glow keeps its strength in the first value, not the second, and upload treats it
        // separately for that reason.
        mm[GLOW]->set_instance_custom_data(i, {1.0f, u(), 0.0f, 0.0f});
    }
    // The instances of a smoke or ember layer share one point per spot, so the box is widened by
    // hand: 12 to the sides and below, 32 upwards.
    box.lo -= glm::vec3(12.0f);
    box.hi += glm::vec3(12.0f, 32.0f, 12.0f);
    for (engine::MultiMesh* m : mm) m->set_custom_aabb(box);

    if (real_lights) {
        for (int j = 0; j < std::min(MAX_LIGHTS, n); j++) {
            auto l = std::make_shared<engine::PointLight>();
            l->color = {1.0f, 0.55f, 0.22f};
            l->range = LIGHT_RANGE;
            l->energy = LIGHT_ENERGY;
            // Hidden until assign_lights gives the light a spot.
            l->visible = false;
            _lights.push_back(l);
        }
    }
}

void StreetFires::set_wind(const glm::vec2& w) {
    for (auto& m : _mats) m->set_shader_parameter("wind", w);
}

void StreetFires::start_fire(V3 pos) {
    if (_spots.empty()) return;
    size_t best = 0;
    // The strict comparison keeps the earlier spot when two are equally near.
    for (size_t i = 1; i < _spots.size(); i++)
        if (ground_dist_sq(_spots[i], pos) < ground_dist_sq(_spots[best], pos)) best = i;
    if (ground_dist_sq(_spots[best], pos) >= NEAR_START * NEAR_START) return;
    // Only ever raises the strength; a fire already at 0.3 or more is left as it is.
    if (_strength[best] < RESTART) {
        _strength[best] = RESTART;
        _dirty = true;
    }
}

// Works on all spots within reach, not just the nearest: r = 1 covers 1.6 on the ground. Steam
// rises even at a spot that is already out, and two quick puffs bring it to the cap of 1.
void StreetFires::extinguish(V3 pos, double r) {
    const double reach = r + REACH_GROW;
    for (size_t i = 0; i < _spots.size(); i++) {
        if (ground_dist_sq(_spots[i], pos) > reach * reach) continue;
        _strength[i] = 0.0f;
        _steam[i] = std::min(1.0f, _steam[i] + STEAM_PUFF);
        _dirty = true;
    }
}

void StreetFires::set_strength(int i, double v) {
    if (i < 0 || i >= spot_count()) return;
    const auto k = static_cast<size_t>(i);
    // Skips changes too small to be worth an upload. The comparison is with the stored value, so a
    // slow drift still gets through once it adds up to more than 0.02.
    if (std::abs(_strength[k] - v) <= 0.02) return;
    if (v < _strength[k]) _steam[k] = std::min(1.0f, _steam[k] + STEAM_PUFF);
    _strength[k] = static_cast<float>(v);
    _dirty = true;
}

// Uses zero as its limit, not LIT_MIN: a fire at 0.03 counts as lit but gets no light.
bool StreetFires::is_lit(int i) const {
    return i >= 0 && i < spot_count() && _strength[static_cast<size_t>(i)] > 0.0f;
}

void StreetFires::update(double dt, const engine::Camera3D* cam, double msec) {
    if (_spots.empty()) return;
    for (float& s : _steam) {
        if (s <= 0.0f) continue;
        // One puff of 0.5 is gone after about 1.4 seconds. The flag is also set on the step that
        // reaches zero, so the final value is uploaded too.
        s = std::max(0.0f, s - STEAM_FADE * static_cast<float>(dt));
        _dirty = true;
    }
    if (_dirty) {
        _dirty = false;
        upload();
    }
    _light_t -= dt;
    if (!_lights.empty() && _light_t <= 0.0) {
        // Restarted even without a camera; the next attempt then waits a full interval.
        _light_t = LIGHT_EVERY;
        if (cam) assign_lights(*cam);
    }
    for (auto& l : _lights) {
        if (!l->visible) continue;
        // Two sines of different speed keep the energy between 0.64 and 1.0 of its base, that is
        // 1.02 to 1.6. The light's x shifts the slower one, so lights at different x do not pulse
        // together.
        l->energy = LIGHT_ENERGY * static_cast<float>(0.82 + 0.12 * std::sin(0.009 * msec + l->position.x) +
                                                      0.06 * std::sin(0.023 * msec));
    }
}

void StreetFires::upload() {
    for (int l = 0; l < 4; l++) {
        engine::MultiMesh& mm = *_layers[static_cast<size_t>(l)]->multimesh;
        const int per = per_spot(l);
        for (int i = 0; i < spot_count(); i++)
            for (int k = 0; k < per; k++) {
                const int idx = i * per + k;
                // Read, change and write back: the phase and size from setup have to survive.
                glm::vec4 c = mm.instance_custom_data(idx);
                if (l == GLOW) {
                    c.x = _strength[static_cast<size_t>(i)];
                } else {
                    c.y = _strength[static_cast<size_t>(i)];
                    c.z = _steam[static_cast<size_t>(i)];
                }
                mm.set_instance_custom_data(idx, c);
            }
    }
}

void StreetFires::assign_lights(const engine::Camera3D& cam) {
    // Lit spots nearest the camera first; equal distances keep the earlier spot first.
    int order[MAXF];
    int n = 0;
    for (int i = 0; i < spot_count(); i++)
        if (_strength[static_cast<size_t>(i)] > LIT_MIN) order[n++] = i;
    auto d2 = [&](int i) {
        const LayoutFire& f = _spots[static_cast<size_t>(i)];
        const glm::dvec3 d = glm::dvec3(f.x, f.y, f.z) - glm::dvec3(cam.position);
        return glm::dot(d, d);
    };
    std::stable_sort(order, order + n, [&](int a, int b) { return d2(a) < d2(b); });
    for (size_t j = 0; j < _lights.size(); j++) {
        auto& l = *_lights[j];
        // With fewer lit spots than lights the spare ones go dark, and order is not read past its
        // n filled entries.
        l.visible = static_cast<int>(j) < n;
        if (!l.visible) continue;
        const LayoutFire& f = _spots[static_cast<size_t>(order[j])];
        l.position = glm::vec3(f.x, f.y + 0.8, f.z);
    }
}

}  // namespace zk
