/*
 * Entries live in the base class's vector, and a side map from key to position speeds up lookups.
 * Lookups by key go through position(), while the constructors, insert and operator[] add through
 * emplace(), which refuses duplicates and keeps the index in step. Erasing rebuilds the index
 * because later entries move. Adding through inherited vector methods would bypass this
 * bookkeeping and leave the index without the new key.
 */
#pragma once
// The object type of our JSON documents: keeps keys in insertion order (kit tables and the save
// file depend on it) and finds them through a hash index once an object grows past a few keys,
// so reading an object of n keys costs O(n), not O(n^2). Small objects stay a plain list.
#include <cstddef>
#include <functional>
#include <initializer_list>
#include <stdexcept>
#include <string_view>
#include <unordered_map>
#include <utility>

#include <nlohmann/ordered_map.hpp>

namespace zk::engine {

template <class Key, class T, class IgnoredLess = std::less<Key>,
          class Allocator = std::allocator<std::pair<const Key, T>>>
struct IndexedMap : nlohmann::ordered_map<Key, T, IgnoredLess, Allocator> {
    using Base = nlohmann::ordered_map<Key, T, IgnoredLess, Allocator>;
    using typename Base::const_iterator;
    using typename Base::iterator;
    using typename Base::key_compare;
    using typename Base::key_type;
    using typename Base::mapped_type;
    using typename Base::size_type;
    using typename Base::value_type;

    // Up to this many keys a linear scan beats hashing.
    static constexpr size_t INDEX_FROM = 16;

    IndexedMap() = default;
    template <class It>
    IndexedMap(It first, It last, const Allocator& alloc = Allocator()) : Base(alloc) {
        // When the input repeats a key, the first value wins, since emplace ignores the rest.
        for (; first != last; ++first) emplace(first->first, T(first->second));
    }
    IndexedMap(std::initializer_list<value_type> init, const Allocator& alloc = Allocator()) : Base(alloc) {
        for (const value_type& v : init) emplace(v.first, T(v.second));
    }

    // Looks the key up first; an existing value is left untouched and returned with false. A new
    // entry goes at the end of the vector, which may reallocate and invalidate iterators and
    // references held by the caller.
    template <class K, class V>
    std::pair<iterator, bool> emplace(K&& key, V&& v) {
        if (auto it = find(key); it != this->end()) return {it, false};
        this->Base::Container::emplace_back(std::forward<K>(key), std::forward<V>(v));
        note_added();
        return {std::prev(this->end()), true};
    }

    // A missing key is appended with a default value here, whereas the const overload cannot add
    // and throws through at().
    template <class K>
    T& operator[](K&& key) {
        return emplace(std::forward<K>(key), T{}).first->second;
    }
    template <class K>
    const T& operator[](K&& key) const {
        return at(std::forward<K>(key));
    }
    template <class K>
    T& at(K&& key) {
        auto it = find(key);
        if (it == this->end()) throw std::out_of_range("key not found");
        return it->second;
    }
    template <class K>
    const T& at(K&& key) const {
        auto it = find(key);
        if (it == this->end()) throw std::out_of_range("key not found");
        return it->second;
    }

    template <class K>
    iterator find(const K& key) {
        // For an absent key position() gives size(), so the sum lands exactly on end().
        return this->begin() + static_cast<std::ptrdiff_t>(position(key));
    }
    template <class K>
    const_iterator find(const K& key) const {
        return this->begin() + static_cast<std::ptrdiff_t>(position(key));
    }
    template <class K>
    size_type count(const K& key) const {
        return position(key) < this->size() ? 1 : 0;
    }

    template <class K>
    size_type erase(const K& key) {
        const size_t at = position(key);
        if (at >= this->size()) return 0;
        erase(this->begin() + static_cast<std::ptrdiff_t>(at));
        return 1;
    }
    iterator erase(iterator pos) { return erase(pos, std::next(pos)); }
    iterator erase(iterator first, iterator last) {
        // The erase invalidates first, so its offset is kept to return the entry that followed the
        // range.
        const auto offset = std::distance(this->begin(), first);
        Base::erase(first, last);
        // Entries behind the gap have new positions, so dropping neighbouring keys as one range
        // costs a single rebuild instead of one per key.
        reindex();
        return this->begin() + offset;
    }
    void clear() noexcept {
        Base::clear();
        _index.clear();
    }

    std::pair<iterator, bool> insert(value_type&& value) { return emplace(value.first, std::move(value.second)); }
    std::pair<iterator, bool> insert(const value_type& value) { return emplace(value.first, T(value.second)); }
    template <class It>
    void insert(It first, It last) {
        for (; first != last; ++first) insert(*first);
    }

  private:
    // Together with std::equal_to<>, is_transparent lets _index be searched by string_view without
    // building a Key.
    struct Hash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const noexcept { return std::hash<std::string_view>{}(s); }
    };

    // Where key is, or size() when absent.
    template <class K>
    size_t position(const K& key) const {
        const std::string_view k(key);
        // An empty index means the object is small, so scan it. Otherwise the index must hold
        // every key, because a miss there is final.
        if (_index.empty()) {
            for (size_t i = 0; i < this->size(); ++i)
                if (std::string_view(this->data()[i].first) == k) return i;
            return this->size();
        }
        auto it = _index.find(k);
        return it == _index.end() ? this->size() : it->second;
    }
    // Up to 16 entries there is no index. The 17th builds it whole, and from then on an addition
    // records only its own position, size() - 1.
    void note_added() {
        if (!_index.empty())
            _index.emplace(this->back().first, this->size() - 1);
        else if (this->size() > INDEX_FROM)
            reindex();
    }
    void reindex() {
        _index.clear();
        // Shrinking from 17 entries to 16 drops the index and returns lookups to the scan.
        if (this->size() <= INDEX_FROM) return;
        _index.reserve(this->size());
        for (size_t i = 0; i < this->size(); ++i) _index.emplace(this->data()[i].first, i);
    }

    // Either empty or a map from each key to its place in the vector. It owns copies of the keys,
    // so a reallocation of the vector does not disturb it.
    std::unordered_map<Key, size_t, Hash, std::equal_to<>> _index;
};

}  // namespace zk::engine
