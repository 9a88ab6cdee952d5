#pragma once
// Fixed tables of the city districts and the small look-ups over them: which district and look a
// stage plays in, each district's play, camera, minimap and rally areas, key sites and police
// entry points, the light presets, the street-sprite shapes and the surface kind codes.
// No instances, no state. The tables are namespace-scope statics: read them from code that runs
// after start-up, not from other static initialisers.
#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/ground.h"
#include "engine/core/json.h"
#include "world/stage_look.h"

namespace zk {

// The fields of a Stage record that the world reads.
struct StageRef {
    int id = 1;
    StageLook look;        // empty: the fallback look of the id
    std::string district;  // the record's own district, used only when the look names none
};

// One row of the district table. Rectangles are [x0, x1, z0, z1]; the map row is
// [x0, z0, x1, z1, pixels per metre].
struct DistrictDef {
    std::string_view id;
    std::array<double, 4> bounds;  // the play area, the simulation's walkable extent
    std::array<double, 4> city;    // camera limits and the 1 m wet grid
    std::array<double, 5> map;     // minimap and ground-height raster extent, pixels per metre
    std::array<double, 4> rally;   // where the crowd's rally point may lie
    std::array<V2, 3> sites;       // key sites A, B, C
    std::array<V2, 3> reinforce;   // police reinforcement entry points

    GroundRect bounds_rect() const { return rect4(bounds); }
    GroundRect city_rect() const { return rect4(city); }
    GroundRect rally_rect() const { return rect4(rally); }
    GroundRect map_rect() const { return GroundRect{map[0], map[1], map[2] - map[0], map[3] - map[1]}; }
    double map_ppm() const { return map[4]; }
    static GroundRect rect4(const std::array<double, 4>& r) {
        return GroundRect{r[0], r[2], r[1] - r[0], r[3] - r[2]};
    }
};

struct SiteName {
    std::string_view fa, en;
};

// A light preset. "fog_n"/"fog_f"/"env" absent: 25 m, 90 m, 1.0; tone empty: ACES filmic.
struct LightPreset {
    std::string_view name;
    std::string_view bg_top, bg_bottom;  // sky gradient
    std::string_view sun;                // sun colour
    double si = 0;                       // sun intensity
    std::array<double, 3> dir{};         // toward the sun, not normalised
    std::string_view hemi_sky, hemi_ground;
    double hemi_i = 0;
    double exp = 1;
    std::string_view fog;
    std::optional<double> fog_n, fog_f, env;
    std::string_view tone;  // "agx" or empty

    double fog_near() const { return fog_n.value_or(25.0); }
    double fog_far() const { return fog_f.value_or(90.0); }
    double env_i() const { return env.value_or(1.0); }
    bool agx() const { return tone == "agx"; }
};

// Street sprite shape: upright billboards have a height, flat ones a width; rigid ones do not sway
// and may block walking with a square of half size solid x scale.
struct SpriteCfg {
    double h = 1.0;
    double w = 0.0;
    double solid = 0.0;
    bool flat = false;
    bool rigid = false;
};

class WorldData {
  public:
    WorldData() = delete;

    // Shared measures.
    static constexpr double SIDEWALK_Y = 0.145;  // sidewalk surface height; default sprite base
    static constexpr double WALL_PAD = 0.12;     // extra clearance around building obstacles
    static constexpr double SITE_R = 6.0;        // radius of every key site
    static constexpr std::array<double, 3> LAMP_HEAD{0.0, 8.18, 2.15};  // lamp head in the piece's frame

    // Surface kind codes carried in the city's material word; F_TONED is the flag above them.
    static constexpr int K_NONE = 0, K_WALL = 1, K_ROAD = 2, K_WALK = 3, K_METAL = 4, K_LAMP = 5, K_PAINT = 6,
                         K_SNOW = 7, K_WATER = 8, K_OFFICE = 9, K_FOLIAGE = 10, K_GLOW = 11;
    static constexpr int F_TONED = 16;

    static constexpr int STAGE_COUNT = 14;
    // Look number (1..14) of each stage 1..14.
    static constexpr std::array<int, STAGE_COUNT> PICK{6, 5, 3, 10, 13, 9, 4, 8, 2, 12, 7, 1, 11, 14};

    static const std::array<DistrictDef, 3> DISTRICTS;      // "base", "emergency", "harbour"
    static const std::array<V2, 6> SPAWNS_DEFAULT;          // crowd entry points without a look's own
    static const std::array<StageLook, STAGE_COUNT> LOOKS;  // looks numbered 1..14 at [0..13]
    static const StageLook STAGE01_LOOK;                    // stage 1: base district, wet night
    static const std::array<LightPreset, 7> LIGHTS;

    // The district row of an id; any other id gives the base row.
    static const DistrictDef& district(std::string_view id);
    // Is id one of the three district ids?
    static bool is_district(std::string_view id);
    // Site names (Persian, English) of sites A, B, C of a district; other ids give the base names.
    static const std::array<SiteName, 3>& site_names(std::string_view district_id);

    // Look number n (1..14, clamped).
    static const StageLook& look(int n);
    // {id, a copy of the look}: the stage-1 look for id 1, else the look PICK gives the id clamped
    // to 1..14. The returned id stays the one given.
    static StageRef fallback_stage(int id);
    // The stage's look when it has one, else the look of fallback_stage(stage.id).
    static StageLook look_of(const StageRef& stage);
    // The look's district, else the stage's own, else "base"; unknown ids become "base".
    static std::string district_of(const StageRef& stage);
    // "rain" for rain weather, else by time: day -> "game", sunset, dawn, night themselves;
    // a missing time counts as day, an unknown one gives "game".
    static std::string preset_of(const StageLook& look);

    // The same over Stage records as JSON dictionaries ({"id", "look", "district"}).
    static engine::Json fallback_stage_json(int id);
    // The fourteen looks as one JSON dictionary keyed "1" to "14", the campaign tables' shape.
    static engine::Json looks_json();
    static engine::Json look_of(const engine::Json& stage);
    static std::string district_of(const engine::Json& stage);
    static std::string preset_of(const engine::Json& look);

    // A light preset by name; unknown names give "game".
    static const LightPreset& light(std::string_view name);
    // Night factor of a preset, 0 (daylight) to 1 (full night); 0 for unknown names.
    static double int_night(std::string_view preset);

    // Shape of a street sprite key; "unrest_" prefixes are ignored for rigid and flat keys.
    static SpriteCfg sprite_cfg(std::string_view key);

    // Persian texts compared with zero-width non-joiners ignored (source texts may lack them).
    static bool same_fa(std::string_view a, std::string_view b);
};

}  // namespace zk
