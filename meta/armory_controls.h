#pragma once
// ArmoryControls: the armory's option controls, one per control row of the tab table, built by
// kind ("col" colour card, "seg" segmented choice, "tog" switch, "pat" pattern carousel, "skin"
// skin grid), and the unit intel cards of the intel tab. Controls keep no state: each shows the
// value at its look path and a press goes through the armory's single edit routine.
#include <memory>
#include <string>
#include <string_view>

#include "engine/gfx/image.h"
#include "meta/data/meta_data.h"
#include "meta/meta_ui.h"

namespace zk::engine {
class Button;
class Control;
}  // namespace zk::engine

namespace zk {

class Armory;

class ArmoryControls {
public:
    ArmoryControls() = delete;

    // The control for one row; a row of an unknown kind gives an empty control.
    static std::unique_ptr<engine::Control> _control(Armory& a, const ArmControl& row);
    static std::unique_ptr<engine::Button> _tile(Armory& a, MetaUI::Tex picture, const std::string& title, bool selected);
    static std::unique_ptr<engine::Control> _intel(Armory& a);

    // The chamfered card around colour and pattern controls (and the presets card).
    static std::unique_ptr<engine::PanelContainer> card(float E);
    // The pattern control of the tab whose base is this colour path, nullptr for none.
    static const ArmControl* _pat_of(const ArmTab& tab, std::string_view path);
    // Columns of a skin grid of width avail (gap g, unit E), never below 2.
    static int skin_columns(float avail, float E);
    // The 48 x 48 thumbnail of a skin: metal and wood colours split along the diagonal, a shine
    // band for a metallic skin, or the wood's pattern.
    static engine::Image skin_thumb(std::string_view metal, double metal_m, std::string_view wood,
                                    std::string_view pattern, class Loadout* l);
    // True when the two colour texts name the same colour (letter case ignored).
    static bool same_color(std::string_view a, std::string_view b);

private:
    static std::unique_ptr<engine::Control> col(Armory& a, const ArmControl& row);
    static std::unique_ptr<engine::Control> seg(Armory& a, const ArmControl& row);
    static std::unique_ptr<engine::Control> tog(Armory& a, const ArmControl& row);
    static std::unique_ptr<engine::Control> pat(Armory& a, const ArmControl& row);
    static std::unique_ptr<engine::Control> skin(Armory& a, const ArmControl& row);
};

}  // namespace zk
