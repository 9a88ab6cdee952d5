#pragma once
// A perspective camera: vertical field of view, near and far planes, an off-centre frustum
// offset; projection of world points to the screen and screen rays back into the world.
#include <optional>

#include <glm/glm.hpp>

namespace zk::engine {

class Camera3D {
public:
    glm::vec3 position{0.0f, 0.0f, 0.0f};
    glm::mat3 basis{1.0f};  // columns: right, up, back (the camera looks along -z)
    float fov = 75.0f;      // vertical, degrees
    float near = 0.05f;
    float far = 4000.0f;
    // Shifts the frustum without turning the camera, in units of the half-height of the view
    // at the near plane (0, 0 is centred).
    glm::vec2 frustum_offset{0.0f};
    uint32_t cull_mask = 0xFFFFFu;  // render layers seen

    void look_at(const glm::vec3& target, const glm::vec3& up = glm::vec3(0, 1, 0));
    void look_at_from(const glm::vec3& from, const glm::vec3& target, const glm::vec3& up = glm::vec3(0, 1, 0));
    glm::vec3 forward() const { return -basis[2]; }

    glm::mat4 view() const;
    glm::mat4 projection(float aspect) const;

    // Screen pixel of a world point for a viewport of the given size (top-left origin).
    glm::vec2 unproject_position(const glm::vec3& world, const glm::vec2& viewport) const;
    bool is_position_behind(const glm::vec3& world) const;
    // The ray through a screen pixel: origin on the near plane and unit direction.
    glm::vec3 project_ray_origin(const glm::vec2& screen, const glm::vec2& viewport) const;
    glm::vec3 project_ray_normal(const glm::vec2& screen, const glm::vec2& viewport) const;
    // Where the ray through a screen pixel meets the plane y = height; nullopt when it never does.
    std::optional<glm::vec3> ray_ground(const glm::vec2& screen, const glm::vec2& viewport, float height = 0.0f) const;
};

// Where a ray meets the plane y = height in front of its origin; nullopt when parallel or behind.
std::optional<glm::vec3> intersect_ray_ground(const glm::vec3& origin, const glm::vec3& dir, float height = 0.0f);

}  // namespace zk::engine
