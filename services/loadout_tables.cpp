// The armory's content tables: finishes, weapon skins, palettes, the default look, themes and
// the schemes of random looks.
#include "services/loadout.h"

namespace zk {

using Json = engine::Json;

// Supplies the fixed data of the armory: rows found by id, and JSON looks that Loadout merges,
// checks against or draws from. The lookup functions fall back to a row by its position, so
// "satin" must stay second among the finishes and "factory" first among the weapon skins. DEFAULTS
// is the base under stored looks and themes and also decides which stored values are accepted.
// THEMES holds partial looks laid over it, while ARM_SCHEMES holds choices that random_loadout()
// draws from. The tables refer to each other by id: a skin named in a look needs a row in its skin
// table, or the lookup yields "factory".
const std::array<Loadout::Finish, 4> Loadout::FINISHES{{
    {"matte", {"مات", "Matte"}, 1.0, 0.0},
    {"satin", {"ساتن", "Satin"}, 0.7, 0.0},
    {"gloss", {"براق", "Gloss"}, 0.4, 0.0},
    {"metal", {"فلزی", "Metallic"}, 0.45, 0.75},
}};

// Each row gives the metal part, then the wood part, and each part lists colour, metalness,
// roughness and pattern. The two numbers stand in the opposite order to those of FINISHES, where
// roughness comes first. The "factory" parts are empty, so has() is false and the gun keeps its
// own materials. "woodland" has a plain metal part at 0.75 metalness and 0.45 roughness, and a
// wood part covered by the "woodland" pattern. The row count is part of the type in the header:
// with too few rows the rest would be filled with empty ids.
const std::array<Loadout::GunSkin, 13> Loadout::GUN_SKINS{{
    {"factory", {"کارخانه", "Factory"}, {}, {}},
    {"blackout", {"تمام‌مشکی", "Blackout"}, {"#141518", 0.7, 0.5, ""}, {"#1a1b1d", 0.0, 0.75, ""}},
    {"fde", {"خاکی صحرا", "Desert tan"}, {"#2a2a2c", 0.8, 0.4, ""}, {"#8b7355", 0.0, 0.7, ""}},
    {"od", {"سبز زیتونی", "Olive drab"}, {"#1c1d1f", 0.8, 0.4, ""}, {"#4b5320", 0.0, 0.75, ""}},
    {"digital",
     {"دیجیتال شهری", "Urban digital"},
     {"#26282c", 0.75, 0.45, ""},
     {"#7d848c", 0.0, 0.7, "digital"}},
    {"woodland", {"جنگلی", "Woodland"}, {"#1f2120", 0.75, 0.45, ""}, {"#5d6b3a", 0.0, 0.75, "woodland"}},
    {"tiger", {"ببری", "Tiger"}, {"#1c1d1f", 0.8, 0.4, ""}, {"#7a6a3c", 0.0, 0.7, "tiger"}},
    {"carbon", {"فیبر کربن", "Carbon fibre"}, {"#18191b", 0.85, 0.35, ""}, {"#2a2c30", 0.2, 0.35, "carbon"}},
    {"arctic", {"قطبی", "Arctic"}, {"#c9ccd0", 0.5, 0.45, ""}, {"#e6e8ea", 0.0, 0.6, "splinter"}},
    {"crimson", {"زرشکی", "Crimson"}, {"#1a1a1c", 0.85, 0.35, ""}, {"#6e1420", 0.0, 0.45, ""}},
    {"cobalt", {"کبالت", "Cobalt"}, {"#1e3a8a", 0.9, 0.3, ""}, {"#14181f", 0.0, 0.6, ""}},
    {"chrome", {"کروم", "Chrome"}, {"#d9dde2", 1.0, 0.12, ""}, {"#2b1a10", 0.0, 0.4, ""}},
    {"gold", {"طلایی", "Gold"}, {"#d4a017", 1.0, 0.22, ""}, {"#1b1210", 0.0, 0.4, ""}},
}};

// Looked up separately from the gun skins, even where ids match. "steel" exists only here, so
// gun_skin("steel") returns the "factory" row.
const std::array<Loadout::BatonSkin, 9> Loadout::BATON_SKINS{{
    {"factory", {"کارخانه", "Factory"}, {}},
    {"steel", {"فولادی", "Steel"}, {"#8a8f96", 0.9, 0.3, ""}},
    {"navy", {"سرمه‌ای", "Navy"}, {"#1d2a3f", 0.0, 0.5, ""}},
    {"tan", {"خاکی", "Tan"}, {"#8b7355", 0.0, 0.6, ""}},
    {"carbon", {"کربن", "Carbon"}, {"#2a2c30", 0.2, 0.35, "carbon"}},
    {"hex", {"شش‌ضلعی", "Hex"}, {"#30343a", 0.3, 0.5, "hex"}},
    {"crimson", {"زرشکی", "Crimson"}, {"#6e1420", 0.0, 0.4, ""}},
    {"chrome", {"کروم", "Chrome"}, {"#d9dde2", 1.0, 0.12, ""}},
    {"gold", {"طلایی", "Gold"}, {"#d4a017", 1.0, 0.22, ""}},
}};

namespace {

// These arrays live at namespace scope because a Swatch keeps only a span over them; they must
// last as long as SWATCH does. A palette does not limit a look: the default uniform "#1f2a40" is
// not in this list, and nothing here checks a look's colours against one.
constexpr std::string_view CLOTH[] = {"#1b1f24", "#1d2a3f", "#2b3a55", "#3a4048", "#3d4632",
                                      "#4b5320", "#6b5e47", "#8b7355", "#5a1e22", "#e2e4e6"};
constexpr std::string_view ARMOR[] = {"#111417", "#1c2533", "#2e3338", "#38402d",
                                      "#5b4a32", "#7d848c", "#d8d8d0"};
// The default accent, "#2ec4b6", is the first entry.
constexpr std::string_view ACCENT[] = {"#2ec4b6", "#3b82f6", "#f5c518", "#ef4444",
                                       "#22c55e", "#f97316", "#a855f7", "#ffffff"};
constexpr std::string_view GLOVES[] = {"#0c0c0c", "#2b2b2b", "#4a4032", "#3d4632"};
// Starts with the default balaclava colour, and also offers the "#1f2a40" of the default uniform.
constexpr std::string_view MASK[] = {"#0b0b0d", "#1f2a40", "#2b2b2b", "#3d4632",
                                     "#4a4032", "#6c6f73", "#5a1e22", "#e2e4e6"};
constexpr std::string_view SHIELD[] = {"#1c1e21", "#2a2d31", "#3a3f45", "#1d2a3f",
                                       "#38402d", "#5b4a32", "#c9ccd0"};
constexpr std::string_view TRUCK[] = {"#eceef0", "#1b1f24", "#1d2a3f", "#3a4048", "#3d4632",
                                      "#5b4a32", "#8b7355", "#7d1d1d", "#1e3a8a"};
// The first entry equals the default of the truck's "lights" key.
constexpr std::string_view LIGHT[] = {"#2a6bff", "#ff2a2a", "#f5c518", "#ffffff", "#22c55e", "#a855f7"};
constexpr std::string_view DRONE[] = {"#2b2f33", "#111315", "#d8dadc", "#3d4632",
                                      "#8b7355", "#1e3a8a", "#7d1d1d", "#d4a017"};

}  // namespace

// The ids name palettes, not keys of the look, and swatch() returns nullptr for an id not listed
// here. Each span takes its length from its array, so a colour added above needs no change here,
// while a new palette also needs the row count in the header raised.
const std::array<Loadout::Swatch, 9> Loadout::SWATCH{{
    {"cloth", CLOTH},
    {"armor", ARMOR},
    {"accent", ACCENT},
    {"gloves", GLOVES},
    {"mask", MASK},
    {"shield", SHIELD},
    {"truck", TRUCK},
    {"light", LIGHT},
    {"drone", DRONE},
}};

// Each default also sets the rule for stored values of its key in clamp_to_defaults(). A "#rrggbb"
// text admits only colours, any other text admits strings of up to 32 bytes, and "variety", the
// one boolean, admits only booleans. Changing the kind of a default therefore changes which saved
// values survive a load. A key added here appears in older saves too, because merge() starts from
// this table. A new group must also be added to GROUPS, or merge() would ignore its stored values.
const Json& Loadout::DEFAULTS() {
    // Braces around pairs that each begin with a string make a JSON object, which is how the
    // nested groups arise. Built once, on the first call.
    static const Json d = {
        {"officer",
         {{"uniform", "#1f2a40"},
          {"pants", "#1f2a40"},
          {"pattern", "solid"},
          {"armor", "#17191c"},
          {"armorStyle", "full"},
          {"helmet", "#141619"},
          {"visor", "down"},
          {"accent", "#2ec4b6"},
          {"gloves", "#0c0c0c"},
          {"balaclava", "#0b0b0d"},
          {"maskPattern", "solid"},
          {"variety", true}}},
        {"shield", {{"shape", "rect"}, {"material", "solid"}, {"color", "#1c1e21"}}},
        {"weapons", {{"shotgun", "factory"}, {"baton", "factory"}}},
        {"truck",
         {{"body", "#eceef0"},
          {"pattern", "solid"},
          {"trim", "#3a4048"},
          {"roof", "#eceef0"},
          {"stripe", "#0a2a8a"},
          {"lights", "#2a6bff"},
          {"finish", "satin"}}},
        {"drone",
         {{"body", "#2b2f33"},
          {"dark", "#141618"},
          {"pattern", "solid"},
          {"ledL", "#ff2a2a"},
          {"ledR", "#2aff6a"},
          {"scan", "#9dffd8"},
          {"finish", "satin"}}},
    };
    return d;
}

// A theme names only what differs from DEFAULTS, and apply_theme() fills in the rest. "urban" has
// no shield or drone group, so both come out as the defaults; "navy" gives the officers no
// pattern, so they get "solid". The empty "std" theme yields the same look as reset().
const std::vector<Loadout::Theme>& Loadout::THEMES() {
    // A group with a single key still needs double braces: {{"color", "#5b4a32"}} is an object,
    // while {"color", "#5b4a32"} would be a list of two strings, and merge() would skip that
    // group.
    static const std::vector<Theme> t = {
        {"std", {"استاندارد", "Standard"}, Json::object()},
        {"night",
         {"عملیات شب", "Night ops"},
         {{"officer",
           {{"uniform", "#111315"},
            {"pants", "#111315"},
            {"pattern", "night"},
            {"armor", "#0b0c0e"},
            {"helmet", "#0b0c0e"},
            {"accent", "#ef4444"}}},
          {"shield", {{"material", "smoke"}, {"color", "#141518"}}},
          {"weapons", {{"shotgun", "blackout"}, {"baton", "carbon"}}},
          {"truck",
           {{"body", "#1b1f24"},
            {"trim", "#111315"},
            {"roof", "#1b1f24"},
            {"stripe", "#5a1e22"},
            {"lights", "#ff2a2a"},
            {"finish", "matte"}}},
          {"drone", {{"body", "#111315"}, {"dark", "#0a0a0b"}, {"finish", "matte"}, {"scan", "#ff8a8a"}}}}},
        {"desert",
         {"صحرایی", "Desert"},
         {{"officer",
           {{"uniform", "#8b7355"},
            {"pants", "#6b5e47"},
            {"pattern", "digital"},
            {"armor", "#5b4a32"},
            {"helmet", "#5b4a32"},
            {"accent", "#f5c518"}}},
          {"shield", {{"color", "#5b4a32"}}},
          {"weapons", {{"shotgun", "fde"}, {"baton", "tan"}}},
          {"truck",
           {{"body", "#8b7355"},
            {"trim", "#5b4a32"},
            {"roof", "#8b7355"},
            {"stripe", "#3d4632"},
            {"pattern", "digital"}}},
          {"drone", {{"body", "#8b7355"}, {"dark", "#5b4a32"}}}}},
        {"urban",
         {"شهری", "Urban"},
         {{"officer",
           {{"uniform", "#3a4048"},
            {"pants", "#3a4048"},
            {"pattern", "urban"},
            {"armor", "#2e3338"},
            {"helmet", "#2e3338"},
            {"accent", "#3b82f6"}}},
          {"weapons", {{"shotgun", "digital"}, {"baton", "steel"}}},
          {"truck",
           {{"body", "#7d848c"},
            {"pattern", "splinter"},
            {"trim", "#2e3338"},
            {"roof", "#3a4048"},
            {"stripe", "#1e3a8a"}}}}},
        {"navy",
         {"سرمه‌ای", "Navy"},
         {{"officer",
           {{"uniform", "#1d2a3f"},
            {"pants", "#1d2a3f"},
            {"armor", "#1c2533"},
            {"helmet", "#1c2533"},
            {"accent", "#ffffff"}}},
          {"shield", {{"color", "#1d2a3f"}}},
          {"weapons", {{"shotgun", "cobalt"}, {"baton", "navy"}}},
          {"truck",
           {{"body", "#1d2a3f"},
            {"trim", "#111417"},
            {"roof", "#eceef0"},
            {"stripe", "#f5c518"},
            {"finish", "gloss"}}},
          {"drone", {{"body", "#1d2a3f"}}}}},
        {"parade",
         {"تشریفات", "Parade"},
         {{"officer",
           {{"uniform", "#e2e4e6"},
            {"pants", "#1d2a3f"},
            {"armor", "#d8d8d0"},
            {"helmet", "#d8d8d0"},
            {"accent", "#d4a017"},
            {"variety", false},
            {"visor", "up"}}},
          {"shield", {{"color", "#c9ccd0"}}},
          {"weapons", {{"shotgun", "gold"}, {"baton", "chrome"}}},
          {"truck", {{"body", "#eceef0"}, {"stripe", "#d4a017"}, {"finish", "gloss"}}},
          {"drone", {{"body", "#d8dadc"}, {"dark", "#d4a017"}, {"finish", "metal"}}}}},
    };
    return t;
}

// Every scheme needs all five keys, because random_loadout() reads them through a const reference,
// where indexing a missing key is undefined. It takes the number of schemes from the array itself,
// so one can be added or removed here alone, as long as at least one remains.
const Json& Loadout::ARM_SCHEMES() {
    // Officer keys shared by the shape of every scheme: uniform, pants, armor, helmet, accent,
    // gloves, balaclava, pattern.
    const auto officer = [](const char* uniform, const char* pants, const char* armor, const char* helmet,
                            Json accent, const char* gloves, Json balaclava, Json pattern) {
        // The const char* parameters are fixed for the scheme; the Json ones may be a list to draw
        // from. These eight keys leave out "maskPattern", which random_loadout() derives from the
        // picked pattern, and "armorStyle", "visor" and "variety", which keep the player's current
        // values.
        return Json{{"uniform", uniform}, {"pants", pants},   {"armor", armor},         {"helmet", helmet},
                    {"accent", accent},   {"gloves", gloves}, {"balaclava", balaclava}, {"pattern", pattern}};
    };
    const auto truck = [](const char* body, const char* trim, const char* roof, const char* stripe,
                          const char* lights, const char* finish, Json pattern) {
        // Covers every truck key of DEFAULTS, so a random look keeps nothing of the previous
        // truck. Only the pattern may be a list: "solid" is always taken, while {"solid",
        // "splinter"} gives each half the time.
        return Json{{"body", body},     {"trim", trim},     {"roof", roof},      {"stripe", stripe},
                    {"lights", lights}, {"finish", finish}, {"pattern", pattern}};
    };
    const auto drone = [](const char* body, const char* dark, const char* finish) {
        // Has no pattern, since random_loadout() sets the drone's to "solid" itself, and no light
        // or scan colours, which stay as they were.
        return Json{{"body", body}, {"dark", dark}, {"finish", finish}};
    };
    const auto scheme = [](Json o, Json s, Json w, Json t, Json d) {
        // The weapons entry must be a list of [shotgun, baton] pairs: one draw takes a whole pair,
        // and its elements 0 and 1 become the two skin ids. That way skins are combined only as
        // listed.
        return Json{{"o", std::move(o)},
                    {"s", std::move(s)},
                    {"w", std::move(w)},
                    {"t", std::move(t)},
                    {"d", std::move(d)}};
    };
    // The explicit Json::array matters for the weapon pairs: in bare braces, {"factory",
    // "factory"} and {"blackout", "navy"} would turn into an object with the keys "factory" and
    // "blackout", and pick() would return it whole. Repeating an entry weights the draw. The first
    // scheme lists "solid" twice and "navy" once, so "navy" comes up one time in three; the mask
    // then copies it in 40 % of those cases, about 13 % of that scheme's looks.
    static const Json schemes = Json::array({
        scheme(officer("#1f2a40", "#1f2a40", "#17191c", "#141619", {"#2ec4b6", "#3b82f6"}, "#0c0c0c",
                       {"#0b0b0d", "#1f2a40"}, {"solid", "solid", "navy"}),
               {"#1c1e21", "#1d2a3f"}, Json::array({{"factory", "factory"}, {"blackout", "navy"}}),
               truck("#eceef0", "#3a4048", "#eceef0", "#0a2a8a", "#2a6bff", "satin", "solid"),
               drone("#2b2f33", "#141618", "satin")),
        scheme(officer("#111315", "#111315", "#0b0c0e", "#0b0c0e", {"#ef4444", "#ffffff"}, "#0c0c0c",
                       Json::array({"#0b0b0d"}), {"solid", "night", "carbon"}),
               {"#141518", "#1c1e21"}, Json::array({Json::array({"blackout", "carbon"})}),
               truck("#1b1f24", "#111315", "#1b1f24", "#5a1e22", "#ff2a2a", "matte", "solid"),
               drone("#111315", "#0a0a0b", "matte")),
        scheme(officer("#3a4048", "#3a4048", "#2e3338", "#2e3338", {"#3b82f6", "#f5c518"}, "#2b2b2b",
                       {"#2b2b2b", "#0b0b0d"}, {"urban", "digital", "solid"}),
               {"#2a2d31", "#3a3f45"}, Json::array({{"digital", "steel"}, {"blackout", "steel"}}),
               truck("#7d848c", "#2e3338", "#3a4048", "#1e3a8a", "#2a6bff", "satin", {"solid", "splinter"}),
               drone("#2b2f33", "#141618", "satin")),
        scheme(officer("#3d4632", "#3d4632", "#38402d", "#38402d", {"#f5c518", "#ffffff"}, "#3d4632",
                       {"#3d4632", "#0b0b0d"}, {"solid", "woodland"}),
               {"#38402d", "#1c1e21"}, Json::array({{"od", "factory"}, {"woodland", "factory"}}),
               truck("#3d4632", "#1b1f24", "#3d4632", "#f5c518", "#2a6bff", "matte", "solid"),
               drone("#3d4632", "#1b1f24", "matte")),
        scheme(officer("#8b7355", "#6b5e47", "#5b4a32", "#5b4a32", {"#f5c518", "#f97316"}, "#4a4032",
                       {"#4a4032", "#6b5e47"}, {"solid", "digital", "tiger"}),
               Json::array({"#5b4a32"}), Json::array({{"fde", "tan"}, {"tiger", "tan"}}),
               truck("#8b7355", "#5b4a32", "#8b7355", "#3d4632", "#f5c518", "matte", {"solid", "digital"}),
               drone("#8b7355", "#5b4a32", "matte")),
        scheme(officer("#1d2a3f", "#1d2a3f", "#1c2533", "#1c2533", {"#ffffff", "#d4a017"}, "#0c0c0c",
                       {"#1f2a40", "#0b0b0d"}, {"solid", "hex"}),
               Json::array({"#1d2a3f"}), Json::array({Json::array({"cobalt", "navy"})}),
               truck("#1d2a3f", "#111417", "#eceef0", "#f5c518", "#2a6bff", "gloss", "solid"),
               drone("#1d2a3f", "#111417", "gloss")),
        scheme(officer("#1b1f24", "#2b3a55", "#1c2533", "#111417", {"#3b82f6", "#2ec4b6"}, "#0c0c0c",
                       {"#0b0b0d", "#2b2b2b"}, {"solid", "splinter"}),
               {"#2a2d31", "#1c1e21"}, Json::array({{"carbon", "carbon"}, {"blackout", "steel"}}),
               truck("#1b1f24", "#3a4048", "#1b1f24", "#1e3a8a", "#2a6bff", "satin", "solid"),
               drone("#2b2f33", "#111315", "satin")),
    });
    // Callers share this one table, so they draw from it and write the picks into a look of their
    // own.
    return schemes;
}

}  // namespace zk
