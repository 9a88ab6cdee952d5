#pragma once
// Tr: the battle HUD's text look-up. HUD code writes every text in Persian where it is used; Tr
// turns it into English when the game runs in English, picks between a Persian and an English
// string, writes whole numbers in the language's digits, formats seconds as m:ss and finds the
// global service nodes. No instance and no cache: it asks I18n for the language at every call,
// and without a language service the language is Persian.
#include <string>
#include <string_view>

#include "engine/scene/node.h"
#include "meta/data/text_table.h"
#include "services/i18n.h"

namespace zk {

class Tr {
  public:
    Tr() = delete;

    static constexpr const auto& FA_DIGITS = I18n::FA_DIGITS;  // "۰" to "۹" by value

    // The node called name directly under the main tree's root, or nullptr.
    static engine::Node* _tree_node(std::string_view name);
    static I18n* _i18n();

    static std::string lang();  // "fa" without a language service
    static bool is_fa() { return lang() == "fa"; }

    // The text to show for the Persian text fa: the language service's table first, then the
    // HUD's own, else fa unchanged.
    static std::string t(std::string_view fa);
    // The English text of fa whatever the language (in Persian only the HUD's own table is asked).
    static std::string en(std::string_view fa);
    static std::string tr2(std::string_view fa, std::string_view en) {
        return std::string(is_fa() ? fa : en);
    }
    // n written out, with Persian digits in Persian.
    static std::string fa_num(long long n);
    // Seconds rounded up (not below 0) as "m:ss".
    static std::string mmss(double sec);

    // The HUD's own table: 97 rows of LangEN's plus 5 of its own.
    static const TextTable& EN();
};

}  // namespace zk
