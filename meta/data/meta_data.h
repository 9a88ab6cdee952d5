#pragma once
// MetaData: the game's constant content tables, read by name, no instance.
//
// - Campaign: STAGES (14 stages), LOOKS and PICK (which look each stage wears; shared with the
//   world, which holds the looks), ROUTE (the campaign map's lines), OBJECTIVES (the three goals
//   and stars of a stage), RANKS (standing by points).
// - Briefing: IN_METERS (national meters and their start values), IN_CHARS (the speakers),
//   IN_SCENES (nine scenes, one with the choice of the first order), IN_UI (interface texts).
// - Armory: PATTERNS (the camouflage patterns), ARM_TABS, ARM_ENVS, ARM_STUFF.
// - Loading screen: SP_STAGES, SP_HINTS, SP_CAST, SP_UNITS, SP_MORE, SP_FACE (meta_splash.cpp).
//
// Every shown text is a (Persian, English) pair; the tables hold string views into constant data,
// so they are safe to read from anywhere, static initialisers included (LOOKS excepted: it is
// the world's table and is built at start-up).
#include <array>
#include <optional>
#include <span>
#include <string_view>
#include <utility>

#include "meta/data/text_pair.h"
#include "world/stage_look.h"
#include "world/world_data.h"

namespace zk {

struct StageDef {
    int id = 0;
    TextRow city;
    int x = 0, y = 0;  // marker on the campaign map, in its design units of 1672 x 941
    int diff = 1;      // difficulty 1..5
    int crowd = 0;     // approximate crowd size shown on the stage card
    int time = 4;      // stage timer in minutes
    int sites = 0;     // key sites to defend when the stage fixes them (stage 1 only); 0: none given
    TextRow brief;
};

struct StageObjective {
    std::string_view k;  // field of the result record the goal reads
    TextRow t;
    int max = 1;  // the value at which the goal is met
};

struct Rank {
    int threshold = 0;  // points from which the rank holds
    TextRow title;
};

struct Meter {
    std::string_view k;
    TextRow name;
    int start = 0;  // 0..100 before any choice or battle
};

struct IntroChar {
    std::string_view id;
    TextRow name, role;
};

struct SceneFigure {
    std::string_view id, mood, slot;  // slot: "left", "right" or "center"
};

struct MeterDelta {
    std::string_view k;
    int d = 0;
};

struct ChoiceReact {
    std::string_view who, mood;
    TextRow text;
};

struct IntroChoice {
    std::string_view id, icon, tone;
    TextRow label, desc;
    std::span<const MeterDelta> delta;
    ChoiceReact react;
};

struct IntroScene {
    std::string_view time;     // local clock "hh:mm"
    std::string_view bg;       // background picture name
    std::string_view speaker;  // character id
    std::string_view music;    // "t1", "t2", "t3" or "calm"
    TextRow title, purpose, text;
    std::span<const SceneFigure> chars;
    std::span<const IntroChoice> choices;  // only on the choice scene
    bool final = false;                    // only on the last scene
};

// A camouflage pattern of the armory (the look service draws it).
struct PatternDef {
    std::string_view id;
    TextRow n;
};

// A step of the loading screen: the bar's range while it is current, and its label.
struct SplashStage {
    std::string_view id;
    int a = 0, b = 0;  // start and end percent
    TextRow label;
};

// A member of the loading screen's cast; kind "" for a person, "veh" or "air".
struct CastRow {
    std::string_view img;  // picture key: assets/gen/meta/chars/<img>.webp
    std::string_view kind;
    TextRow name, role, line;
};

struct CastMore {
    std::string_view img;
    std::span<const TextRow> lines;
};

struct CastFace {
    std::string_view img, face;  // "l" or "r": the way the picture looks
};

struct UiText {
    std::string_view key;
    TextRow text;
};

// A force at the player's command, as the units sheet and the armory show it.
struct IntelRow {
    std::string_view img;  // stored picture path ("/ui/chars/..." lives under assets/gen/meta)
    TextRow n, r;          // name; role line of two terms joined by " · "
    std::array<int, 3> s;  // ratings 1..5 in the order of STAT_N
    TextRow a;             // one sentence on what the force does
};

// Armory: one option of a segmented choice (stored value, then its name pair).
struct ArmOption {
    std::string_view v;
    TextRow n;
};

// Armory: one control of an option group. t is the kind ("col", "seg", "tog", "pat", "skin"),
// p the look path "group.key"; the other fields belong to one kind each. A skin control names
// its skin table in `list` ("GUN_SKINS" or "BATON_SKINS" of the look service).
struct ArmControl {
    std::string_view t, p;
    TextRow n;
    std::string_view sw;             // col: swatch set
    std::span<const ArmOption> o;    // seg
    TextRow d;                       // tog: description
    std::string_view base;           // pat: path of the colour the tiles are drawn on
    std::string_view list, w;        // skin: skin table and the weapon the preview shows
};

struct ArmGroup {
    TextRow n;
    std::span<const ArmControl> c;
};

// Armory tab: key, name and option groups (none for the intel tab).
struct ArmTab {
    std::string_view k;
    TextRow n;
    std::span<const ArmGroup> groups;
};

// Armory lighting preset: colours as 0xRRGGBB, intensities as given by the art.
struct ArmEnv {
    std::string_view id;
    TextRow n;
    std::string_view i;  // icon picture name
    unsigned key = 0;
    float key_e = 0;
    unsigned rim = 0;
    float rim_e = 0;
    unsigned amb = 0, gnd = 0;
    float amb_e = 0;
    float env = 0;  // ambient boost
};

// Armory: material caption of a swatch set.
struct ArmStuff {
    std::string_view sw;
    TextRow n;
};

// A card of the training sheet: a line icon (svg, a MetaIcons name) or a picture (img, below
// "assets"), the item's name, what it does (u) and when to use it (w).
struct TrainItem {
    std::string_view svg, img;
    TextRow n, u, w;
};

// A controls row of the training sheet: its key caps ("–" stands for a range) and the action.
struct TrainKey {
    std::span<const TextRow> caps;
    TextRow act;
};

// A tab of the training sheet: item cards or control rows, never both.
struct TrainTab {
    std::string_view k;
    TextRow t;
    std::span<const TrainItem> items;
    std::span<const TrainKey> keys;
};

class MetaData {
  public:
    MetaData() = delete;

    static constexpr int STAGE_COUNT = WorldData::STAGE_COUNT;
    static const std::array<StageDef, STAGE_COUNT> STAGES;
    static constexpr const std::array<int, STAGE_COUNT>& PICK = WorldData::PICK;
    // The fourteen looks, numbered 1..14 at [0..13] (the world's table).
    static const std::array<StageLook, STAGE_COUNT>& LOOKS() { return WorldData::LOOKS; }
    static const std::array<std::pair<int, int>, 13> ROUTE;
    static const std::array<StageObjective, 3> OBJECTIVES;
    static const std::array<Rank, 6> RANKS;

    static const std::array<Meter, 4> IN_METERS;
    static const std::array<IntroChar, 6> IN_CHARS;
    static const std::array<IntroScene, 9> IN_SCENES;
    static const std::array<UiText, 12> IN_UI;

    // Armory: the camouflage patterns in the order the armory lists them.
    static const std::array<PatternDef, 10> PATTERNS;
    // Armory: tabs with their option groups, lighting presets, material captions (meta_armory.cpp).
    static const std::array<ArmTab, 6> ARM_TABS;
    static const std::array<ArmEnv, 6> ARM_ENVS;
    static const std::array<ArmStuff, 9> ARM_STUFF;
    static const ArmTab* arm_tab(std::string_view k);    // nullptr for an unknown key
    static const ArmEnv& arm_env(std::string_view id);   // the first preset for an unknown id
    static const ArmStuff* arm_stuff(std::string_view sw);

    // Loading screen: steps, tips, the cast (people, then vehicles and the drone), the cast's
    // further lines and the way each cast picture faces.
    static const std::array<SplashStage, 7> SP_STAGES;
    static const std::array<TextRow, 4> SP_HINTS;
    static const std::array<CastRow, 5> SP_CAST;
    static const std::array<CastRow, 3> SP_UNITS;
    static const std::array<CastMore, 8> SP_MORE;
    static const std::array<CastFace, 8> SP_FACE;

    // Units sheet and armory: the six forces and the labels of their three ratings.
    static const std::array<IntelRow, 6> INTEL;
    static const std::array<TextRow, 3> STAT_N;
    // The package path of an INTEL picture.
    static std::string intel_path(std::string_view img);

    // Training sheet: its six tabs in order (meta_train.cpp).
    static const std::array<TrainTab, 6> TRAIN;
    // The tab with key k, the first tab for any other key.
    static const TrainTab& train_tab(std::string_view k);

    // Look-ups by key; nullptr when there is no such row.
    static const Meter* meter(std::string_view k);
    static const IntroChar* intro_char(std::string_view id);
    static const TextRow* ui_text(std::string_view key);
    // The briefing's choice with this id, nullptr for any other text ("" included).
    static const IntroChoice* choice(std::string_view id);
    static const SplashStage* sp_stage(std::string_view id);
    // The further lines of a cast member (empty when it has none) and its picture's facing
    // ("l" when not listed).
    static std::span<const TextRow> sp_more(std::string_view img);
    static std::string_view sp_face(std::string_view img);
};

}  // namespace zk
