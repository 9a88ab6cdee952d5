/*
 * Turns a ground target and a zoom into a camera placement while holding the visible footprint
 * inside the city rectangle. Panning and zooming change only target and zoom; the camera follows
 * when pose runs, as it does at the end of update. The largest zoom depends on the city and the
 * aspect ratio, so a resize or a new city refits it before clamping. Screen-to-ground queries read
 * the camera as last posed, not a target changed since.
 */
#include "sim/scene/camera_rig.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "engine/gfx/view_3d.h"
#include "engine/ui/viewport.h"
#include "sim/gc.h"

namespace zk {

namespace {

constexpr double NEAR = 0.5, FAR = 600.0;

double rad(double deg) { return deg * PI / 180.0; }

// wall(v, lo, hi): v clamped, or the middle when the footprint is wider than the limits.
double wall(double v, double lo, double hi) { return lo > hi ? (lo + hi) * 0.5 : std::clamp(v, lo, hi); }

// Marks a missing ground point; is_unset recognises it by its non-finite x or z.
V3 unset_v3() { return V3(INF, INF, INF); }

}  // namespace

CameraRig::CameraRig() : Node("CameraRig") {
    cam.fov = static_cast<float>(GAME_FOV);
    cam.near = static_cast<float>(NEAR);
    cam.far = static_cast<float>(FAR);
}

void CameraRig::_enter_tree() {
    engine::Viewport::main().size_changed.connect(*this, [this] { view_resized(); });
    fit_ov();
    pose();
    engine::View3D::main().camera_current = true;
}

void CameraRig::_exit_tree() { engine::View3D::main().camera_current = false; }

glm::dvec2 CameraRig::view_size() const {
    if (_view) return *_view;
    const glm::vec2 s = engine::Viewport::main().size();
    return {s.x, s.y};
}

void CameraRig::set_view_size(glm::dvec2 size) {
    _view = size;
    view_resized();
}

double CameraRig::aspect() const {
    const glm::dvec2 s = view_size();
    // Both sides are held to at least one pixel, so an empty window cannot cause a division by
    // zero.
    return std::max(1.0, s.x) / std::max(1.0, s.y);
}

void CameraRig::view_resized() {
    fit_ov();
    zoom = std::min(zoom, ov_max);
    clamp_target();
}

void CameraRig::setup(const GroundRect& city_rect) {
    city = city_rect;
    fit_ov();
    clamp_target();
    pose();
}

// In the overview the screen's up is -x, so the x extent fills the height, z the width.
void CameraRig::fit_ov() {
    // A 104 by 140 city at 16:9 needs max(52, 39.4) + 1 = 53. The floor of 28 keeps the blend
    // range at least 4 wide for a tiny city.
    ov_max = std::max(ISO_MAXZ + 4.0, std::max(city.w / 2.0, city.d / (2.0 * aspect())) + 1.0);
}

double CameraRig::ov_t(double z) const {
    if (z < 0.0) z = zoom;
    const double t = std::clamp((z - ISO_MAXZ) / std::max(0.001, ov_max - ISO_MAXZ), 0.0, 1.0);
    // Smoothstep, flat at both ends. With ov_max 53, zoom 38.5 gives t = 0.5 and a blend of 0.5.
    return t * t * (3.0 - 2.0 * t);
}

CameraRig::Pose CameraRig::pose_for(V3 t, double z) const {
    Pose p;
    p.blend = ov_t(z);
    const double s = p.blend;
    p.fov = GAME_FOV + (OV_FOV - GAME_FOV) * s;
    // Backs off until z is half the visible height at the target: zoom 9 at 30 degrees gives about
    // 33.6 m.
    p.dist = z / std::tan(rad(p.fov) * 0.5);
    const double el = ISO_ELEV + (PI / 2.0 - ISO_ELEV) * s;
    const double az = ISO_AZ + (PI / 2.0 - ISO_AZ) * s;
    p.pos = t + p.dist * V3(std::cos(el) * std::sin(az), std::sin(el), std::cos(el) * std::cos(az));
    // World up would be parallel to the view when looking straight down, leaving the cross product
    // below without a direction, so the hint swings to horizontal with the blend and ends at -x.
    const V3 up = glm::normalize(V3(0.0, 1.0 - s, 0.0) + s * V3(-std::sin(az), 0.0, -std::cos(az)));
    // Look-at: back points from the target to the camera; right keeps the hint's side up.
    const V3 back = glm::normalize(p.pos - t);
    V3 right = glm::cross(up, back);
    if (glm::dot(right, right) < 1e-12) right = V3(1.0, 0.0, 0.0);
    right = glm::normalize(right);
    p.basis = glm::dmat3(right, glm::cross(back, right), back);
    return p;
}

void CameraRig::pose() {
    const Pose p = pose_for(target, zoom);
    _dist = p.dist;
    cam.position = glm::vec3(p.pos);
    cam.basis = glm::mat3(p.basis);
    cam.fov = static_cast<float>(p.fov);
    // The narrow overview lens stands far away: zoom 53 at 7 degrees is about 867 m, so near
    // becomes 747 and far 1067. Moving near out keeps the depth range short.
    cam.near = static_cast<float>(p.blend > 0.0 ? std::max(NEAR, p.dist - 120.0) : NEAR);
    cam.far = static_cast<float>(std::max(FAR, p.dist + 200.0));
    if (is_inside_tree()) engine::View3D::main().camera = cam;
}

V3 CameraRig::ground_hit(const Pose& p, double nx, double ny) const {
    const double th = std::tan(rad(p.fov) * 0.5);
    V3 d = p.basis * V3(nx * th * aspect(), ny * th, -1.0);
    // A level or rising ray is bent slightly down so that it meets the ground; the cap of 2000
    // below keeps such a hit at a bounded distance.
    d.y = std::min(d.y, -0.0001);
    const double k = -p.pos.y / d.y;
    return p.pos + d * std::min(k, 2000.0);
}

void CameraRig::clamp_target() {
    // Moving the target only shifts the footprint, so corners measured with the target at the
    // origin serve as offsets for any position.
    const Pose p = pose_for(V3(0.0, TARGET_Y, 0.0), zoom);
    // The game view counts the lower three quarters of the screen; the overview all of it.
    const double top = 0.5 + 0.5 * std::min(1.0, 3.0 * ov_t());
    double x0 = INF, x1 = -INF, z0 = INF, z1 = -INF;
    for (const glm::dvec2 n : {glm::dvec2(-1, -1), glm::dvec2(1, -1), glm::dvec2(-1, top), glm::dvec2(1, top)}) {
        const V3 g = ground_hit(p, n.x, n.y);
        x0 = std::min(x0, g.x);
        x1 = std::max(x1, g.x);
        z0 = std::min(z0, g.z);
        z1 = std::max(z1, g.z);
    }
    // The left edge lies at target.x + x0 and must not pass city.x, hence the lower limit city.x -
    // x0; the other limits follow the same way.
    target.x = wall(target.x, city.x - x0, city.x + city.w - x1);
    target.z = wall(target.z, city.z - z0, city.z + city.d - z1);
    target.y = TARGET_Y;
}

void CameraRig::set_zoom(double z) {
    zoom = std::clamp(z, MINZ, ov_max);
    clamp_target();
}

void CameraRig::zoom_wheel(double dir) { set_zoom(zoom * (dir > 0.0 ? 1.1 : 0.9)); }

void CameraRig::pan_by(V2 d) {
    _fly.reset();
    target.x += d.x;
    target.z += d.y;
    clamp_target();
}

void CameraRig::pan_to(V2 p) {
    _fly.reset();
    target.x = p.x;
    target.z = p.y;
    clamp_target();
}

void CameraRig::fly_to(V2 p) {
    // Zoom is interpolated as a logarithm so it changes by equal ratios: halfway from 36 to 9 is
    // 18, not 22.5.
    _fly = Fly{0.0, V2(target.x, target.z), p, std::log(std::max(zoom, 1e-6)), std::log(FLY_ZOOM)};
}

void CameraRig::update(double dt) {
    if (_fly) {
        Fly& f = *_fly;
        f.k = std::min(1.0, f.k + dt / FLY_TIME);
        const double k = GC::smooth01(f.k);
        zoom = std::exp(f.ln_from + (f.ln_to - f.ln_from) * k);
        target.x = f.from.x + (f.to.x - f.from.x) * k;
        target.z = f.from.y + (f.to.y - f.from.y) * k;
        // The path itself is not clamped, so the limits are applied once on arrival.
        if (f.k >= 1.0) {
            _fly.reset();
            clamp_target();
        }
    }
    pose();
}

V3 CameraRig::ground(glm::dvec2 screen) const {
    const glm::dvec2 vs = view_size();
    const double nx = screen.x / std::max(1.0, vs.x) * 2.0 - 1.0;
    // Pixel y grows downwards, so it is flipped: the top row gives +1 and the centre 0.
    const double ny = 1.0 - screen.y / std::max(1.0, vs.y) * 2.0;
    const glm::dmat3 basis(cam.basis);
    const double th = std::tan(rad(cam.fov) * 0.5);
    const V3 d = basis * V3(nx * th * aspect(), ny * th, -1.0);
    const V3 o(cam.position);
    if (std::abs(d.y) < 0.00001) return unset_v3();
    const double k = -o.y / d.y;
    if (k < 0.0) return unset_v3();
    V3 g = o + d * k;
    g.y = 0.0;
    return g;
}

std::pair<V2, V2> CameraRig::basis_xz() const {
    const glm::dvec3 right(cam.basis[0]), up(cam.basis[1]), fwd(-glm::dvec3(cam.basis[2]));
    const V2 r = safe_unit(V2(right.x, right.z), V2(1.0, 0.0));
    V2 u(fwd.x, fwd.z);
    // Looking straight down, the forward vector has no ground part, so the camera's up vector
    // supplies the direction instead.
    if (u.x * u.x + u.y * u.y < 0.000001) u = V2(up.x, up.z);
    return {r, safe_unit(u, V2(0.0, -1.0))};
}

}  // namespace zk
