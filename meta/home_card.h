#pragma once
// HomeCard: the stage card on the right of the home screen. Static builders without state: the
// home asks for a new card whenever the selection changes or the screen is rebuilt.
//
// - The card shows the stage's number and status, a picture with its city, medals and grid
//   reference, the brief, the three objectives with the best result so far, the time, site and
//   crowd figures, the equipment the stage hands out, the difficulty and the start button.
// - figures() is everything the card shows as numbers and texts, read from the campaign, so the
//   rules can be checked without drawing.
// - Missing pictures of the game package: each falls back to a plain drawing (or a line icon),
//   with the loader's one log line per missing file.
#include <array>
#include <memory>
#include <string>

#include <glm/vec4.hpp>

#include "meta/data/text_pair.h"

namespace zk::engine {
class Button;
class CanvasMaterial;
class Control;
class Texture;
}  // namespace zk::engine

namespace zk {

class Campaign;
class Home;

class HomeCard {
public:
    static const glm::vec4 G;   // gold of empty equipment counts
    static const glm::vec4 TX;  // the card's text colour
    static constexpr const char* C = "assets/ui/cine/%s.webp";
    static constexpr float SHORT_H = 640.0f;  // CSS height at or under which the brief is left out
    static constexpr float HERO_MIN = 84.0f, HERO_MAX = 250.0f;
    static constexpr float BTN_H = 50.0f;
    static constexpr double SHEEN_PERIOD = 3.2;

    struct Objective {
        std::string key;  // "sites", "hold" or "calm"
        TextPair title;
        int val = 0, mx = 1;
        bool met = false;
        float p = 0.0f;  // share of the ring drawn
    };
    struct Tile {
        std::string pic;
        int n = 0;
        TextPair tip;
    };
    struct Figures {
        int id = 1;
        bool locked = false, done = false;
        int stars = 0;
        TextPair status;  // the tag
        std::array<Objective, 3> objectives;
        int time = 0, sites = 0, crowd = 0, diff = 1;
        std::array<Tile, 7> tiles;
        std::string grid;  // the hero's grid reference
    };

    // What the card of stage id shows.
    static Figures figures(const Campaign& c, int id);
    // "SECTOR G2 | GRID 0857-0131" for the map position (857, 131).
    static std::string grid_ref(int x, int y);
    // Fill and outline colours of difficulty bar i (0..4) for difficulty diff.
    static std::pair<glm::vec4, glm::vec4> diff_bar(int i, int diff);
    // The objective pictures by key; the brief sheet uses them too.
    static std::string obj_ic(const std::string& key);

    // The card of stage id: a control that stops the mouse, laid out left to right, meant to
    // fill the home's card box.
    static std::unique_ptr<engine::Control> build(int id, Home* home);
    static std::unique_ptr<engine::Button> start_button(int id, bool locked, bool done, Home* home);

    // A card picture by name, or nullptr when the package lacks it.
    static std::shared_ptr<engine::Texture> pic(const std::string& name);
    // The picture, or the line icon standing in for it.
    static std::shared_ptr<engine::Texture> pic_or_icon(const std::string& name, glm::vec4 col, int px);
    // The shared luminance-grey material (0.299 R + 0.587 G + 0.114 B, alpha kept).
    static const std::shared_ptr<engine::CanvasMaterial>& gray();
};

}  // namespace zk
