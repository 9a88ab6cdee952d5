#pragma once
// GameOver: the end-of-stage screen (canvas layer 20, over the HUD, under the pause menu).
//
// show_result records the result in the campaign at once, then lays a dim overlay over the
// battle with a heading, one line and the "Again" button, which restarts the stage. The tree is
// not paused: the battle keeps running behind the screen, which goes away with the battle
// scene. A language change rebuilds it; the recorded result is not touched again.
#include <string>

#include "engine/core/json.h"
#include "engine/scene/canvas_layer.h"

namespace zk::engine {
class Button;
class Control;
class Label;
class SceneTree;
}  // namespace zk::engine

namespace zk {

class GameSim;
struct BattleResult;

class GameOver : public engine::CanvasLayer {
public:
    static constexpr int LAYER = 20;

    GameOver(bool p_win, std::string p_site_name);

    // Records result (keys "sites", "hold", "calm"; a missing "hold" comes from the outcome)
    // for the current stage and shows the screen under the current scene (the tree's root when
    // there is none; the main tree when tree is null). nullptr without a tree.
    static GameOver* show_result(bool p_win, const std::string& p_site_name = "",
                                 const engine::Json& result = engine::Json::object(),
                                 engine::SceneTree* tree = nullptr);
    // The same for an ended battle: its outcome, the site that fell and its result record.
    static GameOver* show_for(const GameSim& sim, engine::SceneTree* tree = nullptr);
    static engine::Json result_json(const BattleResult& r);

    bool win = true;
    std::string site_name;  // Persian name of the site that fell; empty on a win

    std::string heading_text() const;
    std::string line_text() const;
    engine::Control* root() const { return _root; }
    engine::Label* heading() const { return _heading; }
    engine::Button* again() const { return _again; }
    // What "Again" does.
    void restart();

protected:
    void _ready() override;

private:
    void build();
    bool en() const;

    engine::Control* _root = nullptr;
    engine::Control* _content = nullptr;
    engine::Label* _heading = nullptr;
    engine::Button* _again = nullptr;
};

}  // namespace zk
