#pragma once
// Draws laid-out text into a canvas from one shared glyph atlas. Glyphs are rasterised at the
// size they reach on screen (the canvas transform's scale), so scaled screens stay sharp.
#include <memory>

#include "engine/gfx/canvas.h"
#include "engine/text/glyph_atlas.h"
#include "engine/text/text_layout.h"

namespace zk::engine {

class Texture;

struct TextEffects {
    glm::vec4 shadow_color{0.0f};  ///< drawn when alpha > 0
    glm::vec2 shadow_offset{1.0f, 1.0f};
    float outline = 0.0f;          ///< pixels; drawn when > 0
    glm::vec4 outline_color{0.0f, 0.0f, 0.0f, 1.0f};
};

class TextPainter {
public:
    static TextPainter& shared();
    // Empties the atlas when it filled up during the last frame.
    void begin_frame();
    // Draws the layout's lines in a box whose top-left is origin and width box_w.
    void draw(Canvas& c, const TextLayout& layout, glm::vec2 origin, float box_w, TextAlign align, int visible,
              const glm::vec4& color, const TextEffects& fx = {});
    GlyphAtlas& atlas() { return _atlas; }
    const std::shared_ptr<Texture>& texture();
    // Lets go of the atlas picture (and its device texture) while the device still lives;
    // the next draw makes a new one from the atlas.
    void drop_texture() { _tex.reset(); }

private:
    void glyphs(Canvas& c, const std::vector<PlacedGlyph>& placed, glm::vec2 origin, float size, float scale,
                const glm::vec4& color);
    GlyphAtlas _atlas{1024};
    std::shared_ptr<Texture> _tex;
    std::vector<PlacedGlyph> _placed;
};

}  // namespace zk::engine
