#pragma once
// I18n: the global language service. Holds the current language ("fa" by default, right to left,
// or "en"), picks the text of a (Persian, English) pair, translates the battle's Persian-only texts
// through LangEN, writes numbers with Persian digits and separators, hands out the game's fonts
// and the shared theme, and keeps the window title on the game's name.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/signal.h"
#include "engine/scene/node.h"
#include "engine/ui/theme.h"
#include "meta/data/text_pair.h"
#include "services/font_source.h"

namespace zk {

class I18n : public engine::Node {
  public:
    static constexpr std::string_view FA_DIGITS[10] = {"۰", "۱", "۲", "۳", "۴", "۵", "۶", "۷", "۸", "۹"};
    static const TextPair GAME_NAME;  // {"زارموک", "ZARMOUK"}

    static constexpr const char* FONT_LATIN = "assets/fonts/vazirmatn-latin-wght-normal.woff2";
    static constexpr const char* FONT_ARABIC = "assets/fonts/vazirmatn-arabic-wght-normal.woff2";
    static constexpr const char* FONT_TITLE = "assets/fonts/Oswald-latin-wght.woff2";
    static constexpr const char* FONT_UI = "assets/fonts/Rajdhani-latin-%d.woff2";  // 500, 600, 700

    // fonts: what the package holds; nullptr for the files under the working folder.
    explicit I18n(std::shared_ptr<FontSource> fonts = nullptr);

    // Reads "lang" from the save store, makes the theme and sets the window title.
    void init();

    const std::string& lang() const { return _lang; }
    bool is_rtl() const { return _lang == "fa"; }
    bool is_en() const { return _lang == "en"; }
    const std::string& tr2(const std::string& fa, const std::string& en) const { return is_en() ? en : fa; }
    std::string tr2(const TextPair& p) const { return is_en() ? p.en : p.fa; }
    // In English the row of LangEN for fa, or fa itself; in Persian fa itself.
    std::string t(std::string_view fa) const;
    // "en" switches to English, anything else to Persian; the same language does nothing.
    void set_lang(std::string_view l);
    std::string game_name() const { return tr2(GAME_NAME); }

    // The value as text; in Persian every ASCII digit becomes the Persian digit of the same value.
    std::string num(std::string_view text) const;
    std::string num(long long n) const;
    std::string num(double v) const;
    // Thousands grouped: -1,234 in English, -۱٬۲۳۴ in Persian.
    std::string grp(long long n) const;
    // At least two ASCII digits in both languages ("07").
    static std::string two(long long n);
    std::string pct() const { return is_en() ? "%" : "٪"; }
    // Persian digits for every ASCII digit of text (shared, no instance needed).
    static std::string fa_digits(std::string_view text);

    FontRef font(int weight = 400, int spacing = 0);
    FontRef osw(int weight = 700, int spacing = 0);
    FontRef raj(int weight = 600, int spacing = 0);
    FontRef ui(int weight = 700, int en_spacing = 1);
    // The shared theme: default font font(400) (none when the platform fonts are not built), size 16.
    const engine::Theme& theme() const { return *_theme; }
    std::shared_ptr<engine::Theme> theme_ptr() const { return _theme; }
    // The file weight raj uses for a requested weight: 500, 600 or 700.
    static int raj_file_weight(int weight);

    // Where the window title goes; unset in headless runs, which have no title.
    void set_title_sink(std::function<void(const std::string&)> sink);

    engine::Signal<std::string> lang_changed;

  private:
    // The font cached under kind + weight + "_" + spacing, built on first request.
    FontRef cached(char kind, int weight, int spacing, const std::function<FontRef()>& build);
    FontRef make(const std::string& file, int weight, int spacing, std::vector<FontRef> fallbacks);
    void apply_title();

    std::string _lang = "fa";
    std::shared_ptr<FontSource> _fonts;
    std::map<std::string, FontRef> _cache;
    std::shared_ptr<engine::Theme> _theme = std::make_shared<engine::Theme>();
    std::function<void(const std::string&)> _title_sink;
};

}  // namespace zk
