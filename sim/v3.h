#pragma once
// 3D points of the battle: (x, height, z) in metres.
#include <glm/vec3.hpp>

namespace zk {

using V3 = glm::dvec3;

}  // namespace zk
