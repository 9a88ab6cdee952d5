#pragma once
// Toast: an animated report card in the column under the top bar. Its kind (danger, warn, ok,
// info) gives its colour, header, icon and life; it slides in, shows a life bar, and slides out
// and frees itself when its life is over. Animation runs on the wall clock, driven by the
// controller's per-frame redraws.
#include <functional>
#include <string>
#include <string_view>

#include "engine/ui/control.h"
#include "hud/hud_style.h"

namespace zk {

struct NoteKind {
    const char* kind;
    const char* head_fa;
    const char* head_en;
    double life;
    const char* color;
};

class Toast : public engine::Control {
  public:
    static constexpr float W = 360.0f;
    static const NoteKind NOTE_UI[4];
    static const NoteKind& kind_ui(std::string_view kind);
    // Wall clock in seconds shared by every toast (tests replace it).
    static std::function<double()>& clock();

    Toast(std::string text, std::string kind, double t_mission);

    std::string txt;
    std::string kind;
    double life = 5.0;
    double born = 0.0;
    double t_mission = 0.0;
    std::string head, sub;
    bool bump = false;
    double _out = -1.0;

    // Called every frame: starts the exit when the life is over, frees the toast when it ends.
    void tick();
    bool leaving() const { return _out >= 0.0; }
    double age() const { return clock()() - born; }

  protected:
    void _draw(engine::Canvas& c) override;
};

}  // namespace zk
