#pragma once
// Bilingual text: every shown text is a (Persian, English) pair. Persian keys of the text tables
// are matched without their zero-width non-joiners, so a text matches its row however it was typed.
#include <string>
#include <string_view>

namespace zk {

struct TextPair {
    std::string fa, en;
    bool operator==(const TextPair&) const = default;
};

// A constant (Persian, English) pair; also one row of a translation table.
struct TextRow {
    std::string_view fa, en;
};

// The text without any U+200C (zero-width non-joiner).
std::string strip_zwnj(std::string_view text);

}  // namespace zk
