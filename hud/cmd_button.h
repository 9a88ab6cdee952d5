#pragma once
// CmdButton: one square icon button of the command bar, with a tooltip, an optional charge
// badge, a glow while the command holds for the whole selection and a grey look when disabled.
// Everything it shows it draws itself.
#include <string>

#include "engine/ui/button.h"
#include "hud/hud_style.h"

namespace zk {

class CmdButton : public engine::Button {
  public:
    CmdButton(std::string group, std::string key, TexPtr icon, std::string tip_fa);

    std::string group;   // "all", "st", "ab" or "fm"
    std::string key;     // command key within the group
    TexPtr tex;          // icon, or none
    std::string tip_fa;  // Persian tooltip
    int badge = -1;      // charge count shown, -1: none
    bool on = false;     // the command holds for the whole selection

    void retranslate();
    // Hovered and enabled: the button lifts and brightens.
    bool lifted() const { return is_hovered() && !disabled(); }

  protected:
    void _draw(engine::Canvas& c) override;
};

}  // namespace zk
