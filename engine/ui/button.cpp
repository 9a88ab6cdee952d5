/*
 * Draws a button with text and icon, and turns mouse and key events into press signals. _gui_input
 * arms and releases it through _pressing; draw_state derives the style name from that flag, the
 * disabled flag and hover, and _draw looks up box and colour by that name. Measuring and drawing
 * both go through text_layout and icon_size, so the space reserved and the content drawn agree.
 * Signal handlers may free the button, so the input path takes a life token before it emits.
 */
#include "engine/ui/button.h"

#include <cmath>
#include <map>

#include "engine/gfx/texture.h"
#include "engine/ui/text_painter.h"
#include "engine/ui/viewport.h"

namespace zk::engine {

constexpr float ICON_GAP = 6.0f;

Button::Button(std::string text, std::string name) : Control(std::move(name)), _text(std::move(text)) {
    focus_mode = FocusMode::All;
}

// The local static is built on first use, so connecting to it early does not depend on the order
// in which globals are initialised.
Signal<Button*>& Button::any_pressed() {
    static Signal<Button*> s;
    return s;
}

Signal<Button*>& Button::any_entered() {
    static Signal<Button*> s;
    return s;
}

void Button::_enter_tree() {
    Control::_enter_tree();
    any_entered().emit(this);
}

void Button::set_text(std::string t) {
    if (t == _text) return;
    _text = std::move(t);
    // text_layout compares only font and size, so without this reset it would go on returning the
    // old text.
    _shaped = false;
    update_minimum_size();
    queue_redraw();
}

// Assigning the public icon member directly skips the minimum size update and the redraw done
// here.
void Button::set_icon(std::shared_ptr<Texture> t) {
    icon = std::move(t);
    update_minimum_size();
    queue_redraw();
}

void Button::set_disabled(bool d) {
    if (d == _disabled) return;
    _disabled = d;
    // Disarms a held press, so that its release does not fire even if the button is enabled again
    // in between.
    if (d) _pressing = false;
    queue_redraw();
}

// Shapes the text on demand. Font and size are looked up on each call, so a changed theme is
// noticed at the next one without any notification. The result is a reference to the one cached
// layout, which is mutable so that const methods can fill it.
TextLayout& Button::text_layout() const {
    TextStyle st;
    st.font = get_font();
    st.size = get_font_size();
    if (!_shaped || st.font != _style_used.font || st.size != _style_used.size) {
        _layout.set_style(st);
        _layout.set_text(_text);
        _layout.layout(0.0f);
        _style_used = st;
        _shaped = true;
    }
    return _layout;
}

glm::vec2 Button::icon_size() const {
    if (!icon) return glm::vec2(0.0f);
    const glm::vec2 is(static_cast<float>(icon->width()), static_cast<float>(icon->height()));
    if (icon_max_width <= 0.0f || is.x <= icon_max_width) return is;
    // Scales both axes by one factor to keep the proportions: a 64 by 32 icon limited to 16
    // becomes 16 by 8.
    return is * (icon_max_width / is.x);
}

glm::vec2 Button::get_minimum_size() const {
    glm::vec2 content(0.0f);
    if (!_text.empty()) {
        TextLayout& t = text_layout();
        content = glm::ceil(glm::vec2(t.width(), t.height()));
    }
    if (icon) {
        const glm::vec2 is = icon_size();
        content.x += is.x + (_text.empty() ? 0.0f : ICON_GAP);
        content.y = std::max(content.y, is.y);
    }
    // Takes the largest padding among the listed boxes, so moving between those states does not
    // resize the button and shift its neighbours.
    glm::vec2 pad(0.0f);
    for (const char* s : {"normal", "hover", "pressed", "disabled", "focus"})
        if (auto sb = get_stylebox(s)) pad = glm::max(pad, sb->minimum_size());
    return content + pad;
}

// A held button stays "pressed" while the pointer is outside. Every name returned here needs an
// entry in the colour_of map of _draw, whose at() throws for an unknown key.
std::string Button::draw_state() const {
    if (_disabled) return "disabled";
    const bool hover = is_hovered();
    if (_pressing && hover) return get_stylebox("hover_pressed") ? "hover_pressed" : "pressed";
    if (_pressing) return "pressed";
    if (hover) return "hover";
    return "normal";
}

void Button::_draw(Canvas& c) {
    const Rect2 full(glm::vec2(0.0f), size());
    const std::string state = draw_state();
    auto sb = get_stylebox(state);
    if (!sb) sb = get_stylebox("normal");
    if (sb) sb->draw(c, full);
    if (has_focus() && !_disabled)
        if (auto f = get_stylebox("focus")) f->draw(c, full);

    static const std::map<std::string, std::string> colour_of = {{"normal", "font_color"},
                                                                  {"hover", "font_hover_color"},
                                                                  {"pressed", "font_pressed_color"},
                                                                  {"hover_pressed", "font_hover_pressed_color"},
                                                                  {"disabled", "font_disabled_color"}};
    const glm::vec4 base = get_color("font_color", glm::vec4(1.0f));
    glm::vec4 col = get_color(colour_of.at(state), base);
    // Focus recolours only the normal state; hover, pressed and disabled keep their own colours.
    if (state == "normal" && has_focus()) col = get_color("font_focus_color", base);

    const Rect2 inner = sb ? sb->content_rect(full) : full;
    float icon_w = 0.0f;
    if (icon) icon_w = icon_size().x + (_text.empty() ? 0.0f : ICON_GAP);
    float text_w = 0.0f;
    if (!_text.empty()) text_w = text_layout().width();
    const float total = icon_w + text_w;
    // The icon leads in reading order: left in LTR, right in RTL.
    float x = inner.pos.x;
    // Left and right swap in RTL: the far edge is used for Right in LTR and for anything but Right
    // in RTL. Centring content 60 wide in 100 starts it 20 in.
    if (alignment == TextAlign::Center) x = inner.pos.x + std::floor((inner.size.x - total) * 0.5f);
    else if ((alignment == TextAlign::Right) != is_rtl()) x = inner.end().x - total;
    const bool rtl = is_rtl();
    if (icon) {
        const glm::vec2 is = icon_size();
        // x is the left edge of icon and text taken together. In RTL the text starts there and the
        // icon ends the block, with the gap counted in icon_w falling between them.
        const float ix = rtl ? x + total - is.x : x;
        c.draw_texture_rect(icon, Rect2(glm::vec2(ix, inner.pos.y + std::floor((inner.size.y - is.y) * 0.5f)), is), false, col);
    }
    if (!_text.empty()) {
        TextLayout& t = text_layout();
        const float tx = rtl ? x : x + icon_w;
        const float ty = inner.pos.y + std::floor((inner.size.y - t.height()) * 0.5f);
        TextPainter::shared().draw(c, t, glm::vec2(tx, ty), text_w, TextAlign::Left, -1, col);
    }
}

void Button::fire() {
    // The process-wide signal first, while the button surely lives (its listeners read its meta).
    const std::weak_ptr<void> life = life_token();
    any_pressed().emit(this);
    // A listener of the first signal may have freed the button, and the pressed member with it.
    if (!life.expired()) pressed.emit();
}

void Button::_gui_input(UiEvent& e) {
    // A disabled button still claims mouse presses and releases, but leaves motion and keys
    // unhandled.
    if (_disabled) {
        if (e.kind == UiEventKind::MouseButton) e.handled = true;
        return;
    }
    if (e.kind == UiEventKind::MouseButton && e.button == MOUSE_LEFT) {
        e.handled = true;
        // Requested before any signal goes out, since the button may not exist afterwards.
        queue_redraw();
        // Handlers may free the button (a press that rebuilds its screen): nothing of it is
        // touched after a signal unless it is still alive.
        const std::weak_ptr<void> life = life_token();
        if (e.pressed) {
            _pressing = true;
            button_down.emit();
        } else if (_pressing) {
            _pressing = false;
            // Tested before button_up, whose handlers could move or free the button.
            const bool inside = has_point(e.pos);
            button_up.emit();
            if (inside && !life.expired()) fire();
        }
    } else if (e.kind == UiEventKind::MouseMotion && _pressing) {
        // Crossing the edge while held can switch between the pressed and hover_pressed looks.
        queue_redraw();
    } else if (e.kind == UiEventKind::Key && e.pressed && !e.echo &&
               (e.key == KEY_ENTER || e.key == KEY_KP_ENTER || e.key == KEY_SPACE)) {
        // Keys fire on the press, without button_down or button_up, and echoes are ignored, so
        // holding a key fires once.
        e.handled = true;
        fire();
    }
}

// Emits button_up to pair with the earlier button_down, but never pressed. An unarmed button emits
// nothing.
void Button::_press_cancelled() {
    if (!_pressing) return;
    _pressing = false;
    button_up.emit();
    queue_redraw();
}

}  // namespace zk::engine
