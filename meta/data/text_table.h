#pragma once
// A translation table from Persian text to English text. Look-ups ignore U+200C in both the key
// and the query. Rows keep the order they were added in.
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "meta/data/text_pair.h"

namespace zk {

class TextTable {
  public:
    TextTable() = default;
    explicit TextTable(std::span<const TextRow> rows);

    // Adds a row, or replaces the English of a row with the same key.
    void add(TextRow row);
    // Removes the row whose key matches fa; false when there is none.
    bool erase(std::string_view fa);

    // The English text of fa, or nullopt when no row matches.
    std::optional<std::string_view> find(std::string_view fa) const;
    bool contains(std::string_view fa) const { return find(fa).has_value(); }
    size_t size() const { return _index.size(); }
    // The rows in order.
    std::vector<TextRow> rows() const;

  private:
    std::vector<TextRow> _rows;  // erased rows are left with an empty key
    std::unordered_map<std::string, size_t> _index;
};

}  // namespace zk
