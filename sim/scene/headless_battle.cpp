#include "sim/scene/headless_battle.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/scene_tree.h"
#include "sim/gc.h"
#include "sim/ops_ctl.h"
#include "sim/scene/battle_setup.h"
#include "sim/scene/headless_ops.h"

namespace zk {

namespace {
// Quality record of the game scene when there is no device service.
constexpr int DEFAULT_MAX_CROWD = 220;
constexpr bool DEFAULT_QUALITY_LOW = false;  // effect level 1

// Six decimals: dividing by the power of ten gives the double nearest the decimal, which prints short.
double rounded(double v) { return std::round(v * 1e6) / 1e6; }

double percentile(std::vector<double> v, double q) {
    if (v.empty()) return 0.0;
    std::sort(v.begin(), v.end());
    const size_t i = static_cast<size_t>(std::ceil(q * static_cast<double>(v.size()))) - 1;
    return v[std::min(i, v.size() - 1)];
}
}  // namespace

HeadlessBattle::HeadlessBattle(BattleRunOptions opt)
    : Node("HeadlessBattle"), _opt(opt), _sim(std::make_unique<GameSim>()) {}

void HeadlessBattle::_ready() {
    engine::SceneTree* tree = get_tree();
    tree->set_physics_ticks_per_second(GC::TICK_HZ);
    tree->set_max_physics_steps_per_frame(4);

    // The game scene's order: setup, apply_stage, cam_zoom, spawn_initial. The stage record and
    // the force allocation come from the campaign service when there is one.
    BattleSetup b = BattleSetup::gather(tree, _opt.stage);
    const SimStage stage = std::move(b.stage);
    ForceAllocation L = std::move(b.loadout);
    _campaign = std::move(b.campaign);
    if (!_opt.loadout.empty()) apply_loadout_override(L, _opt.loadout, nullptr);  // checked by the runner
    _district = WorldDistrictSource::for_stage(stage.id, stage.look);
    _sim->setup(_district.get(), nullptr, stage, L, DEFAULT_QUALITY_LOW, DEFAULT_MAX_CROWD, _opt.seed);
    _seed = _sim->rng.seed();
    _sim->ops->apply_stage(L);
    // No camera: zoom() keeps its default.
    _sim->spawn_initial();
    _script.setup(*_sim, _opt.auto_actions);

    _max_ticks = static_cast<int64_t>(std::llround(_opt.seconds * GC::TICK_HZ));
    _tick_us.reserve(static_cast<size_t>(std::min<int64_t>(_max_ticks, 1 << 22)));
    check_positions();
    if (_max_ticks <= 0) {
        _finished = true;
        tree->quit(0);
    }
}

// Scripted actions run in the frame loop, as in the game scene.
void HeadlessBattle::_process(double /*dt*/) {
    if (!_finished) _script.frame(*_sim);
}

void HeadlessBattle::_physics_process(double /*dt*/) {
    if (_finished) return;
    _sim->step(GC::DT);
    _script.tick(*_sim);
    _district->update(GC::DT);
    _tick_us.push_back(_sim->timing_us);
    check_positions();
    if (_sim->over || _sim->tick >= _max_ticks) {
        _finished = true;
        // A battle that ended is recorded as the game-over screen records it.
        if (_sim->over && _campaign) _campaign->finish(_opt.stage, _sim->result());
        get_tree()->quit(0);
    }
}

void HeadlessBattle::check_positions() {
    for (const Agent* a : _sim->agents)
        if (!std::isfinite(a->pos.x) || !std::isfinite(a->pos.y)) _nan = true;
}

engine::Json HeadlessBattle::report() const {
    const GameSim& s = *_sim;
    const BattleResult r = s.result();
    int officers = 0, protesters = 0;
    for (const Agent* a : s.police) officers += a->standing() ? 1 : 0;
    for (const Agent* a : s.crowd) protesters += a->standing() ? 1 : 0;
    engine::Json sites = engine::Json::array();
    for (const Site& site : s.sites)
        // A site not in play this stage is neither kept nor taken: it is reported as off, never as lost.
        sites.push_back({{"id", site.id},
                         {"prog", rounded(site.prog)},
                         {"lost", site.lost && !site.off},
                         {"off", site.off}});
    engine::Json j = {
        {"stage", _opt.stage},
        {"district", _district ? _district->district_id() : std::string("base")},
        {"seed", _seed},
        {"result", {{"sites", r.sites}, {"hold", r.hold}, {"calm", r.calm}}},
        {"ended", s.over},
        {"won", s.won},
        {"ticks", s.tick},
        {"now", rounded(s.now)},
        {"anger", rounded(s.anger)},
        {"fear", rounded(s.fear)},
        {"outrage", rounded(s.outrage)},
        {"officers_alive", officers},
        {"protesters_alive", protesters},
        {"sites", sites},
        {"nan", _nan},
        {"ops", ops_report(s)},
    };
    _script.add_to(j);
    return j;
}

engine::Json HeadlessBattle::timing() const {
    const double mx = _tick_us.empty() ? 0.0 : *std::max_element(_tick_us.begin(), _tick_us.end());
    return {{"timing_us",
             {{"p50", std::llround(percentile(_tick_us, 0.5))},
              {"p99", std::llround(percentile(_tick_us, 0.99))},
              {"max", std::llround(mx)}}},
            {"ticks", _tick_us.size()}};
}

}  // namespace zk
