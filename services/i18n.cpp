/*
 * Keeps the game in Persian or English and shapes texts, numbers, fonts and the window title to
 * match. init() takes the stored choice, fills the theme and sends out the title; set_lang() later
 * saves a new choice, renews the title and then emits lang_changed. Number texts end in num() or
 * grp(), which swap digits through fa_digits(). Font requests go through cached() to make(), and
 * the title and UI fonts lean on font() when their file is missing.
 */
#include "services/i18n.h"

#include <charconv>
#include <cstdint>
#include <cstdio>

#include "engine/core/user_files.h"
#include "meta/data/lang_en.h"
#include "services/save.h"
#include "services/service_lookup.h"

namespace zk {

const TextPair I18n::GAME_NAME{"زارموک", "ZARMOUK"};

bool FileFontSource::has_file(const std::string& path) const {
    return engine::file_exists(_root.empty() ? path : _root + "/" + path);
}

I18n::I18n(std::shared_ptr<FontSource> fonts)
    : engine::Node("I18n"), _fonts(fonts ? std::move(fonts) : std::make_shared<FileFontSource>()) {
    set_process_mode(engine::ProcessMode::Always);
}

void I18n::init() {
    const Save* save = find_service<Save>(get_tree(), "Save");
    const engine::Json stored = save ? save->getv("lang") : engine::Json();
    // The type is tested first, since reading a non-string as text would throw. Assigning directly
    // means startup writes nothing back and emits no lang_changed.
    _lang = stored.is_string() && stored.get<std::string>() == "en" ? "en" : "fa";
    _theme->default_font = font(400)->handle;
    _theme->default_font_size = 16.0f;
    apply_title();
}

std::string I18n::t(std::string_view fa) const {
    if (is_en())
        if (auto en = LangEN::EN().find(fa)) return std::string(*en);
    return std::string(fa);
}

void I18n::set_lang(std::string_view l) {
    // Normalised before the comparison: "de" becomes "fa", so in Persian it is no change and emits
    // nothing.
    const std::string next = l == "en" ? "en" : "fa";
    if (next == _lang) return;
    _lang = next;
    if (Save* save = find_service<Save>(get_tree(), "Save")) save->setv("lang", _lang);
    // The title is read through _lang, so this follows the assignment; the signal comes last, when
    // listeners already find the new language in place.
    apply_title();
    lang_changed.emit(_lang);
}

void I18n::set_title_sink(std::function<void(const std::string&)> sink) {
    _title_sink = std::move(sink);
    apply_title();
}

void I18n::apply_title() {
    if (_title_sink) _title_sink(game_name());
}

// ---------------------------------------------------------------------------------------------
// Numbers

std::string I18n::fa_digits(std::string_view text) {
    std::string out;
    out.reserve(text.size() * 2);
    // Works byte by byte: the bytes of a multi-byte UTF-8 character are all 0x80 or above, so they
    // never match a digit and pass unchanged.
    for (char c : text) {
        if (c >= '0' && c <= '9')
            out += FA_DIGITS[c - '0'];
        else
            out += c;
    }
    return out;
}

std::string I18n::num(std::string_view text) const {
    return is_en() ? std::string(text) : fa_digits(text);
}

std::string I18n::num(long long n) const {
    return num(std::to_string(n));
}

std::string I18n::num(double v) const {
    char buf[64];
    // Gives the shortest text that reads back as the same value, whatever the locale: 2.0 becomes
    // "2", and 2.5 becomes "۲.۵" in Persian, keeping the point.
    const auto r = std::to_chars(buf, buf + sizeof buf, v);
    return num(std::string_view(buf, static_cast<size_t>(r.ptr - buf)));
}

std::string I18n::grp(long long n) const {
    // The magnitude as unsigned, so the most negative value has one too.
    const uint64_t mag = n < 0 ? 0ULL - static_cast<uint64_t>(n) : static_cast<uint64_t>(n);
    const std::string digits = std::to_string(mag);
    std::string out;
    if (n < 0) out += '-';
    for (size_t i = 0; i < digits.size(); ++i) {
        // A comma goes in where a multiple of three digits remains: 1234567 gets one before i = 1
        // (six left) and i = 4 (three left).
        if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    if (is_en()) return out;
    std::string fa;
    for (char c : fa_digits(out)) {
        if (c == ',')
            fa += "٬";
        else
            fa += c;
    }
    return fa;
}

std::string I18n::two(long long n) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%02lld", n);
    return buf;
}

// ---------------------------------------------------------------------------------------------
// Fonts

int I18n::raj_file_weight(int weight) {
    return weight < 550 ? 500 : weight < 650 ? 600 : 700;
}

FontRef I18n::make(const std::string& file, int weight, int spacing, std::vector<FontRef> fallbacks) {
    auto d = std::make_shared<FontDesc>();
    d->file = file;
    d->weight = weight;
    d->spacing = spacing;
    // A missing file still yields a descriptor, only without a built handle, so callers can follow
    // the returned pointer.
    d->missing = !_fonts->has_file(file);
    d->fallbacks = std::move(fallbacks);
    if (!d->missing) d->handle = _fonts->build(*d);
    return d;
}

FontRef I18n::cached(char kind, int weight, int spacing, const std::function<FontRef()>& build) {
    // The kind letter keeps the font families apart, as in "w400_0" and "o400_0".
    const std::string key = kind + std::to_string(weight) + "_" + std::to_string(spacing);
    if (auto it = _cache.find(key); it != _cache.end()) return it->second;
    FontRef f = build();
    _cache.emplace(key, f);
    return f;
}

FontRef I18n::font(int weight, int spacing) {
    return cached('w', weight, spacing, [&] {
        FontRef latin = make(FONT_LATIN, weight, spacing, {});
        // Extra spacing would break the joins of Persian script, so only Latin runs take it.
        FontRef arabic = make(FONT_ARABIC, weight, 0, {});
        return make(FONT_LATIN, weight, spacing, {arabic, latin});
    });
}

FontRef I18n::osw(int weight, int spacing) {
    if (!_fonts->has_file(FONT_TITLE)) return font(weight, spacing);
    return cached('o', weight, spacing,
                  [&] { return make(FONT_TITLE, weight, spacing, {font(weight, spacing)}); });
}

FontRef I18n::raj(int weight, int spacing) {
    const int fw = raj_file_weight(weight);
    char file[96];
    std::snprintf(file, sizeof file, FONT_UI, fw);
    if (!_fonts->has_file(file)) return font(weight, spacing);
    return cached('r', fw, spacing, [&] { return make(file, fw, spacing, {font(weight, spacing)}); });
}

FontRef I18n::ui(int weight, int en_spacing) {
    // Spacing is passed on in English only; the Persian branch keeps zero.
    return is_en() ? raj(weight, en_spacing) : font(weight);
}

}  // namespace zk
