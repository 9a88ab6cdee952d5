/*
 * Opens a colour picker in a popup under the viewport's GUI root and passes the picked colours on
 * as the button's own. open builds, wires and places the popup; close and the destructor take it
 * down. The root owns the layer, so it can disappear without the button being told. That is why
 * picker, open, close and the destructor ask is_open first.
 */
#include "engine/ui/color_picker_button.h"

#include <algorithm>

#include "engine/scene/canvas_layer.h"
#include "engine/ui/color_picker.h"
#include "engine/ui/panel_container.h"
#include "engine/ui/style_box.h"
#include "engine/ui/viewport.h"

namespace zk::engine {
namespace {

constexpr float POPUP_GAP = 4.0f;  // between the button and the popup

std::shared_ptr<StyleBox> default_popup_box() {
    auto sb = std::make_shared<StyleBoxFlat>();
    sb->bg_color = {0.07f, 0.09f, 0.1f, 0.97f};
    sb->border_color = {0.3f, 0.36f, 0.4f, 1.0f};
    sb->set_border_width_all(1.0f);
    sb->set_corner_radius_all(4.0f);
    sb->set_content_margin_all(8.0f);
    return sb;
}

}  // namespace

ColorPickerButton::ColorPickerButton(std::string name) : Button("", std::move(name)) {
    pressed.connect(*this, [this] { open(); });
}

// The popup belongs to the viewport's root and would outlive the button if left alone. Unlike
// close, this emits no popup_closed.
ColorPickerButton::~ColorPickerButton() {
    if (!is_open()) return;
    // The popup may be the one handling input right now: free it at the end of the frame.
    if (_layer->is_inside_tree()) _layer->queue_free();
    else if (Node* p = _layer->get_parent()) p->remove_child(_layer);
}

void ColorPickerButton::set_color(glm::vec4 c) {
    _color = c;
    if (_picker) _picker->set_color(c);
    queue_redraw();
}

// The token is tested before the layer is dereferenced, because _layer keeps its old address when
// the layer is freed elsewhere. A layer queued for deletion counts as closed, so a new popup can
// open before the old one is gone.
bool ColorPickerButton::is_open() const {
    return _layer && !_layer_life.expired() && !_layer->is_queued_for_deletion();
}

ColorPicker* ColorPickerButton::picker() const { return is_open() ? _picker : nullptr; }

void ColorPickerButton::open() {
    if (is_open()) return;
    Viewport* vp = viewport();
    if (!vp) return;
    _layer = vp->gui_root()->emplace_child<CanvasLayer>(POPUP_LAYER, "ColorPickerPopup");
    _layer_life = _layer->life_token();

    // A backdrop over the whole viewport takes presses outside the popup and closes it.
    auto* backdrop = _layer->emplace_child<Control>("Backdrop");
    backdrop->set_full_rect();
    backdrop->gui_input.connect(*this, [this](UiEvent& e) {
        if (e.is_press(MOUSE_LEFT) || e.is_press(MOUSE_RIGHT)) {
            e.handled = true;
            close();
        }
    });
    auto* panel = backdrop->emplace_child<PanelContainer>("Panel");
    auto box = get_type_stylebox("PopupPanel", "panel");
    panel->add_stylebox_override("panel", box ? box : default_popup_box());
    _picker = panel->emplace_child<ColorPicker>();
    _picker->set_color(_color);
    _picker->color_changed.connect(*this, [this](glm::vec4 c) {
        // Stored before the emit, so a listener that calls color() reads the new value.
        _color = c;
        queue_redraw();
        color_changed.emit(c);
    });
    // This handler is registered without an owner, so it carries a token and checks it before
    // touching the button.
    const std::weak_ptr<void> alive = life_token();
    vp->add_early_input(backdrop, [this, alive](UiEvent& e) {
        if (alive.expired() || !e.is_key(KEY_ESCAPE)) return;
        e.handled = true;
        close();
    });

    // Under the button, flush with its reading start; above it when there is no room below.
    const glm::vec2 ps = panel->get_combined_minimum_size(), view = vp->size();
    const glm::mat3 m = global_transform();
    const glm::vec2 top_left(m * glm::vec3(0.0f, 0.0f, 1.0f)), bottom_right(m * glm::vec3(size(), 1.0f));
    // With a view 600 high, a popup 230 high and a button from 500 to 530, below would end at 764,
    // so the popup goes above, at 266.
    glm::vec2 at(is_rtl() ? bottom_right.x - ps.x : top_left.x, bottom_right.y + POPUP_GAP);
    if (at.y + ps.y > view.y) at.y = top_left.y - POPUP_GAP - ps.y;
    // The inner max covers a popup larger than the view: the upper bound would turn negative, and
    // the popup is pinned to the top left instead.
    at = glm::clamp(at, glm::vec2(0.0f), glm::max(view - ps, glm::vec2(0.0f)));
    panel->set_rect(Rect2(glm::floor(at), ps));
}

void ColorPickerButton::close() {
    if (!is_open()) return;
    if (_layer->is_inside_tree()) _layer->queue_free();
    else if (Node* p = _layer->get_parent()) p->remove_child(_layer);
    // Cleared before the signal, so a popup_closed handler sees the button closed and may open it
    // again.
    _layer = nullptr;
    _picker = nullptr;
    popup_closed.emit();
}

}  // namespace zk::engine
