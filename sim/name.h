#pragma once
// Interned short identifier: kinds, animations, stances, formations, item slots, event types and
// throttle keys. Two names are equal when they hold the same text; equality compares one pointer.
// Interning costs a hash look-up, so hot code keeps its names in constants (sim/names.h).
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace zk {

class Name {
public:
    Name();                                      // ""
    Name(std::string_view text);                 // NOLINT(google-explicit-constructor): interns
    Name(const char* text) : Name(std::string_view(text)) {}  // NOLINT(google-explicit-constructor)
    Name(const std::string& text) : Name(std::string_view(text)) {}  // NOLINT(google-explicit-constructor)

    std::string_view str() const { return *_s; }
    const char* c_str() const { return _s->c_str(); }
    bool empty() const { return _s->empty(); }

    friend bool operator==(Name a, Name b) { return a._s == b._s; }
    friend bool operator!=(Name a, Name b) { return a._s != b._s; }
    friend bool operator<(Name a, Name b) { return *a._s < *b._s; }  // stable text order for maps
    std::size_t hash() const { return std::hash<const void*>()(_s); }

private:
    const std::string* _s;
};

}  // namespace zk

template <>
struct std::hash<zk::Name> {
    std::size_t operator()(zk::Name n) const noexcept { return n.hash(); }
};
