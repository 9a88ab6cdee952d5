// The briefing's flow: lead-in, scenes, typing, the pick and its reaction, finishing, input and
// the language switch. The picture is built in intro_view.cpp.
#include "meta/intro.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/scene_tree.h"
#include "engine/text/text_layout.h"
#include "engine/ui/button.h"
#include "engine/ui/control.h"
#include "engine/ui/label.h"
#include "engine/ui/ui_event.h"
#include "engine/ui/ui_tweens.h"
#include "engine/ui/viewport.h"
#include "meta/home.h"
#include "meta/meta_ui.h"
#include "meta/splash.h"
#include "services/i18n.h"
#include "services/save.h"
#include "services/service_lookup.h"
#include "services/sfx.h"

namespace zk {

// Runs the briefing as a small state machine driven by the clock in frame. A lead-in builds the
// interface and sets started; render_scene then sets up each scene and starts typing, and advance
// either completes the line or moves on. In a scene with choices, pick records the order and sets
// _react_at, and frame later calls react, which types the answer within the same scene. The flags
// locked, reacting, chosen and closing decide which input counts at each moment. Every ending goes
// through finish, which runs once, saves, fades out and leaves the tree.
const Intro::Music Intro::MUSIC[4] = {
    {"t1", "music_tension_1@menu", 0.5},
    {"t2", "music_tension_2@menu", 0.55},
    {"t3", "music_tension_3@menu", 0.6},
    {"calm", "music_loop", 0.5},
};

glm::vec4 Intro::tone(std::string_view t) {
    if (t == "mid") return MetaUI::hex("#6fb7d8");
    if (t == "hot") return MetaUI::hex("#e7b25a");
    return MetaUI::hex("#2ed3b0");
}

// The two sides mirror each other around 0.5, and an unknown slot falls back to the centre.
float Intro::slot_x(std::string_view slot) {
    if (slot == "left") return 0.27f;
    if (slot == "right") return 0.73f;
    return 0.5f;
}

Intro::Intro() : CanvasLayer(LAYER, "Intro") { set_process_mode(engine::ProcessMode::Always); }

void Intro::install() {
    Home::intro_factory = [](bool replay) -> std::unique_ptr<engine::Node> {
        auto i = std::make_unique<Intro>();
        i->replay = replay;
        return i;
    };
}

I18n* Intro::i18n() const { return find_service<I18n>(get_tree(), "I18n"); }
Sfx* Intro::sfx() const { return find_service<Sfx>(get_tree(), "Sfx"); }

bool Intro::en() const {
    const I18n* i = i18n();
    return i && i->is_en();
}

// Falls back to the Persian text when the English one is empty, so a row without a translation
// still shows something.
std::string Intro::tr(const TextRow& t) const { return std::string(en() && !t.en.empty() ? t.en : t.fa); }

// An unknown key is returned as its own text.
std::string Intro::ui(std::string_view key) const {
    const TextRow* t = MetaData::ui_text(key);
    return t ? tr(*t) : std::string(key);
}

void Intro::_ready() {
    set_layer(LAYER);
    // The home's scene path hands the flag over as node meta.
    if (has_meta("replay") && get_meta("replay").is_boolean()) replay = get_meta("replay").get<bool>();
    build_base();
    // Starts fully transparent; lead_in fades the root in once the splash is gone.
    _root->set_modulate({1, 1, 1, 0});
    if (Sfx* s = sfx()) s->set_loop("music_loop", 0.0, 1.5);
    if (I18n* i = i18n()) i->lang_changed.connect(*this, [this](const std::string&) { on_lang(); });
    if (engine::Viewport* v = _root->viewport()) {
        // Keys come before the interface so the home below never sees them.
        v->add_early_input(this, [this](engine::UiEvent& e) { on_key(e); });
        // Touches reach no control, so a finger press is taken here.
        v->add_unhandled_input(this, [this](engine::UiEvent& e) {
            if (e.kind != engine::UiEventKind::Touch || !e.pressed || e.handled || !_root) return;
            e.handled = true;
            // Touch positions are divided by the root's scale to get design pixels: at scale 2 a
            // touch at 100 counts as 50, which is above TOP_H and does not advance. The lower
            // bound avoids a division by zero.
            on_press(e.pos.y / std::max(0.001f, _root->scale().y));
        });
    }
    _root->gui_input.connect(*this, [this](engine::UiEvent& e) {
        if (!e.is_press()) return;
        e.handled = true;
        on_press(e.pos.y);
    });
}

void Intro::_process(double dt) { frame(dt); }

void Intro::frame(double dt) {
    _t += dt;
    if (!started) {
        lead_in(dt);
        return;
    }
    // The reaction is handled before the typing, so its first frame already shows the new line
    // from zero characters. Clearing _react_at first makes it fire once and lets finish_type
    // unlock the reaction's line.
    if (_react_at >= 0.0 && _t >= _react_at) {
        _react_at = -1.0;
        react();
    }
    if (!_type_done && _line) {
        const int n = shown_chars();
        _line->set_visible_characters(n);
        if (n >= static_cast<int>(engine::utf8_to_u32(_text).size())) finish_type();
    }
}

void Intro::lead_in(double dt) {
    if (Splash::active()) return;
    const double before = _wait;
    _wait += dt;
    // True only in the frame that crosses the threshold, so the fade starts once. A single long
    // frame, say 0.6 s, can pass this and the lead below together.
    if (before <= SHOW_AFTER && _wait > SHOW_AFTER) {
        auto tw = MetaUI::tween(_root);
        engine::ui_tween::alpha(*tw, _root, 1.0f, FADE_IN);
        build_ui();
    }
    if (_wait > (replay ? LEAD_REPLAY : LEAD)) {
        if (!_ui_built) build_ui();
        started = true;
        render_scene();
    }
}

int Intro::shown_chars() const {
    // Counts code points rather than bytes, since a Persian letter takes two bytes in UTF-8. At 40
    // characters per second, 0.5 s after the start gives 20.
    const int n = static_cast<int>(engine::utf8_to_u32(_text).size());
    if (_type_done) return n;
    return std::clamp(static_cast<int>(std::floor((_t - _type_t0) * _cps)), 0, n);
}

// The chosen order is never cleared when scenes change, so this stays false for the rest of the
// briefing once a pick is made.
bool Intro::choosing() const { return !scene().choices.empty() && !chosen && !reacting; }

std::string_view Intro::mood_of(std::string_view who) const {
    if (reacting && chosen) return chosen->react.mood;
    for (const SceneFigure& f : scene().chars)
        if (f.id == who) return f.mood;
    return {};
}

std::string Intro::current_line() const {
    if (reacting && chosen) return tr(chosen->react.text);
    return tr(scene().text);
}

void Intro::render_scene() {
    locked = true;
    reacting = false;
    const IntroScene& s = scene();
    set_bg(s.bg);
    set_chars(std::vector<SceneFigure>(s.chars.begin(), s.chars.end()), s.speaker);
    labels();
    box_enter();
    set_music();
    // The voice has to start before the typing, because start_typing takes its pace from the
    // _voice_len set here.
    play_voice();
    start_typing(current_line());
}

// Replaces the figures, labels, voice and line but keeps the scene's index, background and music.
// The next advance therefore continues from the choice scene.
void Intro::react() {
    if (!chosen || closing) return;
    reacting = true;
    set_chars({{"president", "listening", "left"}, {chosen->react.who, chosen->react.mood, "right"}},
              chosen->react.who);
    labels();
    play_voice();
    box_enter();
    start_typing(current_line());
}

void Intro::set_music() {
    Sfx* s = sfx();
    if (!s) return;
    // Sets all four loops each time: the one matching the scene's cue rises to its volume and the
    // others fade to 0, which makes a crossfade. With music off, all of them go to 0.
    for (const Music& m : MUSIC) s->set_loop(m.loop, s->music_on() && m.cue == scene().music ? m.vol : 0.0, MUSIC_FADE);
}

void Intro::play_voice() {
    // Cleared first so that, without a sound service, the previous line's length cannot slow the
    // next one.
    _voice_len = 0.0;
    Sfx* s = sfx();
    if (!s) return;
    const std::string lang = en() ? "en" : "fa";
    if (reacting && chosen)
        s->voice("vo/r_" + std::string(chosen->id) + "_" + lang);
    else
        s->voice("vo/s" + std::to_string(index) + "_" + lang);
    _voice_len = s->voice_length();
}

void Intro::start_typing(const std::string& text) {
    _text = text;
    // Typed no faster than the language's rate, and no faster than the line is spoken (muted or
    // without a recording, only the rate counts).
    const double n = static_cast<double>(engine::utf8_to_u32(text).size());
    _cps = en() ? CPS_EN : CPS_FA;
    // An English line of 104 characters with a voice of 3.85 s gets 104 / (3.85 + 0.15) = 26 per
    // second instead of 52, and so completes after 4 s.
    if (_voice_len > 0.0) _cps = std::min(_cps, n / (_voice_len + VOICE_TAIL));
    _type_t0 = _t;
    _type_done = false;
    locked = true;
    if (_line) {
        _line->set_text(text);
        _line->set_visible_characters(0);
    }
    style_next();
}

void Intro::finish_type() {
    if (_type_done) return;
    _type_done = true;
    if (_line) _line->set_visible_characters(-1);
    // After a pick the cards stay locked until the reaction starts.
    if (!(chosen && !reacting && _react_at >= 0.0)) locked = false;
    style_next();
    reveal_cards(true);
}

void Intro::advance() {
    if (closing || !started) return;
    if (!_type_done) {
        finish_type();
        return;
    }
    if (locked || choosing()) return;
    if (Sfx* s = sfx()) s->play("ui_click", 0.35);
    if (scene().final) {
        finish();
        return;
    }
    // Guards the increment below, since scene() indexes the table without a bounds check.
    if (index + 1 >= static_cast<int>(MetaData::IN_SCENES.size())) {
        finish();
        return;
    }
    ++index;
    render_scene();
}

void Intro::pick(int i) {
    const IntroScene& s = scene();
    if (!started || s.choices.empty() || chosen || closing || reacting) return;
    if (i < 0 || i >= static_cast<int>(s.choices.size())) return;
    // Completes the line while chosen is still null, then the lock below holds input until the
    // reaction has been typed.
    if (!_type_done) finish_type();
    chosen = &s.choices[static_cast<size_t>(i)];
    if (Sfx* x = sfx()) {
        x->stop_voice();
        x->play("ui_command_confirm", 0.5);
    }
    // Saved at the pick rather than at the end, so skipping afterwards still keeps the order.
    if (Save* sv = find_service<Save>(get_tree(), "Save")) sv->setv("intro_choice", std::string(chosen->id));
    draw_choices();
    reveal_cards(false);
    labels();
    locked = true;
    _react_at = _t + REACT_DELAY;
}

void Intro::finish() {
    if (closing) return;
    closing = true;
    _react_at = -1.0;
    if (Save* sv = find_service<Save>(get_tree(), "Save")) sv->setv("intro_seen", true);
    if (Sfx* s = sfx()) {
        s->stop_voice();
        for (const Music& m : MUSIC) s->set_loop(m.loop, 0.0, MUSIC_FADE);
        // Must follow the loop above, which also fades out music_loop because the calm cue uses
        // it; this raises it again for the home.
        if (s->music_on()) s->set_loop("music_loop", Sfx::MENU_MUSIC_VOL, 2.2);
    }
    auto tw = MetaUI::tween(_root);
    engine::ui_tween::alpha(*tw, _root, 0.0f, FADE_OUT);
    tw->callback([this] {
        // Opened as a scene of its own (--scene=intro) it leads on to the home instead of an empty window.
        engine::SceneTree* tree = get_tree();
        if (tree && tree->current_scene() == this && tree->change_scene("home")) return;
        queue_free();
    });
}

void Intro::on_key(engine::UiEvent& e) {
    if (e.kind != engine::UiEventKind::Key || !e.pressed || e.handled || !started || closing) return;
    switch (e.key) {
        case engine::KEY_ENTER:
        case engine::KEY_KP_ENTER:
        case engine::KEY_SPACE: advance(); break;
        case '1':
        case '2':
        // Keys 1 to 3 become indices 0 to 2, and pick ignores an index beyond the scene's choices.
        case '3': pick(e.key - '1'); break;
        // Escape does nothing here but is still marked handled below, while keys in the default
        // case pass on untouched.
        case engine::KEY_ESCAPE: break;
        default: return;
    }
    e.handled = true;
}

void Intro::on_press(float css_y) {
    if (css_y < TOP_H) return;
    advance();
}

void Intro::on_lang() {
    if (closing) return;
    if (!started) {
        // During the lead-in only the interface (the skip button) is up: relabel it.
        if (_ui_built) build_ui();
        return;
    }
    const bool typing = !_type_done;
    // The line is completed first, so after a switch the new text appears whole instead of being
    // typed again.
    if (typing) finish_type();
    build_ui();
    labels();
    draw_choices();
    reveal_cards(false);
    _text = current_line();
    if (_line) {
        _line->set_text(_text);
        _line->set_visible_characters(-1);
    }
    // Restarts the voice in the new language; its length no longer affects the pace, as typing is
    // already done.
    play_voice();
}

std::string Intro::hint_text() const {
    if (!scene().choices.empty() && !chosen) return ui("hintChoose");
    if (scene().final) return ui("hintDone");
    return ui(MetaUI::is_touch() ? "hintTap" : "hintKeys");
}

std::string Intro::next_text() const { return ui(scene().final ? "enter" : "next"); }

bool Intro::next_enabled() const { return !choosing(); }

// Hidden while an order must be picked, dimmed to 0.35 while the line types, and full once it is
// complete.
float Intro::next_alpha() const {
    if (!next_enabled()) return 0.0f;
    return _type_done ? 1.0f : 0.35f;
}

}  // namespace zk
