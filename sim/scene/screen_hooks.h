#pragma once
// Seams from the game scene to the screens drawn over it. The HUD (hud/) and the menus (meta/)
// are built on top of the game scene's classes, so the scene cannot name them: it reaches them
// through these hooks, which the game's start-up fills in. A hook left empty means the game
// package has no such screen, and the scene uses its fallback (no HUD; pausing flips the tree).
#include <functional>
#include <memory>

#include "engine/core/signal.h"
#include "engine/scene/canvas_layer.h"

namespace zk {

class GameSim;
class CameraRig;
class InputCtl;
class DistrictView;

// The battle HUD: a canvas layer the game scene root adds as its child "Hud".
class BattleHud : public engine::CanvasLayer {
public:
    using engine::CanvasLayer::CanvasLayer;
    // Builds the whole HUD for this battle; the district is the fallback one when the real one
    // is missing.
    virtual void setup(GameSim* sim, CameraRig* rig, InputCtl* input, DistrictView* district) = 0;
    virtual void refresh() = 0;
    virtual void update(double dt) = 0;
    engine::Signal<> pause_requested;
};

struct ScreenHooks {
    // Creates the battle HUD (empty: the battle runs without one).
    std::function<std::unique_ptr<BattleHud>()> make_hud;
    // The pause screen's class operations (all empty: no pause screen in the package).
    std::function<bool()> pause_is_open;
    std::function<void()> pause_open;   // main view, pauses the tree
    std::function<void()> pause_close;  // close_menu
    // Shows the game-over screen for the ended battle (empty: none).
    std::function<void(GameSim*)> show_game_over;

    static ScreenHooks& get();
};

}  // namespace zk
