#pragma once
// Per-battle store with stable addresses: records made here live until the battle ends, so
// references held by timers, claims and orders never dangle.
#include <cstddef>
#include <deque>
#include <utility>

namespace zk {

template <class T>
class Arena {
public:
    template <class... A>
    T* make(A&&... args) {
        return &_items.emplace_back(std::forward<A>(args)...);
    }
    std::size_t size() const { return _items.size(); }

private:
    std::deque<T> _items;
};

}  // namespace zk
