#pragma once
// Intro: the first-start briefing (canvas layer 50, over the home and the armory), nine typed-out
// scenes of the President and the advisers with one order to pick, whose id is saved as
// "intro_choice" (the campaign's national meters add its deltas).
//
// - Waits while a splash covers the screen, fades in, then shows scene 0 after a short lead-in
//   (shorter for a replay).
// - Each scene types its line out; a press or Enter/Space completes it, the next one advances.
//   The choice scene cannot be left until an order is picked; the pick is answered by one of
//   the advisers after 0.9 s.
// - Continue on the last scene or the skip button saves "intro_seen", fades out and frees the
//   briefing. It emits nothing: the home watches it leave the tree.
// - Takes every pointer press and its keys (Escape included), so nothing below reacts.
// - Runs while the tree is paused. Missing pictures draw plain stand-ins (the loader logs each once).
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/scene/canvas_layer.h"
#include "meta/data/meta_data.h"

namespace zk::engine {
class Button;
class Control;
class Label;
struct UiEvent;
}  // namespace zk::engine

namespace zk {

class I18n;
class Sfx;

class Intro : public engine::CanvasLayer {
public:
    static constexpr int LAYER = 50;
    static constexpr double SHOW_AFTER = 0.05;     // seconds after the splash before fading in
    static constexpr double LEAD = 0.55, LEAD_REPLAY = 0.3;
    static constexpr double CPS_FA = 40.0, CPS_EN = 52.0;  // typed characters per second, at most
    static constexpr double VOICE_TAIL = 0.15;  // a spoken line's text completes this long after it
    static constexpr double REACT_DELAY = 0.9;
    static constexpr double FADE_IN = 0.8, FADE_OUT = 0.75;
    static constexpr double MUSIC_FADE = 2.6;
    static constexpr float TOP_H = 64.0f;  // presses above this line do not advance

    struct Music {
        std::string_view cue, loop;
        double vol;
    };
    static const Music MUSIC[4];
    static glm::vec4 tone(std::string_view t);
    static float slot_x(std::string_view slot);

    Intro();
    // The briefing's factory for the home (Home::intro_factory).
    static void install();

    bool replay = false;  // set before entering the tree
    int index = 0;
    const IntroChoice* chosen = nullptr;
    bool reacting = false;
    bool locked = false;
    bool closing = false;
    bool started = false;

    void advance();
    void pick(int i);
    void finish();

    // One frame of the briefing's own clock (tests call it through the tree).
    void frame(double dt);

    const IntroScene& scene() const { return MetaData::IN_SCENES[static_cast<size_t>(index)]; }
    bool choosing() const;
    bool type_done() const { return _type_done; }
    int shown_chars() const;  // typed so far (all when done)
    // The typing pace of the current line: the language's rate, slowed so that the text completes
    // with its voice line rather than long before it.
    double typing_cps() const { return _cps; }
    const std::string& typed_text() const { return _text; }
    std::string hint_text() const;
    std::string next_text() const;
    bool next_enabled() const;
    float next_alpha() const;
    const std::string& speaker() const { return _speaker; }
    std::string_view bg_name() const { return _bg; }
    // Figures on stage: character id -> (mood, slot).
    struct Figure {
        std::string mood, slot;
        engine::Control* box = nullptr;
        bool leaving = false;
    };
    const std::map<std::string, Figure>& figures() const { return _figs; }
    engine::Control* root() const { return _root; }
    engine::Control* ui_layer() const { return _ui; }
    engine::Button* next_button() const { return _next; }
    engine::Button* skip_button() const { return _skip; }
    const std::vector<engine::Button*>& cards() const { return _cards; }
    double wait() const { return _wait; }

protected:
    void _ready() override;
    void _process(double dt) override;

private:
    // Flow (intro.cpp).
    void lead_in(double dt);
    void render_scene();
    void start_typing(const std::string& text);
    void finish_type();
    void react();
    void set_music();
    void play_voice();
    void on_key(engine::UiEvent& e);
    void on_press(float css_y);  // a press at this height in design pixels
    void on_lang();
    std::string current_line() const;
    std::string_view mood_of(std::string_view who) const;
    I18n* i18n() const;
    Sfx* sfx() const;
    bool en() const;
    std::string tr(const TextRow& t) const;
    std::string ui(std::string_view key) const;

    // Screen (intro_view.cpp).
    void build_base();
    void build_ui();
    void labels();
    void pips();
    void draw_choices();
    void reveal_cards(bool animate);
    void set_chars(const std::vector<SceneFigure>& list, std::string_view speaker);
    void set_bg(std::string_view bg);
    void box_enter();
    void style_next();
    void set_face(std::string_view who, std::string_view mood);
    std::unique_ptr<engine::Control> card(size_t i, const IntroChoice& c);
    std::unique_ptr<engine::Control> figure_box(const std::string& id);
    void figure_mood(Figure& f, const std::string& id);
    void tint_figures();
    float stage_fig_h() const;
    void place_figure(engine::Control* box, std::string_view slot, float dx, float dy) const;

    std::string _text;
    double _type_t0 = 0.0;
    double _cps = CPS_FA;
    double _voice_len = 0.0;  // seconds of the current line's voice, 0 without one
    bool _type_done = true;
    double _t = 0.0, _wait = 0.0;
    double _react_at = -1.0;
    bool _ui_built = false;
    std::string _speaker;
    std::string _bg;
    std::map<std::string, Figure> _figs;

    engine::Control* _root = nullptr;
    engine::Control* _bg_layer = nullptr;
    engine::Control* _stage = nullptr;
    engine::Control* _ui = nullptr;
    engine::Control* _box = nullptr;
    engine::Control* _pips = nullptr;
    engine::Control* _grid = nullptr;
    engine::Control* _face = nullptr;
    engine::Label* _title = nullptr;
    engine::Label* _time = nullptr;
    engine::Label* _purpose = nullptr;
    engine::Label* _name = nullptr;
    engine::Label* _role = nullptr;
    engine::Label* _line = nullptr;
    engine::Label* _hint = nullptr;
    engine::Label* _count = nullptr;
    engine::Button* _next = nullptr;
    engine::Button* _skip = nullptr;
    std::vector<engine::Button*> _cards;
    std::string _face_who, _face_mood;
    glm::vec2 _box_pos{0.0f};
};

}  // namespace zk
