#pragma once
// Meshes built at run time: surfaces of triangles with positions, normals, tangents, texture
// coordinates, RGBA colours and two extra 32-bit words per vertex that reach shaders bit for bit (as uint),
// plus reduced-detail index lists chosen by camera distance.
#include <cstdint>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/gfx/gfx_types.h"

namespace zk::engine {

class Device;
class Material;

struct Aabb {
    glm::vec3 lo{0.0f}, hi{0.0f};
    bool valid = false;
    void grow(const glm::vec3& p);
    void grow(const Aabb& b);
    Aabb transformed(const glm::mat4& m) const;
    glm::vec3 center() const { return (lo + hi) * 0.5f; }
};

// One reduced-detail index list: drawn once the renderer accepts losing details of
// switch_len metres (farther surfaces and lower detail biases accept longer lengths).
struct LodList {
    float switch_len = 0.0f;
    std::vector<uint32_t> indices;
};

// CPU arrays of one surface. Arrays other than positions may be empty (defaults: normal up,
// tangent +x with handedness +1, uv 0, colour white, words 0). Front faces are wound clockwise, as the game's content is.
struct MeshData {
    std::vector<glm::vec3> positions;
    std::vector<glm::vec3> normals;
    std::vector<glm::vec4> tangents;  // xyz along +u, w the bitangent's handedness (+1 or -1)
    std::vector<glm::vec2> uvs;
    std::vector<glm::vec4> colors;
    std::vector<uint32_t> custom0, custom1;  // the two exact 32-bit channels
    std::vector<uint32_t> indices;           // the main list; empty: positions in order
    std::vector<LodList> lods;               // any order; sorted by switch length when added
    Primitive primitive = Primitive::Triangles;

    // Appends another surface's vertices and indices (LOD lists are not merged).
    void append(const MeshData& o, const glm::mat4& xform = glm::mat4(1.0f));
    Aabb bounds() const;
    // Fills `tangents` from positions, normals and uvs (triangle lists; needs normals and uvs).
    void generate_tangents();
};

struct Surface {
    MeshData data;
    std::shared_ptr<Material> material;
    Aabb aabb;
    // GPU side, made on first draw.
    BufferHandle vbo = 0, ibo = 0;
    VertexArrayHandle vao = 0;
    // Where each list lives in the index buffer: [0] the main list, then the LOD lists in order.
    std::vector<std::pair<int, int>> ranges;  // first index, count
};

class Mesh {
public:
    Mesh() = default;
    ~Mesh();
    Mesh(const Mesh&) = delete;
    Mesh& operator=(const Mesh&) = delete;

    // Adds a surface; returns its index. The data is kept on the CPU side as well.
    int add_surface(MeshData data, std::shared_ptr<Material> material = nullptr);
    int surface_count() const { return static_cast<int>(_surfaces.size()); }
    Surface& surface(int i) { return *_surfaces[i]; }
    const Surface& surface(int i) const { return *_surfaces[i]; }
    void set_surface_material(int i, std::shared_ptr<Material> m);
    const Aabb& aabb() const { return _aabb; }
    void clear();

    // Makes the GPU buffers of any surface that has none yet.
    void upload(Device& dev);
    // Vertex-array layout shared by every mesh; instance attributes start at INSTANCE_LOC.
    // The five instance vec4s take 6..10, so the tangent sits after them.
    static constexpr int LOC_POSITION = 0, LOC_NORMAL = 1, LOC_UV = 2, LOC_COLOR = 3, LOC_CUSTOM0 = 4,
                         LOC_CUSTOM1 = 5, INSTANCE_LOC = 6, LOC_TANGENT = 11;

    // Adds the surface's vertex attributes (and index buffer) to a vertex-array description.
    static void describe_vertices(const Surface& s, VertexArrayDesc& desc);
    // Which list to draw: -1 the main list, else the index into the surface's LOD lists.
    static int choose_lod(const Surface& s, float distance, float bias, float threshold = LOD_THRESHOLD);
    // Radians of detail per metre of distance a bias of 1 accepts.
    static constexpr float LOD_THRESHOLD = 0.002f;

private:
    void release();
    Device* _dev = nullptr;
    std::vector<std::unique_ptr<Surface>> _surfaces;
    Aabb _aabb;
};

}  // namespace zk::engine
