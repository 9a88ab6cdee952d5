#pragma once
// ScrollContainer: shows part of one content child and scrolls over the rest.
//
// - Per axis a mode: Disabled (no scrolling; the content is squeezed to the container and its
//   minimum counts toward the container's), Auto (scrolls, bar shown when needed), AlwaysShow,
//   NeverShow (scrolls, no bar).
// - The content fills the view along an axis when it is flagged fill and smaller than the view.
// - Offsets are pixels from the reading start: in RTL horizontal offset 0 shows the right end.
//   Setting an offset clamps it to the scrollable range.
// - Bars: the theme's "grabber" style box (none: a plain translucent white bar) over its
//   "scroll" track (none: no track), "bar_width" pixels thick (BAR when unset).
#include "engine/ui/container.h"

namespace zk::engine {

enum class ScrollMode { Disabled, Auto, AlwaysShow, NeverShow };

class ScrollContainer : public Container {
public:
    explicit ScrollContainer(std::string name = "ScrollContainer");
    ScrollMode horizontal_mode = ScrollMode::Auto;
    ScrollMode vertical_mode = ScrollMode::Auto;
    void set_modes(ScrollMode h, ScrollMode v);

    float scroll_horizontal() const { return _scroll.x; }
    float scroll_vertical() const { return _scroll.y; }
    void set_scroll_horizontal(float v);
    void set_scroll_vertical(float v);
    glm::vec2 max_scroll() const;
    Control* content() const;
    bool h_bar_visible() const;
    bool v_bar_visible() const;
    static constexpr float BAR = 6.0f;    ///< bar thickness when the theme gives no "bar_width"
    float bar_width() const { return get_constant("bar_width", BAR); }
    // The vertical bar's grabber in local coordinates (empty while the bar is hidden).
    Rect2 v_grabber_rect() const;
    static constexpr float WHEEL = 40.0f; ///< pixels per wheel step

    glm::vec2 get_minimum_size() const override;
    const char* theme_type() const override { return "ScrollContainer"; }
    Signal<> scrolled;

protected:
    void _sort() override;
    void _draw_over(Canvas& c) override;
    void _gui_input(UiEvent& e) override;

private:
    void place_content();
    glm::vec2 _scroll{0.0f};
    glm::vec2 _content_size{0.0f};
};

}  // namespace zk::engine
