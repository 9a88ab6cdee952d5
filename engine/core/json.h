#pragma once
// JSON at file boundaries: an order-preserving document type (kit tables depend on key order)
// and parsing that reports failure instead of throwing.
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace zk::engine {

using Json = nlohmann::ordered_json;

// Parses text; on failure returns nullopt and, when err is given, a one-line reason.
std::optional<Json> parse_json(std::string_view text, std::string* err = nullptr);
// Reads and parses a file; nullopt when it is missing, unreadable or not JSON.
std::optional<Json> load_json_file(const std::string& path, std::string* err = nullptr);
// Compact (indent < 0) or indented text; invalid UTF-8 is replaced rather than thrown on.
std::string dump_json(const Json& j, int indent = -1);

// Typed reads with a fallback when the key is missing or of another type. Numbers read from files
// are often reals: json_int accepts a real and truncates it toward zero (clamped to int range).
double json_num(const Json& j, std::string_view key, double fallback);
int json_int(const Json& j, std::string_view key, int fallback);
bool json_bool(const Json& j, std::string_view key, bool fallback);
std::string json_str(const Json& j, std::string_view key, const std::string& fallback);

}  // namespace zk::engine
