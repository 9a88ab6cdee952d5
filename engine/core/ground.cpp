/*
 * Angle, vector and box helpers; box queries work along the box's own axes and return world
 * coordinates.
 */
#include "engine/core/ground.h"

#include <algorithm>

namespace zk {

double wrap_angle(double a) {
    if (!std::isfinite(a)) return 0.0;
    double r = std::fmod(a + PI, TAU);
    // fmod keeps the sign of its dividend: a = -1.5 PI leaves -0.5 PI, raised here to 1.5 PI and
    // returned as 0.5 PI.
    if (r < 0) r += TAU;
    return r - PI;
}

double turn_toward(double yaw, double target, double rate, double dt) {
    // The cap at 1 stops a long dt from overshooting the target.
    return yaw + angle_diff(yaw, target) * std::min(1.0, rate * dt);
}

double length(V2 v) { return std::sqrt(v.x * v.x + v.y * v.y); }
double distance(V2 a, V2 b) { return length(b - a); }
double distance_sq(V2 a, V2 b) {
    const V2 d = b - a;
    return d.x * d.x + d.y * d.y;
}

V2 safe_unit(V2 v, V2 fallback) {
    const double l = length(v);
    // Negated so that a NaN length, which fails every comparison, also takes the fallback.
    if (!(l > 1e-9) || !std::isfinite(l)) return fallback;
    return v / l;
}

V2 GroundRect::clamp(V2 p) const { return V2(std::clamp(p.x, x, x + w), std::clamp(p.y, z, z + d)); }

V2 OBox::closest_point(V2 p, double pad) const {
    V2 l = to_local(p);
    l.x = std::clamp(l.x, -(hx + pad), hx + pad);
    l.y = std::clamp(l.y, -(hz + pad), hz + pad);
    return to_world(l);
}

GroundRect OBox::bounds() const {
    // Absolute values pick the farthest corner on each axis, whatever the signs of c and s.
    const double ex = std::abs(hx * c) + std::abs(hz * s);
    const double ez = std::abs(hx * s) + std::abs(hz * c);
    return GroundRect{cx - ex, cz - ez, 2 * ex, 2 * ez};
}

}  // namespace zk
