/*
 * Reads configuration text line by line into typed values and writes it back in a form that parse
 * reads again. Sections and entries sit in vectors that keep their order, while hash maps hold
 * each name's position in them; set and erase must update both together. parse and load replace
 * the whole content, and parse stores each entry through set, so a section comes to exist with its
 * first key. The typed getters return the fallback when the entry is missing or holds an
 * unsuitable type.
 */
#include "engine/core/config_file.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <sstream>

#include "engine/core/user_files.h"

namespace zk::engine {

namespace {

std::string trim(const std::string& s) {
    // '\r' is included so that files with Windows line ends read the same; '\n' has already been
    // taken by getline.
    const size_t a = s.find_first_not_of(" \t\r");
    if (a == std::string::npos) return {};
    const size_t b = s.find_last_not_of(" \t\r");
    return s.substr(a, b - a + 1);
}

// Picks the type from the text, trying the narrowest first: 3 is an integer, 0.5 stops the integer
// parse at the '.' and becomes a real, and 12abc fails both and is kept as text. Quotes force
// text, so "3" in quotes stays a string. Expects input already trimmed, and returns false for an
// empty value or a bad quoted string.
bool parse_value(const std::string& raw, ConfigValue& out) {
    if (raw.empty()) return false;
    if (raw.front() == '"') {
        std::string s;
        size_t i = 1;
        for (; i < raw.size() && raw[i] != '"'; ++i) {
            // A backslash takes the next character as it is, apart from 'n', which becomes a
            // newline. An escaped quote therefore does not end the string.
            if (raw[i] == '\\' && i + 1 < raw.size()) {
                ++i;
                s += raw[i] == 'n' ? '\n' : raw[i];
            } else {
                s += raw[i];
            }
        }
        if (i >= raw.size() || trim(raw.substr(i + 1)) != "") return false;  // unterminated or trailing junk
        out = s;
        return true;
    }
    if (raw == "true") return out = true, true;
    if (raw == "false") return out = false, true;
    errno = 0;
    char* end = nullptr;
    const long long i = std::strtoll(raw.c_str(), &end, 10);
    // An integer too big for 64 bits sets errno and falls through, so 99999999999999999999 is read
    // as the real 1e20.
    if (end && *end == '\0' && errno == 0) return out = static_cast<int64_t>(i), true;
    errno = 0;
    const double d = std::strtod(raw.c_str(), &end);
    if (end && *end == '\0' && errno == 0) return out = d, true;
    out = raw;  // a bare word is taken as text
    return true;
}

// The reverse of the unescaping in parse_value. A newline has to be written as two characters,
// because the parser works on single lines and would see a raw one as the end of the value.
std::string quote(const std::string& s) {
    std::string q = "\"";
    for (char c : s) {
        if (c == '"' || c == '\\') q += '\\';
        if (c == '\n') {
            q += "\\n";
            continue;
        }
        q += c;
    }
    return q + '"';
}

}  // namespace

std::vector<int> ConfigFile::parse(const std::string& text) {
    _sections.clear();
    _by_name.clear();
    std::vector<int> bad;
    std::istringstream in(text);
    std::string line;
    int n = 0;
    // Blank until the first header, so keys above any header go to the blank section.
    std::string current;
    while (std::getline(in, line)) {
        ++n;
        const std::string t = trim(line);
        if (t.empty() || t[0] == ';' || t[0] == '#') continue;
        if (t.front() == '[') {
            // "[]" is malformed, but "[ ]" has three characters and trims to the blank name, which
            // is what to_text relies on.
            if (t.back() != ']' || t.size() < 3) {
                bad.push_back(n);
                continue;
            }
            current = trim(t.substr(1, t.size() - 2));
            continue;
        }
        // The first '=' splits, so a value may contain more of them.
        const size_t eq = t.find('=');
        if (eq == std::string::npos || eq == 0) {
            bad.push_back(n);
            continue;
        }
        ConfigValue v;
        const std::string key = trim(t.substr(0, eq));
        // "key=" with nothing after it is malformed; an empty text must be written as key="".
        if (key.empty() || !parse_value(trim(t.substr(eq + 1)), v)) {
            bad.push_back(n);
            continue;
        }
        set(current, key, std::move(v));
    }
    return bad;
}

bool ConfigFile::load(const std::string& path, std::vector<int>* bad) {
    std::string text;
    // A failed read also drops the old content, so no settings from an earlier load remain. bad is
    // left untouched in that case.
    if (!read_file(path, text, MAX_BYTES)) {
        _sections.clear();
        _by_name.clear();
        return false;
    }
    std::vector<int> b = parse(text);
    if (bad) *bad = std::move(b);
    return true;
}

std::string ConfigFile::to_text() const {
    std::string out;
    for (const Section& s : _sections) {
        // Keys before any header belong to the blank section; anywhere else it needs its header
        // ("[ ]" reads back as blank), or its keys would join the section before it.
        if (!s.name.empty())
            out += "[" + s.name + "]\n\n";
        else if (&s != &_sections.front())
            out += "[ ]\n\n";
        for (const Entry& e : s.entries) {
            out += e.key + "=";
            if (auto* b = std::get_if<bool>(&e.value)) out += *b ? "true" : "false";
            else if (auto* i = std::get_if<int64_t>(&e.value)) out += std::to_string(*i);
            else if (auto* d = std::get_if<double>(&e.value)) {
                std::ostringstream ss;
                // 17 significant digits are enough for any double to read back as exactly the same
                // value.
                ss.precision(17);
                ss << *d;
                std::string t = ss.str();
                // A whole real such as 3 would read back as an integer, so it is written 3.0. An
                // exponent already marks a real, and the 'n' catches inf and nan, which must not
                // get a suffix.
                if (t.find_first_of(".eEn") == std::string::npos) t += ".0";
                out += t;
            } else out += quote(std::get<std::string>(e.value));
            out += "\n";
        }
        out += "\n";
    }
    return out;
}

bool ConfigFile::save(const std::string& path) const { return write_file_atomic(path, to_text()); }

// The pointer is into _sections, so it holds only until a set adds a section or the content is
// replaced.
const ConfigFile::Section* ConfigFile::section_of(const std::string& name) const {
    auto it = _by_name.find(name);
    return it == _by_name.end() ? nullptr : &_sections[it->second];
}

const ConfigFile::Entry* ConfigFile::find(const std::string& section, const std::string& key) const {
    const Section* s = section_of(section);
    if (!s) return nullptr;
    auto it = s->index.find(key);
    return it == s->index.end() ? nullptr : &s->entries[it->second];
}

bool ConfigFile::has(const std::string& section, const std::string& key) const { return find(section, key); }

std::optional<ConfigValue> ConfigFile::get(const std::string& section, const std::string& key) const {
    const Entry* e = find(section, key);
    if (!e) return std::nullopt;
    return e->value;
}

std::string ConfigFile::get_string(const std::string& section, const std::string& key,
                                   const std::string& fallback) const {
    const Entry* e = find(section, key);
    if (!e) return fallback;
    // Numbers and flags are not turned into text: after name=3, asking for the string gives the
    // fallback.
    if (auto* s = std::get_if<std::string>(&e->value)) return *s;
    return fallback;
}

double ConfigFile::get_number(const std::string& section, const std::string& key, double fallback) const {
    const Entry* e = find(section, key);
    if (!e) return fallback;
    // An integer is accepted as a number, so scale=2 works where scale=2.0 is meant. Beyond 2^53
    // the conversion may round.
    if (auto* i = std::get_if<int64_t>(&e->value)) return static_cast<double>(*i);
    if (auto* d = std::get_if<double>(&e->value)) return *d;
    return fallback;
}

int64_t ConfigFile::get_int(const std::string& section, const std::string& key, int64_t fallback) const {
    const Entry* e = find(section, key);
    if (!e) return fallback;
    if (auto* i = std::get_if<int64_t>(&e->value)) return *i;
    if (auto* d = std::get_if<double>(&e->value)) {
        // Truncated toward zero and held to the 64-bit range (the cast alone is undefined
        // outside it); NaN is no number.
        if (std::isnan(*d)) return fallback;
        // The literal rounds up to 2^63 as a double, the first value that no longer fits, so >= is
        // needed here.
        if (*d >= 9223372036854775807.0) return INT64_MAX;
        if (*d <= -9223372036854775808.0) return INT64_MIN;
        return static_cast<int64_t>(*d);
    }
    return fallback;
}

bool ConfigFile::get_bool(const std::string& section, const std::string& key, bool fallback) const {
    const Entry* e = find(section, key);
    if (!e) return fallback;
    if (auto* b = std::get_if<bool>(&e->value)) return *b;
    return fallback;
}

void ConfigFile::set(const std::string& section, const std::string& key, ConfigValue value) {
    // The current size is the position a new section will take; if the name exists, try_emplace
    // leaves its old position alone. The entry below works the same way, so a repeated key gets
    // the new value but keeps its first place in the order.
    auto [at, added] = _by_name.try_emplace(section, _sections.size());
    if (added) _sections.push_back(Section{section, {}, {}});
    Section& s = _sections[at->second];
    auto [pos, fresh] = s.index.try_emplace(key, s.entries.size());
    if (fresh)
        s.entries.push_back(Entry{key, std::move(value)});
    else
        s.entries[pos->second].value = std::move(value);
}

void ConfigFile::erase(const std::string& section, const std::string& key) {
    auto it = _by_name.find(section);
    if (it == _by_name.end()) return;
    Section& s = _sections[it->second];
    auto pos = s.index.find(key);
    if (pos == s.index.end()) return;
    s.entries.erase(s.entries.begin() + static_cast<std::ptrdiff_t>(pos->second));
    // Every entry after the removed one moves down, so the stored positions are rebuilt: taking b
    // out of a, b, c moves c from 2 to 1. The section itself stays, even when empty, which keeps
    // the positions in _by_name valid.
    s.index.clear();
    for (size_t i = 0; i < s.entries.size(); ++i) s.index.emplace(s.entries[i].key, i);
}

std::vector<std::string> ConfigFile::sections() const {
    std::vector<std::string> out;
    for (const Section& s : _sections) out.push_back(s.name);
    return out;
}

std::vector<std::string> ConfigFile::keys(const std::string& section) const {
    std::vector<std::string> out;
    // An unknown section gives an empty list, the same as a section without keys.
    if (const Section* s = section_of(section))
        for (const Entry& e : s->entries) out.push_back(e.key);
    return out;
}

}  // namespace zk::engine
