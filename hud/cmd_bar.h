#pragma once
// CmdBar: the strip of fifteen command buttons along the bottom of the battle screen, in four
// groups (all squads, stances, abilities, formations) laid out from right to left in both
// languages. It stops the mouse, so taps between buttons never reach the battlefield.
#include <vector>

#include "engine/ui/control.h"
#include "hud/cmd_button.h"

namespace zk {

struct Squad;

class CmdBar : public engine::Control {
  public:
    struct Command {
        const char* group;
        const char* key;
        const char* tip_fa;
    };
    // The commands in bar order.
    static const std::vector<Command>& commands();

    CmdBar();

    std::vector<std::vector<CmdButton*>> groups;
    float bs = 50.0f;

    // Makes the fifteen buttons (icons from the command icon map) and returns them in bar order.
    std::vector<CmdButton*> build();
    float width_for(float b) const;
    void lay_out(float b);
    // Sets every button's disabled flag, glow and badge from the selected squads: only foot
    // squads (not the water-cannon vehicle) count.
    void apply_selection(const std::vector<Squad*>& selected);

  protected:
    void _draw(engine::Canvas& c) override;
};

}  // namespace zk
