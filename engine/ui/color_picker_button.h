#pragma once
// ColorPickerButton: a button that opens a colour picker popup on its colour. The popup stands
// on a canvas layer of its own over everything in the button's viewport, below the button (kept
// inside the viewport); every colour picked there is reported at once through color_changed,
// and popup_closed follows when a press outside the popup or Escape closes it. Alpha is not
// edited. The popup goes with the button.
#include <glm/vec4.hpp>

#include "engine/ui/button.h"

namespace zk::engine {

class CanvasLayer;
class ColorPicker;

class ColorPickerButton : public Button {
public:
    static constexpr int POPUP_LAYER = 1000;  ///< over every screen layer

    explicit ColorPickerButton(std::string name = "ColorPickerButton");
    ~ColorPickerButton() override;

    glm::vec4 color() const { return _color; }
    void set_color(glm::vec4 c);  ///< shown, not reported

    bool is_open() const;
    void open();
    void close();  ///< emits popup_closed when it was open
    ColorPicker* picker() const;  ///< the open popup's picker, nullptr when closed

    Signal<glm::vec4> color_changed;
    Signal<> popup_closed;

private:
    CanvasLayer* _layer = nullptr;  // owned by the viewport's root while open
    std::weak_ptr<void> _layer_life;
    ColorPicker* _picker = nullptr;
    glm::vec4 _color{1.0f};
};

}  // namespace zk::engine
