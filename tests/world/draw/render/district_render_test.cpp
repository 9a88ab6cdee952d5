// The base district drawn on Mesa's software GL from the game's default camera: streets,
// lit buildings with windows, the sky above the horizon.
#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

#include "district_shot.h"
#include "world/draw/district_builder.h"
#include "world/world_data.h"

namespace zk {
namespace {

class DistrictRender : public test::DistrictGl {
  protected:
    // The district of a look, drawn from the camera the battle starts with.
    engine::Image shoot(const StageLook& look, const std::string& name, engine::Camera3D& cam_out,
                        bool hide_rain = false, bool glow = true, std::vector<glm::vec2>* lamps_px = nullptr) {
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
        node->env->glow.enabled = glow;
        if (lamps_px)
            for (const glm::dvec3& h : d->lamps())
                if (!rig.cam.is_position_behind(glm::vec3(h)))
                    lamps_px->push_back(rig.cam.unproject_position(glm::vec3(h), glm::vec2(W, H)));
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

// Median brightness and the share of dark pixels (luma below 0.1) of a whole picture.
std::pair<float, float> median_and_dark(const engine::Image& img) {
    std::vector<float> l;
    for (int y = 0; y < img.height(); y++)
        for (int x = 0; x < img.width(); x++) l.push_back(engine::test::luma(img.get_pixel(x, y)));
    const float dark = static_cast<float>(std::count_if(l.begin(), l.end(), [](float v) { return v < 0.1f; }));
    std::nth_element(l.begin(), l.begin() + static_cast<long>(l.size() / 2), l.end());
    return {l[l.size() / 2], dark / static_cast<float>(l.size())};
}

TEST_F(DistrictRender, RainyNightOpeningViewIsDarkerThanTheDayOne) {
    ASSERT_TRUE(dev);
    engine::Camera3D cam;
    const auto [day_med, day_dark] = median_and_dark(shoot(StageLook{}, "district_day.png", cam));
    const auto [night_med, night_dark] =
        median_and_dark(shoot(WorldData::STAGE01_LOOK, "district_rain_night.png", cam, true));
    std::printf("opening view: day median %.3f dark %.3f | rainy night median %.3f dark %.3f\n", day_med, day_dark,
                night_med, night_dark);
    // The rain preset's own exposure (its calibrations give it a third more than the day's) and
    // ambient keep the median near the day's; the night still shows far more dark pixels.
    EXPECT_LT(night_med, day_med);
    EXPECT_GT(night_dark, day_dark * 2.0f);
}

TEST_F(DistrictRender, GlowSpreadsLampLightIntoItsNeighbourhood) {
    ASSERT_TRUE(dev);
    StageLook night;
    night.time = "night";
    engine::Camera3D cam;
    std::vector<glm::vec2> heads;
    const engine::Image on = shoot(night, "district_glow_on.png", cam, false, true, &heads);
    const engine::Image off = shoot(night, "district_glow_off.png", cam, false, false);
    // A ring 4 to 9 pixels round each lamp head seen on the picture.
    float with = 0, without = 0;
    int n = 0;
    for (const glm::vec2& h : heads)
        for (int dy = -9; dy <= 9; dy++)
            for (int dx = -9; dx <= 9; dx++) {
                const int x = static_cast<int>(h.x) + dx, y = static_cast<int>(h.y) + dy;
                const int r2 = dx * dx + dy * dy;
                if (r2 < 16 || r2 > 81 || x < 0 || y < 0 || x >= W || y >= H) continue;
                with += engine::test::luma(on.get_pixel(x, y));
                without += engine::test::luma(off.get_pixel(x, y));
                n++;
            }
    ASSERT_GT(n, 100) << "lamp heads in view";
    std::printf("round the lamp heads: glow on %.4f, off %.4f\n", with / n, without / n);
    EXPECT_GT(with, without * 1.03f);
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
