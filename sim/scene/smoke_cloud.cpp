/*
 * Draws a gas or smoke cloud as many camera-facing puffs in one multimesh. prewarm() builds the
 * quad, the shader material and two generated puff textures once, and all clouds share them. The
 * constructor gives each puff fixed random values; update() then computes position, size, spin and
 * opacity from those values and the given time alone, with no state carried between calls. The
 * instance joins the render world when the node enters the tree and leaves it on exit.
 */
#include "sim/scene/smoke_cloud.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/park_miller.h"
#include "engine/core/rng.h"
#include "engine/gfx/material.h"
#include "engine/gfx/multi_mesh.h"
#include "engine/gfx/primitive_mesh.h"
#include "engine/gfx/render_world.h"
#include "engine/gfx/texture.h"
#include "engine/gfx/view_3d.h"
#include "sim/names.h"

namespace zk {

const SmokeCloud::Kind SmokeCloud::GAS{130, 0.07, 7.5, 1.5, 2.5, 0.55, 0.5, 4.4, 1.6, 0.2, 0.36};
const SmokeCloud::Kind SmokeCloud::SMOKE{190, 0.045, 11.0, 4.2, 3.5, 0.4, 0.7, 6.6, 1.15, 0.35, 0.6};

namespace {

// The low quality settings multiply the opacity, so the result needs this ceiling.
constexpr float MAX_OPACITY = 0.95f;
constexpr float SORT_OFFSET = 2.0f;  // over other transparent effects at the same spot

// Camera-facing squares, a little darker at the bottom, spun in the screen plane.
constexpr const char* PUFF_SHADER = R"(render_mode cull_none, blend_alpha, depth_write_off, unshaded, shadows_off;
uniform sampler2D tA;
uniform sampler2D tB;

#ifdef ZK_VERTEX
out vec2 v_uv;
out vec4 v_col;
flat out float v_tex;
void main() {
    mat4 w = zk_world_matrix();
    vec3 centre = w[3].xyz;
    vec2 scale = vec2(length(w[0].xyz), length(w[1].xyz));
    vec4 c = zk_instance_color();
    vec4 cu = zk_instance_custom();
    float a = cu.z * 6.283185307;
    vec2 corner = a_position.xy * scale;
    corner = vec2(corner.x * cos(a) - corner.y * sin(a), corner.x * sin(a) + corner.y * cos(a));
    vec4 vp = zk_view * vec4(centre, 1.0);
    vp.xy += corner;
    gl_Position = zk_projection * vp;
    v_col = vec4(pow(c.rgb, vec3(2.2)) * (0.8 + 0.28 * (a_position.y + 0.5)), c.a);
    v_uv = a_uv;
    v_tex = cu.w;
}
#endif

#ifdef ZK_FRAGMENT
in vec2 v_uv;
in vec4 v_col;
flat in float v_tex;
void main() {
    vec4 t = v_tex < 0.5 ? texture(tA, v_uv) : texture(tB, v_uv);
    float a = t.a * v_col.a;
    if (a < 0.002) discard;
    zk_frag = vec4(v_col.rgb * t.rgb, a);
}
#endif
)";

struct Shared {
    std::shared_ptr<engine::ShaderMaterial> material;
    std::shared_ptr<engine::Mesh> quad;
};

Shared& shared() {
    static Shared s;
    return s;
}

// The program's general random source for the per-puff values.
engine::Rng& rng() {
    static engine::Rng r = [] {
        engine::Rng g;
        g.randomize();
        return g;
    }();
    return r;
}

float frnd() { return static_cast<float>(rng().randf()); }

// Splits 0xRRGGBB into channels from 0 to 1, so 0xdcb752 gives about (0.86, 0.72, 0.32). Alpha is
// 0, which the tints use to start unseen.
glm::vec4 hex(uint32_t rgb) {
    return {((rgb >> 16) & 255) / 255.0f, ((rgb >> 8) & 255) / 255.0f, (rgb & 255) / 255.0f, 0.0f};
}

// Rounds down rather than towards zero, so negative input wraps as well: -0.25 gives 0.75. Puffs
// that spin backwards need this.
double fract(double x) { return x - std::floor(x); }

}  // namespace

void SmokeCloud::prewarm() {
    Shared& s = shared();
    // The material marks the set as complete and is stored last, so repeated calls cost nothing.
    if (s.material) return;
    engine::TextureParams p;
    p.mipmaps = true;
    auto mat = std::make_shared<engine::ShaderMaterial>(std::make_shared<engine::Shader>(PUFF_SHADER));
    mat->set_shader_parameter("tA", engine::Texture::from_image(puff_image(TEX_SEEDS[0]), p));
    mat->set_shader_parameter("tB", engine::Texture::from_image(puff_image(TEX_SEEDS[1]), p));
    s.quad = std::make_shared<engine::Mesh>();
    s.quad->add_surface(engine::PrimitiveMesh::quad(), mat);
    s.material = std::move(mat);
}

std::shared_ptr<engine::Material> SmokeCloud::material() {
    prewarm();
    return shared().material;
}

// Paints 46 soft discs around the centre and returns their combined cover as the alpha of a white
// image. The same seed gives the same picture.
engine::Image SmokeCloud::puff_image(uint32_t seed) {
    constexpr int N = TEX_PX;
    constexpr double k = TEX_PX / 256.0;  // the recipe is laid out for 256 pixels
    // Holds the share of light let through, so 1 means empty.
    std::vector<double> field(static_cast<size_t>(N) * N, 1.0);
    engine::ParkMiller pm(seed);
    auto value = [&pm] { return static_cast<double>(pm.next_state()) / 2147483647.0; };
    for (int b = 0; b < 46; b++) {
        const double angle = value() * TAU;
        const double rr = std::pow(value(), 0.7) * 70.0;
        const double cx = (128.0 + std::cos(angle) * rr) * k;
        const double cy = (128.0 + std::sin(angle) * rr * 0.85) * k;
        // Discs shrink with distance from the centre: the largest possible radius is 52 at rr 0
        // and 35 at rr 55, before scaling by k.
        const double R = (18.0 + value() * 34.0 * (1.0 - rr / 110.0)) * k;
        const double strength = 0.1 + value() * 0.12;
        const int x0 = std::max(0, static_cast<int>(cx - R)), x1 = std::min(N - 1, static_cast<int>(cx + R));
        const int y0 = std::max(0, static_cast<int>(cy - R)), y1 = std::min(N - 1, static_cast<int>(cy + R));
        for (int py = y0; py <= y1; py++)
            for (int px = x0; px <= x1; px++) {
                const double d = std::hypot(px + 0.5 - cx, py + 0.5 - cy) / R;
                if (d >= 1.0) continue;
                // Both pieces meet at 0.45 of the strength when d is 0.5, and the second reaches 0
                // at the rim, so no disc shows an edge.
                const double v = d < 0.5 ? strength * (1.0 - 1.1 * d) : strength * 0.45 * (1.0 - (d - 0.5) / 0.5);
                // Multiplying keeps the cover below 1 however many discs overlap: two of 0.2 leave
                // 0.64, a cover of 0.36.
                field[static_cast<size_t>(py) * N + px] *= 1.0 - v;
            }
    }
    engine::Image img(N, N);
    const double inner = 30.0 * k, outer = 126.0 * k;
    for (int py = 0; py < N; py++)
        for (int px = 0; px < N; px++) {
            const double D = std::hypot(px + 0.5 - N * 0.5, py + 0.5 - N * 0.5);
            double mask = 1.0;
            if (D >= outer) mask = 0.0;
            else if (D > inner) {
                const double s = (D - inner) / (outer - inner);
                // Falls from 1 to 0.6 at s 0.65, then faster to 0 at s 1. The outer radius lies
                // inside the image, so the quad's sides stay invisible.
                mask = s < 0.65 ? 1.0 - 0.4 * s / 0.65 : 0.6 * (1.0 - (s - 0.65) / 0.35);
            }
            const double a = (1.0 - field[static_cast<size_t>(py) * N + px]) * mask;
            img.set_pixel(px, py, {1.0f, 1.0f, 1.0f, static_cast<float>(std::clamp(a, 0.0, 1.0))});
        }
    return img;
}

std::unique_ptr<SmokeCloud> SmokeCloud::create(Name kind, const V3& at, int quality, engine::RenderWorld* world) {
    // Must come first, since the constructor takes the shared quad.
    prewarm();
    return std::unique_ptr<SmokeCloud>(new SmokeCloud(kind, at, quality, world));
}

SmokeCloud::SmokeCloud(Name kind, const V3& at, int quality, engine::RenderWorld* world)
    : Node("SmokeCloud"), base(at), _world(world ? world : &engine::View3D::main().world) {
    // Every kind other than smoke is drawn as gas.
    _gas = kind != nm::smoke;
    _k = _gas ? &GAS : &SMOKE;
    // Lower quality draws fewer puffs and makes each one denser to keep the cloud's cover: 100
    // puffs become 33 at quality 0, with 2.1 times the opacity.
    const double count_k = quality <= 0 ? 0.33 : quality == 1 ? 0.5 : 1.0;
    _opacity_k = quality <= 0 ? 2.1 : quality == 1 ? 1.6 : 1.0;
    _n = static_cast<int>(std::lround(_k->puffs * count_k));

    auto mm = std::make_shared<engine::MultiMesh>();
    mm->mesh = shared().quad;
    mm->use_colors = true;
    mm->use_custom_data = true;
    mm->set_instance_count(_n);
    // A fixed box in world coordinates, as the instance transforms hold world positions. It spares
    // working out new bounds while the puffs move.
    engine::Aabb box;
    box.grow(glm::vec3(-200.0f, -10.0f, -200.0f));
    box.grow(glm::vec3(200.0f, 50.0f, 200.0f));
    mm->set_custom_aabb(box);
    _inst = std::make_shared<engine::MultiMeshInstance>();
    _inst->multimesh = mm;
    _inst->cast_shadow = false;
    _inst->tag = engine::DrawTag::Effects;
    _inst->sort_offset = SORT_OFFSET;

    _puffs.resize(static_cast<size_t>(_n));
    const glm::mat4 at_base = glm::translate(glm::mat4(1.0f), glm::vec3(at));
    for (int i = 0; i < _n; i++) {
        Puff& p = _puffs[static_cast<size_t>(i)];
        p.u[0] = frnd();
        // Evenly spaced from 0 to just under 1, this staggers the births over the burst.
        p.u[1] = static_cast<float>(i) / static_cast<float>(_n);
        p.u[2] = 0.65f + 0.7f * frnd();
        p.u[3] = static_cast<float>(frnd() * TAU);
        // The square root spreads the puffs over the disc's area instead of crowding them at the
        // centre.
        p.u[4] = 0.25f + 0.75f * std::sqrt(frnd());
        p.u[5] = frnd() * 6.0f;
        p.u[6] = (frnd() - 0.5f) * 0.25f;
        if (_gas) {
            const glm::vec4 c = glm::mix(hex(0xf7f2e0), hex(0xdcb752), 0.25f + 0.65f * frnd());
            p.tint = glm::vec4(glm::vec3(c) * (1.0f + 0.12f * frnd()), 0.0f);
        } else {
            p.tint = glm::vec4(glm::vec3(hex(0xdadddf)) * (0.84f + 0.18f * frnd()), 0.0f);
        }
        mm->set_instance_transform(i, at_base);
        mm->set_instance_color(i, p.tint);
        // Odd and even puffs alternate between the two textures.
        mm->set_instance_custom_data(i, glm::vec4(0.0f, 0.0f, 0.0f, static_cast<float>(i % 2)));
    }
}

SmokeCloud::~SmokeCloud() = default;

const engine::MultiMesh& SmokeCloud::multimesh() const { return *_inst->multimesh; }

void SmokeCloud::_enter_tree() { _world->add(_inst); }

void SmokeCloud::_exit_tree() { _world->remove(_inst.get()); }

void SmokeCloud::update(double t, double fade, const V2& wind) {
    engine::MultiMesh& mm = *_inst->multimesh;
    const Kind& k = *_k;
    const double age = std::max(0.0, t - 0.5);
    for (int i = 0; i < _n; i++) {
        const Puff& p = _puffs[static_cast<size_t>(i)];
        const double u0 = p.u[0];
        // With a burst of 2 s and 100 puffs, puff 50 is born at age 1.
        const double since = age - p.u[1] * k.burst;
        if (since < 0.0) {
            // Not born yet: it stays where it is, unseen.
            mm.set_instance_color(i, p.tint);
            continue;
        }
        const double rate = k.cycle * p.u[2];
        // Each puff restarts when its life passes 1, so the cloud keeps renewing itself until fade
        // hides it.
        const double life = fract(since * rate);
        // Quick at first, then slowing: at life 0.5 a puff has already covered about 0.84 of its
        // spread.
        const double e = 1.0 - std::pow(1.0 - life, 2.6);
        const double r = k.spread * p.u[4] * e;
        const double curl = std::sin(0.35 * t + 9.0 * u0) * 0.6 * life;
        const double a = p.u[3] + 0.3 * curl;
        const double size = k.size0 + e * k.growth * (0.6 + 0.7 * u0);
        const double h =
            std::max(0.3 * size, 0.15 + k.rise * std::pow(life, k.rise_exp) * (0.5 + u0) + k.lift * e);
        // life / rate is the seconds since this puff's last restart: life 0.5 at rate 0.05 means
        // 10 s of wind.
        const V2 w = wind * (life / rate) * k.drift;
        const glm::vec3 pos(base.x + std::cos(a) * r + w.x, base.y + h, base.z + std::sin(a) * r + w.y);
        glm::mat4 m = glm::translate(glm::mat4(1.0f), pos);
        m = glm::scale(m, glm::vec3(static_cast<float>(size), static_cast<float>(0.82 * size), 1.0f));
        mm.set_instance_transform(i, m);
        // Zero at both ends of the life, which hides the jump back to the centre at a restart. The
        // last factor thickens the first sixth.
        const double env = std::min(1.0, 9.0 * life) * std::pow(1.0 - life, 1.2) *
                           (1.0 + 0.6 * std::max(0.0, 1.0 - 6.0 * life));
        const double op = fade * env * k.opacity * _opacity_k * (0.55 + 0.45 * u0);
        mm.set_instance_color(i, glm::vec4(glm::vec3(p.tint), std::min(MAX_OPACITY, static_cast<float>(op))));
        // Passed in turns, not radians, because the shader multiplies by a full circle.
        const double spin = fract((p.u[5] + p.u[6] * t) / TAU);
        mm.set_instance_custom_data(i, glm::vec4(0.0f, 0.0f, static_cast<float>(spin), static_cast<float>(i % 2)));
    }
}

}  // namespace zk
