/*
 * Keeps one stored rectangle per control and answers transform, visibility, direction, theme and
 * focus questions by walking up the node tree. The geometry setters end in set_rect_internal,
 * which clamps the size, signals a resize and lets the children follow. Minimum sizes travel the
 * other way: update_minimum_size tells a parent container, or grows the control when there is
 * none. Visual changes go through queue_redraw to the nearest viewport, which also holds the focus
 * and hover state read here.
 */
#include "engine/ui/control.h"

#include <cmath>

#include <glm/mat3x3.hpp>

#include "engine/scene/canvas_layer.h"
#include "engine/scene/scene_tree.h"
#include "engine/ui/container.h"
#include "engine/ui/viewport.h"

namespace zk::engine {
namespace {

// glm matrices are indexed by column, so m[2] is the translation column. It moves points, whose
// third component is 1.
glm::mat3 translate(glm::vec2 t) {
    glm::mat3 m(1.0f);
    m[2] = glm::vec3(t, 1.0f);
    return m;
}

}  // namespace

Control::Control(std::string name) : Node(std::move(name)) {}

// The viewport keeps life tokens of the controls it tracks, so dying needs no call back.
Control::~Control() = default;

// --- Geometry

glm::vec2 Control::parent_size() const {
    // Only the direct parent counts: a control below a plain node is anchored against the
    // viewport, not against a control further up.
    if (auto* p = dynamic_cast<const Control*>(get_parent())) return p->size();
    if (auto* v = viewport()) return v->size();
    return glm::vec2(0.0f);
}

Container* Control::parent_container() const { return dynamic_cast<Container*>(get_parent()); }

// The inverse of apply_anchors. With a parent 200 wide, right anchor 1, x 10 and width 50, the
// right offset becomes 10 + 50 - 200 = -140; if the parent grows to 300, the right edge lands at
// 160.
void Control::offsets_from_rect(glm::vec2 pos, glm::vec2 size) {
    const glm::vec2 ps = parent_size();
    _offset[SIDE_LEFT] = pos.x - _anchor[SIDE_LEFT] * ps.x;
    _offset[SIDE_TOP] = pos.y - _anchor[SIDE_TOP] * ps.y;
    _offset[SIDE_RIGHT] = pos.x + size.x - _anchor[SIDE_RIGHT] * ps.x;
    _offset[SIDE_BOTTOM] = pos.y + size.y - _anchor[SIDE_BOTTOM] * ps.y;
}

void Control::set_rect_internal(glm::vec2 pos, glm::vec2 size) {
    // The last clamp for every path. It leaves the offsets alone, so a control squeezed by a small
    // parent regains its anchored size when the parent grows.
    size = glm::max(size, get_combined_minimum_size());
    const bool moved = pos != _pos, sized = size != _size;
    _pos = pos;
    _size = size;
    if (moved || sized) queue_redraw();
    // Children are placed relative to this control, so a pure move changes nothing for them.
    if (!sized) return;
    // The new rectangle is already stored, so the hook and the signal handlers read the new size;
    // the children are laid out after them.
    _size_changed();
    resized.emit();
    resize_children();
}

// Recurses through apply_anchors and set_rect_internal, and stops at each child whose size stays
// the same.
void Control::resize_children() {
    if (dynamic_cast<Container*>(this)) return;  // the container's sort places them
    for (size_t i = 0; i < child_count(); ++i)
        if (auto* c = dynamic_cast<Control*>(child(i))) c->apply_anchors();
}

// With anchors 0 and 1, offsets 10 and -10 and a parent 200 wide, the edges are 10 and 190, so the
// width is 180. If the edges cross, the negative size is raised to the minimum by
// set_rect_internal.
void Control::apply_anchors() {
    const glm::vec2 ps = parent_size();
    const glm::vec2 p(_anchor[SIDE_LEFT] * ps.x + _offset[SIDE_LEFT], _anchor[SIDE_TOP] * ps.y + _offset[SIDE_TOP]);
    const glm::vec2 e(_anchor[SIDE_RIGHT] * ps.x + _offset[SIDE_RIGHT], _anchor[SIDE_BOTTOM] * ps.y + _offset[SIDE_BOTTOM]);
    set_rect_internal(p, e - p);
}

void Control::set_position(glm::vec2 p) {
    // Without new offsets the next apply_anchors would put the control back in its old place.
    offsets_from_rect(p, _size);
    set_rect_internal(p, _size);
}

void Control::set_size(glm::vec2 s) {
    // Clamped before the offsets are derived, so that they describe the size really used. For a
    // request of 10 with a minimum of 40 they store 40.
    s = glm::max(s, get_combined_minimum_size());
    offsets_from_rect(_pos, s);
    set_rect_internal(_pos, s);
}

// Does position and size in one pass, so listeners get at most one resized signal from it and
// never see a half-applied rectangle.
void Control::set_rect(const Rect2& r) {
    const glm::vec2 s = glm::max(r.size, get_combined_minimum_size());
    offsets_from_rect(r.pos, s);
    set_rect_internal(r.pos, s);
}

void Control::set_anchor(Side s, float v) {
    _anchor[s] = v;
    apply_anchors();
}

void Control::set_offset(Side s, float v) {
    _offset[s] = v;
    apply_anchors();
}

// Writes all four anchors before the single layout; four set_anchor calls could each resize the
// control and its children on the way.
void Control::set_anchors(float l, float t, float r, float b) {
    _anchor[SIDE_LEFT] = l;
    _anchor[SIDE_TOP] = t;
    _anchor[SIDE_RIGHT] = r;
    _anchor[SIDE_BOTTOM] = b;
    apply_anchors();
}

void Control::set_full_rect() {
    // Written directly rather than through set_offset, since set_anchors lays out once at the end.
    for (float& o : _offset) o = 0.0f;
    set_anchors(0, 0, 1, 1);
}

void Control::set_custom_minimum_size(glm::vec2 s) {
    _custom_min = s;
    update_minimum_size();
}

// The larger value is taken per axis, so width and height may come from different sources.
glm::vec2 Control::get_combined_minimum_size() const { return glm::max(get_minimum_size(), _custom_min); }

void Control::update_minimum_size() {
    const glm::vec2 m = get_combined_minimum_size();
    // _last_min starts at -1, so the first call passes even for a zero minimum. It is stored
    // before the signal, so a handler that calls back with an unchanged minimum returns here.
    if (m == _last_min) return;
    _last_min = m;
    minimum_size_changed.emit();
    if (Container* pc = parent_container()) {
        // A hidden control keeps quiet; set_visible notifies the container when it is shown again.
        if (_visible) pc->child_layout_changed();
    } else if (_size.x < m.x || _size.y < m.y) {
        // Not a no-op: set_size raises the current size to the minimum. A 30x20 control with
        // minimum 50x10 becomes 50x20. A falling minimum does not shrink the control.
        set_size(_size);
    }
}

void Control::set_size_flags(int h, int v) {
    size_flags_h = h;
    size_flags_v = v;
    // Flags are not part of the minimum size, so the sort is requested directly. Assigning the
    // public fields does not request one.
    if (Container* pc = parent_container()) pc->queue_sort();
}

glm::mat3 Control::local_transform() const {
    // The product applies right to left: move the pivot to the origin, scale, rotate, then move to
    // _pos + _pivot. On one axis with position 100, pivot 10 and scale 2, local 0 goes to -10,
    // -20, then 90, while the pivot stays at 110.
    glm::mat3 m = translate(_pos + _pivot);
    if (_rotation != 0.0f) {
        const float c = std::cos(_rotation), s = std::sin(_rotation);
        glm::mat3 r(1.0f);
        // The columns are the images of the x and y axes, so a positive angle in radians turns x
        // towards y.
        r[0] = glm::vec3(c, s, 0);
        r[1] = glm::vec3(-s, c, 0);
        m = m * r;
    }
    if (_scale != glm::vec2(1.0f)) {
        glm::mat3 sc(1.0f);
        sc[0][0] = _scale.x;
        sc[1][1] = _scale.y;
        m = m * sc;
    }
    return m * translate(-_pivot);
}

glm::mat3 Control::global_transform() const {
    glm::mat3 m = local_transform();
    // Each ancestor multiplies from the left, as its transform applies after those below it. Nodes
    // that are not controls add nothing, and the nearest viewport ends the walk because the result
    // is in its coordinates.
    for (const Node* n = get_parent(); n; n = n->get_parent()) {
        if (dynamic_cast<const Viewport*>(n)) break;
        if (auto* c = dynamic_cast<const Control*>(n)) m = c->local_transform() * m;
    }
    return m;
}

// The place where the local origin is drawn, which differs from the summed positions once scale or
// rotation is involved.
glm::vec2 Control::global_position() const { return glm::vec2(global_transform() * glm::vec3(0, 0, 1)); }

// The inverse of global_transform. The far negative answer for a collapsed control also spares glm
// from inverting a matrix with a determinant near zero.
glm::vec2 Control::to_local(glm::vec2 p) const {
    const glm::mat3 m = global_transform();
    // Scaled to nothing (an entrance that grows from 0): no point of the viewport lies on it.
    if (std::abs(glm::determinant(m)) < 1e-12f) return glm::vec2(-1e30f);
    return glm::vec2(glm::inverse(m) * glm::vec3(p, 1.0f));
}

void Control::set_visible(bool v) {
    if (v == _visible) return;
    _visible = v;
    if (!v) {
        // Done before visibility_changed, so handlers run after the viewport has been told to drop
        // this control.
        if (Viewport* vp = viewport()) vp->forget(this);
    }
    visibility_changed.emit();
    queue_redraw();
    if (Container* pc = parent_container()) pc->child_layout_changed();
}

// One hidden control or canvas layer anywhere above is enough. Unlike global_transform, this walk
// does not stop at a viewport.
bool Control::is_visible_in_tree() const {
    for (const Node* n = this; n; n = n->get_parent()) {
        if (auto* c = dynamic_cast<const Control*>(n); c && !c->is_visible()) return false;
        if (auto* l = dynamic_cast<const CanvasLayer*>(n); l && !l->visible()) return false;
    }
    return true;
}

// A child with its own direction is left out together with everything below it, since a change
// above does not reach it.
void Control::refresh_layout_direction() {
    if (auto* ct = dynamic_cast<Container*>(this)) ct->queue_sort();
    queue_redraw();
    for (size_t i = 0; i < child_count(); ++i)
        if (auto* ch = dynamic_cast<Control*>(child(i)); ch && ch->layout_direction() == LayoutDirection::Inherit)
            ch->refresh_layout_direction();
}

void Control::set_layout_direction(LayoutDirection d) {
    if (d == _layout_dir) return;
    _layout_dir = d;
    refresh_layout_direction();
    if (Container* pc = parent_container()) pc->queue_sort();
}

// The nearest explicit direction wins, starting with the control itself. The lines after the loop
// serve a control with no viewport above it, which takes the direction of the main one.
bool Control::is_rtl() const {
    for (const Node* n = this; n; n = n->get_parent()) {
        if (auto* v = dynamic_cast<const Viewport*>(n)) return v->rtl();
        auto* c = dynamic_cast<const Control*>(n);
        if (!c) continue;
        if (c->_layout_dir == LayoutDirection::RTL) return true;
        if (c->_layout_dir == LayoutDirection::LTR) return false;
    }
    const Viewport* v = viewport();
    return v && v->rtl();
}

// --- Theme

void Control::set_theme(std::shared_ptr<Theme> t) {
    theme = std::move(t);
    update_minimum_size();
    queue_redraw();
}

namespace {
// Walks the override, then each ancestor's theme, then the fallback, for one lookup.
template <class F>
auto theme_lookup(const Control* self, const Theme* overrides, const std::string& type, F&& f)
    -> decltype(f(Theme::fallback(), "")) {
    // Overrides are stored under an empty type name, while themes are asked for the real type.
    // Callers pass null to skip this step.
    if (overrides)
        if (auto r = f(*overrides, "")) return r;
    for (const Node* n = self; n; n = n->get_parent()) {
        auto* c = dynamic_cast<const Control*>(n);
        if (c && c->theme)
            if (auto r = f(*c->theme, type)) return r;
    }
    // Returned without a test, so a miss reaches the caller, which supplies its own fallback or
    // null.
    return f(Theme::fallback(), type);
}
}  // namespace

// The lookup yields a pointer into a theme; returning the shared pointer by value keeps the style
// box alive if the theme entry is replaced later.
std::shared_ptr<StyleBox> Control::get_stylebox(const std::string& name) const {
    const auto* r = theme_lookup(this, &_overrides, theme_type(), [&](const Theme& t, const std::string& type) { return t.stylebox(type, name); });
    return r ? *r : nullptr;
}

glm::vec4 Control::get_color(const std::string& name, glm::vec4 fallback) const {
    auto r = theme_lookup(this, &_overrides, theme_type(), [&](const Theme& t, const std::string& type) { return t.color(type, name); });
    return r ? *r : fallback;
}

float Control::get_constant(const std::string& name, float fallback) const {
    auto r = theme_lookup(this, &_overrides, theme_type(), [&](const Theme& t, const std::string& type) { return t.constant(type, name); });
    return r ? *r : fallback;
}

std::shared_ptr<StyleBox> Control::get_type_stylebox(const std::string& type, const std::string& name) const {
    // Overrides carry no type name, so consulting them here would answer for another type with
    // this control's own values.
    const auto* r = theme_lookup(this, nullptr, type, [&](const Theme& t, const std::string& ty) { return t.stylebox(ty, name); });
    return r ? *r : nullptr;
}

glm::vec4 Control::get_type_color(const std::string& type, const std::string& name, glm::vec4 fallback) const {
    auto r = theme_lookup(this, nullptr, type, [&](const Theme& t, const std::string& ty) { return t.color(ty, name); });
    return r ? *r : fallback;
}

float Control::get_type_font_size(const std::string& type, const std::string& name, float fallback) const {
    auto r = theme_lookup(this, nullptr, type, [&](const Theme& t, const std::string& ty) { return t.font_size(ty, name); });
    return r ? *r : fallback;
}

// Walks by itself because every theme has two chances: its named entry, then its default font. A
// nearer theme's default therefore beats a named entry further up. Entries holding a null font are
// passed over.
std::shared_ptr<Font> Control::get_font(const std::string& name) const {
    if (const auto* f = _overrides.font("", name); f && *f) return *f;
    for (const Node* n = this; n; n = n->get_parent()) {
        auto* c = dynamic_cast<const Control*>(n);
        if (!c || !c->theme) continue;
        if (const auto* f = c->theme->font(theme_type(), name); f && *f) return *f;
        if (c->theme->default_font) return c->theme->default_font;
    }
    return Font::default_font();
}

float Control::get_font_size(const std::string& name) const {
    if (auto s = _overrides.font_size("", name)) return *s;
    for (const Node* n = this; n; n = n->get_parent()) {
        auto* c = dynamic_cast<const Control*>(n);
        if (!c || !c->theme) continue;
        if (auto s = c->theme->font_size(theme_type(), name)) return *s;
        // Zero or less means no default. If the parent's theme has only a default of 16 and the
        // grandparent's has a named 20, the result is 16.
        if (c->theme->default_font_size > 0.0f) return c->theme->default_font_size;
    }
    return Theme::fallback().default_font_size;
}

void Control::add_stylebox_override(const std::string& name, std::shared_ptr<StyleBox> sb) {
    _overrides.set_stylebox("", name, std::move(sb));
    update_minimum_size();
    queue_redraw();
}
void Control::add_color_override(const std::string& name, glm::vec4 c) {
    _overrides.set_color("", name, c);
    // Colours are taken not to affect layout, so the minimum size is not recomputed.
    queue_redraw();
}
void Control::add_constant_override(const std::string& name, float v) {
    _overrides.set_constant("", name, v);
    update_minimum_size();
    // A separation can move children while the reported minimum stays the same. FlowContainer, for
    // one, learns its new height only by sorting.
    if (auto* self = dynamic_cast<Container*>(this)) self->queue_sort();
}
void Control::add_font_override(const std::string& name, std::shared_ptr<Font> f) {
    _overrides.set_font("", name, std::move(f));
    update_minimum_size();
    queue_redraw();
}
void Control::add_font_size_override(const std::string& name, float v) {
    _overrides.set_font_size("", name, v);
    update_minimum_size();
    queue_redraw();
}

// --- Drawing

void Control::queue_redraw() {
    // Raised before the signal, so a listener comparing serials already sees the new number.
    ++_redraw_serial;
    redraw_requested.emit();
    if (Viewport* vp = viewport()) vp->request_redraw();
}

void Control::draw_self(Canvas& c) {
    _draw(c);
    if (draw_fn) draw_fn(*this, c);
}

// --- Input and focus

bool Control::has_point(glm::vec2 local) const { return Rect2(glm::vec2(0.0f), _size).has_point(local); }

Viewport* Control::viewport() const {
    // Starts at the parent, so a control that is itself a viewport gets the one around it. The
    // fallback to the main viewport means the result is never null.
    for (const Node* n = get_parent(); n; n = n->get_parent())
        if (auto* v = dynamic_cast<const Viewport*>(n)) return const_cast<Viewport*>(v);
    return &Viewport::main();
}

void Control::grab_focus() {
    if (focus_mode == FocusMode::None) return;
    if (Viewport* vp = viewport()) vp->set_focus(this);
}

void Control::release_focus() {
    // Only the current owner may clear the focus; otherwise this call would take it from another
    // control.
    if (has_focus()) viewport()->set_focus(nullptr);
}

bool Control::has_focus() const {
    const Viewport* vp = viewport();
    return vp && vp->focus_owner() == this;
}

bool Control::is_hovered() const {
    const Viewport* vp = viewport();
    return vp && vp->hovered() == this;
}

void Control::dispatch_gui_input(UiEvent& e) {
    _gui_input(e);
    // Whatever the subclass marks as handled is hidden from listeners: HSlider handles the left
    // button, so its gui_input does not fire for it.
    if (!e.handled) gui_input.emit(e);
}

void Control::_enter_tree() {
    // Inside a container the sort decides the rectangle; elsewhere the anchors can now be resolved
    // against the new parent.
    if (Container* pc = parent_container()) pc->child_layout_changed();
    else apply_anchors();
}

void Control::_exit_tree() {
    if (Viewport* vp = viewport()) vp->forget(this);
    // The container re-sorts once the child has really gone.
    if (Container* pc = parent_container(); pc && get_tree()) {
        // The container may be destroyed before the deferred call runs. The weak token reveals
        // that without prolonging its life, and the raw pointer is used only while the token is
        // valid.
        std::weak_ptr<void> life = pc->life_token();
        get_tree()->call_deferred([pc, life] {
            if (!life.expired()) pc->child_layout_changed();
        });
    }
}

}  // namespace zk::engine
