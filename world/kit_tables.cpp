/*
 * Keeps the kit pieces as one constant row array and derives two JSON objects from it, one with
 * category and size, one with footprints. Both are built together the first time either is asked
 * for, in row order, and are then shared read-only by info, foot and write. A new or changed piece
 * therefore needs an edit in the rows alone, and both tables follow.
 */
#include "world/kit_tables.h"

#include <array>
#include <optional>

#include "engine/core/user_files.h"

namespace zk {

using engine::Json;

namespace {

// One piece as the source for both tables. The third size value is the height, so the order is x,
// z, up rather than x, y, z. The footprint holds a centre offset and half extents: {0, -0.2, 5.0,
// 4.6} blocks x from -5.0 to 5.0 and z from -4.8 to 4.4. It is given separately from the size
// because the two need not agree; street_lamp is 2.6 m deep but blocks only 0.3 m. An empty
// footprint means that the piece blocks nothing.
struct KitRow {
    const char* id;
    std::string_view cat;
    std::array<double, 3> size;                 // width x, depth z, height
    std::optional<std::array<double, 4>> foot;  // ox, oz, hx, hz
};

using F = std::array<double, 4>;
// Short aliases keep each row on one line. They view the KitTables constants, so the category text
// exists in one place and the rows cannot drift from what other code compares against.
constexpr std::string_view B = KitTables::CAT_BUILDING;
constexpr std::string_view S = KitTables::CAT_STREET;
constexpr std::string_view U = KitTables::CAT_FURNITURE;
constexpr std::string_view V = KitTables::CAT_VEHICLE;

// Buildings stand on 12 m plots 0.4 m back from the road, so no footprint reaches past 5.6 m
// from the piece's origin toward its front; the military base spans two plots along x.
const KitRow ROWS[] = {
    // Street pieces: 12 m tiles, walkable, no footprint.
    {"road_straight", S, {12, 12, 0.15}, std::nullopt},
    {"road_crosswalk", S, {12, 12, 0.15}, std::nullopt},
    {"road_intersection", S, {12, 12, 0.15}, std::nullopt},
    {"road_t_junction", S, {12, 12, 0.15}, std::nullopt},
    {"plaza_tile", S, {12, 12, 0.15}, std::nullopt},
    // Landmarks.
    {"gov_building", B, {11.2, 11.2, 16.0}, F{0, 0, 5.5, 5.5}},
    {"telecom_center", B, {10.8, 10.8, 22.0}, F{0, 0, 5.4, 5.4}},
    {"military_base", B, {22.6, 10.6, 9.0}, F{0, -0.2, 11.3, 5.3}},
    {"hospital", B, {10.8, 10.8, 18.0}, F{0, 0, 5.4, 5.4}},
    {"bank", B, {10.4, 10.4, 14.0}, F{0, 0, 5.2, 5.2}},
    {"restaurant", B, {10.0, 9.2, 7.0}, F{0, -0.2, 5.0, 4.6}},
    {"city_square", B, {12.0, 12.0, 0.4}, std::nullopt},
    // Generic buildings and their variants.
    {"apartment_stone_4f", B, {10.8, 10.4, 14.5}, F{0, 0, 5.4, 5.2}},
    {"apartment_stone_4f_b", B, {10.8, 10.4, 14.8}, F{0, 0, 5.4, 5.2}},
    {"apartment_stone_4f_c", B, {10.6, 10.0, 14.2}, F{0, -0.2, 5.3, 5.0}},
    {"shops_row_2f", B, {11.0, 10.0, 8.0}, F{0, 0, 5.5, 5.0}},
    {"shops_row_2f_b", B, {11.0, 9.6, 8.4}, F{0, -0.2, 5.5, 4.8}},
    {"shops_row_2f_c", B, {10.6, 10.0, 7.6}, F{0, 0, 5.3, 5.0}},
    {"corner_building_3f", B, {11.0, 11.0, 11.0}, F{0, 0, 5.5, 5.5}},
    {"corner_building_3f_b", B, {10.8, 10.8, 11.4}, F{0, 0, 5.4, 5.4}},
    {"corner_building_3f_c", B, {11.0, 10.6, 10.6}, F{0, -0.2, 5.5, 5.3}},
    {"old_brick_house", B, {10.0, 9.2, 9.5}, F{0, -0.2, 5.0, 4.6}},
    {"old_brick_house_b", B, {9.6, 9.2, 9.0}, F{0, -0.2, 4.8, 4.6}},
    {"old_brick_house_c", B, {10.2, 9.6, 10.2}, F{0, 0, 5.1, 4.8}},
    {"tower_8f", B, {10.8, 10.8, 27.0}, F{0, 0, 5.4, 5.4}},
    {"tower_8f_b", B, {10.8, 10.8, 28.5}, F{0, 0, 5.4, 5.4}},
    {"tower_8f_c", B, {10.4, 10.4, 26.0}, F{0, 0, 5.2, 5.2}},
    {"apartment_brick_5f", B, {11.0, 10.6, 17.0}, F{0, 0, 5.5, 5.3}},
    {"apartment_plaster_3f", B, {10.6, 10.0, 11.0}, F{0, 0, 5.3, 5.0}},
    {"apartment_modern_7f", B, {11.0, 11.0, 24.0}, F{0, 0, 5.5, 5.5}},
    {"mixed_use_4f", B, {11.0, 10.6, 15.0}, F{0, 0, 5.5, 5.3}},
    {"office_block_6f", B, {11.2, 11.0, 21.0}, F{0, 0, 5.5, 5.5}},
    {"corner_rounded_4f", B, {11.0, 11.0, 14.5}, F{0, 0, 5.5, 5.5}},
    // Generated houses; a height below 13.5 m makes a low house.
    {"gen_house_01", B, {10.0, 9.6, 9.2}, F{0, -0.2, 5.0, 4.8}},
    {"gen_house_02", B, {10.4, 10.0, 12.4}, F{0, 0, 5.2, 5.0}},
    {"gen_house_03", B, {10.8, 10.4, 15.8}, F{0, 0, 5.4, 5.2}},
    {"gen_house_04", B, {9.8, 9.2, 10.6}, F{0, -0.2, 4.9, 4.6}},
    {"gen_house_05", B, {11.0, 10.6, 18.5}, F{0, 0, 5.5, 5.3}},
    {"gen_house_06", B, {10.2, 9.8, 13.2}, F{0, 0, 5.1, 4.9}},
    {"gen_house_07", B, {11.0, 11.0, 21.0}, F{0, 0, 5.5, 5.5}},
    {"gen_house_08", B, {10.6, 10.0, 11.8}, F{0, 0, 5.3, 5.0}},
    // Street furniture.
    {"street_lamp", U, {0.4, 2.6, 8.6}, F{0, 0, 0.15, 0.15}},
    {"traffic_light", U, {0.4, 0.4, 5.0}, F{0, 0, 0.15, 0.15}},
    {"bench", U, {1.8, 0.6, 0.9}, F{0, 0, 0.9, 0.3}},
    {"planter_tree", U, {1.2, 1.2, 4.0}, F{0, 0, 0.6, 0.6}},
    {"dumpster", U, {1.8, 1.0, 1.3}, F{0, 0, 0.9, 0.5}},
    {"bollard", U, {0.24, 0.24, 0.9}, F{0, 0, 0.12, 0.12}},
    {"tire_stack", U, {0.9, 0.9, 0.8}, F{0, 0, 0.45, 0.45}},
    {"jersey_barrier", U, {2.0, 0.6, 0.8}, F{0, 0, 1.0, 0.3}},
    {"crowd_barrier", U, {2.2, 0.5, 1.1}, F{0, 0, 1.1, 0.25}},
    {"traffic_cone", U, {0.36, 0.36, 0.7}, F{0, 0, 0.18, 0.18}},
    {"cinder_blocks_loose", U, {1.2, 0.8, 0.4}, F{0, 0, 0.6, 0.4}},
    // Vehicles; their own z axis runs nose to tail.
    {"sedan", V, {1.8, 4.5, 1.45}, F{0, 0, 0.9, 2.25}},
    {"sedan_dark", V, {1.8, 4.5, 1.45}, F{0, 0, 0.9, 2.25}},
    {"taxi", V, {1.8, 4.6, 1.5}, F{0, 0, 0.9, 2.3}},
    {"hatchback", V, {1.75, 3.9, 1.5}, F{0, 0, 0.88, 1.95}},
    {"hatchback_red", V, {1.75, 3.9, 1.5}, F{0, 0, 0.88, 1.95}},
    {"hatchback_blue", V, {1.75, 3.9, 1.5}, F{0, 0, 0.88, 1.95}},
    {"suv_black", V, {1.95, 4.8, 1.8}, F{0, 0, 0.98, 2.4}},
    {"suv_white", V, {1.95, 4.8, 1.8}, F{0, 0, 0.98, 2.4}},
    {"van", V, {2.0, 5.1, 2.1}, F{0, 0, 1.0, 2.55}},
    {"pickup", V, {1.9, 5.3, 1.8}, F{0, 0, 0.95, 2.65}},
    {"pickup_white", V, {1.9, 5.3, 1.8}, F{0, 0, 0.95, 2.65}},
    {"minibus", V, {2.1, 6.0, 2.6}, F{0, 0, 1.05, 3.0}},
    {"motorbike", V, {0.7, 2.0, 1.2}, F{0, 0, 0.35, 1.0}},
    {"police_car", V, {1.9, 4.7, 1.6}, F{0, 0, 0.95, 2.35}},
    {"police_pickup", V, {2.0, 5.4, 2.0}, F{0, 0, 1.0, 2.7}},
    {"ambulance", V, {2.2, 5.8, 2.6}, F{0, 0, 1.1, 2.9}},
    {"bus", V, {2.6, 12.0, 3.2}, F{0, 0, 1.3, 6.0}},
    {"garbage_truck", V, {2.5, 8.4, 3.3}, F{0, 0, 1.25, 4.2}},
    {"tow_truck", V, {2.4, 7.2, 2.8}, F{0, 0, 1.2, 3.6}},
    {"car_wreck", V, {1.9, 4.4, 1.3}, F{0, 0, 0.95, 2.2}},
    {"hatchback_wreck", V, {1.8, 3.8, 1.3}, F{0, 0, 0.9, 1.9}},
};

// Both members start as empty objects rather than null, so each table is an object whatever the
// rows contain.
struct Tables {
    Json info = Json::object();
    Json foot = Json::object();
};

// The local static is filled by a lambda that runs once, on the first call; the language makes
// concurrent first calls wait for it. Later calls return the same object, so references handed out
// by info and foot stay valid and nothing is rebuilt.
const Tables& tables() {
    static const Tables t = [] {
        Tables m;
        for (const KitRow& r : ROWS) {
            // Ids must be unique, because a repeated one would replace the earlier entry here and,
            // if the later row had no footprint, leave the earlier footprint in the other table.
            // The bench row becomes its category text plus size [1.8, 0.6, 0.9].
            m.info[r.id] =
                Json{{"cat", std::string(r.cat)}, {"size", Json::array({r.size[0], r.size[1], r.size[2]})}};
            // Pieces without a footprint get no key at all, rather than a null or a zero box. The
            // road tiles, plaza_tile and city_square are such pieces, so a lookup by id has to
            // allow for a missing entry.
            if (r.foot) {
                const F& f = *r.foot;
                // The order ox, oz, hx, hz is the table's format, as the values carry no names.
                // The bench row gives [0, 0, 0.9, 0.3], a box 1.8 m by 0.6 m.
                m.foot[r.id] = Json::array({f[0], f[1], f[2], f[3]});
            }
        }
        return m;
    }();
    return t;
}

}  // namespace

const Json& KitTables::info() {
    return tables().info;
}
const Json& KitTables::foot() {
    return tables().foot;
}

// The directory is made first, since both files go into it. A null err is allowed and only loses
// the reason.
bool KitTables::write(const std::string& dir, std::string* err) {
    if (!engine::make_dirs(dir)) {
        if (err) *err = "cannot make " + dir;
        return false;
    }
    // The second file is attempted only if the first was written. False can therefore mean that
    // kit_info.json is already new while kit_foot.json is not, so a caller should treat the pair
    // as incomplete and write both again.
    return engine::write_file_atomic(dir + "/kit_info.json", engine::dump_json(info(), 1) + "\n", err) &&
           engine::write_file_atomic(dir + "/kit_foot.json", engine::dump_json(foot(), 1) + "\n", err);
}

}  // namespace zk
