#pragma once
// Splash: the loading screen (canvas layer 100, over everything), shown at start-up (mode
// "boot", into the home scene) and whenever a stage starts ("deploy", into the game scene).
//
// - It loads the target scene's file on the loader thread and walks its mode's fixed steps
//   with a progress bar: every step lasts more than the mode's minimum time, the step before
//   "final" also waits for the load, and time alone fills a step in twice its minimum. Entering
//   "final" switches the tree to the target underneath the splash (boot: done at once; deploy:
//   done in the ninth frame from the switch request, so the new scene's first frames stay
//   hidden). A failed load logs "Splash: failed to load <path>" and switches nothing.
// - Once done the bar runs to 100 %, the splash fades out in 0.9 s, emits `gone` and frees
//   itself. It goes directly under the tree's root so it outlives the scene switch.
// - Meanwhile a rotating cast of characters says typed-out lines, and a tip is shown.
// - It covers the window and takes every pointer press; it runs while the tree is paused.
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/rng.h"
#include "engine/core/signal.h"
#include "engine/res/background_loader.h"
#include "engine/scene/canvas_layer.h"
#include "meta/data/meta_data.h"

namespace zk::engine {
class Control;
class Label;
class PanelContainer;
}  // namespace zk::engine

namespace zk {

class Campaign;
class I18n;

class Splash : public engine::CanvasLayer {
public:
    static constexpr int LAYER = 100;
    static constexpr double BOOT_MIN = 0.45, DEPLOY_MIN = 0.3;  // minimum seconds of a step
    static constexpr int WARM_FRAMES = 8;                       // deploy: frames after the switch
    static constexpr double FADE = 0.9;
    static constexpr double FIRST_CARD = 0.3;

    // Polls the target's load: the status, and the progress 0..1 while loading.
    using LoadPoll = std::function<engine::LoadStatus(float* progress)>;

    explicit Splash(std::string p_mode = "boot", std::string p_target = "scenes/home");
    ~Splash() override;

    std::string mode;          // "boot" or "deploy"
    std::string target_scene;  // the scene path to load and switch to
    // True from a splash's start until its fade-out has ended.
    static bool active();

    // The loading is finished: the bar runs to 100 % and the splash closes.
    void done();
    engine::Signal<> gone;

    // The fa/EN switch: the splash's own look, or the home header's (home true).
    static std::unique_ptr<engine::PanelContainer> lang_switch(bool home = false);
    // The root of the scene "splash": opened as the current scene, it starts a boot splash
    // under the tree's root, which survives the switch it makes.
    static std::unique_ptr<Splash> as_scene();
    // Makes the campaign start stages (and the start scene the game) through the splash.
    static void install(Campaign& campaign);

    static std::span<const std::string_view> seq(std::string_view mode);
    double min_time() const { return mode == "deploy" ? DEPLOY_MIN : BOOT_MIN; }

    // Tests replace the loader and the generator before the splash enters the tree.
    void set_load_poll(LoadPoll poll) { _poll = std::move(poll); }
    engine::Rng& rng() { return _rng; }

    // One frame: the progress step, then the cast step.
    void frame(double dt);

    double shown() const { return _shown; }
    double target() const { return _target; }
    const std::string& stage() const { return _stage; }
    double stage_time() const { return _stage_t; }
    bool loaded() const { return _loaded; }
    bool switched() const { return _switched; }
    bool is_done() const { return _done; }
    bool closing() const { return _closing; }
    const TextRow& tip() const { return *_tip; }
    const std::vector<const CastRow*>& queue() const { return _queue; }
    int cards_shown() const { return _qi; }
    const CastRow* card_row() const { return _cur.row; }
    const engine::Control* bar() const { return _bar; }
    const std::string& card_side() const { return _cur.side; }
    const TextRow* card_line() const { return _cur.line; }
    engine::Control* root() const { return _root; }
    std::string percent_text() const;
    std::string counter_text() const;

protected:
    void _ready() override;
    void _process(double dt) override;

private:
    struct Card {
        const CastRow* row = nullptr;
        std::string side;
        const TextRow* line = nullptr;
        double t0 = 0.0;
        engine::Control* node = nullptr;
        engine::Control* panel = nullptr;
        engine::Label* text = nullptr;
    };

    // Loading and progress (splash.cpp).
    void enter(std::string_view step);
    void progress_step(double dt);
    void finish_load();
    void close();
    void build_queue();
    void cast_step();
    void start_load();

    // Screen (splash_view.cpp).
    void build();
    void build_texts();
    void relabel();
    void show_card();
    void retire_card();
    void type_step();
    std::unique_ptr<engine::Control> speech(const Card& c);
    void write_labels();
    std::unique_ptr<engine::Control> title_lockup();
    std::unique_ptr<engine::Control> loader();
    float vw(float p) const;
    float vh(float p) const;
    I18n* i18n() const;
    bool en() const;
    std::string tr(const TextRow& t) const;

    LoadPoll _poll;
    engine::Rng _rng;
    std::string _packed;  // the loaded scene's name; empty after a failed load
    double _shown = 0.0, _target = 0.0, _stage_t = 0.0, _t = 0.0;
    std::string _stage;
    bool _loaded = false, _switched = false, _done = false, _closing = false;
    bool _started = false, _faded = false;
    bool _scene_stub = false;
    int _warm_frames = 0;
    std::vector<const CastRow*> _queue;
    int _qi = 0;
    Card _cur;
    double _next_at = FIRST_CARD;
    const TextRow* _tip = nullptr;

    engine::Control* _root = nullptr;
    engine::Control* _texts = nullptr;  // everything relabel rebuilds
    engine::Control* _cast = nullptr;
    engine::Label* _pct = nullptr;
    engine::Control* _bar = nullptr;
    engine::Label* _counter = nullptr;
    engine::Label* _step_label = nullptr;
};

}  // namespace zk
