#pragma once
// TopBar: the status strip along the top of the battle screen. From left to right: the threat
// badge, the anger, fear and fallout meters, the countdown dial, the protester and officer
// counters and the music, sound and pause buttons. It draws everything itself from the
// simulation's fields; its static parts (wings, tiles, dial body) go into a background picture
// rendered at twice the resolution after a layout or a change of the crowd phase.
#include <string>
#include <vector>

#include "engine/core/signal.h"
#include "engine/ui/button.h"
#include "engine/ui/control.h"
#include "engine/ui/sub_viewport.h"
#include "hud/hud_style.h"

namespace zk {

class GameSim;

class TopBar : public engine::Control {
  public:
    static constexpr float H = 92.0f;
    static constexpr float WING_Y = 6.0f;
    static constexpr float WING_H = 58.0f;
    static constexpr float CORE = 92.0f;
    static constexpr float BG_PAD = 20.0f;

    struct Region {
        engine::Rect2 r;
        std::string key;  // Persian tooltip key
    };

    TopBar();

    float W = 1015.0f;
    GameSim* sim = nullptr;
    bool muted = false;
    bool music_off = false;

    engine::Signal<> pause_pressed;
    engine::Signal<> mute_pressed;
    engine::Signal<> music_pressed;

    // Lays the bar out again (widths follow the language) and redraws it and its buttons.
    void refresh();
    // The tooltip for a point of the bar: the first hit region holding it, translated; "" outside.
    std::string tooltip_at(glm::vec2 p) const;
    const std::vector<Region>& regions() const { return _regions; }
    engine::Button* button(int i) const { return _btns[i]; }
    float left_wing() const { return _left_w; }
    float right_start() const { return _right_x; }
    int background_phase() const { return _bg_phase; }
    double blink = 0.0;  // seconds of frame time while processing

    // Threat level 1..4 and the texts the bar shows, for tests.
    int threat_level() const;
    static std::string clock_text(double left);
    // The dial's caption stays inside the ring: its size, 8 or smaller for a wide text.
    static constexpr float CAPTION_W = 52.0f;  // the ring's inner width at the caption's height
    static float caption_size(std::string_view text);
    static glm::vec4 scale_color(const std::vector<std::pair<float, glm::vec4>>& stops, float t);

  protected:
    void _draw(engine::Canvas& c) override;
    void _gui_input(engine::UiEvent& e) override;
    void _process(double dt) override;

  private:
    void draw_background(engine::Canvas& c);
    void draw_counters(engine::Canvas& c);
    void draw_dial(engine::Canvas& c);
    void draw_meters(engine::Canvas& c);
    void draw_meter(engine::Canvas& c, glm::vec2 p, int row, double value);
    void draw_threat(engine::Canvas& c, glm::vec2 p);
    void request_background();

    std::vector<Region> _regions;
    engine::Button* _btns[3] = {nullptr, nullptr, nullptr};
    float _left_w = 0.0f, _right_x = 0.0f, _right_w = 0.0f, _prot_w = 0.0f, _off_w = 64.0f;
    engine::SubViewport* _bg_vp = nullptr;
    engine::Control* _bg_draw = nullptr;
    int _bg_phase = -1;
    std::vector<glm::vec2> _pts;
    std::vector<glm::vec4> _cols;
};

}  // namespace zk
