#pragma once
// Button: a text (and optional icon) on a style box per state.
//
// - Styles "normal", "hover", "pressed", "hover_pressed", "disabled" and "focus" (drawn over
//   the state's box while focused); font colours "font_color", "font_hover_color",
//   "font_pressed_color", "font_hover_pressed_color", "font_focus_color", "font_disabled_color".
// - A left press inside arms it; the release inside fires `pressed`; a release outside, or a
//   release consumed before it arrives (a drag), cancels. Enter, keypad Enter or Space fire a
//   focused button.
// - Every button that fires also emits the process-wide any_pressed, and every button that
//   enters a tree the process-wide any_entered (the click sound hooks buttons there).
#include <memory>
#include <string>

#include "engine/text/text_layout.h"
#include "engine/ui/control.h"

namespace zk::engine {

class Texture;

class Button : public Control {
public:
    explicit Button(std::string text = "", std::string name = "Button");

    const std::string& text() const { return _text; }
    void set_text(std::string t);
    bool disabled() const { return _disabled; }
    void set_disabled(bool d);
    std::shared_ptr<Texture> icon;
    void set_icon(std::shared_ptr<Texture> t);
    float icon_max_width = 0.0f;  ///< a wider icon is drawn scaled down to this width; 0: its own size
    TextAlign alignment = TextAlign::Center;
    bool is_pressing() const { return _pressing; }  ///< armed by a press, not yet released
    // Style state drawn now: "normal", "hover", "pressed", "hover_pressed" or "disabled".
    std::string draw_state() const;

    Signal<> pressed;
    Signal<> button_down;
    Signal<> button_up;
    static Signal<Button*>& any_pressed();
    static Signal<Button*>& any_entered();

    glm::vec2 get_minimum_size() const override;
    const char* theme_type() const override { return "Button"; }
    void _press_cancelled() override;

protected:
    void _enter_tree() override;
    void _draw(Canvas& c) override;
    void _gui_input(UiEvent& e) override;
    void _mouse_enter() override { queue_redraw(); }
    void _mouse_exit() override { queue_redraw(); }
    void fire();

private:
    glm::vec2 icon_size() const;  // the icon as drawn, within icon_max_width
    TextLayout& text_layout() const;
    std::string _text;
    bool _disabled = false, _pressing = false;
    mutable TextLayout _layout;
    mutable TextStyle _style_used;
    mutable bool _shaped = false;
};

}  // namespace zk::engine
