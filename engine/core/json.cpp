/*
 * Turns text into Json documents and back, and reads typed values out of them with fallbacks.
 * Loading runs from read_file to parse_json, which measures nesting before it parses, so text that
 * is too deep never becomes a value. The typed readers share one lookup helper and return the
 * caller's fallback when it finds nothing usable.
 */
#include "engine/core/json.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>
#include <vector>

#include "engine/core/user_files.h"

namespace zk::engine {

namespace {

// The deepest nesting of arrays and objects in text, counted outside strings. The parser itself
// does not recurse; this bounds what copying and writing the result will.
int text_depth(std::string_view text) {
    int depth = 0, deepest = 0;
    bool in_string = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (in_string) {
            // Skip the escaped character, so that an escaped quote does not end the string.
            if (c == '\\')
                ++i;
            else if (c == '"')
                in_string = false;
        } else if (c == '"') {
            in_string = true;
        } else if (c == '[' || c == '{') {
            // For {"a":[1,"]"]} this reaches 2, as the quoted bracket is not counted.
            deepest = std::max(deepest, ++depth);
        } else if (c == ']' || c == '}') {
            // Unbalanced brackets are not reported here; the parser rejects them afterwards.
            --depth;
        }
    }
    return deepest;
}

}  // namespace

std::optional<Json> parse_json(std::string_view text, std::string* err, int max_depth) {
    if (text_depth(text) > max_depth) {
        if (err) *err = "nested deeper than " + std::to_string(max_depth) + " levels";
        return std::nullopt;
    }
    // The final false turns exceptions off, so a syntax error yields a discarded value, tested
    // next.
    Json j = Json::parse(text.begin(), text.end(), nullptr, false);
    if (j.is_discarded()) {
        if (err) *err = "not valid JSON";
        return std::nullopt;
    }
    return j;
}

std::optional<Json> load_json_file(const std::string& path, std::string* err, size_t max_bytes) {
    std::string text, why;
    if (!read_file(path, text, max_bytes, &why)) {
        if (err) *err = "cannot read " + path + ": " + why;
        return std::nullopt;
    }
    return parse_json(text, err);
}

std::string dump_json(const Json& j, int indent) {
    return j.dump(indent, ' ', false, nlohmann::json::error_handler_t::replace);
}

int json_depth(const Json& j) {
    int deepest = 0;
    // An explicit stack of values, each with the number of containers around it. Pointers avoid
    // copying subtrees and stay valid because j is not modified during the walk.
    std::vector<std::pair<const Json*, int>> todo{{&j, 0}};
    while (!todo.empty()) {
        const auto [v, d] = todo.back();
        todo.pop_back();
        if (!v->is_structured()) continue;
        deepest = std::max(deepest, d + 1);
        for (const Json& child : *v) todo.emplace_back(&child, d + 1);
    }
    return deepest;
}

namespace {
const Json* find(const Json& j, std::string_view key) {
    // Arrays and scalars have no keys, so they lead to the fallback like a missing key.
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
        // Read as 64 bits so that 3000000000 arrives whole and clamps to 2147483647 instead of
        // wrapping.
        const auto i = v->get<int64_t>();
        if (i > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
        if (i < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
        return static_cast<int>(i);
    }
    const double d = v->get<double>();
    if (!std::isfinite(d)) return fallback;
    // Clamp before the cast, because converting a double outside the range of int is undefined.
    // Within it, 2.9 gives 2 and -2.9 gives -2.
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
