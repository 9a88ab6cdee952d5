#pragma once
// What the HUD asks of the game camera: projecting 3D points to the screen, the look-at point,
// the ground axes of the view, casting screen points onto the ground and panning. The game's
// camera rig is adapted to it (RigCamera); tests hand the HUD a camera of their own.
#include <utility>

#include <glm/vec2.hpp>

#include "engine/core/ground.h"
#include "sim/v3.h"

namespace zk {

class HudCamera {
  public:
    virtual ~HudCamera() = default;
    virtual bool behind(const V3& p) const = 0;          // the point is behind the camera
    virtual glm::vec2 project(const V3& p) const = 0;    // screen pixels
    virtual V2 target() const = 0;                       // ground point at the view's centre
    virtual std::pair<V2, V2> basis_xz() const = 0;      // right and forward on the ground, unit
    virtual V3 ground(glm::vec2 screen) const = 0;       // infinite vector when the ray misses
    virtual void pan_to(V2 p) = 0;
    virtual glm::vec2 view_size() const = 0;             // visible rectangle in pixels
};

class CameraRig;

// The game's camera rig seen through HudCamera.
class RigCamera : public HudCamera {
  public:
    explicit RigCamera(CameraRig& rig) : _rig(rig) {}
    bool behind(const V3& p) const override;
    glm::vec2 project(const V3& p) const override;
    V2 target() const override;
    std::pair<V2, V2> basis_xz() const override;
    V3 ground(glm::vec2 screen) const override;
    void pan_to(V2 p) override;
    glm::vec2 view_size() const override;

  private:
    CameraRig& _rig;
};

}  // namespace zk
