/*
 * Builds meshes as plain triangle lists: three consecutive entries of pos, nrm and uv make one
 * triangle, with no index list, so the three arrays must stay equally long. The shape builders
 * compute points with outward normals and pass them to tri, which settles the corner order;
 * grid-like surfaces go through lattice first. Parts are shaped around the origin, then moved as
 * transformed copies and joined with append.
 */
#include "sim/scene/drone_geo.h"

#include <cmath>
#include <functional>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/geometry2d.h"

namespace zk {

namespace {

constexpr float K_PI = 3.14159265f;

using LatticeFn = std::function<void(float u, float v, glm::vec3& p, glm::vec3& n, glm::vec2& t)>;

// A (cols + 1) x (rows + 1) lattice, row by row; each cell gives (a, b, d) and (b, c, d). For
// spheres, cells collapsed at the poles are left out.
DroneGeo lattice(int cols, int rows, const LatticeFn& fn, bool poles = false) {
    std::vector<glm::vec3> p, n;
    std::vector<glm::vec2> t;
    for (int y = 0; y <= rows; y++) {
        // Both ends are included, so on a closed shape the last column repeats the first one's
        // positions with u = 1 and the texture does not run backwards across the seam.
        for (int x = 0; x <= cols; x++) {
            glm::vec3 pp, nn;
            glm::vec2 tt;
            fn(float(x) / cols, float(y) / rows, pp, nn, tt);
            p.push_back(pp);
            n.push_back(nn);
            t.push_back(tt);
        }
    }
    DroneGeo g;
    const int w = cols + 1;
    for (int y = 0; y < rows; y++) {
        for (int x = 0; x < cols; x++) {
            // With cols = 2 a row holds 3 points, so the first cell has a = 0, d = 1, b = 3, c = 4
            // and yields triangles (0, 3, 1) and (3, 4, 1).
            const int a = y * w + x, d = a + 1, b = a + w, c = b + 1;
            // At a pole a whole row shares one position, so one of the cell's two triangles would
            // have no area.
            const bool ad = poles && glm::length(p[a] - p[d]) < 1e-7f, bc = poles && glm::length(p[b] - p[c]) < 1e-7f;
            if (!ad) g.tri(p, n, t, a, b, d);
            if (!bc) g.tri(p, n, t, b, c, d);
        }
    }
    return g;
}

float sgn(float v) { return v > 0.0f ? 1.0f : (v < 0.0f ? -1.0f : 0.0f); }

glm::vec3 bezier3(glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d, float t) {
    const float s = 1.0f - t;
    return s * s * s * a + 3.0f * s * s * t * b + 3.0f * s * t * t * c + t * t * t * d;
}

}  // namespace

// Compares the right-hand normal of the corners with the sum of their given normals and swaps two
// corners when they disagree. Triangles thus come out counter-clockwise seen from the side the
// normals point to, and callers need not care about order, only about correct normals.
void DroneGeo::tri(const std::vector<glm::vec3>& p, const std::vector<glm::vec3>& n, const std::vector<glm::vec2>& t,
                   int a, int b, int c) {
    const glm::vec3 rh = glm::cross(p[b] - p[a], p[c] - p[a]);
    if (glm::dot(rh, n[a] + n[b] + n[c]) < 0.0f) std::swap(b, c);
    for (int i : {a, b, c}) {
        pos.push_back(p[i]);
        nrm.push_back(n[i]);
        uv.push_back(t[i]);
    }
}

void DroneGeo::append(const DroneGeo& o) {
    pos.insert(pos.end(), o.pos.begin(), o.pos.end());
    nrm.insert(nrm.end(), o.nrm.begin(), o.nrm.end());
    uv.insert(uv.end(), o.uv.begin(), o.uv.end());
}

DroneGeo DroneGeo::placed(float x, float y, float z, float rx, float ry, float rz, float sx, float sy, float sz) const {
    // Each call multiplies on the right, so a point is scaled first, then turned about z, y and x,
    // and moved last.
    glm::mat4 m = glm::translate(glm::mat4(1.0f), {x, y, z});
    m = glm::rotate(m, rx, {1, 0, 0});
    m = glm::rotate(m, ry, {0, 1, 0});
    m = glm::rotate(m, rz, {0, 0, 1});
    m = glm::scale(m, {sx, sy, sz});
    return xformed(m);
}

DroneGeo DroneGeo::xformed(const glm::mat4& m) const {
    DroneGeo g;
    // The inverse transpose keeps normals perpendicular to the surface under uneven scaling. It
    // needs an invertible matrix, so no scale factor may be 0.
    const glm::mat3 nm = glm::transpose(glm::inverse(glm::mat3(m)));
    const bool mirror = glm::determinant(glm::mat3(m)) < 0.0f;
    for (size_t i = 0; i < pos.size(); i++) {
        g.pos.push_back(glm::vec3(m * glm::vec4(pos[i], 1.0f)));
        g.nrm.push_back(glm::normalize(nm * nrm[i]));
        g.uv.push_back(uv[i]);
    }
    // A mirroring matrix reverses the winding, so two corners of each triangle are swapped back,
    // together with their normals and uvs.
    if (mirror)
        for (size_t i = 0; i + 2 < g.pos.size(); i += 3) {
            std::swap(g.pos[i + 1], g.pos[i + 2]);
            std::swap(g.nrm[i + 1], g.nrm[i + 2]);
            std::swap(g.uv[i + 1], g.uv[i + 2]);
        }
    return g;
}

DroneGeo DroneGeo::box(float w, float h, float d, int seg) {
    // Face normal, u axis, v axis.
    const glm::vec3 faces[6][3] = {{{1, 0, 0}, {0, 0, -1}, {0, 1, 0}}, {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
                                   {{0, 1, 0}, {1, 0, 0}, {0, 0, -1}}, {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}},
                                   {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},  {{0, 0, -1}, {-1, 0, 0}, {0, 1, 0}}};
    const glm::vec3 size(w, h, d);
    DroneGeo g;
    // At least one cell per side, since lattice divides by this count.
    seg = std::max(1, seg);
    for (const auto& f : faces)
        g.append(lattice(seg, seg, [&](float u, float v, glm::vec3& p, glm::vec3& n, glm::vec2& t) {
            // Builds a point on the unit cube and stretches it: on the +x face, u = v = 1 gives
            // (0.5, 0.5, -0.5) times size.
            p = (f[0] * 0.5f + f[1] * (u - 0.5f) + f[2] * (v - 0.5f)) * size;
            n = f[0];
            t = {u, 1.0f - v};
        }));
    return g;
}

DroneGeo DroneGeo::rbox(float w, float h, float d, int segs, float radius) {
    // Capped at half the shortest side, so the inner box below never gets a negative size.
    const float r = std::min({w / 2, h / 2, d / 2, radius});
    if (segs <= 0) return box(w, h, d, 1);
    // An odd count leaves one middle cell on each face to span the flat part, while the cells
    // around it form the rounding.
    const int s = 2 * segs + 1;
    const float half = 0.5f / s;
    const glm::vec3 inner = glm::vec3(w, h, d) / 2.0f - r;
    DroneGeo g = box(1, 1, 1, s);
    for (size_t i = 0; i < g.pos.size(); i++) {
        const glm::vec3 q = g.pos[i];
        const glm::vec3 sq(sgn(q.x), sgn(q.y), sgn(q.z));
        // Pulling each point in by half a cell makes the middle cell's normals equal the face
        // normal. With segs = 1, s is 3 and half is 1/6: a point (1/2, 1/6, 1/6) gives (1, 0, 0),
        // while a cube corner gives the diagonal.
        const glm::vec3 n = glm::normalize(q - sq * half);
        // Each point sits on a sphere of radius r around its nearest inner box corner, so
        // neighbouring faces meet without gaps.
        g.pos[i] = inner * sq + n * r;
        g.nrm[i] = n;
    }
    return g;
}

DroneGeo DroneGeo::cyl(float rt, float rb, float h, int seg) {
    DroneGeo g = lattice(seg, 1, [&](float u, float v, glm::vec3& p, glm::vec3& n, glm::vec2& t) {
        const float a = u * 2 * K_PI, r = v < 0.5f ? rt : rb;
        p = {r * std::sin(a), v < 0.5f ? h / 2 : -h / 2, r * std::cos(a)};
        // The y part tilts the normal with the slope: rt = 1, rb = 2, h = 1 gives 45 degrees
        // upwards. The height must not be 0.
        n = glm::normalize(glm::vec3(std::sin(a), (rb - rt) / h, std::cos(a)));
        t = {u, v};
    });
    for (int end = 0; end < 2; end++) {
        const float r = end == 0 ? rt : rb, y = end == 0 ? h / 2 : -h / 2, ny = end == 0 ? 1.0f : -1.0f;
        // An end with no radius is the point of a cone and needs no cap.
        if (r <= 0.0f) continue;
        // The caps have their own points with axial normals, so the rim shades as a hard edge
        // instead of blending into the side.
        std::vector<glm::vec3> p{{0, y, 0}}, n{{0, ny, 0}};
        std::vector<glm::vec2> t{{0.5f, 0.5f}};
        for (int i = 0; i <= seg; i++) {
            const float a = float(i) / seg * 2 * K_PI;
            p.push_back({r * std::sin(a), y, r * std::cos(a)});
            n.push_back({0, ny, 0});
            t.push_back({std::cos(a) * 0.5f + 0.5f, std::sin(a) * 0.5f * ny + 0.5f});
        }
        // A fan around point 0; the rim holds seg + 1 points, the last repeating the first, so i +
        // 1 stays in range and closes the circle.
        for (int i = 1; i <= seg; i++) g.tri(p, n, t, 0, i, i + 1);
    }
    return g;
}

// Rows run from the top pole down to the angle theta_len, so pi gives a full sphere and pi / 2 an
// open upper half.
DroneGeo DroneGeo::sphere(float r, int ws, int hs, float theta_len) {
    return lattice(
        ws, hs,
        [&](float u, float v, glm::vec3& p, glm::vec3& n, glm::vec2& t) {
            const float phi = 2 * K_PI * u, th = theta_len * v;
            n = {-std::cos(phi) * std::sin(th), std::cos(th), std::sin(phi) * std::sin(th)};
            p = n * r;
            t = {u, 1.0f - v};
        },
        true);
}

// Lies in the x-z plane and faces +y only.
DroneGeo DroneGeo::disc(float r, int seg) {
    std::vector<glm::vec3> p{{0, 0, 0}}, n{{0, 1, 0}};
    std::vector<glm::vec2> t{{0.5f, 0.5f}};
    for (int i = 0; i <= seg; i++) {
        const float a = float(i) / seg * 2 * K_PI;
        p.push_back({std::cos(a) * r, 0, -std::sin(a) * r});
        n.push_back({0, 1, 0});
        t.push_back({std::cos(a) * 0.5f + 0.5f, std::sin(a) * 0.5f + 0.5f});
    }
    DroneGeo g;
    for (int i = 1; i <= seg; i++) g.tri(p, n, t, 0, i, i + 1);
    return g;
}

DroneGeo DroneGeo::plane(float w, float h) {
    const std::vector<glm::vec3> p{{-w / 2, h / 2, 0}, {w / 2, h / 2, 0}, {w / 2, -h / 2, 0}, {-w / 2, -h / 2, 0}};
    const std::vector<glm::vec3> n(4, glm::vec3(0, 0, 1));
    const std::vector<glm::vec2> t{{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    DroneGeo g;
    g.tri(p, n, t, 0, 1, 2);
    g.tri(p, n, t, 0, 2, 3);
    return g;
}

DroneGeo DroneGeo::tube(const glm::vec3& a, const glm::vec3& b, float r, int seg) {
    const glm::vec3 d = b - a;
    const float len = glm::length(d);
    DroneGeo c = cyl(r, r, len, seg);
    glm::mat4 m = glm::translate(glm::mat4(1.0f), (a + b) * 0.5f);
    const glm::vec3 y(0, 1, 0), dir = d / std::max(len, 1e-9f);
    // The cylinder stands along y and is turned about the axis perpendicular to both y and the
    // wanted direction. For +x the axis is -z and the angle 90 degrees.
    const glm::vec3 axis = glm::cross(y, dir);
    const float s = glm::length(axis), co = glm::dot(y, dir);
    // When the directions are parallel the axis vanishes: pointing up needs no turn, pointing down
    // a half turn about x.
    if (s > 1e-6f)
        m = glm::rotate(m, std::atan2(s, co), axis / s);
    else if (co < 0.0f)
        m = glm::rotate(m, K_PI, glm::vec3(1, 0, 0));
    return c.xformed(m);
}

DroneGeo DroneGeo::blade(float ln, int cs) {
    // Outline in the x-y plane: leading edge, tip, trailing edge.
    std::vector<glm::vec3> o{{0.012f, -0.011f, 0}};
    // Continues from the last outline point and starts at i = 1, so joints are not doubled.
    auto cubic = [&](glm::vec3 b, glm::vec3 c, glm::vec3 d) {
        const glm::vec3 a = o.back();
        for (int i = 1; i <= cs; i++) o.push_back(bezier3(a, b, c, d, float(i) / cs));
    };
    cubic({0.35f * ln, -0.026f, 0}, {0.75f * ln, -0.02f, 0}, {0.97f * ln, -0.009f, 0});
    {
        // The control point at 1.01 ln is not reached: at t = 0.5 the curve gets to 0.25 * 0.97 +
        // 0.5 * 1.01 + 0.25 * 0.97 = 0.99 ln.
        const glm::vec3 a = o.back(), b{1.01f * ln, 0, 0}, c{0.97f * ln, 0.008f, 0};
        for (int i = 1; i <= cs; i++) {
            const float t = float(i) / cs, s = 1 - t;
            o.push_back(s * s * a + 2 * s * t * b + t * t * c);
        }
    }
    cubic({0.7f * ln, 0.014f, 0}, {0.35f * ln, 0.018f, 0}, {0.012f, 0.011f, 0});
    std::vector<V2> poly;
    for (const glm::vec3& p : o) poly.emplace_back(p.x, p.y);
    const std::vector<int> tris = engine::triangulate_polygon(poly);
    constexpr float T = 0.0035f;
    DroneGeo g;
    std::vector<glm::vec3> p, n;
    std::vector<glm::vec2> t;
    // The same triangulation serves both faces, because tri reverses the corners where the normal
    // points the other way.
    for (int face = 0; face < 2; face++) {
        p.clear();
        n.clear();
        t.clear();
        for (const glm::vec3& q : o) {
            p.push_back({q.x, q.y, face * T});
            n.push_back({0, 0, face == 0 ? -1.0f : 1.0f});
            t.push_back({q.x, q.y});
        }
        for (size_t i = 0; i + 2 < tris.size(); i += 3) g.tri(p, n, t, tris[i], tris[i + 1], tris[i + 2]);
    }
    // The average outline point tells outside from inside for the edge walls below.
    const glm::vec3 mid = [&] {
        glm::vec3 m(0.0f);
        for (const glm::vec3& q : o) m += q;
        return m / float(o.size());
    }();
    for (size_t i = 0; i + 1 < o.size(); i++) {
        const glm::vec3 a = o[i], b = o[i + 1];
        glm::vec3 out = glm::normalize(glm::vec3(b.y - a.y, a.x - b.x, 0));
        if (glm::dot(out, (a + b) * 0.5f - mid) < 0) out = -out;
        p = {{a.x, a.y, 0}, {b.x, b.y, 0}, {b.x, b.y, T}, {a.x, a.y, T}};
        n.assign(4, out);
        t = {{a.x, 0}, {b.x, 0}, {b.x, T}, {a.x, T}};
        g.tri(p, n, t, 0, 1, 2);
        g.tri(p, n, t, 0, 2, 3);
    }
    // Into the rotor plane, twisted from 0.5 rad at the root to 0.08 at the tip.
    for (glm::vec3& q : g.pos) {
        float height = q.z, chord = -q.y;
        const float u = std::min(1.0f, q.x / ln), tw = 0.42f * (1 - u) + 0.08f;
        // The twist tilts the section and the last term arches it, by 0.004 on the centre line and
        // 0 at a chord of 0.026. This must come before chord is shortened, as both terms use the
        // full chord.
        height += chord * std::sin(tw) + 0.004f * (1 - (chord / 0.026f) * (chord / 0.026f));
        chord *= std::cos(tw);
        q = {q.x, height, chord};
    }
    // Bending made the earlier normals wrong, so each triangle gets one flat normal from its
    // corners. This relies on the winding set by tri, which the turn into the rotor plane
    // preserves.
    for (size_t i = 0; i + 2 < g.pos.size(); i += 3) {
        const glm::vec3 f = glm::normalize(glm::cross(g.pos[i + 1] - g.pos[i], g.pos[i + 2] - g.pos[i]));
        g.nrm[i] = g.nrm[i + 1] = g.nrm[i + 2] = f;
    }
    return g;
}

}  // namespace zk
