/*
 * Converts a StageLook to JSON and back, writing only the fields that are set. empty tests the
 * same fields that to_json writes, so an empty look gives an empty object; a new field has to be
 * added to empty, to_json and from_json together.
 */
#include "world/stage_look.h"

namespace zk {

using engine::Json;

bool StageLook::empty() const {
    return file.empty() && time.empty() && weather.empty() && rain.empty() && !snow && place_fa.empty() &&
           place_en.empty() && district.empty() && site_names.empty() && spawns.empty();
}

Json StageLook::to_json() const {
    Json j = Json::object();
    if (!file.empty()) j["file"] = file;
    if (!time.empty()) j["time"] = time;
    if (!weather.empty()) j["weather"] = weather;
    if (!rain.empty()) j["rain"] = rain;
    if (snow) j["snow"] = true;
    // Both names are written even if one is empty, because their position tells them apart.
    if (!place_fa.empty() || !place_en.empty()) j["place"] = Json::array({place_fa, place_en});
    if (!district.empty()) j["district"] = district;
    if (!site_names.empty()) {
        Json names = Json::array();
        for (const std::string& n : site_names) {
            // An empty name becomes null instead of being dropped, so later names keep their
            // index; from_json turns it back into an empty string.
            if (n.empty())
                names.push_back(nullptr);
            else
                names.push_back(n);
        }
        j["siteNames"] = std::move(names);
    }
    if (!spawns.empty()) {
        Json pts = Json::array();
        for (const V2& p : spawns) pts.push_back(Json::array({p.x, p.y}));
        j["spawns"] = std::move(pts);
    }
    return j;
}

StageLook StageLook::from_json(const Json& j) {
    StageLook l;
    // Anything but an object gives the default look, without an error.
    if (!j.is_object()) return l;
    l.file = engine::json_str(j, "file", "");
    l.time = engine::json_str(j, "time", "");
    l.weather = engine::json_str(j, "weather", "");
    l.rain = engine::json_str(j, "rain", "");
    l.snow = engine::json_bool(j, "snow", false);
    l.district = engine::json_str(j, "district", "");
    if (auto it = j.find("place"); it != j.end() && it->is_array()) {
        if (it->size() > 0 && (*it)[0].is_string()) l.place_fa = (*it)[0].get<std::string>();
        if (it->size() > 1 && (*it)[1].is_string()) l.place_en = (*it)[1].get<std::string>();
    }
    if (auto it = j.find("siteNames"); it != j.end() && it->is_array()) {
        for (const Json& n : *it)
            l.site_names.push_back(n.is_string() ? n.get<std::string>() : std::string());
    }
    if (auto it = j.find("spawns"); it != j.end() && it->is_array()) {
        for (const Json& p : *it) {
            // A malformed point is skipped, so later spawns move up one place, whereas a bad site
            // name keeps its slot.
            if (!p.is_array() || p.size() < 2 || !p[0].is_number() || !p[1].is_number()) continue;
            l.spawns.emplace_back(p[0].get<double>(), p[1].get<double>());
        }
    }
    return l;
}

}  // namespace zk
