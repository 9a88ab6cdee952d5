/*
 * Turns the simulation's state and events into pictures. Missiles, loot, halos, site rings, smoke,
 * placement ghosts, drones and the truck are read from GameSim at each update; tracers, dust,
 * litter and rings start from signals, and props follow props_changed. setup must come first: it
 * builds the pools, connects the signals and starts a warm-up that update then steps through.
 * Pools have a fixed size, so a full one skips the newcomer or reuses an old slot. _meshes and
 * _multis list what this node itself put into the render world, for _exit_tree to take out; smoke
 * clouds and props are child nodes instead.
 */
#include "sim/scene/fx_view.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/gfx/material.h"
#include "engine/gfx/multi_mesh.h"
#include "engine/gfx/primitive_mesh.h"
#include "engine/gfx/render_world.h"
#include "engine/gfx/texture.h"
#include "engine/gfx/view_3d.h"
#include "engine/res/model_file.h"
#include "sim/agent.h"
#include "sim/game_sim.h"
#include "sim/gc.h"
#include "sim/loot_item.h"
#include "sim/ops_ctl.h"
#include "sim/proj.h"
#include "sim/scene/camera_rig.h"
#include "sim/scene/fx_particles.h"
#include "sim/scene/input_ctl.h"
#include "sim/scene/smoke_cloud.h"
#include "sim/scene/truck_model.h"
#include "sim/squad.h"
#include "sim/water_cannon.h"

namespace zk {

namespace {

using engine::MeshData;
using engine::PrimitiveMesh;

const glm::vec4 DUST_COLOUR{0.55f, 0.5f, 0.45f, 0.7f};
const glm::vec4 GLASS_COLOUR{0.8f, 0.9f, 1.0f, 0.8f};
const glm::vec4 BANG{0.87f, 0.97f, 0.95f, 1.0f};
const glm::vec4 MEGAPHONE{1.0f, 0.9f, 0.6f, 1.0f};
const glm::vec3 SPIN_AXIS = glm::normalize(glm::vec3(1.0f, 0.3f, 0.2f));
constexpr double LOOT_FLIGHT = 0.55;  // seconds of a dropped item's arc
// Enlarges the 1.35 m halo square to about 6.2 m for the vehicle.
constexpr float HALO_WC_SCALE = 4.6f;
// Side of the square the ring shader draws on. The shader discards what lies beyond uR, so the
// square must be at least twice GC::SITE_R wide; 12.2 m has room for a radius of 6.1.
constexpr float SITE_SQUARE = 2.0f * 6.0f + 0.2f;
constexpr float DRONE_SCALE = 1.3f;

// The key-site ring: rim, creeping dashes, a line, ticks, a faint fill and the capture wedge.
constexpr const char* SITE_RING_SHADER = R"(render_mode cull_none, blend_alpha, depth_write_off, unshaded, shadows_off;
uniform float uT;
uniform float uHot;
uniform float uProg;
uniform float uR;

#ifdef ZK_VERTEX
out vec2 v_local;
void main() {
    v_local = a_position.xz;
    vec3 wp;
    vec3 wn;
    gl_Position = zk_transform(a_position, a_normal, wp, wn);
}
#endif

#ifdef ZK_FRAGMENT
in vec2 v_local;
float band(float d, float lo, float hi) {
    return smoothstep(lo - 0.03, lo, d) * (1.0 - smoothstep(hi, hi + 0.03, d));
}
void main() {
    float R = uR;
    float d = length(v_local);
    if (d > R) discard;
    float ang = fract(atan(v_local.x, -v_local.y) / 6.2831853);
    float pulse = 0.5 + 0.5 * sin(6.0 * uT);
    float a = 0.95 * band(d, R - 0.16, R);
    float dash = step(fract(ang * 48.0 - 0.25 * uT), 0.55);
    a = max(a, 0.55 * dash * band(d, R - 0.62, R - 0.36));
    a = max(a, 0.5 * band(d, R - 0.82, R - 0.76));
    float tick = step(0.82, fract(ang * 24.0));
    a = max(a, 0.45 * tick * band(d, R - 1.25, R - 0.95));
    a = max(a, 0.07 * smoothstep(0.35 * R, R - 1.0, d) * (1.0 - smoothstep(R - 1.0, R, d)));
    vec3 amber = vec3(1.0, 0.69, 0.18), red = vec3(1.0, 0.24, 0.2);
    vec3 col = mix(amber, red, uHot) * (1.0 + 0.4 * uHot);
    if (ang <= uProg && uProg > 0.0) {
        float w = 0.18 + 0.12 * pulse;
        if (w > a) {
            a = w;
            col = mix(col, red, 0.9);
        }
    }
    a *= 1.0 - uHot * 0.25 * (1.0 - pulse);
    if (a < 0.002) discard;
    zk_frag = vec4(zk_to_linear(col), a);
}
#endif
)";

// Materials that take the vertex colour as albedo multiply by it, so the shapes need a colour on
// each vertex. White leaves the tint to the instance or the material.
MeshData painted(MeshData d, const glm::vec4& c = glm::vec4(1.0f)) {
    d.colors.assign(d.positions.size(), c);
    return d;
}

MeshData moved(const MeshData& d, const glm::mat4& m) {
    MeshData out;
    out.append(d, m);
    return out;
}

std::shared_ptr<engine::StandardMaterial> lit(const glm::vec4& albedo, bool instance_colours) {
    auto m = std::make_shared<engine::StandardMaterial>();
    m->albedo_color = albedo;
    m->vertex_color_use_as_albedo = instance_colours;
    m->roughness = 0.8f;
    m->cast_shadows = false;
    return m;
}

// The unshaded recipe: colour x instance colour, blended (or added), both faces, depth tested.
std::shared_ptr<engine::StandardMaterial> unshaded(const glm::vec4& c, bool additive) {
    auto m = std::make_shared<engine::StandardMaterial>();
    m->unshaded = true;
    m->albedo_color = c;
    m->vertex_color_use_as_albedo = true;
    m->transparency = additive ? engine::StandardMaterial::Transparency::Additive
                               : engine::StandardMaterial::Transparency::Alpha;
    m->cull = engine::CullMode::None;
    // Without depth writes, see-through surfaces that overlap do not cut holes into one another.
    m->no_depth_write = true;
    m->cast_shadows = false;
    return m;
}

std::shared_ptr<engine::Mesh> mesh_of(MeshData d, std::shared_ptr<engine::Material> mat) {
    auto m = std::make_shared<engine::Mesh>();
    m->add_surface(std::move(d), std::move(mat));
    return m;
}

// Starts hidden and is not in the world yet: add_mesh puts it there, and an event or a draw step
// shows it.
std::shared_ptr<engine::MeshInstance> hidden_instance(std::shared_ptr<engine::Mesh> mesh) {
    auto mi = std::make_shared<engine::MeshInstance>();
    mi->mesh = std::move(mesh);
    mi->visible = false;
    mi->cast_shadow = false;
    mi->tag = engine::DrawTag::Effects;
    return mi;
}

// Accepts exactly "#rrggbb"; other lengths or a missing # give white. "#ff8000" becomes (1, 0.5,
// 0) with alpha 1.
glm::vec4 hex_colour(const std::string& s) {
    if (s.size() != 7 || s[0] != '#') return glm::vec4(1.0f);
    const unsigned long v = std::strtoul(s.c_str() + 1, nullptr, 16);
    return {((v >> 16) & 255) / 255.0f, ((v >> 8) & 255) / 255.0f, (v & 255) / 255.0f, 1.0f};
}

// Turns the thing about its own upright axis, then moves it to its place; the other order would
// swing it round the world's origin.
glm::mat4 place_yaw(const glm::vec3& at, double yaw) {
    return glm::rotate(glm::translate(glm::mat4(1.0f), at), static_cast<float>(yaw), glm::vec3(0, 1, 0));
}

// A box standing on the ground for a prop without its model.
glm::vec3 prop_size(Name model) {
    // Sizes are length, height and depth in metres. Models without an entry get a small post of
    // 0.3 x 0.7 x 0.3.
    if (model == Name("jersey_barrier")) return {3.0f, 0.81f, 0.61f};
    if (model == Name("crowd_barrier")) return {2.34f, 1.12f, 0.1f};
    return {0.3f, 0.7f, 0.3f};
}

// A prop's node: holds its meshes in the world while it is in the tree, at the prop's place.
class PropNode : public engine::Node {
public:
    PropNode(engine::RenderWorld* w, const glm::mat4& place, bool from_file) : Node("Prop"), from_file(from_file), _world(w), _place(place) {}
    // The place is multiplied in once, here, so a prop does not follow later moves. Parts enter
    // the world in _enter_tree, which is why make_prop adds them all before the node is given to
    // the tree.
    void add(std::shared_ptr<engine::Mesh> mesh, const glm::mat4& local) {
        auto mi = std::make_shared<engine::MeshInstance>();
        mi->mesh = std::move(mesh);
        mi->transform = _place * local;
        mi->tag = engine::DrawTag::Props;
        _parts.push_back(std::move(mi));
    }
    // The model node's meshes below it, its own transform reset.
    void add_tree(const engine::ModelScene::Node& n, const glm::mat4& local) {
        // Walks down the tree, multiplying the children's transforms on the way. n's own transform
        // is not applied, so a model stored away from its file's origin still lands on the prop's
        // place.
        if (n.mesh) add(n.mesh, local);
        for (const auto& c : n.children) add_tree(c, local * c.local);
    }
    void _enter_tree() override {
        for (auto& p : _parts) _world->add(p);
    }
    void _exit_tree() override {
        for (auto& p : _parts) _world->remove(p.get());
    }
    const bool from_file;

private:
    engine::RenderWorld* _world;
    glm::mat4 _place;
    std::vector<std::shared_ptr<engine::MeshInstance>> _parts;
};

}  // namespace

FxView::FxView(engine::RenderWorld* world) : Node("Fx"), _world(world ? world : &engine::View3D::main().world) {}

FxView::~FxView() = default;

// Puts the instance into the world and notes it for _exit_tree. Instances added past this method
// would stay in the world after the node is gone.
std::shared_ptr<engine::MeshInstance> FxView::add_mesh(std::shared_ptr<engine::MeshInstance> m) {
    _world->add(m);
    _meshes.push_back(m);
    return m;
}

// Child nodes leave the world through their own _exit_tree. Clearing the lists keeps a second exit
// from removing things twice.
void FxView::_exit_tree() {
    for (auto& m : _meshes) _world->remove(m.get());
    for (auto& m : _multis) _world->remove(m.get());
    _meshes.clear();
    _multis.clear();
}

// ---------------------------------------------------------------- set-up

void FxView::setup(GameSim* sim, CameraRig* rig, InputCtl* input, int level) {
    _sim = sim;
    _rig = rig;
    _input = input;
    _level = std::clamp(level, 0, 2);
    // Must run before the signals are connected, since their handlers write straight into the
    // pools, rings and emitters made here.
    build_pools();

    for (const Site& s : _sim->sites) {
        // One material per site, because heat and progress differ between sites.
        auto mat = std::make_shared<engine::ShaderMaterial>(std::make_shared<engine::Shader>(SITE_RING_SHADER));
        mat->set_shader_parameter("uR", static_cast<float>(GC::SITE_R));
        auto mi = add_mesh(hidden_instance(mesh_of(PrimitiveMesh::plane({SITE_SQUARE, SITE_SQUARE}), mat)));
        // The simulation's plane maps to the ground: its y becomes world z. Flat markings lie at
        // slightly different heights (litter 0.03, halos 0.04 and 0.05, site rings 0.06, order
        // rings 0.08) so that they do not flicker against the ground or one another.
        mi->transform = glm::translate(glm::mat4(1.0f), glm::vec3(s.p.x, 0.06, s.p.y));
        mi->visible = !s.off;
        _site_rings.push_back(mi);
        _site_mats.push_back(mat);
    }
    _ghost_ok = std::make_shared<engine::UnshadedMaterial>();
    _ghost_ok->color = {0.24f, 1.0f, 0.56f, 0.42f};
    _ghost_ok->blend = true;
    _ghost_bad = std::make_shared<engine::UnshadedMaterial>();
    _ghost_bad->color = {1.0f, 0.29f, 0.24f, 0.42f};
    _ghost_bad->blend = true;
    // The same size as the jersey barrier in prop_size; keep the two in step.
    const MeshData ghost_box = PrimitiveMesh::box({3.0f, 0.81f, 0.61f});
    for (auto& g : _ghosts) g = add_mesh(hidden_instance(mesh_of(ghost_box, _ghost_ok)));

    _sim->fx.connect(*this, [this](Name type, V3 a, V3 b, double extra) { on_fx(type, a, b, extra); });
    _sim->marker.connect(*this, [this](V2 p, std::string colour) { on_marker(p, colour); });
    // ops can be null, and then there are no props to follow.
    if (_sim->ops) _sim->ops->props_changed.connect(*this, [this] { on_props_changed(); });
    // Comes last because it notes the pools, meshes and emitters that exist at this moment. Drones
    // and the truck are made later, on first need, and take no part.
    start_warm_up();
}

void FxView::build_pools() {
    struct PoolDesc {
        MeshData shape;
        std::shared_ptr<engine::Material> mat;
        int cap;
        bool colours;
    };
    auto stone_mat = lit({0.45f, 0.42f, 0.38f, 1.0f}, true);
    auto halo_mat = unshaded(glm::vec4(1.0f), false);
    // A ring at 0.66 of the way to the square's edge: a faint green middle, a bright rim and
    // nothing outside.
    halo_mat->albedo_texture = engine::Texture::from_image(
        FxParticles::radial_image({0.27f, 1.0f, 0.47f, 1.0f}, {0.16f, 0.9f, 0.35f, 0.0f}, 0.66f));
    // The row number becomes the index in _pools, so the rows must stay in the order of
    // STONE_POOL, CANISTER_POOL, LITTER_POOL, LOOT_POOL and HALO_POOL. Canisters have no instance
    // colours, which is why draw_missiles sets none for them.
    PoolDesc pools[5] = {
        {PrimitiveMesh::box({0.12f, 0.09f, 0.11f}), stone_mat, STONES, true},
        {PrimitiveMesh::cylinder(0.035f, 0.035f, 0.16f, 8), lit({0.25f, 0.3f, 0.2f, 1.0f}, false), CANISTERS, false},
        {PrimitiveMesh::box({0.1f, 0.06f, 0.09f}), stone_mat, LITTER, true},
        {PrimitiveMesh::box({0.5f, 0.06f, 0.25f}), lit({0.12f, 0.14f, 0.16f, 1.0f}, true), LOOT, true},
        {PrimitiveMesh::plane({1.35f, 1.35f}), halo_mat, HALOS, true},
    };
    for (int i = 0; i < 5; i++) {
        PoolDesc& d = pools[i];
        auto mm = std::make_shared<engine::MultiMesh>();
        mm->mesh = mesh_of(painted(std::move(d.shape)), d.mat);
        mm->use_colors = d.colours;
        mm->set_instance_count(d.cap);
        mm->set_visible_instance_count(0);
        // One fixed box over the whole map, so culling does not depend on where the instances
        // stand at the moment.
        engine::Aabb box;
        box.grow(glm::vec3(-400.0f, -20.0f, -400.0f));
        box.grow(glm::vec3(400.0f, 60.0f, 400.0f));
        mm->set_custom_aabb(box);
        auto mi = std::make_shared<engine::MultiMeshInstance>();
        mi->multimesh = mm;
        mi->cast_shadow = false;
        mi->tag = engine::DrawTag::Effects;
        _world->add(mi);
        _multis.push_back(mi);
        _pools[static_cast<size_t>(i)] = mi;
    }

    const MeshData torus = painted(PrimitiveMesh::torus(0.25f, 0.32f, 24, 4));
    for (Ring& r : _rings) {
        // Rings fade separately and so need a material each; the tracers below look alike and
        // share one.
        r.mat = unshaded(glm::vec4(1.0f), true);
        r.node = add_mesh(hidden_instance(mesh_of(torus, r.mat)));
    }
    const auto tracer_mat = unshaded({1.0f, 0.89f, 0.63f, 1.0f}, true);
    // One metre long along z and centred, so a tracer's z scale is simply its length in metres.
    const MeshData rod = painted(PrimitiveMesh::box({0.025f, 0.025f, 1.0f}));
    for (Tracer& t : _tracers) t.node = add_mesh(hidden_instance(mesh_of(rod, tracer_mat)));
    FxParticles::Params dust;
    dust.color = DUST_COLOUR;
    for (int i = 0; i < DUST; i++) {
        // Different seeds, so that two puffs at once do not look the same.
        _dust.push_back(std::make_unique<FxParticles>(dust, 17 + i));
        _world->add(_dust.back()->instance());
        _multis.push_back(_dust.back()->instance());
    }
}

// ---------------------------------------------------------------- events

void FxView::on_fx(Name type, const V3& a, const V3& b, double /*extra*/) {
    if (type == Name("tracer")) {
        // Takes the first rod whose last shot is more than TRACER_REUSE old.
        auto it = std::find_if(_tracers.begin(), _tracers.end(),
                               [this](const Tracer& t) { return _clock - t.start > TRACER_REUSE; });
        if (it == _tracers.end()) return;  // every rod is still in use: this shot shows none
        const glm::vec3 fa(a), fb(b);
        const glm::vec3 d = fb - fa;
        const float len = glm::length(d);
        // The rod is centred, so it goes to the middle of the shot. From (0, 1, 0) to (0, 1, 10)
        // it lands at (0, 1, 5) with a z scale of 10.
        glm::mat4 m = glm::translate(glm::mat4(1.0f), (fa + fb) * 0.5f);
        // A shot of no length has no direction: dividing by len would give invalid numbers, so the
        // rod stays unturned.
        if (len > 1e-5f) {
            const glm::vec3 z = d / len;
            // A nearly vertical shot takes x as its helper axis, because the cross product with y
            // would be close to zero.
            const glm::vec3 up = std::abs(z.y) < 0.99f ? glm::vec3(0, 1, 0) : glm::vec3(1, 0, 0);
            const glm::vec3 x = glm::normalize(glm::cross(up, z)), y = glm::cross(z, x);
            m = m * glm::mat4(glm::vec4(x, 0), glm::vec4(y, 0), glm::vec4(z, 0), glm::vec4(0, 0, 0, 1));
        }
        it->node->transform = glm::scale(m, glm::vec3(1.0f, 1.0f, len));
        it->node->visible = true;
        it->start = _clock;
        // During the warm-up the rod's transform is overwritten; this notes the new state so that
        // it comes back afterwards.
        keep_through_warm_up(nullptr, it->node.get());
    } else if (type == Name("puff") || type == Name("glass")) {
        // Emitters are used in turn. When all are busy, the next puff takes over the one that has
        // waited longest, and its remaining particles change colour with it.
        FxParticles& e = *_dust[static_cast<size_t>(_next_dust)];
        _next_dust = (_next_dust + 1) % DUST;
        e.place(glm::vec3(a), glm::vec3(0, 1, 0));
        e.set_color(type == Name("glass") ? GLASS_COLOUR : DUST_COLOUR);
        e.burst();
    } else if (type == Name("litter")) {
        engine::MultiMesh& mm = *_pools[LITTER_POOL]->multimesh;
        const int i = _next_litter;
        // Litter stays until its slot comes round again: the pool fills up, then the oldest piece
        // is replaced. The visible count grows to LITTER and stays there.
        _next_litter = (_next_litter + 1) % LITTER;
        _litter_used = std::min(LITTER, _litter_used + 1);
        mm.set_instance_transform(i, place_yaw(glm::vec3(a.x, 0.03, a.z), _rng.randf() * TAU));
        mm.set_instance_color(i, glm::vec4(0.6f + 0.2f * static_cast<float>(_rng.randf()), 0.55f, 0.5f, 1.0f));
        mm.set_visible_instance_count(_litter_used);
        keep_through_warm_up(&mm, nullptr);
    } else if (type == Name("bang")) {
        // A bang and a megaphone start the same growing shock ring, in different colours. The ring
        // lies level, so the height of the event is dropped.
        start_ring(V2(a.x, a.z), BANG, 1);
    } else if (type == Name("megaphone")) {
        start_ring(V2(a.x, a.z), MEGAPHONE, 1);
    }
}

void FxView::on_marker(const V2& p, const std::string& colour) { start_ring(p, hex_colour(colour), 0); }

void FxView::start_ring(const V2& p, const glm::vec4& colour, int kind) {
    // The slot with the earliest start (the lowest on a tie): free ones first, else the oldest.
    auto it = std::min_element(_rings.begin(), _rings.end(),
                               [](const Ring& x, const Ring& y) { return x.start < y.start; });
    // Kind 0 is an order marker close to the ground, any other kind a shock ring at 0.9 m.
    it->at = glm::vec3(p.x, kind == 0 ? 0.08 : 0.9, p.y);
    it->colour = colour;
    // Start times are on _clock, the sum of the frame times, and not on the simulation's clock.
    it->start = _clock;
    it->dur = kind == 0 ? MARKER_RING_S : SHOCK_RING_S;
    it->kind = kind;
    it->node->transform = glm::translate(glm::mat4(1.0f), it->at);
    it->mat->albedo_color = colour;
    it->node->visible = true;
    keep_through_warm_up(nullptr, it->node.get());
}

void FxView::on_props_changed() {
    // A signal can come when there is no ops; there is nothing to compare then.
    if (!_sim || !_sim->ops) return;
    const auto& list = _sim->ops->props;
    // Free the nodes of props that are gone.
    for (auto it = _props.begin(); it != _props.end();) {
        // Props are matched by address; the pointer serves as a key and is not followed here.
        const bool kept = std::any_of(list.begin(), list.end(), [&](const auto& p) { return p.get() == it->first; });
        if (kept) {
            ++it;
            continue;
        }
        // The tree owns the node and frees it; _props merely points to it, so the entry has to go
        // at the same time.
        it->second->queue_free();
        it = _props.erase(it);
    }
    for (const auto& p : list) {
        if (_props.count(p.get())) continue;
        // Props that already have a node are left as they are. A new one is placed once, from its
        // position and yaw at this moment.
        _props[p.get()] = add_child(make_prop(p->model, place_yaw(glm::vec3(p->p.x, 0.0, p->p.y), p->yaw)));
    }
}

// The prop's node from the prop model file ("city__" + model at any depth), else a plain box of
// the model's size standing on the ground.
std::unique_ptr<engine::Node> FxView::make_prop(Name model, const glm::mat4& place) {
    const auto blocks = engine::Models::get(BLOCKS_GLB);  // loaded once, kept by the model cache
    const engine::ModelScene::Node* n = blocks ? blocks->root.find("city__" + std::string(model.str())) : nullptr;
    auto node = std::make_unique<PropNode>(_world, place, n != nullptr);
    if (n) {
        node->add_tree(*n, glm::mat4(1.0f));
        return node;
    }
    const glm::vec3 size = prop_size(model);
    // The box is centred on its origin, so it is raised by half its height: 0.81 m for the jersey
    // barrier means 0.405.
    node->add(mesh_of(moved(PrimitiveMesh::box(size), glm::translate(glm::mat4(1.0f), {0.0f, size.y * 0.5f, 0.0f})),
                      lit({0.62f, 0.6f, 0.56f, 1.0f}, false)),
              glm::mat4(1.0f));
    return node;
}

int FxView::props_from_file() const {
    return static_cast<int>(std::count_if(_props.begin(), _props.end(), [](const auto& kv) {
        // The cast holds because _props is filled from make_prop alone, which returns a PropNode.
        return static_cast<const PropNode*>(kv.second)->from_file;
    }));
}

// ---------------------------------------------------------------- frame

void FxView::update(double dt, double frac) {
    // Before setup there is nothing to draw and no pool to write to.
    if (!_sim) return;
    _clock += dt;
    draw_missiles();
    draw_loot();
    for (Tracer& t : _tracers)
        if (t.node->visible && _clock - t.start > TRACER_SHOW) t.node->visible = false;
    draw_rings();
    draw_halos(frac);
    draw_sites();
    draw_clouds(frac);
    draw_ghosts();
    draw_drones();
    draw_truck();
    // Emitters move after the events have been placed, and the jet after draw_truck, so new drops
    // leave from this frame's muzzle.
    for (auto& d : _dust) d->update(dt);
    if (_jet) _jet->update(dt);
    // Last on purpose: the warm-up overwrites transforms and counts that the steps above have just
    // written.
    if (_warm > 0) warm_up_step();
}

void FxView::draw_missiles() {
    engine::MultiMesh& stones = *_pools[STONE_POOL]->multimesh;
    engine::MultiMesh& cans = *_pools[CANISTER_POOL]->multimesh;
    int ns = 0, nc = 0;
    for (const Proj& p : _sim->projectiles) {
        const bool canister = p.kind == nm::teargas || p.kind == nm::smoke;
        // Canisters and stones fill separate pools. When one is full its missiles are skipped, but
        // the loop goes on because the other may still have room.
        if (canister ? nc >= CANISTERS : ns >= STONES) continue;
        // Tumbles about one fixed slanting axis, so a single spin angle is enough to show the
        // turning.
        const glm::mat4 m = glm::rotate(glm::translate(glm::mat4(1.0f), glm::vec3(p.pos)), static_cast<float>(p.spin),
                                        SPIN_AXIS);
        if (canister) {
            cans.set_instance_transform(nc++, m);
            continue;
        }
        glm::vec4 c{0.55f, 0.52f, 0.48f, 1.0f};
        if (p.kind == Name("bottle")) c = {0.35f, 0.6f, 0.4f, 0.9f};
        else if (p.kind == Name("brick")) c = {0.6f, 0.3f, 0.22f, 1.0f};
        // Instances are packed from 0 in list order, and the count set at the end hides the slots
        // left over from the frame before.
        stones.set_instance_transform(ns, m);
        stones.set_instance_color(ns++, c);
    }
    stones.set_visible_instance_count(ns);
    cans.set_visible_instance_count(nc);
}

void FxView::draw_loot() {
    engine::MultiMesh& mm = *_pools[LOOT_POOL]->multimesh;
    int n = 0;
    for (const LootItem* l : _sim->loot) {
        if (n >= LOOT) break;
        // Runs from 0 when the item is dropped to 1 at land_t, and the clamp holds it there once
        // it lies on the ground.
        const double k = std::clamp(1.0 - (l->land_t - _sim->now) / LOOT_FLIGHT, 0.0, 1.0);
        const V2 p = l->from + (l->p - l->from) * k;
        // The arc's height is 2k(1 - k) above 0.04: halfway, 0.275 s before landing, the item is
        // at 0.54 m. The turn of 1.7 rad per list position keeps neighbouring items from lying
        // parallel.
        mm.set_instance_transform(n, place_yaw(glm::vec3(p.x, 0.04 + 2.0 * k * (1.0 - k), p.y), n * 1.7));
        glm::vec4 c{0.1f, 0.12f, 0.14f, 1.0f};
        if (l->kind == Name("baton")) c = {0.05f, 0.05f, 0.05f, 1.0f};
        else if (l->kind == Name("helmet")) c = {0.15f, 0.18f, 0.22f, 1.0f};
        else if (l->kind == Name("shotgun")) c = {0.2f, 0.15f, 0.1f, 1.0f};
        mm.set_instance_color(n++, c);
    }
    mm.set_visible_instance_count(n);
}

void FxView::draw_rings() {
    for (Ring& r : _rings) {
        if (!r.node->visible) continue;
        // Age as a share of the ring's own duration; at 1 the ring is hidden and its slot waits
        // for start_ring.
        const double a = (_clock - r.start) / r.dur;
        if (a >= 1.0) {
            r.node->visible = false;
            continue;
        }
        glm::vec3 s;
        float alpha;
        if (r.kind == 0) {
            // An order marker grows from 1 to 3.5 times its size while fading evenly.
            const auto g = static_cast<float>(1.0 + 2.5 * a);
            s = {g, 1.0f, g};
            alpha = static_cast<float>(1.0 - a);
        } else {
            // A shock ring grows from 1 to 14 times its size, pressed to 0.3 of its height. Its
            // opacity climbs during the first eighth and then sinks: about 0.27 at a = 0.125 and 0
            // at the end.
            const auto g = static_cast<float>(1.0 + 13.0 * a);
            s = {g, 0.3f, g};
            alpha = static_cast<float>(0.32 * std::min(1.0, 8.0 * a) * std::pow(1.0 - a, 1.4));
        }
        r.node->transform = glm::scale(glm::translate(glm::mat4(1.0f), r.at), s);
        // The alpha from the curve replaces the one in r.colour, which has no effect here.
        r.mat->albedo_color = glm::vec4(glm::vec3(r.colour), alpha);
    }
}

void FxView::draw_halos(double frac) {
    engine::MultiMesh& mm = *_pools[HALO_POOL]->multimesh;
    int n = 0;
    // Without an input controller no squad counts as hovered, and selected squads still get their
    // halos.
    const Squad* hover = _input ? _input->hover : nullptr;
    for (const Squad* s : _sim->squads) {
        const bool sel = std::find(_sim->selected.begin(), _sim->selected.end(), s) != _sim->selected.end();
        if (!sel && hover != s) continue;
        // A squad that is both selected and hovered shows at full strength; hovering alone gives
        // 0.4.
        const glm::vec4 c(1.0f, 1.0f, 1.0f, sel ? 1.0f : 0.4f);
        // A vehicle squad gets one large halo under the water cannon in place of one per unit, and
        // none while the cannon is inactive.
        if (s->vehicle) {
            if (!_sim->wc || !_sim->wc->active() || n >= HALOS) continue;
            const V2 p = _sim->wc->pos;
            mm.set_instance_transform(n, glm::scale(glm::translate(glm::mat4(1.0f), glm::vec3(p.x, 0.05, p.y)),
                                                    glm::vec3(HALO_WC_SCALE)));
            mm.set_instance_color(n++, c);
            continue;
        }
        for (const Agent* a : s->units) {
            if (n >= HALOS) break;
            if (!a->live()) continue;
            // Blends between the last two simulation steps: with frac 0.25 the halo lies a quarter
            // of the way from prev to pos, so it glides between ticks.
            const V2 p = a->prev + (a->pos - a->prev) * frac;
            mm.set_instance_transform(n, glm::translate(glm::mat4(1.0f), glm::vec3(p.x, 0.04, p.y)));
            mm.set_instance_color(n++, c);
        }
    }
    mm.set_visible_instance_count(n);
}

void FxView::draw_sites() {
    // Rings are made in setup; the smaller count keeps both lists in range if their lengths
    // differ.
    const size_t n = std::min(_site_rings.size(), _sim->sites.size());
    for (size_t i = 0; i < n; i++) {
        const Site& s = _sim->sites[i];
        _site_mats[i]->set_shader_parameter("uT", static_cast<float>(_clock));
        _site_mats[i]->set_shader_parameter("uHot", static_cast<float>(s.hot));
        // The shader compares this with a share of the full circle, so 0.25 fills a quarter of the
        // ring and 0 draws no wedge.
        _site_mats[i]->set_shader_parameter("uProg", static_cast<float>(s.prog));
        _site_rings[i]->visible = !s.off;
    }
}

// Desktop takes the best smoke whatever the level; on mobile level 0 gives 0 and the higher levels
// give 1.
int FxView::cloud_quality() const {
    if (!mobile) return 2;
    return _level <= 0 ? 0 : 1;
}

void FxView::draw_clouds(double frac) {
    // The present moment between two ticks, so the smoke moves smoothly at frame rate.
    const double t = _sim->now + frac * (1.0 / GC::TICK_HZ);
    // Mark and sweep: the marks are cleared here, set for clouds still in the simulation, and
    // nodes left unmarked are freed at the end.
    for (auto& [key, c] : _clouds) c.seen = false;
    for (const Cloud& c : _sim->clouds) {
        // A cloud is known by its start time and place. The lookup makes an entry with no node
        // when the cloud is new, and the test below then creates the node.
        CloudNode& cn = _clouds[{c.t0, c.p0.x, c.p0.y}];
        if (!cn.node) {
            cn.node = static_cast<SmokeCloud*>(
                add_child(SmokeCloud::create(c.kind, V3(c.p0.x, 0.0, c.p0.y), cloud_quality(), _world)));
        }
        cn.seen = true;
        const double since = t - c.t0;
        // Fades in over 0.4 s and out over the last 6 s, whichever is lower: 0.2 s after the
        // start, or 3 s before the end, gives one half.
        const double fade = std::clamp(std::min(since / 0.4, (c.until - t) / 6.0), 0.0, 1.0);
        cn.node->update(since + 0.5, fade, _sim->wind_v);
    }
    for (auto it = _clouds.begin(); it != _clouds.end();) {
        if (it->second.seen) {
            ++it;
            continue;
        }
        // The tree deletes the node; erasing returns the next entry, so the loop must not step on
        // as well.
        it->second.node->queue_free();
        it = _clouds.erase(it);
    }
}

const SmokeCloud* FxView::cloud_node(int i) const {
    // i must be below the number of clouds; past the end the iterator would be invalid.
    auto it = _clouds.begin();
    std::advance(it, i);
    return it->second.node;
}

void FxView::draw_ghosts() {
    const OpsCtl* ops = _sim->ops.get();
    for (size_t i = 0; i < _ghosts.size(); i++) {
        auto& g = *_ghosts[i];
        // One ghost per placement point while placing. The size test comes before the index below,
        // so unused ghosts hide and no point outside the list is read.
        g.visible = ops && ops->placing && i < ops->place_pts.size();
        if (!g.visible) continue;
        const PlaceSpot& q = ops->place_pts[i];
        // Half of the box's 0.81 m is 0.405, so a height of 0.42 leaves the ghost 15 mm clear of
        // the ground.
        g.transform = place_yaw(glm::vec3(q.x, 0.42, q.z), ops->place_yaw);
        // Green needs both the whole placement to be allowed and this spot's own flag above 0;
        // otherwise the ghost is red.
        g.material_override = ops->place_ok && q.flag > 0 ? _ghost_ok : _ghost_bad;
    }
}

void FxView::draw_drones() {
    if (!_sim->ops) return;
    const auto& drones = _sim->ops->drones;
    // Nodes are made as the number of drones grows and are kept afterwards. With fewer drones the
    // surplus nodes are hidden in the loop below and used again later.
    while (_drones.size() < drones.size()) {
        MeshData body = painted(PrimitiveMesh::box({0.5f, 0.16f, 0.5f}));
        MeshData rotors;
        const MeshData disc = painted(PrimitiveMesh::cylinder(0.22f, 0.22f, 0.02f, 10));
        for (int k = 0; k < 4; k++) {
            // Four discs at 45, 135, 225 and 315 degrees, 0.42 m out, which puts them about 0.3 m
            // from the middle along x and z.
            const float a = glm::radians(45.0f + 90.0f * k);
            rotors.append(disc, glm::translate(glm::mat4(1.0f), {std::cos(a) * 0.42f, 0.1f, std::sin(a) * 0.42f}));
        }
        auto mesh = std::make_shared<engine::Mesh>();
        mesh->add_surface(std::move(body), lit({0.12f, 0.13f, 0.14f, 1.0f}, false));
        mesh->add_surface(std::move(rotors), unshaded({0.6f, 0.6f, 0.6f, 0.35f}, false));
        DroneNode d;
        d.body = add_mesh(hidden_instance(mesh));
        d.ring = add_mesh(hidden_instance(mesh_of(painted(PrimitiveMesh::torus(2.3f, 2.42f, 48, 3)),
                                                  unshaded({0.3f, 1.0f, 0.6f, 0.32f}, true))));
        _drones.push_back(d);
    }
    const bool scanning = _sim->ops->active(Name("drone"));
    for (size_t i = 0; i < _drones.size(); i++) {
        DroneNode& d = _drones[i];
        d.body->visible = i < drones.size();
        // The ring on the ground shows during a scan, and not for a hidden drone.
        d.ring->visible = d.body->visible && scanning;
        if (!d.body->visible) continue;
        const Drone& r = drones[i];
        d.body->transform = glm::scale(place_yaw(glm::vec3(r.pos), r.yaw), glm::vec3(DRONE_SCALE));
        // The ring breathes by 8 percent around r.rs; r.ph shifts the rhythm, so drones need not
        // pulse together.
        const auto s = static_cast<float>(r.rs * (1.0 + 0.08 * std::sin(2.0 * _clock + r.ph)));
        // Drawn on the ground under the drone whatever its height, and flattened to a twentieth.
        d.ring->transform = glm::scale(glm::translate(glm::mat4(1.0f), glm::vec3(r.pos.x, 0.06, r.pos.z)),
                                       glm::vec3(s, 0.05f, s));
    }
}

// The level sets the number of drops and nothing else. A cone of 2.5 degrees at 20 to 23 m/s holds
// the drops together as a jet, and real gravity bends it down. Levels outside 0..2 are clamped, so
// the table is not read past its ends.
FxParticles::Params FxView::jet_params(int level) {
    static constexpr int COUNTS[3] = {70, 160, 240};
    FxParticles::Params jet;
    jet.n = COUNTS[std::clamp(level, 0, 2)];
    jet.color = {0.75f, 0.88f, 1.0f, 0.55f};
    jet.size = 0.35f;
    jet.life = 1.3f;
    jet.spread_deg = 2.5f;
    jet.gravity = 9.8f;
    jet.speed_lo = 20.0f;
    jet.speed_hi = 23.0f;
    jet.soft = true;
    return jet;
}

int FxView::jet_particles() const { return jet_params(_level).n; }

void FxView::build_truck() {
    // Set before the model is tried, so a missing model is not looked for again each frame; the
    // box then serves for good.
    _truck_built = true;
    _truck_model = TruckModel::build(_world);
    if (_truck_model) {
        _truck_model->paint(get_tree());
    } else {
        // Raised by half its 3 m height, so that the truck's position is the point on the ground
        // below it.
        auto box = moved(painted(PrimitiveMesh::box({2.5f, 3.0f, 8.6f})), glm::translate(glm::mat4(1.0f), {0, 1.5f, 0}));
        _truck_box = add_mesh(hidden_instance(mesh_of(std::move(box), lit({0.3f, 0.36f, 0.26f, 1.0f}, false))));
    }
    _jet = std::make_unique<FxParticles>(jet_params(_level), 99);
    _world->add(_jet->instance());
    _multis.push_back(_jet->instance());
}

void FxView::draw_truck() {
    const WaterCannon* wc = _sim->wc.get();
    if (!wc) return;
    // Hides the truck and shuts the jet off. update still moves the emitter, so drops in the air
    // finish their fall.
    if (!wc->active()) {
        if (_truck_model) _truck_model->set_visible(false);
        if (_truck_box) _truck_box->visible = false;
        if (_jet) _jet->set_emitting(false);
        return;
    }
    // Built when the cannon is first active, so a game without it does not pay for the truck.
    if (!_truck_built) build_truck();
    const glm::mat4 at = place_yaw(glm::vec3(wc->pos.x, 0.0, wc->pos.y), wc->yaw);
    if (_truck_model) {
        _truck_model->set_visible(true);
        _truck_model->place(at, wc->head_yaw, wc->pitch);
        _truck_model->strobe(_sim->now);
    } else {
        _truck_box->visible = true;
        _truck_box->transform = at;
    }
    _jet->set_emitting(wc->firing);
    // FxParticles expects a unit direction. The place stays as it was while the cannon is not
    // firing, since no drops leave then.
    if (wc->firing) _jet->place(glm::vec3(wc->muzzle()), glm::normalize(glm::vec3(wc->nozzle_dir())));
}

bool FxView::truck_shown() const {
    if (_truck_model) return _truck_model->visible();
    return _truck_box && _truck_box->visible;
}

// ---------------------------------------------------------------- warm-up

void FxView::start_warm_up() {
    // Starts a spell in which all prepared effects are drawn tiny and below ground, so that the
    // cost of drawing a material for the first time falls here and not on the first shot. The real
    // state is noted now and put back at the end.
    SmokeCloud::prewarm();
    _warm = WARM_FRAMES;
    // One cloud of each kind, at the lowest quality; they are freed in the last step.
    _warm_clouds[0] = static_cast<SmokeCloud*>(add_child(SmokeCloud::create(nm::smoke, V3(0.0), 0, _world)));
    _warm_clouds[1] = static_cast<SmokeCloud*>(add_child(SmokeCloud::create(nm::teargas, V3(0.0), 0, _world)));
    _remembered.clear();
    for (auto& p : _pools) {
        engine::MultiMesh& mm = *p->multimesh;
        Remembered r;
        r.mm = &mm;
        r.visible = p->visible;
        r.count = mm.visible_instance_count();
        // The warm-up writes to instance 0 alone, so that transform and the count are enough to
        // restore a pool.
        r.xform = mm.instance_transform(0);
        _remembered.push_back(r);
    }
    for (auto& m : _meshes) {
        Remembered r;
        r.mi = m.get();
        r.visible = m->visible;
        r.xform = m->transform;
        _remembered.push_back(r);
    }
    for (auto& d : _dust) _warm_emitters.push_back(d.get());
}

// An event during the warm-up changed a remembered node: the warm-up gives back the new state.
void FxView::keep_through_warm_up(engine::MultiMesh* mm, engine::MeshInstance* mi) {
    // Once the warm-up is over nodes keep what events write to them, and there is nothing to note.
    if (_warm <= 0) return;
    for (Remembered& r : _remembered) {
        if (mm && r.mm == mm) {
            r.count = mm->visible_instance_count();
            if (r.count > 0) r.xform = mm->instance_transform(0);
        } else if (mi && r.mi == mi) {
            r.visible = mi->visible;
            r.xform = mi->transform;
        }
    }
}

void FxView::warm_up_step() {
    // Counted down first: a start value of 3 gives two frames of tiny drawing, and the third call
    // restores.
    _warm--;
    // Under the point the camera looks at, so the shapes fall inside the view and get drawn, yet
    // 0.3 m below ground where they are not seen. Without a rig the origin serves.
    const glm::vec3 at = _rig ? glm::vec3(_rig->target.x, -0.3, _rig->target.z) : glm::vec3(0.0f, -0.3f, 0.0f);
    const glm::mat4 tiny = glm::scale(glm::translate(glm::mat4(1.0f), at), glm::vec3(0.01f));
    if (_warm > 0) {
        for (Remembered& r : _remembered) {
            if (r.mm) {
                // At least one instance, because an empty pool would draw nothing and warm nothing
                // up.
                r.mm->set_visible_instance_count(std::max(1, r.count));
                r.mm->set_instance_transform(0, tiny);
            } else {
                r.mi->visible = true;
                r.mi->transform = tiny;
            }
        }
        // Emitters are switched on to have particles of their own, shrunk through their scale
        // since update rewrites the transforms. They start to show at the next update.
        for (FxParticles* e : _warm_emitters) {
            e->place(at, glm::vec3(0, 1, 0));
            e->set_scale(0.01f);
            e->set_emitting(true);
        }
        for (SmokeCloud* c : _warm_clouds) {
            c->base = V3(at.x, 0.0, at.z);
            // A fade of 0 keeps the smoke invisible while it still goes through its update.
            c->update(3.0, 0.0, V2(0.0));
        }
        return;
    }
    for (Remembered& r : _remembered) {
        if (r.mm) {
            // Pools that are rewritten each frame return to the simulation's state at the next
            // update; litter depends on what is restored here.
            r.mm->set_visible_instance_count(r.count);
            r.mm->set_instance_transform(0, r.xform);
        } else {
            r.mi->visible = r.visible;
            r.mi->transform = r.xform;
        }
    }
    for (FxParticles* e : _warm_emitters) {
        // Switched off before the reset, which clears particles but not the emitting flag.
        e->set_emitting(false);
        e->reset();
        e->set_scale(1.0f);
    }
    for (SmokeCloud*& c : _warm_clouds) {
        c->queue_free();
        c = nullptr;
    }
    // These lists hold plain pointers to pools, meshes and emitters; emptying them leaves none
    // behind that could outlive its object.
    _remembered.clear();
    _warm_emitters.clear();
}

// ---------------------------------------------------------------- queries

int FxView::visible(int p) const { return _pools[static_cast<size_t>(p)]->multimesh->visible_instance_count(); }

const engine::MultiMesh& FxView::pool(int p) const { return *_pools[static_cast<size_t>(p)]->multimesh; }

int FxView::tracers_shown() const {
    return static_cast<int>(std::count_if(_tracers.begin(), _tracers.end(), [](const Tracer& t) { return t.node->visible; }));
}

bool FxView::ring_shown(int i) const { return _rings[static_cast<size_t>(i)].node->visible; }

glm::vec3 FxView::ring_scale(int i) const {
    const glm::mat4& m = _rings[static_cast<size_t>(i)].node->transform;
    // The lengths of the first three columns are the scale factors, as a ring's transform is a
    // move and a scale.
    return {glm::length(glm::vec3(m[0])), glm::length(glm::vec3(m[1])), glm::length(glm::vec3(m[2]))};
}

float FxView::ring_alpha(int i) const { return _rings[static_cast<size_t>(i)].mat->albedo_color.a; }

int FxView::ghosts_shown() const {
    return static_cast<int>(std::count_if(_ghosts.begin(), _ghosts.end(), [](const auto& g) { return g->visible; }));
}

int FxView::drones_shown() const {
    return static_cast<int>(std::count_if(_drones.begin(), _drones.end(), [](const DroneNode& d) { return d.body->visible; }));
}

}  // namespace zk
