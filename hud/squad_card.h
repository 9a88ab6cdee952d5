#pragma once
// SquadCard: one police squad in the column along the right edge: a round portrait ringed by a
// health arc and the squad's key badge; expanded (open or hovered) also the squad's name, its
// stance (or the truck's status and time left), one pip per officer and its charges.
#include <string>

#include "engine/core/signal.h"
#include "engine/ui/control.h"
#include "hud/hud_style.h"

namespace zk {

class GameSim;
struct Squad;

class SquadCard : public engine::Control {
  public:
    SquadCard(Squad* squad, GameSim* sim);

    static constexpr float COLUMN_W = 280.0f, CARD_H = 80.0f, GAP = 10.0f;  // the column of cards
    // The column's scale for n cards at HUD scale z: z, or less when n cards would not fit in
    // avail_h screen pixels (the room between the top bar and the minimap).
    static float column_scale(int n, float avail_h, float z);

    Squad* sq;
    GameSim* sim;
    bool open = false;
    TexPtr portrait;

    engine::Signal<Squad*, bool> picked;  // squad, shift held

    bool expanded() const { return open || _hovered; }
    void _relayout();
    void retranslate();

    // Derived values, as drawn.
    int live() const;
    int count() const;
    bool selected() const;
    glm::vec4 accent() const;
    std::string status_line() const;
    static std::string portrait_path(const Squad& sq);
    static std::string stance_word(std::string_view stance);
    static std::string truck_word(std::string_view status);

    void _mouse_enter() override;
    void _mouse_exit() override;

  protected:
    void _draw(engine::Canvas& c) override;
    void _gui_input(engine::UiEvent& e) override;

  private:
    bool _hovered = false;
};

}  // namespace zk
