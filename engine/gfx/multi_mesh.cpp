/*
 * Keeps per-instance data in one CPU float array and turns it into a GPU buffer and vertex arrays
 * on demand. The setters write into _data and raise _dirty; nothing reaches the device until
 * prepare, which uploads the whole array and returns the vertex array of one surface. The handles
 * belong to the device remembered in _dev, so release must run before another device is used.
 */
#include "engine/gfx/multi_mesh.h"

#include <algorithm>

#include "engine/gfx/device.h"

namespace zk::engine {

MultiMesh::~MultiMesh() { release(); }

void MultiMesh::release() {
    // Handles mean nothing once their device is gone, so then they are just forgotten.
    if (Device::alive(_dev)) {
        for (VertexArrayHandle v : _vaos)
            if (v) _dev->destroy_vertex_array(v);
        if (_buf) _dev->destroy_buffer(_buf);
    }
    _vaos.clear();
    _vao_vbo.clear();
    _buf = 0;
    _buf_bytes = 0;
}

void MultiMesh::set_instance_count(int n) {
    n = std::max(0, n);
    const int old = _count;
    _count = n;
    // resize keeps the surviving instances' floats. Growing from 2 to 4 goes from 40 to 80 floats,
    // and the loop fills instances 2 and 3: the first gets ones at 40, 45 and 50 (the diagonal)
    // and at 52 to 55 (white).
    _data.resize(static_cast<size_t>(n) * FLOATS_PER_INSTANCE, 0.0f);
    for (int i = old; i < n; i++) {
        float* d = &_data[static_cast<size_t>(i) * FLOATS_PER_INSTANCE];
        d[0] = d[5] = d[10] = 1.0f;
        d[12] = d[13] = d[14] = d[15] = 1.0f;
    }
    _dirty = true;
}

// Clamped on reading, so _visible may be set before the count: 10 visible of 4 gives 4, and 10
// once the count reaches it.
int MultiMesh::visible_instance_count() const { return _visible < 0 ? _count : std::min(_visible, _count); }

void MultiMesh::set_instance_transform(int i, const glm::mat4& m) {
    if (i < 0 || i >= _count) return;
    float* d = &_data[static_cast<size_t>(i) * FLOATS_PER_INSTANCE];
    // Three rows of the affine part (glm is column-major: m[col][row]).
    for (int r = 0; r < 3; r++)
        for (int c = 0; c < 4; c++) d[r * 4 + c] = m[c][r];
    _dirty = true;
}

glm::mat4 MultiMesh::instance_transform(int i) const {
    // The bottom row is not stored; starting from the identity restores it as 0, 0, 0, 1.
    glm::mat4 m(1.0f);
    if (i < 0 || i >= _count) return m;
    const float* d = &_data[static_cast<size_t>(i) * FLOATS_PER_INSTANCE];
    for (int r = 0; r < 3; r++)
        for (int c = 0; c < 4; c++) m[c][r] = d[r * 4 + c];
    return m;
}

void MultiMesh::set_instance_color(int i, const glm::vec4& c) {
    if (i < 0 || i >= _count) return;
    float* d = &_data[static_cast<size_t>(i) * FLOATS_PER_INSTANCE + 12];
    d[0] = c.r, d[1] = c.g, d[2] = c.b, d[3] = c.a;
    _dirty = true;
}

glm::vec4 MultiMesh::instance_color(int i) const {
    if (i < 0 || i >= _count) return glm::vec4(1.0f);
    const float* d = &_data[static_cast<size_t>(i) * FLOATS_PER_INSTANCE + 12];
    return {d[0], d[1], d[2], d[3]};
}

void MultiMesh::set_instance_custom_data(int i, const glm::vec4& c) {
    if (i < 0 || i >= _count) return;
    float* d = &_data[static_cast<size_t>(i) * FLOATS_PER_INSTANCE + 16];
    d[0] = c.x, d[1] = c.y, d[2] = c.z, d[3] = c.w;
    _dirty = true;
}

glm::vec4 MultiMesh::instance_custom_data(int i) const {
    if (i < 0 || i >= _count) return glm::vec4(0.0f);
    const float* d = &_data[static_cast<size_t>(i) * FLOATS_PER_INSTANCE + 16];
    return {d[0], d[1], d[2], d[3]};
}

Aabb MultiMesh::aabb() const {
    if (_custom_aabb.valid) return _custom_aabb;
    Aabb b;
    if (!mesh) return b;
    const int n = visible_instance_count();
    for (int i = 0; i < n; i++) b.grow(mesh->aabb().transformed(instance_transform(i)));
    return b;
}

VertexArrayHandle MultiMesh::prepare(Device& dev, int surface) {
    if (!mesh || surface < 0 || surface >= mesh->surface_count() || _count == 0) return 0;
    // release zeroes _buf, so the create branch below uploads everything to the new device even
    // when _dirty is false.
    if (_dev && _dev != &dev) release();
    _dev = &dev;
    // Has to precede the vbo comparison below, which looks for buffers this call may have
    // replaced.
    mesh->upload(dev);
    const size_t bytes = _data.size() * sizeof(float);
    if (!_buf) {
        _buf = dev.create_buffer(BufferKind::Vertex, bytes, _data.data(), true);
        _buf_bytes = bytes;
        _dirty = false;
    } else if (_dirty) {
        dev.update_buffer(_buf, 0, bytes, _data.data());
        _buf_bytes = std::max(_buf_bytes, bytes);
        _dirty = false;
    }
    if (static_cast<int>(_vaos.size()) < mesh->surface_count()) {
        _vaos.resize(mesh->surface_count(), 0);
        _vao_vbo.resize(mesh->surface_count(), 0);
    }
    const Surface& s = mesh->surface(surface);
    // A rebuilt mesh has new buffers: the vertex array follows.
    if (_vaos[surface] && _vao_vbo[surface] != s.vbo) {
        dev.destroy_vertex_array(_vaos[surface]);
        _vaos[surface] = 0;
    }
    if (!_vaos[surface]) {
        VertexArrayDesc d;
        Mesh::describe_vertices(s, d);
        const int stride = FLOATS_PER_INSTANCE * sizeof(float);
        // Five vec4 attributes share the 80-byte stride: transform rows at 0, 16 and 32, colour at
        // 48, custom data at 64.
        for (int k = 0; k < 5; k++)
            d.add({Mesh::INSTANCE_LOC + k, _buf, 4, AttribType::F32, stride, static_cast<size_t>(k) * 16, 1});
        _vaos[surface] = dev.create_vertex_array(d);
        _vao_vbo[surface] = s.vbo;
    }
    return _vaos[surface];
}

}  // namespace zk::engine
