/*
 * Draws the controls under a root node and routes input to them. The layer list is rebuilt from
 * the tree whenever it is needed; drawing walks it forwards and hit testing backwards, so what is
 * drawn last is asked first. Focus, hover, the held press and the tooltip's owner are pointers
 * paired with life tokens, which read as null once the token expires. Pointer events set the
 * hover, process() times it into a tooltip, and draw() paints that tooltip over all layers.
 */
#include "engine/ui/viewport.h"

#include <algorithm>

#include "engine/input/touch_presence.h"
#include "engine/scene/canvas_layer.h"
#include "engine/ui/container.h"
#include "engine/ui/control.h"
#include "engine/ui/sub_viewport.h"
#include "engine/ui/text_painter.h"

namespace zk::engine {

Viewport::Viewport(std::string name) : Node(std::move(name)) {}
Viewport::~Viewport() = default;

Viewport& Viewport::main() {
    static Viewport v("MainViewport");
    return v;
}

// Pointer and token are always replaced together, because get() trusts the pointer only while this
// token lives.
void Viewport::Tracked::set(Control* x) {
    c = x;
    life = x ? x->life_token() : std::weak_ptr<void>();
}

void Viewport::set_size(glm::vec2 s) {
    // Clamping comes before the comparison, so setting (-5, 20) twice stores (0, 20) once and
    // signals once.
    s = glm::max(s, glm::vec2(0.0f));
    if (s == _size) return;
    _size = s;
    // Anchors are applied before the signal, so listeners find the top controls already updated.
    for (const Layer& l : layers())
        for (Control* c : l.tops) c->apply_anchors();
    size_changed.emit();
    request_redraw();
}

void Viewport::set_rtl(bool r) {
    if (r == _rtl) return;
    _rtl = r;
    // Only top controls that inherit take their direction from the viewport; one with a direction
    // of its own is left alone.
    for (const Layer& l : layers())
        for (Control* c : l.tops)
            if (c->layout_direction() == LayoutDirection::Inherit) c->refresh_layout_direction();
}

// --- Layers

void Viewport::collect(Node* n, std::vector<Layer>& out, size_t layer, bool inside_control) const {
    // inside_control tells that a control lies above n within the same layer. Only the topmost
    // controls are listed, since draw_control() and hit() reach their child controls by
    // themselves; listing those too would draw them twice.
    for (size_t i = 0; i < n->child_count(); ++i) {
        Node* ch = n->child(i);
        if (ch->is_queued_for_deletion()) continue;
        if (auto* cl = dynamic_cast<CanvasLayer*>(ch)) {
            if (!cl->visible()) continue;
            // A nested layer gets its own entry with its own number, not one relative to the layer
            // above. The recursion is given an index rather than a reference because push_back may
            // move the entries.
            out.push_back(Layer{cl->layer(), {}});
            collect(ch, out, out.size() - 1, false);
        } else if (dynamic_cast<Viewport*>(ch)) {
            continue;  // draws on its own
        } else if (auto* c = dynamic_cast<Control*>(ch)) {
            if (!inside_control) out[layer].tops.push_back(c);
            collect(ch, out, layer, true);
        } else {
            collect(ch, out, layer, inside_control);
        }
    }
}

std::vector<Viewport::Layer> Viewport::layers() const {
    std::vector<Layer> out;
    // The entry for controls outside any layer comes first, so after the stable sort it stays
    // beneath a CanvasLayer that is also numbered 0. Layers found as 0, 5, -1, 5 end up as -1, 0,
    // 5, 5, with the two fives in tree order.
    out.push_back(Layer{0, {}});
    collect(gui_root(), out, 0, false);
    std::stable_sort(out.begin(), out.end(), [](const Layer& a, const Layer& b) { return a.index < b.index; });
    return out;
}

// --- Drawing

void Viewport::draw(Canvas& c) {
    TextPainter::shared().begin_frame();
    for (const Layer& l : layers())
        for (Control* ctl : l.tops) draw_control(c, ctl);
    draw_tooltip(c);
}

void Viewport::draw_control(Canvas& c, Control* ctl) {
    if (!ctl->is_visible() || ctl->is_queued_for_deletion()) return;
    if (snap_2d) c.push_transform_snapped(ctl->local_transform());
    else c.push_transform(ctl->local_transform());
    // This tint stays on the stack for the children too, while self_modulate below is popped
    // before they are drawn.
    c.push_modulate(ctl->modulate());
    if (ctl->clip_contents) c.push_clip(Rect2(glm::vec2(0.0f), ctl->size()));
    // When nothing of the clip area remains, the whole subtree is skipped, but the pops after this
    // block still have to run to balance the pushes.
    if (!c.clipped_out()) {
        c.push_modulate(ctl->self_modulate());
        if (ctl->material) c.push_material(ctl->material);
        ctl->draw_self(c);
        if (ctl->material) c.pop_material();
        c.pop_modulate();
        for (size_t i = 0; i < ctl->child_count(); ++i) {
            Node* ch = ctl->child(i);
            if (auto* cc = dynamic_cast<Control*>(ch)) draw_control(c, cc);
        }
        // Runs after the children but still under the control's transform, tint and clip, so it
        // can paint on top of them.
        ctl->draw_over(c);
    }
    if (ctl->clip_contents) c.pop_clip();
    c.pop_modulate();
    c.pop_transform();
}

void Viewport::draw_tooltip(Canvas& c) {
    if (_tooltip.empty()) return;
    // The tip needs a living control to take its theme from: the one that supplied the text, else
    // the hovered one.
    const Control* owner = _tooltip_owner.get();
    if (!owner) owner = _hover.get();
    if (!owner) return;
    // The look comes from the themes above the control that owns the tip (the HUD's own).
    TextLayout t;
    TextStyle st;
    st.font = owner->get_font();
    st.size = owner->get_type_font_size("TooltipLabel", "font_size", 14.0f);
    t.set_style(st);
    t.set_text(_tooltip);
    t.layout(360.0f, TextWrap::WordSmart);
    const auto sb = owner->get_type_stylebox("TooltipPanel", "panel");
    const glm::vec2 pad = sb ? sb->minimum_size() : glm::vec2(0.0f);
    const glm::vec2 box = glm::vec2(t.width(), t.height()) + pad;
    glm::vec2 p = _tooltip_pos;
    // Keeps the box inside the right and bottom edges: in a viewport 800 wide, a box of 200 starts
    // at 600 at most. A box larger than the viewport gets a limit of 0 rather than a negative one.
    p = glm::min(p, glm::max(_size - box, glm::vec2(0.0f)));
    if (sb) sb->draw(c, Rect2(p, box));
    const glm::vec4 col = owner->get_type_color("TooltipLabel", "font_color");
    const float left = sb ? sb->margin(SIDE_LEFT) : 0.0f, top = sb ? sb->margin(SIDE_TOP) : 0.0f;
    TextPainter::shared().draw(c, t, p + glm::vec2(left, top), t.width(), TextAlign::Left, -1, col);
}

// --- Input

void Viewport::add_early_input(const Trackable* owner, Handler h) {
    // The owned flag is needed because an empty weak_ptr also counts as expired; without it, a
    // handler with no owner would be erased at the next event.
    _early.push_back(HandlerSlot{owner != nullptr, owner ? owner->life_token() : std::weak_ptr<void>(), std::move(h)});
}

void Viewport::add_unhandled_input(const Trackable* owner, Handler h) {
    _unhandled.push_back(HandlerSlot{owner != nullptr, owner ? owner->life_token() : std::weak_ptr<void>(), std::move(h)});
}

void Viewport::run_handlers(std::vector<HandlerSlot>& list, UiEvent& e) {
    std::erase_if(list, [](const HandlerSlot& s) { return s.owned && s.life.expired(); });
    // A handler may add handlers; index so growth is safe, and new ones wait for the next event.
    const size_t n = list.size();
    for (size_t i = 0; i < n && !e.handled; ++i) {
        // An earlier handler in this same round may have destroyed the owner, after the sweep
        // above.
        if (list[i].owned && list[i].life.expired()) continue;
        // Called through a copy, since a handler that adds another may reallocate the list and
        // destroy the function being run.
        Handler fn = list[i].fn;
        fn(e);
    }
}

void Viewport::push_input(UiEvent e) {
    if (e.kind == UiEventKind::Touch || e.kind == UiEventKind::Drag) note_touch_event();
    const bool release = e.kind == UiEventKind::MouseButton && !e.pressed;
    // Touches and drags leave the mouse position alone, as tooltips are placed by it.
    if (e.is_pointer() && e.kind != UiEventKind::Touch && e.kind != UiEventKind::Drag) {
        _mouse = e.pos;
    }
    run_handlers(_early, e);
    if (e.handled) {
        // gui_pointer() will not see this release, so the press is ended here; otherwise later
        // motion would still go to the control that took it.
        if (release && e.button == MOUSE_LEFT) {
            if (Control* mf = _mouse_focus.get()) mf->_press_cancelled();
            _mouse_focus.set(nullptr);
        }
        return;
    }
    if (e.kind == UiEventKind::Key) gui_key(e);
    else if (e.kind == UiEventKind::MouseButton || e.kind == UiEventKind::MouseMotion) gui_pointer(e);
    else if (e.is_pointer()) forward_touch(e);
    if (!e.handled) run_handlers(_unhandled, e);
}

void Viewport::push_input_pixels(const InputEvent& e, glm::ivec2 pixel_size) {
    UiEvent u(e);
    if (pixel_size.x > 0 && pixel_size.y > 0 && _size.x > 0.0f && _size.y > 0.0f) {
        // A 960x540 viewport in a 1920x1080 window gives k = 0.5, so pixel (800, 600) becomes
        // (400, 300). Movements are scaled as well, to stay in the same units as positions.
        const glm::vec2 k = _size / glm::vec2(pixel_size);
        u.pos *= k;
        u.rel *= k;
        u.velocity *= k;
        u.delta *= k;
    }
    push_input(u);
}

namespace {
Control* hit(Control* c, glm::vec2 p) {
    if (!c->is_visible() || c->is_queued_for_deletion()) return nullptr;
    // p is in the parent's space; each level of the recursion undoes one more transform.
    const glm::vec2 local = glm::vec2(glm::inverse(c->local_transform()) * glm::vec3(p, 1.0f));
    // A clipping control hides what its children draw outside it, so they cannot be hit there.
    // Without clipping, a child can be hit beyond its parent's bounds.
    if (c->clip_contents && !c->has_point(local)) return nullptr;
    for (size_t i = c->child_count(); i > 0; --i)
        if (auto* cc = dynamic_cast<Control*>(c->child(i - 1)))
            if (Control* r = hit(cc, local)) return r;
    // Ignore rules out only the control itself; its children have had their chance above.
    if (c->mouse_filter != MouseFilter::Ignore && c->has_point(local)) return c;
    return nullptr;
}
}  // namespace

Control* Viewport::hit_test(glm::vec2 pos) const {
    const auto ls = layers();
    for (size_t l = ls.size(); l > 0; --l)
        for (size_t i = ls[l - 1].tops.size(); i > 0; --i)
            if (Control* r = hit(ls[l - 1].tops[i - 1], pos)) return r;
    return nullptr;
}

void Viewport::set_hover(Control* c) {
    Control* old = _hover.get();
    if (old == c) return;
    // The new hover is stored before any callback, so a handler that calls hovered() gets the new
    // control. The delay restarts, as the tip belongs to one control.
    _hover.set(c);
    _tooltip.clear();
    _still = 0.0;
    if (old) {
        old->_mouse_exit();
        old->mouse_exited.emit();
    }
    if (c) {
        c->_mouse_enter();
        c->mouse_entered.emit();
    }
}

void Viewport::gui_pointer(UiEvent& e) {
    Control* target = nullptr;
    const bool press = e.kind == UiEventKind::MouseButton && e.pressed;
    Control* held = _mouse_focus.get();
    if (held && !press) target = held;  // motion and release follow the control that took the press
    else target = hit_test(e.pos);
    if (e.kind == UiEventKind::MouseMotion) {
        // During a press, no other control becomes hovered: the holder is hovered while the
        // pointer is over it, and otherwise nothing is.
        set_hover(held ? (held->has_point(held->to_local(e.pos)) ? held : nullptr) : target);
        // Small jitter keeps a shown tip: a motion of (1, 1) has length 1.41 and passes. The
        // waiting time restarts on motion of any length.
        if (glm::length(e.rel) > 2.0f) _tooltip.clear();
        _still = 0.0;
    }
    if (press && e.button == MOUSE_LEFT && target) {
        // Recorded before dispatch, so the release finds this control even if the pointer has left
        // it by then.
        _mouse_focus.set(target);
        if (target->focus_mode == FocusMode::All) set_focus(target);
    }
    for (Control* c = target; c; c = dynamic_cast<Control*>(c->get_parent())) {
        if (c->mouse_filter == MouseFilter::Ignore) continue;
        // Each control gets a copy with the position in its own space; of the handler's changes,
        // only the handled flag is carried back.
        UiEvent local = e;
        local.pos = c->to_local(e.pos);
        const std::weak_ptr<void> life = c->life_token();
        c->dispatch_gui_input(local);
        // A handler freed the control (a screen rebuilt by a press): the event ends with it.
        if (life.expired()) {
            e.handled = true;
            break;
        }
        if (local.handled || c->mouse_filter == MouseFilter::Stop) {
            e.handled = true;
            break;
        }
    }
    // Cleared after dispatch, so release handlers still see mouse_focus(). Releasing another
    // button does not end the press.
    if (!e.pressed && e.kind == UiEventKind::MouseButton && e.button == MOUSE_LEFT) _mouse_focus.set(nullptr);
}

// Touches and gestures reach no control, but the sub-viewports under them get them, so finger
// scrolling inside an off-screen screen works; a control over the sub-viewport shields it.
void Viewport::forward_touch(UiEvent& e) {
    for (Control* c = hit_test(e.pos); c && !e.handled; c = dynamic_cast<Control*>(c->get_parent()))
        if (auto* box = dynamic_cast<SubViewportContainer*>(c)) box->forward_input(e, box->to_local(e.pos));
}

void Viewport::gui_key(UiEvent& e) {
    Control* f = _focus.get();
    // A hidden control keeps the focus but receives no keys.
    if (!f || !f->is_visible_in_tree()) return;
    const std::weak_ptr<void> focus_life = f->life_token();
    for (Control* c = f; c && !e.handled; c = dynamic_cast<Control*>(c->get_parent())) {
        const std::weak_ptr<void> life = c->life_token();
        c->dispatch_gui_input(e);
        if (life.expired()) {  // freed by its own handler: stop here
            e.handled = true;
            break;
        }
    }
    // Navigation happens on key press only, and only when no control used the key. The token check
    // must come before f is used again below.
    if (e.handled || !e.pressed || focus_life.expired()) return;
    // Right moves forward in a left-to-right layout and backward in a right-to-left one; Left is
    // the mirror.
    const bool rtl = f->is_rtl();
    if (e.key == KEY_TAB) focus_next(!e.shift);
    else if (e.key == KEY_DOWN) focus_next(true);
    else if (e.key == KEY_UP) focus_next(false);
    else if (e.key == KEY_RIGHT) focus_next(!rtl);
    else if (e.key == KEY_LEFT) focus_next(rtl);
    else return;
    e.handled = true;
}

void Viewport::set_tooltips_enabled(bool on) {
    _tips_on = on;
    if (!on && !_tooltip.empty()) {
        _tooltip.clear();
        _tooltip_owner.set(nullptr);
        request_redraw();
    }
}

void Viewport::process(double dt) {
    Control* h = _hover.get();
    if (!h || !_tips_on || !_tooltip.empty()) return;
    // With frames of 0.25 s, the second call reaches the delay of 0.5. If no control offers a
    // text, the sum stays above the delay and the question is asked again each frame, so a late
    // text still appears.
    _still += dt;
    if (_still < TOOLTIP_DELAY) return;
    // The hovered control's tooltip, or that of the nearest ancestor it passes the mouse to.
    for (Control* c = h; c; c = dynamic_cast<Control*>(c->get_parent())) {
        std::string tip = c->get_tooltip(c->to_local(_mouse));
        if (!tip.empty()) {
            _tooltip = std::move(tip);
            _tooltip_owner.set(c);
            _tooltip_pos = _mouse + glm::vec2(12.0f, 18.0f);
            request_redraw();
            return;
        }
        if (c->mouse_filter == MouseFilter::Stop) break;
    }
}

// --- Focus

Control* Viewport::focus_owner() const { return _focus.get(); }
Control* Viewport::hovered() const { return _hover.get(); }
Control* Viewport::mouse_focus() const { return _mouse_focus.get(); }

void Viewport::set_focus(Control* c) {
    Control* old = _focus.get();
    if (old == c) return;
    // Stored before the callbacks, so both controls see the new owner when they ask for it.
    _focus.set(c);
    if (old) {
        old->_focus_changed();
        old->focus_exited.emit();
        old->queue_redraw();
    }
    if (c) {
        c->_focus_changed();
        c->focus_entered.emit();
        c->queue_redraw();
    }
}

namespace {
// Gathers the tab order, parents before children. A hidden control or layer drops its whole
// subtree, and nested viewports are left out; a visible control that takes no focus is still
// searched.
void focusables(Node* n, std::vector<Control*>& out) {
    for (size_t i = 0; i < n->child_count(); ++i) {
        Node* ch = n->child(i);
        if (dynamic_cast<Viewport*>(ch)) continue;
        auto* c = dynamic_cast<Control*>(ch);
        if (c && !c->is_visible()) continue;
        if (auto* l = dynamic_cast<CanvasLayer*>(ch); l && !l->visible()) continue;
        if (c && c->focus_mode == FocusMode::All) out.push_back(c);
        focusables(ch, out);
    }
}
}  // namespace

void Viewport::focus_next(bool forward) {
    std::vector<Control*> all;
    focusables(gui_root(), all);
    if (all.empty()) return;
    Control* cur = _focus.get();
    auto it = std::find(all.begin(), all.end(), cur);
    size_t i = 0;
    // With nothing focused, or a focused control that is not in the list, forward starts at the
    // first entry and backward at the last.
    if (it == all.end()) i = forward ? 0 : all.size() - 1;
    else {
        const size_t k = static_cast<size_t>(it - all.begin());
        // Wraps at both ends: of 4 entries, forward from 3 gives 0 and backward from 0 gives (0 +
        // 4 - 1) % 4 = 3. Adding the size first keeps the unsigned value from going below zero.
        i = forward ? (k + 1) % all.size() : (k + all.size() - 1) % all.size();
    }
    set_focus(all[i]);
}

// Unlike set_focus() and set_hover(), this emits no signals and calls nothing on the control.
void Viewport::forget(const Control* c) {
    if (_focus.get() == c) _focus.set(nullptr);
    if (_hover.get() == c) {
        _hover.set(nullptr);
        _tooltip.clear();
    }
    if (_mouse_focus.get() == c) _mouse_focus.set(nullptr);
}

}  // namespace zk::engine
