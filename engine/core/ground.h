#pragma once
// Ground-plane helpers shared by the battle model and the district: positions are (x, z) in
// metres held in a 2D vector (x in .x, z in .y), yaws in radians with forward (sin yaw, cos yaw).
#include <cmath>
#include <limits>

#include <glm/vec2.hpp>

namespace zk {

using V2 = glm::dvec2;  // ground point or vector: .x is x, .y is z

inline constexpr double INF = std::numeric_limits<double>::infinity();
inline constexpr double PI = 3.14159265358979323846;
inline constexpr double TAU = 2.0 * PI;

// An infinite point means "unset".
inline V2 unset_v2() { return V2(INF, INF); }
inline bool is_unset(V2 p) { return !std::isfinite(p.x) || !std::isfinite(p.y); }
inline bool is_unset(double v) { return !std::isfinite(v); }

inline V2 forward(double yaw) { return V2(std::sin(yaw), std::cos(yaw)); }
inline V2 side(double yaw) { return V2(std::cos(yaw), -std::sin(yaw)); }
// Yaw that faces from a toward b.
inline double yaw_to(V2 a, V2 b) { return std::atan2(b.x - a.x, b.y - a.y); }
inline double yaw_of(V2 dir) { return std::atan2(dir.x, dir.y); }
inline V2 rotate(V2 v, double a) {
    const double c = std::cos(a), s = std::sin(a);
    return V2(v.x * c - v.y * s, v.x * s + v.y * c);
}

// Wraps an angle into [-PI, PI).
double wrap_angle(double a);
// Wrapped difference to - from in [-PI, PI).
inline double angle_diff(double from, double to) { return wrap_angle(to - from); }
// Turns yaw toward target at rate (per second) over dt: the wrapped difference times min(1, rate*dt).
double turn_toward(double yaw, double target, double rate, double dt);

double length(V2 v);
double distance(V2 a, V2 b);
double distance_sq(V2 a, V2 b);
// Unit vector of v, or fallback when v is zero, tiny or not finite (never NaN).
V2 safe_unit(V2 v, V2 fallback = V2(0.0, 1.0));

// Axis-aligned ground rectangle: smallest x and z, width along x, depth along z.
struct GroundRect {
    double x = 0, z = 0, w = 0, d = 0;
    bool has_point(V2 p) const { return p.x >= x && p.x <= x + w && p.y >= z && p.y <= z + d; }
    V2 clamp(V2 p) const;
    V2 centre() const { return V2(x + w * 0.5, z + d * 0.5); }
};

// Oriented ground box: centre, half extents along its own x and z, cosine and sine of rotation r.
// Its own z axis is the forward of yaw r.
struct OBox {
    double cx = 0, cz = 0, hx = 0, hz = 0, c = 1, s = 0;

    static OBox from_yaw(V2 centre, double hx, double hz, double r) {
        return OBox{centre.x, centre.y, hx, hz, std::cos(r), std::sin(r)};
    }
    V2 centre() const { return V2(cx, cz); }
    // World point to box-local coordinates.
    V2 to_local(V2 p) const {
        const double dx = p.x - cx, dz = p.y - cz;
        return V2(dx * c - dz * s, dx * s + dz * c);
    }
    // Box-local point to world coordinates.
    V2 to_world(V2 l) const { return V2(cx + l.x * c + l.y * s, cz - l.x * s + l.y * c); }
    bool contains(V2 p, double pad = 0.0) const {
        const V2 l = to_local(p);
        return std::abs(l.x) <= hx + pad && std::abs(l.y) <= hz + pad;
    }
    // Closest point of the (padded) box to p, in world coordinates.
    V2 closest_point(V2 p, double pad = 0.0) const;
    // Bounding rectangle of the box.
    GroundRect bounds() const;
};

}  // namespace zk
