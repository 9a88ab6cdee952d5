/*
 * Reads a text of key=value entries into a force allocation, and turns the sim's operations, water
 * cannon and fires into JSON for the battle report. The reader fills a copy and hands it over only
 * when every entry has passed its check. The report only reads the sim, and parts that are absent
 * become an empty list, null or 0.
 */
#include "sim/scene/headless_ops.h"

#include <charconv>
#include <cmath>
#include <string>
#include <system_error>
#include <vector>

#include "sim/game_sim.h"
#include "sim/ops_ctl.h"
#include "sim/street_fire_sim.h"
#include "sim/water_cannon.h"

namespace zk {

namespace {

// Six decimals, as the rest of the report
double rounded(double v) { return std::round(v * 1e6) / 1e6; }

// One integer setting: the member pointer lets a single loop write any of the fields, and lo and
// hi are both allowed values.
struct IntKey {
    std::string_view key;
    int ForceAllocation::*field;
    int lo, hi;
};
// Keys are compared exactly, including case, so "watercannon" is refused.
constexpr IntKey INT_KEYS[] = {
    {"time", &ForceAllocation::time, 1, 600},        {"sites", &ForceAllocation::sites, 1, 3},
    {"squads", &ForceAllocation::squads, 0, 3},      {"officers", &ForceAllocation::officers, 0, 18},
    {"reinforce", &ForceAllocation::reinforce, 0, 9}, {"fire", &ForceAllocation::fire, 0, 99},
    {"teargas", &ForceAllocation::teargas, 0, 99},   {"smoke", &ForceAllocation::smoke, 0, 99},
    {"waterCannon", &ForceAllocation::waterCannon, 0, 1}, {"drone", &ForceAllocation::drone, 0, 1},
};

// Returns a view into the caller's text, which must outlive it.
std::string_view trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

// The number must fill the whole text: "12x", "+5" and an empty value fail, as does one too large
// for long long.
bool whole(std::string_view v, long long& out) {
    const char* end = v.data() + v.size();
    const std::from_chars_result r = std::from_chars(v.data(), end, out);
    return !v.empty() && r.ec == std::errc() && r.ptr == end;
}

// from_chars also accepts "inf" and "nan", so the finite test is needed to keep them out.
bool real(std::string_view v, double& out) {
    const char* end = v.data() + v.size();
    const std::from_chars_result r = std::from_chars(v.data(), end, out);
    return !v.empty() && r.ec == std::errc() && r.ptr == end && std::isfinite(out);
}

// A negative time means the event has not happened, and is reported as null.
engine::Json time_or_null(double t) { return t < 0.0 ? engine::Json() : engine::Json(rounded(t)); }

}  // namespace

// err may be null when the caller needs no message. If a key appears twice, the last entry wins.
bool apply_loadout_override(ForceAllocation& L, std::string_view text, std::string* err) {
    auto fail = [&](std::string why) {
        if (err) *err = std::move(why);
        return false;
    };
    // Work goes into a copy: "squads=2,fire=200" fails at fire, and L keeps its old squads too.
    ForceAllocation out = L;
    size_t at = 0;
    // The <= lets an empty text or a trailing comma give one last empty entry, which is skipped;
    // at then stands past the end and the loop stops.
    while (at <= text.size()) {
        size_t comma = text.find(',', at);
        if (comma == std::string_view::npos) comma = text.size();
        const std::string_view entry = trim(text.substr(at, comma - at));
        at = comma + 1;
        if (entry.empty()) continue;
        const size_t eq = entry.find('=');
        if (eq == std::string_view::npos) return fail("--loadout entries must be key=value");
        const std::string_view key = trim(entry.substr(0, eq)), val = trim(entry.substr(eq + 1));
        if (key == "hard" || key == "bang") {
            if (key == "hard") {
                double v = 0.0;
                if (!real(val, v) || v <= 0.0 || v > 10.0) return fail("--loadout hard must be a number above 0 and at most 10");
                out.hard = v;
            } else {
                long long v = 0;
                if (!whole(val, v) || v < 0 || v > 99) return fail("--loadout bang must be a whole number from 0 to 99");
                out.bang = static_cast<int>(v);
            }
            continue;
        }
        const IntKey* k = nullptr;
        for (const IntKey& c : INT_KEYS)
            if (c.key == key) k = &c;
        if (!k) return fail("--loadout has no key \"" + std::string(key) + "\"");
        long long v = 0;
        // The range is tested on the long long, so the cast to int below cannot lose digits.
        if (!whole(val, v) || v < k->lo || v > k->hi)
            return fail("--loadout " + std::string(key) + " must be a whole number from " + std::to_string(k->lo) +
                        " to " + std::to_string(k->hi));
        out.*(k->field) = static_cast<int>(v);
    }
    L = out;
    return true;
}

engine::Json ops_report(const GameSim& s) {
    engine::Json used = engine::Json::array();
    if (s.ops) {
        for (int i = 0; i < OpsCtl::N_OPS; ++i) {
            // Operations that were never used are left out of the list.
            if (s.ops->uses[static_cast<size_t>(i)] == 0) continue;
            const OpDef& d = OpsCtl::OPS[static_cast<size_t>(i)];
            used.push_back({{"id", std::string(d.id.str())},
                            {"uses", s.ops->uses[static_cast<size_t>(i)]},
                            {"state", std::string(s.ops->state_of(d.id).state.str())}});
        }
    }
    // Stays null unless a water cannon exists and has been summoned.
    engine::Json truck;
    if (s.wc && s.wc->t_summoned >= 0.0) {
        const WaterCannon& wc = *s.wc;
        truck = {{"summoned", time_or_null(wc.t_summoned)}, {"arrived", time_or_null(wc.t_arrived)},
                 {"deploys", wc.deploys},           {"jets", wc.jets},
                 {"post_miss_m", wc.post_miss >= 0.0 ? engine::Json(rounded(wc.post_miss)) : engine::Json()},
                 {"left", time_or_null(wc.t_left)}, {"removed", time_or_null(wc.t_removed)},
                 {"status", std::string(wc.status().str())},
                 {"overlapped_building", wc.ever_overlapped}};
    }
    return {{"used", used}, {"truck", truck}, {"fires_doused", s.fires ? s.fires->doused : 0}};
}

}  // namespace zk
