/*
 * Builds triangle surfaces on the CPU and copies them into GPU buffers. Callers fill a MeshData,
 * optionally merging others into it or deriving tangents, then add it as a surface, which sorts
 * its detail lists and widens the mesh's box. Upload interleaves the arrays, packs all index lists
 * into one buffer and records their ranges; choosing a detail level yields the list whose range is
 * drawn. Surfaces that already have a vertex array are skipped, so later edits to their arrays do
 * not reach the GPU by themselves.
 */
#include "engine/gfx/mesh.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/gfx/device.h"

namespace zk::engine {

namespace {

// Interleaved vertex as uploaded: floats then the two words.
struct GpuVertex {
    // Every member is made of 4-byte values, so there is no padding and a vertex takes 72 bytes.
    // The attribute offsets are taken from this struct, so a new member also needs an entry in
    // describe_vertices.
    float pos[3];
    float nrm[3];
    float uv[2];
    float col[4];
    uint32_t c0, c1;
    float tan[4];
};

}  // namespace

void Aabb::grow(const glm::vec3& p) {
    // The first point replaces the zero corners; merging with them would pull the origin into
    // every box.
    if (!valid) {
        lo = hi = p;
        valid = true;
        return;
    }
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
}

void Aabb::grow(const Aabb& b) {
    if (!b.valid) return;
    grow(b.lo);
    grow(b.hi);
}

// Transforms all eight corners and boxes them again, so a rotated box can come out larger than its
// contents need. An invalid box stays invalid.
Aabb Aabb::transformed(const glm::mat4& m) const {
    Aabb r;
    if (!valid) return r;
    for (int i = 0; i < 8; i++) {
        // The three bits of i choose the high or low side per axis: i = 5 gives hi.x, lo.y, hi.z.
        glm::vec3 c((i & 1) ? hi.x : lo.x, (i & 2) ? hi.y : lo.y, (i & 4) ? hi.z : lo.z);
        r.grow(glm::vec3(m * glm::vec4(c, 1.0f)));
    }
    return r;
}

void MeshData::append(const MeshData& o, const glm::mat4& xform) {
    // Taken before any position is added: it is both the offset for the new indices and the length
    // the older arrays are padded to.
    const uint32_t base = static_cast<uint32_t>(positions.size());
    const size_t n = o.positions.size();
    // Keep optional arrays aligned with positions once either side has them.
    auto pad = [&](auto& dst, const auto& src, auto def) {
        // An array that neither side has stays empty. If only the appended side has uvs, with 3
        // old vertices and 2 new ones, the result is 3 defaults followed by 2 copied values.
        if (dst.empty() && src.empty()) return;
        dst.resize(base, def);
        for (size_t i = 0; i < n; i++) dst.push_back(i < src.size() ? src[i] : def);
    };
    // The inverse transpose keeps normals perpendicular under uneven scaling. Tangents lie in the
    // surface, so further down they go through the plain matrix.
    const glm::mat3 nm = glm::transpose(glm::inverse(glm::mat3(xform)));
    for (const glm::vec3& p : o.positions) positions.push_back(glm::vec3(xform * glm::vec4(p, 1.0f)));
    {
        std::vector<glm::vec3> tn;
        tn.reserve(o.normals.size());
        for (const glm::vec3& v : o.normals) tn.push_back(glm::normalize(nm * v));
        pad(normals, tn, glm::vec3(0, 1, 0));
        std::vector<glm::vec4> tt;
        tt.reserve(o.tangents.size());
        const glm::mat3 m3(xform);
        // A mirroring transform has a negative determinant and reverses handedness, so w changes
        // sign with it.
        const float flip = glm::determinant(m3) < 0.0f ? -1.0f : 1.0f;
        for (const glm::vec4& v : o.tangents) {
            const glm::vec3 t = m3 * glm::vec3(v);
            const float len = glm::length(t);
            tt.push_back(glm::vec4(len > 0.0f ? t / len : glm::vec3(1, 0, 0), v.w * flip));
        }
        pad(tangents, tt, glm::vec4(1, 0, 0, 1));
    }
    pad(uvs, o.uvs, glm::vec2(0.0f));
    pad(colors, o.colors, glm::vec4(1.0f));
    pad(custom0, o.custom0, 0u);
    pad(custom1, o.custom1, 0u);
    if (o.indices.empty()) {
        // An empty list means positions in order, which stops holding once indices are added. The
        // old vertices therefore get explicit ones first: 3 old and 3 new unindexed vertices give
        // 0 to 5.
        if (indices.empty() && base > 0) {
            for (uint32_t i = 0; i < base; i++) indices.push_back(i);
        }
        for (uint32_t i = 0; i < n; i++) indices.push_back(base + i);
    } else {
        if (indices.empty() && base > 0) {
            for (uint32_t i = 0; i < base; i++) indices.push_back(i);
        }
        for (uint32_t i : o.indices) indices.push_back(base + i);
    }
}

// Sums each triangle's u and v directions at its corners, then makes the sum perpendicular to the
// normal at every vertex. Normals are expected to have unit length. If normals or uvs are too
// short, or the primitive is not a triangle list, existing tangents are left untouched.
void MeshData::generate_tangents() {
    const size_t nv = positions.size();
    if (normals.size() < nv || uvs.size() < nv || primitive != Primitive::Triangles) return;
    std::vector<glm::vec3> tan(nv, glm::vec3(0.0f)), bit(nv, glm::vec3(0.0f));
    const size_t ni = indices.empty() ? nv : indices.size();
    auto at = [&](size_t k) { return indices.empty() ? static_cast<uint32_t>(k) : indices[k]; };
    for (size_t k = 0; k + 2 < ni; k += 3) {
        const uint32_t a = at(k), b = at(k + 1), c = at(k + 2);
        if (a >= nv || b >= nv || c >= nv) continue;
        const glm::vec3 e1 = positions[b] - positions[a], e2 = positions[c] - positions[a];
        const glm::vec2 d1 = uvs[b] - uvs[a], d2 = uvs[c] - uvs[a];
        const float det = d1.x * d2.y - d2.x * d1.y;
        // Triangles whose uvs collapse to a line or point have no direction to offer, and dividing
        // by this determinant would blow up.
        if (std::fabs(det) < 1e-12f) continue;
        const float r = 1.0f / det;
        // Solves edge = du * t + dv * bt for both edges. Edges (2,0,0) and (0,2,0) with uv steps
        // (1,0) and (0,1) give det 1, t = (2,0,0) and bt = (0,2,0).
        const glm::vec3 t = (e1 * d2.y - e2 * d1.y) * r;
        const glm::vec3 bt = (e2 * d1.x - e1 * d2.x) * r;
        for (uint32_t v : {a, b, c}) {
            tan[v] += t;
            bit[v] += bt;
        }
    }
    tangents.resize(nv);
    for (size_t i = 0; i < nv; i++) {
        const glm::vec3 n = normals[i];
        glm::vec3 t = tan[i] - n * glm::dot(n, tan[i]);
        if (glm::dot(t, t) < 1e-20f) {
            // No usable uv gradient: any direction across the normal.
            t = std::fabs(n.x) < 0.9f ? glm::cross(n, glm::vec3(1, 0, 0)) : glm::cross(n, glm::vec3(0, 1, 0));
            // The second cross product gives the chosen axis flattened onto the surface: normal
            // (0,1,0) yields (1,0,0). The 0.9 test above avoids an axis nearly parallel to the
            // normal, whose cross product would be close to zero.
            t = glm::cross(t, n);
        }
        t = glm::normalize(t);
        // Compares the summed v direction with cross(n, t); mirrored uvs give -1. A vertex with no
        // contribution has a zero sum and gets +1.
        const float w = glm::dot(glm::cross(n, t), bit[i]) < 0.0f ? -1.0f : 1.0f;
        tangents[i] = glm::vec4(t, w);
    }
}

Aabb MeshData::bounds() const {
    Aabb b;
    for (const glm::vec3& p : positions) b.grow(p);
    return b;
}

Mesh::~Mesh() { release(); }

void Mesh::release() {
    // The mesh may outlive its device, so destroy calls are made only while the device is alive.
    // Handles are zeroed either way, which lets upload build the surfaces again.
    const bool live = Device::alive(_dev);
    for (auto& s : _surfaces) {
        if (live && s->vao) _dev->destroy_vertex_array(s->vao);
        if (live && s->vbo) _dev->destroy_buffer(s->vbo);
        if (live && s->ibo) _dev->destroy_buffer(s->ibo);
        s->vao = s->vbo = s->ibo = 0;
    }
}

int Mesh::add_surface(MeshData data, std::shared_ptr<Material> material) {
    auto s = std::make_unique<Surface>();
    // choose_lod keeps the last list that qualifies, which is the coarsest only when lengths
    // ascend.
    std::sort(data.lods.begin(), data.lods.end(),
              [](const LodList& a, const LodList& b) { return a.switch_len < b.switch_len; });
    s->data = std::move(data);
    s->material = std::move(material);
    s->aabb = s->data.bounds();
    _aabb.grow(s->aabb);
    // Surfaces are held by pointer, so references to them stay valid when the vector grows.
    _surfaces.push_back(std::move(s));
    return static_cast<int>(_surfaces.size()) - 1;
}

void Mesh::set_surface_material(int i, std::shared_ptr<Material> m) {
    if (i >= 0 && i < surface_count()) _surfaces[i]->material = std::move(m);
}

void Mesh::clear() {
    release();
    _surfaces.clear();
    _aabb = Aabb();
}

// The surface's buffers must exist already, as their handles are copied into the description. The
// two custom words are declared U32 so that their bits arrive unconverted.
void Mesh::describe_vertices(const Surface& s, VertexArrayDesc& d) {
    const int stride = sizeof(GpuVertex);
    d.add({LOC_POSITION, s.vbo, 3, AttribType::F32, stride, offsetof(GpuVertex, pos), 0});
    d.add({LOC_NORMAL, s.vbo, 3, AttribType::F32, stride, offsetof(GpuVertex, nrm), 0});
    d.add({LOC_UV, s.vbo, 2, AttribType::F32, stride, offsetof(GpuVertex, uv), 0});
    d.add({LOC_COLOR, s.vbo, 4, AttribType::F32, stride, offsetof(GpuVertex, col), 0});
    d.add({LOC_CUSTOM0, s.vbo, 1, AttribType::U32, stride, offsetof(GpuVertex, c0), 0});
    d.add({LOC_CUSTOM1, s.vbo, 1, AttribType::U32, stride, offsetof(GpuVertex, c1), 0});
    d.add({LOC_TANGENT, s.vbo, 4, AttribType::F32, stride, offsetof(GpuVertex, tan), 0});
    d.index_buffer = s.ibo;
}

void Mesh::upload(Device& dev) {
    // Handles belong to the device that made them, so moving to another one frees them and
    // rebuilds every surface.
    if (_dev && _dev != &dev) release();
    _dev = &dev;
    for (auto& sp : _surfaces) {
        Surface& s = *sp;
        if (s.vao) continue;
        const MeshData& m = s.data;
        std::vector<GpuVertex> v(m.positions.size());
        for (size_t i = 0; i < v.size(); i++) {
            GpuVertex& g = v[i];
            const glm::vec3 n = i < m.normals.size() ? m.normals[i] : glm::vec3(0, 1, 0);
            const glm::vec2 uv = i < m.uvs.size() ? m.uvs[i] : glm::vec2(0.0f);
            const glm::vec4 c = i < m.colors.size() ? m.colors[i] : glm::vec4(1.0f);
            const glm::vec4 t = i < m.tangents.size() ? m.tangents[i] : glm::vec4(1, 0, 0, 1);
            std::memcpy(g.pos, &m.positions[i].x, sizeof g.pos);
            std::memcpy(g.nrm, &n.x, sizeof g.nrm);
            std::memcpy(g.uv, &uv.x, sizeof g.uv);
            std::memcpy(g.col, &c.x, sizeof g.col);
            g.c0 = i < m.custom0.size() ? m.custom0[i] : 0u;
            g.c1 = i < m.custom1.size() ? m.custom1[i] : 0u;
            std::memcpy(g.tan, &t.x, sizeof g.tan);
        }
        std::vector<uint32_t> idx;
        s.ranges.clear();
        if (m.indices.empty()) {
            for (uint32_t i = 0; i < v.size(); i++) idx.push_back(i);
        } else {
            idx = m.indices;
        }
        // Entry 0 is the main list and LOD list i sits at entry i + 1, matching choose_lod's -1
        // and i. A main list of 36 indices and one LOD of 12 give {0, 36} and {36, 12}.
        s.ranges.push_back({0, static_cast<int>(idx.size())});
        for (const LodList& l : m.lods) {
            s.ranges.push_back({static_cast<int>(idx.size()), static_cast<int>(l.indices.size())});
            idx.insert(idx.end(), l.indices.begin(), l.indices.end());
        }
        // Indices past the vertex array would read outside the buffer: drop such triangles' lists.
        const uint32_t nv = static_cast<uint32_t>(v.size());
        for (auto& r : s.ranges) {
            for (int i = r.first; i < r.first + r.second; i++) {
                if (idx[i] >= nv) {
                    // Only the count is cleared; the indices stay in the buffer, so the other
                    // ranges keep their offsets.
                    r.second = 0;
                    break;
                }
            }
        }
        s.vbo = dev.create_buffer(BufferKind::Vertex, v.size() * sizeof(GpuVertex), v.data(), false);
        s.ibo = dev.create_buffer(BufferKind::Index, idx.size() * sizeof(uint32_t), idx.data(), false);
        VertexArrayDesc d;
        describe_vertices(s, d);
        s.vao = dev.create_vertex_array(d);
    }
}

int Mesh::choose_lod(const Surface& s, float distance, float bias, float threshold) {
    // A threshold of 0 keeps every surface at full detail, whatever its lists.
    if (s.data.lods.empty() || threshold <= 0.0f) return -1;
    // A bias of zero or less asks for the coarsest list, and returning here also avoids the
    // division below.
    if (bias <= 0.0f) return static_cast<int>(s.data.lods.size()) - 1;
    // The length of detail that may be lost grows with distance and shrinks with the bias.
    const float accepted = std::max(0.0f, distance) * threshold / bias;
    // At distance 50 with bias 1 and threshold 0.002 the accepted length is 0.1, so lists at 0.04,
    // 0.08 and 0.2 give index 1; bias 2 halves it to 0.05 and gives index 0. If none qualifies, -1
    // keeps the main list.
    int pick = -1;
    for (int i = 0; i < static_cast<int>(s.data.lods.size()); i++) {
        if (s.data.lods[i].switch_len <= accepted) pick = i;
    }
    return pick;
}

}  // namespace zk::engine
