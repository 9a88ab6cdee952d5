#pragma once
// Pause: the overlay that pauses a battle and holds the game's settings (canvas layer 90).
//
// - Views: "main" (resume, settings, controls, restart, quit), "settings", "controls" and
//   "confirm". In a battle it opens in the main view and pauses the tree; the home screen opens
//   it straight into one view ("solo"), usually with the option "quiet", which leaves the
//   tree's pause state alone. Back and Escape then close a solo overlay instead of returning to
//   the main view.
// - At most one overlay exists; open() while one is open hands back that one unchanged.
// - Built in code from the kit in the current language, rebuilt whole on a language change
//   and after every setting that changes what is shown.
// - Keys (before the interface): Escape resumes or goes back, Up/W and Down/S move the focus
//   ring with wrap-around, Enter, keypad Enter and Space press the focused item.
// - The current scene may implement PauseScene to feed the status tiles and to take over quit
//   and restart; otherwise the campaign's scene changes run.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/signal.h"
#include "engine/scene/canvas_layer.h"
#include "engine/ui/ui_event.h"
#include "meta/data/text_pair.h"

namespace zk::engine {
class Button;
class Control;
class SceneTree;
class VBoxContainer;
}  // namespace zk::engine

namespace zk {

class I18n;
class Save;
class Sfx;

// Optional methods the pause overlay looks for on the current scene.
class PauseScene {
public:
    virtual ~PauseScene() = default;
    // Time left, units, protesters, as shown.
    virtual std::vector<std::string> pause_stats() { return {}; }
    // True when the scene carried out the quit (restart) itself.
    virtual bool on_pause_quit() { return false; }
    virtual bool on_pause_restart() { return false; }
};

// What the opener of the overlay may ask for.
struct PauseOptions {
    bool quiet = false;              // opening does not pause, closing does not unpause
    std::function<void()> on_intro;  // solo settings: adds the Story section
    TextPair msg;                    // replaces the confirmation's message when not empty
    std::function<void()> on_yes;    // replaces the confirmation's own action
};

class Pause : public engine::CanvasLayer {
public:
    static constexpr int LAYER = 90;
    static constexpr float PANEL_W = 470.0f;
    static constexpr float TIGHT_BELOW = 600.0f;  // root height under which the layout is tight
    static constexpr float CAP_FRAC = 0.84f;

    using Options = PauseOptions;

    Pause(std::string view, Options opts);
    ~Pause() override;

    // Opens the overlay under tree's root (the main tree when null); an open one is returned
    // unchanged. nullptr without a tree.
    static Pause* open(const std::string& v = "", Options o = {}, engine::SceneTree* tree = nullptr);
    static bool is_open();
    static void close_menu();
    static Pause* instance();

    // Emitted once when the overlay closes (by close(), close_menu() or a confirmed action).
    engine::Signal<> closed;

    void go(const std::string& v);
    void ask(const std::string& k);
    void back();
    void close();

    const std::string& view() const { return _view; }
    bool solo() const { return _solo; }
    const std::string& confirm_for() const { return _confirm_for; }
    int focus() const { return _focus; }
    bool tight() const { return _tight; }
    const Options& opts() const { return _opts; }
    const std::vector<engine::Button*>& ring() const { return _ring; }
    engine::Control* root() const { return _root; }
    engine::Control* panel() const { return _panel; }
    float panel_width() const { return _panel_w; }

    // Moves the focus by step around the ring; presses the focused item.
    void move_focus(int step);
    void press_focused();
    void key_input(engine::UiEvent& e);
    // Builds the current view again (language changes, settings that change what is shown).
    void rebuild();

protected:
    void _enter_tree() override;
    void _ready() override;

private:
    // Views (pause_views.cpp).
    void build_main(engine::VBoxContainer* body);
    void build_settings(engine::VBoxContainer* body);
    void build_controls(engine::VBoxContainer* body);
    void build_confirm(engine::VBoxContainer* body);
    void add_back(engine::VBoxContainer* body);
    std::unique_ptr<engine::Control> header();
    std::unique_ptr<engine::Control> status_tiles();
    std::unique_ptr<engine::Control> footer();

    void build();
    void add_to_ring(engine::Button* b, std::function<void()> action);
    void apply_focus();
    void yes();
    void play(const char* sound, double vol);
    std::string tr(const std::string& fa, const std::string& en) const;
    bool en() const;
    I18n* i18n() const;
    Save* save() const;
    Sfx* sfx() const;
    PauseScene* scene() const;

    std::string _view = "main";
    Options _opts;
    bool _solo = false;
    std::string _confirm_for = "exit";
    int _focus = 0;
    bool _tight = false;
    bool _closed = false;
    float _panel_w = PANEL_W;
    std::vector<engine::Button*> _ring;
    engine::Control* _root = nullptr;
    engine::Control* _content = nullptr;
    engine::Control* _panel = nullptr;
};

}  // namespace zk
