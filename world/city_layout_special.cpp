// The emergency district and the harbour: the base district's pattern (road map on the 12 m grid,
// road pieces, buildings on the plots, a street pass, set pieces) with riot litter in place of
// trees and the staged scene, burning heaps, a set-dressing record with its obstacles and, in the
// harbour, dressing extras numbered as buildings.
#include <cmath>
#include <tuple>

#include "world/city_layout.h"

namespace zk {

namespace {

// The E_ tables feed _grid_emergency and the H_ tables feed _grid_harbour. Names are picked with
// random draws, so adding, removing or reordering one can change which pieces an unchanged seed
// gives.
const char* const E_MODERN[] = {
    "office_block_6f",   "apartment_modern_7f", "mixed_use_4f", "apartment_plaster_3f",
    "corner_rounded_4f", "apartment_brick_5f",  "tower_8f_b"};
const char* const E_OLD[] = {"old_brick_house",    "old_brick_house_b",    "old_brick_house_c",
                             "apartment_stone_4f", "apartment_stone_4f_b", "apartment_stone_4f_c",
                             "corner_building_3f", "corner_building_3f_b", "shops_row_2f_c"};
const char* const E_LOW[] = {"shops_row_2f",    "shops_row_2f_b",    "shops_row_2f_c",
                             "old_brick_house", "old_brick_house_b", "old_brick_house_c"};
const char* const E_RIOT[] = {
    "unrest_over_01",    "unrest_over_02",    "unrest_over_03",    "unrest_over_04",    "unrest_over_06",
    "unrest_over_08",    "unrest_over_10",    "unrest_over_12",    "unrest_debris_01",  "unrest_debris_02",
    "unrest_debris_08",  "unrest_debris_10",  "unrest_clutter_01", "unrest_clutter_04", "unrest_clutter_05",
    "unrest_clutter_06", "unrest_clutter_10", "unrest_clutter_11"};
const char* const E_LITTER[] = {"unrest_debris_03", "unrest_debris_05", "unrest_debris_11",
                                "unrest_debris_12", "unrest_fire_11",   "cardboard_debris"};
const char* const E_CARS[] = {"sedan",          "sedan_dark", "taxi",      "hatchback", "hatchback_red",
                              "hatchback_blue", "suv_black",  "suv_white", "van",       "pickup_white"};

const char* const H_QUARTER[] = {"apartment_stone_4f", "apartment_stone_4f_b", "mixed_use_4f",
                                 "corner_building_3f", "corner_building_3f_c", "shops_row_2f",
                                 "shops_row_2f_b",     "apartment_plaster_3f"};
const char* const H_OLD[] = {"old_brick_house",      "old_brick_house_b",    "old_brick_house_c",
                             "apartment_stone_4f_c", "corner_building_3f_b", "shops_row_2f_c"};
const char* const H_RIOT[] = {"unrest_clutter_01", "unrest_clutter_02", "unrest_clutter_06",
                              "unrest_clutter_11", "unrest_clutter_05", "unrest_over_01",
                              "unrest_over_02",    "unrest_over_08",    "unrest_debris_02",
                              "unrest_debris_10",  "unrest_debris_08"};
const char* const H_LITTER[] = {"unrest_debris_03", "unrest_debris_12", "unrest_debris_05", "unrest_fire_11",
                                "cardboard_debris"};
const char* const H_CARS[] = {"sedan", "sedan_dark", "taxi",         "hatchback", "hatchback_blue",
                              "van",   "pickup",     "pickup_white", "minibus"};
const char* const H_QUAY[] = {"unrest_clutter_01", "unrest_clutter_11", "unrest_clutter_06"};
const char* const H_SHRUBS[] = {"small_shrub", "dry_shrub", "weed_cluster"};

// X of the quay edge in metres. dressing.qx, the ferry and the obstacle that closes the water
// derive from it, and District::minimap_image paints water from 1.2 m beyond it. The container
// rows, cranes and quay clutter use literal x values and would not follow a change.
constexpr double QX = 30.0;

// The array reference lets N be deduced, so a table can grow without a separate count. Tail names
// go after the table's own and duplicates are kept, so a kind present in both has two entries.
template <size_t N>
std::vector<std::string> list_of(const char* const (&names)[N], const std::vector<std::string>& tail = {}) {
    std::vector<std::string> out(names, names + N);
    out.insert(out.end(), tail.begin(), tail.end());
    return out;
}

}  // namespace

// Handles one side of one straight cell with two independent chances, first for a riot prop, then
// for litter. Both deciding draws happen on each call, while the inner draws happen only if the
// chance comes up, so changing a chance shifts the random sequence for what follows. Each draw has
// its own local because C++ leaves the evaluation order of function arguments unspecified; several
// rnd() calls in one argument list could give different layouts on different compilers.
void CityLayout::_riot_litter(bool along_z, double x, double z, int side, double riot_chance,
                              std::span<const char* const> riots, double litter_chance,
                              std::span<const char* const> litters) {
    // Riot props stand on the sidewalk outside the keep-clear zone.
    const double d_riot = rnd();
    if (d_riot < riot_chance) {
        const double d_d = rnd();
        // Draws of 0.9 along and 0.5 across give d = 3.6 and o = 5.0, which side -1 mirrors to
        // -5.0. The band from 4.5 to 5.5 stays on the road side of the shrubs, which stand at 5.7.
        const double d = (d_d - 0.5) * 9;
        const double d_o = rnd();
        const double o = 4.5 + d_o * 1.0;
        const V2 p = _spot(along_z, x, z, d, o * side);
        // A true result rejects the spot. The test comes before the pick and the scale draw, so a
        // rejected prop spends fewer draws than a placed one, and altering the keep-clear zone
        // shifts later placements.
        if (!_clear_wide(p.x, p.y)) {
            const std::string prop = pick(riots);
            const double d_s = rnd();
            spr(prop, p.x, p.y, 0.85 + d_s * 0.3);
        }
    }
    // Litter lies on the roadway (base height 0.02) or on the sidewalk.
    const double d_litter = rnd();
    if (d_litter < litter_chance) {
        const double d_d = rnd();
        const double d = (d_d - 0.5) * 10;
        const double d_o = rnd();
        const double o = 1 + d_o * 4.4;
        const std::string litter = pick(litters);
        const V2 p = _spot(along_z, x, z, d, o * side);
        const double d_s = rnd();
        // The offset across the street decides the height: a draw of 0.5 gives o = 3.2, below 3.9,
        // so the piece gets 0.02, while 0.9 gives 4.96 and an empty optional, which leaves the
        // base height to spr.
        spr(litter, p.x, p.y, 0.8 + d_s * 0.5, o < 3.9 ? std::optional<double>(0.02) : std::nullopt);
    }
}

// The steps depend on each other. The road map must be complete before the plots are taken, since
// building fronts are chosen from its codes; the dressing tiles need the road pieces already in
// roads; and the container and planter obstacles are read back from the dressing record.
void CityLayout::_grid_emergency() {
    // The fixed seed ties the random placements to the order of draws, so a draw added or dropped
    // further down changes what is placed after it.
    _seed.set_seed(23);

    // Road map.
    for (int x = -48; x <= 48; x += 12)
        for (int z : {-24, 12, 36, 60}) road_map.set(key(x, z), "x");
    for (int x : {-48, 48})
        for (int z = -12; z <= 48; z += 12)
            if (!road_map.has(key(x, z))) road_map.set(key(x, z), "z");
    for (int z = 24; z <= 84; z += 12)
        if (!road_map.has(key(0, z))) road_map.set(key(0, z), "z");
    for (int z : {12, 36, 60}) road_map.set(key(0, z), "x+");
    for (int x : {-48, 48})
        for (int z : {-24, 12, 36, 60}) road_map.set(key(x, z), "x+");
    road_map.set(key(0, -24), "t+");
    for (const auto& [px, pz] :
         {std::pair{-12, -12}, {0, -12}, {12, -12}, {-12, 0}, {0, 0}, {12, 0}, {-24, 0}, {24, 0}})
        road_map.set(key(px, pz), "p");

    // Road pieces.
    for (const auto& [k, code] : road_map.cells()) {
        const auto [x, z] = xz(k);
        if (code == "p")
            put("plaza_tile", x, z, 0.0);
        else if (code == "x+")
            put("road_intersection", x, z, 0.0);
        else if (code == "t+")
            put("road_t_junction", x, z, -PI / 2);
        else if (code == "z")
            put(z == 24 ? "road_crosswalk" : "road_straight", x, z, 0.0);
        else if (code == "x")
            put(std::abs(x) == 12 ? "road_crosswalk" : "road_straight", x, z, PI / 2);
    }

    // Buildings on the plots; the two landmarks stand at fixed places and take no draw.
    const std::vector<std::string> low = list_of(E_LOW);
    const std::vector<std::string> old = list_of(E_OLD, low_gen());
    const std::vector<std::string> modern = list_of(E_MODERN, _gen);
    for (const auto& [x, z] : _plots(-60, 60, -36, 84)) {
        const std::string k = key(x, z);
        if (k == "-24,-12") {
            put("hospital", -23.9, -12, 0.0);
            continue;
        }
        if (k == "24,-12") {
            put("telecom_center", 24.4, -12, -PI / 2);
            continue;
        }
        // These are unit steps towards the adjoining road cells, with z held in the y member.
        // front() needs at least one entry, so a plot that touches no road must not reach this
        // line.
        const std::vector<V2> near = _road_neighbours(x, z);
        V2 f = near.front();
        bool found = false;
        // A plaza neighbour wins over a street: plot (-36, 0) touches plaza cell (-24, 0), so f
        // becomes (1, 0) although streets adjoin it too. Failing that, the first neighbour in the
        // z direction is taken, and with neither the first in the list stays.
        for (const V2& n : near) {
            if (road_map.code(key(x + static_cast<int>(n.x) * 12, z + static_cast<int>(n.y) * 12)) == "p") {
                f = n;
                found = true;
                break;
            }
        }
        if (!found) {
            for (const V2& n : near) {
                if (n.x == 0) {
                    f = n;
                    break;
                }
            }
        }
        // The order of the tests matters. Plots at z = 24 with |x| up to 36 are low, the others
        // from z = 24 on are old, and smaller z is modern; testing z >= 24 first would leave low
        // unused.
        const std::vector<std::string>& kinds = z == 24 && std::abs(x) <= 36 ? low : z >= 24 ? old : modern;
        const std::string& kind = pick(kinds);
        // The centre moves 0.4 m back from the road it faces, and yaw 0 looks along +z. For plot
        // (-36, 0) with f = (1, 0) this gives centre (-36.4, 0) and yaw PI/2.
        put(kind, x - 0.4 * f.x, z - 0.4 * f.y, std::atan2(f.x, f.y));
    }

    // Street pass over the straight cells.
    for (const auto& [k, code] : road_map.cells()) {
        if (code != "z" && code != "x") continue;
        const auto [cx, cz] = xz(k);
        const double x = cx, z = cz;
        const bool along_z = code == "z";
        // Takes across before along, the reverse of the order _spot expects.
        auto at_side = [&](double across, double along) { return _spot(along_z, x, z, along, across); };

        _lamps(x, z, along_z);

        const double d_car = rnd();
        if (d_car < 0.5) {
            const std::string car = pick(E_CARS);
            const double d_side = rnd();
            const int side = d_side < 0.5 ? -1 : 1;
            const double d_offset = rnd();
            const double offset = (d_offset - 0.5) * 6;
            const V2 p = at_side(2.55 * side, offset);
            // Model, side and offset are drawn before this test, so a refused car uses as many
            // draws as a parked one. The street at z = -24 gets no random cars; police vehicles
            // and an ambulance are put there by hand below.
            if (!_clear_wide(p.x, p.y) && cz != -24) put(car, p.x, p.y, _car_yaw(along_z, side));
        }

        const bool riot = z >= 12;
        for (int side : {-1, 1}) {
            const double d_shrub = rnd();
            if (d_shrub < 0.5) {
                const double d_d = rnd();
                const double d = (d_d - 0.5) * 9;
                const double d_kind = rnd();
                const char* shrub = d_kind < 0.6 ? "dry_shrub" : "small_shrub";
                const V2 p = at_side(5.7 * side, d);
                const double d_s = rnd();
                spr(shrub, p.x, p.y, 0.8 + d_s * 0.4);
            }
            if (!riot) continue;

            _riot_litter(along_z, x, z, side, 0.7, E_RIOT, 0.8, E_LITTER);
        }
    }

    // Set pieces around the hospital plaza.
    for (double x : {-15.5, -12.5, 12.5, 15.5}) put("jersey_barrier", x, 5.2);
    put("crowd_barrier", -12, -16, 0.35);
    put("crowd_barrier", -12, -7.2, -0.35);
    put("crowd_barrier", 12, -16.4, -0.35);
    put("crowd_barrier", 12, -7.6, 0.35);
    for (double x : {-15.0, -12.5, -10.0, 10.0, 12.5, 15.0}) put("bollard", x, -17.6);
    put("bench", -3.6, -11.6, PI / 2);
    put("bench", 3.6, -11.6, -PI / 2);
    for (const auto& [lx, lz] :
         {std::pair{-17.0, 5.4}, {17.0, 5.4}, {-17.0, -17.4}, {17.0, -17.4}, {0.0, -17.4}})
        put("street_lamp", lx, lz);
    put("ambulance", -19.8, -11.8);
    put("ambulance", -27, -0.8, 0.06);
    put("ambulance", -22.6, 0.6, -0.05);
    put("ambulance", -30, -26.55, PI / 2);
    put("police_car", 9, -26.5, -PI / 2);
    put("police_pickup", -12, -26.5, PI / 2);
    put("traffic_cone", 5.5, -21.4);
    put("traffic_cone", 6.6, -21.9);
    put("traffic_cone", -6, -21.6);

    // Dressing record.
    dressing.containers = {{24.2, -3.4, 0.0, 0}, {24.2, -0.6, 0.0, 0}, {21.4, 3.6, PI / 2, 0}};
    // The mast's obstacle further down repeats 28.4 and 3.4 as literals, so both places must
    // change together.
    dressing.mast = glm::dvec3(28.4, 0.16, 3.4);
    // Junctions are left out. The third field is true for pieces running along z, which were put
    // at a yaw of exactly 0.0, while those along x got PI/2.
    for (const LayoutRoad& r : roads)
        if (r.id == "road_straight" || r.id == "road_crosswalk")
            dressing.tiles.push_back({r.x, r.z, r.rot == 0.0});
    dressing.planters = {{-9, -9, 0, 5.5}, {9, -9, 0, 5.5},     {-9, 2.6, 0, 5.5},
                         {9, 2.6, 0, 5.5}, {-5, -15.6, 0, 3.6}, {5, -15.6, 0, 3.6}};
    dressing.snow = true;
    dressing.mountains = true;

    // Dressing obstacles, none a building.
    for (const LayoutDressing::Container& c : dressing.containers)
        obstacles.push_back({c.x, c.z, 3.1, 1.25, std::cos(c.yaw), std::sin(c.yaw), false, false});
    obstacles.push_back({28.4, 3.4, 0.95, 0.95, 1.0, 0.0, false, false});
    for (const LayoutDressing::Planter& p : dressing.planters)
        obstacles.push_back(
            {p.x, p.z, p.length / 2 + 0.1, 0.72, std::cos(p.yaw), std::sin(p.yaw), false, false});

    // The third field is a prop name or nullptr, so whatever reads these entries has to allow for
    // null.
    _fires({{-14, 17.2, "unrest_clutter_02", 0.75, 0.9},
            {17.5, 7.2, "unrest_over_02", 0.6, 0.8},
            {-4.7, 40, "unrest_clutter_02", 0.75, 0.9},
            {4.6, 55, "unrest_clutter_05", 0.6, 0.85},
            {-30, 12.6, nullptr, 0.15, 1.15},
            {30, 36.6, nullptr, 0.15, 1.0}},
           0.02);
}

// Follows the same order of steps as _grid_emergency, with the buildings on the negative x side
// and plaza tiles at x = 12 and 24. The crane and ferry entries must come last because their
// numbers continue from the size of buildings.
void CityLayout::_grid_harbour() {
    _seed.set_seed(57);

    // Road map.
    for (int z = -36; z <= 96; z += 12) road_map.set(key(0, z), "z");
    for (int x : {-48, -36, -24, -12})
        for (int z : {-24, 36, 72}) road_map.set(key(x, z), "x");
    for (int z = -12; z <= 96; z += 12)
        if (!road_map.has(key(-48, z))) road_map.set(key(-48, z), "z");
    // These codes replace straight ones, so they have to be set after them. At x = 0 a street
    // arrives from -x while the +x neighbour is plaza, hence a T junction.
    for (int z : {-24, 36, 72}) {
        road_map.set(key(0, z), "tw");
        road_map.set(key(-48, z), "x+");
    }
    for (int z = -36; z <= 96; z += 12)
        for (int x : {12, 24}) road_map.set(key(x, z), "p");

    // Road pieces.
    for (const auto& [k, code] : road_map.cells()) {
        const auto [x, z] = xz(k);
        if (code == "p")
            put("plaza_tile", x, z, 0.0);
        else if (code == "x+")
            put("road_intersection", x, z, 0.0);
        else if (code == "tw")
            put("road_t_junction", x, z, PI);
        else if (code == "z")
            put(z == -12 || z == 24 || z == 60 ? "road_crosswalk" : "road_straight", x, z, 0.0);
        else if (code == "x")
            put(x == -12 ? "road_crosswalk" : "road_straight", x, z, PI / 2);
    }

    // Buildings on the plots west of the avenue; three landmarks stand at fixed places.
    const std::vector<std::string> quarter = list_of(H_QUARTER);
    const std::vector<std::string> old = list_of(H_OLD, low_gen());
    for (const auto& [x, z] : _plots(-60, -12, -36, 96)) {
        const std::string k = key(x, z);
        if (k == "-12,-12" || k == "-12,12" || k == "-12,48") {
            const char* piece = k == "-12,-12" ? "gov_building" : k == "-12,12" ? "restaurant" : "bank";
            // The x of -12.4 and yaw PI/2 match what the general rule below gives for a plot at x
            // = -12 with f = (1, 0). Leaving the loop pass before pick means a landmark takes no
            // draw.
            put(piece, -12.4, z, PI / 2);
            continue;
        }
        const std::vector<V2> near = _road_neighbours(x, z);
        V2 f = near.front();
        // A road on the +x side is preferred, so plots at x = -12 face the avenue. Plot (-36, 24)
        // has none there and keeps the first neighbour in the list.
        for (const V2& n : near) {
            if (n.x > 0) {
                f = n;
                break;
            }
        }
        const std::string& kind = z >= 36 ? pick(old) : pick(quarter);
        put(kind, x - 0.4 * f.x, z - 0.4 * f.y, std::atan2(f.x, f.y));
    }

    // Street pass over the straight cells.
    for (const auto& [k, code] : road_map.cells()) {
        if (code != "z" && code != "x") continue;
        const auto [cx, cz] = xz(k);
        const double x = cx, z = cz;
        const bool along_z = code == "z";
        auto at_side = [&](double across, double along) { return _spot(along_z, x, z, along, across); };

        _lamps(x, z, along_z);

        // Cars on the roads along z park on their -x side.
        const double d_car = rnd();
        if (d_car < 0.5) {
            const std::string car = pick(H_CARS);
            int side = -1;
            // Only streets along x draw a side, so a car there costs one draw more than a car on a
            // road along z.
            if (!along_z) {
                const double d_side = rnd();
                side = d_side < 0.5 ? -1 : 1;
            }
            const double d_offset = rnd();
            const double offset = (d_offset - 0.5) * 6;
            const V2 p = at_side(2.55 * side, offset);
            // The z limit excludes one straight cell, the avenue's at z = -36.
            if (!_clear_wide(p.x, p.y) && cz > -30) put(car, p.x, p.y, _car_yaw(along_z, side));
        }

        const bool riot = z >= 12;
        for (int side : {-1, 1}) {
            const double d_shrub = rnd();
            if (d_shrub < 0.4) {
                const double d_d = rnd();
                const double d = (d_d - 0.5) * 9;
                const std::string shrub = pick(H_SHRUBS);
                const V2 p = at_side(5.7 * side, d);
                const double d_s = rnd();
                spr(shrub, p.x, p.y, 0.8 + d_s * 0.4);
            }
            if (!riot) continue;

            _riot_litter(along_z, x, z, side, 0.6, H_RIOT, 0.7, H_LITTER);
        }
    }

    // Set pieces at the gate.
    put("jersey_barrier", -7.4, -14.2, PI / 2);
    put("jersey_barrier", 7.2, -14.2, PI / 2);
    put("bollard", -5.2, -16.4);
    put("bollard", -5.2, -19.6);

    // Container stacks, two per row.
    for (const auto& [z, a, b] : {std::tuple{-30.0, 2, 1},
                                  {-23.4, 1, 2},
                                  {2.5, 3, 2},
                                  {9.1, 2, 3},
                                  {15.7, 1, 2},
                                  {28.5, 2, 1},
                                  {35.1, 3, 2}}) {
        dressing.containers.push_back({13.8, z, PI / 2, a});
        dressing.containers.push_back({16.6, z, PI / 2, b});
    }

    // Quay clutter, every 3.2 m along the quay.
    for (int i = 0; i < 24; ++i) {
        // z0 runs from -32 to 41.6. A skipped spot spends one draw, a filled one also those for
        // kind, x, z and scale. The x values lie between 24 and 27.5, short of the quay edge.
        const double z0 = -32 + 3.2 * i;
        const double d_here = rnd();
        if (d_here >= 0.55) continue;
        const std::string k = pick(H_QUAY);
        const double d_x = rnd();
        const double d_z = rnd();
        const double d_s = rnd();
        spr(k, 24 + d_x * 3.5, z0 + d_z, 0.9 + d_s * 0.3);
    }

    // Dressing record.
    dressing.qx = QX;
    dressing.cranes = {{22.5, 22, 22, 0.55}, {23, 82, 24, 0.7}};
    dressing.terminal = LayoutDressing::Terminal{19, 64, 18, 14, 9};
    // 6.5 is half of the 13 that follows, so the near side lies 1.4 m beyond the quay edge and the
    // centre at x = 37.9.
    dressing.ferry = LayoutDressing::Ferry{QX + 1.4 + 6.5, 92, 13, 50};
    dressing.gate = LayoutDressing::Gate{-6.8, -17, 6.2};
    dressing.water = true;

    // Dressing obstacles; only the terminal counts as a building.
    for (const LayoutDressing::Container& c : dressing.containers)
        obstacles.push_back({c.x, c.z, 3.1, 1.28, std::cos(c.yaw), std::sin(c.yaw), false, false});
    // Four small blocks per crane instead of one large one leave the ground between them open, 6.1
    // m from block to block.
    for (const LayoutDressing::Crane& c : dressing.cranes)
        for (const auto& [ox, oz] : {std::pair{-3.5, -3.5}, {3.5, -3.5}, {-3.5, 3.5}, {3.5, 3.5}})
            obstacles.push_back({c.x + ox, c.z + oz, 0.45, 0.45, 1.0, 0.0, false, false});
    const LayoutDressing::Terminal& t = *dressing.terminal;
    // Half extents are 9.3 and 7.3, a margin of 0.3 m around the 18 by 14 footprint. The building
    // flag makes the minimap draw it.
    obstacles.push_back({t.x, t.z, t.w / 2 + 0.3, t.d / 2 + 0.3, 1.0, 0.0, true, false});
    obstacles.push_back({dressing.gate->x, dressing.gate->z, 1.4, 1.3, 1.0, 0.0, false, false});
    // Spans x from 30 to 36, starting right at the quay edge, and z from -110 to 170, well past
    // both ends of the road map.
    obstacles.push_back({QX + 3, 30, 3.0, 140, 1.0, 0.0, false, false});  // closes the water side

    _fires({{-5, 52, "unrest_clutter_02", 0.75, 0.9},
            {5.2, 66, "unrest_clutter_01", 0.9, 0.85},
            {9.5, 31, nullptr, 0.15, 1.05}},
           0.15);

    // The cranes and the ferry, numbered after every kit building.
    for (size_t i = 0; i < dressing.cranes.size(); ++i) {
        // Numbers start at 1 and the size is read before the push: with 40 buildings present, the
        // cranes get 41 and 42 and the ferry 43.
        const int bid = static_cast<int>(buildings.size()) + 1;
        buildings.push_back(
            {"crane" + std::to_string(i), bid, dressing.cranes[i].x, dressing.cranes[i].z, 0.0, true});
    }
    buildings.push_back(
        {"ferry", static_cast<int>(buildings.size()) + 1, dressing.ferry->x, dressing.ferry->z, 0.0, true});
}

}  // namespace zk
