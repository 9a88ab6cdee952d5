#include "sim/scene/headless_runner.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <system_error>

#include "engine/app/headless_app.h"
#include "engine/core/json.h"
#include "engine/scene/scene_tree.h"
#include "services/campaign.h"
#include "services/service_lookup.h"
#include "services/services.h"
#include "sim/scene/headless_ops.h"

namespace zk {

namespace {
constexpr int STAGES = 14;
constexpr double MAX_SECONDS = 86400.0;  // one day of sim time
}  // namespace

std::optional<BattleRunOptions> HeadlessRunner::parse(const engine::Args& args, std::string* err) {
    BattleRunOptions opt;
    auto fail = [&](const char* why) {
        if (err) *err = why;
        return std::optional<BattleRunOptions>{};
    };
    if (args.has("stage")) {
        const std::optional<long long> v = args.int_value("stage");
        if (!v || *v < 1 || *v > STAGES) return fail("--stage must be a whole number from 1 to 14");
        opt.stage = static_cast<int>(*v);
    }
    if (args.has("seconds")) {
        const std::optional<double> v = args.real_value("seconds");
        if (!v || !std::isfinite(*v) || *v <= 0.0 || *v > MAX_SECONDS)
            return fail("--seconds must be a number of sim seconds above 0 and at most 86400");
        opt.seconds = *v;
    }
    if (args.has("seed")) {
        // Any 64-bit value, so the seed a run reports (drawn from entropy) can be replayed.
        const std::optional<std::string> v = args.value("seed");
        uint64_t seed = 0;
        const char* end = v ? v->data() + v->size() : nullptr;
        const std::from_chars_result r = v ? std::from_chars(v->data(), end, seed) : std::from_chars_result{};
        if (!v || v->empty() || r.ec != std::errc() || r.ptr != end)
            return fail("--seed must be a whole number from 0 to 18446744073709551615");
        opt.seed = seed;
    }
    if (args.has("loadout")) {
        // Checked here, applied once the campaign's allocation is known
        const std::optional<std::string> v = args.value("loadout");
        ForceAllocation probe;
        if (!v || !apply_loadout_override(probe, *v, err)) return std::nullopt;
        opt.loadout = *v;
    }
    if (args.has("auto")) opt.auto_actions = args.value("auto").value_or("");
    return opt;
}

int HeadlessRunner::run(const engine::Args& args) {
    std::string err;
    const std::optional<BattleRunOptions> opt = parse(args, &err);
    if (!opt) {
        std::fprintf(stderr, "zarmouk: %s\n", err.c_str());
        return 2;
    }
    engine::SceneTree tree;
    // The services come first, as in the game: the save store reads --save= (a path, or "none"
    // to keep everything in memory); the stage is --stage or the campaign's current one.
    const Services services = Services::install(tree, args.save_path());
    BattleRunOptions run_opt = *opt;
    if (!args.has("stage")) run_opt.stage = services.campaign->current();
    services.campaign->set_current(run_opt.stage);
    auto node = std::make_unique<HeadlessBattle>(run_opt);
    HeadlessBattle* battle = node.get();
    tree.set_current_scene(std::move(node));
    const int code = engine::HeadlessApp::run(tree);
    set_main_tree(nullptr);
    std::printf("%s\n", engine::dump_json(battle->report()).c_str());
    std::fflush(stdout);
    std::fprintf(stderr, "%s\n", engine::dump_json(battle->timing()).c_str());
    return code;
}

}  // namespace zk
