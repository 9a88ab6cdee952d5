#pragma once
// KitMesh: one baked city kit piece (a road tile, a building, a lamp, a car) as the district
// builder merges it: per material class ("opaque", "cut", "blend", "glass") the vertex arrays and
// the full, reduced, far and bare triangle lists with their side-run tables. One file per piece,
// kit/<id>.res in the world content folder; the content tools write them, the game only reads.
//
// Also the two packed vertex words every piece of city geometry carries: the material word c0
// (texture layer, roughness, metalness, surface kind and flags) and the building word c1
// (building id, tone or height fraction, rust). Both always have bit 30 set and bit 31 clear, so
// read as floats they are finite numbers of at least 2.0.
#include <cstdint>
#include <glm/glm.hpp>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace zk {

namespace KitWord {
constexpr uint32_t BIT = 1u << 30;  // set in every material and building word

// Material word: layer 0..255, roughness and metalness clamped to 0..1, flags = kind | F_TONED.
uint32_t material(int layer, double roughness, double metalness, int flags);
inline int kind_of(uint32_t c0) {
    return static_cast<int>((c0 >> 24) & 15u);
}
inline uint32_t with_kind(uint32_t c0, int kind) {
    return (c0 & ~(15u << 24)) | (static_cast<uint32_t>(kind & 15) << 24);
}
// Building word of a kit piece: id 0..16127 split over bits 0-7 and 24-29, tone in bits 8-15.
uint32_t building(int bid, int tone = 0, int rust = 0);
int bid_of(uint32_t c1);
}  // namespace KitWord

// Vertex data of one material class (the unit MeshBucket::add_piece takes).
struct KitVerts {
    std::vector<glm::vec3> pos, nrm;
    std::vector<glm::vec2> uv;
    std::vector<glm::vec4> col;
    std::vector<uint32_t> c0;
    std::vector<uint32_t> idx;  // full detail, three per triangle
    size_t size() const { return pos.size(); }
};

// Six offsets t0..t5 into an index list: run g is [tg, tg+1); run 0 is kept, runs 1..4 face the
// piece's own +x, -x, +z, -z. A table shorter than six or not ending at the list's length is ignored.
using SideGroups = std::vector<int>;

struct KitMesh {
    std::string id;
    std::map<std::string, KitVerts> data;  // class name -> geometry
    glm::vec3 lo{0.0f}, hi{0.0f};          // bounds in the piece's own frame (origin on the ground)
    int tris = 0, tris_lo = 0, tris_far = 0;
    std::map<std::string, std::vector<uint32_t>> idx_lo, idx_far, idx_bare;
    std::map<std::string, SideGroups> grp_bare, grp_lo, grp_far;
    bool bit30 = false;  // the loader has set BIT in every c0 word

    // Sets BIT in every c0 word, once per piece.
    void mark_bit30();

    // The file form: a small binary container (little-endian, versioned).
    std::string encode() const;
    static std::optional<KitMesh> decode(const std::string& bytes);
    static std::optional<KitMesh> load(const std::string& path);
    bool save(const std::string& path, std::string* err = nullptr) const;
};

}  // namespace zk
