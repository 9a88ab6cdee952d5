/*
 * Exercises District through its public calls, checking what it takes from a layout and a look and
 * how its state changes afterwards. Tests either fill a district from an empty layout and add
 * their own boxes, sources, noise or raster, or build a headless one from a real look. Queries
 * such as wet_at and ground_y are read back directly, while pushes to the renderer are caught by a
 * recording sink, which must be attached before the change under test. Wetness tests also step
 * update in fixed time slices, so expected durations follow from counted steps.
 */
#include "world/district.h"

#include <gtest/gtest.h>

#include "world/kit_tables.h"
#include "world/world_data.h"

namespace zk {
namespace {

// Counts the pushes and keeps the last values, so a test can tell "pushed again with the same
// data" from "not pushed". cannon_on starts at -1, a value the tests never expect, so reading 0
// later proves that a call really arrived.
struct FakeSink : CityMaterialSink {
    int cuts = 0, patch_pushes = 0, uploads = 0;
    std::array<int, 4> a{}, b{};
    std::array<glm::vec4, 16> last_patches{};
    float cannon_on = -1;
    void set_cut(const std::array<int, 4>& ca, const std::array<int, 4>& cb) override {
        ++cuts;
        a = ca;
        b = cb;
    }
    void set_patches(const std::array<glm::vec4, 16>& p) override {
        ++patch_pushes;
        last_patches = p;
    }
    void set_cannon_tex(const std::vector<uint8_t>&, int, int) override { ++uploads; }
    void set_cannon_on(float on) override { cannon_on = on; }
};

// A district filled from an empty layout, so tests place their own obstacles and sources.
std::unique_ptr<District> bare(const std::string& id = "base", const StageLook& look = {}) {
    auto d = std::make_unique<District>();
    CityLayout lay(id, engine::Json::object(), engine::Json::object());
    // The layout is moved in, so lay must not be read after this call. The cannon grid and the
    // debug switches are set up afterwards, by hand, because the tests use both.
    d->fill(std::move(lay), look);
    d->_init_cannon();
    d->init_debug();
    return d;
}

// Each obstacle is given as centre, half extents, then cosine and sine of its yaw. The first
// becomes a rectangle starting at 10 - 3 = 7 and 6 wide. cos(PI / 2) is a tiny non-zero double, so
// the split has to accept near-right angles and still return exact numbers, as the EXPECT_EQ
// checks demand.
TEST(District, ObstacleSplitKeepsRightAnglesAsRectangles) {
    std::vector<LayoutObstacle> in{
        LayoutObstacle{10, 20, 3, 1, 1, 0, true, false},                                 // unrotated
        LayoutObstacle{10, 20, 3, 1, std::cos(PI / 2), std::sin(PI / 2), false, false},  // quarter turn
        LayoutObstacle{10, 20, 3, 1, std::cos(PI), std::sin(PI), false, false},          // half turn
        LayoutObstacle{10, 20, 3, 1, std::cos(0.3), std::sin(0.3), false, false},
    };
    std::vector<GroundRect> rects;
    std::vector<ObstaclePoly> polys;
    District::split_obstacles(in, rects, polys);
    ASSERT_EQ(rects.size(), 3u);
    EXPECT_EQ(rects[0].x, 7);
    EXPECT_EQ(rects[0].w, 6);
    EXPECT_EQ(rects[0].d, 2);
    EXPECT_EQ(rects[1].x, 9);  // swapped: 2 wide, 6 deep
    EXPECT_EQ(rects[1].w, 2);
    EXPECT_EQ(rects[1].d, 6);
    EXPECT_EQ(rects[2].w, 6);
    ASSERT_EQ(polys.size(), 1u);
    // The first edge runs along the obstacle's own x axis: its direction gives the yaw back.
    const V2 e = polys[0][1] - polys[0][0];
    // The second polygon coordinate is world z, and a positive yaw turns the local x axis towards
    // negative z, hence the minus sign.
    EXPECT_NEAR(std::atan2(-e.y, e.x), 0.3, 1e-12);
    EXPECT_NEAR(length(e), 6.0, 1e-12);
    // Corners 0 and 2 are opposite, so their midpoint must be the obstacle's centre.
    EXPECT_NEAR((polys[0][0].x + polys[0][2].x) / 2, 10, 1e-12);
}

TEST(District, SitesSpawnsAndStartPointsFromTablesAndLook) {
    // The harbour look names its sites and spawns.
    const StageLook harbour = WorldData::look(5);
    auto d = bare("harbour", harbour);
    const std::vector<DistrictSiteEntry> sites = d->sites();
    ASSERT_EQ(sites.size(), 3u);
    EXPECT_EQ(sites[2].id, "C");
    EXPECT_EQ(sites[2].name_en, "Container yard");
    EXPECT_EQ(sites[2].name_fa, "محوطهٔ کانتینرها");
    EXPECT_EQ(sites[2].pos, glm::dvec3(22, 0, -2));
    EXPECT_EQ(sites[2].radius, 6.0);
    ASSERT_EQ(d->spawns().size(), 4u);
    EXPECT_EQ(d->spawns()[3], glm::dvec3(-46, 0, 66));
    EXPECT_EQ(d->reinforce()[2], glm::dvec3(-36, 0, -26));
    EXPECT_EQ(d->bounds().w, 98);
    EXPECT_EQ(d->minimap_rect()->x, -72);

    // A look's missing or empty names fall back to the district's; no spawns give the defaults.
    StageLook partial;
    // Two names for three sites cover three cases at once: the first replaces the default, the
    // second is present but empty, and the third is absent.
    partial.site_names = {"نام تازه", ""};
    auto b = bare("base", partial);
    EXPECT_EQ(b->sites()[0].name_fa, "نام تازه");
    EXPECT_EQ(b->sites()[1].name_fa, "مرکز مخابرات");
    EXPECT_EQ(b->sites()[2].name_fa, "پادگان نظامی");
    ASSERT_EQ(b->spawns().size(), 6u);
    EXPECT_EQ(b->spawns()[0], glm::dvec3(0, 0, 58));

    const std::vector<glm::dvec3> start = b->police_start();
    ASSERT_EQ(start.size(), 18u);
    EXPECT_NEAR(start[0].x, -1.8, 1e-12);
    EXPECT_NEAR(start[6].x, -1.44, 1e-12);
    EXPECT_NEAR(start[6].z, -2.15, 1e-12);
    EXPECT_NEAR(start[16].x, -2.2, 1e-12);
    EXPECT_NEAR(start[16].z, -20.95, 1e-12);
}

TEST(District, HeadlessDistrictsCarryTheirLayout) {
    auto em = District::make_headless(WorldData::look(11), "emergency");
    EXPECT_EQ(em->district_id(), "emergency");
    EXPECT_EQ(em->fire_spots().size(), 6u);
    EXPECT_EQ(em->fire_spots()[4], glm::dvec3(-30, 0.02, 12.6));
    EXPECT_EQ(em->lamps().size(), 77u);
    EXPECT_TRUE(em->rain_on());
    EXPECT_TRUE(em->falling());
    EXPECT_EQ(em->cannon_w(), 110);
    EXPECT_EQ(em->cannon_h(), 120);
    // The two lists together must account for the whole layout: an obstacle lost or entered twice
    // by the split would change the sum.
    EXPECT_EQ(em->obstacles().size() + em->obstacle_polys().size(), em->layout->obstacles.size());
    EXPECT_FALSE(em->obstacle_polys().empty());

    auto one = District::make_headless(WorldData::STAGE01_LOOK, "base", 0);
    // Rain state and falling drops are separate: this look has rain on with nothing falling,
    // unlike the emergency district above, where both hold.
    EXPECT_TRUE(one->rain_on());
    EXPECT_FALSE(one->falling());
    EXPECT_FALSE(one->dbg().wet_fx);
    EXPECT_TRUE(one->dbg().vfog);
    EXPECT_EQ(one->cannon_w(), 81);
    EXPECT_EQ(one->cannon_h(), 115);
}

// A 4 x 2 m raster at the base minimap's corner: road, sidewalk, uncovered.
std::unique_ptr<District> with_raster() {
    auto d = bare("base");
    const int w = 8, h = 4;
    // Cells are 0.5 m wide and stored row by row, so the index is gz * w + gx. The value -1 marks
    // a cell with no ground surface, which is why it must stay distinct from the real dip of -0.2
    // set below.
    std::vector<float> cells(w * h, -1.0f);
    for (int gx = 0; gx < 4; ++gx) cells[gx] = 0.0f;        // row 0: road
    for (int gx = 0; gx < 4; ++gx) cells[w + gx] = 0.145f;  // row 1: sidewalk
    cells[2 * w] = -0.2f;                                   // a dip below ground level
    d->set_ground_raster(cells, w, h);
    return d;
}

// The raster's corner is at (-52, -64). For z = -63.4 the offset is 0.6 m, and 0.6 / 0.5 gives row
// 1, the sidewalk. For x = -49.9 the offset is 2.1 m, which gives column 4, the first uncovered
// one.
TEST(District, GroundHeightsFromTheRaster) {
    auto d = with_raster();
    EXPECT_EQ(d->ground_y(-51.9, -63.9), 0.0);           // road
    EXPECT_FLOAT_EQ(d->ground_y(-51.9, -63.4), 0.145f);  // sidewalk
    EXPECT_EQ(d->ground_y(-49.9, -63.9), 0.0);           // uncovered
    EXPECT_EQ(d->ground_y(-51.9, -62.9), 0.0);           // never negative
    EXPECT_EQ(d->ground_y(-60, -70), 0.0);               // outside
    EXPECT_EQ(d->ground_y(0, 0), 0.0);

    // A district that was never filled must still answer height queries, with ground level.
    District none;
    EXPECT_EQ(none.ground_y(1, 1), 0.0);
    none.set_ground_raster({1.0f, 2.0f}, 4, 4);  // wrong size: no raster
    EXPECT_EQ(none.hg_w(), 0);
}

TEST(District, CutawayHidesBoxesBetweenTargetAndCamera) {
    auto d = bare();
    FakeSink sink;
    d->set_sink(&sink);
    // Ten boxes stacked along x between the target at the origin and a camera at +x.
    for (int i = 0; i < 10; ++i)
        d->cut_boxes.push_back(
            CutBox{i + 1, Aabb{glm::dvec3(2 + i * 2, 0, -1), glm::dvec3(3 + i * 2, 10, 1)}});
    d->cut_boxes.push_back(CutBox{50, Aabb{glm::dvec3(-1, 0, -1), glm::dvec3(1, 5, 1)}});  // holds the target
    // Placed at the front of the list, so if it were wrongly accepted it would take the first of
    // the eight slots and shift the expected ids.
    d->cut_boxes.insert(d->cut_boxes.begin(),
                        CutBox{60, Aabb{glm::dvec3(0, 0, 5), glm::dvec3(4, 9, 7)}});  // off the line

    const glm::dvec3 cam(40, 4, 0);
    d->set_cutaway(glm::dvec3(0, 0.9, 0), cam);
    // Ten boxes cross the line but the result stops at eight, in list order, because the sink
    // takes two groups of four ids.
    EXPECT_EQ(d->cut(), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8}));
    EXPECT_EQ(sink.cuts, 1);
    EXPECT_EQ(sink.a, (std::array<int, 4>{1, 2, 3, 4}));
    EXPECT_EQ(sink.b, (std::array<int, 4>{5, 6, 7, 8}));

    d->set_cutaway(glm::dvec3(0, 0.9, 0), cam);  // unchanged: no uniforms
    EXPECT_EQ(sink.cuts, 1);

    // Box 9 spans x 18 to 19 and is now behind the target, while box 10 spans 20 to 21. Free slots
    // are filled with -1, so ids from the earlier call don't linger.
    d->set_cutaway(glm::dvec3(19.5, 0.9, 0), cam);  // only the last box remains in between
    EXPECT_EQ(d->cut(), (std::vector<int>{10}));
    EXPECT_EQ(sink.a, (std::array<int, 4>{10, -1, -1, -1}));

    d->set_cutaway(glm::dvec3(0, 0.9, 0), std::nullopt);  // no camera shows every building
    EXPECT_TRUE(d->cut().empty());
    // Three pushes for four calls: the repeated one added none, and clearing the list counts as a
    // change.
    EXPECT_EQ(sink.cuts, 3);
}

TEST(District, MinimapImage) {
    struct Size {
        const char* id;
        int w, h;
    };
    for (const Size& s : {Size{"base", 624, 840}, Size{"emergency", 640, 680}, Size{"harbour", 610, 760}}) {
        auto d = District::make_headless(StageLook{}, s.id);
        const engine::ImageRGBA* img = d->minimap_image();
        ASSERT_NE(img, nullptr);
        EXPECT_EQ(img->w, s.w) << s.id;
        EXPECT_EQ(img->h, s.h) << s.id;
        // The second call must return the same pointer, which shows the image is kept rather than
        // drawn again.
        EXPECT_EQ(d->minimap_image(), img);
        // Turns world metres into a pixel: subtract the map's corner, multiply by its scale,
        // truncate. Points must lie inside the map, since the lookup has no bounds check.
        auto px = [&](double x, double z) {
            const DistrictDef& row = WorldData::district(s.id);
            const int ix = static_cast<int>((x - row.map[0]) * row.map[4]);
            const int iy = static_cast<int>((z - row.map[1]) * row.map[4]);
            const uint8_t* p = &img->px[(static_cast<size_t>(iy) * img->w + ix) * 4];
            return std::array<int, 4>{p[0], p[1], p[2], p[3]};
        };
        if (std::string(s.id) == "harbour") {
            EXPECT_EQ(px(31.3, 0), (std::array<int, 4>{0x1f, 0x34, 0x42, 255}));
            EXPECT_EQ(px(49, 101), (std::array<int, 4>{0x1f, 0x34, 0x42, 255}));
        }
        if (std::string(s.id) == "base") {
            EXPECT_EQ(px(-12.4, -12),
                      (std::array<int, 4>{0xc9, 0xbf, 0xae, 255}));  // the government building
            EXPECT_EQ(px(-51.9, -63.9), (std::array<int, 4>{0x5d, 0x56, 0x4d, 255}));
        }
    }

    // Streets come from the ground raster.
    auto d = with_raster();
    const engine::ImageRGBA* img = d->minimap_image();
    auto at = [&](int x, int y) {
        return std::array<int, 3>{img->px[(y * img->w + x) * 4], img->px[(y * img->w + x) * 4 + 1],
                                  img->px[(y * img->w + x) * 4 + 2]};
    };
    EXPECT_EQ(at(0, 0), (std::array<int, 3>{0x3d, 0x3f, 0x42}));  // road
    EXPECT_EQ(at(0, 3), (std::array<int, 3>{0x8a, 0x85, 0x7c}));  // sidewalk
    // Any height other than the uncovered marker has to count as ground here, so testing for
    // "below zero" would lose this cell.
    EXPECT_EQ(at(0, 6), (std::array<int, 3>{0x3d, 0x3f, 0x42}));  // the dip still reads as road
    EXPECT_EQ(at(20, 0), (std::array<int, 3>{0x5d, 0x56, 0x4d}));
}

// A 2 x 2 noise image: (0,0) red puddle, (1,0) green puddle, (0,1) damp blue, (1,1) nothing.
engine::ImageRGBA noise() {
    engine::ImageRGBA img;
    img.w = img.h = 2;
    img.px = {200, 0, 0, 255, 0, 200, 0, 255, 0, 0, 200, 255, 0, 0, 0, 255};
    return img;
}

TEST(District, WetnessOfDryRainyAndDampGround) {
    for (int tier : {0, 1, 2}) {
        auto d = bare();
        d->tier = tier;
        d->set_noise(noise());
        for (double x : {10.0, 40.0})
            for (double z : {10.0, 40.0}) {
                // The noise cell of (x, z) repeats every 64 m: blue sits at x < 32, z >= 32.
                const bool damp_spot = x < 32 && z >= 32;
                // Before rain only the blue texel is damp, and only above tier 0. The rain results
                // further down are the same for the three tiers.
                EXPECT_EQ(d->wet_at(x, z), tier > 0 && damp_spot ? 1 : 0) << tier << " " << x << "," << z;
            }
        d->set_rain("after");
        EXPECT_EQ(d->wet_at(10, 10), 2);  // road puddle
        EXPECT_EQ(d->wet_at(40, 10), 1);  // the green puddle is a sidewalk one
        EXPECT_EQ(d->wet_at(40, 40), 1);
        // Checks wrapping on both axes: -10 becomes 54 and 900 becomes 4 within the 64 m period,
        // which lands on the green texel. A plain remainder would give a negative column.
        EXPECT_EQ(d->wet_at(-10, 900), 1);
    }
    District no_noise;
    no_noise.set_rain("drizzle");
    EXPECT_EQ(no_noise.wet_at(0, 0), 1);
}

TEST(District, BottleSplashAgesFromPuddleToDampToDry) {
    auto d = bare();
    FakeSink sink;
    d->set_sink(&sink);
    // The height of 7 is dropped: the pushed patch holds only the ground position x and z,
    // followed by two ones.
    d->add_wet_source(glm::dvec3(5, 7, 5), 1.0, 14.0);
    ASSERT_EQ(d->patches().size(), 1u);
    EXPECT_EQ(sink.last_patches[0], glm::vec4(5, 5, 1, 1));
    double t = 0;
    int soaked = 0, damp = 0;
    // Sixteen seconds of frames outlast the 14 second life. Wetness is read before each update, so
    // t is the patch's age at that moment.
    for (int frame = 0; frame < 30 * 16; ++frame) {
        const int w = d->wet_at(5.5, 5);
        EXPECT_EQ(d->wet_at(6.1, 5), 0);
        if (w == 2) ++soaked;
        if (w == 1) ++damp;
        if (w == 0) {
            EXPECT_GE(t, 13.99);
        }
        d->update(1.0 / 30);
        t += 1.0 / 30;
    }
    // The split is 45 % soaked and 55 % damp: 0.45 * 14 = 6.3 s and 0.55 * 14 = 7.7 s. The
    // tolerance allows for one frame at 30 a second.
    EXPECT_NEAR(soaked / 30.0, 6.3, 0.05);
    EXPECT_NEAR(damp / 30.0, 7.7, 0.05);
    EXPECT_TRUE(d->patches().empty());
    EXPECT_EQ(sink.last_patches[0], glm::vec4(0));  // the last push clears the list
}

TEST(District, WaterCannonSoaksTheGridWhichDriesOverMinutes) {
    auto d = bare();
    FakeSink sink;
    d->set_sink(&sink);
    const glm::dvec3 p(0.5, 0, 0.5);  // the centre of a grid cell
    // A 90 second source goes into the cannon grid and not the patch list, unlike the 14 second
    // splash. Repeated hits add up in the grid, so the second one lifts the cell 1 m away from
    // damp to soaked.
    d->add_wet_source(p, 1.6, 90);
    EXPECT_TRUE(d->patches().empty());
    EXPECT_EQ(d->wet_at(0.5, 0.5), 2);  // 0.224: only the very centre is soaked
    EXPECT_EQ(d->wet_at(1.5, 0.5), 1);
    EXPECT_EQ(d->wet_at(3.5, 0.5), 0);
    d->add_wet_source(p, 1.6, 90);
    EXPECT_EQ(d->wet_at(0.5, 0.5), 2);
    EXPECT_EQ(d->wet_at(1.5, 0.5), 2);
    EXPECT_EQ(d->wet_at(1.5, 1.5), 2);

    // A cell at the centre holds 0.448 and dries one step a second; uploads stay at four a second.
    int seconds_soaked = 0, seconds_damp = 0;
    for (int s = 0; s < 400; ++s) {
        for (int f = 0; f < 4; ++f) d->update(0.25);
        const int w = d->wet_at(0.5, 0.5);
        seconds_soaked += w == 2;
        seconds_damp += w == 1;
    }
    // The first reading comes after one drying step, so n runs from 1. The soaked limit holds up
    // to n = 58 and the damp limit up to n = 166, leaving 166 - 58 = 108 damp seconds.
    EXPECT_EQ(seconds_soaked, 58);  // 0.448 * 0.988^n > 0.22
    EXPECT_EQ(seconds_damp, 108);   // ... > 0.06
    EXPECT_EQ(d->wet_at(0.5, 0.5), 0);
    EXPECT_LE(sink.uploads, 400 * 4 + 2);
    EXPECT_GT(sink.uploads, 200);
    EXPECT_EQ(sink.cannon_on, 0.0f);

    // Off the grid, far away or not a number: nothing is painted and nothing breaks.
    const double nan = std::nan("");
    // With noise set, the wetness queries below also run the texel lookup on huge and NaN
    // coordinates. Converting such values to an integer is undefined in C++, so they must be
    // rejected or wrapped first.
    d->set_noise(noise());
    d->add_wet_source(glm::dvec3(5000, 0, 5000), 2.0, 90);
    d->add_wet_source(glm::dvec3(0, 0, 0), 0.0, 90);
    d->add_wet_source(glm::dvec3(1e300, 0, -1e300), 1e300, 90);
    d->add_wet_source(glm::dvec3(nan, 0, 0), 1.0, 90);
    d->add_wet_source(glm::dvec3(0, 0, 0), 1.0, nan);
    EXPECT_TRUE(d->patches().empty());
    EXPECT_EQ(d->wet_at(5000, 5000), 0);
    EXPECT_EQ(d->wet_at(1e300, -1e300), 0);
    EXPECT_EQ(d->wet_at(nan, 0), 0);
}

TEST(District, LowTierPaintsSplashesAndPatchesEvictTheMostAged) {
    auto low = bare();
    low->tier = 0;
    // Run again because bare() already ran it with the default tier.
    low->init_debug();
    low->add_wet_source(glm::dvec3(0.5, 0, 0.5), 1.0, 14);
    EXPECT_TRUE(low->patches().empty());
    // The cell index is the whole-metre offset from the corner of the camera limits, as grid cells
    // are 1 m wide.
    EXPECT_GT(low->cannon_cell(static_cast<int>(0.5 - low->cam_limits()->x),
                               static_cast<int>(0.5 - low->cam_limits()->z)),
              0.2f);

    auto d = bare();
    d->add_wet_source(glm::dvec3(0, 0, 0), 1.0, 10.0);  // will be 50 % through its life
    d->add_wet_source(glm::dvec3(1, 0, 0), 1.0, 25.0);  // 20 %
    d->update(5.0);
    for (int i = 2; i < 16; ++i) d->add_wet_source(glm::dvec3(i, 0, 0), 1.0, 0.05);  // ttl becomes 0.1
    EXPECT_EQ(d->patches().size(), 16u);
    EXPECT_EQ(d->patches()[2].ttl, 0.1);
    // The list is full at 16, so this one forces an eviction. The choice goes by the share of life
    // spent, not by time left: the first patch still has 5 s and the newest ones 0.1 s, yet the
    // first is at 50 % and they are at 0 %.
    d->add_wet_source(glm::dvec3(99, 0, 0), 1.0, 20.0);
    ASSERT_EQ(d->patches().size(), 16u);
    EXPECT_EQ(d->patches()[0].p.x, 1);  // the half-spent one went
    EXPECT_EQ(d->patches().back().p.x, 99);
}

}  // namespace
}  // namespace zk
