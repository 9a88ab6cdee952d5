#pragma once
// Many copies of one mesh in one draw per surface and pass: per instance a 3x4 transform,
// and optionally a colour and a custom vec4. Only the first visible_instance_count are drawn.
#include <memory>
#include <vector>

#include "engine/gfx/mesh.h"

namespace zk::engine {

class MultiMesh {
public:
    MultiMesh() = default;
    ~MultiMesh();
    MultiMesh(const MultiMesh&) = delete;
    MultiMesh& operator=(const MultiMesh&) = delete;

    std::shared_ptr<Mesh> mesh;
    bool use_colors = false;
    bool use_custom_data = false;

    // Resizes the instance list; new instances get the identity, white and zero.
    void set_instance_count(int n);
    int instance_count() const { return _count; }
    // -1: all instances; otherwise clamped to [0, instance_count].
    void set_visible_instance_count(int n) { _visible = n; }
    int visible_instance_count() const;

    void set_instance_transform(int i, const glm::mat4& m);
    glm::mat4 instance_transform(int i) const;
    void set_instance_color(int i, const glm::vec4& c);
    glm::vec4 instance_color(int i) const;
    void set_instance_custom_data(int i, const glm::vec4& c);
    glm::vec4 instance_custom_data(int i) const;

    // A fixed culling box (instances move every frame, so none is computed from them).
    void set_custom_aabb(const Aabb& b) { _custom_aabb = b; }
    // The fixed box, or else the box around every instance's copy of the mesh.
    Aabb aabb() const;

    // Uploads the instance buffer if it changed and makes the vertex arrays; returns the
    // vertex array for surface i (0 when there is nothing to draw).
    VertexArrayHandle prepare(Device& dev, int surface);

    static constexpr int FLOATS_PER_INSTANCE = 20;  // 12 transform, 4 colour, 4 custom

private:
    void release();
    Device* _dev = nullptr;
    int _count = 0;
    int _visible = -1;
    std::vector<float> _data;
    bool _dirty = true;
    BufferHandle _buf = 0;
    size_t _buf_bytes = 0;
    std::vector<VertexArrayHandle> _vaos;  // per surface
    std::vector<BufferHandle> _vao_vbo;    // the mesh buffer each vertex array was made for
    Aabb _custom_aabb;
};

}  // namespace zk::engine
