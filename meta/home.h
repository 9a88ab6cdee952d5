#pragma once
// Home: the home screen, the hub between battles and the root of the scene "home".
//
// - Shows the campaign map of the 14 stages (home_map.cpp) under a header with the campaign
//   progress and the player's standing, the card of the selected stage (HomeCard) on the right
//   and the front menu on the lower left; hosts the modal sheets, the armory, the briefing and
//   the solo views of the pause menu. Starts a stage through the campaign.
// - The whole screen draws into a render viewport that renders continuously only inside short
//   redraw windows (opened by input, animations and changes) and otherwise holds its picture;
//   the map has a viewport of its own inside it. Only the map effects overlay (next-stage pulse,
//   selection ring) sits outside both and draws every frame.
// - Rebuilt whole on a language change, when the briefing ends and after a failed stage start;
//   sel, menu_focus, dz_tab and learn_tab survive every rebuild.
// - The armory and the briefing are screens of their own (scenes "armory" and "intro") that
//   the home adds over itself; without them the home says so or plays no briefing.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/scene/tween.h"
#include "engine/ui/control.h"
#include "engine/ui/ui_event.h"
#include "meta/data/text_pair.h"

namespace zk::engine {
class Button;
class Font;
class Label;
class PanelContainer;
class SubViewport;
class SubViewportContainer;
}  // namespace zk::engine

namespace zk {

class Campaign;
class DrawBox;
class I18n;
class MenuItem;
class Sfx;

class Home : public engine::Control {
public:
    static constexpr float MW = 1672.0f, MH = 941.0f;  // design size of the map picture
    static constexpr float HEAD_H = 62.0f;
    static constexpr float NODE_W = 60.0f, NODE_H = 64.0f;  // node hit box and holders
    static constexpr const char* MAP_PIC = "assets/ui/home_map.webp";
    static constexpr const char* LOGO_PIC = "assets/ui/logo.webp";
    static glm::vec4 INK();

    // The briefing and the armory are the registered scenes "intro" and "armory", added as
    // children (the briefing's root gets the meta value "replay"); a factory set here takes
    // their place (tests, builds without them).
    static std::function<std::unique_ptr<engine::Node>(bool replay)> intro_factory;
    static std::function<std::unique_ptr<engine::Node>()> armory_factory;

    Home();
    ~Home() override;

    // --- Public operations (other screens call them on the home node)
    void start(int id);
    void modal(const std::string& kind, bool instant = false);
    void close_modal(bool silent = false);
    void select_stage(int id);
    void toast(const std::string& msg);
    void play_intro(bool replay);
    void open_armory();
    void open_settings();
    void open_exit();

    int sel = 1;
    engine::Control* ui = nullptr;
    engine::Control* map_box = nullptr;
    engine::Control* card_box = nullptr;
    std::vector<MenuItem*> menu_items;
    int menu_focus = 0;
    engine::Control* modal_layer = nullptr;
    std::string modal_kind;
    std::string dz_tab = "rec";
    std::string learn_tab = "basics";
    engine::Node* armory = nullptr;
    engine::PanelContainer* toast_lbl = nullptr;

    // Map node states, from the campaign when the map is built.
    enum class NodeState { Locked, Done, Next, Open };
    static NodeState node_state(const Campaign& c, int id);
    // The open stages in stage order, and the selection after stepping dir (+1 Right, -1 Left)
    // from sel through them; sel itself when none is open.
    static std::vector<int> open_stages(const Campaign& c);
    static int step_selection(const Campaign& c, int sel, int dir);
    // Whether route edge i (from p to q) is lit: p done and q done or next.
    static bool edge_lit(const Campaign& c, int p, int q);
    // The 25 points of route edge i from a to b, bowing to alternate sides.
    static std::vector<glm::vec2> curve(glm::vec2 a, glm::vec2 b, int i);
    // Map layout for the UI root's size: scale k and the box's top-left corner.
    struct MapFit {
        float k = 1.0f;
        glm::vec2 pos{0.0f}, size{0.0f};
    };
    static MapFit fit_map(glm::vec2 ui_size);

    // Key presses the home handles (what the viewport's unhandled input hands it).
    void key_input(engine::UiEvent& e);
    void menu_press(int i);
    void set_menu_focus(int i);
    bool starting() const { return _starting; }
    engine::Node* intro() const { return _intro; }
    engine::SubViewport* render_viewport() const { return _vp; }
    engine::SubViewport* map_viewport() const { return _map_vp; }
    const std::map<int, engine::Control*>& nodes() const { return _nodes; }
    engine::Label* toast_label() const { return _toast_text; }
    // Seconds (tree clock) when the render viewport's current redraw window ends.
    double dirty_until() const { return _dirty_until; }
    // Whether the effects overlay draws markers now (no sheet, armory or briefing up).
    bool markers_shown() const;

    // Shared by the home's parts: a button that draws nothing of its own in any state, and the
    // house outline of a w x h box with its top-left and bottom-right corners cut.
    static void strip_styles(engine::Button* b);
    static std::vector<glm::vec2> chamfer(glm::vec2 sz, float cut);

    // Services the home and its parts use; nullptr when missing.
    I18n* i18n() const;
    Campaign* campaign() const;
    Sfx* sfx() const;
    bool en() const;
    std::string tr2(const std::string& fa, const std::string& en) const;
    std::string tr2(const TextPair& p) const;
    void play(const char* sound, double vol, double pitch = 1.0);
    // Faces and numbers of the language service (the theme's face and ASCII digits without it):
    // face is raj(en_w, en_sp) in English and font(fa_w) in Persian.
    std::shared_ptr<engine::Font> face(int en_w, int en_sp, int fa_w) const;
    std::shared_ptr<engine::Font> osw(int w) const;
    std::shared_ptr<engine::Font> raj(int w) const;
    std::string num(long long n) const;
    std::string num(const std::string& s) const;
    std::string grp(long long n) const;

protected:
    void _enter_tree() override;
    void _ready() override;
    void _exit_tree() override;
    void _size_changed() override;

private:
    void _build();
    void _fit_vp();
    void _dirty(double secs);
    void _build_header();
    void _build_menu();
    void _draw_card();
    void _relayout_card();
    void _build_toast();
    std::unique_ptr<engine::Control> _chip(const std::string& icon, glm::vec4 icol, const std::string& label,
                                           int value, const std::string& tip);
    void _start(int id);
    void _on_lang(const std::string&);

    // Map (home_map.cpp).
    void _build_map();
    void _layout_map();
    engine::Control* _make_node(int id, bool next, int index);
    void _draw_hex(engine::Control& holder, engine::Canvas& ci, int id);
    void _refresh_nodes();
    void _map_dirty(double secs);
    void _draw_route(engine::Control& box, engine::Canvas& ci);
    void _draw_map_fx(engine::Control& box, engine::Canvas& ci);
    void _on_node(int id, engine::Control* box);

    bool _starting = false;
    bool _entered = false;
    bool _card_hooked = false;
    engine::Node* _intro = nullptr;
    engine::SubViewportContainer* _svc = nullptr;
    engine::SubViewport* _vp = nullptr;
    double _dirty_until = 0.0;
    engine::Control* _menu_wrap = nullptr;
    engine::Label* _toast_text = nullptr;
    std::shared_ptr<engine::Tween> _toast_tw;
    std::shared_ptr<engine::Tween> _start_tw;

    engine::SubViewport* _map_vp = nullptr;
    engine::Control* _map_root = nullptr;
    DrawBox* _route = nullptr;
    DrawBox* _map_fx = nullptr;
    std::vector<engine::Control*> _layers;
    std::map<int, engine::Control*> _nodes;
    std::map<int, std::array<engine::Control*, 3>> _node_parts;
    std::map<int, NodeState> _node_state;
    int _next_id = 0;
};

}  // namespace zk
