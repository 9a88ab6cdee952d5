#pragma once
// Shared by the district render tests: a GL fixture with the build tree's resource and shader
// roots and a render world, and the camera the battle opens with over a district.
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

}  // namespace zk::test
