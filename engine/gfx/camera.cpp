/*
 * Turns a camera's position, basis and lens values into matrices, and goes both ways between world
 * points and pixels. The view and projection are worked out anew on each call, so changed fields
 * take effect at once and nothing needs refreshing. Pixels run down from the top left while clip
 * space runs up, so the conversions flip y.
 */
#include "engine/gfx/camera.h"

#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

namespace zk::engine {

void Camera3D::look_at(const glm::vec3& target, const glm::vec3& up) { look_at_from(position, target, up); }

void Camera3D::look_at_from(const glm::vec3& from, const glm::vec3& target, const glm::vec3& up) {
    position = from;
    const glm::vec3 d = target - from;
    // A target at the camera gives no direction: the position is already moved, but the old
    // orientation stays.
    if (glm::dot(d, d) < 1e-12f) return;
    const glm::vec3 back = -glm::normalize(d);
    glm::vec3 u = up;
    // Looking straight along the up axis: any other axis serves.
    if (std::abs(glm::dot(glm::normalize(u), back)) > 0.9999f) u = glm::vec3(0, 0, -1);
    // The crosses in this order keep the basis right-handed and at unit length, which view() and
    // forward() build on.
    const glm::vec3 right = glm::normalize(glm::cross(u, back));
    basis = glm::mat3(right, glm::cross(back, right), back);
}

glm::mat4 Camera3D::view() const {
    glm::mat4 world(1.0f);
    world[0] = glm::vec4(basis[0], 0);
    world[1] = glm::vec4(basis[1], 0);
    world[2] = glm::vec4(basis[2], 0);
    world[3] = glm::vec4(position, 1);
    return glm::inverse(world);
}

glm::mat4 Camera3D::projection(float aspect) const {
    // Keeps near above zero and far beyond near, since the frustum divides by both near and their
    // difference.
    const float n = std::max(near, 1e-4f), f = std::max(far, n * 1.001f);
    const float t = n * std::tan(glm::radians(fov) * 0.5f);
    const float a = aspect > 0.0f ? aspect : 1.0f;
    // With fov 90, t equals n; an offset of y 0.5 then shows -0.5n to 1.5n instead of -n to n.
    const float cx = frustum_offset.x * t, cy = frustum_offset.y * t;
    return glm::frustum(-t * a + cx, t * a + cx, -t + cy, t + cy, n, f);
}

glm::vec2 Camera3D::unproject_position(const glm::vec3& world, const glm::vec2& vp) const {
    const glm::vec4 c = projection(vp.x / std::max(vp.y, 1.0f)) * view() * glm::vec4(world, 1.0f);
    // Keeps a point in the camera's own plane from dividing by zero. Points behind still give a
    // pixel, so ask is_position_behind first.
    const float w = std::abs(c.w) < 1e-9f ? 1e-9f : c.w;
    const glm::vec2 ndc(c.x / w, c.y / w);
    return {(ndc.x * 0.5f + 0.5f) * vp.x, (0.5f - ndc.y * 0.5f) * vp.y};
}

bool Camera3D::is_position_behind(const glm::vec3& world) const {
    return glm::dot(world - position, forward()) < near;
}

glm::vec3 Camera3D::project_ray_origin(const glm::vec2& s, const glm::vec2& vp) const {
    const glm::mat4 inv = glm::inverse(projection(vp.x / std::max(vp.y, 1.0f)) * view());
    const glm::vec2 ndc(s.x / std::max(vp.x, 1.0f) * 2.0f - 1.0f, 1.0f - s.y / std::max(vp.y, 1.0f) * 2.0f);
    const glm::vec4 p = inv * glm::vec4(ndc, -1.0f, 1.0f);
    return glm::vec3(p) / p.w;
}

glm::vec3 Camera3D::project_ray_normal(const glm::vec2& s, const glm::vec2& vp) const {
    const glm::mat4 inv = glm::inverse(projection(vp.x / std::max(vp.y, 1.0f)) * view());
    const glm::vec2 ndc(s.x / std::max(vp.x, 1.0f) * 2.0f - 1.0f, 1.0f - s.y / std::max(vp.y, 1.0f) * 2.0f);
    const glm::vec4 a = inv * glm::vec4(ndc, -1.0f, 1.0f), b = inv * glm::vec4(ndc, 1.0f, 1.0f);
    // Both ends of the pixel's line are unprojected, near (z -1) and far (z 1), so an off-centre
    // frustum is covered too.
    return glm::normalize(glm::vec3(b) / b.w - glm::vec3(a) / a.w);
}

std::optional<glm::vec3> Camera3D::ray_ground(const glm::vec2& s, const glm::vec2& vp, float height) const {
    return intersect_ray_ground(project_ray_origin(s, vp), project_ray_normal(s, vp), height);
}

std::optional<glm::vec3> intersect_ray_ground(const glm::vec3& o, const glm::vec3& d, float height) {
    if (std::abs(d.y) < 1e-8f) return std::nullopt;
    const float t = (height - o.y) / d.y;
    if (t < 0.0f) return std::nullopt;
    return o + d * t;
}

}  // namespace zk::engine
