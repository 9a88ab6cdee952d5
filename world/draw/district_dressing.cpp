// The dressing kit: primitives, the emit step and the packing of the two vertex words.
#include "world/draw/district_dressing.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/ground.h"
#include "engine/gfx/mesh.h"
#include "engine/gfx/render_world.h"
#include "world/district.h"
#include "world/draw/district_node.h"
#include "world/kit_mesh.h"
#include "world/world_data.h"

namespace zk {

// Splits a 0xRRGGBB value with opaque alpha: 0xFF8000 becomes about (1, 0.502, 0, 1). The values
// are only divided by 255, with no colour space conversion.
glm::vec4 hex_rgb(unsigned rgb) {
    return glm::vec4(glm::vec3((rgb >> 16) & 255, (rgb >> 8) & 255, rgb & 255) / 255.0f, 1.0f);
}

DistrictDressing::DistrictDressing(LayerFn layer) : _layer(std::move(layer)) {}

// Opens a bucket on first use and notes the class in order, the list that dress walks to create
// the meshes.
MeshBucket& DistrictDressing::bucket(const std::string& cls) {
    auto [it, made] = buckets.try_emplace(cls);
    if (made) order.push_back(cls);
    return it->second;
}

// The masks wrap and do not clamp: layer 260 becomes 4, and kind keeps its low four bits.
uint32_t DistrictDressing::c0v(int layer, double rough, double metal, int kind) {
    return KitWord::material(layer & 255, rough, metal, kind & 15);
}

// Fractions are clamped to 0..1 and truncated to a byte, so 0.5 is stored as 127. The height goes
// in the argument where the city merge passes a building's tone.
uint32_t DistrictDressing::c1v(int bid, double height_frac, double rust) {
    const auto byte = [](double v) { return static_cast<int>(std::clamp(v, 0.0, 1.0) * 255.0); };
    return KitWord::building(bid, byte(height_frac), byte(rust));
}

glm::mat4 DistrictDressing::T(double x, double y, double z, double ry) {
    const glm::mat4 m = glm::translate(glm::mat4(1.0f), glm::vec3(x, y, z));
    return ry == 0.0 ? m : glm::rotate(m, static_cast<float>(ry), glm::vec3(0, 1, 0));
}

namespace {

glm::vec3 at(const glm::mat4& xf, const glm::dvec3& p) {
    return glm::vec3(xf * glm::vec4(glm::vec3(p), 1.0f));
}

}  // namespace

// Takes full edge lengths and centres the box on the origin of xf. For w, h, d = 2, 4, 6 the first
// corner of the +x face is (1, -2, -3).
DistrictDressing::Tris DistrictDressing::box(double w, double h, double d, const glm::mat4& xf) {
    // Per face: outward normal n and two in-plane axes with u x v = n, so the corners
    // -u-v, u-v, u+v, -u+v run counter-clockwise seen from outside.
    struct Face {
        glm::dvec3 n, u, v;
    };
    static const Face faces[6] = {
        {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}, {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
        {{0, 1, 0}, {0, 0, 1}, {1, 0, 0}}, {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}},
        {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}}, {{0, 0, -1}, {0, 1, 0}, {1, 0, 0}},
    };
    const glm::dvec3 hs(w * 0.5, h * 0.5, d * 0.5);
    Tris out;
    out.reserve(36);
    for (const Face& f : faces) {
        const glm::dvec3 c[4] = {f.n - f.u - f.v, f.n + f.u - f.v, f.n + f.u + f.v, f.n - f.u + f.v};
        for (int k : {0, 1, 2, 0, 2, 3}) out.push_back(at(xf, c[k] * hs));
    }
    return out;
}

// r0 is the top radius and r1 the bottom one, with the middle of the height at the origin. Each
// segment gives two side triangles and one for each cap, 12 points in all. Fewer than three
// segments give an empty list, which emit ignores.
DistrictDressing::Tris DistrictDressing::cyl(double r0, double r1, double h, int seg, const glm::mat4& xf) {
    Tris out;
    if (seg < 3) return out;
    out.reserve(static_cast<size_t>(seg) * 12);
    const double yb = -h * 0.5, yt = h * 0.5;
    const glm::dvec3 tc(0, yt, 0), bc(0, yb, 0);
    for (int i = 0; i < seg; i++) {
        const double a0 = TAU * i / seg, a1 = TAU * (i + 1) / seg;
        const glm::dvec3 b0(std::cos(a0) * r1, yb, std::sin(a0) * r1),
            b1(std::cos(a1) * r1, yb, std::sin(a1) * r1);
        const glm::dvec3 t0(std::cos(a0) * r0, yt, std::sin(a0) * r0),
            t1(std::cos(a1) * r0, yt, std::sin(a1) * r0);
        for (const glm::dvec3& p : {b0, t0, t1, b0, t1, b1, tc, t1, t0, bc, b0, b1}) out.push_back(at(xf, p));
    }
    return out;
}

// Rings run from the top pole to the bottom one. At the poles one triangle of each quad collapses
// but is still written, so the count stays seg * rings * 6.
DistrictDressing::Tris DistrictDressing::sphere(double r, int seg, int rings, const glm::mat4& xf) {
    Tris out;
    if (seg < 3 || rings < 1) return out;
    out.reserve(static_cast<size_t>(seg) * rings * 6);
    const auto p = [&](double phi, double a) {
        return at(xf,
                  glm::dvec3(std::sin(phi) * std::cos(a), std::cos(phi), std::sin(phi) * std::sin(a)) * r);
    };
    for (int k = 0; k < rings; k++) {
        const double f0 = PI * k / rings, f1 = PI * (k + 1) / rings;
        for (int j = 0; j < seg; j++) {
            const double a0 = TAU * j / seg, a1 = TAU * (j + 1) / seg;
            for (const glm::vec3& q : {p(f0, a0), p(f1, a1), p(f1, a0), p(f0, a0), p(f0, a1), p(f1, a1)})
                out.push_back(q);
        }
    }
    return out;
}

// Centres a cylinder between the ends and turns its y axis onto the line from a to b. For a
// direction of +x the axis is (0,0,-1) and the angle a quarter turn.
DistrictDressing::Tris DistrictDressing::strut(const glm::dvec3& a, const glm::dvec3& b, double r, int seg) {
    const glm::dvec3 dir = b - a;
    const double len = glm::length(dir);
    glm::mat4 xf = glm::translate(glm::mat4(1.0f), glm::vec3((a + b) * 0.5));
    // Equal ends would divide by zero, so up is used as the direction.
    const glm::dvec3 u = len > 0.0 ? dir / len : glm::dvec3(0, 1, 0);
    // Close to straight up or down the cross product nearly vanishes and cannot give a reliable
    // axis. Down is handled as a half turn about x, and up needs no turn.
    if (u.y < -0.9999) {
        xf = glm::rotate(xf, static_cast<float>(PI), glm::vec3(1, 0, 0));
    } else if (u.y <= 0.9999) {
        const glm::dvec3 axis = glm::normalize(glm::cross(glm::dvec3(0, 1, 0), u));
        xf = glm::rotate(xf, static_cast<float>(std::acos(std::clamp(u.y, -1.0, 1.0))), glm::vec3(axis));
    }
    return cyl(r, r, len, seg, xf);
}

// Gives loose triangles flat normals, projected texture coordinates and packed words, then adds
// them to the class's bucket. S is the world length of one texture repeat and must not be zero.
void DistrictDressing::emit(const std::string& cls, const Tris& tris, const glm::vec4& color, int layer,
                            double rough, double metal, int kind, double S, double rust, int bid) {
    if (tris.size() < 3) return;
    // Drops an incomplete last triangle: 8 points are used as 6.
    const size_t n = tris.size() / 3 * 3;
    float y0 = tris[0].y, y1 = tris[0].y;
    for (size_t i = 0; i < n; i++) {
        y0 = std::min(y0, tris[i].y);
        y1 = std::max(y1, tris[i].y);
    }
    // The height fraction spans the whole batch, so parts passed in separate calls each get their
    // own 0..1 range. The minimum avoids dividing by zero for level batches.
    const double hy = std::max(0.001, static_cast<double>(y1) - y0);
    const float inv_s = static_cast<float>(1.0 / S);

    std::vector<glm::vec3> P, N;
    std::vector<glm::vec2> UV;
    std::vector<uint32_t> C1;
    P.reserve(n);
    N.reserve(n);
    UV.reserve(n);
    C1.reserve(n);
    for (size_t t = 0; t < n; t += 3) {
        // The normal follows the input winding, which the primitives run counter-clockwise seen
        // from outside. Collapsed triangles, as at sphere poles or cone tips, get an up normal
        // because a zero vector cannot be normalised.
        const glm::vec3 c = glm::cross(tris[t + 1] - tris[t], tris[t + 2] - tris[t]);
        const glm::vec3 nn = glm::dot(c, c) <= 1e-12f ? glm::vec3(0, 1, 0) : glm::normalize(c);
        const glm::vec3 an = glm::abs(nn);
        const bool flat = an.y > 0.7f;
        // Reversed winding: corners 0, 2, 1.
        for (size_t k : {t, t + 2, t + 1}) {
            const glm::vec3& p = tris[k];
            // Projects along the normal's largest axis, so the texture is not stretched along
            // steep faces. With normal (0.8, 0.1, 0.6) the pair is (z, y); z = 4.8, y = 2.4 and S
            // = 2.4 give (2, 1).
            glm::vec2 uv;
            if (an.y >= an.x && an.y >= an.z)
                uv = glm::vec2(p.x, p.z);
            else if (an.x >= an.z)
                uv = glm::vec2(p.z, p.y);
            else
                uv = glm::vec2(p.x, p.y);
            P.push_back(p);
            N.push_back(nn);
            UV.push_back(uv * inv_s);
            // Faces pointing mostly up or down take a constant 0.5 instead of their height.
            C1.push_back(c1v(bid, flat ? 0.5 : (p.y - y0) / hy, rust));
        }
    }
    bucket(cls).add_tris(P, N, UV, color, c0v(layer, rough, metal, kind), C1);
}

void DistrictDressing::paint(const Tris& tris, const glm::vec4& col, double rust, int bid) {
    emit("opaque", tris, col, L("urban/metal_galvanized_v4"), 0.5, 0.2, WorldData::K_PAINT, 2.4, rust, bid);
}

// If an id occurs twice, emplace keeps the first building's number.
std::map<std::string, int> DistrictDressing::extra_bids(const CityLayout& layout) {
    std::map<std::string, int> out;
    for (const LayoutBuilding& b : layout.buildings)
        if (b.extra) out.emplace(b.id, b.bid);
    return out;
}

// Gathers the dressing by class, then turns each bucket into one mesh instance and returns the
// triangle count. Without a layout it returns 0 and leaves the node alone. The city materials must
// be in the node beforehand, otherwise the meshes get none.
int DistrictDressing::dress(District& d, DistrictNode& node, LayerFn layer) {
    if (!d.layout) return 0;
    const std::string id = d.district_id();
    DistrictDressing dr(std::move(layer));
    const auto bids = extra_bids(*d.layout);
    if (id == "harbour") {
        dr.harbour(d.layout->dressing, bids);
    } else if (id == "emergency") {
        dr.emergency(d.layout->dressing);
        dr.mountains();
    }
    const bool shadows = d.q.is_object() && d.q.value("shadows", false);
    int tris = 0;
    for (const std::string& cls : dr.order) {
        MeshBucket& b = dr.buckets.at(cls);
        if (b.is_empty()) continue;
        for (const auto& [name, bid] : bids) {
            if (bid <= 0) continue;
            // Starts inverted, so the first matching vertex sets both ends. The building is found
            // through the number packed in each vertex, since a bucket mixes several; one with
            // parts in two classes gets two boxes.
            Aabb box{glm::dvec3(INFINITY), glm::dvec3(-INFINITY)};
            bool any = false;
            for (size_t i = 0; i < b.pos.size(); i++) {
                if (KitWord::bid_of(b.c1[i]) != bid) continue;
                box.lo = glm::min(box.lo, glm::dvec3(b.pos[i]));
                box.hi = glm::max(box.hi, glm::dvec3(b.pos[i]));
                any = true;
            }
            if (!any) continue;
            box.lo -= 1.0;
            box.hi += 1.0;
            d.cut_boxes.push_back({bid, box});
        }
        tris += static_cast<int>(b.idx.size() / 3);
        auto mesh = std::make_shared<engine::Mesh>();
        auto mat = node.city_mats.count(cls) ? node.city_mats.at(cls) : nullptr;
        // Positions stay in world space with a zero centre, so the instance is given no transform.
        b.commit(*mesh, glm::vec3(0.0f), false, MeshBucket::LOD_FAR, mat);
        auto mi = std::make_shared<engine::MeshInstance>();
        mi->mesh = std::move(mesh);
        mi->cast_shadow = shadows && cls == "opaque";
        node.other_nodes.push_back(std::move(mi));
    }
    node.stats.tris_dressing += tris;
    return tris;
}

}  // namespace zk
