/*
 * Supplies the fixed district, look, light and sprite tables and the look-ups that settle what a
 * stage uses when its record is incomplete. A stage goes through look_of, which keeps the record's
 * own look or falls back through fallback_stage and PICK to a row of LOOKS. The resulting look
 * then decides the district through district_of and the light preset through preset_of. The JSON
 * overloads follow the same path over raw records and end in the same fallback looks. Unknown
 * district ids and light names resolve to a default row, and numeric look-ups clamp, so these
 * calls need no error path.
 */
#include "world/world_data.h"

#include <algorithm>

namespace zk {

using engine::Json;

namespace {

// The entry order is A, B, C and has to match DistrictDef::sites, because names and positions are
// paired only by index. The same holds for the two tables below.
const std::array<SiteName, 3> BASE_SITES{{
    {"ساختمان دولتی", "Government building"},
    {"مرکز مخابرات", "Telecom centre"},
    {"پادگان نظامی", "Military barracks"},
}};
const std::array<SiteName, 3> HARBOUR_SITES{{
    {"ساختمان گمرک", "Customs house"},
    {"پایانهٔ مسافری", "Passenger terminal"},
    {"محوطهٔ کانتینرها", "Container yard"},
}};
const std::array<SiteName, 3> EMERGENCY_SITES{{
    {"سایبان اورژانس بیمارستان", "Hospital emergency canopy"},
    {"مرکز فرماندهی اضطراری", "Emergency command centre"},
    {"پست امداد جادهٔ جنوبی", "South road aid post"},
}};

// Copies the Persian halves into owned strings, since StageLook keeps std::string rather than
// views.
std::vector<std::string> names_fa(const std::array<SiteName, 3>& sites) {
    return {std::string(sites[0].fa), std::string(sites[1].fa), std::string(sites[2].fa)};
}

// Sets only the four texts. Weather, rain, snow, district, site names and spawns keep their empty
// defaults, which later read as a dry look in the base district.
StageLook make_look(const char* file, const char* time, const char* place_fa, const char* place_en) {
    StageLook l;
    l.file = file;
    l.time = time;
    l.place_fa = place_fa;
    l.place_en = place_en;
    return l;
}

// Look n sits at index n - 1, and both PICK and the patches below address rows by that position.
// Moving a row would therefore hand its district, weather or spawns to another look.
std::array<StageLook, WorldData::STAGE_COUNT> make_looks() {
    std::array<StageLook, WorldData::STAGE_COUNT> t{
        make_look("stage_01_day_government_square", "day", "میدان ساختمان دولتی", "government square"),
        make_look("stage_02_day_riverside_industrial", "day", "منطقه صنعتی و مرکز ارتباطی کنار رودخانه",
                  "riverside industrial zone + comms centre"),
        make_look("stage_03_day_capital_boulevard", "day", "بلوار اداری پایتخت", "capital office boulevard"),
        make_look("stage_04_day_university_quarter", "day", "محوطه دانشگاه", "university quarter"),
        make_look("stage_05_sunset_harbor", "sunset", "بندر و پایانه مسافری", "harbour + passenger terminal"),
        make_look("stage_06_sunset_railway", "sunset", "ایستگاه راه‌آهن", "railway station"),
        make_look("stage_07_sunset_historic_center", "sunset", "مرکز تاریخی شهر", "historic centre"),
        make_look("stage_08_sunset_business_district", "sunset", "منطقه تجاری کنار رودخانه",
                  "riverside business district"),
        make_look("stage_09_night_civic_square", "night", "میدان شهری در شب بارانی",
                  "civic square, rainy night"),
        make_look("stage_10_night_airport", "night", "فرودگاه و محوطه خدماتی", "airport + service area"),
        make_look("stage_11_night_emergency_district", "night", "منطقه امدادی و بیمارستان کوهستانی",
                  "emergency district + mountain hospital"),
        make_look("stage_12_night_communications", "night", "مرکز داده و ارتباطات",
                  "data + communications centre"),
        make_look("stage_13_dawn_coastal_port", "dawn", "بندر ساحلی جنوب در اول صبح",
                  "southern seaport at dawn"),
        make_look("stage_14_dawn_government_broadcast", "dawn", "مجموعه دولتی و مرکز پخش در طلوع",
                  "government + broadcast complex at sunrise"),
    };
    // Index 4 is look 5, which PICK gives to stage 2.
    StageLook& harbour = t[4];
    harbour.district = "harbour";
    harbour.site_names = names_fa(HARBOUR_SITES);
    harbour.spawns = {V2(0, 90), V2(0, 80), V2(-46, 48), V2(-46, 66)};

    // Names no district, so it plays in the base one unless the stage record names another. Its
    // rain also outranks its "night" time when the preset is chosen.
    StageLook& civic = t[8];
    civic.weather = "rain";
    civic.rain = "thunder";

    // Index 10 is look 11, which PICK gives to stage 13.
    StageLook& emergency = t[10];
    emergency.weather = "rain";
    emergency.rain = "drizzle";
    emergency.snow = true;
    emergency.district = "emergency";
    emergency.site_names = names_fa(EMERGENCY_SITES);
    emergency.spawns = {V2(0, 78), V2(0, 66), V2(52, 12), V2(52, 36)};
    return t;
}

// Kept outside LOOKS, so neither look(n) nor looks_json() yields it; only fallback_stage(1) does.
StageLook make_stage01_look() {
    StageLook l = make_look("stage01_header", "night", "میدان ساختمان دولتی در غروب بارانی",
                            "government square, rainy dusk");
    l.weather = "rain";
    l.rain = "after";
    return l;
}

// An empty object counts as no look, so a record with "look": {} still gets the fallback.
bool is_look_dict(const Json& j) {
    return j.is_object() && !j.empty();
}

}  // namespace

// The base row must stay first because district() returns row 0 for unknown ids. The map row
// orders its numbers differently from the other rectangles: base bounds {-44, 44, -56, 68} span 88
// by 124 m, while base map {-52, -64, 52, 76, 6} spans 104 by 140 m, or 624 by 840 pixels. In each
// row the rally area lies inside the bounds, and both bounds and city lie inside the map extent.
const std::array<DistrictDef, 3> WorldData::DISTRICTS{{
    {"base",
     {-44, 44, -56, 68},
     {-47, 34, -59, 56},
     {-52, -64, 52, 76, 6},
     {-42, 42, -54, 64},
     {V2(-5.6, -12), V2(-5.6, -36), V2(18, -28.5)},
     {V2(0, -46), V2(-12, -36), V2(12, -36)}},
    {"emergency",
     {-58, 58, -42, 82},
     {-60, 50, -44, 76},
     {-64, -48, 64, 88, 5},
     {-54, 54, -38, 78},
     {V2(-15.2, -11.6), V2(15.2, -12), V2(0, -30)},
     {V2(0, -26), V2(-30, -26), V2(30, -26)}},
    {"harbour",
     {-66, 32, -44, 96},
     {-66, 46, -46, 90},
     {-72, -50, 50, 102, 5},
     {-60, 28, -40, 92},
     {V2(-5.6, -12), V2(19, 51.5), V2(22, -2)},
     {V2(0, -34), V2(-24, -26), V2(-36, -26)}},
}};

// These points all fit the base bounds, but (34, 24) lies beyond the harbour's x limit of 32; look
// 5 carries its own spawns.
const std::array<V2, 6> WorldData::SPAWNS_DEFAULT{V2(0, 58),   V2(34, 24), V2(-34, 24),
                                                  V2(-30, 24), V2(30, 24), V2(0, 46)};

const std::array<StageLook, WorldData::STAGE_COUNT> WorldData::LOOKS = make_looks();
const StageLook WorldData::STAGE01_LOOK = make_stage01_look();

// clang-format off
const std::array<LightPreset, 7> WorldData::LIGHTS{{
    {"sunset", "#f3b27a", "#3b2f3a", "#ffc48a", 3.0, {-4, 3.2, 3}, "#ffd9b0", "#3a2e28", 0.55, 1.0, "#8a6a5a",
     std::nullopt, std::nullopt, std::nullopt, ""},
    {"day", "#bcd6ee", "#7a8a96", "#fff4e0", 3.2, {3, 7, 4}, "#dfefff", "#5a5048", 0.7, 1.0, "#a8b8c4",
     std::nullopt, std::nullopt, std::nullopt, ""},
    {"overcast", "#9aa4ac", "#5a6268", "#e8eef2", 0.9, {1, 8, 2}, "#e0e8ee", "#4a4a48", 1.4, 1.05, "#8a949a",
     std::nullopt, std::nullopt, std::nullopt, ""},
    {"rain", "#3d5870", "#16212b", "#b4c6dc", 1.7, {-2.5, 6, 3}, "#8fa9c4", "#262a30", 0.55, 1.08, "#33475a", 30.0,
     150.0, 0.45, "agx"},
    {"night", "#1f2d40", "#0b1018", "#a4b8d8", 1.35, {-2, 6, 3}, "#7189ad", "#1c1f24", 0.5, 1.12, "#1d2836", 30.0,
     150.0, 0.38, "agx"},
    {"dawn", "#f0bca4", "#5a6a86", "#ffc9a6", 2.6, {4, 2.8, -3}, "#d8c6cc", "#3a3540", 0.45, 1.02, "#b39ea2", 34.0,
     170.0, 0.55, "agx"},
    {"game", "#a9b6bf", "#6c757c", "#ffd2a2", 3.5, {-4, 3.7, 3}, "#b8cbe2", "#3a342c", 0.12, 1.08, "#9fabb5", 34.0,
     170.0, 0.62, "agx"},
}};
// clang-format on

const DistrictDef& WorldData::district(std::string_view id) {
    for (const DistrictDef& d : DISTRICTS)
        if (d.id == id) return d;
    return DISTRICTS[0];
}

// The ids are spelled out here apart from DISTRICTS. A new row must be added here too, or
// district_of will turn its id into "base".
bool WorldData::is_district(std::string_view id) {
    return id == "base" || id == "emergency" || id == "harbour";
}

const std::array<SiteName, 3>& WorldData::site_names(std::string_view district_id) {
    if (district_id == "harbour") return HARBOUR_SITES;
    if (district_id == "emergency") return EMERGENCY_SITES;
    return BASE_SITES;
}

// Clamping comes before the cast, since a negative index would become a huge size_t. So 0 gives
// LOOKS[0] and 99 gives LOOKS[13].
const StageLook& WorldData::look(int n) {
    return LOOKS[static_cast<size_t>(std::clamp(n, 1, STAGE_COUNT) - 1)];
}

// The test for stage 1 uses the raw id, before clamping. Id 1 gets STAGE01_LOOK, but id 0 clamps
// to PICK[0] = 6 and gets look 6, and id 20 gets PICK[13] = 14.
StageRef WorldData::fallback_stage(int id) {
    StageRef s;
    s.id = id;
    s.look = id == 1 ? STAGE01_LOOK : look(PICK[static_cast<size_t>(std::clamp(id, 1, STAGE_COUNT) - 1)]);
    return s;
}

// The choice is all or nothing: a look with any key set is used whole, and its missing fields are
// not filled from the fallback.
StageLook WorldData::look_of(const StageRef& stage) {
    if (!stage.look.empty()) return stage.look;
    return fallback_stage(stage.id).look;
}

std::string WorldData::district_of(const StageRef& stage) {
    const StageLook l = look_of(stage);
    // Refers either into the local copy l or into stage, so l has to outlive d. The first
    // non-empty name wins even if unknown: a look saying "port" gives "base" although the stage
    // says "harbour".
    const std::string& d = !l.district.empty() ? l.district : stage.district;
    return is_district(d) ? d : std::string("base");
}

std::string WorldData::preset_of(const StageLook& look) {
    // Weather is tested first, so the rainy night of STAGE01_LOOK gives "rain", not "night". The
    // "day" and "overcast" presets are never returned from here.
    if (look.weather == "rain") return "rain";
    const std::string& t = look.time;
    if (t.empty() || t == "day") return "game";
    if (t == "sunset" || t == "dawn" || t == "night") return t;
    return "game";
}

Json WorldData::fallback_stage_json(int id) {
    return Json{{"id", id}, {"look", fallback_stage(id).look.to_json()}};
}

Json WorldData::looks_json() {
    Json j = Json::object();
    for (int n = 1; n <= STAGE_COUNT; ++n) j[std::to_string(n)] = look(n).to_json();
    return j;
}

Json WorldData::look_of(const Json& stage) {
    if (stage.is_object()) {
        auto it = stage.find("look");
        // The record's object is returned as it stands, without passing through StageLook, so keys
        // that StageLook does not know survive.
        if (it != stage.end() && is_look_dict(*it)) return *it;
    }
    return fallback_stage(engine::json_int(stage, "id", 1)).look.to_json();
}

std::string WorldData::district_of(const Json& stage) {
    const Json l = look_of(stage);
    std::string d = engine::json_str(l, "district", "");
    if (d.empty()) d = engine::json_str(stage, "district", "");
    return is_district(d) ? d : std::string("base");
}

// Copies just the two deciding fields and delegates, which keeps the preset rule in one place.
std::string WorldData::preset_of(const Json& look) {
    StageLook l;
    l.weather = engine::json_str(look, "weather", "");
    l.time = engine::json_str(look, "time", "");
    return preset_of(l);
}

const LightPreset& WorldData::light(std::string_view name) {
    for (const LightPreset& p : LIGHTS)
        if (p.name == name) return p;
    // Index 6 is the "game" row, so inserting or reordering presets means changing this index too.
    return LIGHTS[6];
}

double WorldData::int_night(std::string_view preset) {
    if (preset == "rain" || preset == "night") return 1.0;
    if (preset == "sunset") return 0.45;
    if (preset == "dawn") return 0.4;
    if (preset == "game") return 0.22;
    if (preset == "overcast") return 0.12;
    // The "day" preset ends here as well, sharing 0 with unknown names.
    return 0.0;
}

// Searches the upright, rigid and flat tables in turn and returns at the first match. For example,
// "unrest_debris_02" loses its prefix, matches the rigid table and yields h 0.45 and solid 0.4.
SpriteCfg WorldData::sprite_cfg(std::string_view key) {
    struct Upright {
        std::string_view k;
        double h;
    };
    static constexpr Upright UPRIGHT[] = {
        {"plane_tree", 7.2}, {"young_street_tree", 4.6}, {"cypress_tree", 6.6},  {"small_shrub", 1.0},
        {"dry_shrub", 0.85}, {"grass_clump", 0.4},       {"weed_cluster", 0.32},
    };
    struct Rigid {
        std::string_view k;
        double h, solid;
    };
    static constexpr Rigid RIGID[] = {
        {"over_01", 0.7, 0.4},     {"over_02", 1.1, 0.7},      {"over_03", 0.8, 0.8},
        {"over_04", 0.8, 0.6},     {"over_06", 0.8, 0.8},      {"over_08", 0.9, 0.5},
        {"over_10", 0.35, 0.0},    {"over_12", 0.9, 0.6},      {"debris_01", 0.35, 0.0},
        {"debris_02", 0.45, 0.4},  {"debris_08", 1.0, 0.6},    {"debris_10", 0.4, 0.0},
        {"clutter_01", 1.1, 0.5},  {"clutter_02", 0.85, 0.45}, {"clutter_04", 1.1, 0.7},
        {"clutter_05", 1.1, 0.6},  {"clutter_06", 0.45, 0.6},  {"clutter_10", 0.9, 0.6},
        {"clutter_11", 0.9, 0.35},
    };
    struct Flat {
        std::string_view k;
        double w;
    };
    static constexpr Flat FLAT[] = {
        {"fallen_leaves", 2.6}, {"cardboard_debris", 1.15}, {"tree_branch", 1.6}, {"debris_03", 1.4},
        {"debris_04", 2.4},     {"debris_05", 2.0},         {"debris_11", 1.6},   {"debris_12", 1.3},
        {"fire_05", 1.2},       {"fire_11", 1.1},
    };
    SpriteCfg cfg;
    // Compares the full key, before the prefix is cut, so "unrest_plane_tree" matches nothing and
    // ends with the default shape.
    for (const Upright& u : UPRIGHT) {
        if (u.k == key) {
            cfg.h = u.h;
            return cfg;
        }
    }
    std::string_view bare = key;
    // 7 is the length of "unrest_"; the two must change together.
    if (bare.starts_with("unrest_")) bare.remove_prefix(7);
    for (const Rigid& r : RIGID) {
        if (r.k == bare) {
            cfg.h = r.h;
            cfg.solid = r.solid;
            cfg.rigid = true;
            return cfg;
        }
    }
    for (const Flat& f : FLAT) {
        if (f.k == bare) {
            // h keeps its default of 1.0 here, so readers have to check flat before using the
            // height.
            cfg.w = f.w;
            cfg.flat = true;
            return cfg;
        }
    }
    return cfg;
}

// Walks both texts byte by byte with separate cursors, stepping over joiners on either side. If a
// is "x", a joiner, "y" and b is "xy", i goes 0, 1, 4, 5 while j goes 0, 1, 2, and both finish
// together. Any other difference, a space included, makes the texts unequal.
bool WorldData::same_fa(std::string_view a, std::string_view b) {
    // U+200C is the three bytes E2 80 8C in UTF-8.
    auto skip = [](std::string_view s, size_t i) {
        while (i + 3 <= s.size() && s.compare(i, 3, "\xE2\x80\x8C") == 0) i += 3;
        return i;
    };
    size_t i = 0, j = 0;
    for (;;) {
        // Skipping before the end test lets a trailing joiner count as nothing, so a text made
        // only of joiners equals an empty one.
        i = skip(a, i);
        j = skip(b, j);
        // When one text has ended, they are equal only if the other has ended too; a mere prefix
        // is not a match.
        if (i >= a.size() || j >= b.size()) return i >= a.size() && j >= b.size();
        if (a[i] != b[j]) return false;
        ++i;
        ++j;
    }
}

}  // namespace zk
