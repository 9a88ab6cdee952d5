#include "sim/scene/truck_model.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/json.h"
#include "engine/gfx/material.h"
#include "engine/gfx/mesh.h"
#include "engine/gfx/primitive_mesh.h"
#include "engine/gfx/render_world.h"
#include "engine/gfx/view_3d.h"
#include "engine/scene/scene_tree.h"
#include "services/loadout.h"

namespace zk {

namespace {

// One lamp's full on-off cycle takes two swaps, about 0.91 s.
constexpr double STROBE_RATE = 2.2;  // swaps per second
constexpr float STROBE_ON = 4.0f, STROBE_OFF = 0.05f;

// Accepts only a '#' followed by six characters; other values give the fallback. For example
// "#ff8000" parses to 0xff8000 and yields red 255/255, green 128/255 and blue 0, with alpha 1.
glm::vec4 hex_colour(const engine::Json& v, const glm::vec4& fallback) {
    if (!v.is_string()) return fallback;
    const std::string s = v.get<std::string>();
    if (s.size() != 7 || s[0] != '#') return fallback;
    const unsigned long x = std::strtoul(s.c_str() + 1, nullptr, 16);
    return {((x >> 16) & 255) / 255.0f, ((x >> 8) & 255) / 255.0f, (x & 255) / 255.0f, 1.0f};
}

// Searching backwards from position 0 can match only at the start, so this is a prefix test.
bool is_strobe(const std::string& name) { return name.rfind("wc_strobe", 0) == 0; }

// The group colour key of a painted material.
const char* colour_key(const std::string& name) {
    if (name == "paint_wc" || name == "wc_white") return "body";
    if (name == "paint_wc_dark" || name == "wc_frame") return "trim";
    if (name == "paint_wc_roof") return "roof";
    // Strobe materials are handled before this is called, so of the painted names only wc_blue
    // ends up here.
    return "stripe";
}

// ---- the stand-in model, built once

struct StandInBuilder {
    ModelFile file;
    std::map<std::string, std::shared_ptr<engine::StandardMaterial>> mats;

    // The first call for a name creates the material and fixes its colour and roughness; later
    // calls return the same object and ignore those arguments. The name is also recorded under the
    // material's pointer, which is how take_materials recognises it.
    std::shared_ptr<engine::StandardMaterial> mat(const std::string& name, const glm::vec4& c, float rough = 0.6f) {
        auto& m = mats[name];
        if (!m) {
            m = std::make_shared<engine::StandardMaterial>();
            m->albedo_color = c;
            m->roughness = rough;
            file.material_names[m.get()] = name;
        }
        return m;
    }
    static engine::MeshData box(const glm::vec3& size, const glm::vec3& centre) {
        engine::MeshData out;
        out.append(engine::PrimitiveMesh::box(size), glm::translate(glm::mat4(1.0f), centre));
        return out;
    }
};

ModelFile make_stand_in() {
    StandInBuilder b;
    using V = glm::vec3;
    auto body = std::make_shared<engine::Mesh>();
    // Tank in two halves (one painted material shared by both surfaces), cab, frame, roof, stripe.
    body->add_surface(StandInBuilder::box({2.4f, 1.7f, 3.3f}, {0, 2.05f, -2.95f}), b.mat("paint_wc", {0.9f, 0.9f, 0.88f, 1}));
    // The empty colour is ignored, because the line before has already created paint_wc; swapping
    // the two would lose the paint colour.
    body->add_surface(StandInBuilder::box({2.4f, 1.7f, 3.3f}, {0, 2.05f, 0.35f}), b.mat("paint_wc", {}));
    body->add_surface(StandInBuilder::box({2.5f, 1.9f, 1.8f}, {0, 2.05f, 3.1f}), b.mat("wc_white", {0.93f, 0.93f, 0.93f, 1}));
    body->add_surface(StandInBuilder::box({2.2f, 0.5f, 8.6f}, {0, 0.95f, -0.3f}), b.mat("paint_wc_dark", {0.2f, 0.22f, 0.25f, 1}));
    body->add_surface(StandInBuilder::box({2.5f, 0.3f, 0.25f}, {0, 0.8f, 4.05f}), b.mat("wc_frame", {0.25f, 0.27f, 0.3f, 1}));
    body->add_surface(StandInBuilder::box({2.5f, 0.1f, 1.8f}, {0, 3.05f, 3.1f}), b.mat("paint_wc_roof", {0.9f, 0.9f, 0.9f, 1}));
    body->add_surface(StandInBuilder::box({2.44f, 0.25f, 6.7f}, {0, 1.75f, -1.3f}), b.mat("wc_blue", {0.05f, 0.16f, 0.54f, 1}));
    body->add_surface(StandInBuilder::box({2.3f, 0.75f, 0.1f}, {0, 2.45f, 4.0f}), b.mat("wc_glass", {0.12f, 0.16f, 0.2f, 1}, 0.1f));
    body->add_surface(StandInBuilder::box({0.4f, 0.15f, 0.25f}, {-0.7f, 3.17f, 3.4f}), b.mat("wc_strobe_a", {0.2f, 0.4f, 1, 1}));
    body->add_surface(StandInBuilder::box({0.4f, 0.15f, 0.25f}, {0.7f, 3.17f, 3.4f}), b.mat("wc_strobe_b", {1, 0.2f, 0.2f, 1}));
    auto head = std::make_shared<engine::Mesh>();
    head->add_surface(StandInBuilder::box({0.9f, 0.45f, 0.9f}, {0, 0.22f, 0}), b.mat("paint_wc_dark", {}));
    auto barrel = std::make_shared<engine::Mesh>();
    engine::MeshData tube;
    // The turn about x lays the tube along z, and the shift by half its length makes it run from z
    // 0 to 1.6, so it starts at the pitch pivot instead of being centred on it.
    tube.append(engine::PrimitiveMesh::cylinder(0.08f, 0.1f, 1.6f, 10),
                glm::translate(glm::mat4(1.0f), V(0, 0, 0.8f)) * glm::rotate(glm::mat4(1.0f), glm::radians(90.0f), V(1, 0, 0)));
    barrel->add_surface(std::move(tube), b.mat("wc_steel", {0.6f, 0.62f, 0.65f, 1}, 0.3f));
    auto wheel = std::make_shared<engine::Mesh>();
    engine::MeshData tyre;
    // Turned about z so that the cylinder's axis lies along x, the axle direction.
    tyre.append(engine::PrimitiveMesh::cylinder(0.56f, 0.56f, 0.4f, 14),
                glm::rotate(glm::mat4(1.0f), glm::radians(90.0f), V(0, 0, 1)));
    wheel->add_surface(std::move(tyre), b.mat("wc_tyre", {0.06f, 0.06f, 0.06f, 1}, 0.9f));

    ModelFile& f = b.file;
    f.root.name = "water_cannon";
    f.root.children.push_back({"wc_body", false, body, {}});
    f.root.children.push_back({"wc_head", false, head, {}});
    f.root.children.push_back({"wc_barrel", false, barrel, {}});
    // The wheel node has no mesh of its own; add_part looks for it among the children when the
    // wheel flag is set.
    ModelFile::Node w{"wc", true, nullptr, {}};
    w.children.push_back({"wc_tyre", false, wheel, {}});
    f.root.children.push_back(std::move(w));
    // The builder's map dies here, but the meshes still hold the materials, so the raw pointers
    // used as keys in material_names stay valid.
    return std::move(b.file);
}

}  // namespace

// Only materials with these names are copied and repainted. Glass, steel and tyres are left out
// and keep the model's own look.
const std::vector<std::string>& TruckModel::PAINTED() {
    static const std::vector<std::string> names = {"paint_wc", "wc_white", "paint_wc_dark", "wc_frame",
                                                   "paint_wc_roof", "wc_blue", "wc_strobe_a", "wc_strobe_b"};
    return names;
}

const ModelFile& TruckModel::stand_in_file() {
    static const ModelFile file = make_stand_in();
    return file;
}

std::unique_ptr<TruckModel> TruckModel::build(engine::RenderWorld* world) {
    if (auto file = engine::Models::get(WC_GLB)) return build_from(file.get(), world);
    return build_from(&stand_in_file(), world);
}

TruckModel::~TruckModel() {
    for (Part& p : _parts) _world->remove(p.node.get());
}

// Returns null for a null source or one without a body mesh; head, barrel and wheels may be
// missing. Nodes enter the world last, so the early return leaves nothing there to remove.
std::unique_ptr<TruckModel> TruckModel::build_from(const ModelFile* src, engine::RenderWorld* world) {
    if (!src) return nullptr;
    std::unique_ptr<TruckModel> t(new TruckModel(world ? world : &engine::View3D::main().world));
    t->add_part(*src, "wc_body", 0, glm::mat4(1.0f));
    // This test works only while wc_body is the sole part tried so far; adding another part
    // earlier would hide a missing body.
    if (t->_parts.empty()) return nullptr;  // the body is required
    t->add_part(*src, "wc_head", 1, glm::mat4(1.0f));
    t->add_part(*src, "wc_barrel", 2, glm::mat4(1.0f));
    for (float z : AXLES)
        for (float side : {-1.0f, 1.0f}) {
            glm::mat4 m = glm::translate(glm::mat4(1.0f), glm::vec3(side * WHEEL_X, WHEEL_Y, z));
            // The scale is applied before the translation, so it flips the wheel's shape but not
            // its place: the first wheel stays at (-1.06, 0.56, 2.45).
            if (side < 0.0f) m = glm::scale(m, glm::vec3(-1.0f, 1.0f, 1.0f));  // the -x wheels are mirrored
            t->add_part(*src, "wc", 0, m);
        }
    t->take_materials(*src);
    for (Part& p : t->_parts) t->_world->add(p.node);
    t->set_visible(false);
    return t;
}

// Adds nothing when the name or its mesh is missing. For a wheel node the first child that has a
// mesh is used. The new node shares the source's mesh, so the mesh must not be edited through it.
void TruckModel::add_part(const ModelFile& src, const std::string& name, int pivot, const glm::mat4& local) {
    const ModelFile::Node* n = src.root.find(name);
    if (n && n->wheel) {
        auto it = std::find_if(n->children.begin(), n->children.end(), [](const ModelFile::Node& c) { return c.mesh; });
        n = it == n->children.end() ? nullptr : &*it;
    }
    if (!n || !n->mesh) return;
    Part p;
    p.name = name;
    p.pivot = pivot;
    p.local = local;
    p.node = std::make_shared<engine::MeshInstance>();
    p.node->mesh = n->mesh;
    _parts.push_back(std::move(p));
}

void TruckModel::take_materials(const ModelFile& src) {
    const auto& painted = PAINTED();
    for (Part& p : _parts) {
        const engine::Mesh& mesh = *p.node->mesh;
        // One slot per surface; those not filled below carry no override.
        p.node->surface_override.resize(static_cast<size_t>(mesh.surface_count()));
        for (int i = 0; i < mesh.surface_count(); i++) {
            const auto& m = mesh.surface(i).material;
            auto* std_mat = dynamic_cast<engine::StandardMaterial*>(m.get());
            auto named = src.material_names.find(m.get());
            if (!std_mat || named == src.material_names.end()) continue;
            const std::string& name = named->second;
            if (std::find(painted.begin(), painted.end(), name) == painted.end()) continue;
            auto& copy = mats[name];
            if (!copy) {
                copy = std::static_pointer_cast<engine::StandardMaterial>(std_mat->duplicate());
                maps[name] = std_mat->albedo_texture;
            }
            p.node->surface_override[static_cast<size_t>(i)] = copy;
        }
    }
}

void TruckModel::paint(engine::SceneTree* tree) {
    if (!tree || !tree->root()) return;
    // The cast gives null when there is no such child or it has another type, and the overload
    // below then returns at once.
    paint(dynamic_cast<Loadout*>(tree->root()->find_child("Loadout", false)));
}

// Can be called again after the look changes. A missing or malformed colour leaves the material's
// current one, and missing finish or pattern entries fall back to "satin" and "solid".
void TruckModel::paint(Loadout* look) {
    if (!look) return;
    const engine::Json& data = look->data();
    const engine::Json truck = data.is_object() && data.contains("truck") ? data["truck"] : engine::Json::object();
    auto str = [&truck](const char* k, const char* def) {
        return truck.is_object() && truck.contains(k) && truck[k].is_string() ? truck[k].get<std::string>()
                                                                              : std::string(def);
    };
    const Loadout::Finish& fin = Loadout::finish_of(str("finish", "satin"));
    const std::string pattern = str("pattern", "solid");
    const glm::vec4 white(1.0f);
    for (auto& [name, m] : mats) {
        if (is_strobe(name)) {
            const glm::vec4 c = truck.is_object() ? hex_colour(truck.value("lights", engine::Json()), m->albedo_color)
                                                  : m->albedo_color;
            m->albedo_color = c;
            // Sets only the colour of the glow; its strength belongs to strobe, so repainting does
            // not disturb the flashing.
            m->emission = glm::vec3(c);
            continue;
        }
        const glm::vec4 c =
            truck.is_object() ? hex_colour(truck.value(colour_key(name), engine::Json()), m->albedo_color) : m->albedo_color;
        if (name == "paint_wc" && pattern != "solid") {
            // The pattern is generated with the colour already in it, so the albedo must be white:
            // a 0.5 channel multiplied by itself would darken to 0.25.
            m->albedo_texture = look->pattern_texture(pattern, c, 256);
            m->albedo_color = white;
        } else {
            // Puts back the model's own texture, which also clears a pattern left by an earlier
            // paint.
            m->albedo_texture = maps[name];
            m->albedo_color = c;
        }
        m->roughness = static_cast<float>(fin.r);
        m->metallic = static_cast<float>(fin.m);
    }
}

void TruckModel::strobe(double t) {
    // At t = 0.3 the product 0.66 floors to 0 and lamp a is bright; at 0.5 it is 1.1, floors to 1,
    // and b takes over.
    const bool even = static_cast<long long>(std::floor(STROBE_RATE * t)) % 2 == 0;
    // Uses find because indexing would insert a null material for a model without this lamp, and
    // paint dereferences every entry.
    if (auto it = mats.find("wc_strobe_a"); it != mats.end()) it->second->emission_energy = even ? STROBE_ON : STROBE_OFF;
    if (auto it = mats.find("wc_strobe_b"); it != mats.end()) it->second->emission_energy = even ? STROBE_OFF : STROBE_ON;
}

// Rebuilds all transforms from the root, so calls do not accumulate. With an identity root and
// zero angles the barrel pivot lands at y 3.12 + 0.46 = 3.58 and z 0.3 + 1.2 + 0.12 = 1.62.
void TruckModel::place(const glm::mat4& at, double head_yaw, double pitch_angle) {
    root = at;
    const glm::mat4 inner = glm::translate(root, INNER);
    turret = glm::rotate(glm::translate(inner, TURRET), static_cast<float>(head_yaw), glm::vec3(0, 1, 0));
    // A positive pitch raises the barrel: a turn by -pitch about +x tips +z upward.
    pitch = glm::rotate(glm::translate(turret, PITCH), static_cast<float>(-pitch_angle), glm::vec3(1, 0, 0));
    // The local matrix comes last, so wheel offsets are measured in the inner frame and turn with
    // the truck.
    for (Part& p : _parts) p.node->transform = (p.pivot == 0 ? inner : p.pivot == 1 ? turret : pitch) * p.local;
}

void TruckModel::set_visible(bool on) {
    _visible = on;
    for (Part& p : _parts) p.node->visible = on;
}

}  // namespace zk
