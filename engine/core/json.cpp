#include "engine/core/json.h"

#include <cmath>
#include <limits>

#include "engine/core/user_files.h"

namespace zk::engine {

std::optional<Json> parse_json(std::string_view text, std::string* err) {
    Json j = Json::parse(text.begin(), text.end(), nullptr, false);
    if (j.is_discarded()) {
        if (err) *err = "not valid JSON";
        return std::nullopt;
    }
    return j;
}

std::optional<Json> load_json_file(const std::string& path, std::string* err) {
    std::string text;
    if (!read_file(path, text)) {
        if (err) *err = "cannot read " + path;
        return std::nullopt;
    }
    return parse_json(text, err);
}

std::string dump_json(const Json& j, int indent) {
    return j.dump(indent, ' ', false, nlohmann::json::error_handler_t::replace);
}

namespace {
const Json* find(const Json& j, std::string_view key) {
    if (!j.is_object()) return nullptr;
    auto it = j.find(key);
    return it == j.end() ? nullptr : &*it;
}
}  // namespace

double json_num(const Json& j, std::string_view key, double fallback) {
    const Json* v = find(j, key);
    if (!v || !v->is_number()) return fallback;
    const double d = v->get<double>();
    return std::isfinite(d) ? d : fallback;
}

int json_int(const Json& j, std::string_view key, int fallback) {
    const Json* v = find(j, key);
    if (!v || !v->is_number()) return fallback;
    if (v->is_number_integer()) {
        const auto i = v->get<int64_t>();
        if (i > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
        if (i < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
        return static_cast<int>(i);
    }
    const double d = v->get<double>();
    if (!std::isfinite(d)) return fallback;
    if (d >= 2147483647.0) return std::numeric_limits<int>::max();
    if (d <= -2147483648.0) return std::numeric_limits<int>::min();
    return static_cast<int>(d);
}

bool json_bool(const Json& j, std::string_view key, bool fallback) {
    const Json* v = find(j, key);
    return v && v->is_boolean() ? v->get<bool>() : fallback;
}

std::string json_str(const Json& j, std::string_view key, const std::string& fallback) {
    const Json* v = find(j, key);
    return v && v->is_string() ? v->get<std::string>() : fallback;
}

}  // namespace zk::engine
