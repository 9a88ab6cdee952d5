#pragma once
// JSON at file boundaries: an order-preserving document type (kit tables depend on key order)
// and parsing that reports failure instead of throwing.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/core/indexed_map.h"

namespace zk::engine {

using Json = nlohmann::basic_json<IndexedMap>;

// Copying, comparing and writing a value recurse once per level of nesting, so values read from
// files are never nested deeper than this.
constexpr int JSON_MAX_DEPTH = 64;

// Parses text; on failure returns nullopt and, when err is given, a one-line reason. Text nested
// deeper than max_depth arrays and objects counts as a failure.
std::optional<Json> parse_json(std::string_view text, std::string* err = nullptr, int max_depth = JSON_MAX_DEPTH);
// Reads and parses a file (a regular file of at most max_bytes); nullopt when it is missing,
// unreadable, too big or not JSON.
std::optional<Json> load_json_file(const std::string& path, std::string* err = nullptr,
                                   size_t max_bytes = SIZE_MAX);
// Compact (indent < 0) or indented text; invalid UTF-8 is replaced rather than thrown on.
std::string dump_json(const Json& j, int indent = -1);
// Levels of nesting: 0 for a scalar, 1 for a flat array or object. Does not recurse, so it is safe
// on any value.
int json_depth(const Json& j);

// Typed reads with a fallback when the key is missing or of another type. Numbers read from files
// are often reals: json_int accepts a real and truncates it toward zero (clamped to int range).
double json_num(const Json& j, std::string_view key, double fallback);
int json_int(const Json& j, std::string_view key, int fallback);
bool json_bool(const Json& j, std::string_view key, bool fallback);
std::string json_str(const Json& j, std::string_view key, const std::string& fallback);

}  // namespace zk::engine
