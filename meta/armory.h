#pragma once
// Armory: the screen where the player sets the look of the officers, shields, weapons, the
// water-cannon truck and the drone (canvas layer 40, scene "armory").
//
// - It edits the look record of Loadout in place, one "group.key" path per edit; each edit is
//   stored at once, so closing only commits and leaves.
// - The sheet (header, option column, preview box, tab column, footer) is rebuilt whole by
//   draw(); an edit refills only the option list and the status strip. The preview's 3D world
//   (ArmoryPreview) is made once and carried over every redraw.
// - Option controls are ArmoryControls, the colour field and presets card ArmoryTools, the
//   undo history and comparison ArmoryHistory.
#include <memory>
#include <optional>
#include <set>
#include <string>

#include "engine/core/json.h"
#include "engine/scene/canvas_layer.h"
#include "meta/armory_history.h"
#include "meta/data/meta_data.h"

namespace zk::engine {
class Button;
class Control;
class HBoxContainer;
class ScrollContainer;
class VBoxContainer;
class Viewport;
struct UiEvent;
}  // namespace zk::engine

namespace zk {

class ArmoryPreview;
class I18n;
class Loadout;

class Armory : public engine::CanvasLayer {
public:
    static constexpr int LAYER = 40;
    static constexpr const char* ACC = "#16e0cf";
    static constexpr const char* GOLD = "#d7a84c";
    static constexpr const char* INK = "#dce8e7";

    Armory();
    ~Armory() override;

    static void preload_models();

    void relabel() { draw(); }
    void draw();
    void close();

    // Screen state; each opening starts from these.
    std::string tab = "officer";
    std::string env = "std";
    std::string wsel = "shotgun";
    std::set<std::string> open_g;

    // The single edit routine: snapshot, store, sound, refill.
    void _pick(const std::string& path, const engine::Json& value);
    void _remember();
    void _undo();
    void _reset();
    void _compare(const std::string& k);
    void _theme(const std::string& id);
    void _random();
    // After any change of the record: option list, status strip, undo button, preview.
    void _after_edit();
    void _fill_options();
    // Refills the option list on the next frame (the picker reporting a close sits inside it).
    void refill_later() { _refill = true; }
    void _refresh_status();
    void _refresh_undo();
    void set_tab(const std::string& k);
    void set_env(const std::string& id);
    void set_wsel(const std::string& w);
    void toggle_group(const std::string& key);

    const std::string& cmp() const { return _hist ? _hist->cmp() : _no_cmp; }
    size_t history_size() const { return _hist ? _hist->size() : 0; }
    bool closing() const { return _closing; }
    float E() const { return _E; }
    bool phone() const { return _phone; }
    bool en() const;
    I18n* i18n() const;
    Loadout* loadout() const;
    std::string tr(const TextRow& r) const;
    void sound(const char* name, double vol, double pitch = 1.0);
    const ArmTab& _tab_def() const;
    ArmoryPreview* preview() const { return _preview; }
    engine::Control* root() const { return _root; }
    engine::Control* sheet() const { return _sheet; }
    engine::VBoxContainer* option_list() const { return _list; }
    engine::Button* undo_button() const { return _undo_btn; }
    // The colour field's timer (seconds to the next status refresh; 0 idle).
    double color_timer = 0.0;

protected:
    void _ready() override;
    void _process(double dt) override;

private:
    void _place(engine::Control* c, float l, float t, float w, float h);
    void _header();
    void _tabs();
    void _options();
    void _footer();
    void _key(engine::UiEvent& e);

    engine::Control* _root = nullptr;
    engine::Control* _sheet = nullptr;
    engine::ScrollContainer* _scroll = nullptr;
    engine::VBoxContainer* _list = nullptr;
    engine::HBoxContainer* _status = nullptr;
    engine::Button* _undo_btn = nullptr;
    ArmoryPreview* _preview = nullptr;
    std::unique_ptr<ArmoryHistory> _hist;
    std::string _no_cmp = "after";
    float _E = 12.0f;
    bool _phone = false;
    bool _closing = false;
    bool _refill = false;
    std::optional<float> _restore_scroll;
};

}  // namespace zk
