/*
 * Holds the battle's fixed tables and the small pure functions built on them: names, clip timings,
 * yaw maths, formations and the fallback allocation. Nothing here keeps state between calls apart
 * from lookup tables built on first use. Yaw is measured from +z towards +x throughout, and
 * formation slots are offsets in the squad's own frame, which the caller has to rotate and place.
 * Several figures occur in two functions and must be changed together, notably the spacings shared
 * by formation_width and formation_slots.
 */
#include "sim/gc.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

namespace zk {

namespace {
struct SquadName {
    const char* fa;
    const char* en;
};
constexpr SquadName SQ_NAMES[] = {
    {"یگان سپر", "Shield unit"},
    {"یگان ضربت", "Strike unit"},
    {"یگان پشتیبان", "Support unit"},
    {"یگان کمکی", "Reserve unit"},
    {"یگان کمکی", "Reserve unit"},
};
// Ids start at 1 and the array at 0, so id 5 reads entry 4. Other ids, zero and negative ones
// included, read index 3.
const SquadName& squad_name(int id) { return (id >= 1 && id <= 5) ? SQ_NAMES[id - 1] : SQ_NAMES[3]; }

int ceil_half(int n) { return (n + 1) / 2; }
}  // namespace

const std::array<V2, 6> GC::DEFAULT_SPAWNS = {V2(0, 58),   V2(34, 24), V2(-34, 24),
                                              V2(-30, 24), V2(30, 24), V2(0, 46)};

const std::array<Objective, 3> GC::OBJECTIVES = {{
    {"A", "ساختمان دولتی", "Government building", -5.6, -12.0},
    {"B", "مرکز مخابرات", "Telecom centre", -5.6, -36.0},
    {"C", "پادگان نظامی", "Army barracks", 18.0, -28.5},
}};

const std::array<std::array<int, 2>, 14> GC::STAGE_TABLE = {{{1, 4},
                                                             {1, 5},
                                                             {2, 8},
                                                             {3, 8},
                                                             {3, 8},
                                                             {4, 9},
                                                             {3, 8},
                                                             {4, 9},
                                                             {3, 8},
                                                             {4, 9},
                                                             {4, 9},
                                                             {5, 10},
                                                             {5, 10},
                                                             {5, 10}}};

std::string_view GC::sq_name(int id) { return squad_name(id).fa; }
std::string_view GC::sq_name_en(int id) { return squad_name(id).en; }

double GC::clip_len(Name anim) {
    static const std::unordered_map<Name, double> table = {
        {"idle", 2.0},  {"walk", 1.05},        {"run", 0.72},         {"brace", 2.0},   {"bang", 0.91},
        {"strike", 1.0}, {"aim", 2.0},         {"shoot", 1.5},        {"toss", 1.5},    {"chant", 2.4},
        {"throw", 1.8}, {"fall", 1.2},         {"lie", 3.0},          {"kneel", 2.0},   {"cuffed_walk", 1.05},
        {"cuffed_idle", 2.0}, {"flinch", 0.5}, {"cough", 1.6},        {"cough_knees", 2.0}, {"stagger", 0.8},
    };
    auto it = table.find(anim);
    return it == table.end() ? 1.0 : it->second;
}

const std::vector<double>& GC::step_times(Name anim) {
    // The function returns a reference, so the empty result must outlive the call too.
    static const std::vector<double> none;
    // The second step falls at half the clip: 0.525 of 1.05 s and 0.36 of 0.72 s. Change these
    // together with clip_len.
    static const std::unordered_map<Name, std::vector<double>> table = {
        {"walk", {0.0, 0.525}},
        {"run", {0.0, 0.36}},
        {"cuffed_walk", {0.0, 0.525}},
    };
    auto it = table.find(anim);
    return it == table.end() ? none : it->second;
}

// Going through sine and cosine drops any number of full turns without a loop: 3*PI/2 becomes
// -PI/2.
double GC::wrapa(double a) { return std::atan2(std::sin(a), std::cos(a)); }
// dx goes first, so yaw 0 looks along +z and PI/2 along +x. fwd is the inverse for unit vectors.
double GC::yaw_to(double dx, double dz) { return std::atan2(dx, dz); }
V2 GC::fwd(double yaw) { return V2(std::sin(yaw), std::cos(yaw)); }

double GC::smooth01(double t) {
    t = std::clamp(t, 0.0, 1.0);
    return t * t * (3.0 - 2.0 * t);
}

double GC::formation_width(Name type, int n) {
    const std::string_view t = type.str();
    if (t == "line") return n * 0.75;
    if (t == "rank2") return ceil_half(n) * 0.75;
    // 1.44 is twice the 0.72 lateral step of the wedge slots. Six units give 3 * 1.44 = 4.32 m,
    // and the outermost slot lies 2.16 m from the axis.
    if (t == "wedge") return ceil_half(n) * 1.44;
    if (t == "column") return 1.5;
    // The diameter of the ring laid out in formation_slots plus 0.8 m; the radius formula must
    // stay the same in both.
    if (t == "box") return 2.0 * std::max(0.95, n * 0.78 / TAU) + 0.8;
    return n * 0.75;
}

void GC::formation_slots(Name type, int n, std::vector<FormationSlot>& out) {
    out.clear();
    const std::string_view t = type.str();
    // With n of zero or less the loop does not run and out stays empty, so the divisions by n
    // below never see zero.
    for (int i = 0; i < n; ++i) {
        FormationSlot s;
        if (t == "rank2") {
            const int c = ceil_half(n);
            const int row = i < c ? 0 : 1;
            const int k = i < c ? i : i - c;
            // Each rank is centred on its own head count. Five units stand as three at -0.75, 0
            // and 0.75, with two behind them at -0.375 and 0.375.
            const int m = i < c ? c : n - c;
            s.lateral = (k - (m - 1) / 2.0) * 0.75;
            s.depth = -0.95 * row;
        } else if (t == "wedge") {
            // Slot 0 is the tip; slots 1 and 2 form the first pair behind it, 3 and 4 the second.
            // Odd slots take the negative side.
            const int k = ceil_half(i);
            const double side = (i % 2 == 1) ? -1.0 : 1.0;
            s.lateral = side * k * 0.72;
            s.depth = -0.8 * k;
        } else if (t == "column") {
            s.lateral = ((i % 2) - 0.5) * 0.75;
            // The integer division puts two units in each row: slots 4 and 5 both stand 1.8 m
            // back.
            s.depth = -(i / 2) * 0.9;
        } else if (t == "box") {
            // Gives each unit 0.78 m of the circumference, but never a radius under 0.95 m. Eight
            // units get about 0.99 m; seven or fewer get the minimum.
            const double r = std::max(0.95, n * 0.78 / TAU);
            const double a = TAU * i / n;
            s.lateral = r * std::sin(a);
            s.depth = r * std::cos(a);
            // The facing offset equals the slot's angle on the ring, so the units look outwards
            // and slot 0 looks straight ahead.
            s.facing = a;
        } else {
            // Also the layout for unknown type names, matching the last return of formation_width.
            s.lateral = (i - (n - 1) / 2.0) * 0.75;
        }
        out.push_back(s);
    }
}

std::vector<FormationSlot> GC::formation_slots(Name type, int n) {
    std::vector<FormationSlot> out;
    formation_slots(type, n, out);
    return out;
}

ForceAllocation GC::fallback_loadout(int id) {
    std::array<int, 2> row = {1, 4};
    if (id >= 1 && id <= static_cast<int>(STAGE_TABLE.size())) row = STAGE_TABLE[id - 1];
    // Difficulty drives the munitions, while the id drives sites, squads and hard. Stage 6 has
    // difficulty 4, so fire 2, teargas 2 and smoke 1, with hard at 1.4.
    const int d = row[0];
    ForceAllocation L;
    L.time = row[1];
    L.sites = id == 1 ? 1 : (id == 2 ? 2 : 3);
    L.squads = id == 1 ? 2 : 3;
    L.officers = id == 1 ? 12 : 18;
    L.reinforce = 1;
    L.fire = d <= 3 ? 3 : 2;
    L.teargas = d <= 4 ? 2 : 1;
    L.smoke = d <= 3 ? 2 : 1;
    L.bang = 3;
    L.waterCannon = id >= 3 ? 1 : 0;
    L.drone = 1;
    L.hard = 1.0 + (id - 1) * 0.08;
    return L;
}

}  // namespace zk
