#pragma once
// Builders of simple shapes, centred on the origin, wound clockwise like the game's content.
#include "engine/gfx/mesh.h"

namespace zk::engine {

struct PrimitiveMesh {
    static MeshData box(const glm::vec3& size);
    // A frustum of a cone when the radii differ; height along y.
    static MeshData cylinder(float top_radius, float bottom_radius, float height, int segments = 16, bool caps = true);
    // Total height includes both half-sphere ends.
    static MeshData capsule(float radius, float height, int segments = 16, int rings = 8);
    // hemisphere: only the upper half (y >= 0), open at the bottom.
    static MeshData sphere(float radius, int segments = 16, int rings = 8, bool hemisphere = false);
    static MeshData torus(float inner_radius, float outer_radius, int rings = 24, int ring_segments = 12);
    // A plane on y = 0 facing up, divided into subdivide + 1 cells per side.
    static MeshData plane(const glm::vec2& size, int subdivide = 0);
    // A quad on z = 0 facing +z (the unit quad of billboards and full-screen passes at size 1 or 2).
    static MeshData quad(const glm::vec2& size = glm::vec2(1.0f));
};

}  // namespace zk::engine
