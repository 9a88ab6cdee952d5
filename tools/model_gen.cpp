// model_gen: writes the stand-in model files of the game package into DIR/models/:
//   vehicles/water_cannon.glb  the water-cannon truck: body "wc_body" (cab, tank, pump deck,
//                              chassis, stripes, light bar), turret head "wc_head", barrel
//                              "wc_barrel" and the wheel node "wc" (a vehicle-wheel node whose
//                              tyre mesh sits in its child), with the eight painted materials
//   city/blocks.glb            the road-closure props "city__jersey_barrier",
//                              "city__crowd_barrier" and "city__traffic_cone" under one "city" node
// Each part's mesh is drawn in the frame the game assembles it in (body in the truck's frame,
// head about the turret pivot, barrel along +z from the barrel pivot, wheel about its axle along
// x); the nodes carry the assembled placement too, so the file also reads whole in a viewer.
//
//   model_gen --out=DIR
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>
#include <stb_image_write.h>

#include "engine/core/args.h"
#include "engine/core/user_files.h"
#include "engine/gfx/image.h"
#include "engine/gfx/mesh.h"
#include "engine/gfx/primitive_mesh.h"
#include "engine/res/gltf_lib.h"
#include "tools/art/srgb.h"

namespace {

using zk::engine::Image;
using zk::engine::MeshData;
using zk::engine::PrimitiveMesh;
using V3 = glm::vec3;
constexpr float PI = 3.14159265f;

glm::mat4 at(const V3& p) { return glm::translate(glm::mat4(1.0f), p); }
glm::mat4 turn(const glm::mat4& m, float a, const V3& axis) { return glm::rotate(m, a, axis); }

MeshData moved(const MeshData& d, const glm::mat4& m) {
    MeshData out;
    out.append(d, m);
    return out;
}
MeshData box(const V3& size, const V3& centre) { return moved(PrimitiveMesh::box(size), at(centre)); }

// Appends the triangle (a, b, c) of m's vertices wound clockwise seen from the side n points to,
// as the game's meshes are.
void tri_cw(MeshData& m, uint32_t a, uint32_t b, uint32_t c, const V3& n) {
    const V3 f = glm::cross(m.positions[b] - m.positions[a], m.positions[c] - m.positions[a]);
    if (glm::dot(f, n) > 0.0f) std::swap(b, c);
    m.indices.insert(m.indices.end(), {a, b, c});
}

// A prism: the outline (points (y, z), counter-clockwise with z to the right and y up) swept
// along x over `len`, flat-shaded, with end caps; uvs in metres. Convex outlines only.
MeshData prism(const std::vector<glm::vec2>& outline, float len) {
    MeshData m;
    const size_t n = outline.size();
    const float hx = len * 0.5f;
    float run = 0.0f;
    for (size_t i = 0; i < n; i++) {
        const glm::vec2 p = outline[i], q = outline[(i + 1) % n];
        const glm::vec2 e = q - p;
        const float el = glm::length(e);
        if (el < 1e-6f) continue;
        const V3 nrm = glm::normalize(V3(0.0f, -e.y, e.x));
        const auto base = static_cast<uint32_t>(m.positions.size());
        const V3 corners[4] = {{-hx, p.x, p.y}, {hx, p.x, p.y}, {hx, q.x, q.y}, {-hx, q.x, q.y}};
        const glm::vec2 uvs[4] = {{0, run}, {len, run}, {len, run + el}, {0, run + el}};
        for (int k = 0; k < 4; k++) m.positions.push_back(corners[k]), m.normals.push_back(nrm), m.uvs.push_back(uvs[k]);
        tri_cw(m, base, base + 1, base + 2, nrm);
        tri_cw(m, base, base + 2, base + 3, nrm);
        run += el;
    }
    for (float side : {-1.0f, 1.0f}) {
        const auto base = static_cast<uint32_t>(m.positions.size());
        for (const glm::vec2& p : outline) {
            m.positions.push_back({side * hx, p.x, p.y});
            m.normals.push_back({side, 0, 0});
            m.uvs.push_back({p.y, p.x});
        }
        for (uint32_t i = 1; i + 1 < n; i++) tri_cw(m, base, base + i, base + i + 1, {side, 0, 0});
    }
    return m;
}

// ---- the file writer

struct Glb {
    tinygltf::Model model;
    std::vector<unsigned char>& bin() { return model.buffers[0].data; }

    Glb() {
        model.asset.version = "2.0";
        model.asset.generator = "zarmouk model_gen";
        model.buffers.emplace_back();
        model.scenes.emplace_back();
        model.defaultScene = 0;
    }

    int view(const void* data, size_t bytes, int target) {
        while (bin().size() % 4) bin().push_back(0);
        tinygltf::BufferView v;
        v.buffer = 0;
        v.byteOffset = bin().size();
        v.byteLength = bytes;
        v.target = target;
        const auto* p = static_cast<const unsigned char*>(data);
        bin().insert(bin().end(), p, p + bytes);
        model.bufferViews.push_back(v);
        return static_cast<int>(model.bufferViews.size()) - 1;
    }

    template <class T>
    int accessor(const std::vector<T>& v, int type, int ctype, int target) {
        tinygltf::Accessor a;
        a.bufferView = view(v.data(), v.size() * sizeof(T), target);
        a.componentType = ctype;
        a.count = v.size();
        a.type = type;
        model.accessors.push_back(a);
        return static_cast<int>(model.accessors.size()) - 1;
    }

    static constexpr auto linear = zk::art::srgb_to_linear;
    // Colours are sRGB as the game's look record writes them; the file stores them linear.
    int material(const std::string& name, const glm::vec4& srgb, float rough, float metal = 0.0f,
                 const V3& emit = V3(0.0f), const Image* texture = nullptr) {
        tinygltf::Material m;
        m.name = name;
        m.pbrMetallicRoughness.baseColorFactor = {linear(srgb.r), linear(srgb.g), linear(srgb.b), srgb.a};
        m.pbrMetallicRoughness.roughnessFactor = rough;
        m.pbrMetallicRoughness.metallicFactor = metal;
        m.emissiveFactor = {linear(emit.r), linear(emit.g), linear(emit.b)};
        if (srgb.a < 1.0f) m.alphaMode = "BLEND";
        if (texture) {
            std::vector<unsigned char> png;
            stbi_write_png_to_func(
                [](void* ctx, void* data, int size) {
                    auto* out = static_cast<std::vector<unsigned char>*>(ctx);
                    out->insert(out->end(), static_cast<unsigned char*>(data), static_cast<unsigned char*>(data) + size);
                },
                &png, texture->width(), texture->height(), 4, texture->data().data(), texture->width() * 4);
            tinygltf::Image img;
            img.name = name;
            img.mimeType = "image/png";
            img.bufferView = view(png.data(), png.size(), 0);
            model.images.push_back(img);
            tinygltf::Texture t;
            t.source = static_cast<int>(model.images.size()) - 1;
            model.textures.push_back(t);
            m.pbrMetallicRoughness.baseColorTexture.index = static_cast<int>(model.textures.size()) - 1;
        }
        model.materials.push_back(m);
        return static_cast<int>(model.materials.size()) - 1;
    }

    // One primitive per (mesh data, material); the data is in the game's clockwise winding.
    int mesh(const std::string& name, const std::vector<std::pair<MeshData, int>>& parts) {
        tinygltf::Mesh mesh;
        mesh.name = name;
        for (const auto& [d, mat] : parts) {
            tinygltf::Primitive p;
            const int pos = accessor(d.positions, TINYGLTF_TYPE_VEC3, TINYGLTF_COMPONENT_TYPE_FLOAT, TINYGLTF_TARGET_ARRAY_BUFFER);
            const zk::engine::Aabb b = d.bounds();
            model.accessors[static_cast<size_t>(pos)].minValues = {b.lo.x, b.lo.y, b.lo.z};
            model.accessors[static_cast<size_t>(pos)].maxValues = {b.hi.x, b.hi.y, b.hi.z};
            p.attributes["POSITION"] = pos;
            p.attributes["NORMAL"] =
                accessor(d.normals, TINYGLTF_TYPE_VEC3, TINYGLTF_COMPONENT_TYPE_FLOAT, TINYGLTF_TARGET_ARRAY_BUFFER);
            p.attributes["TEXCOORD_0"] =
                accessor(d.uvs, TINYGLTF_TYPE_VEC2, TINYGLTF_COMPONENT_TYPE_FLOAT, TINYGLTF_TARGET_ARRAY_BUFFER);
            std::vector<uint32_t> idx = d.indices;
            for (size_t i = 0; i + 2 < idx.size(); i += 3) std::swap(idx[i + 1], idx[i + 2]);  // counter-clockwise
            p.indices = accessor(idx, TINYGLTF_TYPE_SCALAR, TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT,
                                 TINYGLTF_TARGET_ELEMENT_ARRAY_BUFFER);
            p.material = mat;
            p.mode = TINYGLTF_MODE_TRIANGLES;
            mesh.primitives.push_back(p);
        }
        model.meshes.push_back(mesh);
        return static_cast<int>(model.meshes.size()) - 1;
    }

    int node(const std::string& name, int mesh = -1, const V3& t = V3(0.0f), bool wheel = false) {
        tinygltf::Node n;
        n.name = name;
        n.mesh = mesh;
        if (t != V3(0.0f)) n.translation = {t.x, t.y, t.z};
        if (wheel) {
            tinygltf::Value::Object o;
            o["wheel"] = tinygltf::Value(true);
            n.extras = tinygltf::Value(o);
        }
        model.nodes.push_back(n);
        return static_cast<int>(model.nodes.size()) - 1;
    }
    void child(int parent, int c) { model.nodes[static_cast<size_t>(parent)].children.push_back(c); }
    void root(int n) { model.scenes[0].nodes.push_back(n); }

    bool write(const std::filesystem::path& file) {
        std::error_code ec;
        std::filesystem::create_directories(file.parent_path(), ec);
        std::ostringstream ss;
        tinygltf::TinyGLTF gltf;
        if (!gltf.WriteGltfSceneToStream(&model, ss, false, true)) return false;
        return zk::engine::write_file_atomic(file.string(), ss.str());
    }
};

glm::vec4 hex(unsigned c, float a = 1.0f) {
    return {((c >> 16) & 255) / 255.0f, ((c >> 8) & 255) / 255.0f, (c & 255) / 255.0f, a};
}

// The tank's paint: near-white with panel seams and rivet rows, tinted by the body colour.
Image panel_texture() {
    constexpr int S = 128;
    Image img(S, S);
    for (int y = 0; y < S; y++)
        for (int x = 0; x < S; x++) {
            float g = 0.97f;
            if (x % 64 < 2 || y % 64 < 2) g = 0.72f;
            else if ((x % 64 == 6 || x % 64 == 58) && y % 8 == 4) g = 0.82f;
            g -= 0.02f * static_cast<float>((x * 7 + y * 13) % 5) / 4.0f;
            img.set_pixel(x, y, {g, g, g, 1.0f});
        }
    return img;
}

bool write_truck(const std::filesystem::path& file) {
    Glb g;
    const Image panels = panel_texture();
    const int paint = g.material("paint_wc", hex(0xe6e6e2), 0.45f, 0.1f, V3(0.0f), &panels);
    const int white = g.material("wc_white", hex(0xeeeeec), 0.4f, 0.05f);
    const int dark = g.material("paint_wc_dark", hex(0x2c3136), 0.6f, 0.2f);
    const int frame = g.material("wc_frame", hex(0x383d42), 0.55f, 0.3f);
    const int roof = g.material("paint_wc_roof", hex(0xdcdcd8), 0.5f);
    const int blue = g.material("wc_blue", hex(0x1d3f8c), 0.4f);
    const int strobe_a = g.material("wc_strobe_a", hex(0x2a5cff), 0.3f, 0.0f, hex(0x2a5cff));
    const int strobe_b = g.material("wc_strobe_b", hex(0xff2a2a), 0.3f, 0.0f, hex(0xff2a2a));
    const int glass = g.material("wc_glass", hex(0x1b252d), 0.08f, 0.2f);
    const int steel = g.material("wc_steel", hex(0x9aa0a6), 0.3f, 0.85f);
    const int tyre = g.material("wc_tyre", hex(0x141516), 0.9f);
    const int lamp = g.material("wc_lamp", hex(0xfff4d6), 0.2f, 0.0f, hex(0xbfb59e));
    const int grille = g.material("wc_grille", hex(0x16191c), 0.7f, 0.4f);

    // Body, in the truck's inner frame: +z forward, the ground at y 0, axles at z 2.45, -1.5, -2.85.
    std::vector<std::pair<MeshData, int>> body;
    body.push_back({box({2.1f, 0.4f, 8.1f}, {0, 0.95f, -0.05f}), dark});                 // chassis rails
    body.push_back({box({2.5f, 0.36f, 0.3f}, {0, 0.78f, 4.05f}), frame});                // front bumper
    body.push_back({box({2.3f, 0.3f, 0.2f}, {0, 0.8f, -4.05f}), frame});                 // rear bumper
    for (float z : {2.45f, -2.17f})                                                         // mudguards
        body.push_back({box({2.56f, 0.12f, z > 0 ? 1.5f : 2.9f}, {0, 1.2f, z}), dark});
    // Cab: box with a forward-leaning windscreen and side windows.
    body.push_back({box({2.5f, 1.25f, 2.1f}, {0, 1.78f, 3.0f}), white});
    body.push_back({box({2.5f, 0.75f, 1.55f}, {0, 2.78f, 2.72f}), white});
    body.push_back({box({2.5f, 0.12f, 1.7f}, {0, 3.2f, 2.75f}), roof});
    body.push_back({moved(PrimitiveMesh::box({2.3f, 0.72f, 0.06f}), turn(at({0, 2.76f, 3.56f}), -0.32f, V3(1, 0, 0))), glass});
    for (float x : {-1.26f, 1.26f}) body.push_back({box({0.03f, 0.55f, 1.1f}, {x, 2.8f, 2.75f}), glass});
    body.push_back({box({1.6f, 0.45f, 0.05f}, {0, 1.6f, 4.06f}), grille});
    for (float x : {-0.95f, 0.95f}) body.push_back({box({0.34f, 0.2f, 0.05f}, {x, 1.55f, 4.07f}), lamp});
    // Light bar on the cab roof: the two strobes and the bar between them.
    body.push_back({box({0.7f, 0.12f, 0.3f}, {0, 3.32f, 3.0f}), frame});
    body.push_back({box({0.5f, 0.16f, 0.3f}, {-0.62f, 3.34f, 3.0f}), strobe_a});
    body.push_back({box({0.5f, 0.16f, 0.3f}, {0.62f, 3.34f, 3.0f}), strobe_b});
    // Pump deck between cab and tank, the turret's footing (its top at 3.1 m).
    body.push_back({box({2.3f, 1.95f, 1.4f}, {0, 2.12f, 1.2f}), frame});
    body.push_back({box({2.34f, 0.08f, 1.44f}, {0, 3.08f, 1.2f}), roof});
    // Tank: a lying barrel, flattened, over a skirt; the two halves share the paint.
    const MeshData tank_half =
        moved(PrimitiveMesh::cylinder(1.15f, 1.15f, 2.25f, 24), glm::scale(turn(glm::mat4(1.0f), PI / 2, V3(1, 0, 0)), V3(1.0f, 1.0f, 0.78f)));
    body.push_back({moved(tank_half, at({0, 2.05f, -0.65f})), paint});
    body.push_back({moved(tank_half, at({0, 2.05f, -2.9f})), paint});
    body.push_back({box({2.36f, 0.55f, 4.5f}, {0, 1.45f, -1.77f}), paint});
    body.push_back({box({2.4f, 0.2f, 4.52f}, {0, 1.72f, -1.77f}), blue});                 // side stripe
    body.push_back({box({2.52f, 0.14f, 2.12f}, {0, 1.46f, 3.0f}), blue});                 // cab stripe
    body.push_back({box({0.5f, 0.1f, 4.2f}, {0, 2.96f, -1.77f}), roof});                  // walkway on the tank
    for (float z : {-0.3f, -3.2f}) body.push_back({box({2.3f, 0.12f, 0.12f}, {0, 2.05f, z}), frame});  // tank bands

    // Head, about the turret pivot: a turning ring and the monitor housing.
    std::vector<std::pair<MeshData, int>> head;
    head.push_back({moved(PrimitiveMesh::cylinder(0.5f, 0.55f, 0.18f, 20), at({0, 0.09f, 0})), dark});
    head.push_back({box({0.62f, 0.42f, 0.7f}, {0, 0.39f, 0.02f}), paint});
    head.push_back({box({0.66f, 0.06f, 0.74f}, {0, 0.62f, 0.02f}), blue});
    // Barrel along +z from its pivot, with a nozzle at 1.6 m.
    std::vector<std::pair<MeshData, int>> barrel;
    const glm::mat4 along_z = turn(glm::mat4(1.0f), PI / 2, V3(1, 0, 0));
    barrel.push_back({moved(PrimitiveMesh::cylinder(0.085f, 0.11f, 1.45f, 14), at({0, 0, 0.72f}) * along_z), steel});
    barrel.push_back({moved(PrimitiveMesh::cylinder(0.12f, 0.1f, 0.18f, 14), at({0, 0, 1.52f}) * along_z), dark});
    barrel.push_back({moved(PrimitiveMesh::sphere(0.16f, 14, 8), at({0, 0, 0})), frame});
    // Wheel about its axle along x; the hub on the +x (outer) side.
    std::vector<std::pair<MeshData, int>> wheel;
    const glm::mat4 along_x = turn(glm::mat4(1.0f), PI / 2, V3(0, 0, 1));
    wheel.push_back({moved(PrimitiveMesh::cylinder(0.56f, 0.56f, 0.42f, 22), along_x), tyre});
    wheel.push_back({moved(PrimitiveMesh::cylinder(0.3f, 0.3f, 0.05f, 16), at({0.2f, 0, 0}) * along_x), frame});
    wheel.push_back({moved(PrimitiveMesh::cylinder(0.08f, 0.1f, 0.08f, 10), at({0.24f, 0, 0}) * along_x), steel});

    const int top = g.node("water_cannon");
    g.root(top);
    const int b = g.node("wc_body", g.mesh("wc_body", body), {0, 0, 0.3f});
    g.child(top, b);
    const int h = g.node("wc_head", g.mesh("wc_head", head), {0, 3.12f, 1.5f});
    g.child(top, h);
    const int br = g.node("wc_barrel", g.mesh("wc_barrel", barrel), {0, 3.58f, 1.62f});
    g.child(top, br);
    const int w = g.node("wc", -1, {1.06f, 0.56f, 2.75f}, true);
    g.child(top, w);
    g.child(w, g.node("wc_tyre", g.mesh("wc_tyre", wheel)));
    return g.write(file);
}

bool write_blocks(const std::filesystem::path& file) {
    Glb g;
    const int concrete = g.material("concrete", hex(0xb9b5ab), 0.9f);
    const int red = g.material("paint_red", hex(0xc8312a), 0.6f);
    const int white = g.material("paint_white", hex(0xf0efe8), 0.6f);
    const int steel = g.material("galvanised", hex(0xa7adb1), 0.45f, 0.7f);
    const int orange = g.material("cone_orange", hex(0xf26a1b), 0.55f);
    const int reflect = g.material("cone_band", hex(0xf4f4f0), 0.3f, 0.0f, hex(0x3a3a38));
    const int rubber = g.material("cone_base", hex(0x1d1e1f), 0.9f);

    // Jersey barrier: 3.0 m long (x), 0.81 m high, the safety-shape profile 0.61 m at its foot,
    // with red and white hazard blocks along its top.
    std::vector<std::pair<MeshData, int>> jersey;
    jersey.push_back({prism({{0.0f, -0.305f}, {0.0f, 0.305f}, {0.08f, 0.305f}, {0.3f, 0.18f}, {0.81f, 0.075f},
                             {0.81f, -0.075f}, {0.3f, -0.18f}, {0.08f, -0.305f}},
                            3.0f),
                      concrete});
    for (int i = 0; i < 4; i++)
        jersey.push_back({box({0.74f, 0.12f, 0.16f}, {-1.125f + 0.75f * i, 0.75f, 0.0f}), i % 2 ? white : red});
    // Crowd barrier: 2.34 m long, 1.12 m high, a tube frame with bars on two flat feet.
    std::vector<std::pair<MeshData, int>> crowd;
    const glm::mat4 along_x = turn(glm::mat4(1.0f), PI / 2, V3(0, 0, 1));
    for (float y : {0.22f, 1.06f}) crowd.push_back({moved(PrimitiveMesh::cylinder(0.022f, 0.022f, 2.2f, 8), at({0, y, 0}) * along_x), steel});
    for (float x : {-1.1f, 1.1f}) crowd.push_back({moved(PrimitiveMesh::cylinder(0.024f, 0.024f, 1.0f, 8), at({x, 0.6f, 0})), steel});
    for (int i = 0; i < 13; i++)
        crowd.push_back({moved(PrimitiveMesh::cylinder(0.009f, 0.009f, 0.84f, 6), at({-0.96f + 0.16f * i, 0.64f, 0})), steel});
    for (float x : {-0.95f, 0.95f}) crowd.push_back({box({0.08f, 0.03f, 0.1f}, {x, 0.015f, 0}), steel});
    for (float x : {-0.95f, 0.95f}) crowd.push_back({box({0.03f, 0.2f, 0.03f}, {x, 0.12f, 0}), steel});
    crowd.push_back({box({1.1f, 0.18f, 0.012f}, {0, 0.9f, 0.02f}), red});  // the police notice plate
    // Traffic cone: 0.7 m high on a 0.3 m square foot, two reflective bands.
    std::vector<std::pair<MeshData, int>> cone;
    cone.push_back({box({0.3f, 0.035f, 0.3f}, {0, 0.0175f, 0}), rubber});
    cone.push_back({moved(PrimitiveMesh::cylinder(0.022f, 0.125f, 0.665f, 18), at({0, 0.3675f, 0})), orange});
    cone.push_back({moved(PrimitiveMesh::cylinder(0.056f, 0.083f, 0.12f, 18, false), at({0, 0.47f, 0})), reflect});
    cone.push_back({moved(PrimitiveMesh::cylinder(0.094f, 0.11f, 0.07f, 18, false), at({0, 0.22f, 0})), reflect});

    const int city = g.node("city");
    g.root(city);
    // Laid out side by side in the file; the game takes each out and resets its place.
    g.child(city, g.node("city__jersey_barrier", g.mesh("jersey_barrier", jersey), {0, 0, 0}));
    g.child(city, g.node("city__crowd_barrier", g.mesh("crowd_barrier", crowd), {0, 0, 1.5f}));
    g.child(city, g.node("city__traffic_cone", g.mesh("traffic_cone", cone), {2.5f, 0, 0.8f}));
    return g.write(file);
}

}  // namespace

int main(int argc, char** argv) {
    const zk::engine::Args args(argc, argv);
    const std::filesystem::path dir = std::filesystem::path(args.value("out").value_or(".")) / "models";
    bool ok = write_truck(dir / "vehicles/water_cannon.glb");
    ok &= write_blocks(dir / "city/blocks.glb");
    if (!ok) std::fprintf(stderr, "model_gen: cannot write the model files under %s\n", dir.string().c_str());
    return ok ? 0 : 1;
}
