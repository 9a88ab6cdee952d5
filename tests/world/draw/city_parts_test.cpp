// Kit words, kit files, mesh buckets and the chunk-merge helpers (side culling, far boxes, ground
// raster), on small hand-made pieces.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/gfx/mesh.h"
#include "world/draw/district_builder.h"
#include "world/draw/mesh_bucket.h"
#include "world/world_data.h"

namespace zk {
namespace {

// A piece of n loose quads (two triangles each) along +x at height y, all in one class.
KitVerts strip(int quads, float y = 0.0f, uint32_t word = KitWord::BIT) {
    KitVerts v;
    for (int q = 0; q < quads; q++) {
        const auto b = static_cast<uint32_t>(v.pos.size());
        const float x = static_cast<float>(q);
        for (glm::vec3 p :
             {glm::vec3(x, y, 0), glm::vec3(x + 1, y, 0), glm::vec3(x + 1, y, 1), glm::vec3(x, y, 1)}) {
            v.pos.push_back(p);
            v.nrm.emplace_back(0, 1, 0);
            v.uv.emplace_back(0, 0);
            v.col.emplace_back(1, 1, 1, 1);
            v.c0.push_back(word);
        }
        for (uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) v.idx.push_back(b + i);
    }
    return v;
}

TEST(KitWord, BuildingWordSplitsTheIdAndEveryWordIsAFloatOfAtLeastTwo) {
    const uint32_t w = KitWord::building(300, 2);
    EXPECT_EQ(w & 255u, 44u);
    EXPECT_EQ((w >> 8) & 255u, 2u);
    EXPECT_EQ((w >> 24) & 63u, 1u);
    EXPECT_TRUE(w & KitWord::BIT);
    EXPECT_FALSE(w & (1u << 31));
    EXPECT_EQ(KitWord::bid_of(w), 300);
    EXPECT_EQ(KitWord::bid_of(KitWord::building(16127, 4)), 16127);
    EXPECT_EQ(std::bit_cast<float>(KitWord::BIT), 2.0f);
    // The largest words stay finite.
    EXPECT_TRUE(std::isfinite(std::bit_cast<float>(KitWord::building(16127, 255, 255))));
    EXPECT_TRUE(
        std::isfinite(std::bit_cast<float>(KitWord::material(255, 1.0, 1.0, 15 | WorldData::F_TONED))));

    const uint32_t m = KitWord::material(7, 0.5, 2.0, WorldData::K_LAMP | WorldData::F_TONED);
    EXPECT_EQ(m & 255u, 7u);
    EXPECT_EQ((m >> 8) & 255u, 127u);
    EXPECT_EQ((m >> 16) & 255u, 255u);  // clamped
    EXPECT_EQ(KitWord::kind_of(m), WorldData::K_LAMP);
    EXPECT_TRUE(m & (1u << 28));
}

TEST(KitMesh, FileRoundTripAndDamagedFilesReadAsMissing) {
    KitMesh k;
    k.id = "probe";
    k.data["opaque"] = strip(2);
    k.idx_lo["opaque"] = {0, 1, 2};
    k.grp_lo["opaque"] = {0, 3, 3, 3, 3, 3};
    k.lo = glm::vec3(0);
    k.hi = glm::vec3(2, 0, 1);
    const std::string bytes = k.encode();
    auto back = KitMesh::decode(bytes);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->id, "probe");
    EXPECT_EQ(back->data["opaque"].idx, k.data["opaque"].idx);
    EXPECT_EQ(back->data["opaque"].pos, k.data["opaque"].pos);
    EXPECT_EQ(back->idx_lo["opaque"], k.idx_lo["opaque"]);
    EXPECT_EQ(back->grp_lo["opaque"], k.grp_lo["opaque"]);
    EXPECT_EQ(back->hi, k.hi);

    EXPECT_FALSE(KitMesh::decode(bytes.substr(0, bytes.size() / 2)));  // truncated
    EXPECT_FALSE(KitMesh::decode("not a kit piece"));
    KitMesh bad = k;
    bad.idx_lo["opaque"] = {0, 1, 99};  // past the class's vertices
    EXPECT_FALSE(KitMesh::decode(bad.encode()));
}

TEST(MeshBucket, PiecesAndLooseTrianglesFillTheFourLists) {
    MeshBucket b;
    const KitVerts v = strip(2);
    const glm::mat4 xf = DistrictBuilder::placement(LayoutPlacement{"x", 10, 20, 0, 1, 2, 0});
    b.add_piece(v, xf, KitWord::building(5), {0, 1, 2}, {});
    EXPECT_EQ(b.bare, b.lo);                    // an empty bare list takes the reduced list
    EXPECT_EQ(b.pos[1], glm::vec3(12, 0, 20));  // scaled by 2, then moved
    EXPECT_EQ(b.nrm[0], glm::vec3(0, 2, 0));    // normals scaled, not renormalised
    b.add_tris({{0, 0, 0}, {1, 0, 0}, {1, 0, 1}}, {{0, 1, 0}, {0, 1, 0}, {0, 1, 0}}, {{0, 0}, {0, 0}, {0, 0}},
               glm::vec4(1), KitWord::BIT, {KitWord::BIT, KitWord::BIT, KitWord::BIT});
    EXPECT_EQ(b.idx.size(), 15u);
    EXPECT_EQ(b.lo, (std::vector<uint32_t>{0, 1, 2, 8, 9, 10}));
    EXPECT_EQ(b.far, (std::vector<uint32_t>{8, 9, 10}));
    EXPECT_EQ(b.c1[0], KitWord::building(5));
    EXPECT_EQ(b.tri_counts(), (std::array<int, 3>{5, 2, 1}));
}

TEST(MeshBucket, CommitChoosesTheDetailLists) {
    // Loose triangles alone: every list equals the full one, so none is registered.
    {
        MeshBucket b;
        const KitVerts v = strip(1);
        b.add_tris(v.pos, v.nrm, v.uv, glm::vec4(1), KitWord::BIT, {});
        const engine::MeshData d = b.surface(glm::vec3(0));
        EXPECT_TRUE(d.lods.empty());
        EXPECT_EQ(d.custom1, std::vector<uint32_t>(v.size(), KitWord::BIT));
    }
    // Ordinary path: reduced registered, a far list longer than the reduced one is not.
    {
        MeshBucket b;
        b.add_piece(strip(4), glm::mat4(1), KitWord::BIT, {0, 1, 2}, {0, 1, 2, 4, 5, 6});
        const engine::MeshData d = b.surface(glm::vec3(1, 0, 0));
        ASSERT_EQ(d.lods.size(), 1u);
        EXPECT_FLOAT_EQ(d.lods[0].switch_len, MeshBucket::LOD_LO);
        EXPECT_EQ(d.positions[0], glm::vec3(-1, 0, 0));  // relative to the offset
    }
    // An empty far list is registered as one degenerate triangle.
    {
        MeshBucket b;
        b.add_piece(strip(4), glm::mat4(1), KitWord::BIT, {0, 1, 2}, {});
        const engine::MeshData d = b.surface(glm::vec3(0));
        ASSERT_EQ(d.lods.size(), 2u);
        EXPECT_EQ(d.lods[1].indices, (std::vector<uint32_t>{0, 0, 0}));
        EXPECT_FLOAT_EQ(d.lods[1].switch_len, MeshBucket::LOD_FAR);
    }
    // Dropping the full list: reduced is the main list, far at the given length; with an empty
    // reduced list the ordinary path is taken.
    {
        MeshBucket b;
        b.add_piece(strip(4), glm::mat4(1), KitWord::BIT, {0, 1, 2, 4, 5, 6, 8, 9, 10}, {0, 1, 2},
                    {0, 1, 2, 4, 5, 6});
        const engine::MeshData d = b.surface(glm::vec3(0), true, MeshBucket::LOD_FAR_LOW);
        EXPECT_EQ(d.indices.size(), 9u);
        ASSERT_EQ(d.lods.size(), 2u);
        EXPECT_FLOAT_EQ(d.lods[0].switch_len, MeshBucket::LOD_BARE);
        EXPECT_FLOAT_EQ(d.lods[1].switch_len, MeshBucket::LOD_FAR_LOW);
        MeshBucket e;
        e.add_piece(strip(2), glm::mat4(1), KitWord::BIT);
        EXPECT_EQ(e.surface(glm::vec3(0), true).indices.size(), 12u);
    }
}

TEST(MeshBucket, CompactKeepsOnlyUsedVerticesInOrderOfUse) {
    const KitVerts v = strip(3);
    const KitVerts c = MeshBucket::compact(v, {8, 9, 10, 8, 10, 11});
    EXPECT_EQ(c.size(), 4u);
    EXPECT_EQ(c.idx, (std::vector<uint32_t>{0, 1, 2, 0, 2, 3}));
    EXPECT_EQ(c.pos[0], v.pos[8]);
}

TEST(DistrictCity, SideMaskDropsRunsFacingWorldMinusXAndMinusZ) {
    constexpr double PI = 3.14159265358979;
    EXPECT_EQ(DistrictBuilder::_side_mask(0.0), (1 << 2) | (1 << 4));     // -x and -z
    EXPECT_EQ(DistrictBuilder::_side_mask(PI / 2), (1 << 1) | (1 << 4));  // +x and -z
    EXPECT_EQ(DistrictBuilder::_side_mask(PI / 4), 0);                    // keeps all
    EXPECT_EQ(DistrictBuilder::_side_mask(PI), (1 << 1) | (1 << 3));      // +x and +z

    KitMesh k;
    k.id = "sides";
    k.data["opaque"] = strip(5);
    std::vector<uint32_t> list = k.data["opaque"].idx;  // one quad per run
    k.grp_lo["opaque"] = {0, 6, 12, 18, 24, 30};
    const auto culled = DistrictBuilder::_cull_sides(k, "opaque", "lo", list, (1 << 2) | (1 << 4));
    EXPECT_EQ(culled.size(), 18u);
    EXPECT_EQ(culled[6], list[6]);  // runs 0, 1 and 3 stay, in order
    EXPECT_EQ(culled[12], list[18]);
    // No table for the level, or a table not matching the list: unchanged.
    EXPECT_EQ(DistrictBuilder::_cull_sides(k, "opaque", "far", list, 20), list);
    k.grp_bare["opaque"] = {0, 6, 12, 18, 24, 29};
    EXPECT_EQ(DistrictBuilder::_cull_sides(k, "opaque", "bare", list, 20), list);
}

TEST(DistrictCity, FarBoxesLeaveOutSidesFacingAwayAndFallBackToPlainWords) {
    KitMesh k;  // no opaque class at all
    k.id = "far_probe_plain";
    k.lo = glm::vec3(-2, 0, -3);
    k.hi = glm::vec3(2, 9, 3);
    const auto w = DistrictBuilder::_box_words(k);
    EXPECT_EQ(w.wall, KitWord::BIT | (12u << 24));
    EXPECT_EQ(w.roof, KitWord::BIT);
    EXPECT_EQ(w.wall_col, glm::vec4(1));
    EXPECT_EQ(w.roof_col, glm::vec4(0.8f, 0.8f, 0.8f, 1.0f));

    MeshBucket straight, turned;
    DistrictBuilder::_far_box(straight, k, glm::mat4(1), KitWord::building(3));
    EXPECT_EQ(straight.idx.size(), (2 * 2 + 2) * 3u);  // two walls and the roof
    DistrictBuilder::_far_box(turned, k,
                              DistrictBuilder::placement(LayoutPlacement{"x", 0, 0, 0.785398, 1, 1, 3}),
                              KitWord::building(3));
    EXPECT_EQ(turned.idx.size(), (4 * 2 + 2) * 3u);
    // Front faces are clockwise: (b - a) x (c - a) points against the normal.
    for (size_t t = 0; t < turned.idx.size(); t += 3) {
        const glm::vec3 a = turned.pos[turned.idx[t]], b = turned.pos[turned.idx[t + 1]],
                        c = turned.pos[turned.idx[t + 2]];
        EXPECT_LT(glm::dot(glm::cross(b - a, c - a), turned.nrm[turned.idx[t]]), 0.0f);
    }
    EXPECT_EQ(KitWord::bid_of(turned.c1[0]), 3);
}

TEST(DistrictCity, GroundRasterTakesLowFlatSurfacesAndTheHigherOfTwo) {
    const GroundRect r{0, 0, 4, 4};
    std::vector<float> hg(64, -1.0f);
    // Flat at 0.1 over x 0..1, flat at 0.3 over x 0..1 too, one at 0.7 over x 2..3.
    KitVerts low = strip(1, 0.1f), high = strip(1, 0.3f), roof = strip(1, 0.7f);
    DistrictBuilder::_raster_ground(hg, 8, 8, r, low, low.idx, glm::mat4(1));
    DistrictBuilder::_raster_ground(hg, 8, 8, r, high, high.idx, glm::mat4(1));
    DistrictBuilder::_raster_ground(hg, 8, 8, r, roof, roof.idx,
                                    glm::translate(glm::mat4(1), glm::vec3(2, 0, 0)));
    EXPECT_FLOAT_EQ(hg[0], 0.3f);
    EXPECT_FLOAT_EQ(hg[8 + 1], 0.3f);
    EXPECT_FLOAT_EQ(hg[4], -1.0f);  // x 2..2.5: the 0.7 m surface leaves it
    // A ramp steeper than about 26 degrees leaves the grid unchanged.
    KitVerts ramp = strip(1);
    ramp.pos[1].y = ramp.pos[2].y = 0.55f;
    ramp.pos[1].x = ramp.pos[2].x = 0.5f;
    std::vector<float> g2(64, -1.0f);
    DistrictBuilder::_raster_ground(g2, 8, 8, r, ramp, ramp.idx, glm::mat4(1));
    EXPECT_EQ(g2, std::vector<float>(64, -1.0f));
}

TEST(DistrictSpill, HashAndFacadeCells) {
    EXPECT_EQ(DistrictBuilder::_ihash(0, 0, 0), 206706049u);
    EXPECT_EQ(DistrictBuilder::_ihash(1, 2, 3), 3942831963u);
    EXPECT_EQ(DistrictBuilder::_ihash(-1, 0, 0), DistrictBuilder::_ihash(4294967295LL, 0, 0));

    // One wall of glass facing +z (two 1.5 m panes in one bay), its back facing -z, a tilted pane
    // and a pane above the second storey.
    KitMesh k;
    k.id = "spill_probe";
    KitVerts g;
    auto pane = [&](glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d) {
        const auto base = static_cast<uint32_t>(g.pos.size());
        for (const glm::vec3& p : {a, b, c, d}) {
            g.pos.push_back(p);
            g.nrm.emplace_back(0, 0, 1);
            g.uv.emplace_back(0, 0);
            g.col.emplace_back(1);
            g.c0.push_back(KitWord::BIT);
        }
        for (uint32_t i : {0u, 2u, 1u, 0u, 3u, 2u}) g.idx.push_back(base + i);
    };
    pane({0.2f, 0.5f, 1}, {1.2f, 0.5f, 1}, {1.2f, 2.0f, 1}, {0.2f, 2.0f, 1});  // +z facing, winding decides
    pane({1.6f, 0.5f, 1}, {2.6f, 0.5f, 1}, {2.6f, 2.0f, 1}, {1.6f, 2.0f, 1});
    pane({0.2f, 0.5f, 0.9f}, {0.2f, 2.0f, 0.9f}, {1.2f, 2.0f, 0.9f}, {1.2f, 0.5f, 0.9f});  // opposite facing
    pane({0, 1, 3}, {1, 1, 3}, {1, 1.3f, 4}, {0, 1.3f, 4});                                // leans over
    pane({0.2f, 7, 1}, {1.2f, 7, 1}, {1.2f, 8, 1}, {0.2f, 8, 1});                          // third storey
    k.data["glass"] = g;
    DistrictBuilder::SpillCells cells;
    DistrictBuilder::_spill_cells(cells, k, glm::mat4(1));
    ASSERT_EQ(cells.list.size(), 2u);  // the bay of two panes, and its back
    EXPECT_NEAR(cells.list[0].area, 3.0, 1e-6);
    EXPECT_NE(cells.list[0].key[2], cells.list[1].key[2]);
    EXPECT_NEAR(cells.list[0].u1 - cells.list[0].u0, 2.4, 1e-5);
    EXPECT_NEAR(std::abs(cells.list[0].n.y), 1.0, 1e-9);
    // The same cells give the same entries every time.
    const auto a = DistrictBuilder::spill_entries(cells), b = DistrictBuilder::spill_entries(cells);
    ASSERT_EQ(a.size(), b.size());
    for (size_t i = 0; i < a.size(); i++) {
        EXPECT_EQ(a[i].warmth, b[i].warmth);
        // Ground storey: 0.55 x min(1, area / 3) + 0.2, for 3 m2 or 1.5 m2 of glass.
        EXPECT_TRUE(std::abs(a[i].intensity - 0.75) < 1e-6 || std::abs(a[i].intensity - 0.475) < 1e-6)
            << a[i].intensity;
        EXPECT_LE(a[i].width, DistrictBuilder::RW);
    }
}

}  // namespace
}  // namespace zk
