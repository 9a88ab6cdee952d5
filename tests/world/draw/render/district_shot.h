#pragma once
// Shared by the district render tests: a GL fixture with the build tree's resource and shader
// roots and a render world, and the camera the battle opens with over a district.
#include <algorithm>

#include "../../../engine/render/gl_fixture.h"
#include "engine/gfx/shader.h"
#include "engine/res/resources.h"
#include "sim/scene/camera_rig.h"
#include "sim/scene/game_root.h"
#include "world/district.h"

namespace zk::test {

class DistrictGl : public engine::test::GlFixture {
  protected:
    void SetUp() override {
        GlFixture::SetUp();
        engine::Resources::set_roots({ZK_BINARY_DIR, ZK_SOURCE_DIR});
        engine::Shader::set_roots({ZK_BINARY_DIR, ZK_SOURCE_DIR});
    }
    // Poses `rig` as the battle starts: the view size, the district's camera limits, the
    // first focus on the police start.
    void pose_opening(CameraRig& rig, const District& d) const {
        rig.set_view_size({W, H});
        rig.setup(d.cam_limits().value_or(d.bounds()));
        const V2 focus = GameRoot::first_focus(d.police_start());
        rig.target = V3(focus.x, CameraRig::TARGET_Y, focus.y);
        rig.clamp_target();
        rig.pose();
    }
    engine::RenderWorld world;
};

// The spread of brightness over a picture sampled every 5 pixels: a picture with buildings,
// streets and sky differing is well above a flat one's 0.
inline float luma_range(const engine::Image& img) {
    float lo = 1, hi = 0;
    for (int y = 0; y < img.height(); y += 5)
        for (int x = 0; x < img.width(); x += 5) {
            const float l = engine::test::luma(img.get_pixel(x, y));
            lo = std::min(lo, l);
            hi = std::max(hi, l);
        }
    return hi - lo;
}

}  // namespace zk::test
