#pragma once
// The battle's only camera. Close in it is the tilted game view (30° field of view, 26.57° above
// the target, from the +x +z corner); zoomed fully out it is the overview, a narrow view from
// straight above with the screen's up along -x. Between a zoom of 24 and the largest zoom the
// two blend smoothly. The rig keeps the view inside the camera limits, pans, jumps, flies to a
// point in 0.7 s, and turns screen points into ground points.
//
// `zoom` is half the visible height in metres at the aim point (0.9 m above the ground).
#include <optional>

#include <glm/mat3x3.hpp>
#include <glm/vec2.hpp>

#include "engine/core/ground.h"
#include "engine/gfx/camera.h"
#include "engine/scene/node.h"
#include "sim/v3.h"

namespace zk {

class CameraRig : public engine::Node {
public:
    static constexpr double GAME_FOV = 30.0;       // degrees
    static constexpr double OV_FOV = 7.0;          // degrees
    static constexpr double ISO_ELEV = 0.4636476;  // atan(0.5)
    static constexpr double ISO_AZ = PI / 4.0;
    static constexpr double ISO_MAXZ = 24.0;       // the overview blend starts here
    static constexpr double MINZ = 3.5;
    static constexpr double FLY_ZOOM = 9.0;
    static constexpr double FLY_TIME = 0.7;        // seconds
    static constexpr double TARGET_Y = 0.9;

    // A camera placement for a target and a zoom.
    struct Pose {
        V3 pos{0.0};
        glm::dmat3 basis{1.0};  // columns: right, up, back (looks along -back)
        double fov = GAME_FOV;  // vertical, degrees
        double dist = 30.0;
        double blend = 0.0;     // ov_t of the zoom
    };

    CameraRig();

    engine::Camera3D cam;  // also the main 3D view's camera while the rig is in the tree
    V3 target{0.0, TARGET_Y, 3.0};
    double zoom = 9.0;
    double ov_max = 60.0;
    GroundRect city{-52.0, -64.0, 104.0, 140.0};

    void setup(const GroundRect& city_rect);  // limits, fit_ov, clamp_target, pose
    void update(double dt);                   // advances a fly, then pose
    void pose();
    void clamp_target();
    void set_zoom(double z);
    void zoom_wheel(double dir);   // > 0 out (x 1.1), else in (x 0.9)
    void pan_by(V2 d);             // ends a fly
    void pan_to(V2 p);             // ends a fly; used by the minimap
    void fly_to(V2 p);
    bool flying() const { return _fly.has_value(); }

    // Overview blend for zoom z (the present zoom when z < 0): 0 game view, 1 overview.
    double ov_t(double z = -1.0) const;
    // Ground point (y = 0) under a screen pixel, or an infinite vector when the ray is parallel
    // to the ground or meets it behind the camera.
    V3 ground(glm::dvec2 screen) const;
    // Screen right and screen up projected on the ground, unit (x, z) vectors.
    std::pair<V2, V2> basis_xz() const;
    double px_per_m() const { return view_size().y / (2.0 * zoom); }

    // The visible viewport in pixels: the window's, or the one set for tests and sub-views.
    glm::dvec2 view_size() const;
    void set_view_size(glm::dvec2 size);  // also refits the overview
    double aspect() const;

    Pose pose_for(V3 t, double z) const;
    double distance() const { return _dist; }
    void fit_ov();

    static bool is_unset(const V3& p) { return !std::isfinite(p.x) || !std::isfinite(p.z); }

protected:
    void _enter_tree() override;
    void _exit_tree() override;

private:
    struct Fly {
        double k = 0.0;
        V2 from{0.0}, to{0.0};
        double ln_from = 0.0, ln_to = 0.0;
    };
    // The ground point of a pose at a normalised screen point (rays at the horizon tilted down).
    V3 ground_hit(const Pose& p, double nx, double ny) const;
    void view_resized();

    std::optional<Fly> _fly;
    double _dist = 30.0;
    std::optional<glm::dvec2> _view;  // set: overrides the window's viewport
};

}  // namespace zk
