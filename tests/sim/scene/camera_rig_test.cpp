// The camera rig's math without a window: overview fit, blend, pose, clamps, flies, ground rays
// and the ground basis.
#include "sim/scene/camera_rig.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace zk {
namespace {

constexpr GroundRect LIMITS{-52.0, -64.0, 104.0, 140.0};

std::unique_ptr<CameraRig> rig_at(glm::dvec2 view, GroundRect limits = LIMITS) {
    auto r = std::make_unique<CameraRig>();
    r->set_view_size(view);
    r->setup(limits);
    return r;
}

// Rigs live until the end of the test program: tests hold plain references.
CameraRig* rig_at_keep(glm::dvec2 view, GroundRect limits = LIMITS) {
    static std::vector<std::unique_ptr<CameraRig>> kept;
    kept.push_back(rig_at(view, limits));
    return kept.back().get();
}

TEST(CameraRig, OverviewZoomFitsTheLimitsToTheViewport) {
    struct Case {
        glm::dvec2 view;
        GroundRect limits;
        double ov_max;
    };
    for (const Case& c : {Case{{1920, 1080}, LIMITS, 53.0}, Case{{1024, 768}, LIMITS, 53.5},
                          Case{{1080, 1920}, LIMITS, 125.444}, Case{{1920, 1080}, {-15, -15, 30, 30}, 28.0},
                          Case{{1920, 0}, LIMITS, 53.0}}) {  // height 0 counts as 1: width fits first
        const auto r = rig_at(c.view, c.limits);
        EXPECT_NEAR(r->ov_max, c.ov_max, 0.01) << c.view.x << "x" << c.view.y;
    }
}

TEST(CameraRig, GameViewAtZoomNineAndTheOverviewAtTheTop) {
    CameraRig& r = *rig_at_keep({1920, 1080});
    r.set_zoom(9.0);
    r.pose();
    const V3 off = V3(r.cam.position) - r.target;
    EXPECT_NEAR(glm::length(off), 33.59, 0.01);
    EXPECT_NEAR(std::asin(off.y / glm::length(off)) * 180.0 / PI, 26.57, 0.01);
    EXPECT_NEAR(off.x, off.z, 1e-3);  // from the +x +z corner
    EXPECT_GT(off.x, 0.0);
    EXPECT_FLOAT_EQ(r.cam.fov, 30.0f);
    EXPECT_DOUBLE_EQ(r.ov_t(24.0), 0.0);
    EXPECT_DOUBLE_EQ(r.ov_t(10.0), 0.0);

    r.set_zoom(r.ov_max);
    r.pose();
    EXPECT_DOUBLE_EQ(r.ov_t(), 1.0);
    EXPECT_NEAR(r.cam.forward().y, -1.0, 1e-5);  // straight down
    EXPECT_FLOAT_EQ(r.cam.fov, 7.0f);
    const auto [right, up] = r.basis_xz();
    EXPECT_NEAR(up.x, -1.0, 1e-4);  // screen up is -x
    EXPECT_NEAR(up.y, 0.0, 1e-4);
    EXPECT_NEAR(right.y, -1.0, 1e-4);
}

TEST(CameraRig, ZoomIsClampedAndWheelStepsDoNotCancel) {
    CameraRig& r = *rig_at_keep({1920, 1080});
    r.set_zoom(1.0);
    EXPECT_DOUBLE_EQ(r.zoom, CameraRig::MINZ);
    r.set_zoom(1000.0);
    EXPECT_DOUBLE_EQ(r.zoom, r.ov_max);
    r.set_zoom(10.0);
    r.zoom_wheel(1);
    r.zoom_wheel(1);
    r.zoom_wheel(-1);
    r.zoom_wheel(-1);
    EXPECT_NEAR(r.zoom, 10.0 * 0.9801, 1e-9);
}

TEST(CameraRig, FlyEndsAtZoomNineAndAPanCancelsIt) {
    CameraRig& r = *rig_at_keep({1920, 1080});
    r.set_zoom(50.0);
    r.fly_to(V2(10.0, -20.0));
    r.update(0.35);
    EXPECT_NEAR(r.zoom, std::sqrt(50.0 * 9.0), 0.01);
    EXPECT_TRUE(r.flying());
    r.update(0.35);
    EXPECT_FALSE(r.flying());
    EXPECT_NEAR(r.zoom, 9.0, 1e-9);
    const V3 after = r.target;
    r.clamp_target();
    EXPECT_EQ(r.target, after);  // clamped when the fly ended
    EXPECT_NEAR(after.x, 10.0, 1e-6);
    EXPECT_NEAR(after.z, -20.0, 1e-6);

    r.set_zoom(40.0);
    r.fly_to(V2(0.0, 0.0));
    r.update(0.1);
    const double z = r.zoom;
    r.pan_by(V2(1.0, 0.0));
    EXPECT_FALSE(r.flying());
    r.update(0.3);
    EXPECT_DOUBLE_EQ(r.zoom, z);
}

TEST(CameraRig, PanningStopsWhereTheFootprintMeetsTheLimits) {
    CameraRig& r = *rig_at_keep({1920, 1080});
    r.set_zoom(9.0);
    r.pan_to(V2(1000.0, 1000.0));
    r.pose();
    const V3 stop = r.target;
    EXPECT_LT(stop.x, 52.0);
    EXPECT_LT(stop.z, 76.0);
    r.pan_by(V2(5.0, 5.0));
    EXPECT_EQ(r.target, stop);
    // The bottom corners of the screen lie on the limits' edges or inside them.
    r.pose();
    for (const glm::dvec2 px : {glm::dvec2(0, 1080), glm::dvec2(1920, 1080)}) {
        const V3 g = r.ground(px);
        EXPECT_LE(g.x, 52.0 + 1e-3);
        EXPECT_LE(g.z, 76.0 + 1e-3);
    }
    // Limits smaller than the footprint centre the target.
    CameraRig& small = *rig_at_keep({1920, 1080}, {-5.0, -5.0, 10.0, 10.0});
    small.set_zoom(20.0);
    small.pan_to(V2(30.0, -30.0));
    const V3 centred = small.target;
    small.pan_to(V2(-40.0, 25.0));
    EXPECT_NEAR(small.target.x, centred.x, 1e-9);
    EXPECT_NEAR(small.target.z, centred.z, 1e-9);
}

TEST(CameraRig, GroundUnderScreenPointsAndMisses) {
    CameraRig& r = *rig_at_keep({1280, 720});
    r.pan_to(V2(3.0, 4.0));
    r.pose();
    for (const glm::dvec2 px : {glm::dvec2(640, 360), glm::dvec2(10, 700), glm::dvec2(1270, 20)}) {
        const V3 g = r.ground(px);
        ASSERT_FALSE(CameraRig::is_unset(g));
        EXPECT_DOUBLE_EQ(g.y, 0.0);
        const glm::vec2 back = r.cam.unproject_position(glm::vec3(g), glm::vec2(1280, 720));
        EXPECT_NEAR(back.x, px.x, 0.05);
        EXPECT_NEAR(back.y, px.y, 0.05);
    }
    // A camera looking level sees the sky in the upper half: no ground there.
    r.cam.look_at_from(glm::vec3(0, 10, 0), glm::vec3(0, 10, -10));
    EXPECT_TRUE(CameraRig::is_unset(r.ground({640, 100})));
    EXPECT_TRUE(CameraRig::is_unset(r.ground({640, 360})));  // parallel to the ground
    EXPECT_FALSE(CameraRig::is_unset(r.ground({640, 700})));
}

TEST(CameraRig, GroundBasisOfTheGameView) {
    CameraRig& r = *rig_at_keep({1280, 720});
    r.pose();
    const auto [right, up] = r.basis_xz();
    EXPECT_NEAR(right.x, std::sqrt(0.5), 1e-4);
    EXPECT_NEAR(right.y, -std::sqrt(0.5), 1e-4);
    EXPECT_NEAR(up.x, -std::sqrt(0.5), 1e-4);  // toward -x -z, away from the camera
    EXPECT_NEAR(up.y, -std::sqrt(0.5), 1e-4);
    EXPECT_NEAR(r.px_per_m(), 720.0 / 18.0, 1e-9);
}

}  // namespace
}  // namespace zk
