#pragma once
// The window's 3D view: the world the game's scene nodes add their instances to and the
// camera they look through. The app draws it every frame once a camera is current.
#include "engine/gfx/camera.h"
#include "engine/gfx/render_world.h"

namespace zk::engine {

struct View3D {
    RenderWorld world;
    Camera3D camera;
    bool camera_current = false;  // set by whoever makes its camera current
    float lod_threshold = Mesh::LOD_THRESHOLD;

    static View3D& main();
};

}  // namespace zk::engine
