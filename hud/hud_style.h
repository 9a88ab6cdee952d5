#pragma once
// HudStyle: the battle HUD's shared look. Named colours, the text and number fonts, the small
// built-in vector icons (rasterised on demand and cached), flat style boxes, cached textures of
// the game package, the command-key to icon map and a texture drawn cropped to a circle.
// No instance: constants, static caches filled on first use and never emptied, static functions.
#include <memory>
#include <string>
#include <string_view>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/gfx/canvas.h"
#include "engine/gfx/texture.h"
#include "engine/text/font.h"
#include "engine/ui/style_box.h"
#include "engine/ui/theme.h"

namespace zk {

using FontPtr = std::shared_ptr<engine::Font>;
using TexPtr = std::shared_ptr<engine::Texture>;

// "#rrggbb" or "#rrggbbaa" to a colour (white on bad input).
glm::vec4 hex(std::string_view h);

class HudStyle {
  public:
    HudStyle() = delete;

    static const glm::vec4 LINE;    // command bar border and group separators
    static const glm::vec4 TEXT;    // squad card text, tooltip text
    static const glm::vec4 MUTE;    // secondary text
    static const glm::vec4 TEAL;    // selected stance line, top bar accents
    static const glm::vec4 TEAL2;   // operations panel and tab accent
    static const glm::vec4 AMBER;   // site tag badge and border
    static const glm::vec4 BAR_BG;  // command bar fill

    static constexpr const char* ICON_DIR = "assets/ui/icons/";
    static constexpr const char* FONT_LATIN = "assets/fonts/vazirmatn-latin-wght-normal.woff2";
    static constexpr const char* FONT_ARABIC = "assets/fonts/vazirmatn-arabic-wght-normal.woff2";

    // A new anti-aliased flat box: one border colour and width on all sides, one corner radius.
    static std::shared_ptr<engine::StyleBoxFlat> box(glm::vec4 bg, glm::vec4 border = glm::vec4(0.0f),
                                                     float border_width = 0.0f, float radius = 10.0f);
    // The package texture at path, loaded once; nullptr when the file is missing (also cached).
    static TexPtr tex(const std::string& path);
    // The command icon for a command key ("all", "idle", "f_line" ...); unknown keys map to
    // key + ".png" in the icon folder.
    static std::string icon_path(std::string_view name);
    static TexPtr icon(std::string_view name) { return tex(icon_path(name)); }
    // A built-in icon of family "I", "T" or "F" rasterised at px x px in col; nullptr on failure.
    static TexPtr svg(std::string_view family, std::string_view key, glm::vec4 col, int px);
    // The SVG document svg() rasterises (for tests and tools).
    static std::string svg_document(std::string_view family, std::string_view key, glm::vec4 col);
    static std::string svg_cache_key(std::string_view family, std::string_view key, glm::vec4 col, int px);

    static FontPtr font();                  // the base text font
    static FontPtr weighted(int w);         // the text font at weight w
    static FontPtr num_font(int weight = 800);
    static std::shared_ptr<engine::Theme> theme();

    // The texture cropped to a circle (a 32-point polygon); without one the circle is filled
    // with "#1b2428".
    static void draw_tex_circle(engine::Canvas& c, const TexPtr& texture, glm::vec2 centre, float radius,
                                glm::vec4 modulate = glm::vec4(1.0f));
};

}  // namespace zk
