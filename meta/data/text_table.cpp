/*
 * Keeps translation rows in a vector and finds them through a hash index from the stripped Persian
 * text to the row's position. Adding, erasing and finding strip the text the same way. The rows
 * are views, so the text behind them must outlive the table.
 */
#include "meta/data/text_table.h"

namespace zk {

std::string strip_zwnj(std::string_view text) {
    static constexpr std::string_view ZWNJ = "\u200c";
    std::string out;
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        if (text.compare(i, ZWNJ.size(), ZWNJ) == 0) {
            i += ZWNJ.size();
            continue;
        }
        out += text[i++];
    }
    return out;
}

TextTable::TextTable(std::span<const TextRow> rows) {
    _rows.reserve(rows.size());
    for (const TextRow& r : rows) add(r);
}

void TextTable::add(TextRow row) {
    std::string key = strip_zwnj(row.fa);
    if (auto it = _index.find(key); it != _index.end()) {
        // Replaces the Persian spelling too, and the row keeps its old place in the order.
        _rows[it->second] = row;
        return;
    }
    _index.emplace(std::move(key), _rows.size());
    _rows.push_back(row);
}

bool TextTable::erase(std::string_view fa) {
    auto it = _index.find(strip_zwnj(fa));
    if (it == _index.end()) return false;
    // Removing the element would shift the positions stored for later rows, so the slot is just
    // emptied; adding the text again appends a new row.
    _rows[it->second] = TextRow{};
    _index.erase(it);
    return true;
}

std::optional<std::string_view> TextTable::find(std::string_view fa) const {
    auto it = _index.find(strip_zwnj(fa));
    if (it == _index.end()) return std::nullopt;
    return _rows[it->second].en;
}

std::vector<TextRow> TextTable::rows() const {
    std::vector<TextRow> out;
    out.reserve(_index.size());
    for (const TextRow& r : _rows)
        if (!r.fa.empty()) out.push_back(r);
    return out;
}

}  // namespace zk
