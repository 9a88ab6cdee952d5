/*
 * Turns the campaign's records into JSON and reads results and progress back. Writing is direct,
 * while reading is forgiving: a value of the wrong type or range is dropped, clamped or replaced
 * by a default, so one damaged field does not cost the rest of the record. The helpers whole(),
 * clamp_int() and field() carry these rules, and both from_json() functions build on them.
 */
#include "services/campaign_records.h"

#include <algorithm>
#include <charconv>
#include <limits>

namespace zk {

using engine::Json;

namespace {

Json pair_json(const TextPair& p) {
    return Json::array({p.fa, p.en});
}

Json points_json(const std::vector<V2>& pts) {
    Json a = Json::array();
    for (const V2& p : pts) a.push_back(Json::array({p.x, p.y}));
    return a;
}

// A whole number from a JSON number (reals truncated), nullopt for anything else.
std::optional<long long> whole(const Json& v) {
    if (!v.is_number()) return std::nullopt;
    if (v.is_number_integer()) {
        // An unsigned value also counts as an integer here, so it is tested first and capped at
        // INT64_MAX; a direct cast of anything larger would come out negative.
        if (v.is_number_unsigned())
            return static_cast<long long>(std::min<uint64_t>(v.get<uint64_t>(), INT64_MAX));
        return v.get<long long>();
    }
    const double d = v.get<double>();
    // The test is written as a negated range because comparisons with NaN are false, so NaN is
    // refused too. The limits lie just inside the range of long long, outside which the cast would
    // be undefined.
    if (!(d > -9.0e18 && d < 9.0e18)) return std::nullopt;  // NaN and out of range
    return static_cast<long long>(d);
}

int clamp_int(long long v, int lo, int hi) {
    return static_cast<int>(std::clamp<long long>(v, lo, hi));
}

// Reads one bounded count. With hi = 3 a stored 7.9 is cut to 7 and then clamped to 3, and a
// negative number becomes 0.
int field(const Json& j, const char* key, int hi) {
    if (!j.is_object()) return 0;
    auto it = j.find(key);
    if (it == j.end()) return 0;
    const auto v = whole(*it);
    return v ? clamp_int(*v, 0, hi) : 0;
}

bool valid_stage(long long id) {
    return id >= 1 && id <= WorldData::STAGE_COUNT;
}

}  // namespace

Json Stage::to_json() const {
    Json j = Json::object();
    j["id"] = id;
    j["city"] = pair_json(city);
    j["x"] = x;
    j["y"] = y;
    j["diff"] = diff;
    j["crowd"] = crowd;
    j["time"] = time;
    // An unset optional leaves its key out here, as do the empty lists further down, so a reader
    // must test for these keys.
    if (sites) j["sites"] = *sites;
    j["brief"] = pair_json(brief);
    j["look"] = look.to_json();
    j["thumb"] = thumb;
    if (!district.empty()) j["district"] = district;
    if (!site_names.empty()) j["siteNames"] = site_names;
    if (!spawns.empty()) j["spawns"] = points_json(spawns);
    return j;
}

Json ForceAlloc::to_json() const {
    Json j = Json::object();
    j["time"] = time;
    j["sites"] = sites;
    // Unlike bang below, missing names and spawns are written as null, so both keys are present in
    // the output.
    j["siteNames"] = site_names ? Json(*site_names) : Json(nullptr);
    j["spawns"] = spawns ? points_json(*spawns) : Json(nullptr);
    j["squads"] = squads;
    j["officers"] = officers;
    j["reinforce"] = reinforce;
    j["fire"] = fire;
    j["teargas"] = teargas;
    j["smoke"] = smoke;
    if (bang) j["bang"] = *bang;
    j["waterCannon"] = water_cannon;
    j["drone"] = drone;
    j["hard"] = hard;
    return j;
}

Json StageResult::to_json() const {
    return Json{{"sites", sites}, {"hold", hold}, {"calm", calm}};
}

StageResult StageResult::from_json(const Json& j) {
    return StageResult{field(j, "sites", 3), field(j, "hold", 1), field(j, "calm", 1)};
}

Json Progress::to_json() const {
    Json j = Json::object();
    j["done"] = done;
    Json b = Json::object();
    // JSON object keys are strings, so stage ids are written as decimal text and parsed back in
    // from_json().
    for (const auto& [id, r] : best) b[std::to_string(id)] = r.to_json();
    j["best"] = std::move(b);
    j["points"] = points;
    j["current"] = current;
    // Extra keys are written last and would replace a field of the same name. from_json() puts
    // only keys it does not know into extra, so a record read from storage has no such clash.
    for (auto it = extra.begin(); it != extra.end(); ++it) j[it.key()] = it.value();
    return j;
}

Progress Progress::from_json(const Json& j) {
    Progress p;
    if (!j.is_object()) return p;
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string& k = it.key();
        const Json& v = it.value();
        if (k == "done") {
            if (!v.is_array()) continue;
            for (const Json& e : v) {
                const auto id = whole(e);
                if (!id || !valid_stage(*id)) continue;
                const int i = static_cast<int>(*id);
                // Repeats are dropped and the first position is kept: [2, 1, 2, 99] is read as 2,
                // 1, with 99 refused as no valid stage.
                if (std::find(p.done.begin(), p.done.end(), i) == p.done.end()) p.done.push_back(i);
            }
        } else if (k == "best") {
            if (!v.is_object()) continue;
            for (auto b = v.begin(); b != v.end(); ++b) {
                const std::string& key = b.key();
                int id = 0;
                const auto r = std::from_chars(key.data(), key.data() + key.size(), id);
                // The whole key must be a number in range. "2x" stops before its end and is
                // skipped, and a number too large for int reports an error.
                if (r.ec != std::errc() || r.ptr != key.data() + key.size() || !valid_stage(id)) continue;
                if (!b.value().is_object()) continue;
                p.best[id] = StageResult::from_json(b.value());
            }
        } else if (k == "points") {
            // Points are pulled into range, so -5 becomes 0. An invalid current stage is ignored
            // instead and keeps the default of 1.
            if (const auto n = whole(v)) p.points = clamp_int(*n, 0, std::numeric_limits<int>::max());
        } else if (k == "current") {
            if (const auto n = whole(v); n && valid_stage(*n)) p.current = static_cast<int>(*n);
        } else {
            // Unknown keys are kept so that the next save writes them back and does not lose them.
            p.extra[k] = v;
        }
    }
    return p;
}

}  // namespace zk
