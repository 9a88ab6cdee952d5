#pragma once
// OpRow: one special operation in the operations panel: a ring showing its progress around its
// icon, a state pill, its title and description. A tap on a ready row emits pressed; a drag
// scrolls the list instead.
#include <string>

#include "engine/core/signal.h"
#include "engine/ui/control.h"
#include "engine/ui/scroll_container.h"
#include "hud/hud_style.h"
#include "sim/ops_ctl.h"

namespace zk {

class GameSim;

class OpRow : public engine::Control {
  public:
    OpRow(const OpDef& op, GameSim* sim, engine::ScrollContainer* scroller);

    const OpDef& o;
    GameSim* sim;
    TexPtr ic;
    engine::ScrollContainer* sc;
    engine::Signal<> pressed;

    OpView state() const;
    // The pill's text for a state, in the current language.
    static std::string pill_text(const OpView& v);

    bool _down = false, _drag = false;
    float _y0 = 0.0f, _s0 = 0.0f;
    bool _hov = false;

    void _mouse_enter() override;
    void _mouse_exit() override;

  protected:
    void _draw(engine::Canvas& c) override;
    void _gui_input(engine::UiEvent& e) override;
};

}  // namespace zk
