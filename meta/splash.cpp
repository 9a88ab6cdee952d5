/*
 * Drives the loading screen from frame to frame: the step sequence, the background load, the scene
 * switch, the percentage and the timing of the cast cards. _ready() picks the tip and the queue,
 * builds the picture, enters the first step and starts the load, in that order because later calls
 * use what earlier ones set. From then on frame() advances two clocks, and progress_step() walks
 * the steps until finish_load(), done() and close() take over. The process-wide g_active flag is
 * raised in _ready() and lowered at the fade's end or by the destructor.
 */
#include "meta/splash.h"

#include <algorithm>
#include <array>

#include "engine/core/log.h"
#include "engine/text/text_layout.h"
#include "engine/scene/scene_tree.h"
#include "engine/ui/control.h"
#include "engine/ui/label.h"
#include "engine/ui/ui_tweens.h"
#include "meta/meta_ui.h"
#include "services/campaign.h"
#include "services/save.h"
#include "services/service_lookup.h"
#include "services/sfx.h"

namespace zk {

namespace {

bool g_active = false;

// The first entry is the step _ready() enters, and the last must be "final": entering that name is
// what makes progress_step() call finish_load().
constexpr std::array<std::string_view, 5> BOOT_SEQ = {"boot", "mocap", "city", "units", "final"};
constexpr std::array<std::string_view, 3> DEPLOY_SEQ = {"deploy", "warm", "final"};
constexpr double SHOWN_EASE = 0.08;  // share of the gap the drawn bar closes per frame
constexpr double CREEP = 0.02;       // percent per frame the target creeps while waiting
constexpr double DONE_RATE = 12.0;   // percent per second at least once done
constexpr double CLOSE_AT = 99.5;
// Card timing: a pause before typing, seconds per typed character, then time to read.
constexpr double TYPE_DELAY = 0.75, TYPE_PER_CHAR = 0.03, READ_TIME = 2.6, READ_PER_CHAR = 0.025;

// The process-wide loader thread for scenes.
engine::BackgroundLoader& scene_loader() {
    static engine::BackgroundLoader loader;
    return loader;
}

std::string scene_name(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

Splash::Splash(std::string p_mode, std::string p_target)
    : CanvasLayer(LAYER, "Splash"), mode(std::move(p_mode)), target_scene(std::move(p_target)) {
    set_process_mode(engine::ProcessMode::Always);
    _rng.randomize();
}

Splash::~Splash() {
    // A splash freed before its fade ended (its tree went away) no longer covers anything.
    if (_started && !_faded) g_active = false;
}

bool Splash::active() { return g_active; }

std::span<const std::string_view> Splash::seq(std::string_view m) {
    if (m == "deploy") return DEPLOY_SEQ;
    return BOOT_SEQ;
}

std::unique_ptr<Splash> Splash::as_scene() {
    auto s = std::make_unique<Splash>();
    s->_scene_stub = true;
    return s;
}

void Splash::install(Campaign& campaign) {
    campaign.set_splash_factory([](const std::string& m, const std::string& target) -> std::unique_ptr<engine::Node> {
        return std::make_unique<Splash>(m, target);
    });
}

void Splash::_ready() {
    engine::SceneTree* tree = get_tree();
    if (_scene_stub) {
        // As the current scene the splash would be freed by its own switch: a twin directly
        // under the root does the work, and this one stays empty.
        set_process(false);
        // The deferred call holds copies of the mode and target, not the stub itself, so it does
        // not depend on the stub still being there.
        if (tree)
            tree->call_deferred([tree, m = mode, t = target_scene] { tree->root()->add_child(std::make_unique<Splash>(m, t)); });
        return;
    }
    set_name("Splash");
    g_active = true;
    _started = true;
    _tip = &MetaData::SP_HINTS[static_cast<size_t>(_rng.randi_range(0, MetaData::SP_HINTS.size() - 1))];
    build_queue();
    build();
    enter(seq(mode).front());
    if (mode == "deploy" && get_tree()) get_tree()->set_paused(false);
    start_load();
}

void Splash::start_load() {
    if (_poll) return;
    const std::string rel = target_scene + ".json";
    scene_loader().request(rel, engine::BackgroundLoader::text_decoder());
    _poll = [rel](float* progress) { return scene_loader().status(rel, progress); };
}

void Splash::_process(double dt) { frame(dt); }

void Splash::frame(double dt) {
    _t += dt;
    _stage_t += dt;
    progress_step(dt);
    cast_step();
    type_step();
}

void Splash::enter(std::string_view step) {
    _stage = std::string(step);
    _stage_t = 0.0;
    if (const SplashStage* s = MetaData::sp_stage(step)) _target = std::max(_target, static_cast<double>(s->a));
    write_labels();
}

void Splash::progress_step(double dt) {
    const SplashStage* st = MetaData::sp_stage(_stage);
    const double a = st ? st->a : 0.0, b = st ? st->b : 100.0;
    double real = a;
    if (!_loaded) {
        float f = 0.0f;
        const engine::LoadStatus s = _poll ? _poll(&f) : engine::LoadStatus::Failed;
        if (s == engine::LoadStatus::Loaded) {
            _loaded = true;
            scene_loader().fetch(target_scene + ".json");
            const std::string name = scene_name(target_scene);
            if (engine::SceneTree::has_scene(name))
                _packed = name;
            else
                engine::log_text("Splash: failed to load " + target_scene);
        } else if (s == engine::LoadStatus::Loading) {
            real = a + (b - a) * static_cast<double>(std::clamp(f, 0.0f, 1.0f));
        } else {
            // A failed load counts as loaded too, so the gate below opens and the steps run on to
            // "final", where the empty _packed makes finish_load() skip the switch.
            _loaded = true;
            engine::log_text("Splash: failed to load " + target_scene);
        }
    }
    if (!_done && _stage != "final") {
        const auto steps = seq(mode);
        const auto it = std::find(steps.begin(), steps.end(), _stage);
        const auto i = static_cast<size_t>(it - steps.begin());
        // Steps before the last two may pass without the load. In boot, i = 2 ("city") gives 4 < 5
        // and passes, while i = 3 ("units") gives 5 < 5 and has to wait for _loaded.
        const bool gate = _loaded || i + 2 < steps.size();
        if (_stage_t > min_time() && gate && i + 1 < steps.size()) {
            enter(steps[i + 1]);
            if (_stage == "final") finish_load();
        }
        real = std::max(real, a + (b - a) * std::clamp(_stage_t / (2.0 * min_time()), 0.0, 1.0));
    }
    if (mode == "deploy" && _switched && !_done) {
        ++_warm_frames;
        if (_warm_frames > WARM_FRAMES) done();
    }
    if (!_done) {
        // Taking the maximum keeps the target from falling when relabel() restarts the step clock.
        // The creep stops one percent short of the step's end.
        _target = std::max({_target, real, std::min(b - 1.0, _target + CREEP)});
        _shown += (_target - _shown) * SHOWN_EASE;
    } else {
        // Easing wins while the gap is wide, the fixed rate near the end. At 60 frames a second
        // the rate gives 0.2 a frame, so it takes over once the gap is under 2.5, and the bar
        // reaches 100 instead of just nearing it.
        _shown = std::max(_shown + (_target - _shown) * SHOWN_EASE, std::min(100.0, _shown + DONE_RATE * dt));
        if (_shown > CLOSE_AT && !_closing) close();
    }
    if (_pct) _pct->set_text(percent_text());
}

void Splash::finish_load() {
    engine::SceneTree* tree = get_tree();
    if (_packed.empty() || !tree) {
        done();
        return;
    }
    tree->change_scene(_packed);
    if (mode == "deploy")
        _switched = true;
    else
        done();
}

void Splash::done() {
    _done = true;
    _target = 100.0;
}

void Splash::close() {
    _closing = true;
    if (mode == "deploy")
        if (Sfx* s = find_service<Sfx>(get_tree(), "Sfx")) s->music("game");
    auto end = [this] {
        // Cleared before gone is emitted, so listeners already see active() as false. _faded then
        // keeps the destructor from clearing the flag again, when it may belong to another splash.
        g_active = false;
        _faded = true;
        gone.emit();
        queue_free();
    };
    if (!_root) {
        end();
        return;
    }
    auto tw = MetaUI::tween(_root);
    engine::ui_tween::alpha(*tw, _root, 0.0f, FADE, engine::Ease::Linear);
    tw->callback(end);
}

// The cast truncates, so 99.7 reads "99". Frames keep running during the fade, which lets the text
// still reach "100".
std::string Splash::percent_text() const { return std::to_string(static_cast<int>(_shown)); }

void Splash::build_queue() {
    std::vector<const CastRow*> people, units;
    for (const CastRow& r : MetaData::SP_CAST) people.push_back(&r);
    for (const CastRow& r : MetaData::SP_UNITS) units.push_back(&r);
    auto shuffle = [this](std::vector<const CastRow*>& v) {
        for (size_t i = v.size(); i > 1; --i) std::swap(v[i - 1], v[static_cast<size_t>(_rng.randi_range(0, static_cast<int>(i) - 1))]);
    };
    shuffle(people);
    shuffle(units);
    Save* save = find_service<Save>(get_tree(), "Save");
    const engine::Json last = save ? save->getv("cast_first", "") : engine::Json("");
    // If the person saved last time heads the list again, a rotation by one place moves them to
    // the end, so two splashes in a row open differently.
    if (people.size() > 1 && last.is_string() && people.front()->img == last.get<std::string>())
        std::rotate(people.begin(), people.begin() + 1, people.end());
    _queue = people;
    for (const CastRow* u : units) {
        // Positions start at 1, so a unit is never put ahead of the person at the front, whose
        // image name is saved below.
        const int at = _rng.randi_range(1, static_cast<int>(_queue.size()));
        _queue.insert(_queue.begin() + at, u);
    }
    if (save && !_queue.empty()) save->setv("cast_first", std::string(_queue.front()->img));
}

void Splash::cast_step() {
    if (_t < _next_at || _queue.empty()) return;
    const CastRow* row = _queue[static_cast<size_t>(_qi) % _queue.size()];
    ++_qi;
    std::vector<const TextRow*> lines = {&row->line};
    for (const TextRow& l : MetaData::sp_more(row->img)) lines.push_back(&l);
    const TextRow* line = lines[static_cast<size_t>(_rng.randi_range(0, static_cast<int>(lines.size()) - 1))];
    const std::string side = MetaData::sp_face(row->img) == "r" ? "l" : "r";
    const auto chars = static_cast<double>(engine::utf8_to_u32(tr(*line)).size());
    // The old card has to be retired before _cur is overwritten, because retire_card() finds the
    // node to animate there.
    retire_card();
    _cur = Card{row, side, line, _t};
    show_card();
    // For a line of 40 characters the card lasts 0.75 + 1.2 + 2.6 + 1.0 = 5.55 seconds.
    _next_at = _t + TYPE_DELAY + TYPE_PER_CHAR * chars + READ_TIME + READ_PER_CHAR * chars;
}

}  // namespace zk
