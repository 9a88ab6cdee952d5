#pragma once
// A renderer over the build tree's stand-in kinds, in a world of its own, without a GL device.
#include <gtest/gtest.h>

#include <memory>

#include "chars/crowd_renderer.h"
#include "engine/gfx/camera.h"
#include "engine/gfx/render_world.h"
#include "engine/res/resources.h"

namespace zk::test {

inline void use_build_content() { engine::Resources::set_roots({ZK_BINARY_DIR, ZK_SOURCE_DIR}); }

class CrowdFixture : public ::testing::Test {
protected:
    void SetUp() override {
        use_build_content();
        crowd = std::make_unique<CrowdRenderer>(&world);
        crowd->ensure_loaded();
        ASSERT_TRUE(crowd->kind_rt(0) && crowd->kind_rt(1) && crowd->kind_rt(2)) << "stand-in kinds not built";
    }
    // A frame of 1/60 s.
    void frame(double dt = 1.0 / 60.0) { crowd->frame_step(dt); }
    int spawn(const char* kind = "protester_male", engine::Json look = engine::Json::object()) {
        return crowd->spawn(Name(kind), look);
    }

    engine::RenderWorld world;
    engine::Camera3D cam;
    std::unique_ptr<CrowdRenderer> crowd;
};

}  // namespace zk::test
