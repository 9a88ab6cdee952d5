/*
 * Collects vertices in parallel arrays, one entry per vertex in each, and index lists that all
 * point into them. Both add methods note the current vertex count first, extend the arrays by the
 * same number and shift the new indices by that count. When the bucket is full, commit calls
 * surface, which moves the positions, copies the arrays out and decides from the list lengths
 * which detail levels are worth registering.
 */
#include "world/draw/mesh_bucket.h"

#include <unordered_map>

#include "engine/gfx/mesh.h"

namespace zk {

namespace {

void append_offset(std::vector<uint32_t>& to, const std::vector<uint32_t>& from, uint32_t base) {
    const size_t at = to.size();
    to.resize(at + from.size());
    for (size_t i = 0; i < from.size(); i++) to[at + i] = from[i] + base;
}

}  // namespace

void MeshBucket::add_piece(const KitVerts& v, const glm::mat4& xform, uint32_t building_word,
                           const std::vector<uint32_t>& lo_list, const std::vector<uint32_t>& far_list,
                           const std::vector<uint32_t>& bare_list) {
    // Has to be read before the vertices go in: with 100 vertices present, index 2 of the piece
    // becomes 102 in the lists.
    const auto base = static_cast<uint32_t>(pos.size());
    const glm::mat3 lin(xform);  // rotation and scale: normals are not renormalised
    pos.reserve(pos.size() + v.size());
    for (const glm::vec3& p : v.pos) pos.push_back(glm::vec3(xform * glm::vec4(p, 1.0f)));
    for (const glm::vec3& n : v.nrm) nrm.push_back(lin * n);
    uv.insert(uv.end(), v.uv.begin(), v.uv.end());
    col.insert(col.end(), v.col.begin(), v.col.end());
    c0.insert(c0.end(), v.c0.begin(), v.c0.end());
    c1.insert(c1.end(), v.size(), building_word);
    append_offset(idx, v.idx, base);
    append_offset(lo, lo_list, base);
    append_offset(far, far_list, base);
    append_offset(bare, bare_list.empty() ? lo_list : bare_list, base);
}

void MeshBucket::add_tris(const std::vector<glm::vec3>& p, const std::vector<glm::vec3>& n,
                          const std::vector<glm::vec2>& t, const glm::vec4& colour, uint32_t material_word,
                          const std::vector<uint32_t>& building_words) {
    const auto base = static_cast<uint32_t>(pos.size());
    pos.insert(pos.end(), p.begin(), p.end());
    nrm.insert(nrm.end(), n.begin(), n.end());
    uv.insert(uv.end(), t.begin(), t.end());
    col.insert(col.end(), p.size(), colour);
    c0.insert(c0.end(), p.size(), material_word);
    c1.insert(c1.end(), building_words.begin(), building_words.end());
    // The same call cuts a word list that is too long, so c1 ends up as long as pos either way.
    c1.resize(pos.size(), BIT);  // a short word list: the remaining vertices belong to no building
    for (auto* list : {&idx, &lo, &far, &bare})
        for (uint32_t i = 0; i < p.size(); i++) list->push_back(base + i);
}

engine::MeshData MeshBucket::surface(const glm::vec3& offset, bool drop_full, float far_len) {
    if (offset != glm::vec3(0.0f))
        for (glm::vec3& p : pos) p -= offset;
    engine::MeshData d;
    d.positions = pos;
    d.normals = nrm;
    d.uvs = uv;
    d.colors = col;
    d.custom0 = c0;
    d.custom1 = c1;
    // A registered list that is empty draws nothing at its level: one degenerate triangle.
    auto reg = [&](const std::vector<uint32_t>& list, float len) {
        engine::LodList l;
        l.switch_len = len;
        l.indices = list.empty() ? std::vector<uint32_t>{0, 0, 0} : list;
        d.lods.push_back(std::move(l));
    };
    // With an empty reduced list the ordinary path runs even when drop_full is set.
    if (drop_full && !lo.empty()) {
        d.indices = lo;
        // Pieces without a bare list added their reduced one, so a bucket made only of those has
        // equal lengths here and skips this level.
        if (bare.size() < lo.size() && bare.size() > far.size()) reg(bare, LOD_BARE);
        if (far.size() < lo.size()) reg(far, far_len);
        return d;
    }
    d.indices = idx;
    // A list no shorter than the full one would save nothing. Loose triangles alone give equal
    // lengths and register no level.
    if (lo.size() < idx.size()) reg(lo, LOD_LO);
    // The ordinary path always switches the far list at LOD_FAR, whatever far_len says.
    if (far.size() < idx.size() && far.size() <= lo.size()) reg(far, LOD_FAR);
    return d;
}

void MeshBucket::commit(engine::Mesh& mesh, const glm::vec3& offset, bool drop_full, float far_len,
                        std::shared_ptr<engine::Material> material) {
    mesh.add_surface(surface(offset, drop_full, far_len), std::move(material));
}

std::array<int, 3> MeshBucket::tri_counts() const {
    return {static_cast<int>(idx.size() / 3), static_cast<int>(lo.size() / 3),
            static_cast<int>(far.size() / 3)};
}

KitVerts MeshBucket::compact(const KitVerts& v, const std::vector<uint32_t>& list) {
    KitVerts out;
    std::unordered_map<uint32_t, uint32_t> seen;
    out.idx.reserve(list.size());
    for (uint32_t i : list) {
        // The new number is the count of vertices copied so far, taken before the copy. The list
        // 7, 3, 7 copies vertices 7 and 3 and yields the indices 0, 1, 0. The indices must be
        // valid for v.
        auto [it, fresh] = seen.try_emplace(i, static_cast<uint32_t>(out.pos.size()));
        if (fresh) {
            out.pos.push_back(v.pos[i]);
            out.nrm.push_back(v.nrm[i]);
            out.uv.push_back(v.uv[i]);
            out.col.push_back(v.col[i]);
            out.c0.push_back(v.c0[i]);
        }
        out.idx.push_back(it->second);
    }
    return out;
}

}  // namespace zk
