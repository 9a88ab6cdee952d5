// The base district: a central avenue along z, cross streets at z = -24 and 24, short side streets
// at x = -24 and 24, seven landmarks (the buildings of sites A, B and C among them), generic
// buildings on every other plot, parked cars, trees and greenery, street props and a staged police
// scene on the avenue. No street fires.
#include <array>
#include <cmath>

#include "world/city_layout.h"

namespace zk {

namespace {

// A piece placed with its landmark. lx and lz are turned by the landmark's yaw, so the set keeps
// its shape whichever road the landmark faces.
struct Extra {
    const char* id;
    double lx, lz, yaw;
};

// Binds one plot to a fixed piece. The cell text must equal what key() returns for a plot that
// _plots() yields, since the recipe finds landmarks by string comparison while scanning plots.
struct Landmark {
    const char* cell;
    const char* piece;
    int fx, fz;                 // the road it faces
    double shift_x, shift_z;    // extra shift of its position
    // The covered cell is withheld from the plot scan, so no generic building lands there. The
    // military base needs this: its shift of 6 puts it at x = 18, halfway between cells 12 and 24.
    const char* covers;         // a further cell it takes, or nullptr
    std::vector<Extra> extras;  // offsets in the landmark's own frame, yaw added to its yaw
};

const std::vector<Landmark>& landmarks() {
    static const std::vector<Landmark> table{
        {"-12,-12", "gov_building", 1, 0, 0, 0, nullptr, {}},
        {"-12,-36", "telecom_center", 1, 0, 0, 0, nullptr, {}},
        {"12,-36", "military_base", 0, 1, 6, 0, "24,-36", {}},
        {"-12,12", "hospital", 1, 0, 0, 0, nullptr, {{"ambulance", 4.15, 0.2, 0.0}}},
        {"12,12", "bank", 0, 1, 0, 0, nullptr, {}},
        {"-12,36", "restaurant", 1, 0, 0, 0, nullptr, {}},
        {"12,0",
         "city_square",
         -1,
         0,
         0,
         0,
         nullptr,
         {{"bench", -4.4, -1.4, PI / 2},
          {"bench", 4.4, -1.4, -PI / 2},
          {"bench", -4.4, 1.6, PI / 2},
          {"bench", 4.4, 1.6, -PI / 2},
          {"planter_tree", -4.4, -4.4, 0.0},
          {"planter_tree", 4.4, -4.4, 0.7},
          {"street_lamp", -5.3, 5.2, 0.0},
          {"street_lamp", 5.3, 5.2, 0.0},
          {"bollard", -2.5, 5.7, 0.0},
          {"bollard", 0.0, 5.7, 0.0},
          {"bollard", 2.5, 5.7, 0.0}}},
    };
    return table;
}

// Plots that draw from the low kinds. A landmark cell such as "12,0" gets that far only if put()
// returns false for its landmark.
const char* const LOW_CELLS[] = {"12,-12", "24,-12", "36,-12", "12,0", "24,0"};

// Repeats act as weights in pick(): taxi holds 2 of 14 entries. Order matters too, because a draw
// v selects entry floor(v * 14).
const char* const CARS[] = {"sedan",         "sedan_dark",     "taxi",      "taxi",      "hatchback",
                            "hatchback_red", "hatchback_blue", "suv_black", "suv_white", "van",
                            "pickup",        "pickup_white",   "minibus",   "motorbike"};
// Drawing plane_tree (3 of 5) leads to further draws for leaves and branches, so editing this list
// can shift everything drawn later in the main stream.
const char* const SIDE_TREES[] = {"plane_tree", "plane_tree", "plane_tree", "young_street_tree",
                                  "cypress_tree"};
// Same two names as WEEDS in the opposite order. A draw of 0.2 gives grass_clump here and
// weed_cluster there, so merging the lists would change the layout.
const char* const CLUMPS[] = {"grass_clump", "weed_cluster"};
const char* const WEEDS[] = {"weed_cluster", "grass_clump"};
const char* const PROPS[] = {"bench", "planter_tree", "planter_tree", "dumpster", "bollard", "tire_stack"};

// Circles around the staged vehicles, where no parked car may stand: x, z, radius.
constexpr std::array<std::array<double, 3>, 8> STAGED{{{-2.6, -16.5, 5.5},
                                                       {-2.6, -40, 5.5},
                                                       {-2.3, 22.5, 5.5},
                                                       {1.8, 16.5, 5.5},
                                                       {1.6, -8.5, 5.5},
                                                       {2.55, 44, 9},
                                                       {-15, 26.55, 7.5},
                                                       {15, -26.55, 7}}};

// Tests a parked car's centre against the circles. Their centres repeat the literal positions of
// the vehicles put at the end of the recipe, so moving such a vehicle means moving its circle as
// well.
bool in_staged_circle(V2 p, bool minibus) {
    for (const auto& c : STAGED) {
        // A minibus gets 1.5 more clearance, so a 5.5 circle counts as 7 for it.
        const double r = c[2] + (minibus ? 1.5 : 0.0);
        if (distance(p, V2(c[0], c[1])) < r) return true;
    }
    return false;
}

// Builds a weighted list for pick(): 24 entries from the names with _b and _c variants, 9 plain
// ones, then each generated house twice. With 10 generated houses there are 53 entries, and each
// house has 2 chances in 53. A change in length or order remaps the draws.
std::vector<std::string> building_kinds(const std::vector<std::string>& gen) {
    std::vector<std::string> kinds;
    for (const char* n : {"apartment_stone_4f", "apartment_stone_4f", "shops_row_2f", "shops_row_2f",
                          "corner_building_3f", "old_brick_house", "old_brick_house", "tower_8f"}) {
        kinds.emplace_back(n);
        kinds.push_back(std::string(n) + "_b");
        kinds.push_back(std::string(n) + "_c");
    }
    for (const char* n :
         {"apartment_brick_5f", "apartment_brick_5f", "apartment_plaster_3f", "apartment_plaster_3f",
          "apartment_modern_7f", "mixed_use_4f", "mixed_use_4f", "office_block_6f", "corner_rounded_4f"})
        kinds.emplace_back(n);
    kinds.insert(kinds.end(), gen.begin(), gen.end());
    kinds.insert(kinds.end(), gen.begin(), gen.end());
    return kinds;
}

}  // namespace

// Works in a fixed order: road codes, road pieces, plots, street dressing, staged scene. Plots and
// street dressing share the main stream, so one draw added or dropped early changes everything
// drawn after it.
void CityLayout::_grid_base() {
    _seed.set_seed(7);

    // Road map.
    for (int z = -48; z <= 60; z += 12) road_map.set(key(0, z), "z");
    // Runs after the avenue loop so that (0, -24) and (0, 24) are re-coded from "z" to "x+". They
    // keep their place among the avenue cells, which matters because the street pass draws in that
    // order.
    for (int z : {-24, 24})
        for (int x = -36; x <= 36; x += 12) road_map.set(key(x, z), x == 0 ? "x+" : "x");
    for (int x : {-24, 24}) {
        for (int z : {-12, 0, 12}) road_map.set(key(x, z), "z");
        // Overrides the "x" set by the cross-street loop, so this loop must come later. The side
        // street meets z = 24 from the -z side and z = -24 from the +z side, hence two codes with
        // opposite yaws.
        road_map.set(key(x, 24), "t-");
        road_map.set(key(x, -24), "t+");
    }

    // Road pieces.
    for (const auto& [k, code] : road_map.cells()) {
        const auto [x, z] = xz(k);
        if (code == "x+")
            put("road_intersection", x, z, 0.0);
        else if (code == "t-")
            put("road_t_junction", x, z, PI / 2);
        else if (code == "t+")
            put("road_t_junction", x, z, -PI / 2);
        else if (code == "z")
            put(z == 0 || z == 36 || z == -36 ? "road_crosswalk" : "road_straight", x, z, 0.0);
        else if (code == "x")
            put(std::abs(x) == 12 ? "road_crosswalk" : "road_straight", x, z, PI / 2);
    }

    // Buildings on the plots.
    const std::vector<std::string> kinds = building_kinds(_gen);
    std::vector<std::string> low_kinds{"shops_row_2f",    "shops_row_2f_b",    "shops_row_2f_c",
                                       "old_brick_house", "old_brick_house_b", "apartment_plaster_3f"};
    for (const std::string& g : low_gen()) low_kinds.push_back(g);
    std::vector<std::string> covered;
    for (const Landmark& lm : landmarks())
        if (lm.covers) covered.emplace_back(lm.covers);

    // The scan order decides which plot gets which draw. A generic plot uses one main draw and a
    // placed landmark none, so a landmark that put() refuses shifts all later picks.
    for (const auto& [x, z] : _plots(-48, 48, -60, 72, covered)) {
        const std::string k = key(x, z);
        const Landmark* lm = nullptr;
        for (const Landmark& l : landmarks())
            if (k == l.cell) lm = &l;

        V2 f;
        V2 shift(0, 0);
        if (lm) {
            f = V2(lm->fx, lm->fz);
            shift = V2(lm->shift_x, lm->shift_z);
        } else {
            const std::vector<V2> near = _road_neighbours(x, z);
            // front() relies on _plots() returning only cells with at least one road neighbour.
            f = near.front();
            for (const V2& n : near) {
                // A step along x that reaches x = 0 means the avenue, which wins over any other
                // road. Plot (12, -12) also touches roads at x = 24 and z = -24 but faces (-1, 0).
                // The y of V2 holds the z step.
                if (n.y == 0 && x + static_cast<int>(n.x) * 12 == 0) {
                    f = n;
                    break;
                }
            }
        }
        // Sets the building back 0.4 from the road it faces: plot (12, -12) facing (-1, 0) gives
        // bx = 12.4.
        const double bx = x - 0.4 * f.x + shift.x, bz = z - 0.4 * f.y + shift.y;
        // The front faces (sin ry, cos ry), so atan2 takes the x step first; (1, 0) gives PI / 2.
        const double ry = std::atan2(f.x, f.y);

        if (lm && put(lm->piece, bx, bz, ry)) {
            const double c = std::cos(ry), s = std::sin(ry);
            // Same rotation as for obstacle boxes. The hospital stands at (-12.4, 12) with yaw PI
            // / 2, so its ambulance at local (4.15, 0.2) lands at (-12.2, 7.85).
            for (const Extra& e : lm->extras)
                put(e.id, bx + e.lx * c + e.lz * s, bz - e.lx * s + e.lz * c, ry + e.yaw);
            continue;
        }
        bool low = false;
        for (const char* lc : LOW_CELLS) low = low || k == lc;
        // One draw is made whichever list is used, so the low choice doesn't shift the stream. The
        // reference points into a list that outlives it.
        const std::string& kind = low ? pick(low_kinds) : pick(kinds);
        put(kind, bx, bz, ry);
    }

    // Street pass.
    for (const auto& [k, code] : road_map.cells()) {
        const auto [cx, cz] = xz(k);
        const double x = cx, z = cz;
        if (code == "x+") {
            put("traffic_light", x + 5.6, z - 5.8, 0.0);
            put("traffic_light", x - 5.6, z + 5.8, PI);
            continue;
        }
        // T-junctions get no lamps, cars, greenery or props, and use no draws.
        if (code != "z" && code != "x") continue;
        const bool along_z = code == "z";
        // Takes the distance from the centre line first, then the distance along the road; _spot()
        // expects them the other way round.
        auto at_side = [&](double across, double along) { return _spot(along_z, x, z, along, across); };

        _lamps(x, z, along_z);

        // Parked car.
        const double d_car = rnd();
        if (d_car < 0.55) {
            const std::string car = pick(CARS);
            const double d_side = rnd();
            const int side = d_side < 0.5 ? -1 : 1;
            const double d_offset = rnd();
            // Gives up to 3 either way along the road, but only 1 for a minibus: a draw of 0.9
            // yields 2.4 or 0.8.
            const double offset = (d_offset - 0.5) * (car == "minibus" ? 2.0 : 6.0);
            const V2 p = at_side(2.55 * side, offset);
            // Tested after all the car's draws, so a rejected car leaves the stream as an accepted
            // one would.
            if (!_clear_base(p.x, p.y) && !in_staged_circle(p, car == "minibus"))
                put(car, p.x, p.y, _car_yaw(along_z, side));
        }

        for (int side : {-1, 1}) {
            // Tree with grass at its foot, leaves and a fallen branch under plane trees.
            const double d_tree_off = rnd();
            // Trees on the two sides are staggered: -3.2 to -2.0 along the road on the negative
            // side, 2.0 to 3.2 on the other.
            const double offset = (side < 0 ? -2.6 : 2.6) + (d_tree_off - 0.5) * 1.2;
            const V2 tp = at_side(4.75 * side, offset);
            // Unlike the car test, this one comes before the remaining draws. In the clear zone a
            // tree uses only its offset draw, so resizing the zone alters everything that follows.
            if (!_clear_base(tp.x, tp.y)) {
                const double d_tree = rnd();
                if (d_tree < (side < 0 ? 0.8 : 0.45)) {
                    const std::string tree =
                        side > 0 ? std::string("young_street_tree") : std::string(pick(SIDE_TREES));
                    const bool plane = tree == "plane_tree";
                    const double d_scale = rnd();
                    // Only records a spot. Blocked spots are dropped in the sprite pass after the
                    // recipe, so obstacles put later still count.
                    spr(tree, tp.x, tp.y, 0.85 + d_scale * (plane ? 0.35 : 0.3));
                    for (int i = 0; i < 2; ++i) {
                        const double d_d = rnd();
                        const double d = (d_d - 0.5) * 0.9;
                        const double d_a = rnd();
                        const double a = (d_a - 0.5) * 0.5;
                        const std::string clump = pick(CLUMPS);
                        const V2 cp = _spot(along_z, tp.x, tp.y, d, a);
                        const double d_cs = rnd();
                        spr(clump, cp.x, cp.y, 0.8 + d_cs * 0.5);
                    }
                    if (plane) {
                        const double d_leaves = rnd();
                        if (d_leaves < 0.6) {
                            const double d_d = rnd();
                            const double d = (d_d - 0.5) * 1.5;
                            // Moves the leaves 0.2 from the trunk line toward the road, on either
                            // side.
                            const V2 lp = _spot(along_z, tp.x, tp.y, d, -0.2 * side);
                            const double d_ls = rnd();
                            spr("fallen_leaves", lp.x, lp.y, 0.8 + d_ls * 0.5);
                        }
                        const double d_branch = rnd();
                        if (d_branch < 0.12) {
                            const double d_d = rnd();
                            const V2 bp = _spot(along_z, tp.x, tp.y, 1.0 + d_d, 0.0);
                            const double d_bs = rnd();
                            spr("tree_branch", bp.x, bp.y, 0.8 + d_bs * 0.4);
                        }
                    }
                }
            }

            // Shrub.
            const double d_shrub = rnd();
            if (d_shrub < 0.55) {
                const double d_d = rnd();
                const double d = (d_d - 0.5) * 9;
                const double d_kind = rnd();
                const char* shrub = d_kind < 0.7 ? "small_shrub" : "dry_shrub";
                const V2 p = at_side(5.7 * side, d);
                const double d_s = rnd();
                spr(shrub, p.x, p.y, 0.8 + d_s * 0.5);
            }

            // Weeds, twice.
            for (int i = 0; i < 2; ++i) {
                const double d_weed = rnd();
                if (d_weed < 0.5) {
                    const double d_d = rnd();
                    const double d = (d_d - 0.5) * 11;
                    const std::string weed = pick(WEEDS);
                    const V2 p = at_side(4.33 * side, d);
                    const double d_s = rnd();
                    spr(weed, p.x, p.y, 0.6 + d_s * 0.5);
                }
            }

            // Cardboard.
            const double d_card = rnd();
            if (d_card < 0.14) {
                const double d_d = rnd();
                const double d = (d_d - 0.5) * 9;
                const V2 p = at_side(5.3 * side, d);
                const double d_s = rnd();
                spr("cardboard_debris", p.x, p.y, 0.8 + d_s * 0.4);
            }
        }

        // Street prop, facing the road.
        const double d_prop = rnd();
        if (d_prop < 0.6) {
            const std::string prop = pick(PROPS);
            const double d_side = rnd();
            const int side = d_side < 0.5 ? -1 : 1;
            const double d_offset = rnd();
            const double offset = (d_offset - 0.5) * 7;
            const V2 p = at_side(5.0 * side, offset);
            // As with cars, the test follows the draws. Staged circles are not checked here; they
            // hold back parked cars only.
            if (!_clear_base(p.x, p.y)) put(prop, p.x, p.y, _prop_yaw(along_z, side));
        }
    }

    // The staged police scene and the vehicles parked at fixed places.
    put("police_car", 1.6, -8.5, 0.35);
    put("jersey_barrier", -2, -11);
    put("jersey_barrier", 1.4, -12.2, 0.15);
    put("traffic_cone", 3.2, -6.5);
    put("traffic_cone", 3.6, -7.3);
    put("traffic_cone", 0.4, -10.4);
    put("crowd_barrier", -4.6, -4, PI / 2);
    put("crowd_barrier", 4.6, -4, -PI / 2);
    put("car_wreck", 1.8, 16.5, 0.7);
    put("tire_stack", -2.2, 18.4, 0.4);
    put("bus", 2.55, 44);
    // The z values put both trucks 2.55 off the centre lines of the cross streets, the same
    // distance as parked cars: 24 + 2.55 here, -24 - 2.55 for the tow truck.
    put("garbage_truck", -15, 26.55, -PI / 2);
    put("tow_truck", 15, -26.55, PI / 2);
    put("police_pickup", -2.6, -16.5, 0.05);
    put("ambulance", -2.6, -40);
    put("hatchback_wreck", -2.3, 22.5, -0.5);
    put("cinder_blocks_loose", 2.6, 13.8, 1.2);
}

}  // namespace zk
