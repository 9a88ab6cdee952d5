/*
 * Builds the quadcopter as plain data first and engine objects second: body_parts and fx_parts
 * return lists of placed shapes, merge_into welds the corners of a shape into vertices, and
 * mesh_of keeps the finished two-surface mesh for the rest of the program. build joins that shared
 * mesh with two materials of the model's own, so painting or spinning one model leaves the others
 * alone. The geometry is not touched after that: paint and spin work through parameters of the
 * body material. The node puts its mesh instance into the render world on entering the tree and
 * takes it out on leaving.
 */
#include "sim/scene/drone_model.h"

#include <cmath>
#include <unordered_map>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/gfx/material.h"
#include "engine/gfx/mesh.h"
#include "engine/gfx/render_world.h"
#include "engine/gfx/shader.h"
#include "engine/gfx/texture.h"
#include "engine/gfx/view_3d.h"
#include "engine/res/resources.h"
#include "engine/scene/scene_tree.h"
#include "engine/ui/rich_label.h"
#include "services/loadout.h"
#include "sim/scene/drone_geo.h"

namespace zk {

using engine::Json;

namespace {

constexpr float K_PI = 3.14159265f;

// mat takes a DroneModel::Mat value; merge_into's caller writes it to the vertices made from g.
struct Part {
    DroneGeo g;
    int mat;
};

// The recipe: every body part with its material id. Sizes in metres; x to the nose, y up.
// Quality 0 (lo) halves the segment counts and leaves off the smallest details: rear slots,
// pack latches, bell fins, lens barrels and the beacon.
std::vector<Part> body_parts(bool lo) {
    using G = DroneGeo;
    std::vector<Part> out;
    auto add = [&](G g, int m) { out.push_back({std::move(g), m}); };
    // Low quality halves a count but keeps a floor: 28 becomes 14, 8 becomes 6 and not 4, so round
    // shapes stay round. Counts of 4 or less belong to the rounded boxes and may drop to 1: 4
    // becomes 2, 3 becomes 1.
    auto seg = [lo](int n) { return lo ? std::max(n > 4 ? 6 : 1, n / 2) : n; };
    using M = DroneModel::Mat;
    add(G::rbox(0.34f, 0.085f, 0.2f, seg(4), 0.035f), M::PAINT);
    // The sphere has radius 1, so the three scale factors are the dome's radii in metres: 0.16
    // along x, 0.05 up and 0.095 along z.
    add(G::sphere(1.0f, seg(28), seg(14), K_PI / 2).placed(-0.01f, 0.035f, 0, 0, 0, 0, 0.16f, 0.05f, 0.095f), M::PAINT);
    add(G::rbox(0.05f, 0.05f, 0.15f, seg(3), 0.018f).placed(0.165f, -0.005f, 0), M::BLACK);
    // Cylinders stand along y; the quarter turn about z lays the axis along x, so the two eyes
    // look out over the nose.
    for (float z : {0.045f, -0.045f}) add(G::cyl(0.011f, 0.011f, 0.006f, seg(16)).placed(0.192f, 0.002f, z, 0, 0, K_PI / 2), M::GLASS);
    for (float z : {0.05f, -0.05f}) add(G::cyl(0.008f, 0.008f, 0.006f, seg(12)).placed(0, -0.045f, z), M::GLASS);
    add(G::rbox(0.1f, 0.03f, 0.16f, seg(2), 0.01f).placed(-0.165f, 0, 0), M::GREY);
    if (!lo)
        for (float z : {-0.05f, -0.02f, 0.01f, 0.04f}) add(G::box(0.004f, 0.012f, 0.018f).placed(-0.216f, 0.002f, z), M::BLACK);
    for (float z : {0.048f, -0.048f}) add(G::rbox(0.15f, 0.045f, 0.072f, seg(3), 0.012f).placed(-0.06f, 0.075f, z), M::GREY);
    if (!lo)
        for (float z : {0.048f, -0.048f}) add(G::rbox(0.04f, 0.012f, 0.06f, seg(2), 0.005f).placed(-0.13f, 0.1f, z), M::BLACK);
    add(G::cyl(0.005f, 0.005f, 0.07f, seg(8)).placed(0.05f, 0.09f, 0), M::BLACK);
    add(G::cyl(0.03f, 0.032f, 0.014f, seg(20)).placed(0.05f, 0.128f, 0), M::PAINT);
    for (float z : {0.075f, -0.075f}) add(G::box(0.03f, 0.06f, 0.004f).placed(-0.11f, 0.035f, z, 0, 0, -0.35f), M::BLACK);

    // Signs of x and z for the four corners: the first two rows are the nose end, the last two the
    // tail.
    const float arms[4][2] = {{1, 1}, {1, -1}, {-1, 1}, {-1, -1}};
    for (const auto& s : arms) {
        const float sx = s[0], sz = s[1];
        // a is the arm's root at the body and b the motor's foot, from which the rotor stack is
        // measured upward. fx_parts repeats b's numbers for the blur discs, so a change here needs
        // the same change there.
        const glm::vec3 a(0.12f * sx, 0.01f, 0.085f * sz), b(0.31f * sx, 0.035f, 0.3f * sz);
        // A turn by ry takes +x to (cos ry, 0, -sin ry), hence the minus: for sx = sz = 1 the
        // angle is -45 degrees and the block points along (1, 0, 1), out towards its corner.
        add(G::rbox(0.05f, 0.035f, 0.05f, seg(2), 0.008f).placed(a, 0, std::atan2(-sz, sx), 0), M::BLACK);
        add(G::tube(a, b, 0.0145f, seg(14)), M::DARK);
        add(G::cyl(0.03f, 0.026f, 0.022f, seg(20)).placed(b + glm::vec3(0, 0.01f, 0)), M::BLACK);
        add(G::cyl(0.036f, 0.036f, 0.014f, seg(24)).placed(b + glm::vec3(0, 0.028f, 0)), M::DARK);
        add(G::cyl(0.033f, 0.036f, 0.026f, seg(24)).placed(b + glm::vec3(0, 0.048f, 0)), M::METAL);
        // Eight fins, 45 degrees apart, on a circle of 35.5 mm, just within the bell's 36 mm foot.
        // Turning by -al points a fin's 12 mm side away from the motor's axis. Low quality runs
        // the loop zero times.
        for (int k = 0; k < (lo ? 0 : 8); k++) {
            const float al = k * K_PI / 4;
            add(G::box(0.012f, 0.018f, 0.004f).placed(b + glm::vec3(std::cos(al) * 0.0355f, 0.048f, std::sin(al) * 0.0355f), 0, -al, 0),
                M::BLACK);
        }
        add(G::cyl(0.005f, 0.005f, 0.016f, seg(8)).placed(b + glm::vec3(0, 0.067f, 0)), M::BLACK);
        const glm::vec3 c = b + glm::vec3(0, 0.078f, 0);
        G bl = G::blade(0.19f, seg(10));
        // Mirrored in z where the signs differ, that is at two opposite corners. Rotors across a
        // diagonal therefore have the same hand and neighbours the opposite one. xformed keeps the
        // mirrored faces outward, so no winding needs mending here.
        if (sx * sz < 0) bl = bl.xformed(glm::scale(glm::mat4(1.0f), {1, 1, -1}));
        // One blade reaches out from the hub, so the second is the same shape half a turn on.
        for (float turn : {0.0f, K_PI}) add(bl.placed(c, 0, turn, 0), M::BLADE);
        add(G::cyl(0.012f, 0.016f, 0.014f, seg(16)).placed(c), M::BLADE);
        // Both tail lights are white; at the nose the side with positive z takes LED_L and the
        // other LED_R, which paint colours from ledL and ledR.
        const int led = sx < 0 ? M::LED_W : (sz > 0 ? M::LED_L : M::LED_R);
        add(G::sphere(0.009f, seg(10), seg(8)).placed(b + glm::vec3(0, 0.002f, 0.032f * sz)), led);
    }

    const glm::vec3 gp(0.12f, -0.06f, 0);
    for (float sz : {-1.0f, 1.0f}) {
        add(G::tube({0.06f, -0.035f, 0.07f * sz}, {0.07f, -0.2f, 0.13f * sz}, 0.008f, seg(12)), M::BLACK);
        add(G::tube({-0.06f, -0.035f, 0.07f * sz}, {-0.07f, -0.2f, 0.13f * sz}, 0.008f, seg(12)), M::BLACK);
        add(G::tube({0.15f, -0.205f, 0.13f * sz}, {-0.15f, -0.205f, 0.13f * sz}, 0.009f, seg(12)), M::DARK);
        for (float x : {0.15f, -0.15f}) add(G::sphere(0.011f, seg(10), seg(8)).placed(x, -0.205f, 0.13f * sz), M::BLACK);
    }
    add(G::cyl(0.025f, 0.03f, 0.018f, seg(20)).placed(0.12f, -0.05f, 0), M::BLACK);
    add(G::box(0.012f, 0.06f, 0.1f).placed(gp + glm::vec3(0, -0.035f, 0)), M::BLACK);
    add(G::box(0.03f, 0.012f, 0.1f).placed(gp + glm::vec3(0, -0.006f, 0)), M::BLACK);
    add(G::rbox(0.07f, 0.065f, 0.085f, seg(3), 0.012f).placed(gp + glm::vec3(0.025f, -0.05f, 0)), M::GREY);
    // Rows are {height, sideways, radius}, the first two as offsets from gp. The barrels span
    // 0.057 to 0.067 in x and the glass 0.067 to 0.071, so the glass starts exactly where the
    // barrel ends and the two do not overlap.
    const float lenses[3][3] = {{-0.04f, 0.02f, 0.016f}, {-0.04f, -0.022f, 0.011f}, {-0.065f, -0.022f, 0.009f}};
    if (!lo)
        for (const auto& l : lenses) add(G::cyl(l[2] + 0.004f, l[2] + 0.004f, 0.01f, seg(18)).placed(gp + glm::vec3(0.062f, l[0], l[1]), 0, 0, K_PI / 2), M::GREY);
    for (const auto& l : lenses) add(G::cyl(l[2], l[2], 0.004f, seg(18)).placed(gp + glm::vec3(0.069f, l[0], l[1]), 0, 0, K_PI / 2), M::GLASS);
    if (!lo) add(G::sphere(0.007f, seg(10), seg(8)).placed(-0.04f, -0.047f, 0), M::BEACON);
    return out;
}

// alpha goes into the vertex colour of the whole shape: 1 for the light strips, 0.55 for the rotor
// discs.
struct FxPart {
    DroneGeo g;
    float alpha;
};

// The strips and the discs share one atlas, so their texture coordinates are squeezed into
// separate regions before the shapes are placed.
std::vector<FxPart> fx_parts() {
    std::vector<FxPart> out;
    for (float sz : {1.0f, -1.0f}) {
        DroneGeo q = DroneGeo::plane(0.17f, 0.042f);
        // The strips keep the full width and take the half of the atlas with v from 0 to 0.5.
        for (glm::vec2& t : q.uv) t.y *= 0.5f;
        // The body is 0.2 m deep, so its sides lie at 0.1; the strips sit half a millimetre
        // outside to avoid flicker between coinciding faces. The one at negative z is turned half
        // round to face outward.
        out.push_back({q.placed(-0.005f, 0.002f, 0.1005f * sz, 0, sz > 0 ? 0.0f : K_PI, 0), 1.0f});
    }
    for (float sx : {1.0f, -1.0f})
        for (float sz : {1.0f, -1.0f}) {
            DroneGeo d = DroneGeo::disc(0.2f, 40);
            // Maps 0..1 to u 0.004..0.246 and v 0.504..0.996: the cell 0..0.25 by 0.5..1 less a
            // margin of 0.004 on its sides, which keeps filtered samples from reaching into the
            // neighbouring picture.
            for (glm::vec2& t : d.uv) t = {0.004f + t.x * 0.242f, 0.504f + t.y * 0.492f};
            out.push_back({d.placed(0.31f * sx, 0.035f + 0.078f, 0.3f * sz), 0.55f});
        }
    return out;
}

// Corners in the order first, third, second (the engine's clockwise fronts), identical
// corners merged.
template <class Extra>
void merge_into(engine::MeshData& m, const DroneGeo& g, const Extra& extra) {
    // Corners share a vertex only if all four fields agree exactly. A hard edge has two normals at
    // one position and so keeps two vertices.
    struct Key {
        glm::vec3 p, n;
        glm::vec2 t;
        uint32_t w;
        bool operator==(const Key& o) const { return p == o.p && n == o.n && t == o.t && w == o.w; }
    };
    // Leaves out some fields of Key. That is allowed, since equal keys still hash alike and
    // operator== settles the rest; it costs a few more collisions.
    struct Hash {
        size_t operator()(const Key& k) const {
            const std::hash<float> h;
            return h(k.p.x) ^ (h(k.p.y) * 31) ^ (h(k.p.z) * 131) ^ (h(k.n.x) * 7) ^ (h(k.t.x) * 17) ^ (k.w * 13);
        }
    };
    // Lives for one call, so vertices are shared within a part and not between parts that touch.
    std::unordered_map<Key, uint32_t, Hash> seen;
    // Written as i + 2 < corners so that an empty shape is skipped without an unsigned underflow
    // and a trailing incomplete triangle is ignored.
    for (size_t i = 0; i + 2 < g.corners(); i += 3) {
        for (size_t c : {i, i + 2, i + 1}) {
            const Key k{g.pos[c], g.nrm[c], g.uv[c], extra.word};
            auto it = seen.find(k);
            if (it == seen.end()) {
                // The new index is the vertex count before the push, so this must come ahead of
                // the pushes below.
                it = seen.emplace(k, static_cast<uint32_t>(m.positions.size())).first;
                m.positions.push_back(k.p);
                m.normals.push_back(k.n);
                m.uvs.push_back(k.t);
                // Appends one value to the caller's own vertex stream; it must add exactly one to
                // keep that stream as long as positions.
                extra.add(m);
            }
            m.indices.push_back(it->second);
        }
    }
}

// Loads a file of TEX_DIR once and hands out the same texture afterwards. A file that cannot be
// found or read gives a 2 x 2 picture of (0.5, 0.5, 1), which as a normal map means a flat
// surface. That substitute is cached too, so the file is not tried again.
std::shared_ptr<engine::Texture> texture_of(const std::string& file) {
    static std::map<std::string, std::shared_ptr<engine::Texture>> cache;
    if (auto it = cache.find(file); it != cache.end()) return it->second;
    engine::Image img;
    if (auto p = engine::Resources::resolve(std::string(DroneModel::TEX_DIR) + file)) img = engine::Image::load(*p);
    if (img.empty()) {
        img = engine::Image(2, 2);
        img.fill(glm::vec4(0.5f, 0.5f, 1.0f, 1.0f));
    }
    engine::TextureParams tp;
    tp.mipmaps = true;
    tp.repeat = true;
    return cache[file] = engine::Texture::from_image(img, tp);
}

// A missing or non-string entry falls back to the same key of DEF_LOOK, so key must be one that
// DEF_LOOK holds.
glm::vec3 colour(const Json& look, const char* key) {
    const Json& v = look.contains(key) && look[key].is_string() ? look[key] : DroneModel::DEF_LOOK()[key];
    return glm::vec3(engine::parse_hex_color(v.get<std::string>()));
}

}  // namespace

// Values are {rough, metal}. paint falls back to "satin" for unknown names, so that entry has to
// stay.
const std::map<std::string, DroneModel::Finish>& DroneModel::FINISH() {
    static const std::map<std::string, Finish> f = {
        {"matte", {1.0f, 0.0f}}, {"satin", {0.7f, 0.0f}}, {"gloss", {0.4f, 0.0f}}, {"metal", {0.45f, 0.75f}}};
    return f;
}

const Json& DroneModel::DEF_LOOK() {
    static const Json d = {{"body", "#2b2f33"}, {"dark", "#141618"}, {"pattern", "solid"}, {"ledL", "#ff2a2a"},
                           {"ledR", "#2aff6a"}, {"scan", "#9dffd8"}, {"finish", "satin"}};
    return d;
}

// The mesh is shared by the models of that quality; changing it changes them all. Qualities
// outside 0..2 are clamped first, so -1 gives the reduced mesh and 5 the full one.
std::shared_ptr<engine::Mesh> DroneModel::mesh_of(int q) {
    // Quality 1 and 2 share the full recipe; quality 0 has its reduced one.
    static std::shared_ptr<engine::Mesh> meshes[2];
    const bool lo = std::clamp(q, 0, 2) == 0;
    std::shared_ptr<engine::Mesh>& cached = meshes[lo ? 0 : 1];
    if (cached) return cached;
    auto mesh = std::make_shared<engine::Mesh>();
    engine::MeshData body;
    for (const Part& p : body_parts(lo)) {
        struct {
            uint32_t word;
            void add(engine::MeshData& m) const { m.custom0.push_back(word); }
        } extra{static_cast<uint32_t>(p.mat)};
        merge_into(body, p.g, extra);
    }
    // Tangents are worked out once the whole body is merged; the body material's normal maps need
    // them. The fx surface gets none.
    body.generate_tangents();
    engine::MeshData fx;
    for (const FxPart& p : fx_parts()) {
        struct {
            uint32_t word;
            float alpha;
            void add(engine::MeshData& m) const { m.colors.emplace_back(1.0f, 1.0f, 1.0f, alpha); }
        } extra{static_cast<uint32_t>(p.alpha * 1000.0f), p.alpha};
        merge_into(fx, p.g, extra);
    }
    // The order fixes the surface numbers: build lists its materials as body first, fx second.
    mesh->add_surface(std::move(body));
    mesh->add_surface(std::move(fx));
    return cached = mesh;
}

DroneModel::DroneModel(engine::RenderWorld* world)
    : Node("Drone"), _world(world ? world : &engine::View3D::main().world) {}

// Each call makes its own mesh instance and materials around the shared mesh. The constructor is
// private, hence the plain new.
std::unique_ptr<DroneModel> DroneModel::build(int q, engine::RenderWorld* world) {
    std::unique_ptr<DroneModel> d(new DroneModel(world));
    d->quality = std::clamp(q, 0, 2);
    d->spin_rate = ROTOR_RATE_ARMORY;
    d->mesh_instance = std::make_shared<engine::MeshInstance>();
    d->mesh_instance->mesh = mesh_of(d->quality);
    d->mesh_instance->cast_shadow = true;
    d->mat = std::make_shared<engine::ShaderMaterial>(engine::Shader::load("sim/drone/drone.glsl"));
    d->mat->set_shader_parameter("plastic_nrm", texture_of("plastic_nrm.webp"));
    d->mat->set_shader_parameter("metal_col", texture_of("metal_col.webp"));
    d->mat->set_shader_parameter("metal_nrm", texture_of("metal_nrm.webp"));
    d->mat->set_shader_parameter("carbon_w", texture_of("carbon_w.png"));
    d->fx_mat = std::make_shared<engine::ShaderMaterial>(engine::Shader::load("sim/drone/drone_fx.glsl"));
    d->fx_mat->set_shader_parameter("atlas", texture_of("drone_atlas.png"));
    d->fx_mat->render_priority = 1;
    d->mesh_instance->surface_override = {d->mat, d->fx_mat};
    // DEF_LOOK is not empty and its pattern is "solid", so this needs no Loadout and works before
    // the model is in a tree. For the saved look, call paint with an empty object once the model
    // is in the tree.
    d->paint(DEF_LOOK());
    return d;
}

void DroneModel::_enter_tree() { _world->add(mesh_instance); }
void DroneModel::_exit_tree() { _world->remove(mesh_instance.get()); }

// Applies a whole look, not a change to the last one: a key left out returns to its default. An
// empty or non-object look is replaced by the Loadout's "drone" entry when the tree has one, else
// the defaults apply.
void DroneModel::paint(const Json& in) {
    Loadout* svc = nullptr;
    if (auto* tree = get_tree(); tree && tree->root())
        svc = dynamic_cast<Loadout*>(tree->root()->find_child("Loadout", false));
    Json look = in.is_object() ? in : Json::object();
    if (look.empty() && svc && svc->data().contains("drone") && svc->data()["drone"].is_object())
        look = svc->data()["drone"];
    const glm::vec3 body = colour(look, "body");
    mat->set_shader_parameter("paint_col", body);
    const std::string fin = look.contains("finish") && look["finish"].is_string() ? look["finish"].get<std::string>() : "satin";
    const auto f = FINISH().count(fin) ? FINISH().at(fin) : FINISH().at("satin");
    // The finish's roughness is scaled by 0.8: matte 1.0 gives 0.8, satin 0.7 gives 0.56.
    mat->set_shader_parameter("paint_rough", f.rough * 0.8f);
    mat->set_shader_parameter("paint_metal", f.metal);
    const std::string pattern =
        look.contains("pattern") && look["pattern"].is_string() ? look["pattern"].get<std::string>() : "solid";
    std::shared_ptr<engine::Texture> tex;
    // The pattern is drawn over the body colour. With no Loadout, or no texture from it, tex stays
    // null and the paint is plain.
    if (pattern != "solid" && svc) tex = svc->pattern_texture(pattern, glm::vec4(body, 1.0f), 256);
    mat->set_shader_parameter("use_pattern", tex ? 1.0f : 0.0f);
    if (tex) mat->set_shader_parameter("pattern_map", tex);
    mat->set_shader_parameter("dark_col", colour(look, "dark"));
    mat->set_shader_parameter("led_l", colour(look, "ledL"));
    mat->set_shader_parameter("led_r", colour(look, "ledR"));
    // Not a shader parameter here; it is kept for whoever draws the scan.
    scan_color = colour(look, "scan");
}

// The angle wraps after 64 whole turns, about 402 rad or 10 seconds at 40 rad/s. Whole turns mean
// the blades do not jump at the wrap, and the small range keeps the value exact enough once it is
// cast to float.
void DroneModel::spin(double dt) {
    _angle = std::fmod(_angle + dt * spin_rate, 2.0 * 3.14159265358979 * 64.0);
    mat->set_shader_parameter("rotor_angle", float(_angle));
}

}  // namespace zk
