#pragma once
// Viewport: the surface an interface lives on, with its size, its drawing and its input.
//
// - Viewport::main() is the window's; it is not a node of the tree, the app gives it the tree's
//   root with set_root(). A SubViewport is a node whose subtree draws into a target of its own.
// - Drawing: the canvas layers found under the root draw in layer order (controls outside any
//   layer count as layer 0), each layer's controls in tree order, children over parents.
// - Input, in three stages, each able to mark the event handled: early handlers (before the
//   interface), the interface (the topmost control under the pointer first, then up its parents
//   as mouse filters allow; keys go to the focused control), then unhandled handlers. When an
//   early handler consumes the release of a press a control took, that control's press is
//   cancelled (a drag that started on a button never clicks it). Touches, drags and gestures
//   reach no control, only the sub-viewports under them, then the unhandled handlers.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/gfx/canvas.h"
#include "engine/scene/node.h"
#include "engine/ui/ui_event.h"

namespace zk::engine {

class Control;
class CanvasLayer;

class Viewport : public Node {
public:
    explicit Viewport(std::string name = "Viewport");
    ~Viewport() override;
    static Viewport& main();

    glm::vec2 size() const { return _size; }
    // Zero or negative sizes count as 0; controls anchored to the viewport follow.
    virtual void set_size(glm::vec2 s);
    Signal<> size_changed;
    // Direction inherited by top-level controls.
    bool rtl() const { return _rtl; }
    void set_rtl(bool r);
    // The node whose subtree this viewport shows (main: the tree's root; sub-viewports: itself).
    void set_root(Node* n) { _root = n; }
    Node* gui_root() const { return _root ? _root : const_cast<Viewport*>(this); }

    // --- Input
    using Handler = std::function<void(UiEvent&)>;
    // Handlers live as long as owner (nullptr: for ever); called in the order added.
    void add_early_input(const Trackable* owner, Handler h);
    void add_unhandled_input(const Trackable* owner, Handler h);
    void push_input(UiEvent e);
    // A platform event in window pixels, scaled to this viewport's size (pixel_size is the
    // window's; a zero size passes positions unscaled).
    void push_input_pixels(const InputEvent& e, glm::ivec2 pixel_size);
    // Hover timing for tooltips; dt in seconds of frame time.
    void process(double dt);
    Control* hit_test(glm::vec2 pos) const;

    Control* focus_owner() const;
    void set_focus(Control* c);
    void focus_next(bool forward);
    Control* hovered() const;
    Control* mouse_focus() const;
    const std::string& tooltip() const { return _tooltip; }  ///< shown text; empty when none
    glm::vec2 tooltip_pos() const { return _tooltip_pos; }
    static constexpr double TOOLTIP_DELAY = 0.5;
    // The player's tooltips setting; turning it off also hides the one shown.
    void set_tooltips_enabled(bool on);
    bool tooltips_enabled() const { return _tips_on; }

    // --- Drawing
    bool snap_2d = false;  ///< each control's origin drawn at a whole pixel (cached pictures stay crisp)
    void draw(Canvas& c);
    void request_redraw() { ++_redraws; }
    uint64_t redraw_requests() const { return _redraws; }

    // Drops every reference to c (it leaves the tree or hides).
    void forget(const Control* c);

private:
    struct Tracked {
        Control* c = nullptr;
        std::weak_ptr<void> life;
        Control* get() const { return c && !life.expired() ? c : nullptr; }
        void set(Control* x);
    };
    struct HandlerSlot {
        bool owned = false;
        std::weak_ptr<void> life;
        Handler fn;
    };
    struct Layer {
        int index = 0;
        std::vector<Control*> tops;
    };
    void collect(Node* n, std::vector<Layer>& layers, size_t layer, bool inside_control) const;
    std::vector<Layer> layers() const;
    void draw_control(Canvas& c, Control* ctl);
    void run_handlers(std::vector<HandlerSlot>& list, UiEvent& e);
    void gui_pointer(UiEvent& e);
    void gui_key(UiEvent& e);
    void forward_touch(UiEvent& e);
    void set_hover(Control* c);
    void draw_tooltip(Canvas& c);

    glm::vec2 _size{0.0f};
    bool _rtl = false;
    Node* _root = nullptr;
    std::vector<HandlerSlot> _early, _unhandled;
    Tracked _focus, _hover, _mouse_focus, _tooltip_owner;
    glm::vec2 _mouse{0.0f};
    double _still = 0.0;
    std::string _tooltip;
    bool _tips_on = true;
    glm::vec2 _tooltip_pos{0.0f};
    uint64_t _redraws = 0;
};

}  // namespace zk::engine
