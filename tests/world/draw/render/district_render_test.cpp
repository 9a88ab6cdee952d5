// The base district drawn on Mesa's software GL from the game's default camera: streets,
// lit buildings with windows, the sky above the horizon.
#include <memory>

#include "district_shot.h"
#include "world/draw/district_builder.h"
#include "world/world_data.h"

namespace zk {
namespace {

class DistrictRender : public test::DistrictGl {
  protected:
    // The district of a look, drawn from the camera the battle starts with.
    engine::Image shoot(const StageLook& look, const std::string& name, engine::Camera3D& cam_out,
                        bool hide_rain = false) {
        auto d = District::make_headless(look, "base", 2);
        auto node = DistrictBuilder::build(*d, look, &world);
        EXPECT_TRUE(node);
        if (!node) return engine::Image(W, H);
        node->attach();
        renderer->add_sub_view(node->puddle_bake);
        renderer->render_sub_views();
        CameraRig rig;
        pose_opening(rig, *d);
        node->frame(1.0 / 60.0, &rig.cam);
        d->set_cutaway(rig.target, V3(rig.cam.position));
        if (hide_rain && node->rain_node) node->rain_node->visible = false;
        renderer->render(world, rig.cam, view());
        cam_out = rig.cam;
        engine::Image img = read(target, W, H);
        save(img, name);
        node->detach();
        return img;
    }
};

TEST_F(DistrictRender, BaseDistrictByDayFromTheDefaultCamera) {
    ASSERT_TRUE(dev);
    engine::Camera3D cam;
    const engine::Image img = shoot(StageLook{}, "district_day.png", cam);
    // The lower half is city: grey streets and walls, no black holes and no sky colour.
    int dark = 0, samples = 0;
    float lum = 0;
    for (int y = H / 2; y < H; y += 7)
        for (int x = 0; x < W; x += 11) {
            const glm::vec4 c = img.get_pixel(x, y);
            samples++;
            lum += engine::test::luma(c);
            dark += engine::test::luma(c) < 0.03f ? 1 : 0;
        }
    EXPECT_LT(dark * 10, samples) << "few black pixels in the street view";
    EXPECT_GT(lum / samples, 0.12f);
    // The picture is not one flat colour: buildings, streets and sidewalks differ.
    EXPECT_GT(test::luma_range(img), 0.25f);
}

TEST_F(DistrictRender, WetNightShowsLitWindowsAndLamps) {
    ASSERT_TRUE(dev);
    engine::Camera3D cam;
    const engine::Image day = shoot(StageLook{}, "district_day.png", cam);
    const engine::Image img = shoot(WorldData::STAGE01_LOOK, "district_night.png", cam);
    // At night the picture is darker overall but has warm bright spots (rooms, lamp heads).
    int warm = 0;
    float lum = 0, lum_day = 0;
    int n = 0;
    for (int y = 0; y < H; y += 2)
        for (int x = 0; x < W; x += 2) {
            const glm::vec4 c = img.get_pixel(x, y);
            lum += engine::test::luma(c);
            lum_day += engine::test::luma(day.get_pixel(x, y));
            n++;
            warm += c.r > 0.45f && c.r > c.b + 0.12f ? 1 : 0;
        }
    EXPECT_LT(lum, lum_day);
    EXPECT_GT(warm, 3);
}

TEST_F(DistrictRender, StormDrawsFallingRainOverTheStreets) {
    ASSERT_TRUE(dev);
    StageLook storm;
    storm.time = "night";
    storm.weather = "rain";
    storm.rain = "heavy";
    engine::Camera3D cam;
    const engine::Image with = shoot(storm, "district_storm.png", cam);
    const engine::Image without = shoot(storm, "district_storm_dry.png", cam, true);
    int changed = 0;
    for (int y = 0; y < H; y++)
        for (int x = 0; x < W; x++)
            changed += glm::length(with.get_pixel(x, y) - without.get_pixel(x, y)) > 0.02f ? 1 : 0;
    EXPECT_GT(changed, W * H / 200) << "the drops show";
    EXPECT_LT(changed, W * H / 2) << "the drops are thin streaks, not a veil";
}

}  // namespace
}  // namespace zk
