/*
 * Splits the command line once, at construction, into options and positional arguments, and
 * answers queries from those lists. All lookups by key go through last, and the typed getters
 * build on value, so a later option overrides an earlier one everywhere. One process-wide instance
 * is shared through user and set_user.
 */
#include "engine/core/args.h"

#include <cerrno>
#include <cstdlib>

namespace zk::engine {

Args::Args(int argc, const char* const* argv) {
    // argv[0] is the program itself and is skipped.
    for (int i = 1; i < argc; ++i) _raw.emplace_back(argv[i]);
    parse();
}

Args::Args(const std::vector<std::string>& list) : _raw(list) { parse(); }

void Args::parse() {
    for (const std::string& a : _raw) {
        // "--" alone and single-dash words such as "-x" have no key here and count as positional.
        if (a.size() < 3 || a.compare(0, 2, "--") != 0) {
            _positional.push_back(a);
            continue;
        }
        // Only the first '=' splits: "--a=b=c" gives key "a" and value "b=c", and "--a=" gives an
        // empty value.
        const size_t eq = a.find('=');
        if (eq == std::string::npos) _items.push_back(Option{a.substr(2), std::nullopt});
        else _items.push_back(Option{a.substr(2, eq - 2), a.substr(eq + 1)});
    }
}

const Args::Option* Args::last(std::string_view key) const {
    for (auto it = _items.rbegin(); it != _items.rend(); ++it)
        if (it->key == key) return &*it;
    return nullptr;
}

std::optional<std::string> Args::value(std::string_view key) const {
    const Option* i = last(key);
    if (!i) return std::nullopt;
    // A bare "--key" yields nullopt like a missing one; has tells them apart. In "--key=1 --key"
    // the bare one wins, so the value is gone.
    return i->value;
}

bool Args::has(std::string_view key) const { return last(key) != nullptr; }

std::optional<long long> Args::int_value(std::string_view key) const {
    auto v = value(key);
    if (!v || v->empty()) return std::nullopt;
    errno = 0;
    char* end = nullptr;
    const long long n = std::strtoll(v->c_str(), &end, 10);
    // The whole text must be used up and in range: "12x" stops at 'x' and is rejected.
    if (errno != 0 || !end || *end != '\0') return std::nullopt;
    return n;
}

std::optional<double> Args::real_value(std::string_view key) const {
    auto v = value(key);
    if (!v || v->empty()) return std::nullopt;
    errno = 0;
    char* end = nullptr;
    const double d = std::strtod(v->c_str(), &end);
    if (errno != 0 || !end || *end != '\0') return std::nullopt;
    return d;
}

std::optional<std::string> Args::save_path() const {
    auto v = value("save");
    if (!v) return std::nullopt;
    // The empty string means no file and differs from nullopt, so callers must test the optional
    // before its content.
    if (*v == "none" || v->empty()) return std::string();
    return v;
}

std::optional<std::pair<int, int>> Args::css() const {
    auto v = value("css");
    if (!v) return std::nullopt;
    const size_t x = v->find('x');
    if (x == std::string::npos || x == 0 || x + 1 >= v->size()) return std::nullopt;
    auto whole = [](const std::string& s) -> int {
        // Six digits at most, so atoi cannot overflow; -1 marks a bad side. "1280x720" gives 1280
        // and 720, while "0x720" fails the check for positive sides.
        if (s.empty() || s.size() > 6) return -1;
        for (char c : s)
            if (c < '0' || c > '9') return -1;
        return std::atoi(s.c_str());
    };
    const int w = whole(v->substr(0, x)), h = whole(v->substr(x + 1));
    if (w <= 0 || h <= 0) return std::nullopt;
    return std::make_pair(w, h);
}

namespace {
Args& user_args() {
    // Built on first use, so it is ready even for code that runs during static initialisation.
    static Args a;
    return a;
}
}  // namespace

const Args& Args::user() { return user_args(); }
void Args::set_user(Args a) { user_args() = std::move(a); }

}  // namespace zk::engine
