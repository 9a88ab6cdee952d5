// The dressing kit (primitives, emit, word packing) and the harbour and emergency dressings on
// small records and on the generated layouts. No GL: only the buckets are read.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <tuple>

#include "world/city_layout.h"
#include "world/district.h"
#include "world/draw/district_node.h"
#include "world/draw/district_dressing.h"
#include "world/kit_mesh.h"
#include "world/kit_tables.h"
#include "world/world_data.h"

namespace zk {
namespace {

using D = DistrictDressing;

// Answers layer 0 for any name, so a dressing can run without a texture array. The bucket checks
// below read positions, colours, kinds, ids and heights, but not the layer bits.
DistrictDressing::LayerFn no_layers() {
    return [](const char*) { return 0; };
}

// The layout is built from the shared kit tables and returned by value, so a test that keeps it
// also keeps the dressing records it reads.
CityLayout layout_of(const char* district) {
    CityLayout l(district, KitTables::info(), KitTables::foot());
    l.build();
    return l;
}

// Vertices of one bucket whose surface kind is `kind`.
std::vector<size_t> of_kind(const MeshBucket& b, int kind) {
    // Indices are returned instead of vertices because pos, nrm, col, c0 and c1 run in parallel:
    // one index reaches all attributes of the same corner.
    std::vector<size_t> out;
    for (size_t i = 0; i < b.c0.size(); i++)
        if (KitWord::kind_of(b.c0[i]) == kind) out.push_back(i);
    return out;
}

// The mean runs over triangle corners, so a point shared by several triangles counts once for each
// of them. An empty selection gives the origin instead of dividing by zero.
glm::vec3 mean_of(const MeshBucket& b, const std::vector<size_t>& at) {
    glm::vec3 s(0.0f);
    for (size_t i : at) s += b.pos[i];
    return at.empty() ? s : s / static_cast<float>(at.size());
}

// Counts triangle corners, not faces: a box of one colour adds 36. All four components, alpha
// included, must lie within 1e-4.
size_t count_colour(const MeshBucket& b, const glm::vec4& c) {
    size_t n = 0;
    for (const glm::vec4& v : b.col) n += glm::all(glm::lessThan(glm::abs(v - c), glm::vec4(1e-4f)));
    return n;
}

TEST(DistrictDressing, WordsPackLayerFinishKindIdHeightAndRust) {
    // The layer is 307 = 256 + 51, so the low byte holds 51. The fraction 0.5 becomes 127.5 and is
    // cut to 127, and 2.0 is clamped to 1 before scaling. The top two bits must read 01.
    const uint32_t c0 = D::c0v(300 + 7, 0.5, 2.0, WorldData::K_GLOW);
    EXPECT_EQ(c0 & 255u, 51u);  // low 8 bits of the layer
    EXPECT_EQ((c0 >> 8) & 255u, 127u);
    EXPECT_EQ((c0 >> 16) & 255u, 255u);  // clamped
    EXPECT_EQ((c0 >> 24) & 15u, static_cast<uint32_t>(WorldData::K_GLOW));
    EXPECT_EQ(c0 & (3u << 30), 1u << 30);

    // An id wider than 8 bits is split: 300 = 1 x 256 + 44 puts 44 in the low byte and 1 in the
    // six bits from bit 24. bid_of has to join both parts again. The rust of -1 is clamped to 0.
    const uint32_t c1 = D::c1v(300, 0.5, -1.0);
    EXPECT_EQ(c1 & 255u, 44u);
    EXPECT_EQ((c1 >> 24) & 63u, 1u);
    EXPECT_EQ((c1 >> 8) & 255u, 127u);
    EXPECT_EQ((c1 >> 16) & 255u, 0u);
    EXPECT_EQ(c1 & (3u << 30), 1u << 30);
    EXPECT_EQ(KitWord::bid_of(c1), 300);
}

// Every primitive winds counter-clockwise from outside (normals leave the centre) and, once
// emitted, clockwise: the stored normal points against (b - a) x (c - a).
TEST(DistrictDressing, PrimitivesFaceOutwardAndEmitReversesTheirWinding) {
    const glm::mat4 at = D::T(5, 2, -3, 0.7);
    // One centre serves all four shapes: the matrix moves the first three here, and the strut's
    // ends (4, 1, -3) and (6, 3, -3) have it as their midpoint.
    const glm::vec3 centre(5, 2, -3);
    // Corner counts follow from the cells. A frustum side takes two wall triangles and one in each
    // cap, 12 corners; a sphere cell takes two triangles, 6 corners; the strut is checked with its
    // default of five sides.
    const std::vector<std::tuple<const char*, D::Tris, size_t>> cases = {
        {"box", D::box(2, 3, 4, at), 36},
        {"frustum", D::cyl(0.5, 1.0, 2.0, 10, at), 10 * 12},
        {"sphere", D::sphere(1.5, 7, 4, at), 7 * 4 * 6},
        {"strut", D::strut({4, 1, -3}, {6, 3, -3}, 0.3), 5 * 12},
    };
    for (const auto& [name, tris, corners] : cases) {
        SCOPED_TRACE(name);
        ASSERT_EQ(tris.size(), corners);
        DistrictDressing dr(no_layers());
        dr.emit("opaque", tris, glm::vec4(1), 0, 0.5, 0, WorldData::K_NONE);
        const MeshBucket& b = dr.buckets.at("opaque");
        ASSERT_EQ(b.pos.size(), corners);
        int checked = 0;
        for (size_t t = 0; t < corners; t += 3) {
            const glm::vec3 c = glm::cross(b.pos[t + 1] - b.pos[t], b.pos[t + 2] - b.pos[t]);
            // A triangle without area has no usable direction, so its sign tests would mean
            // nothing. The limit applies to the squared length of the cross product.
            if (glm::dot(c, c) <= 1e-10f) continue;  // pole cells of the sphere
            const glm::vec3 mid = (b.pos[t] + b.pos[t + 1] + b.pos[t + 2]) / 3.0f;
            EXPECT_LT(glm::dot(c, b.nrm[t]), 0.0f);
            EXPECT_GT(glm::dot(b.nrm[t], mid - centre), 0.0f);
            checked++;
        }
        // Without this, a shape whose triangles were all skipped as degenerate would pass
        // unchecked.
        EXPECT_GT(checked, 0);
    }
}

TEST(DistrictDressing, StrutSpansItsEndsUpDownAndSlanted) {
    // The two upright struts run parallel to the y axis, up and down, where a turn axis built from
    // a cross product with y would vanish. The slanted one is a 3-4-5 triangle, 5 m long.
    for (const auto& [a, b] : {std::pair{glm::dvec3(1, 0, 1), glm::dvec3(1, 4, 1)},
                               std::pair{glm::dvec3(1, 4, 1), glm::dvec3(1, 0, 1)},
                               std::pair{glm::dvec3(0, 0, 0), glm::dvec3(3, 4, 0)}}) {
        const D::Tris t = D::strut(a, b, 0.1, 5);
        // The cap centres lie on the two end points.
        float da = 1e9f, db = 1e9f;
        // Looks for the closest corner to each end. Rim corners lie 0.1 m away, so only a cap with
        // a vertex in its middle can meet the 1e-4 limit.
        for (const glm::vec3& p : t) {
            da = std::min(da, glm::length(p - glm::vec3(a)));
            db = std::min(db, glm::length(p - glm::vec3(b)));
        }
        EXPECT_LT(da, 1e-4f);
        EXPECT_LT(db, 1e-4f);
    }
}

TEST(DistrictDressing, EmitMapsTexturesByAxisAndHeightFractionOverTheSet) {
    DistrictDressing dr(no_layers());
    // Two boxes in one set: 0..1 m and 3..4 m high.
    D::Tris t = D::box(2, 1, 2, D::T(0, 0.5, 0));
    const D::Tris top = D::box(2, 1, 2, D::T(10, 3.5, 0));
    t.insert(t.end(), top.begin(), top.end());
    // Both boxes go in with one call because the height fraction is taken over the whole set, 0 to
    // 4 m: y = 1 stores 63, y = 3 stores 191 and y = 4 stores 255. The 2.0 is the texture size in
    // metres and the 1.0 is the rust.
    dr.emit("blend", t, glm::vec4(0.2f, 0.3f, 0.4f, 0.55f), 3, 0.1, 0.5, WorldData::K_NONE, 2.0, 1.0, 0);
    // An empty set must add no corners; the bucket stays at two boxes of 36, or 72.
    dr.emit("blend", {}, glm::vec4(1), 0, 0, 0, 0);  // nothing
    ASSERT_EQ(dr.buckets.size(), 1u);
    const MeshBucket& b = dr.buckets.at("blend");
    ASSERT_EQ(b.pos.size(), 72u);
    for (size_t i = 0; i < b.pos.size(); i++) {
        EXPECT_EQ(b.col[i], glm::vec4(0.2f, 0.3f, 0.4f, 0.55f));
        const int hf = static_cast<int>((b.c1[i] >> 8) & 255u);
        EXPECT_EQ((b.c1[i] >> 16) & 255u, 255u);  // rust 1
        // Faces that look up or down store the middle value 127 whatever their height, and take
        // their texture from x and z: x = 10 gives u = 5. Upright faces carry the real height
        // fraction.
        if (std::abs(b.nrm[i].y) > 0.7f) {
            EXPECT_EQ(hf, 127);
            EXPECT_NEAR(b.uv[i].x, b.pos[i].x / 2.0f, 1e-5f);
            EXPECT_NEAR(b.uv[i].y, b.pos[i].z / 2.0f, 1e-5f);
        } else {
            EXPECT_EQ(hf, static_cast<int>(b.pos[i].y / 4.0f * 255.0f)) << b.pos[i].y;
        }
    }
}

TEST(DistrictDressing, DegenerateTriangleGetsAnUpNormal) {
    DistrictDressing dr(no_layers());
    // Three points on one line give a zero cross product, which cannot be normalised, so emit must
    // fall back to a fixed normal.
    dr.emit("cut", {glm::vec3(0), glm::vec3(1, 0, 0), glm::vec3(2, 0, 0)}, glm::vec4(1), 0, 0, 0, 0);
    EXPECT_EQ(dr.buckets.at("cut").nrm[0], glm::vec3(0, 1, 0));
}

TEST(HarbourDressing, ContainerLevelsRepeatAndStackFromBaseHeights) {
    const auto run = [](std::vector<LayoutDressing::Container> list) {
        DistrictDressing dr(no_layers());
        LayoutDressing d;
        d.containers = std::move(list);
        dr.harbour(d, {});
        // The bucket is moved out because the dressing that owns it ends with this call. at()
        // throws if nothing was emitted to "opaque".
        return std::move(dr.buckets.at("opaque"));
    };
    const MeshBucket one = run({{0, 0, 0, 0}}), three = run({{0, 0, 0, 3}});
    const auto top_of = [](const MeshBucket& b) {
        float lo = 1e9f, hi = -1e9f;
        for (const glm::vec3& p : b.pos) lo = std::min(lo, p.y), hi = std::max(hi, p.y);
        return std::pair{lo, hi};
    };
    // A missing level count is one level; its corner posts run from 0.005 m to 2.555 m above
    // the base height.
    EXPECT_NEAR(top_of(one).first, 0.155f, 1e-4f);
    EXPECT_NEAR(top_of(one).second, 0.15f + 2.555f, 1e-4f);
    // Levels are 2.6 m apart: the third stands at 0.15 + 2 x 2.6 = 5.35 m, so its posts end at
    // 7.905 m.
    EXPECT_NEAR(top_of(three).second, 5.35f + 2.555f, 1e-4f);
    EXPECT_EQ(three.pos.size(), 3 * one.pos.size());
    // The first level of both draws the same colours (seed 41 per call).
    for (size_t i = 0; i < one.col.size(); i++) ASSERT_EQ(one.col[i], three.col[i]);
    // Levels of one stack differ in colour somewhere.
    std::set<std::tuple<float, float, float>> colours;
    // Exact float triples without alpha, so equal colours on different levels count once.
    for (const glm::vec4& c : three.col) colours.emplace(c.r, c.g, c.b);
    EXPECT_GT(colours.size(), 3u);
}

TEST(HarbourDressing, CraneBoomTipAndBarrierSegments) {
    DistrictDressing dr(no_layers());
    LayoutDressing d;
    d.cranes = {{10, 5, 20, 0.0}};
    d.gate = LayoutDressing::Gate{-40, 0, 6.2};
    dr.harbour(d, {{"crane0", 300}});
    const MeshBucket& b = dr.buckets.at("opaque");
    // Two glow sets: the boom-tip light at (x + 32, h + 3.9, z) and the arm lamp.
    std::vector<size_t> tip, lamp;
    // The sign of x is enough to tell the two lamps apart, since the crane stands at x = 10 with
    // its boom towards +x and the gate at x = -40. Moving either across zero would mix the sets.
    for (size_t i : of_kind(b, WorldData::K_GLOW)) (b.pos[i].x > 0 ? tip : lamp).push_back(i);
    const glm::vec3 c = mean_of(b, tip);
    EXPECT_NEAR(c.x, 42.0f, 0.05f);
    EXPECT_NEAR(c.z, 5.0f, 0.05f);
    EXPECT_NEAR(c.y, 23.9f, 0.05f);
    // The light takes the id passed in for crane0, while the barrier lamp belongs to no extra and
    // keeps 0.
    EXPECT_EQ(KitWord::bid_of(b.c1[tip[0]]), 300);
    EXPECT_EQ(KitWord::bid_of(b.c1[lamp[0]]), 0);
    // 11 arm segments: six red, five white, red first.
    EXPECT_EQ(count_colour(b, hex_rgb(0xc8262b)), 6u * 36u);
    EXPECT_EQ(count_colour(b, hex_rgb(0xeeeeee)), 5u * 36u);
    float first_red = 1e9f, first_white = 1e9f;
    for (size_t i = 0; i < b.col.size(); i++) {
        if (b.col[i] == hex_rgb(0xc8262b)) first_red = std::min(first_red, b.pos[i].x);
        if (b.col[i] == hex_rgb(0xeeeeee)) first_white = std::min(first_white, b.pos[i].x);
    }
    // The first segment is centred 2.2 m from the gate's x and reaches 0.3 m to either side, so
    // red starts at -40 + 2.2 - 0.3 = -38.1.
    EXPECT_NEAR(first_red, -40 + 2.2f - 0.3f, 1e-4f);
    EXPECT_LT(first_red, first_white);
}

TEST(HarbourDressing, GeneratedHarbourFillsThreeClassesWithItsExtrasIds) {
    const CityLayout l = layout_of("harbour");
    const auto bids = D::extra_bids(l);
    ASSERT_EQ(bids.size(), 3u);
    // Two fresh dressings get the same input and must agree exactly, so random draws may depend on
    // the records and fixed seeds but not on earlier calls.
    DistrictDressing a(no_layers()), b(no_layers());
    a.harbour(l.dressing, bids);
    b.harbour(l.dressing, bids);
    std::set<std::string> classes;
    for (const auto& [cls, bucket] : a.buckets) classes.insert(cls);
    EXPECT_EQ(classes, (std::set<std::string>{"opaque", "cut", "blend"}));
    for (const auto& [cls, bucket] : a.buckets) {
        SCOPED_TRACE(cls);
        const MeshBucket& other = b.buckets.at(cls);
        ASSERT_EQ(bucket.pos.size(), other.pos.size());
        EXPECT_EQ(bucket.pos, other.pos);
        EXPECT_EQ(bucket.col, other.col);
        EXPECT_EQ(bucket.c1, other.c1);
    }
    // The bow is the only "cut" set: 6 triangles of the ferry.
    const MeshBucket& cut = a.buckets.at("cut");
    EXPECT_EQ(cut.pos.size(), 18u);
    EXPECT_EQ(KitWord::bid_of(cut.c1[0]), bids.at("ferry"));
    std::set<int> ids;
    for (uint32_t w : a.buckets.at("opaque").c1) ids.insert(KitWord::bid_of(w));
    // Comparing the whole set also rules out stray ids: what is neither crane nor ferry must carry
    // 0.
    EXPECT_EQ(ids, (std::set<int>{0, bids.at("crane0"), bids.at("crane1"), bids.at("ferry")}));
}

TEST(EmergencyDressing, PlanterSeedsAndShrubCounts) {
    // These values fit 13x + 7z, rounded and kept to 16 bits, with 3 in place of 0. For (-9, -9)
    // that is -180, which wraps to 65536 - 180 = 65356; for (7, -13) the terms 91 and -91 cancel,
    // giving 3.
    EXPECT_EQ(D::planter_seed(-9, -9), 65356u);
    EXPECT_EQ(D::planter_seed(0, 0), 3u);
    EXPECT_EQ(D::planter_seed(7, -13), 3u);
    EXPECT_EQ(D::planter_seed(0.5, 0.0), 7u);  // 6.5 rounds away from zero
    for (const auto& [len, shrubs] : {std::pair{5.5, 12}, std::pair{3.6, 8}}) {
        DistrictDressing dr(no_layers());
        LayoutDressing d;
        d.planters = {{-9, -9, 0, len}};
        dr.emergency(d);
        // Each shrub is a sphere of 7 by 4 cells with 6 corners per cell, 168 in all: 12 shrubs
        // give 2016 corners and 8 give 1344.
        EXPECT_EQ(of_kind(dr.buckets.at("opaque"), WorldData::K_FOLIAGE).size(),
                  static_cast<size_t>(shrubs) * 7 * 4 * 6);
    }
}

TEST(EmergencyDressing, MastBeaconAndTheGeneratedDistrictRepeat) {
    const CityLayout l = layout_of("emergency");
    // The mast is optional and is dereferenced below, so the test must stop here when the layout
    // has none.
    ASSERT_TRUE(l.dressing.mast);
    DistrictDressing a(no_layers()), b(no_layers());
    a.emergency(l.dressing);
    b.emergency(l.dressing);
    ASSERT_EQ(a.buckets.size(), 1u);
    const MeshBucket& o = a.buckets.at("opaque");
    EXPECT_EQ(o.pos, b.buckets.at("opaque").pos);
    // The mean is the beacon's centre only as long as the beacon is the sole glowing part of this
    // dressing.
    const glm::vec3 beacon = mean_of(o, of_kind(o, WorldData::K_GLOW));
    const glm::dvec3 m = *l.dressing.mast;
    EXPECT_NEAR(beacon.x, m.x, 1e-3);
    EXPECT_NEAR(beacon.y, m.y + 14.15, 1e-3);
    EXPECT_NEAR(beacon.z, m.z, 1e-3);
}

TEST(MountainRing, CellsSnowLineAndClosedSeam) {
    DistrictDressing dr(no_layers());
    dr.mountains();
    ASSERT_EQ(dr.buckets.size(), 1u);
    const MeshBucket& c = dr.buckets.at("cut");
    // 180 columns by 7 rows, each cell two triangles.
    ASSERT_EQ(c.pos.size(), 180u * 7u * 6u);
    size_t snow = 0;
    for (size_t i = 0; i < c.pos.size(); i++) {
        const float rho = std::hypot(c.pos[i].x, c.pos[i].z);
        ASSERT_GE(rho, 131.99f);
        ASSERT_LE(rho, 220.01f);
        snow += KitWord::kind_of(c.c0[i]) == WorldData::K_SNOW;
    }
    // Rows 3..6 always snow, rows 0 and 1 never, row 2 in places.
    EXPECT_GE(snow, 180u * 4u * 6u);
    EXPECT_LT(snow, 180u * 5u * 6u);
    // No seam: the eight points of the ring's first column are shared by its last cells.
    std::set<std::tuple<float, float, float>> on_seam;
    // Seven rows have eight edges, hence eight points. The set merges equal points, so a second
    // height or radius at z = 0 would raise the count.
    for (const glm::vec3& p : c.pos)
        if (p.z == 0.0f && p.x > 0.0f) on_seam.emplace(p.x, p.y, p.z);
    EXPECT_EQ(on_seam.size(), 8u);
}

// The build step: meshes per class, and the extras' cut boxes covering their geometry.
TEST(DistrictDressing, DressAddsMeshesAndExtrasCutBoxesOnTheHarbourOnly) {
    // The counts follow the classes filled: harbour() fills three, while emergency() fills only
    // "opaque" and mountains() only "cut".
    for (const auto& [id, meshes] : {std::pair{"base", 0u}, std::pair{"emergency", 2u}, std::pair{"harbour", 3u}}) {
        SCOPED_TRACE(id);
        auto d = District::make_headless(StageLook{}, id, 2);
        DistrictNode node(*d);
        // Taken before dress(), which appends its boxes; those from this index on belong to the
        // extras.
        const size_t boxes = d->cut_boxes.size();
        const int tris = D::dress(*d, node, no_layers());
        EXPECT_EQ(node.other_nodes.size(), meshes);
        EXPECT_EQ(node.stats.tris_dressing, tris);
        if (std::string(id) != "harbour") {
            EXPECT_EQ(d->cut_boxes.size(), boxes);
            continue;
        }
        // Cranes in "opaque"; the ferry in "opaque" and its bow in "cut".
        const auto bids = D::extra_bids(*d->layout);
        std::map<int, int> per_bid;
        for (size_t i = boxes; i < d->cut_boxes.size(); i++) per_bid[d->cut_boxes[i].bid]++;
        EXPECT_EQ(per_bid, (std::map<int, int>{{bids.at("crane0"), 1}, {bids.at("crane1"), 1}, {bids.at("ferry"), 2}}));
        const LayoutDressing::Crane& c = d->layout->dressing.cranes[0];
        for (size_t i = boxes; i < d->cut_boxes.size(); i++) {
            const CutBox& b = d->cut_boxes[i];
            if (b.bid != bids.at("crane0")) continue;
            // Legs on the ground, the counterweight's back 11.2 m behind, bogies 4.4 m to the side.
            EXPECT_NEAR(b.aabb.lo.y, -1.0, 1e-4);
            // The last 1.0 here and in the next check is the margin by which an extra's box is
            // grown beyond its geometry.
            EXPECT_NEAR(b.aabb.lo.x, c.x - 11.2 - 1.0, 1e-4);
            EXPECT_NEAR(b.aabb.lo.z, c.z - 3.5 - 0.9 - 1.0, 1e-4);
        }
    }
}

}  // namespace
}  // namespace zk
