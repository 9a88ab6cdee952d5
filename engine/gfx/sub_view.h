#pragma once
// An off-screen view: its own world and camera drawn into a picture that materials and the
// canvas can show. Drawn every frame, or once when asked; a 2D target instead runs one
// full-rect material.
#include <memory>

#include "engine/gfx/camera.h"
#include "engine/gfx/render_world.h"
#include "engine/gfx/texture.h"

namespace zk::engine {

class Device;
class Renderer;

class SubView {
public:
    // Always: every frame. Once: on the first frame, after each resize and when asked.
    // Disabled: only when asked (request_update), one drawing per request.
    enum class Update { Always, Once, Disabled };

    SubView(int width, int height);
    ~SubView();
    SubView(const SubView&) = delete;
    SubView& operator=(const SubView&) = delete;

    RenderWorld world;
    Camera3D camera;
    Update update = Update::Always;
    int msaa = 1;                 // 4: multisampled, resolved before use
    bool transparent_bg = false;  // clear to alpha 0
    float lod_threshold = Mesh::LOD_THRESHOLD;
    // Set for a 2D target: this material's fragment stage fills the picture. Its v_uv (0..1) are
    // the coordinates at which materials later sample the picture back.
    std::shared_ptr<Material> full_rect_material;

    void set_size(int w, int h);
    int width() const { return _w; }
    int height() const { return _h; }
    // Asks for one more drawing, on the next frame.
    void request_update() { _asked = true; }
    // The picture; the same object across resizes. Bottom row first (flipped_y).
    std::shared_ptr<Texture> texture() const { return _texture; }
    int times_drawn() const { return _drawn; }
    TargetHandle target() const { return _target; }  // 0 until first drawn

    // Called by the renderer each frame.
    void draw(Renderer& r);

private:
    void release();
    Device* _dev = nullptr;
    Renderer* _renderer = nullptr;  // keeps the view's intermediate pictures
    TargetHandle _target = 0;
    int _w, _h;
    bool _pending = true;  // Once views: not drawn since made or resized
    bool _asked = false;
    bool _resized = true;
    int _drawn = 0;
    std::shared_ptr<Texture> _texture;
};

}  // namespace zk::engine
