#pragma once
// ColorPicker: picks a colour by hue, saturation and value. A square shows saturation (left to
// right) and value (top to bottom) at the current hue, a strip beside it the hues top to bottom,
// a swatch under both the colour. Pressing or dragging in the square or the strip reports every
// new colour through color_changed; alpha is not edited and keeps the value it was given.
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/ui/control.h"

namespace zk::engine {

// Hue, saturation, value in 0..1 from red, green, blue in 0..1, and back.
glm::vec3 rgb_to_hsv(glm::vec3 rgb);
glm::vec3 hsv_to_rgb(glm::vec3 hsv);

class ColorPicker : public Control {
public:
    static constexpr float FIELD = 180.0f;  ///< side of the saturation-value square
    static constexpr float STRIP = 20.0f;   ///< width of the hue strip
    static constexpr float GAP = 8.0f;
    static constexpr float SWATCH = 24.0f;  ///< height of the swatch under both

    explicit ColorPicker(std::string name = "ColorPicker");

    glm::vec4 color() const { return _color; }
    // Shows c without reporting it.
    void set_color(glm::vec4 c);
    Signal<glm::vec4> color_changed;

    Rect2 field_rect() const { return {0.0f, 0.0f, FIELD, FIELD}; }
    Rect2 strip_rect() const { return {FIELD + GAP, 0.0f, STRIP, FIELD}; }

    glm::vec2 get_minimum_size() const override { return {FIELD + GAP + STRIP, FIELD + GAP + SWATCH}; }
    const char* theme_type() const override { return "ColorPicker"; }
    void _press_cancelled() override { _drag = Drag::None; }

protected:
    void _draw(Canvas& c) override;
    void _gui_input(UiEvent& e) override;

private:
    enum class Drag { None, Field, Strip };
    void pick(glm::vec2 local);

    glm::vec4 _color{1.0f};
    glm::vec3 _hsv{0.0f, 0.0f, 1.0f};  // kept apart so the hue survives grey and black
    Drag _drag = Drag::None;
};

}  // namespace zk::engine
