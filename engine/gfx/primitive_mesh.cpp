/*
 * Builds vertex and index lists for simple shapes. Curved shapes and the plane give grid a
 * function from (u, v) to position and normal; box, quad and the cylinder caps lay their vertices
 * by hand. Triangles are appended counter-clockwise, and to_clockwise must run exactly once, last:
 * a second call would turn the shape inside out.
 */
#include "engine/gfx/primitive_mesh.h"

#include <algorithm>
#include <cmath>

namespace zk::engine {

namespace {

constexpr float PI = 3.14159265358979f;

// Builders emit counter-clockwise triangles; the game draws clockwise fronts, so the winding
// is turned once at the end.
void to_clockwise(MeshData& m) {
    // Swapping two corners reverses a triangle: 0, 1, 2 becomes 0, 2, 1. The bound skips an
    // incomplete last triple and an empty list.
    for (size_t i = 0; i + 2 < m.indices.size(); i += 3) std::swap(m.indices[i + 1], m.indices[i + 2]);
}

void vert(MeshData& m, const glm::vec3& p, const glm::vec3& n, const glm::vec2& uv) {
    m.positions.push_back(p);
    m.normals.push_back(n);
    m.uvs.push_back(uv);
}

// A grid of (cols + 1) x (rows + 1) vertices laid by f(u, v) -> position, normal.
template <class F>
void grid(MeshData& m, int cols, int rows, F f) {
    const uint32_t base = static_cast<uint32_t>(m.positions.size());
    for (int r = 0; r <= rows; r++) {
        for (int c = 0; c <= cols; c++) {
            // cols and rows must be at least 1; callers clamp them. On closed shapes the last
            // column repeats the place of the first, so the texture ends at u = 1 instead of
            // running back to 0.
            const float u = static_cast<float>(c) / cols, v = static_cast<float>(r) / rows;
            glm::vec3 p, n;
            f(u, v, p, n);
            vert(m, p, n, {u, v});
        }
    }
    const uint32_t w = static_cast<uint32_t>(cols) + 1;
    for (int r = 0; r < rows; r++) {
        for (int c = 0; c < cols; c++) {
            // With cols = 2 (w = 3) the first cell gives 0, 3, 1 and 1, 3, 4. That is
            // counter-clockwise when f runs u to the right and v downward as seen from outside.
            const uint32_t a = base + r * w + c, b = a + 1, d = a + w, e = d + 1;
            m.indices.insert(m.indices.end(), {a, d, b, b, d, e});
        }
    }
}

}  // namespace

MeshData PrimitiveMesh::box(const glm::vec3& size) {
    MeshData m;
    const glm::vec3 h = size * 0.5f;
    // Each face: normal, and two axes u, v with u x v = normal (counter-clockwise seen from outside).
    const glm::vec3 faces[6][3] = {
        {{1, 0, 0}, {0, 0, -1}, {0, 1, 0}}, {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
        {{0, 1, 0}, {1, 0, 0}, {0, 0, -1}}, {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}},
        {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},  {{0, 0, -1}, {-1, 0, 0}, {0, 1, 0}},
    };
    for (const auto& f : faces) {
        const uint32_t base = static_cast<uint32_t>(m.positions.size());
        for (int k = 0; k < 4; k++) {
            // Corners go (-,-), (+,-), (+,+), (-,+) along the face axes. For size (2, 4, 6) the
            // first corner of the +x face is (1, -2, 3). Faces share no vertices, since a box
            // corner needs three normals.
            const float su = (k == 1 || k == 2) ? 1.0f : -1.0f, sv = (k >= 2) ? 1.0f : -1.0f;
            vert(m, (f[0] + f[1] * su + f[2] * sv) * h, f[0], {su * 0.5f + 0.5f, 0.5f - sv * 0.5f});
        }
        m.indices.insert(m.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }
    to_clockwise(m);
    return m;
}

MeshData PrimitiveMesh::cylinder(float top_r, float bottom_r, float height, int segments, bool caps) {
    MeshData m;
    segments = std::max(3, segments);
    const float hh = height * 0.5f;
    // The wall's normal tilts up where the bottom is wider: top 0, bottom 1 and height 1 give
    // slope 1, or 45 degrees. The lower bound keeps a zero height from dividing by zero.
    const float slope = (bottom_r - top_r) / std::max(height, 1e-6f);
    grid(m, segments, 1, [&](float u, float v, glm::vec3& p, glm::vec3& n) {
        const float a = u * 2.0f * PI;
        const float r = top_r + (bottom_r - top_r) * v;
        p = {std::sin(a) * r, hh - v * height, std::cos(a) * r};
        n = glm::normalize(glm::vec3(std::sin(a), slope, std::cos(a)));
    });
    if (caps) {
        for (int side = 0; side < 2; side++) {
            const float r = side == 0 ? top_r : bottom_r;
            if (r <= 0.0f) continue;
            const float y = side == 0 ? hh : -hh;
            const glm::vec3 n(0, side == 0 ? 1.0f : -1.0f, 0);
            // The centre comes first, then segments + 1 rim vertices, so i + 1 needs no
            // wrap-around. The wall's vertices cannot be reused because cap normals point along y.
            const uint32_t c = static_cast<uint32_t>(m.positions.size());
            vert(m, {0, y, 0}, n, {0.5f, 0.5f});
            for (int i = 0; i <= segments; i++) {
                const float a = static_cast<float>(i) / segments * 2.0f * PI;
                vert(m, {std::sin(a) * r, y, std::cos(a) * r}, n, {0.5f + std::sin(a) * 0.5f, 0.5f + std::cos(a) * 0.5f});
            }
            for (int i = 0; i < segments; i++) {
                const uint32_t a = c + 1 + i, b = a + 1;
                if (side == 0) m.indices.insert(m.indices.end(), {c, a, b});
                else m.indices.insert(m.indices.end(), {c, b, a});
            }
        }
    }
    to_clockwise(m);
    return m;
}

MeshData PrimitiveMesh::sphere(float radius, int segments, int rings, bool hemisphere) {
    MeshData m;
    segments = std::max(3, segments);
    rings = std::max(2, rings);
    const float top = 0.0f, bottom = hemisphere ? 0.5f : 1.0f;
    grid(m, segments, rings, [&](float u, float v, glm::vec3& p, glm::vec3& n) {
        const float a = u * 2.0f * PI, t = (top + (bottom - top) * v) * PI;
        n = {std::sin(t) * std::sin(a), std::cos(t), std::sin(t) * std::cos(a)};
        p = n * radius;
    });
    to_clockwise(m);
    return m;
}

MeshData PrimitiveMesh::capsule(float radius, float height, int segments, int rings) {
    MeshData m;
    segments = std::max(3, segments);
    rings = std::max(2, rings);
    // Half the straight part: radius 0.5 and height 2 give 0.5. A height below twice the radius
    // gives 0, and the result is a plain sphere.
    const float mid = std::max(0.0f, height * 0.5f - radius);
    // One grid from the top pole to the bottom pole; the upper half is lifted, the lower lowered.
    const int rows = rings * 2 + 1;
    grid(m, segments, rows, [&](float u, float v, glm::vec3& p, glm::vec3& n) {
        const float a = u * 2.0f * PI;
        // Rounding recovers the whole row, which truncating v * rows could miss by one. With rings
        // = 8, rows 8 and 9 both get t = PI / 2, one lifted and one lowered, and the strip between
        // them is the straight wall.
        const int row = static_cast<int>(std::lround(v * rows));
        const bool upper = row <= rings;
        const float t = (upper ? row : row - 1) / static_cast<float>(rings * 2) * PI;
        n = {std::sin(t) * std::sin(a), std::cos(t), std::sin(t) * std::cos(a)};
        p = n * radius + glm::vec3(0, upper ? mid : -mid, 0);
    });
    to_clockwise(m);
    return m;
}

MeshData PrimitiveMesh::torus(float inner_r, float outer_r, int rings, int ring_segments) {
    MeshData m;
    rings = std::max(3, rings);
    ring_segments = std::max(3, ring_segments);
    const float R = (inner_r + outer_r) * 0.5f, r = (outer_r - inner_r) * 0.5f;
    grid(m, rings, ring_segments, [&](float u, float v, glm::vec3& p, glm::vec3& n) {
        // Here v climbs on the outer side, so u has to run the other way; a positive a would leave
        // the triangles facing inward.
        const float a = -u * 2.0f * PI, b = v * 2.0f * PI;
        const glm::vec3 dir(std::sin(a), 0, std::cos(a));
        n = dir * std::cos(b) + glm::vec3(0, std::sin(b), 0);
        p = dir * R + n * r;
    });
    to_clockwise(m);
    return m;
}

MeshData PrimitiveMesh::plane(const glm::vec2& size, int subdivide) {
    MeshData m;
    // subdivide 3 gives 4 x 4 cells and 25 vertices; a negative value counts as 0.
    const int cells = std::max(0, subdivide) + 1;
    grid(m, cells, cells, [&](float u, float v, glm::vec3& p, glm::vec3& n) {
        p = {(u - 0.5f) * size.x, 0, (v - 0.5f) * size.y};
        n = {0, 1, 0};
    });
    to_clockwise(m);
    return m;
}

MeshData PrimitiveMesh::quad(const glm::vec2& size) {
    MeshData m;
    const glm::vec2 h = size * 0.5f;
    vert(m, {-h.x, -h.y, 0}, {0, 0, 1}, {0, 1});
    vert(m, {h.x, -h.y, 0}, {0, 0, 1}, {1, 1});
    vert(m, {h.x, h.y, 0}, {0, 0, 1}, {1, 0});
    vert(m, {-h.x, h.y, 0}, {0, 0, 1}, {0, 0});
    m.indices = {0, 1, 2, 0, 2, 3};
    to_clockwise(m);
    return m;
}

}  // namespace zk::engine
