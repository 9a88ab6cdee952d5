#pragma once
// Control: the base of every interface element.
//
// - Geometry: a rectangle (position, size) relative to the parent control. Outside containers
//   the rectangle follows anchors (fractions of the parent's size) plus offsets in pixels, so
//   it is recomputed when the parent resizes; containers place their children themselves.
//   The size never falls below the combined minimum size (own content, custom minimum).
// - Drawing: scale about a pivot and rotation apply to drawing and hit tests, not to layout.
//   modulate tints the whole subtree (values above 1 brighten), self_modulate the control alone.
// - Input: mouse filter Stop consumes pointer events on the control, Pass lets an unhandled
//   event go on to the parent, Ignore makes the control transparent to the pointer.
// - Layout direction: inherit (from the parent control, at the top from the viewport), LTR or
//   RTL; containers mirror their order and begin/end flags in RTL.
#include <functional>
#include <memory>
#include <string>

#include <glm/mat3x3.hpp>
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/gfx/canvas.h"
#include "engine/scene/node.h"
#include "engine/ui/theme.h"
#include "engine/ui/ui_event.h"

namespace zk::engine {

class Viewport;
class Container;

// How a control takes a share of its container's space, per axis.
enum SizeFlags : int {
    SIZE_SHRINK_BEGIN = 0,
    SIZE_FILL = 1,
    SIZE_EXPAND = 2,
    SIZE_EXPAND_FILL = 3,
    SIZE_SHRINK_CENTER = 4,
    SIZE_SHRINK_END = 8,
};

enum class MouseFilter { Stop, Pass, Ignore };
enum class FocusMode { None, All };
enum class LayoutDirection { Inherit, LTR, RTL };

class Control : public Node {
public:
    explicit Control(std::string name = "Control");
    ~Control() override;

    // --- Geometry
    glm::vec2 position() const { return _pos; }
    glm::vec2 size() const { return _size; }
    Rect2 rect() const { return {_pos, _size}; }
    void set_position(glm::vec2 p);
    void set_size(glm::vec2 s);
    void set_rect(const Rect2& r);  ///< position and size together (containers use it)
    float anchor(Side s) const { return _anchor[s]; }
    float offset(Side s) const { return _offset[s]; }
    void set_anchor(Side s, float v);  ///< keeps the offsets, so the rect moves
    void set_offset(Side s, float v);
    void set_anchors(float l, float t, float r, float b);
    // Anchors 0,0,1,1 and zero offsets: fills the parent.
    void set_full_rect();
    // Re-applies anchors and offsets against the parent's current size.
    void apply_anchors();
    glm::vec2 parent_size() const;

    glm::vec2 custom_minimum_size() const { return _custom_min; }
    void set_custom_minimum_size(glm::vec2 s);
    // The content's own minimum size; subclasses compute it.
    virtual glm::vec2 get_minimum_size() const { return {0.0f, 0.0f}; }
    glm::vec2 get_combined_minimum_size() const;
    // Call when get_minimum_size() may have changed: tells the parent container, grows to fit.
    void update_minimum_size();

    int size_flags_h = SIZE_FILL;
    int size_flags_v = SIZE_FILL;
    float stretch_ratio = 1.0f;
    void set_size_flags(int h, int v);

    glm::vec2 scale() const { return _scale; }
    void set_scale(glm::vec2 s) { _scale = s; queue_redraw(); }
    glm::vec2 pivot() const { return _pivot; }
    void set_pivot(glm::vec2 p) { _pivot = p; queue_redraw(); }
    float rotation() const { return _rotation; }
    void set_rotation(float r) { _rotation = r; queue_redraw(); }
    // Local drawing to the parent's coordinates: translate, then scale and rotate about the pivot.
    glm::mat3 local_transform() const;
    // Local drawing to the viewport's coordinates.
    glm::mat3 global_transform() const;
    glm::vec2 global_position() const;
    glm::vec2 to_local(glm::vec2 viewport_point) const;

    bool clip_contents = false;
    bool is_visible() const { return _visible; }
    void set_visible(bool v);
    void show() { set_visible(true); }
    void hide() { set_visible(false); }
    bool is_visible_in_tree() const;

    glm::vec4 modulate() const { return _modulate; }
    void set_modulate(glm::vec4 c) { _modulate = c; queue_redraw(); }
    glm::vec4 self_modulate() const { return _self_modulate; }
    void set_self_modulate(glm::vec4 c) { _self_modulate = c; queue_redraw(); }
    std::shared_ptr<CanvasMaterial> material;  ///< a canvas shader over the control's own drawing

    MouseFilter mouse_filter = MouseFilter::Stop;
    FocusMode focus_mode = FocusMode::None;
    std::string tooltip_text;
    // The tooltip at a local point; widgets with regions of their own answer per region.
    virtual std::string get_tooltip(glm::vec2 /*local*/) const { return tooltip_text; }

    LayoutDirection layout_direction() const { return _layout_dir; }
    void set_layout_direction(LayoutDirection d);
    bool is_rtl() const;
    // Lays out again this control and the inheriting controls below it (after a direction change).
    void refresh_layout_direction();

    // --- Theme
    std::shared_ptr<Theme> theme;
    void set_theme(std::shared_ptr<Theme> t);
    // The theme type this control reads ("Button", "Label"...); overrides come first.
    virtual const char* theme_type() const { return "Control"; }
    std::shared_ptr<StyleBox> get_stylebox(const std::string& name) const;
    glm::vec4 get_color(const std::string& name, glm::vec4 fallback = glm::vec4(1.0f)) const;
    float get_constant(const std::string& name, float fallback = 0.0f) const;
    std::shared_ptr<Font> get_font(const std::string& name = "font") const;
    float get_font_size(const std::string& name = "font_size") const;
    // Lookups of another theme type through the themes above this control (no overrides):
    // the tooltip drawn for it reads "TooltipPanel" and "TooltipLabel" this way.
    std::shared_ptr<StyleBox> get_type_stylebox(const std::string& type, const std::string& name) const;
    glm::vec4 get_type_color(const std::string& type, const std::string& name, glm::vec4 fallback = glm::vec4(1.0f)) const;
    float get_type_font_size(const std::string& type, const std::string& name, float fallback) const;
    void add_stylebox_override(const std::string& name, std::shared_ptr<StyleBox> sb);
    void add_color_override(const std::string& name, glm::vec4 c);
    void add_constant_override(const std::string& name, float v);
    void add_font_override(const std::string& name, std::shared_ptr<Font> f);
    void add_font_size_override(const std::string& name, float v);

    // --- Drawing
    // An extra drawing function called after the control's own drawing, in local coordinates.
    std::function<void(Control&, Canvas&)> draw_fn;
    void queue_redraw();
    uint64_t redraw_serial() const { return _redraw_serial; }  ///< grows on every redraw request
    // Draws this control's own content (not its children), and what goes over its children.
    void draw_self(Canvas& c);
    void draw_over(Canvas& c) { _draw_over(c); }

    // --- Input and focus
    virtual bool has_point(glm::vec2 local) const;
    void grab_focus();
    void release_focus();
    bool has_focus() const;
    bool is_hovered() const;
    Viewport* viewport() const;

    Signal<> resized;
    Signal<> minimum_size_changed;
    Signal<> mouse_entered;
    Signal<> mouse_exited;
    Signal<> focus_entered;
    Signal<> focus_exited;
    Signal<> visibility_changed;
    Signal<UiEvent&> gui_input;
    Signal<> redraw_requested;  ///< queue_redraw was called (cached layers watch it)

    // Called by the viewport.
    void dispatch_gui_input(UiEvent& e);
    virtual void _press_cancelled() {}  ///< the press this control took was consumed elsewhere
    virtual void _mouse_enter() {}
    virtual void _mouse_exit() {}
    virtual void _focus_changed() {}

protected:
    virtual void _draw(Canvas&) {}
    virtual void _draw_over(Canvas&) {}
    virtual void _gui_input(UiEvent&) {}
    virtual void _size_changed() {}
    void _enter_tree() override;
    void _exit_tree() override;
    Container* parent_container() const;

private:
    void set_rect_internal(glm::vec2 pos, glm::vec2 size);
    void offsets_from_rect(glm::vec2 pos, glm::vec2 size);
    void resize_children();

    glm::vec2 _pos{0.0f}, _size{0.0f};
    float _anchor[4] = {0, 0, 0, 0};
    float _offset[4] = {0, 0, 0, 0};
    glm::vec2 _custom_min{0.0f};
    glm::vec2 _last_min{-1.0f};
    glm::vec2 _scale{1.0f}, _pivot{0.0f};
    float _rotation = 0.0f;
    bool _visible = true;
    glm::vec4 _modulate{1.0f}, _self_modulate{1.0f};
    LayoutDirection _layout_dir = LayoutDirection::Inherit;
    uint64_t _redraw_serial = 0;
    Theme _overrides;
};

}  // namespace zk::engine
