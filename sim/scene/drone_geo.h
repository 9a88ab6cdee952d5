#pragma once
// DroneGeo: the drone model's small geometry kit. Shapes are triangle lists (one entry per
// corner: position, normal, texture coordinate) whose right-hand normals agree with their corner
// normals, so they can be placed, mirrored and merged freely.
#include <vector>

#include <glm/glm.hpp>

namespace zk {

struct DroneGeo {
    std::vector<glm::vec3> pos, nrm;
    std::vector<glm::vec2> uv;

    size_t corners() const { return pos.size(); }
    // Appends the triangle (a, b, c) of the given lists, turned to face along its corner normals.
    void tri(const std::vector<glm::vec3>& p, const std::vector<glm::vec3>& n, const std::vector<glm::vec2>& t, int a,
             int b, int c);
    void append(const DroneGeo& o);
    // Scale, then turn by rz about z, ry about y, rx about x, then move.
    DroneGeo placed(float x, float y, float z, float rx = 0, float ry = 0, float rz = 0, float sx = 1, float sy = 1,
                    float sz = 1) const;
    DroneGeo placed(const glm::vec3& at, float rx = 0, float ry = 0, float rz = 0) const {
        return placed(at.x, at.y, at.z, rx, ry, rz);
    }
    // Positions by m, normals by its inverse transpose; a mirror keeps the faces outward.
    DroneGeo xformed(const glm::mat4& m) const;

    static DroneGeo box(float w, float h, float d, int seg = 1);
    static DroneGeo rbox(float w, float h, float d, int segs, float radius);
    static DroneGeo cyl(float rt, float rb, float h, int seg);
    static DroneGeo sphere(float r, int ws, int hs, float theta_len = 3.14159265f);
    static DroneGeo disc(float r, int seg);
    static DroneGeo plane(float w, float h);
    static DroneGeo tube(const glm::vec3& a, const glm::vec3& b, float r, int seg);
    static DroneGeo blade(float ln, int cs);
};

}  // namespace zk
