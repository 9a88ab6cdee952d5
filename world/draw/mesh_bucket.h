#pragma once
// MeshBucket: gathers placed kit pieces and loose triangles of one material class and one city
// chunk, with their two vertex words and four detail lists, and commits them as one surface.
//
// Lists: `idx` full detail, `lo` reduced, `far` far, `bare` bare (the lowest tier's list between
// reduced and far). Loose triangles go into all four, so a bucket of loose triangles alone
// commits without any level-of-detail list.
#include <array>
#include <cstdint>
#include <glm/glm.hpp>
#include <memory>
#include <vector>

#include "world/kit_mesh.h"

namespace zk::engine {
class Mesh;
class Material;
struct MeshData;
}  // namespace zk::engine

namespace zk {

class MeshBucket {
  public:
    static constexpr float LOD_LO = 0.045f;     // switch length of the reduced list
    static constexpr float LOD_FAR = 0.11f;     // of the far list
    static constexpr float LOD_BARE = 0.02f;    // of the bare list, when the full list is dropped
    static constexpr float LOD_FAR_LOW = 0.5f;  // far switch of building chunks on the lowest tier
    static constexpr uint32_t BIT = KitWord::BIT;

    std::vector<glm::vec3> pos, nrm;
    std::vector<glm::vec2> uv;
    std::vector<glm::vec4> col;
    std::vector<uint32_t> c0, c1;
    std::vector<uint32_t> idx, lo, far, bare;

    // Appends one placed piece; an empty bare list takes the reduced list's place.
    void add_piece(const KitVerts& v, const glm::mat4& xform, uint32_t building_word,
                   const std::vector<uint32_t>& lo_list = {}, const std::vector<uint32_t>& far_list = {},
                   const std::vector<uint32_t>& bare_list = {});
    // Appends loose triangles (three vertices each, bucket space); one building word per vertex.
    void add_tris(const std::vector<glm::vec3>& p, const std::vector<glm::vec3>& n,
                  const std::vector<glm::vec2>& t, const glm::vec4& colour, uint32_t material_word,
                  const std::vector<uint32_t>& building_words);
    bool is_empty() const { return idx.empty(); }

    // The surface data as commit hands it over: positions moved by -offset (the bucket's own
    // positions change, so commit once), words bit for bit, the lists chosen as described in
    // the .cpp. `drop_full`: the reduced list becomes the main list (lowest tier).
    engine::MeshData surface(const glm::vec3& offset, bool drop_full = false, float far_len = LOD_FAR);
    // Adds that surface to the mesh.
    void commit(engine::Mesh& mesh, const glm::vec3& offset, bool drop_full = false, float far_len = LOD_FAR,
                std::shared_ptr<engine::Material> material = nullptr);
    // Full, reduced and far triangle counts.
    std::array<int, 3> tri_counts() const;

    // Only the vertices the list uses, renumbered in order of first use.
    static KitVerts compact(const KitVerts& v, const std::vector<uint32_t>& list);
};

}  // namespace zk
