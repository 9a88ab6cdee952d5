#pragma once
// SubViewport: a 2D interface drawn into a picture of its own, every frame (Always), on the
// next frame after each request (Once) or not at all (Disabled). The picture is cleared to
// transparent, drawn with straight alpha and separate alpha blending, and so holds
// premultiplied colour; containers composite it with ONE, ONE_MINUS_SRC_ALPHA.
// With a 2D size override the interface is laid out at that size and drawn scaled into the
// picture's pixel size (a screen laid out in logical units, rendered at the window's density).
// SubViewportContainer shows its SubViewport children over its rect (stretched to it when
// `stretch`) and forwards pointer input into them in their own coordinates.
#include <memory>

#include <glm/vec2.hpp>

#include "engine/gfx/device.h"
#include "engine/ui/container.h"
#include "engine/ui/viewport.h"

namespace zk::engine {

class Texture;
class CanvasRenderer;

class SubViewport : public Viewport {
public:
    enum class Update { Always, Once, Disabled };
    explicit SubViewport(glm::ivec2 size = {256, 256}, std::string name = "SubViewport");
    ~SubViewport() override;

    Update update = Update::Always;
    bool transparent_bg = true;
    glm::vec4 clear_color{0.0f, 0.0f, 0.0f, 1.0f};  ///< when not transparent
    void request_update() { _pending = true; }

    // The picture's size in pixels; size() is the layout size (the override when one is set).
    void set_size(glm::vec2 px) override;
    glm::vec2 pixel_size() const { return _pixels; }
    // A layout size of its own (zero or negative: none); drawing is stretched to the pixels.
    void set_size_2d_override(glm::vec2 logical);
    glm::vec2 size_2d_override() const { return _override; }
    // Pixels of the picture per unit of layout, per axis (1 without an override).
    glm::vec2 pixel_scale() const;
    bool needs_render() const;
    // The picture: the same object across resizes, bottom row first. Empty until first drawn.
    std::shared_ptr<Texture> texture();
    int times_rendered() const { return _renders; }
    const Canvas& canvas() const { return _canvas; }  ///< the last recording, in picture pixels
    // Draws the subtree into the picture; called by UiRenderer.
    void render(CanvasRenderer& r, Device& dev);

protected:
    void _enter_tree() override;

private:
    void apply_layout_size();

    glm::vec2 _pixels{0.0f};
    glm::vec2 _override{0.0f};
    Device* _dev = nullptr;
    TargetHandle _target = 0;
    glm::ivec2 _target_size{0};
    std::shared_ptr<Texture> _texture;
    bool _pending = true;
    int _renders = 0;
    Canvas _canvas;
};

class SubViewportContainer : public Container {
public:
    explicit SubViewportContainer(std::string name = "SubViewportContainer");
    bool stretch = true;
    std::vector<SubViewport*> viewports() const;
    const char* theme_type() const override { return "SubViewportContainer"; }
    glm::vec2 get_minimum_size() const override;
    // Where a point of this container lands in a sub-viewport (also a linear map of vectors).
    glm::vec2 to_viewport(const SubViewport* v, glm::vec2 local) const;
    // Pushes an event at this container's local point into each sub-viewport, converted; marks
    // it handled when one of them does.
    void forward_input(UiEvent& e, glm::vec2 local);

protected:
    void _sort() override;
    void _draw(Canvas& c) override;
    void _gui_input(UiEvent& e) override;
};

}  // namespace zk::engine
