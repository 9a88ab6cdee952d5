#pragma once
// LangEN: the English table of the Persian-only texts the battle produces (site names, stances,
// formations, abilities, squad kinds, HUD labels, mood words, event notes, special operations).
// Read through t of I18n and of the HUD's text table.
#include <array>

#include "meta/data/text_pair.h"
#include "meta/data/text_table.h"

namespace zk {

class LangEN {
  public:
    LangEN() = delete;

    static constexpr size_t ROW_COUNT = 118;
    static const std::array<TextRow, ROW_COUNT> ROWS;  // in table order

    // The table itself, built on first use.
    static const TextTable& EN();
};

}  // namespace zk
