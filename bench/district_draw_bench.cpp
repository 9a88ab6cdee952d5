// The district drawing: a whole build of each district from warm caches (the second battle of a
// process), the node's frame step and the per-frame cutaway and ground heights on the real data.
#include <benchmark/benchmark.h>

#include "engine/gfx/shader.h"
#include "engine/res/resources.h"
#include "world/draw/district_builder.h"

namespace zk {
namespace {

// Indexed by the first benchmark argument, so the argument list below has to stay within 0 to 2.
const char* const IDS[] = {"base", "emergency", "harbour"};

void roots() {
    engine::Resources::use_program_content();
}

void BM_DistrictBuild(benchmark::State& st) {
    roots();
    const std::string id = IDS[st.range(0)];
    const int tier = static_cast<int>(st.range(1));
    engine::RenderWorld world;
    // This untimed build fills the caches and shows whether the city kit is there at all. Both
    // objects live until the function ends, so whatever they hold stays loaded during the loop.
    auto warm = District::make_headless({}, id, tier);
    auto first = DistrictBuilder::build(*warm, {}, &world);
    if (!first) {
        st.SkipWithError("no city kit under the program's assets");
        return;
    }
    for (auto _ : st) {
        // The district and its node are both made and destroyed inside the loop, so the figure
        // includes tearing them down, the node first.
        auto d = District::make_headless({}, id, tier);
        auto node = DistrictBuilder::build(*d, {}, &world);
        benchmark::DoNotOptimize(node.get());
    }
    st.SetLabel(id + " tier " + std::to_string(tier));
}
BENCHMARK(BM_DistrictBuild)->ArgsProduct({{0, 1, 2}, {0, 2}})->Unit(benchmark::kMillisecond);

// A rainy night in the base district at tier 2. The same look goes to the district and to its
// builder. The node is declared after the district and the world it was built from, so it is
// destroyed before them.
struct Drawn {
    engine::RenderWorld world;
    std::unique_ptr<District> d;
    std::unique_ptr<DistrictNode> node;
    engine::Camera3D cam;
    Drawn() {
        roots();
        StageLook night;
        night.time = "night";
        night.weather = "rain";
        d = District::make_headless(night, "base", 2);
        node = DistrictBuilder::build(*d, night, &world);
        cam.position = glm::vec3(0, 20.9f, 24);
        // The columns are the camera's axes: x stays level and the other two are tilted by 45
        // degrees, normalised so that the basis is a pure rotation.
        cam.basis = glm::mat3(glm::vec3(1, 0, 0), glm::normalize(glm::vec3(0, 1, -1)),
                              glm::normalize(glm::vec3(0, 1, 1)));
        cam.fov = 30.0f;
    }
};

void BM_DistrictFrame(benchmark::State& st) {
    Drawn s;
    if (!s.node) {
        st.SkipWithError("no city kit");
        return;
    }
    for (auto _ : st) s.node->frame(1.0 / 60.0, &s.cam);
}
BENCHMARK(BM_DistrictFrame);

// The cutaway as the game calls it every frame, with the camera circling the target.
void BM_Cutaway(benchmark::State& st) {
    Drawn s;
    if (!s.node) {
        st.SkipWithError("no city kit");
        return;
    }
    double a = 0;
    for (auto _ : st) {
        // A full circle takes about 628 calls, at radius 30 and 28 above the focus.
        a += 0.01;
        const glm::dvec3 focus(0, 0.9, -4);
        s.d->set_cutaway(focus, focus + glm::dvec3(30 * std::sin(a), 28, 30 * std::cos(a)));
    }
    // Counts the boxes left by the last call alone, so it depends on the angle at which the loop
    // stopped.
    st.counters["cut_boxes"] = static_cast<double>(s.d->cut_boxes.size());
}
BENCHMARK(BM_Cutaway);

void BM_GroundY(benchmark::State& st) {
    // No check of the node here: the heights come from the district itself.
    Drawn s;
    double x = -40, sum = 0;
    for (auto _ : st) {
        // Walks a slanting line from (-40, -28) to just past (40, 28) in 218 points, then starts
        // again, so successive queries fall on different spots.
        x = x > 40 ? -40 : x + 0.37;
        sum += s.d->ground_y(x, x * 0.7);
    }
    // Using the sum keeps the compiler from dropping the height queries.
    benchmark::DoNotOptimize(sum);
}
BENCHMARK(BM_GroundY);

}  // namespace
}  // namespace zk

BENCHMARK_MAIN();
