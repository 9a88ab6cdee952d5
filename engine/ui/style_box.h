#pragma once
// Style boxes: what a panel or a button state draws behind its content, and the content margins.
//
// - StyleBoxEmpty draws nothing.
// - StyleBoxFlat: a fill, per-side borders, per-corner sizes drawn with corner_detail segments
//   each (1 gives a straight 45-degree chamfer, more a rounding), an anti-aliased edge and a
//   blurred shadow (a ring fading from shadow_color to transparent over shadow_size).
#include <array>
#include <memory>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/gfx/canvas.h"

namespace zk::engine {

enum Side { SIDE_LEFT = 0, SIDE_TOP = 1, SIDE_RIGHT = 2, SIDE_BOTTOM = 3 };
enum Corner { CORNER_TOP_LEFT = 0, CORNER_TOP_RIGHT = 1, CORNER_BOTTOM_RIGHT = 2, CORNER_BOTTOM_LEFT = 3 };

class StyleBox {
public:
    virtual ~StyleBox() = default;
    virtual void draw(Canvas& c, const Rect2& r) const = 0;
    // Content margin of a side: the set value, or the box's own default when negative.
    float margin(Side s) const { return content_margin[s] >= 0.0f ? content_margin[s] : default_margin(s); }
    glm::vec2 minimum_size() const { return {margin(SIDE_LEFT) + margin(SIDE_RIGHT), margin(SIDE_TOP) + margin(SIDE_BOTTOM)}; }
    // The rectangle left for content inside r.
    Rect2 content_rect(const Rect2& r) const;
    void set_content_margin_all(float m) { content_margin = {m, m, m, m}; }

    std::array<float, 4> content_margin{-1.0f, -1.0f, -1.0f, -1.0f};  ///< left, top, right, bottom

protected:
    virtual float default_margin(Side) const { return 0.0f; }
};

class StyleBoxEmpty : public StyleBox {
public:
    void draw(Canvas&, const Rect2&) const override {}
};

class StyleBoxFlat : public StyleBox {
public:
    void draw(Canvas& c, const Rect2& r) const override;
    void set_border_width_all(float w) { border_width = {w, w, w, w}; }
    void set_corner_radius_all(float r) { corner_radius = {r, r, r, r}; }

    glm::vec4 bg_color{0.6f, 0.6f, 0.6f, 1.0f};
    bool draw_center = true;
    glm::vec4 border_color{0.8f, 0.8f, 0.8f, 1.0f};
    std::array<float, 4> border_width{0, 0, 0, 0};   ///< left, top, right, bottom
    std::array<float, 4> corner_radius{0, 0, 0, 0};  ///< top-left, top-right, bottom-right, bottom-left
    int corner_detail = 8;                           ///< segments per corner; 1 = chamfer
    bool anti_aliasing = true;
    float aa_size = 1.0f;
    glm::vec4 shadow_color{0, 0, 0, 0.6f};
    float shadow_size = 0.0f;
    glm::vec2 shadow_offset{0.0f};

protected:
    float default_margin(Side s) const override { return border_width[s]; }
};

}  // namespace zk::engine
