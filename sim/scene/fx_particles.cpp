/*
 * Moves a fixed pool of particles on the processor and writes the living ones, packed from
 * instance 0, into one multi-mesh. burst and set_emitting merely note what is owed; update spawns
 * it, ages and moves the pool and sets the visible count, so nothing shows until update runs. The
 * owner adds instance() to a render world and calls place with a unit direction before particles
 * are to leave. Emitters share two meshes and one disc texture, while pool, random numbers and
 * instances are their own.
 */
#include "sim/scene/fx_particles.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/gfx/material.h"
#include "engine/gfx/multi_mesh.h"
#include "engine/gfx/primitive_mesh.h"
#include "engine/gfx/render_world.h"
#include "engine/gfx/texture.h"

namespace zk {

namespace {

constexpr int RADIAL_PX = 64;

// Camera-facing squares tinted by the instance colour.
constexpr const char* PARTICLE_SHADER = R"(render_mode cull_none, blend_alpha, depth_write_off, unshaded, shadows_off;
uniform sampler2D tex;
uniform int soft;

#ifdef ZK_VERTEX
out vec2 v_uv;
out vec4 v_col;
void main() {
    mat4 w = zk_world_matrix();
    vec4 vp = zk_view * vec4(w[3].xyz, 1.0);
    vp.xy += a_position.xy * length(w[0].xyz);
    gl_Position = zk_projection * vp;
    vec4 c = zk_instance_color();
    // Soft particles fade out as they come within 3 m of the camera, gone within 0.5 m.
    float near_fade = soft != 0 ? smoothstep(0.5, 3.0, -vp.z) : 1.0;
    v_col = vec4(pow(c.rgb, vec3(2.2)), c.a * near_fade);
    v_uv = a_uv;
}
#endif

#ifdef ZK_FRAGMENT
in vec2 v_uv;
in vec4 v_col;
void main() {
    vec4 t = texture(tex, v_uv);
    float a = t.a * v_col.a;
    if (a < 0.002) discard;
    zk_frag = vec4(v_col.rgb * t.rgb, a);
}
#endif
)";

std::shared_ptr<engine::Mesh> make_particle_mesh(bool soft) {
    auto mat = std::make_shared<engine::ShaderMaterial>(engine::Shader::cached(PARTICLE_SHADER));
    mat->set_shader_parameter("tex", FxParticles::disc_texture());
    mat->set_shader_parameter("soft", soft ? 1 : 0);
    auto m = std::make_shared<engine::Mesh>();
    m->add_surface(engine::PrimitiveMesh::quad(), mat);
    return m;
}

// One shared square per kind of emitter.
std::shared_ptr<engine::Mesh> particle_mesh(bool soft) {
    // Softness is a parameter of the material, so the two kinds need two meshes. Both are made
    // when the first emitter is constructed, which also fixes the emitter's kind.
    static std::shared_ptr<engine::Mesh> plain = make_particle_mesh(false), faded = make_particle_mesh(true);
    return soft ? faded : plain;
}

glm::vec4 lerp4(const glm::vec4& a, const glm::vec4& b, float k) { return a + (b - a) * std::clamp(k, 0.0f, 1.0f); }

}  // namespace

// Turns the colours into stops along the radius and blends between neighbours. With a ring the
// alphas of inner and outer are ignored: for ring 0.66 the stops lie at 0, 0.54, 0.66, 0.74 and 1
// with alpha 0.12, 0.25, 1, 0 and 0. The stops must ascend, so ring belongs between 0.12 and 0.92.
engine::Image FxParticles::radial_image(const glm::vec4& inner, const glm::vec4& outer, float ring) {
    struct Stop {
        float at;
        glm::vec4 c;
    };
    std::vector<Stop> stops;
    if (ring < 0.0f) {
        stops = {{0.0f, inner}, {1.0f, outer}};
    } else {
        stops = {{0.0f, glm::vec4(glm::vec3(inner), 0.12f)},
                 {ring - 0.12f, glm::vec4(glm::vec3(inner), 0.25f)},
                 {ring, glm::vec4(glm::vec3(inner), 1.0f)},
                 {ring + 0.08f, glm::vec4(glm::vec3(outer), 0.0f)},
                 {1.0f, glm::vec4(glm::vec3(outer), 0.0f)}};
    }
    engine::Image img(RADIAL_PX, RADIAL_PX);
    const float half = RADIAL_PX * 0.5f;
    for (int y = 0; y < RADIAL_PX; y++)
        for (int x = 0; x < RADIAL_PX; x++) {
            // Measured from the pixel's centre in half-widths. The corners reach about 1.39, past
            // the last stop, and keep its colour.
            const float d = std::hypot(x + 0.5f - half, y + 0.5f - half) / half;
            glm::vec4 c = stops.back().c;
            for (size_t i = 1; i < stops.size(); i++) {
                if (d > stops[i].at) continue;
                // The lower bound avoids a division by zero when two stops coincide. For ring 0.66
                // and d = 0.6 the blend is halfway from alpha 0.25 to 1, about 0.63.
                const float span = std::max(1e-4f, stops[i].at - stops[i - 1].at);
                c = lerp4(stops[i - 1].c, stops[i].c, (d - stops[i - 1].at) / span);
                break;
            }
            img.set_pixel(x, y, c);
        }
    return img;
}

std::shared_ptr<engine::Texture> FxParticles::disc_texture() {
    static std::shared_ptr<engine::Texture> tex =
        engine::Texture::from_image(radial_image(glm::vec4(1.0f), glm::vec4(1.0f, 1.0f, 1.0f, 0.0f)));
    return tex;
}

// Allocates the pool and its instances once; a negative n counts as an empty pool. The fixed
// bounding box stands for the whole play area, so it need not follow the particles as they fly.
FxParticles::FxParticles(const Params& p, uint64_t seed) : _p(p), _rng(seed) {
    _parts.resize(static_cast<size_t>(std::max(0, p.n)));
    auto mm = std::make_shared<engine::MultiMesh>();
    mm->mesh = particle_mesh(p.soft);
    mm->use_colors = true;
    mm->set_instance_count(static_cast<int>(_parts.size()));
    mm->set_visible_instance_count(0);
    engine::Aabb box;
    box.grow(glm::vec3(-400.0f, -20.0f, -400.0f));
    box.grow(glm::vec3(400.0f, 80.0f, 400.0f));
    mm->set_custom_aabb(box);
    _inst = std::make_shared<engine::MultiMeshInstance>();
    _inst->multimesh = mm;
    _inst->cast_shadow = false;
    _inst->tag = engine::DrawTag::Effects;
}

FxParticles::~FxParticles() = default;

// Takes effect for particles spawned from now on; those in flight keep their path.
void FxParticles::place(const glm::vec3& at, const glm::vec3& dir) {
    _at = at;
    _dir = dir;
}

// Sets the debt to one full pool instead of adding to it, so a second burst during the first
// starts the count again. Living particles fly on until their slots are needed.
void FxParticles::burst() {
    _pending = static_cast<int>(_parts.size());
    _burst_clock = 0.0;
}

// Leaves _emitting as it is: an emitter that is switched on starts again at the next update.
void FxParticles::reset() {
    for (Particle& q : _parts) q.on = false;
    _pending = 0;
    _carry = 0.0;
    _inst->multimesh->set_visible_instance_count(0);
}

int FxParticles::alive() const {
    return static_cast<int>(std::count_if(_parts.begin(), _parts.end(), [](const Particle& q) { return q.on; }));
}

void FxParticles::spawn() {
    // An empty pool would make the modulo below divide by zero.
    if (_parts.empty()) return;
    // The slot after the last one used; the oldest particle gives way when all are in flight.
    Particle& q = _parts[static_cast<size_t>(_next)];
    _next = (_next + 1) % static_cast<int>(_parts.size());
    // A direction inside the cone around _dir.
    const glm::vec3 up = std::abs(_dir.y) < 0.99f ? glm::vec3(0, 1, 0) : glm::vec3(1, 0, 0);
    // side and other span the plane across _dir. The choice of up above keeps the cross product
    // away from zero when _dir is close to vertical, as the default direction is.
    const glm::vec3 side = glm::normalize(glm::cross(_dir, up)), other = glm::cross(side, _dir);
    const float tilt = glm::radians(_p.spread_deg) * static_cast<float>(_rng.randf());
    const float turn = 6.2831853f * static_cast<float>(_rng.randf());
    // Unit length as long as _dir is, so the speed below is the true one. A spread of 0 sends
    // particles straight along _dir.
    const glm::vec3 d = _dir * std::cos(tilt) + (side * std::cos(turn) + other * std::sin(turn)) * std::sin(tilt);
    q.pos = _at;
    q.vel = d * static_cast<float>(_rng.randf_range(_p.speed_lo, _p.speed_hi));
    q.age = 0.0f;
    q.on = true;
}

void FxParticles::update(double dt) {
    // New particles: what is left of a burst, then the steady stream (n per lifetime).
    if (_pending > 0) {
        _burst_clock += dt;
        const double window = std::max(1e-4, static_cast<double>(_p.burst_window * _p.life));
        const int n = static_cast<int>(_parts.size());
        // How many of the burst should have left by now. With n = 10, life 0.6 and window share
        // 0.1 the window is 0.06 s: a first step of 1/60 s gives ceil(2.78) = 3, and the loop
        // spawns until 7 are pending.
        const int due = std::min(n, static_cast<int>(std::ceil(n * std::min(1.0, _burst_clock / window))));
        while (_pending > n - due) {
            spawn();
            _pending--;
        }
    }
    if (_emitting && _p.life > 0.0f) {
        // Fractions carry over between frames. 240 particles of 1.3 s make about 3.08 per frame at
        // 60 frames a second: three leave and 0.08 waits. At this rate a slot comes round again
        // about when its particle has died.
        _carry += dt * static_cast<double>(_parts.size()) / _p.life;
        while (_carry >= 1.0) {
            spawn();
            _carry -= 1.0;
        }
    } else {
        // Drops the remainder, so switching on again starts from nothing owed.
        _carry = 0.0;
    }

    engine::MultiMesh& mm = *_inst->multimesh;
    int shown = 0;
    const auto fdt = static_cast<float>(dt);
    for (Particle& q : _parts) {
        if (!q.on) continue;
        q.age += fdt;
        // Also protects the division by life below: with a life of 0 the particle ends here.
        if (q.age >= _p.life) {
            q.on = false;
            continue;
        }
        q.vel.y -= _p.gravity * fdt;
        q.pos += q.vel * fdt;
        const float k = q.age / _p.life;
        const float size = _p.size * (_p.grow_from + (_p.grow_to - _p.grow_from) * k) * _scale;
        // Opacity climbs to full at a fifth of the life and falls to zero at the end: k = 0.1 and
        // k = 0.6 both give one half.
        const float a = k < 0.2f ? k / 0.2f : (1.0f - k) / 0.8f;
        // shown counts the living, so an instance's number is not its particle's slot.
        mm.set_instance_transform(shown, glm::scale(glm::translate(glm::mat4(1.0f), q.pos), glm::vec3(size)));
        // The tint is read at drawing time, so set_color also recolours particles already in
        // flight.
        mm.set_instance_color(shown, glm::vec4(glm::vec3(_p.color), _p.color.a * a));
        shown++;
    }
    mm.set_visible_instance_count(shown);
}

}  // namespace zk
