#pragma once
// Sectioned key-value configuration files ("device.cfg", "debug.cfg", "override.cfg"):
//   [section]
//   key="text"   number=3   real=0.5   flag=true
// Lines starting with ';' or '#' are comments. Malformed lines are reported and skipped; the rest
// of the file is still read. Section and key order is kept when written back.
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <variant>
#include <vector>

namespace zk::engine {

using ConfigValue = std::variant<bool, int64_t, double, std::string>;

class ConfigFile {
public:
    // Parses text, replacing the content; returns the 1-based numbers of malformed lines.
    std::vector<int> parse(const std::string& text);
    // Files bigger than this are not configuration files.
    static constexpr size_t MAX_BYTES = 1 << 20;
    // Loads a regular file of at most MAX_BYTES; false when it cannot be read (content left
    // empty). Malformed lines go to bad.
    bool load(const std::string& path, std::vector<int>* bad = nullptr);
    // Writes atomically; false on failure.
    bool save(const std::string& path) const;
    std::string to_text() const;

    bool has(const std::string& section, const std::string& key) const;
    std::optional<ConfigValue> get(const std::string& section, const std::string& key) const;
    std::string get_string(const std::string& section, const std::string& key, const std::string& fallback) const;
    double get_number(const std::string& section, const std::string& key, double fallback) const;
    int64_t get_int(const std::string& section, const std::string& key, int64_t fallback) const;
    bool get_bool(const std::string& section, const std::string& key, bool fallback) const;
    void set(const std::string& section, const std::string& key, ConfigValue value);
    void erase(const std::string& section, const std::string& key);
    std::vector<std::string> sections() const;
    std::vector<std::string> keys(const std::string& section) const;

private:
    struct Entry {
        std::string key;
        ConfigValue value;
    };
    struct Section {
        std::string name;
        std::vector<Entry> entries;
        std::unordered_map<std::string, size_t> index;  // key -> position in entries
    };
    const Section* section_of(const std::string& name) const;
    const Entry* find(const std::string& section, const std::string& key) const;
    std::vector<Section> _sections;                    // in file order
    std::unordered_map<std::string, size_t> _by_name;  // section name -> position
};

}  // namespace zk::engine
