#pragma once
// HSlider: a value between min and max in steps, set by pressing on the track and dragging.
// value_changed fires on every change while dragging. Styles "slider" (track), "grabber_area"
// (the filled part) and "grabber_area_highlight" (while hovered or dragged); the grabber image
// is `grabber` (`grabber_highlight` while hovered or dragged). In RTL the minimum is at the right.
#include <memory>

#include "engine/ui/control.h"

namespace zk::engine {

class Texture;

class HSlider : public Control {
public:
    explicit HSlider(std::string name = "HSlider");
    double min_value = 0.0, max_value = 100.0, step = 1.0;
    double value() const { return _value; }
    void set_value(double v);  ///< clamped and snapped to the step; emits on change
    void set_range(double lo, double hi, double step_size);
    bool is_dragging() const { return _dragging; }
    std::shared_ptr<Texture> grabber, grabber_highlight;
    float track_height = 6.0f;

    Signal<double> value_changed;
    Signal<bool> drag_ended;  ///< true when the value changed during the drag

    glm::vec2 get_minimum_size() const override;
    const char* theme_type() const override { return "HSlider"; }
    void _press_cancelled() override;

protected:
    void _draw(Canvas& c) override;
    void _gui_input(UiEvent& e) override;
    void _mouse_enter() override { queue_redraw(); }
    void _mouse_exit() override { queue_redraw(); }

private:
    double value_at(float x) const;
    float ratio() const;
    double _value = 0.0, _drag_start = 0.0;
    bool _dragging = false;
};

}  // namespace zk::engine
