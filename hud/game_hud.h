#pragma once
// GameHud: the battle's heads-up display, a canvas layer (10) over the game scene. It builds
// every HUD widget in code, lays them out for the window, wires the simulation's signals to
// them, sends the player's commands to the police and operations controllers and shows the end
// of the stage. It never steps the simulation; apart from its signal handlers it reads the
// simulation's fields.
//
//   game_hud.cpp        build, layout, refresh, per-frame step, commands, cards, sound, end
//   game_hud_notes.cpp  toasts, grouped notes and the hint
//   game_hud_ops.cpp    operations tab and panel, road-closure placement buttons
//   game_hud_feed.cpp   site tags, the squad column's fit and the identification feed
#include <array>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/tween.h"
#include "engine/ui/box_container.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/panel.h"
#include "engine/ui/scroll_container.h"
#include "hud/cached_layer.h"
#include "hud/cmd_bar.h"
#include "hud/hint_chip.h"
#include "hud/hud_camera.h"
#include "hud/minimap.h"
#include "hud/op_row.h"
#include "hud/site_tag.h"
#include "hud/squad_card.h"
#include "hud/toast.h"
#include "hud/top_bar.h"
#include "sim/id_card.h"
#include "sim/name.h"
#include "sim/scene/screen_hooks.h"

namespace zk {

class GameSim;
class CameraRig;
class InputCtl;
class DistrictView;
struct Squad;

class GameHud : public BattleHud {
  public:
    static constexpr int LAYER = 10;

    GameHud();
    ~GameHud() override;

    void setup(GameSim* sim, CameraRig* rig, InputCtl* input, DistrictView* district) override;
    void refresh() override;
    void update(double dt) override;
    void retranslate();

    // Toasts: shows a note (kind read from fa when empty) and returns its toast.
    Toast* note(const std::string& fa, const std::string& en, std::string kind = "");
    static std::string kind_of(std::string_view fa);
    void on_note_group(Name key, Name sub);
    void on_hint(const std::string& fa, const std::string& en, double dur);

    void toggle_ops(bool open);

    // Command dispatch for a command button (group, key).
    void dispatch(const std::string& group, const std::string& key);
    void on_card_picked(Squad* sq, bool shift);
    void on_op_pressed(Name id);
    void on_id_card(const IdCard& info);
    void on_ended(bool win, const std::string& site_fa);
    void toggle_mute();
    void toggle_music();

    // Layout for the viewport's visible size.
    void _fit();
    // The command button size for the free stretch avail (screen pixels) at scale z.
    float button_size(float avail, float z) const;
    // Replaces the camera the HUD projects through (tests; setup adapts the game's rig).
    void set_camera(std::unique_ptr<HudCamera> cam);
    glm::vec2 view_size() const;

    // ---------------------------------------------------------------- fields
    GameSim* sim = nullptr;
    CameraRig* rig = nullptr;
    InputCtl* input = nullptr;
    HudCamera* cam = nullptr;

    engine::Control* root = nullptr;
    engine::Control* sites_layer = nullptr;
    TopBar* top = nullptr;
    CachedLayer* top_layer = nullptr;
    engine::VBoxContainer* squads_box = nullptr;
    CmdBar* bar = nullptr;
    HintChip* hint = nullptr;
    engine::Control* hint_box = nullptr;
    engine::HBoxContainer* hint_btns = nullptr;
    engine::VBoxContainer* toasts = nullptr;
    engine::Button* ops_tab = nullptr;
    engine::Control* ops_panel = nullptr;
    engine::VBoxContainer* ops_list = nullptr;
    engine::ScrollContainer* ops_scroll = nullptr;
    engine::Label* ops_title = nullptr;
    engine::Label* ops_sub = nullptr;
    engine::Control* id_feed = nullptr;
    engine::VBoxContainer* id_list = nullptr;
    engine::Label* id_count = nullptr;
    engine::Label* id_title = nullptr;
    Minimap* minimap = nullptr;
    CachedLayer* mm_layer = nullptr;
    engine::Panel* selbox = nullptr;
    engine::Control* gameover = nullptr;
    float z = 1.0f;
    bool touch_layout = false;  // phone layout: the larger operations tab, no scroll bar

    std::map<Squad*, SquadCard*> _cards;
    std::vector<CmdButton*> _btns;
    std::map<Name, OpRow*> _op_rows;
    std::vector<SiteTag*> _site_tags;
    struct Group {
        std::vector<std::pair<std::string, int>> counts;  // in the order the sub keys first came
        Toast* toast = nullptr;
        std::weak_ptr<void> life;  // the toast's
    };
    std::map<Name, Group> _groups;
    double _hint_until = 0.0;
    bool _id_closed = false, _ops_open = false;
    double _ops_k = 0.0;
    double _card_t = 0.0, _mm_t = 0.0, _real = 0.0;
    bool _touch = false;  // a touchscreen is available

  private:
    void build_cmd_bar();
    void build_hint();
    void build_ops();
    void build_feed();
    void build_site_tags();
    void place_ops();
    void update_site_tags();
    // Scales the squad column down when its cards would reach the minimap; places it.
    void fit_squads();
    // Screen rectangles site tags keep out of: the top bar, the squad cards, the minimap.
    std::array<engine::Rect2, 3> tag_keep_out() const;
    void update_feed();
    void layout_toasts();
    void draw_ops_tab(engine::Control& tab, engine::Canvas& c);
    void redraw_ops();
    void end_overlay(bool win, const std::string& site_fa, const std::string& site_en);
    // A square text button (placement tools, the close of the feed), made as a child of parent.
    engine::Button* text_button(engine::Node* parent, const std::string& text, float size);

    std::unique_ptr<HudCamera> _own_cam;
    std::shared_ptr<engine::Tween> _slide;
    engine::ScopedConnection _box_conn, _lang_conn;
};

}  // namespace zk
