/*
 * Forwards camera queries and pan requests to the scene's camera rig, converting between the
 * vector types on either side. A 2D point here is a spot on the ground, made of the rig's x and z.
 */
#include "hud/hud_camera.h"

#include "sim/scene/camera_rig.h"

namespace zk {

bool RigCamera::behind(const V3& p) const { return _rig.cam.is_position_behind(glm::vec3(p)); }

glm::vec2 RigCamera::project(const V3& p) const {
    return _rig.cam.unproject_position(glm::vec3(p), view_size());
}

V2 RigCamera::target() const { return {_rig.target.x, _rig.target.z}; }

std::pair<V2, V2> RigCamera::basis_xz() const { return _rig.basis_xz(); }

V3 RigCamera::ground(glm::vec2 screen) const { return _rig.ground(glm::dvec2(screen)); }

void RigCamera::pan_to(V2 p) { _rig.pan_to(p); }

glm::vec2 RigCamera::view_size() const { return glm::vec2(_rig.view_size()); }

}  // namespace zk
