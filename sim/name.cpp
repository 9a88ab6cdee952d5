#include "sim/name.h"

#include <unordered_set>

namespace zk {

namespace {
// Node-based set: interned strings never move, so a Name may keep a pointer to its text.
std::unordered_set<std::string>& pool() {
    static std::unordered_set<std::string> p;
    return p;
}
const std::string* intern(std::string_view text) {
    auto& p = pool();
    auto it = p.find(std::string(text));
    if (it == p.end()) it = p.emplace(text).first;
    return &*it;
}
}  // namespace

Name::Name() {
    static const std::string* const empty = intern({});
    _s = empty;
}
Name::Name(std::string_view text) : _s(intern(text)) {}

}  // namespace zk
