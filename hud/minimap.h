#pragma once
// Minimap: the round map in the bottom-right corner, turned with the game camera: its centre
// is the camera's look-at point and its up is the camera's forward direction on the ground.
// Over the district picture it draws clouds, the camera footprint, the sites, every protester
// and officer, the water-cannon truck, squad numbers and a centre marker. A left click pans the
// camera there; a right click with squads selected orders them to move there.
#include <string>
#include <vector>

#include "engine/ui/control.h"
#include "hud/hud_camera.h"
#include "hud/hud_style.h"

namespace zk {

class GameSim;

// What the minimap needs of the district: its picture and the ground rectangle it covers.
struct MinimapSource {
    GroundRect rect;
    engine::Image image;  // empty: no picture
};

class Minimap : public engine::Control {
  public:
    static constexpr float MM_PX = 210.0f;
    static constexpr float MM_R = 40.0f;
    static constexpr float WRAP = 246.0f;
    static constexpr float S = (MM_PX / 2.0f) / MM_R;  // pixels per metre
    static constexpr float RIM = MM_PX / 2.0f;

    Minimap();

    GameSim* sim = nullptr;
    HudCamera* rig = nullptr;
    TexPtr map_tex;
    GroundRect map_rect{-52, -64, 104, 140};
    TexPtr ring;

    // source may be null (no district picture).
    void setup(GameSim* s, HudCamera* r, const MinimapSource* source);
    glm::vec2 to_mm(V2 p) const;
    V2 to_world(glm::vec2 m) const;
    static bool inside(glm::vec2 m, float pad);
    // What a press at m does: false when it is not taken (outside the disc or another button).
    bool press(glm::vec2 m, int button);
    // Markers drawn by the last draw, for tests.
    int drawn_protesters = 0;
    int drawn_officers = 0;

  protected:
    void _draw(engine::Canvas& c) override;
    void _gui_input(engine::UiEvent& e) override;

  private:
    struct SiteMark {
        glm::vec2 m;
        std::string id;
    };
    std::vector<glm::vec2> _rim, _uv, _pts, _foot;
    std::vector<glm::vec4> _cols;
    std::vector<SiteMark> _marks;
};

}  // namespace zk
