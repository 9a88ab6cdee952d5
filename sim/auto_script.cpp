/*
 * Turns a text of timed actions into a list sorted by time, and prints such a list back. A
 * configuration file and a direct text both go through parse, and either one replaces the old list
 * and sets _next back to 0, the index from which run_due continues. Malformed entries are dropped
 * without a message.
 */
#include "sim/auto_script.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>

#include "engine/core/config_file.h"
#include "engine/core/log.h"

namespace zk {

namespace {

std::string_view trim(std::string_view s) {
    const size_t a = s.find_first_not_of(" \t\r\n");
    if (a == std::string_view::npos) return {};
    const size_t b = s.find_last_not_of(" \t\r\n");
    return s.substr(a, b - a + 1);
}

// A whole decimal number, else 0. Infinities and NaN count as no number: they would break the sort;
// hexadecimal forms are no decimal number either.
double seconds_of(std::string_view s) {
    const std::string t(trim(s));
    if (t.empty() || t.find_first_of("xXpP") != std::string::npos) return 0.0;
    // strtod sets errno on overflow but does not clear it on success, so a stale ERANGE would turn
    // a good number into 0.
    errno = 0;
    char* end = nullptr;
    const double v = std::strtod(t.c_str(), &end);
    // The test on end refuses trailing text: "5s" gives 0, not 5.
    if (end == t.c_str() || *end != '\0' || errno == ERANGE || !std::isfinite(v)) return 0.0;
    return v;
}

// A value of another type gives an empty text, which parses to no actions.
std::string text_of(const engine::ConfigValue& v) {
    if (auto* s = std::get_if<std::string>(&v)) return *s;
    if (auto* i = std::get_if<int64_t>(&v)) return std::to_string(*i);
    if (auto* d = std::get_if<double>(&v)) return engine::strf("%g", *d);
    return {};
}

}  // namespace

std::vector<AutoAction> AutoScript::parse(std::string_view text) {
    std::vector<AutoAction> out;
    size_t start = 0;
    while (start <= text.size()) {
        size_t comma = text.find(',', start);
        if (comma == std::string_view::npos) comma = text.size();
        const std::string_view entry = trim(text.substr(start, comma - start));
        // After the last entry comma equals the text's size, so start lands one past it and ends
        // the loop.
        start = comma + 1;
        if (entry.empty()) continue;
        const size_t colon = entry.find(':');
        if (colon == std::string_view::npos || entry.find(':', colon + 1) != std::string_view::npos) continue;
        AutoAction a;
        a.at = seconds_of(entry.substr(0, colon));
        a.action = std::string(trim(entry.substr(colon + 1)));
        out.push_back(std::move(a));
    }
    // run_due stops at the first entry that is not due, so an unsorted list would hold back
    // earlier actions behind a later one.
    std::stable_sort(out.begin(), out.end(), [](const AutoAction& a, const AutoAction& b) { return a.at < b.at; });
    return out;
}

bool AutoScript::load_file(const std::string& path) {
    // Cleared before loading, so a failed load leaves no actions from an earlier list.
    _list.clear();
    _next = 0;
    engine::ConfigFile cfg;
    if (!cfg.load(path)) return false;
    // A file without the key still counts as loaded, with an empty list.
    if (auto v = cfg.get("game", "auto")) _list = parse(text_of(*v));
    return true;
}

void AutoScript::set_text(std::string_view text) {
    _list = parse(text);
    _next = 0;
}

std::string AutoScript::describe() const {
    std::string s = "[";
    for (size_t i = 0; i < _list.size(); ++i) {
        if (i) s += ", ";
        // "10:teargas, 5:bang" comes back as "[5:bang, 10:teargas]".
        s += engine::strf("%g:", _list[i].at) + _list[i].action;
    }
    return s + "]";
}

void AutoScript::announce() const { engine::log_line("GAMEDEBUG", "auto " + describe()); }

}  // namespace zk
