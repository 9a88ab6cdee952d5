#pragma once
// HudText: measuring and drawing short texts inside a widget's own drawing. Layouts are shaped
// once per (font, size, text, wrap width) and kept in a bounded cache, so widgets that redraw
// several times a second do not reshape their labels.
#include <string_view>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/gfx/canvas.h"
#include "engine/text/text_layout.h"
#include "hud/hud_style.h"

namespace zk {

// Absolute horizontal placement inside a box (not reading-order based).
enum class HAlign { Left, Center, Right };

class HudText {
  public:
    HudText() = delete;

    // The shaped text, one line per '\n' (wrap_w <= 0) or broken to wrap_w.
    static engine::TextLayout& layout(const FontPtr& f, float size, std::string_view text, float wrap_w = 0.0f,
                                      int max_lines = 0);
    static float width(const FontPtr& f, float size, std::string_view text);
    // Height of the text broken to wrap_w.
    static float height(const FontPtr& f, float size, std::string_view text, float wrap_w, int max_lines = 0);
    // One line with its baseline at y, placed in [x, x + w) by align; text wider than the box
    // starts at x (Left) or ends at x + w (Right). Returns the text's width.
    static float draw(engine::Canvas& c, const FontPtr& f, float size, std::string_view text, float x, float y,
                      float w, HAlign align, glm::vec4 col);
    // Wrapped text whose first baseline is at y, each line aligned in [x, x + w).
    static void draw_wrapped(engine::Canvas& c, const FontPtr& f, float size, std::string_view text, float x,
                             float y, float w, HAlign align, glm::vec4 col, int max_lines = 0);
    // Like draw, but cut to the box [x, x + w) (clipped).
    static void draw_clipped(engine::Canvas& c, const FontPtr& f, float size, std::string_view text, float x,
                             float y, float w, HAlign align, glm::vec4 col);
};

}  // namespace zk
