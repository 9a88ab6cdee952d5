/*
 * Supplies the HUD's colours, boxes, textures, icons, fonts and fallback theme. Built-in icons go
 * from a table row through an SVG document to a bitmap and then a texture. Textures and icons are
 * held in unlocked static caches that are not emptied here, so calls belong on one thread. Fonts
 * and theme come from the language service when it has them and are otherwise assembled here.
 */
#include "hud/hud_style.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <unordered_map>

#include "engine/res/resources.h"
#include "engine/ui/rich_label.h"
#include "engine/ui/ui_images.h"
#include "hud/tr.h"
#include "services/i18n.h"

namespace zk {

using engine::Font;
using engine::Texture;

glm::vec4 hex(std::string_view h) { return engine::parse_hex_color(h); }

// Filled in during static initialisation. Static objects in other source files must not read these
// colours while being constructed, because the order between files is not fixed.
const glm::vec4 HudStyle::LINE = hex("#22343c");
const glm::vec4 HudStyle::TEXT = hex("#dfe8ea");
const glm::vec4 HudStyle::MUTE = hex("#7d9399");
const glm::vec4 HudStyle::TEAL = hex("#2ec4b6");
const glm::vec4 HudStyle::TEAL2 = hex("#19d3c0");
const glm::vec4 HudStyle::AMBER = hex("#ffb02e");
const glm::vec4 HudStyle::BAR_BG = hex("#0b1215e6");

namespace {

// Views into string literals, so rows own nothing. A body holds shapes only; colour and stroke are
// added by svg_document.
struct IconRow {
    std::string_view name, body;
};

// Family "I": interface buttons, stroked at 1.7.
constexpr IconRow ICONS_I[] = {
    {"sound", R"s(<path d="M4 9.5h3.5L12 6v12l-4.5-3.5H4z"/><path d="M15.5 9.5a3.6 3.6 0 0 1 0 5"/>)s"
              R"s(<path d="M17.8 7a7.2 7.2 0 0 1 0 10"/>)s"},
    {"mute", R"s(<path d="M4 9.5h3.5L12 6v12l-4.5-3.5H4z"/><path d="M15.5 9.5l5 5M20.5 9.5l-5 5"/>)s"},
    {"pause", R"s(<path d="M9 6.5v11M15 6.5v11"/>)s"},
    {"music", R"s(<path d="M9 17V6.5l10-2V15"/><path d="M9 9.5l10-2"/><circle cx="7" cy="17" r="2"/>)s"
              R"s(<circle cx="17" cy="15" r="2"/>)s"},
    {"chev", R"s(<path d="M9 5l7 7-7 7"/>)s"},
};

// Family "T": toast kinds, stroked at 2.2.
constexpr IconRow ICONS_T[] = {
    {"danger", R"s(<path d="M12 3.8 21.2 19.8H2.8z"/><path d="M12 9.8v4.6M12 17.1v.2"/>)s"},
    {"warn", R"s(<path d="M4 9.5h3.5L12 6v12l-4.5-3.5H4z"/><path d="M15.5 9.5a3.6 3.6 0 0 1 0 5"/>)s"
             R"s(<path d="M17.8 7a7.2 7.2 0 0 1 0 10"/>)s"},
    {"ok", R"s(<circle cx="12" cy="12" r="9"/><path d="m7.8 12.3 2.8 2.8 5.6-6"/>)s"},
    {"info", R"s(<circle cx="12" cy="12" r="9"/><path d="M12 11v5.5M12 7.6v.2"/>)s"},
};

// Family "F": filled figures.
constexpr IconRow ICONS_F[] = {
    {"cops", R"s(<circle cx="5.5" cy="9.5" r="2.4"/><path d="M1.5 19a4 4 0 0 1 8 0z"/>)s"
             R"s(<circle cx="18.5" cy="9.5" r="2.4"/><path d="M14.5 19a4 4 0 0 1 8 0z"/>)s"
             R"s(<circle cx="12" cy="8.6" r="2.9"/><path d="M7 20a5 5 0 0 1 10 0z"/>)s"
             R"s(<path opacity="0.55" d="M8.6 6.4h6.8l-1-2.6h-4.8z"/>)s"},
    {"crowd", R"s(<circle cx="5.5" cy="9.5" r="2.4"/><path d="M1.5 19a4 4 0 0 1 8 0z"/>)s"
              R"s(<circle cx="18.5" cy="9.5" r="2.4"/><path d="M14.5 19a4 4 0 0 1 8 0z"/>)s"
              R"s(<circle cx="12" cy="8.6" r="2.9"/><path d="M7 20a5 5 0 0 1 10 0z"/>)s"},
    {"crowdAlert", R"s(<circle cx="5.5" cy="13" r="2.2"/><path d="M1.8 21.5a3.7 3.7 0 0 1 7.4 0z"/>)s"
                   R"s(<circle cx="18.5" cy="13" r="2.2"/><path d="M14.8 21.5a3.7 3.7 0 0 1 7.4 0z"/>)s"
                   R"s(<circle cx="12" cy="12.3" r="2.6"/><path d="M7.5 22.5a4.5 4.5 0 0 1 9 0z"/>)s"
                   R"s(<rect x="11.2" y="2" width="1.6" height="5" rx="0.8"/>)s"
                   R"s(<rect x="11.2" y="2" width="1.6" height="5" rx="0.8" transform="rotate(-40 12 9)"/>)s"
                   R"s(<rect x="11.2" y="2" width="1.6" height="5" rx="0.8" transform="rotate(40 12 9)"/>)s"},
};

template <size_t N>
std::string_view find_body(const IconRow (&rows)[N], std::string_view key) {
    // An unknown key gives an empty view, and the document built from it simply has no shapes.
    for (const IconRow& r : rows)
        if (r.name == key) return r.body;
    return {};
}

// Rounds to the nearest byte and clamps: 0.5 becomes 128, and 1.2 becomes 255 instead of spilling
// into a third hex digit.
int byte_of(float v) { return std::clamp(static_cast<int>(std::lround(v * 255.0f)), 0, 255); }

// Alpha is dropped, so a see-through tint must be applied when the icon is drawn. The buffer holds
// exactly "#", six digits and the terminator.
std::string hex6(glm::vec4 c) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "#%02x%02x%02x", byte_of(c.r), byte_of(c.g), byte_of(c.b));
    return buf;
}

// Null when the path does not resolve; font() and weighted() test for it before combining fonts.
FontPtr load_font(const char* rel, float weight) {
    const auto path = engine::Resources::resolve(rel);
    return path ? Font::load(*path, weight) : nullptr;
}

// Can be null, so callers check it before asking for a theme.
I18n* language() { return Tr::_i18n(); }

}  // namespace

std::shared_ptr<engine::StyleBoxFlat> HudStyle::box(glm::vec4 bg, glm::vec4 border, float border_width, float radius) {
    // A new box on each call, so the caller can change it without touching others; theme() does
    // this with its tooltip.
    auto s = std::make_shared<engine::StyleBoxFlat>();
    s->bg_color = bg;
    s->border_color = border;
    s->set_border_width_all(border_width);
    s->set_corner_radius_all(radius);
    s->anti_aliasing = true;
    return s;
}

// Loads a texture once per path. Failures are stored as null as well, so a missing file is not
// looked for again on every draw.
TexPtr HudStyle::tex(const std::string& path) {
    static std::unordered_map<std::string, TexPtr> cache;
    if (auto it = cache.find(path); it != cache.end()) return it->second;
    TexPtr t;
    engine::TextureParams p;
    p.mipmaps = true;
    // The length test guards the subtraction below and also rules out a name that is nothing but
    // the extension.
    if (path.size() > 4 && path.compare(path.size() - 4, 4, ".svg") == 0) {
        // Vector icons of the package are rasterised once, about 128 px on their longer side.
        if (!engine::Resources::exists(path)) {
            cache.emplace(path, nullptr);
            return nullptr;
        }
        if (auto doc = engine::Resources::text(path)) {
            // A first pass at scale 1 only measures the drawing. One of 48 by 24 is then rendered
            // at 128 / 48, about 2.67, which gives 128 by 64.
            const engine::Image probe = engine::ui_images::rasterize_svg(*doc, 1.0f);
            const int side = std::max(probe.width(), probe.height());
            if (side > 0) {
                const engine::Image img = engine::ui_images::rasterize_svg(*doc, 128.0f / static_cast<float>(side));
                if (img.width() > 0) t = Texture::from_image(img, p);
            }
        }
    } else if (auto img = engine::Resources::image(path); img && img->width() > 0) {
        t = Texture::from_image(*img, p);
    }
    // Reached with a null texture when reading or rasterising failed.
    cache.emplace(path, t);
    return t;
}

// Maps a command name to a file whose name may differ: "idle" gives hold.png, "f_box" gives
// f_circle.png. A name outside the table becomes itself plus ".png".
std::string HudStyle::icon_path(std::string_view name) {
    // Values carry their extension because it decides in tex() whether the file is rasterised or
    // read as an image.
    static const std::map<std::string_view, std::string_view> MAP = {
        {"all", "all.png"},          {"idle", "hold.png"},          {"brace", "shieldwall.png"},
        {"aim", "aim.png"},          {"baton", "charge.png"},       {"teargas", "teargas_cmd.svg"},
        {"smoke", "smoke_cmd.svg"},  {"fire", "fire_cmd.svg"},      {"arrest", "arrest.svg"},
        {"bang", "shield_bang.svg"}, {"f_line", "f_line.png"},      {"f_rank2", "f_square.png"},
        {"f_wedge", "f_wedge.png"},  {"f_column", "regroup.png"},   {"f_box", "f_circle.png"},
    };
    auto it = MAP.find(name);
    std::string file = it != MAP.end() ? std::string(it->second) : std::string(name) + ".png";
    return std::string(ICON_DIR) + file;
}

// Wraps an icon body in a complete document. Family "F" is filled and "T" and "I" are outlined; a
// family that is neither "F" nor "T" is treated as "I".
std::string HudStyle::svg_document(std::string_view family, std::string_view key, glm::vec4 col) {
    std::string_view body;
    std::string attrs;
    if (family == "F") {
        body = find_body(ICONS_F, key);
        attrs = "fill=\"" + hex6(col) + "\"";
    } else {
        const bool toast = family == "T";
        body = toast ? find_body(ICONS_T, key) : find_body(ICONS_I, key);
        attrs = std::string("fill=\"none\" stroke=\"") + hex6(col) + "\" stroke-width=\"" + (toast ? "2.2" : "1.7") +
                "\" stroke-linecap=\"round\" stroke-linejoin=\"round\"";
    }
    // The drawing is 24 units square, which is the number svg() divides by to get its scale.
    return "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 24 24\" width=\"24\" height=\"24\" " + attrs +
           ">" + std::string(body) + "</svg>";
}

// Whatever changes the picture must be part of this key, or svg() would return the wrong texture.
// The teal arrow of the operations tab gives "I|chev|19d3c0ff|72".
std::string HudStyle::svg_cache_key(std::string_view family, std::string_view key, glm::vec4 col, int px) {
    char c8[12];
    std::snprintf(c8, sizeof c8, "%02x%02x%02x%02x", byte_of(col.r), byte_of(col.g), byte_of(col.b), byte_of(col.a));
    return std::string(family) + "|" + std::string(key) + "|" + c8 + "|" + std::to_string(px);
}

TexPtr HudStyle::svg(std::string_view family, std::string_view key, glm::vec4 col, int px) {
    static std::unordered_map<std::string, TexPtr> cache;
    const std::string k = svg_cache_key(family, key, col, px);
    if (auto it = cache.find(k); it != cache.end()) return it->second;
    TexPtr t;
    engine::Image img =
        engine::ui_images::rasterize_svg(svg_document(family, key, col), std::max(0.25f, static_cast<float>(px) / 24.0f));
    if (img.width() > 0) {
        engine::TextureParams p;
        // Mipmaps keep the icon smooth when it is drawn smaller than it was rasterised, as the 72
        // pixel arrow is.
        p.mipmaps = true;
        t = Texture::from_image(img, p);
    }
    // A failed icon is cached as null, so callers must test the result, and it is not tried again.
    cache.emplace(k, t);
    return t;
}

// Chosen on the first call and then kept. For the language theme's font to be picked, that theme
// must be in place before anything asks for a font.
FontPtr HudStyle::font() {
    static FontPtr base = [] {
        if (I18n* i = language(); i && i->theme_ptr() && i->theme_ptr()->default_font) return i->theme_ptr()->default_font;
        FontPtr arabic = load_font(FONT_ARABIC, 600);
        if (arabic) {
            FontPtr latin = load_font(FONT_LATIN, 600);
            if (!latin) return arabic;
            // Latin leads, and the Arabic font serves the characters it lacks, so mixed text works
            // with a single font object.
            latin->set_fallbacks({arabic});
            return latin;
        }
        return Font::default_font();
    }();
    return base ? base : Font::default_font();
}

// Pairs the Latin and Arabic fonts at one weight and keeps the pair, so each weight is loaded
// once.
FontPtr HudStyle::weighted(int w) {
    static std::unordered_map<int, FontPtr> cache;
    if (auto it = cache.find(w); it != cache.end()) return it->second;
    FontPtr latin = load_font(FONT_LATIN, static_cast<float>(w));
    FontPtr arabic = load_font(FONT_ARABIC, static_cast<float>(w));
    // Returned without caching, so a later call tries the files again. The requested weight is not
    // applied in this case.
    if (!latin || !arabic) return font();
    latin->set_fallbacks({arabic});
    cache.emplace(w, latin);
    return latin;
}

FontPtr HudStyle::num_font(int weight) {
    // Desktop and the phones this build targets take the text font's Latin half for numbers.
    return weighted(weight);
}

std::shared_ptr<engine::Theme> HudStyle::theme() {
    // Asked anew on each call, so a language theme that appears later replaces the fallback built
    // below.
    if (I18n* i = language(); i && i->theme_ptr()) return i->theme_ptr();
    static std::shared_ptr<engine::Theme> own = [] {
        auto th = std::make_shared<engine::Theme>();
        th->default_font = font();
        th->default_font_size = 15.0f;
        auto tip = box(hex("#0b1215f2"), hex("#2ed3b0"), 1.0f, 4.0f);
        // Must follow box(), which sets the four borders to the same width; only the left one
        // becomes a thicker accent.
        tip->border_width[engine::SIDE_LEFT] = 3.0f;
        tip->content_margin = {10.0f, 6.0f, 10.0f, 6.0f};
        th->set_stylebox("TooltipPanel", "panel", tip);
        th->set_color("TooltipLabel", "font_color", TEXT);
        th->set_font_size("TooltipLabel", "font_size", 13.0f);
        return th;
    }();
    return own;
}

// Cuts a round picture out of a texture with a polygon of 32 corners.
void HudStyle::draw_tex_circle(engine::Canvas& c, const TexPtr& texture, glm::vec2 centre, float radius,
                               glm::vec4 modulate) {
    constexpr int N = 32;
    glm::vec2 pts[N], uvs[N];
    for (int i = 0; i < N; ++i) {
        const float a = 6.2831853f * static_cast<float>(i) / N;
        const glm::vec2 d(std::cos(a), std::sin(a));
        pts[i] = centre + d * radius;
        // Maps the circle into the texture's unit square: angle 0 takes (1, 0.5), a quarter turn
        // (0.5, 1). The picture's corners fall outside and are not drawn.
        uvs[i] = glm::vec2(0.5f) + d * 0.5f;
    }
    if (texture) {
        const glm::vec4 col[1] = {modulate};
        c.draw_polygon(pts, col, uvs, texture);
    } else {
        // Without a texture a dark disc takes its place. It uses only the alpha of modulate, so it
        // fades along with the rest but ignores the tint.
        const glm::vec4 col[1] = {hex("#1b2428") * glm::vec4(1, 1, 1, modulate.a)};
        c.draw_fan(pts, col);
    }
}

}  // namespace zk
