/*
 * Reads binary glTF files into plain ModelData, builds scenes with meshes and materials from it,
 * and keeps those scenes by package path. read_glb checks the container, lets the library parse it
 * with file access refused, then has convert check indices and ranges before following them; a
 * failure gives up the whole model with a reason. Models::get does this work on the caller's
 * thread, whereas request leaves reading and converting to the loader's worker and poll later
 * builds the scene. The known map settles a path once, failures included, until clear.
 */
#include "engine/res/model_file.h"

#include <cmath>
#include <cstring>
#include <fstream>
#include <stdexcept>
#include <type_traits>

#include <glm/gtc/quaternion.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <stb_image.h>

#include "engine/core/log.h"
#include "engine/gfx/material.h"
#include "engine/gfx/texture.h"
#include "engine/res/resources.h"

// The glTF library's implementation lives here and only here. Images are decoded by our own
// callback (bounded sizes, the game's image decoder); nothing is ever read from outside a file.
#define TINYGLTF_IMPLEMENTATION
#include "engine/res/gltf_lib.h"

namespace zk::engine {

namespace {

constexpr uint32_t GLB_MAGIC = 0x46546C67u, CHUNK_JSON = 0x4E4F534Au, CHUNK_BIN = 0x004E4942u;

uint32_t u32(const uint8_t* p) {
    uint32_t v;
    std::memcpy(&v, p, 4);
    return v;
}

// The container's own framing, checked before the library sees the bytes.
bool check_container(const uint8_t* b, size_t size, std::string* why) {
    // 20 bytes are the 12-byte file header and the 8-byte header of the first chunk, so the fixed
    // offsets up to 16 can be read after this test.
    if (size < 20) return *why = "truncated header", false;
    if (size > ModelLimits::FILE_BYTES) return *why = "file too large", false;
    if (u32(b) != GLB_MAGIC) return *why = "not a binary glTF file", false;
    if (u32(b + 4) != 2) return *why = strf("unsupported version %u", u32(b + 4)), false;
    const uint64_t total = u32(b + 8);
    if (total > size) return *why = "truncated file", false;
    if (total < size) return *why = "length field disagrees with the file size", false;
    const uint64_t json_len = u32(b + 12);
    if (u32(b + 16) != CHUNK_JSON) return *why = "first chunk is not JSON", false;
    if (20 + json_len > size) return *why = "JSON chunk runs past the end", false;
    const uint64_t rest = size - 20 - json_len;
    // A file may end after its JSON. Otherwise, with size 100 and a JSON chunk of 40, rest is 40,
    // and the binary chunk may hold at most 32 bytes after its own 8-byte header.
    if (rest == 0) return true;
    if (rest < 8) return *why = "truncated binary chunk", false;
    const uint8_t* bin = b + 20 + json_len;
    if (u32(bin + 4) != CHUNK_BIN) return *why = "second chunk is not binary", false;
    if (8 + static_cast<uint64_t>(u32(bin)) > rest) return *why = "binary chunk runs past the end", false;
    return true;
}

// The uri is already refused when this is called; only the wording is chosen here. The climbing
// test comes first, so ../a:b reports climbing, c:/a.bin an external uri and a.bin another file.
std::string refusal_of(const std::string& uri) {
    const bool climbs = uri.empty() || uri[0] == '/' || uri[0] == '\\' || uri.find("..") != std::string::npos;
    if (climbs) return "path climbs out of the content folder: " + uri;
    if (uri.find(':') != std::string::npos) return "external uri refused: " + uri;
    return "reference to another file refused: " + uri;
}

// File callbacks that never touch the file system; the first refused name is kept.
struct NoFiles {
    std::string refused;
    // Answers that nothing exists and keeps the first name asked for, so read_glb can report it
    // instead of the library's own message.
    static bool exists(const std::string& path, void* self) {
        auto* nf = static_cast<NoFiles*>(self);
        if (nf->refused.empty()) nf->refused = refusal_of(path);
        return false;
    }
    static std::string expand(const std::string& path, void*) { return path; }
    static bool read(std::vector<unsigned char>*, std::string* err, const std::string& path, void* self) {
        exists(path, self);
        if (err) *err += "external file refused\n";
        return false;
    }
    static bool write(std::string* err, const std::string&, const std::vector<unsigned char>&, void*) {
        if (err) *err += "writing refused\n";
        return false;
    }
};

bool decode_image(tinygltf::Image* out, const int, std::string* err, std::string*, int, int, const unsigned char* bytes,
                  int size, void*) {
    int w = 0, h = 0, comp = 0;
    // Only the header is read here, so an image with huge sides is turned away before memory for
    // its pixels is needed.
    if (size <= 0 || !stbi_info_from_memory(bytes, size, &w, &h, &comp)) {
        if (err) *err += "image does not decode\n";
        return false;
    }
    if (w <= 0 || h <= 0 || w > ModelLimits::IMAGE_SIDE || h > ModelLimits::IMAGE_SIDE) {
        if (err) *err += "image too large\n";
        return false;
    }
    Image img = Image::decode(bytes, static_cast<size_t>(size));
    if (img.empty()) {
        if (err) *err += "image does not decode\n";
        return false;
    }
    // convert later insists on width * height * 4 bytes, so images are brought to four channels
    // whatever the file held; the fields below describe this layout.
    img = img.converted(ImageFormat::RGBA8);
    out->width = img.width();
    out->height = img.height();
    out->component = 4;
    out->bits = 8;
    out->pixel_type = TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE;
    out->image = std::move(img.data());
    return true;
}

// Encodes linear values, as glTF factors are, with the sRGB curve after clamping them to 0..1. The
// part near black is a straight line: 0.002 becomes about 0.026, while 0.5 goes through the power
// and becomes about 0.735.
glm::vec3 to_srgb(glm::vec3 c) {
    for (int i = 0; i < 3; i++) {
        const float v = std::clamp(c[i], 0.0f, 1.0f);
        c[i] = v <= 0.0031308f ? v * 12.92f : 1.055f * std::pow(v, 1.0f / 2.4f) - 0.055f;
    }
    return c;
}

// Reads accessors out of the model's buffers, with locate doing the range checks for both public
// readers. It keeps a reference and a pointer, so the model and the reason string must outlive it,
// and the string may not be null.
class Reader {
public:
    Reader(const tinygltf::Model& m, std::string* why) : _m(m), _why(why) {}

    bool fail(const std::string& reason) {
        *_why = reason;
        return false;
    }

    // One accessor as `comps` floats per element (FLOAT only), want_count elements unless that
    // is SIZE_MAX.
    bool floats(int index, int type, int comps, size_t want_count, std::vector<float>& out) {
        const tinygltf::Accessor* a = nullptr;
        const uint8_t* base = nullptr;
        size_t stride = 0;
        if (!locate(index, 4, comps, &a, &base, &stride)) return false;
        // locate only did arithmetic with the assumed component size and count; this test confirms
        // them before the first byte is copied.
        if (a->type != type || a->componentType != TINYGLTF_COMPONENT_TYPE_FLOAT)
            return fail(strf("accessor %d has an unexpected type", index));
        if (want_count != SIZE_MAX && a->count != want_count)
            return fail(strf("accessor %d count differs from the positions'", index));
        out.resize(a->count * static_cast<size_t>(comps));
        for (size_t i = 0; i < a->count; i++) {
            // Elements are copied one by one because a view may interleave attributes. For three
            // floats at a stride of 32, element 2 is taken from base + 64 and lands in out[6] to
            // out[8].
            std::memcpy(&out[i * comps], base + i * stride, 4u * static_cast<size_t>(comps));
            for (int c = 0; c < comps; c++)
                if (!std::isfinite(out[i * comps + c])) return fail(strf("accessor %d holds a non-finite value", index));
        }
        return true;
    }

    // One index accessor (unsigned bytes, shorts or ints) as indices below `vertices`.
    bool indices(int index, size_t vertices, std::vector<uint32_t>& out) {
        if (index < 0 || static_cast<size_t>(index) >= _m.accessors.size())
            return fail(strf("index accessor %d out of range", index));
        const int ct = _m.accessors[static_cast<size_t>(index)].componentType;
        const int bytes = ct == TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE    ? 1
                          : ct == TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT ? 2
                          : ct == TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT   ? 4
                                                                         : 0;
        if (!bytes) return fail(strf("index accessor %d has an unexpected type", index));
        const tinygltf::Accessor* a = nullptr;
        const uint8_t* base = nullptr;
        size_t stride = 0;
        if (!locate(index, bytes, 1, &a, &base, &stride)) return false;
        if (a->type != TINYGLTF_TYPE_SCALAR) return fail(strf("index accessor %d is not scalar", index));
        if (a->count > ModelLimits::INDICES) return fail(strf("index accessor %d has too many indices", index));
        out.resize(a->count);
        for (size_t i = 0; i < a->count; i++) {
            const uint8_t* p = base + i * stride;
            uint32_t v = 0;
            if (bytes == 1) v = *p;
            else if (bytes == 2) v = static_cast<uint32_t>(p[0] | (p[1] << 8));
            else v = u32(p);
            // No later step here checks the indices again. With 24 vertices, 23 is the last one
            // accepted.
            if (v >= vertices) return fail(strf("index accessor %d points past the vertices", index));
            out[i] = v;
        }
        return true;
    }

private:
    // The accessor's first element and stride, with every range inside its buffer view and
    // buffer.
    bool locate(int index, int comp_bytes, int comps, const tinygltf::Accessor** acc, const uint8_t** base,
                size_t* stride) {
        if (index < 0 || static_cast<size_t>(index) >= _m.accessors.size())
            return fail(strf("accessor %d out of range", index));
        const tinygltf::Accessor& a = _m.accessors[static_cast<size_t>(index)];
        if (a.sparse.isSparse) return fail(strf("accessor %d is sparse", index));
        // A count of zero is refused, which also keeps a.count - 1 below from wrapping around.
        if (a.count == 0 || a.count > ModelLimits::VERTICES * 3)
            return fail(strf("accessor %d has a bad count", index));
        if (a.bufferView < 0 || static_cast<size_t>(a.bufferView) >= _m.bufferViews.size())
            return fail(strf("accessor %d names a missing buffer view", index));
        const tinygltf::BufferView& v = _m.bufferViews[static_cast<size_t>(a.bufferView)];
        if (v.buffer < 0 || static_cast<size_t>(v.buffer) >= _m.buffers.size())
            return fail(strf("buffer view %d names a missing buffer", a.bufferView));
        const std::vector<unsigned char>& data = _m.buffers[static_cast<size_t>(v.buffer)].data;
        const uint64_t elem = static_cast<uint64_t>(comp_bytes) * static_cast<uint64_t>(comps);
        // A stride of 0 means the elements are tightly packed. One smaller than the element would
        // make neighbours overlap, and 252 is the largest glTF allows.
        const uint64_t step = v.byteStride ? v.byteStride : elem;
        if (step < elem || step > 252) return fail(strf("buffer view %d has a bad stride", a.bufferView));
        if (static_cast<uint64_t>(v.byteOffset) + v.byteLength > data.size())
            return fail(strf("buffer view %d runs past its buffer", a.bufferView));
        // The last element needs its own bytes but no padding after it: three elements of 12 bytes
        // at a stride of 16 need 16 * 2 + 12 = 44 bytes, not 48.
        const uint64_t need = static_cast<uint64_t>(a.byteOffset) + step * (a.count - 1) + elem;
        if (need > v.byteLength) return fail(strf("accessor %d runs past its buffer view", index));
        *acc = &a;
        *base = data.data() + v.byteOffset + a.byteOffset;
        *stride = static_cast<size_t>(step);
        return true;
    }

    const tinygltf::Model& _m;
    std::string* _why;
};

bool node_transform(const tinygltf::Node& n, glm::mat4& out, std::string* why) {
    // A matrix takes precedence over the separate parts. Both glTF and glm store it column by
    // column, so the 16 numbers are copied in order.
    if (!n.matrix.empty()) {
        if (n.matrix.size() != 16) return *why = "node matrix is not 4x4", false;
        for (int i = 0; i < 16; i++) glm::value_ptr(out)[i] = static_cast<float>(n.matrix[static_cast<size_t>(i)]);
        return true;
    }
    if ((!n.translation.empty() && n.translation.size() != 3) || (!n.rotation.empty() && n.rotation.size() != 4) ||
        (!n.scale.empty() && n.scale.size() != 3))
        return *why = "node transform has the wrong size", false;
    glm::vec3 t(0.0f), s(1.0f);
    // Missing parts keep the values set here, which move, turn and scale nothing. glTF writes a
    // rotation as x, y, z, w while this constructor takes w first, hence index 3 leading below.
    glm::quat r(1.0f, 0.0f, 0.0f, 0.0f);
    if (!n.translation.empty()) t = {n.translation[0], n.translation[1], n.translation[2]};
    if (!n.scale.empty()) s = {n.scale[0], n.scale[1], n.scale[2]};
    if (!n.rotation.empty())
        r = glm::quat(static_cast<float>(n.rotation[3]), static_cast<float>(n.rotation[0]),
                      static_cast<float>(n.rotation[1]), static_cast<float>(n.rotation[2]));
    // A point is scaled first, then turned, then moved, as glTF defines it. Normalising keeps a
    // rotation of other than unit length from adding scale.
    out = glm::translate(glm::mat4(1.0f), t) * glm::mat4_cast(glm::normalize(r)) * glm::scale(glm::mat4(1.0f), s);
    return true;
}

// Positions are read first because their count n sets the length the other attributes must have
// and the bound for the indices. On failure out may be partly filled, so the caller drops it.
bool read_primitive(const tinygltf::Model& m, const tinygltf::Primitive& p, ModelData::Primitive& out,
                    std::string* why) {
    Reader r(m, why);
    auto attr = [&p](const char* name) {
        auto it = p.attributes.find(name);
        return it == p.attributes.end() ? -1 : it->second;
    };
    const int pos = attr("POSITION");
    if (pos < 0) return *why = "primitive without positions", false;
    std::vector<float> f;
    if (!r.floats(pos, TINYGLTF_TYPE_VEC3, 3, SIZE_MAX, f)) return false;
    const size_t n = f.size() / 3;
    if (n > ModelLimits::VERTICES) return *why = "primitive has too many vertices", false;
    MeshData& d = out.data;
    d.positions.resize(n);
    std::memcpy(d.positions.data(), f.data(), f.size() * 4);
    // An optional attribute: as many elements as positions, all floats.
    auto optional = [&](const char* name, int type, auto& into) {
        using T = typename std::decay_t<decltype(into)>::value_type;
        // The float count comes from the target's element type, 2 for glm::vec2 and 4 for
        // glm::vec4, so the accessor type passed in must agree with it. The copy below relies on
        // glm vectors being plain packed floats.
        constexpr int comps = static_cast<int>(sizeof(T) / sizeof(float));
        const int a = attr(name);
        if (a < 0) return true;
        if (!r.floats(a, type, comps, n, f)) return false;
        into.resize(n);
        std::memcpy(into.data(), f.data(), f.size() * sizeof(float));
        return true;
    };
    if (!optional("NORMAL", TINYGLTF_TYPE_VEC3, d.normals) || !optional("TEXCOORD_0", TINYGLTF_TYPE_VEC2, d.uvs) ||
        !optional("TANGENT", TINYGLTF_TYPE_VEC4, d.tangents))
        return false;
    if (p.indices >= 0) {
        if (!r.indices(p.indices, n, d.indices)) return false;
    } else {
        d.indices.resize(n);
        for (size_t i = 0; i < n; i++) d.indices[i] = static_cast<uint32_t>(i);
    }
    if (d.indices.size() % 3 != 0) return *why = "triangle list of a bad length", false;
    // glTF fronts are counter-clockwise; the game's are clockwise.
    for (size_t i = 0; i + 2 < d.indices.size(); i += 3) std::swap(d.indices[i + 1], d.indices[i + 2]);
    // -1 stands for no material, for which make_mesh uses the plain one. convert adds one output
    // material per file material, so the number is valid in both lists.
    if (p.material >= static_cast<int>(m.materials.size()) || p.material < -1)
        return *why = strf("primitive names missing material %d", p.material), false;
    out.material = p.material;
    return true;
}

// Images, materials, meshes and nodes are converted in that order, since later ones refer back to
// earlier ones by index. The output lists keep the file's numbering, which is why no entry may be
// left out of them.
bool convert(const tinygltf::Model& m, ModelData& out, std::string* why) {
    for (const tinygltf::Buffer& b : m.buffers)
        if (!b.uri.empty() && b.uri.rfind("data:", 0) != 0) return *why = refusal_of(b.uri), false;
    for (const tinygltf::Image& img : m.images) {
        if (!img.uri.empty() && img.uri.rfind("data:", 0) != 0) return *why = refusal_of(img.uri), false;
        if (img.image.empty() || img.width <= 0 || img.height <= 0) return *why = "image does not decode", false;
        if (img.image.size() != static_cast<size_t>(img.width) * static_cast<size_t>(img.height) * 4u)
            return *why = "image of an unexpected layout", false;
        out.images.push_back(Image::from_bytes(img.width, img.height, ImageFormat::RGBA8, img.image));
    }
    for (const tinygltf::Material& mt : m.materials) {
        ModelData::Material o;
        o.name = mt.name;
        const auto& pbr = mt.pbrMetallicRoughness;
        if (pbr.baseColorFactor.size() == 4)
            o.base_color = glm::vec4(to_srgb(glm::vec3(pbr.baseColorFactor[0], pbr.baseColorFactor[1], pbr.baseColorFactor[2])),
                                     static_cast<float>(std::clamp(pbr.baseColorFactor[3], 0.0, 1.0)));
        o.metallic = static_cast<float>(std::clamp(pbr.metallicFactor, 0.0, 1.0));
        o.roughness = static_cast<float>(std::clamp(pbr.roughnessFactor, 0.0, 1.0));
        if (mt.emissiveFactor.size() == 3)
            o.emissive = to_srgb(glm::vec3(mt.emissiveFactor[0], mt.emissiveFactor[1], mt.emissiveFactor[2]));
        if (const int t = pbr.baseColorTexture.index; t >= 0) {
            if (static_cast<size_t>(t) >= m.textures.size()) return *why = strf("material names missing texture %d", t), false;
            const int src = m.textures[static_cast<size_t>(t)].source;
            if (src < 0 || static_cast<size_t>(src) >= out.images.size())
                return *why = strf("texture %d names a missing image", t), false;
            o.image = src;
        }
        out.materials.push_back(std::move(o));
    }
    for (const tinygltf::Mesh& mesh : m.meshes) {
        ModelData::Mesh o;
        o.name = mesh.name;
        for (const tinygltf::Primitive& p : mesh.primitives) {
            // An unset mode is -1 and counts as triangles, glTF's default.
            if (p.mode != TINYGLTF_MODE_TRIANGLES && p.mode != -1) continue;  // lines and points are not drawn
            ModelData::Primitive prim;
            if (!read_primitive(m, p, prim, why)) return *why = "mesh \"" + mesh.name + "\": " + *why, false;
            o.primitives.push_back(std::move(prim));
        }
        // A mesh whose primitives were all skipped is still added, so that the nodes' mesh numbers
        // stay right; make_mesh turns it into a null mesh.
        out.meshes.push_back(std::move(o));
    }

    if (m.nodes.size() > ModelLimits::NODES) return *why = "too many nodes", false;
    std::vector<int> parent(m.nodes.size(), -1);
    for (size_t i = 0; i < m.nodes.size(); i++) {
        const tinygltf::Node& n = m.nodes[i];
        ModelData::Node o;
        o.name = n.name;
        if (n.mesh < -1 || n.mesh >= static_cast<int>(out.meshes.size()))
            return *why = strf("node %zu names missing mesh %d", i, n.mesh), false;
        o.mesh = n.mesh;
        if (!node_transform(n, o.local, why)) return false;
        if (n.extras.IsObject() && n.extras.Has("wheel") && n.extras.Get("wheel").IsBool())
            o.wheel = n.extras.Get("wheel").Get<bool>();
        for (int c : n.children) {
            if (c < 0 || static_cast<size_t>(c) >= m.nodes.size()) return *why = strf("node %zu names missing child %d", i, c), false;
            // Catches a second parent and a node listing itself. If nodes 0 and 1 both list 2, the
            // model is refused when node 1 is reached.
            if (parent[static_cast<size_t>(c)] >= 0 || static_cast<size_t>(c) == i)
                return *why = strf("node %d has more than one parent", c), false;
            parent[static_cast<size_t>(c)] = static_cast<int>(i);
            o.children.push_back(c);
        }
        out.nodes.push_back(std::move(o));
    }
    if (!m.scenes.empty()) {
        const size_t s = m.defaultScene >= 0 && static_cast<size_t>(m.defaultScene) < m.scenes.size()
                             ? static_cast<size_t>(m.defaultScene) : 0;
        for (int r : m.scenes[s].nodes) {
            if (r < 0 || static_cast<size_t>(r) >= m.nodes.size()) return *why = strf("scene names missing node %d", r), false;
            // A root that is also a child would appear twice in the scene, or start a walk round a
            // cycle.
            if (parent[static_cast<size_t>(r)] >= 0) return *why = strf("scene node %d has a parent", r), false;
            out.roots.push_back(r);
        }
    } else {
        for (size_t i = 0; i < m.nodes.size(); i++)
            if (parent[i] < 0) out.roots.push_back(static_cast<int>(i));
    }
    // Every node has at most one parent and the roots none, so the tree has no cycles; its
    // depth is bounded for the recursive walks.
    std::vector<std::pair<int, size_t>> stack;
    // Roots count as depth 1, so a root with a child and a grandchild reaches 3. The explicit
    // stack means this check itself does not recurse.
    for (int r : out.roots) stack.emplace_back(r, 1);
    while (!stack.empty()) {
        auto [n, depth] = stack.back();
        stack.pop_back();
        if (depth > ModelLimits::DEPTH) return *why = "node tree too deep", false;
        for (int c : out.nodes[static_cast<size_t>(n)].children) stack.emplace_back(c, depth + 1);
    }
    return true;
}

std::shared_ptr<engine::Mesh> make_mesh(const ModelData::Mesh& src, const std::vector<std::shared_ptr<StandardMaterial>>& mats,
                                        const std::shared_ptr<StandardMaterial>& plain) {
    if (src.primitives.empty()) return nullptr;
    auto mesh = std::make_shared<engine::Mesh>();
    for (const ModelData::Primitive& p : src.primitives)
        mesh->add_surface(p.data, p.material >= 0 ? mats[static_cast<size_t>(p.material)] : plain);
    return mesh;
}

// Copies the node at index and then its children by recursion, which is why convert limits the
// depth. Nodes naming the same mesh share one object.
void make_node(const ModelData& d, int index, const std::vector<std::shared_ptr<engine::Mesh>>& meshes,
               ModelScene::Node& out) {
    const ModelData::Node& n = d.nodes[static_cast<size_t>(index)];
    out.name = n.name;
    out.wheel = n.wheel;
    out.local = n.local;
    if (n.mesh >= 0) out.mesh = meshes[static_cast<size_t>(n.mesh)];
    // Sized in full before the recursion, so the references handed down stay valid.
    out.children.resize(n.children.size());
    for (size_t i = 0; i < n.children.size(); i++) make_node(d, n.children[i], meshes, out.children[i]);
}

// ---- the package's files

struct Known {
    std::shared_ptr<const ModelScene> scene;  // nullptr: missing or refused
};

// An entry means the path is settled, with a null scene for a failure, so get neither retries nor
// logs a failure again until clear.
std::map<std::string, Known>& known() {
    static std::map<std::string, Known> k;
    return k;
}

BackgroundLoader& loader() {
    static BackgroundLoader l;
    return l;
}

std::vector<std::string>& requested() {
    static std::vector<std::string> r;
    return r;
}

void log_refused(const std::string& rel, const std::string& why) {
    log_line("GAMELOG", strf("load_error path=\"%s\" what=\"%s\"", rel.c_str(), why.c_str()));
}

}  // namespace

std::optional<ModelData> ModelData::read_glb(const uint8_t* bytes, size_t size, std::string* why) {
    std::string local;
    if (!why) why = &local;
    if (!check_container(bytes, size, why)) return std::nullopt;
    tinygltf::TinyGLTF gltf;
    NoFiles nf;
    gltf.SetFsCallbacks({&NoFiles::exists, &NoFiles::expand, &NoFiles::read, &NoFiles::write, &nf});
    gltf.SetImageLoader(&decode_image, nullptr);
    tinygltf::Model m;
    std::string err, warn;
    bool ok = false;
    try {
        // check_container made sure that size equals the file's 32-bit length field, so this cast
        // loses nothing. nf must outlive the call, since the callbacks write into it.
        ok = gltf.LoadBinaryFromMemory(&m, &err, &warn, bytes, static_cast<unsigned int>(size), "");
    } catch (const std::exception& e) {
        err = e.what();
    }
    if (!ok) {
        if (!nf.refused.empty()) *why = nf.refused;
        else *why = err.empty() ? "the file does not parse" : err.substr(0, err.find('\n'));
        return std::nullopt;
    }
    ModelData out;
    if (!convert(m, out, why)) return std::nullopt;
    return out;
}

std::optional<ModelData> ModelData::read_file(const std::string& path, std::string* why) {
    std::string local;
    if (!why) why = &local;
    // Opening at the end makes tellg give the size, which is checked before the buffer is
    // allocated. An empty file skips the read, and read_glb refuses it as truncated.
    std::ifstream f(path, std::ios::binary | std::ios::ate);
    if (!f) return *why = "cannot open the file", std::nullopt;
    const std::streamoff size = f.tellg();
    if (size < 0) return *why = "cannot read the file", std::nullopt;
    if (static_cast<uint64_t>(size) > ModelLimits::FILE_BYTES) return *why = "file too large", std::nullopt;
    std::vector<uint8_t> bytes(static_cast<size_t>(size));
    f.seekg(0);
    if (size > 0 && !f.read(reinterpret_cast<char*>(bytes.data()), size)) return *why = "cannot read the file", std::nullopt;
    return read_glb(bytes.data(), bytes.size(), why);
}

const ModelScene::Node* ModelScene::Node::find(const std::string& n) const {
    // The node itself is tried first, then each child's subtree in order, so of several nodes with
    // one name the first in depth-first order is returned. The pointer is good only as long as the
    // tree.
    if (name == n) return this;
    for (const Node& c : children)
        if (const Node* f = c.find(n)) return f;
    return nullptr;
}

std::shared_ptr<ModelScene> ModelScene::from(const ModelData& d) {
    // Textures, materials, meshes and nodes are built in this order, because later steps look up
    // earlier results by the numbers convert has already checked.
    auto scene = std::make_shared<ModelScene>();
    std::vector<std::shared_ptr<Texture>> textures;
    TextureParams tp;
    tp.mipmaps = true;
    tp.repeat = true;
    for (const Image& img : d.images) textures.push_back(Texture::from_image(img, tp));
    std::vector<std::shared_ptr<StandardMaterial>> mats;
    for (const ModelData::Material& m : d.materials) {
        auto sm = std::make_shared<StandardMaterial>();
        sm->albedo_color = m.base_color;
        sm->metallic = m.metallic;
        sm->roughness = m.roughness;
        sm->emission = m.emissive;
        if (m.base_color.a < 1.0f) sm->transparency = StandardMaterial::Transparency::Alpha;
        if (m.image >= 0) sm->albedo_texture = textures[static_cast<size_t>(m.image)];
        // The address must be taken before the move below, which leaves sm null.
        scene->material_names[sm.get()] = m.name;
        mats.push_back(std::move(sm));
    }
    const auto plain = std::make_shared<StandardMaterial>();
    std::vector<std::shared_ptr<engine::Mesh>> meshes;
    for (const ModelData::Mesh& m : d.meshes) meshes.push_back(make_mesh(m, mats, plain));
    scene->root.children.resize(d.roots.size());
    for (size_t i = 0; i < d.roots.size(); i++) make_node(d, d.roots[i], meshes, scene->root.children[i]);
    return scene;
}

// ---- Models

std::shared_ptr<const ModelScene> Models::cached(const std::string& rel) {
    // Only looks: null can mean a failure or a path not settled yet, and no load is started or
    // collected.
    auto it = known().find(rel);
    return it == known().end() ? nullptr : it->second.scene;
}

std::shared_ptr<const ModelScene> Models::get(const std::string& rel) {
    if (auto it = known().find(rel); it != known().end()) return it->second.scene;
    // The worker already has this path, so its result is awaited and collected by poll instead of
    // reading the file a second time.
    if (loader().status(rel) == LoadStatus::Loading) {
        loader().wait(rel);
        return poll(rel);
    }
    // The entry is created before trying, so the early returns below leave a null scene behind and
    // the failure is remembered.
    Known& k = known()[rel];
    const auto path = Resources::resolve(rel);
    if (!path) {
        log_line("GAMELOG", strf("resource_missing path=\"%s\"", rel.c_str()));
        return nullptr;
    }
    std::string why;
    auto data = ModelData::read_file(*path, &why);
    if (!data) {
        log_refused(rel, why);
        return nullptr;
    }
    k.scene = ModelScene::from(*data);
    return k.scene;
}

void Models::request(const std::string& rel) {
    const LoadStatus s = loader().status(rel);
    if (known().count(rel) || s == LoadStatus::Loading || s == LoadStatus::Loaded) return;
    if (!Resources::exists(rel)) {
        known()[rel] = {};
        log_line("GAMELOG", strf("resource_missing path=\"%s\"", rel.c_str()));
        return;
    }
    requested().push_back(rel);
    loader().request(rel, decoder());
}

LoadStatus Models::status(const std::string& rel, float* progress) {
    // Progress is 1 for a failure too, so the returned status has to tell the two apart. A path
    // still with the loader may already be Loaded there while its scene waits for poll.
    if (auto it = known().find(rel); it != known().end()) {
        if (progress) *progress = 1.0f;
        return it->second.scene ? LoadStatus::Loaded : LoadStatus::Failed;
    }
    return loader().status(rel, progress);
}

std::shared_ptr<const ModelScene> Models::poll(const std::string& rel) {
    if (auto it = known().find(rel); it != known().end()) return it->second.scene;
    const LoadStatus s = loader().status(rel);
    if (s == LoadStatus::Failed) {
        known()[rel] = {};
        return nullptr;
    }
    if (s != LoadStatus::Loaded) return nullptr;
    std::any r = loader().fetch(rel);
    // The pointer form gives null instead of throwing when the type differs. The type must match
    // what decoder returns exactly, const included.
    auto* data = std::any_cast<std::shared_ptr<const ModelData>>(&r);
    Known& k = known()[rel];
    if (data && *data) k.scene = ModelScene::from(**data);
    return k.scene;
}

// Only the worker's part is awaited; poll must still be called to build the scene.
void Models::wait(const std::string& rel) { loader().wait(rel); }

BackgroundLoader::Decoder Models::decoder() {
    return [](const std::string& file, const BackgroundLoader::Progress& progress) -> std::any {
        std::string why;
        progress(0.1f);
        auto data = ModelData::read_file(file, &why);
        // The loader's worker catches this and logs the reason with the path, whereas an empty
        // result would be logged without one.
        if (!data) throw std::runtime_error(why);
        progress(1.0f);
        return std::shared_ptr<const ModelData>(std::make_shared<ModelData>(std::move(*data)));
    };
}

void Models::clear() {
    // Loads still running are waited for and their data is thrown away, so none can turn up after
    // the maps are emptied. Scenes held elsewhere live on through their shared pointers.
    for (const std::string& rel : requested()) {
        loader().wait(rel);
        loader().fetch(rel);
    }
    requested().clear();
    known().clear();
}

}  // namespace zk::engine
