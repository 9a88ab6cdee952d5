// The city chunk merge: every placed kit piece goes, class by class, into the bucket of its
// 32 m chunk, material class and group (street, building, prop), with the detail lists of the
// device tier. On the lowest tier the building sides facing away from the camera (which always
// looks from +x, +z toward -x, -z) are dropped and a plain far box is added per building. Street
// pieces are rasterised into the district's ground heights; buildings get cut boxes.
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <limits>
#include <unordered_map>

#include "engine/core/park_miller.h"
#include "engine/gfx/mesh.h"
#include "world/draw/district_builder.h"
#include "world/draw/mesh_bucket.h"
#include "world/world_data.h"

namespace zk {

namespace {

constexpr int K_BOX = 12;  // surface kind of far-box walls

// Far-box walls and roof, derived data of a kit piece, kept for the process.
std::unordered_map<std::string, DistrictBuilder::BoxWords>& box_cache() {
    static std::unordered_map<std::string, DistrictBuilder::BoxWords> c;
    return c;
}
// Holds index lists already trimmed by _cull_sides, keyed by kit id, class, detail level and side
// mask, so repeated placements of a piece at the same turn reuse one result.
std::unordered_map<std::string, std::vector<uint32_t>>& side_cache() {
    static std::unordered_map<std::string, std::vector<uint32_t>> c;
    return c;
}

// Returns a pointer so that a missing list can be told from an empty one: _city replaces a missing
// bare list with the lo list but keeps an empty one as it is.
const std::vector<uint32_t>* list_of(const std::map<std::string, std::vector<uint32_t>>& m,
                                     const std::string& cls) {
    auto it = m.find(cls);
    return it == m.end() ? nullptr : &it->second;
}

}  // namespace

// Appends six unshared vertices. Row 1 of ORDER swaps the last two corners of both triangles when
// the corners run along n. For example (0,0,0), (1,0,0), (1,1,0) with n = (0,0,1) give a cross
// product of (0,0,1), so the quad is emitted as 0,2,1 and 0,3,2. Callers may therefore pass
// corners in either turning direction.
void DistrictBuilder::_quad(std::vector<glm::vec3>& P, std::vector<glm::vec3>& N, std::vector<glm::vec2>& T,
                            const glm::vec3 (&c)[4], const glm::vec3& n, const glm::vec2 (&t)[4]) {
    const bool along = glm::dot(glm::cross(c[1] - c[0], c[2] - c[0]), n) > 0.0f;
    static const int ORDER[2][6] = {{0, 1, 2, 0, 2, 3}, {0, 2, 1, 0, 3, 2}};
    for (int i : ORDER[along ? 1 : 0]) {
        P.push_back(c[i]);
        N.push_back(n);
        T.push_back(t[i]);
    }
}

// glm multiplies on the right, so a vertex is scaled first, then turned, then moved. Changing the
// order of the calls would scale or turn the offset as well.
glm::mat4 DistrictBuilder::placement(const LayoutPlacement& p) {
    glm::mat4 m = glm::translate(glm::mat4(1.0f), glm::vec3(p.x, 0.0, p.z));
    m = glm::rotate(m, static_cast<float>(p.ry), glm::vec3(0.0f, 1.0f, 0.0f));
    return glm::scale(m, glm::vec3(p.s, p.s * p.sy, p.s));
}

int DistrictBuilder::tone_of(int bid) {
    engine::ParkMiller r(static_cast<uint32_t>(7919 * bid + 13));
    // The cap covers a draw of exactly 1.0, which would otherwise give tone 5.
    return std::min(4, static_cast<int>(r.next() * 5.0));
}

// Bits start at 1 because run 0 in _cull_sides belongs to no direction and must stay. With ry = 0
// own -x and -z face away, giving bits 2 and 4, mask 20; with a quarter turn own +x and -z do,
// giving mask 18. The 0.99 limit allows about 8 degrees of error, so a piece turned by 45 degrees
// gets mask 0 and keeps its sides.
int DistrictBuilder::_side_mask(double ry) {
    const double c = std::cos(ry), s = std::sin(ry);
    // Own +x turns to (c, -s), -x to (-c, s), +z to (s, c), -z to (-s, -c).
    const double dirs[4][2] = {{c, -s}, {-c, s}, {s, c}, {-s, -c}};
    int mask = 0;
    for (int g = 0; g < 4; g++)
        if (dirs[g][0] < -0.99 || dirs[g][1] < -0.99) mask |= 1 << (g + 1);
    return mask;
}

// The group table holds six offsets that bound five consecutive runs of the index list. With
// offsets 0, 30, 60, 90, 120, 150 and mask 20, runs 2 and 4 go and 90 of 150 indices remain. The
// cache key does not cover the contents of the list, so callers must pass the piece's own
// untrimmed list for that level.
std::vector<uint32_t> DistrictBuilder::_cull_sides(const KitMesh& k, const std::string& cls,
                                                   const std::string& level,
                                                   const std::vector<uint32_t>& list, int mask) {
    const auto& tables = level == "lo" ? k.grp_lo : level == "bare" ? k.grp_bare : k.grp_far;
    auto t = tables.find(cls);
    if (t == tables.end() || list.empty() || mask == 0) return list;
    const SideGroups& g = t->second;
    // The offsets only make sense for the list they were made for, so a short table or a different
    // total returns the list whole instead of cutting it in the wrong places.
    if (g.size() < 6 || g[5] != static_cast<int>(list.size())) return list;
    const std::string key = k.id + "|" + cls + "|" + level + "|" + std::to_string(mask);
    auto& cache = side_cache();
    if (auto it = cache.find(key); it != cache.end()) return it->second;
    std::vector<uint32_t> out;
    out.reserve(list.size());
    for (int run = 0; run < 5; run++) {
        if (mask & (1 << run)) continue;
        // Clamping keeps a <= b within the list, so offsets that run backwards yield an empty run
        // and not an invalid iterator range.
        const int a = std::clamp(g[run], 0, g[5]), b = std::clamp(g[run + 1], a, g[5]);
        out.insert(out.end(), list.begin() + a, list.begin() + b);
    }
    cache.emplace(key, out);
    return out;
}

// Picks the most frequent wall and roof material among the opaque vertices, so that the plain box
// resembles the piece it stands for. The result depends on the kit id alone and is cached under
// it.
DistrictBuilder::BoxWords DistrictBuilder::_box_words(const KitMesh& k) {
    auto& cache = box_cache();
    if (auto it = cache.find(k.id); it != cache.end()) return it->second;
    BoxWords w;
    const auto op = k.data.find("opaque");
    // Counted words in order of first count, so ties go to the earliest.
    std::vector<std::pair<uint32_t, int>> walls, roofs;
    auto count = [](std::vector<std::pair<uint32_t, int>>& list, uint32_t word) {
        for (auto& e : list)
            if (e.first == word) {
                e.second++;
                return;
            }
        list.emplace_back(word, 1);
    };
    auto best = [](const std::vector<std::pair<uint32_t, int>>& list) -> std::optional<uint32_t> {
        std::optional<uint32_t> b;
        int n = 0;
        for (const auto& [word, c] : list)
            if (c > n) {
                n = c;
                b = word;
            }
        return b;
    };
    std::optional<uint32_t> wall, roof;
    if (op != k.data.end()) {
        const KitVerts& v = op->second;
        // Samples large pieces: 12000 vertices give a step of 3 and 4000 samples, while fewer than
        // 8000 are all read.
        const size_t step = std::max<size_t>(1, v.size() / 4000);
        for (size_t i = 0; i < v.size(); i += step) {
            const glm::vec3 n = v.nrm[i];
            // Walls need the wall kind and a nearly level normal. Roofs may be of any kind, but
            // must face up and lie within 2.5 units of the piece's top, which leaves out floors
            // and low ledges.
            if (KitWord::kind_of(v.c0[i]) == WorldData::K_WALL && std::abs(n.y) < 0.3f)
                count(walls, v.c0[i]);
            else if (n.y > 0.9f && v.pos[i].y > k.hi.y - 2.5f)
                count(roofs, v.c0[i]);
        }
        wall = best(walls);
        roof = best(roofs);
        auto colour_of = [&](uint32_t word, glm::vec4& col) {
            for (size_t i = 0; i < v.size(); i++)
                if (v.c0[i] == word) {
                    col = v.col[i];
                    return;
                }
        };
        if (wall) colour_of(*wall, w.wall_col);
        if (roof) colour_of(*roof, w.roof_col);
    }
    // Without a wall word the bare BIT word stands in, and without a roof word the wall's word is
    // reused with kind 0. A colour whose word was not found keeps its default from BoxWords.
    w.wall = wall.value_or(KitWord::BIT);
    w.roof = roof.value_or(KitWord::with_kind(w.wall, 0));
    w.wall = KitWord::with_kind(w.wall, K_BOX);
    cache.emplace(k.id, w);
    return w;
}

// Builds the walls from the transformed corners of the piece's bounds, then the roof. Walls facing
// world -x or -z are left out, by the same 0.99 limit as _side_mask, and there is no floor.
void DistrictBuilder::_far_box(MeshBucket& b, const KitMesh& k, const glm::mat4& xform,
                               uint32_t building_word) {
    const BoxWords w = _box_words(k);
    const glm::vec3 lo = k.lo, hi = k.hi;
    const glm::vec2 foot[4] = {{lo.x, lo.z}, {hi.x, lo.z}, {hi.x, hi.z}, {lo.x, hi.z}};
    glm::vec3 bot[4], top[4];
    glm::vec3 mid(0.0f);
    for (int i = 0; i < 4; i++) {
        bot[i] = glm::vec3(xform * glm::vec4(foot[i].x, lo.y, foot[i].y, 1.0f));
        top[i] = glm::vec3(xform * glm::vec4(foot[i].x, hi.y, foot[i].y, 1.0f));
        mid += bot[i] * 0.25f;
    }
    std::vector<glm::vec3> P, N;
    std::vector<glm::vec2> T;
    for (int i = 0; i < 4; i++) {
        const glm::vec3 a = bot[i], c = bot[(i + 1) % 4];
        const glm::vec3 e = c - a;
        // The horizontal perpendicular of the edge may point either way, so it is flipped if it
        // points toward the footprint's centre. For an edge from (0,0) to (10,0) in x, z around
        // centre (5,5) it is (0,0,-1), already outward, and the wall is then skipped as facing -z.
        glm::vec3 n = glm::normalize(glm::vec3(e.z, 0.0f, -e.x));
        if (glm::dot(n, (a + c) * 0.5f - mid) < 0.0f) n = -n;
        if (n.x < -0.99f || n.z < -0.99f) continue;
        // One texture unit spans 3 m, so a 12 m wall runs from 0 to 4.
        const float L = glm::length(e) / 3.0f, H = (top[i].y - a.y) / 3.0f;
        const glm::vec3 q[4] = {a, c, top[(i + 1) % 4], top[i]};
        const glm::vec2 t[4] = {{0, 0}, {L, 0}, {L, H}, {0, H}};
        _quad(P, N, T, q, n, t);
    }
    if (!P.empty()) b.add_tris(P, N, T, w.wall_col, w.wall, std::vector<uint32_t>(P.size(), building_word));
    P.clear();
    N.clear();
    T.clear();
    glm::vec2 t[4];
    // The roof takes its texture coordinates from world x and z, unlike the walls, which start at
    // 0 at their own corner.
    for (int i = 0; i < 4; i++) t[i] = glm::vec2(top[i].x, top[i].z) / 3.0f;
    _quad(P, N, T, top, glm::vec3(0, 1, 0), t);
    b.add_tris(P, N, T, w.roof_col, w.roof, std::vector<uint32_t>(P.size(), building_word));
}

// Samples each triangle at the cell centres and keeps the highest value, so the order of pieces
// does not matter and untouched cells keep their starting value. All three corners must be at or
// below 0.6 m; one higher corner drops the whole triangle.
void DistrictBuilder::_raster_ground(std::vector<float>& hg, int w, int h, const GroundRect& rect,
                                     const KitVerts& v, const std::vector<uint32_t>& list,
                                     const glm::mat4& xform) {
    const double res = District::HG_RES;
    for (size_t t = 0; t + 2 < list.size(); t += 3) {
        if (list[t] >= v.size() || list[t + 1] >= v.size() || list[t + 2] >= v.size()) continue;
        const glm::dvec3 a(xform * glm::vec4(v.pos[list[t]], 1.0f));
        const glm::dvec3 b(xform * glm::vec4(v.pos[list[t + 1]], 1.0f));
        const glm::dvec3 c(xform * glm::vec4(v.pos[list[t + 2]], 1.0f));
        if (a.y > 0.6 || b.y > 0.6 || c.y > 0.6) continue;
        const glm::dvec3 n = glm::cross(b - a, c - a);
        const double nl = glm::length(n);
        // The first test drops slivers and protects the division. The absolute value accepts both
        // windings, and 0.9 allows a slope of about 25 degrees.
        if (nl < 1e-6 || std::abs(n.y) / nl < 0.9) continue;
        const int gx0 = std::max(0, static_cast<int>(std::floor((std::min({a.x, b.x, c.x}) - rect.x) / res)));
        const int gx1 =
            std::min(w - 1, static_cast<int>(std::floor((std::max({a.x, b.x, c.x}) - rect.x) / res)));
        const int gz0 = std::max(0, static_cast<int>(std::floor((std::min({a.z, b.z, c.z}) - rect.z) / res)));
        const int gz1 =
            std::min(h - 1, static_cast<int>(std::floor((std::max({a.z, b.z, c.z}) - rect.z) / res)));
        // A triangle wholly outside the raster ends up with an empty range after the clamping.
        if (gx0 > gx1 || gz0 > gz1) continue;
        // Twice the signed area seen from above, the divisor of the barycentric weights. For a
        // (0,0), b (4,0), c (0,4) in x, z it is 16, and the point (1,1) gets weights 0.5, 0.25 and
        // 0.25. With heights 0.2, 0 and 0 the cell is offered 0.1.
        const double den = (b.z - c.z) * (a.x - c.x) + (c.x - b.x) * (a.z - c.z);
        if (std::abs(den) < 1e-9) continue;
        for (int gz = gz0; gz <= gz1; gz++)
            for (int gx = gx0; gx <= gx1; gx++) {
                const double px = rect.x + (gx + 0.5) * res, pz = rect.z + (gz + 0.5) * res;
                const double w0 = ((b.z - c.z) * (px - c.x) + (c.x - b.x) * (pz - c.z)) / den;
                const double w1 = ((c.z - a.z) * (px - c.x) + (a.x - c.x) * (pz - c.z)) / den;
                const double w2 = 1.0 - w0 - w1;
                // The small negative allowance lets centres on a shared edge count despite
                // rounding, so no gaps open between neighbouring triangles.
                if (w0 < -0.02 || w1 < -0.02 || w2 < -0.02) continue;
                const float y = static_cast<float>(w0 * a.y + w1 * b.y + w2 * c.y);
                float& cell = hg[static_cast<size_t>(gz) * static_cast<size_t>(w) + static_cast<size_t>(gx)];
                if (y > cell) cell = y;
            }
    }
}

CityStats DistrictBuilder::_city(District& d, DistrictNode& node, const engine::Json& kit_info) {
    CityStats st;
    // 1. The ground raster over the minimap rectangle, all uncovered.
    const GroundRect hr = d.minimap_rect().value_or(GroundRect{});
    // Subtracting 1e-9 stops rounding from adding a cell: a quotient of 200.0000000001 gives 200,
    // not 201.
    const int hw = static_cast<int>(std::ceil(hr.w / District::HG_RES - 1e-9));
    const int hh = static_cast<int>(std::ceil(hr.d / District::HG_RES - 1e-9));
    std::vector<float> hg(static_cast<size_t>(std::max(hw, 0)) * static_cast<size_t>(std::max(hh, 0)), -1.0f);
    // Cleared here because boxes are appended from now on. DistrictDressing::dress appends to the
    // same list, so it must run after this method or its boxes are lost.
    d.cut_boxes.clear();

    // Buckets in order of creation.
    std::vector<std::pair<std::string, MeshBucket>> buckets;
    std::unordered_map<std::string, size_t> index;
    // The reference is valid only until the next new key, since the vector may then move its
    // elements. That is why the index stores positions, and why the result is used at once and not
    // kept.
    auto bucket = [&](const std::string& key) -> MeshBucket& {
        auto [it, fresh] = index.try_emplace(key, buckets.size());
        if (fresh) buckets.emplace_back(key, MeshBucket());
        return buckets[it->second].second;
    };

    const int tier = d.tier;
    static const std::vector<uint32_t> NONE;
    SpillCells spill;
    // 2. Every placement.
    if (d.layout) {
        for (const LayoutPlacement& p : d.layout->placements) {
            const KitMesh* k = _kit(p.id);
            if (!k) continue;
            auto info = kit_info.find(p.id);
            const bool street = info != kit_info.end() && info->is_object() &&
                                info->value("cat", std::string()) == STREET_CAT;
            const glm::mat4 xf = placement(p);
            const int tone = p.bid > 0 ? tone_of(p.bid) : 0;
            const uint32_t bw = KitWord::building(p.bid, tone);
            // floor, not a plain cast, keeps negative coordinates apart: x = -5 gives column -1,
            // where a cast would give 0. The piece's origin decides, so a piece reaching over a
            // chunk edge stays whole in one chunk.
            const int col = static_cast<int>(std::floor(p.x / CHUNK)),
                      row = static_cast<int>(std::floor(p.z / CHUNK));
            const std::string cell = "|" + std::to_string(col) + "|" + std::to_string(row) + "|";
            const char* group = street ? "s" : p.bid > 0 ? "b" : "p";
            // Street pieces keep all their sides; props are trimmed on tier 0 just as buildings
            // are.
            const int mask = tier == 0 && !street ? _side_mask(p.ry) : 0;
            for (const auto& [cls, v] : k->data) {
                const std::vector<uint32_t>* own_lo = list_of(k->idx_lo, cls);
                const std::vector<uint32_t>* own_far = list_of(k->idx_far, cls);
                const std::vector<uint32_t>* own_bare = list_of(k->idx_bare, cls);
                std::vector<uint32_t> lo = own_lo ? *own_lo : NONE;
                std::vector<uint32_t> far = own_far ? *own_far : NONE;
                std::vector<uint32_t> bare = own_bare ? *own_bare : lo;
                if (mask) {
                    lo = _cull_sides(*k, cls, "lo", lo, mask);
                    far = _cull_sides(*k, cls, "far", far, mask);
                    // Without a bare list of its own the piece takes the lo list again, now
                    // trimmed, because the copy made above still holds the full one.
                    bare = own_bare ? _cull_sides(*k, cls, "bare", bare, mask) : lo;
                }
                // Runs after the trimming so that the copied lists are the trimmed ones. Streets
                // use their bare list at far range, and blended parts without a far list borrow lo
                // so that they do not drop out there.
                if (street)
                    far = bare;
                else if (cls == "blend" && far.empty())
                    far = lo;
                bucket(cls + cell + group).add_piece(v, xf, bw, lo, far, bare);
            }
            if (!street && k->data.count("glass")) _spill_cells(spill, *k, xf);
            if (street && hw > 0 && hh > 0)
                for (const char* cls : {"opaque", "cut"}) {
                    auto v = k->data.find(cls);
                    if (v == k->data.end()) continue;
                    const std::vector<uint32_t>* lo = list_of(k->idx_lo, cls);
                    _raster_ground(hg, hw, hh, hr, v->second, lo ? *lo : v->second.idx, xf);
                }
            if (p.bid > 0) {
                // All eight corners are transformed because a turned box needs new axis-aligned
                // bounds; bits 1, 2 and 4 of i choose the high x, y and z. Each piece adds its own
                // box grown by 1.5 m, so one building can own several.
                engine::Aabb box;
                for (int i = 0; i < 8; i++)
                    box.grow(glm::vec3(xf * glm::vec4(i & 1 ? k->hi.x : k->lo.x, i & 2 ? k->hi.y : k->lo.y,
                                                      i & 4 ? k->hi.z : k->lo.z, 1.0f)));
                d.cut_boxes.push_back(
                    CutBox{p.bid, Aabb{glm::dvec3(box.lo) - 1.5, glm::dvec3(box.hi) + 1.5}});
                if (tier == 0 && !street) {
                    _far_box(bucket("opaque" + cell + "x"), *k, xf, bw);
                    st.far_boxes++;
                }
            }
        }
    }
    d.set_ground_raster(std::move(hg), hw, hh);
    // 3. The light spill of the gathered windows.
    _spill(node, spill);

    // 4. One mesh instance per bucket, positions relative to the chunk centre.
    const bool shadows = d.q.is_object() && d.q.value("shadows", false);
    for (auto& [key, b] : buckets) {
        if (b.is_empty()) continue;
        // Splits keys such as "opaque|-1|2|b" back into class, column, row and group letter.
        const size_t p1 = key.find('|'), p2 = key.find('|', p1 + 1), p3 = key.find('|', p2 + 1);
        const std::string cls = key.substr(0, p1);
        const int col = std::stoi(key.substr(p1 + 1, p2 - p1 - 1)),
                  row = std::stoi(key.substr(p2 + 1, p3 - p2 - 1));
        const char group = key[p3 + 1];
        // Column 0 is centred on x = 16 and column -1 on x = -16. The instance transform adds back
        // the same centre that commit receives, so the two must agree.
        const glm::vec3 centre((col + 0.5f) * static_cast<float>(CHUNK), 0.0f,
                               (row + 0.5f) * static_cast<float>(CHUNK));
        const std::array<int, 3> n = b.tri_counts();
        // Far boxes are counted under "box" and left out of the totals below, as they stand in for
        // buildings already counted.
        std::array<int, 3>& pc = st.per_class[group == 'x' ? std::string("box") : cls];
        for (int i = 0; i < 3; i++) pc[i] += n[i];
        if (group != 'x') {
            st.tris += n[0];
            st.tris_lo += n[1];
            st.tris_far += n[2];
        }
        auto mesh = std::make_shared<engine::Mesh>();
        // Checking first keeps the lookup from inserting an empty entry; a class without a
        // material gets nullptr.
        auto mat = node.city_mats.count(cls) ? node.city_mats[cls] : nullptr;
        b.commit(*mesh, centre, tier == 0, group == 'b' ? MeshBucket::LOD_FAR_LOW : MeshBucket::LOD_FAR, mat);
        auto mi = std::make_shared<engine::MeshInstance>();
        mi->mesh = std::move(mesh);
        mi->transform = glm::translate(glm::mat4(1.0f), centre);
        mi->cast_shadow = shadows && (cls == "opaque" || cls == "cut") && group != 'x';
        // Counts committed meshes, not 32 m squares: a square with opaque streets and opaque
        // buildings adds two.
        st.chunks++;
        switch (group) {
            case 's':
                mi->layers = DistrictNode::STREET_LAYER;
                node.street_nodes.push_back(mi);
                break;
            case 'b':
                node.bld_nodes.push_back(mi);
                break;
            case 'x':
                node.box_nodes.push_back(mi);
                break;
            default:
                node.prop_nodes.push_back(mi);
                break;
        }
    }
    return st;
}

}  // namespace zk
