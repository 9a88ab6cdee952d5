#pragma once
// CityLayout: turns a district id and the two kit tables into the plain-data description of one
// city district: every kit piece to place, every obstacle footprint, the road records, street
// sprites, street fires, lamp heads, numbered buildings and the set-dressing parameters.
//
// The result is a pure function of its inputs. Two Park-Miller streams with fixed seeds drive
// every choice: the main stream (seeded by the recipe) serves the recipes, the variation stream
// (1234) only the per-piece jitter inside put(). Each draw sits in a named local in the written
// order, and a draw guarded by a test is made only when the test holds, so the sequence never
// depends on the compiler's order of evaluating arguments.
//
// Recipes: city_layout_base.cpp (the base district), city_layout_special.cpp (emergency, harbour).
#include <array>
#include <cmath>
#include <cstdint>
#include <glm/vec3.hpp>
#include <iterator>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/ground.h"
#include "engine/core/json.h"
#include "engine/core/park_miller.h"

namespace zk {

struct LayoutPlacement {
    std::string id;  // kit id
    double x = 0, z = 0;
    double ry = 0;    // yaw (jittered); the front faces (sin ry, cos ry)
    double sy = 1.0;  // vertical scale, lamp-like pieces only
    double s = 1.0;   // uniform scale, planter trees only
    int bid = 0;      // building id, 0 for pieces that are not buildings
};

// Oriented blocking box: a local (lx, lz) lies at (cx + lx c + lz s, cz - lx s + lz c).
struct LayoutObstacle {
    double cx = 0, cz = 0, hx = 0, hz = 0, c = 1, s = 0;
    bool building = false;
    bool fountain = false;  // the city square's fountain
    // Strictly inside with both half extents grown by pad.
    bool contains(double x, double z, double pad) const;
};

struct LayoutRoad {
    std::string id;
    double x = 0, z = 0, rot = 0;
};

struct SpriteSpot {
    std::string k;
    double x = 0, z = 0, s = 1.0;
    std::optional<double> y;  // base height; none means the sidewalk
    bool force = false;       // street-fire base: kept even where blocked
};

struct LayoutSprite {
    std::string k;
    double x = 0, z = 0, s = 1.0, y = 0, yaw = 0, flip = 1.0;
};

struct LayoutFire {
    double x = 0, z = 0;
    double y = 0;       // flame base height
    double s = 1.0;     // size factor
    double ground = 0;  // ground height under the fire
};

struct LayoutBuilding {
    std::string id;  // kit id, or "crane0", "crane1", "ferry" for the harbour's extras
    int bid = 0;
    double x = 0, z = 0, ry = 0;
    bool extra = false;  // a dressing extra, not a kit piece
};

// Set-dressing parameters; which fields are filled depends on the district.
struct LayoutDressing {
    struct Container {
        double x = 0, z = 0, yaw = 0;
        int stack = 0;  // harbour: containers one on top of another; 0 in the emergency district
    };
    struct Tile {
        double x = 0, z = 0;
        bool along_z = false;
    };
    struct Planter {
        double x = 0, z = 0, yaw = 0, length = 0;
    };
    struct Crane {
        double x = 0, z = 0, height = 0, jib = 0;
    };
    struct Terminal {
        double x = 0, z = 0, w = 0, d = 0, h = 0;
    };
    struct Ferry {
        double x = 0, z = 0, w = 0, L = 0;
    };
    struct Gate {
        double x = 0, z = 0, arm = 0;
    };

    std::optional<V2> fountain;            // base: the city square's fountain
    std::vector<Container> containers;     // emergency, harbour
    std::optional<glm::dvec3> mast;        // emergency: foot of the radio mast
    std::vector<Tile> tiles;               // emergency: one per straight or crosswalk road
    std::vector<Planter> planters;         // emergency
    bool snow = false, mountains = false;  // emergency markers
    std::optional<double> qx;              // harbour: x of the quay edge
    std::vector<Crane> cranes;             // harbour
    std::optional<Terminal> terminal;      // harbour
    std::optional<Ferry> ferry;            // harbour
    std::optional<Gate> gate;              // harbour
    bool water = false;                    // harbour marker

    engine::Json to_json() const;
};

// The road map: cell key -> code, keeping first-insertion order (re-coding keeps the place).
class RoadMap {
  public:
    void set(const std::string& key, std::string_view code);
    bool has(const std::string& key) const { return _index.count(key) != 0; }
    // The code of a key, or empty.
    std::string_view code(const std::string& key) const;
    const std::vector<std::pair<std::string, std::string>>& cells() const { return _cells; }
    size_t size() const { return _cells.size(); }

  private:
    std::vector<std::pair<std::string, std::string>> _cells;
    std::unordered_map<std::string, size_t> _index;
};

class CityLayout {
  public:
    // Keeps the tables (copies) and collects the generated houses; nothing is generated yet.
    CityLayout(std::string district, const engine::Json& kit, const engine::Json& foot);

    // Runs the district's recipe ("emergency", "harbour", else the base), then the sprite pass.
    // Call once: a second call would place everything twice.
    CityLayout& build();
    // The layout record: {"district", "placements", "obstacles", "roads", "sprites", "fires",
    // "buildings", "lamps", "dressing"}.
    engine::Json to_dict() const;

    // --- building blocks of the recipes ---
    double rnd() { return _seed.next(); }  // main stream
    template <class List>
    const auto& pick(const List& list) {
        const double v = rnd();
        return list[static_cast<size_t>(v * static_cast<double>(std::size(list)))];
    }
    double _vary() { return _vary_seed.next(); }  // variation stream
    static std::string key(int x, int z);
    static std::pair<int, int> xz(const std::string& key);
    bool put(const std::string& id, double x, double z, double ry = 0.0);
    // Inside some obstacle grown by r (and by the wall pad for buildings)? Only the first
    // `limit` obstacles take part (all by default).
    bool blocked(double x, double z, double r = 0.05, size_t limit = SIZE_MAX) const;
    void spr(const std::string& k, double x, double z, double s = 1.0,
             std::optional<double> y = std::nullopt);
    struct FireEntry {
        double x, z;
        const char* base;  // sprite key of the base, or nullptr for a bare heap
        double lift, size;
    };
    void _fires(const std::vector<FireEntry>& entries, double heap_height);
    void _lamps(double x, double z, bool along_z);
    static bool _clear_base(double x, double z) { return std::abs(x) < 7 && z > -5 && z < 15; }
    static bool _clear_wide(double x, double z) { return std::abs(x) < 8 && z > -6 && z < 17; }
    static V2 _spot(bool along_z, double px, double pz, double d, double a) {
        return along_z ? V2(px + a, pz + d) : V2(px + d, pz + a);
    }

    // Keeps the sprite spots that stand free, gives them yaw and mirror, adds tree and rigid-sprite
    // obstacles. build() runs it after the recipe.
    void _sprite_pass();

    // Category tests over the kit table.
    bool in_kit(const std::string& id) const { return _kit.count(id) != 0; }
    bool is_building(const std::string& id) const;
    bool is_street(const std::string& id) const;
    // Generated houses whose height (third size number) is below 13.5 m, in table order.
    std::vector<std::string> low_gen() const;

    // --- inputs and results ---
    std::string district;
    engine::Json kit, foot;
    std::vector<std::string> _gen;  // every "gen_house_" id, in kit-table order

    engine::ParkMiller _seed{7};
    engine::ParkMiller _vary_seed{1234};

    RoadMap road_map;
    std::vector<LayoutPlacement> placements;
    std::vector<LayoutObstacle> obstacles;
    std::vector<LayoutRoad> roads;
    std::vector<SpriteSpot> spots;
    std::vector<LayoutSprite> sprites;
    std::vector<LayoutFire> fires;
    std::vector<LayoutBuilding> buildings;
    std::vector<glm::dvec3> lamps;
    LayoutDressing dressing;

  private:
    struct KitEntry {
        bool building = false, street = false;
        double height = 0;  // third size number
        std::optional<std::array<double, 4>> foot;
    };
    std::unordered_map<std::string, KitEntry> _kit;

    void _grid_base();
    void _grid_emergency();
    void _grid_harbour();
    // One side of a riot cell: a riot prop, then litter, each with its chance.
    void _riot_litter(bool along_z, double x, double z, int side, double riot_chance,
                      std::span<const char* const> riots, double litter_chance,
                      std::span<const char* const> litters);
    // The road neighbours of a plot cell in neighbour order, as unit steps (fx, fz).
    std::vector<V2> _road_neighbours(int x, int z) const;
    // The plot cells of a range (x outer, z inner, 12 m steps) in scan order: not a road, not in
    // `taken`, and beside at least one road cell.
    std::vector<std::pair<int, int>> _plots(int x0, int x1, int z0, int z1,
                                            const std::vector<std::string>& taken = {}) const;
    // A parked car or prop's yaw on a road (toward the traffic for cars, facing the road for props).
    static double _car_yaw(bool along_z, int side);
    static double _prop_yaw(bool along_z, int side);
    void _footprint(const std::string& id, double x, double z, double ry, double sc, bool building);
};

}  // namespace zk
