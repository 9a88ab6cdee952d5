/*
 * Builds a district's layout on a grid of 12-unit cells and exports it as JSON. The constructor
 * digests the kit and footprint tables, then build() runs the grid recipe for the district.
 * Recipes place pieces through put(), which also records the obstacle, road, building or lamp that
 * follows from each piece, and queue sprites as spots. _sprite_pass() comes last, because it tests
 * those spots against the finished obstacles. Jitter comes from random streams, so the order and
 * number of draws are part of the result.
 */
#include "world/city_layout.h"

#include <algorithm>
#include <cstdlib>

#include "engine/core/rng.h"
#include "world/kit_tables.h"
#include "world/world_data.h"

namespace zk {

using engine::Json;

namespace {

bool has_text(std::string_view s, std::string_view part) {
    return s.find(part) != std::string_view::npos;
}

Json xz_json(double x, double z) {
    return Json::array({x, z});
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Records

bool LayoutObstacle::contains(double x, double z, double pad) const {
    // Turns the offset into the box's own axes, then compares it with the half extents grown by
    // pad. With a yaw of PI/2 (c 0, s 1), a box of hx 3 and hz 1 reaches 1 along world x and 3
    // along world z. A point exactly on the edge is outside.
    const double dx = x - cx, dz = z - cz;
    return std::abs(dx * c - dz * s) < hx + pad && std::abs(dx * s + dz * c) < hz + pad;
}

// Writes only what is present, so a reader must take a missing key as "none" or false.
Json LayoutDressing::to_json() const {
    Json j = Json::object();
    if (fountain) j["fountain"] = xz_json(fountain->x, fountain->y);
    if (!containers.empty()) {
        Json a = Json::array();
        for (const Container& c : containers) {
            // The stack height is a fourth element only in layouts that set qx; elsewhere a
            // container has three.
            if (qx)
                a.push_back(Json::array({c.x, c.z, c.yaw, c.stack}));
            else
                a.push_back(Json::array({c.x, c.z, c.yaw}));
        }
        j["containers"] = std::move(a);
    }
    if (mast) j["mast"] = Json::array({mast->x, mast->y, mast->z});
    if (!tiles.empty()) {
        Json a = Json::array();
        for (const Tile& t : tiles) a.push_back(Json{{"x", t.x}, {"z", t.z}, {"alongZ", t.along_z}});
        j["tiles"] = std::move(a);
    }
    if (!planters.empty()) {
        Json a = Json::array();
        for (const Planter& p : planters) a.push_back(Json::array({p.x, p.z, p.yaw, p.length}));
        j["planters"] = std::move(a);
    }
    if (snow) j["snow"] = true;
    if (mountains) j["mountains"] = true;
    if (qx) j["QX"] = *qx;
    if (!cranes.empty()) {
        Json a = Json::array();
        for (const Crane& c : cranes) a.push_back(Json::array({c.x, c.z, c.height, c.jib}));
        j["cranes"] = std::move(a);
    }
    if (terminal)
        j["terminal"] = Json{{"x", terminal->x},
                             {"z", terminal->z},
                             {"w", terminal->w},
                             {"d", terminal->d},
                             {"h", terminal->h}};
    if (ferry) j["ferry"] = Json{{"x", ferry->x}, {"z", ferry->z}, {"w", ferry->w}, {"L", ferry->L}};
    if (gate) j["gate"] = Json{{"x", gate->x}, {"z", gate->z}, {"arm", gate->arm}};
    if (water) j["water"] = true;
    return j;
}

// Cells stay in the order of their first insertion, with _index mapping a key to its position.
// Setting a known key replaces its code in place and does not move it.
void RoadMap::set(const std::string& key, std::string_view code) {
    auto it = _index.find(key);
    if (it != _index.end()) {
        _cells[it->second].second = std::string(code);
        return;
    }
    _index.emplace(key, _cells.size());
    _cells.emplace_back(key, std::string(code));
}

// Gives an empty view for an unknown key. The view points into _cells, so do not keep it across a
// later set().
std::string_view RoadMap::code(const std::string& key) const {
    auto it = _index.find(key);
    return it == _index.end() ? std::string_view() : std::string_view(_cells[it->second].second);
}

// ---------------------------------------------------------------------------------------------
// Generator machinery

CityLayout::CityLayout(std::string district_id, const Json& kit_table, const Json& foot_table)
    : district(std::move(district_id)), kit(kit_table), foot(foot_table) {
    // A table that is not an object counts as empty; put() then refuses every id.
    if (!kit.is_object()) kit = Json::object();
    if (!foot.is_object()) foot = Json::object();
    for (auto it = kit.begin(); it != kit.end(); ++it) {
        KitEntry e;
        const Json& entry = it.value();
        if (entry.is_object()) {
            const std::string cat = engine::json_str(entry, "cat", "");
            // Category texts are Persian: compared without zero-width non-joiners.
            e.building = WorldData::same_fa(cat, KitTables::CAT_BUILDING);
            e.street = WorldData::same_fa(cat, KitTables::CAT_STREET);
            auto sz = entry.find("size");
            if (sz != entry.end() && sz->is_array() && sz->size() >= 3 && (*sz)[2].is_number())
                e.height = (*sz)[2].get<double>();
        }
        auto f = foot.find(it.key());
        if (f != foot.end() && f->is_array() && f->size() >= 4) {
            std::array<double, 4> box{};
            bool ok = true;
            for (size_t i = 0; i < 4; ++i) {
                if (!(*f)[i].is_number())
                    ok = false;
                else
                    box[i] = (*f)[i].get<double>();
            }
            // The box is taken only when its first four values are all numbers. Otherwise foot
            // stays unset and _footprint() adds no obstacle for the piece.
            if (ok) e.foot = box;
        }
        _kit.emplace(it.key(), e);
        if (it.key().starts_with("gen_house_")) _gen.push_back(it.key());
    }
}

bool CityLayout::is_building(const std::string& id) const {
    auto it = _kit.find(id);
    return it != _kit.end() && it->second.building;
}

bool CityLayout::is_street(const std::string& id) const {
    auto it = _kit.find(id);
    return it != _kit.end() && it->second.street;
}

std::vector<std::string> CityLayout::low_gen() const {
    std::vector<std::string> low;
    // A height of exactly 13.5 is already too tall. The lookup cannot throw, since each id in _gen
    // was entered in _kit as well.
    for (const std::string& id : _gen)
        if (_kit.at(id).height < 13.5) low.push_back(id);
    return low;
}

std::string CityLayout::key(int x, int z) {
    return std::to_string(x) + "," + std::to_string(z);
}

// Reverses key(): "12,-24" gives (12, -24). Text without a comma reads as the origin.
std::pair<int, int> CityLayout::xz(const std::string& k) {
    const size_t comma = k.find(',');
    if (comma == std::string::npos) return {0, 0};
    return {std::atoi(k.substr(0, comma).c_str()), std::atoi(k.substr(comma + 1).c_str())};
}

// The first two footprint values are the box centre's offset from the piece's origin, the last two
// its half extents, all scaled by sc. The offset is turned by the inverse of the rotation in
// contains(), so the two must change together: with ry PI/2 and an offset of (2, 0), the centre
// lands at (x, z - 2). The id must be in _kit, or at() throws.
void CityLayout::_footprint(const std::string& id, double x, double z, double ry, double sc, bool building) {
    const auto& f = _kit.at(id).foot;
    if (!f) return;
    const double c = std::cos(ry), s = std::sin(ry);
    const double lx = (*f)[0] * sc, lz = (*f)[1] * sc;
    obstacles.push_back(LayoutObstacle{x + lx * c + lz * s, z - lx * s + lz * c, (*f)[2] * sc, (*f)[3] * sc,
                                       c, s, building, false});
}

// Places one piece and records what follows from it. An unknown id returns false before anything
// is drawn or stored, so it leaves the variation stream untouched.
bool CityLayout::put(const std::string& id, double x, double z, double ry) {
    auto it = _kit.find(id);
    if (it == _kit.end()) return false;
    const KitEntry& entry = it->second;
    LayoutPlacement p{id, x, z, ry, 1.0, 1.0, 0};

    // Jitter from the variation stream.
    if (has_text(id, "lamp") || id == "traffic_light" || id == "pedestrian_signal") {
        // Yaw is drawn before height. Adding, dropping or swapping a draw here would change the
        // jitter of the pieces placed later. A draw of 0.5 leaves the yaw alone, while 0 turns it
        // by -0.03 radians.
        const double v_yaw = _vary();
        p.ry += (v_yaw - 0.5) * 0.06;
        const double v_height = _vary();
        p.sy = 0.93 + v_height * 0.12;
    }
    if (id == "planter_tree" || id == "bench" || id == "dumpster" || id == "tire_stack") {
        const double v_yaw = _vary();
        p.ry += (v_yaw - 0.5) * 0.3;
        if (id == "planter_tree") {
            const double v_scale = _vary();
            p.s = 0.85 + v_scale * 0.3;
        }
    }

    // Obstacles and road records take the yaw asked for, not the jittered one.
    if (id == "city_square") {
        // The square gets a fixed box of half size 2.6 marked as a fountain, in place of its table
        // footprint, and no road record.
        obstacles.push_back(LayoutObstacle{x, z, 2.6, 2.6, std::cos(ry), std::sin(ry), false, true});
        dressing.fountain = V2(x, z);
    } else if (!entry.street) {
        // The scale is passed on, so a planter_tree shrunk to 0.85 gets a footprint shrunk to
        // match.
        _footprint(id, x, z, ry, p.s, entry.building);
    } else {
        roads.push_back(LayoutRoad{id, x, z, ry});
    }

    if (entry.building) {
        // Building ids start at 1, so buildings[bid - 1] is the record, and a placement with bid 0
        // is not a building.
        p.bid = static_cast<int>(buildings.size()) + 1;
        buildings.push_back(LayoutBuilding{id, p.bid, x, z, ry, false});
    }
    if (id == "street_lamp") {
        // Unlike the obstacles, the lamp head uses the jittered yaw and height, so the light stays
        // on the lamp as it is placed.
        lamps.emplace_back(x + WorldData::LAMP_HEAD[2] * std::sin(p.ry), WorldData::LAMP_HEAD[1] * p.sy,
                           z + WorldData::LAMP_HEAD[2] * std::cos(p.ry));
    }
    placements.push_back(std::move(p));
    return true;
}

// Tests only the first limit obstacles in insertion order, which lets a caller leave out those
// added later. The radius widens each box on both axes, so corners stay square, and buildings keep
// a further WALL_PAD away.
bool CityLayout::blocked(double x, double z, double r, size_t limit) const {
    const size_t n = std::min(limit, obstacles.size());
    for (size_t i = 0; i < n; ++i) {
        const LayoutObstacle& o = obstacles[i];
        if (o.contains(x, z, r + (o.building ? WorldData::WALL_PAD : 0.0))) return true;
    }
    return false;
}

void CityLayout::spr(const std::string& k, double x, double z, double s, std::optional<double> y) {
    spots.push_back(SpriteSpot{k, x, z, s, y, false});
}

void CityLayout::_fires(const std::vector<FireEntry>& entries, double heap_height) {
    for (const FireEntry& e : entries) {
        // An entry without a base burns on top of a heap: its sprites and ground take heap_height.
        // With a base, y stays empty and _sprite_pass() fills in SIDEWALK_Y, the same level used
        // for ground here.
        const bool bare = e.base == nullptr;
        const double ground = bare ? heap_height : WorldData::SIDEWALK_Y;
        const std::optional<double> y = bare ? std::optional<double>(heap_height) : std::nullopt;
        // The last field forces the base sprite through, so the obstacle test cannot drop it.
        spots.push_back(SpriteSpot{bare ? "unrest_clutter_06" : e.base, e.x, e.z, 1.0, y, true});
        spr("unrest_debris_04", e.x + 0.2, e.z - 0.1, 1.1, y);
        spr("unrest_fire_05", e.x, e.z + 0.25, 1.0, y);
        fires.push_back(LayoutFire{e.x, e.z, ground + e.lift, e.size, ground});
        obstacles.push_back(LayoutObstacle{e.x, e.z, 0.6, 0.6, 1.0, 0.0, false, false});
    }
}

// Puts two lamps on opposite sides of the road, staggered by 3 units either way along it. The yaws
// turn each lamp's local +z towards the centreline, the direction in which put() offsets the lamp
// head.
void CityLayout::_lamps(double x, double z, bool along_z) {
    if (along_z) {
        put("street_lamp", x - 5.3, z + 3, PI / 2);
        put("street_lamp", x + 5.3, z - 3, -PI / 2);
    } else {
        put("street_lamp", x + 3, z - 5.3, 0.0);
        put("street_lamp", x - 3, z + 5.3, PI);
    }
}

// Returns unit directions, not cell coordinates: for cell (0, 0) with a road only at "12,0" the
// result is (1, 0). The order is fixed at +x, -x, +z, -z.
std::vector<V2> CityLayout::_road_neighbours(int x, int z) const {
    static constexpr int STEPS[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
    std::vector<V2> out;
    for (const auto& st : STEPS)
        if (road_map.has(key(x + st[0] * 12, z + st[1] * 12))) out.emplace_back(st[0], st[1]);
    return out;
}

// Lists the free cells that touch a road on at least one side, ordered by x and then z. Both ends
// are included: -12 to 12 tests -12, 0 and 12. The starts must lie on the road grid, or the keys
// will not match its cells.
std::vector<std::pair<int, int>> CityLayout::_plots(int x0, int x1, int z0, int z1,
                                                    const std::vector<std::string>& taken) const {
    std::vector<std::pair<int, int>> out;
    for (int x = x0; x <= x1; x += 12) {
        for (int z = z0; z <= z1; z += 12) {
            const std::string k = key(x, z);
            if (road_map.has(k)) continue;
            if (std::find(taken.begin(), taken.end(), k) != taken.end()) continue;
            if (_road_neighbours(x, z).empty()) continue;
            out.emplace_back(x, z);
        }
    }
    return out;
}

// The two sides of a road differ by half a turn, so cars on them face opposite ways. A side of 0
// counts as the negative side.
double CityLayout::_car_yaw(bool along_z, int side) {
    if (along_z) return side > 0 ? 0.0 : PI;
    return side > 0 ? -PI / 2 : PI / 2;
}

// Turns local +z back across the road: at the +x side of a road along z, a yaw of -PI/2 points it
// to -x.
double CityLayout::_prop_yaw(bool along_z, int side) {
    if (along_z) return side > 0 ? -PI / 2 : PI / 2;
    return side > 0 ? PI : 0.0;
}

// Any district name other than these two gets the base grid. The sprite pass appends to its lists
// and clears nothing, so build a layout once.
CityLayout& CityLayout::build() {
    if (district == "emergency")
        _grid_emergency();
    else if (district == "harbour")
        _grid_harbour();
    else
        _grid_base();
    _sprite_pass();
    return *this;
}

void CityLayout::_sprite_pass() {
    // Sprites are tested against the recipe's obstacles only, so they never block one another.
    const size_t recipe_obstacles = obstacles.size();
    // The seed depends only on the length of the name: "harbour" gives 4249 and "emergency" 4251.
    // Names of equal length share a seed.
    engine::Rng gen(4242 + district.size());
    for (const SpriteSpot& sp : spots) {
        const SpriteCfg cfg = WorldData::sprite_cfg(sp.k);
        const bool tree = has_text(sp.k, "tree");
        // Flat and forced sprites skip the test. A rejected spot draws no random numbers, so a new
        // obstacle that blocks one also changes the yaw and flip of the sprites after it.
        if (!cfg.flat && !sp.force && blocked(sp.x, sp.z, tree ? 0.45 : 0.25, recipe_obstacles)) continue;
        const double d_yaw = gen.randf();
        // Flat sprites may lie at any angle. Upright ones stay within 0.06 radians of PI/4.
        const double yaw = cfg.flat ? d_yaw * TAU : PI / 4 + (d_yaw - 0.5) * 0.12;
        const double d_flip = gen.randf();
        const double flip = d_flip < 0.5 ? -1.0 : 1.0;
        sprites.push_back(
            LayoutSprite{sp.k, sp.x, sp.z, sp.s, sp.y.value_or(WorldData::SIDEWALK_Y), yaw, flip});
        // A tree blocks only a thin trunk of half size 0.16, whatever its scale or solid value.
        // Other solid sprites scale theirs: solid 0.5 at scale 1.1 gives 0.55.
        if (tree) {
            obstacles.push_back(LayoutObstacle{sp.x, sp.z, 0.16, 0.16, 1.0, 0.0, false, false});
        } else if (cfg.solid > 0) {
            const double h = cfg.solid * sp.s;
            obstacles.push_back(LayoutObstacle{sp.x, sp.z, h, h, 1.0, 0.0, false, false});
        }
    }
}

// Exports the lists in their stored order, so call it after build(); before that they are empty.
// Spots are not exported, only the sprites that came out of them. The fountain and extra flags
// appear only when true.
Json CityLayout::to_dict() const {
    Json place = Json::array();
    for (const LayoutPlacement& p : placements)
        place.push_back(Json{
            {"id", p.id}, {"x", p.x}, {"z", p.z}, {"ry", p.ry}, {"sy", p.sy}, {"s", p.s}, {"bid", p.bid}});
    Json obs = Json::array();
    for (const LayoutObstacle& o : obstacles) {
        Json j{{"cx", o.cx},
               {"cz", o.cz},
               {"hx", o.hx},
               {"hz", o.hz},
               {"c", o.c},
               {"s", o.s},
               {"building", o.building}};
        if (o.fountain) j["fountain"] = true;
        obs.push_back(std::move(j));
    }
    Json rd = Json::array();
    for (const LayoutRoad& r : roads)
        rd.push_back(Json{{"id", r.id}, {"x", r.x}, {"z", r.z}, {"rot", r.rot}});
    Json spr_list = Json::array();
    for (const LayoutSprite& s : sprites)
        spr_list.push_back(Json{
            {"k", s.k}, {"x", s.x}, {"z", s.z}, {"s", s.s}, {"y", s.y}, {"yaw", s.yaw}, {"flip", s.flip}});
    Json fr = Json::array();
    for (const LayoutFire& f : fires)
        fr.push_back(Json{{"x", f.x}, {"z", f.z}, {"y", f.y}, {"s", f.s}, {"ground", f.ground}});
    Json bl = Json::array();
    for (const LayoutBuilding& b : buildings) {
        Json j{{"id", b.id}, {"bid", b.bid}, {"x", b.x}, {"z", b.z}, {"ry", b.ry}};
        if (b.extra) j["extra"] = true;
        bl.push_back(std::move(j));
    }
    Json lp = Json::array();
    for (const glm::dvec3& l : lamps) lp.push_back(Json::array({l.x, l.y, l.z}));
    return Json{
        {"district", district},       {"placements", std::move(place)}, {"obstacles", std::move(obs)},
        {"roads", std::move(rd)},     {"sprites", std::move(spr_list)}, {"fires", std::move(fr)},
        {"buildings", std::move(bl)}, {"lamps", std::move(lp)},         {"dressing", dressing.to_json()}};
}

}  // namespace zk
