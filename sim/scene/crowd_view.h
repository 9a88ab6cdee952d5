#pragma once
// What the game scene root drives of a character renderer each frame, beside what the battle
// model needs of it (CharRenderer). The instanced character renderer and the stand-in bodies
// both serve it; the root never lets the renderer read the sim.
#include "sim/char_renderer.h"
#include "sim/v3.h"

namespace zk::engine {
class Camera3D;
}

namespace zk {

class CrowdView : public CharRenderer {
public:
    virtual void setup(const engine::Camera3D* camera) = 0;
    // Where a slot stands this frame (feet on the ground) and where it faces.
    virtual void set_xform(int slot, V3 pos, double yaw) = 0;
    // The clip a slot plays this frame and the time into it, in seconds.
    virtual void set_anim(int slot, Name anim, double t) = 0;
    // Largest number of characters drawn (0: no cap).
    virtual void set_max_crowd(int /*n*/) {}
};

}  // namespace zk
