// The battle HUD's operations tab and panel, and the road-closure placement buttons.
#include <algorithm>
#include <cmath>

#include "hud/game_hud.h"
#include "engine/ui/margin_container.h"
#include "hud/hud_draw.h"
#include "hud/tr.h"
#include "sim/game_sim.h"
#include "sim/ops_ctl.h"

namespace zk {

using engine::Control;
using engine::Rect2;
namespace hd = hud_draw;

namespace {

// Width before scaling by z. The panel's size uses it as it is, while place_ops multiplies it by z
// for positions.
constexpr float PANEL_W = 352.0f;

// The panel's own look: a box without a left border, a shadow and a lighter upper band.
class OpsPanel : public Control {
  public:
    OpsPanel() : Control("OpsPanel") {
        mouse_filter = engine::MouseFilter::Stop;
        clip_contents = true;
    }

  protected:
    void _draw(engine::Canvas& c) override {
        const glm::vec2 s = size();
        // Shared between draws, so a field that varies would have to be set again on each draw.
        static engine::StyleBoxFlat sb;
        sb.bg_color = hex("#0c1113f2");
        sb.border_color = hex("#2a363b");
        sb.border_width = {0, 1, 1, 1};
        sb.corner_radius = {0, 18, 18, 0};
        sb.shadow_color = hex("#000000b0");
        sb.shadow_size = 17;
        sb.shadow_offset = {10, 12};
        sb.draw(c, Rect2(glm::vec2(0.0f), s));
        // The band stops 18 short of the right edge, the corner radius, so its square end stays
        // clear of the rounded corner.
        hd::grad_rect(c, Rect2(0, 1, s.x - 18, s.y * 0.5f), hex("#1a2225f2"), hex("#1a222500"), false);
        c.draw_rect(Rect2(0, 1, s.x - 18, 1), hex("#ffffff12"));
    }
};

}  // namespace

// Builds the chip and, below it, the two buttons for turning or cancelling a placement. The box is
// 720 wide and the button row 220, so x 250 centres the row; y 44 leaves 10 under the 34 high
// chip.
void GameHud::build_hint() {
    hint_box = root->emplace_child<Control>("HintBox");
    hint_box->mouse_filter = engine::MouseFilter::Ignore;
    hint_box->set_size({720, 120});
    hint = hint_box->emplace_child<HintChip>();
    hint_btns = hint_box->emplace_child<engine::HBoxContainer>("PlaceButtons");
    hint_btns->add_constant_override("separation", 12);
    hint_btns->set_alignment(engine::BoxAlign::Center);
    hint_btns->set_rect(Rect2(250, 44, 220, 48));
    auto* rot = text_button(hint_btns, "⟳", 48);
    auto* cancel = text_button(hint_btns, "✕", 48);
    // The simulation and its operations are looked up at press time, so the buttons can be built
    // before either exists.
    rot->pressed.connect(*this, [this] {
        if (sim && sim->ops) sim->ops->rotate_placing();
    });
    cancel->pressed.connect(*this, [this] {
        if (sim && sim->ops) sim->ops->cancel_placing();
    });
    // The row starts hidden, as it has a use only while something is being placed.
    hint_btns->hide();
}

// Creates the tab before the panel, so a non-null ops_panel implies a tab, which place_ops relies
// on. Nothing is positioned here; that is left to place_ops.
void GameHud::build_ops() {
    ops_tab = root->emplace_child<engine::Button>("", "OpsTab");
    ops_tab->focus_mode = engine::FocusMode::None;
    // draw_ops_tab tells the two layouts apart by this width, 48 against 26 with its limit at 30,
    // so a new size must stay on its side of the limit.
    ops_tab->set_custom_minimum_size(touch_layout ? glm::vec2(48, 128) : glm::vec2(26, 72));
    ops_tab->set_size(ops_tab->custom_minimum_size());
    // Empty boxes for the button's states leave the whole look to draw_fn.
    auto empty = std::make_shared<engine::StyleBoxEmpty>();
    for (const char* s : {"normal", "hover", "pressed", "hover_pressed", "disabled", "focus"})
        ops_tab->add_stylebox_override(s, empty);
    ops_tab->draw_fn = [this](Control& tab, engine::Canvas& c) { draw_ops_tab(tab, c); };
    // The border colour depends on hovering, so entering and leaving must each ask for a redraw.
    ops_tab->mouse_entered.connect(*this, [this] { ops_tab->queue_redraw(); });
    ops_tab->mouse_exited.connect(*this, [this] { ops_tab->queue_redraw(); });
    ops_tab->pressed.connect(*this, [this] { toggle_ops(!_ops_open); });

    ops_panel = root->emplace_child<OpsPanel>();
    ops_panel->set_size({PANEL_W, 640});
    ops_panel->hide();
    auto* col = ops_panel->emplace_child<engine::VBoxContainer>("OpsColumn");
    col->add_constant_override("separation", 0);
    col->set_full_rect();

    auto* header = col->emplace_child<engine::MarginContainer>("OpsHeader");
    header->add_constant_override("margin_top", 14);
    header->add_constant_override("margin_right", 16);
    // The wide left margin keeps the title clear of the close button, which covers x 10 to 38.
    header->add_constant_override("margin_left", 44);
    header->add_constant_override("margin_bottom", 10);
    auto* hcol = header->emplace_child<engine::VBoxContainer>("OpsHeaderColumn");
    hcol->add_constant_override("separation", 2);
    ops_title = hcol->emplace_child<engine::Label>("", "OpsTitle");
    ops_title->add_font_size_override("font_size", 16);
    ops_title->add_color_override("font_color", hex("#eaf6f4"));
    ops_title->set_text_direction(engine::LabelDirection::LTR);
    ops_title->set_horizontal_alignment(engine::TextAlign::Right);
    ops_sub = hcol->emplace_child<engine::Label>("", "OpsSubtitle");
    ops_sub->add_font_size_override("font_size", 11);
    ops_sub->add_color_override("font_color", hex("#8a9a9e"));
    ops_sub->set_autowrap(engine::TextWrap::Word);
    ops_sub->set_text_direction(engine::LabelDirection::LTR);
    ops_sub->set_horizontal_alignment(engine::TextAlign::Right);
    auto* rule = col->emplace_child<engine::Panel>("OpsRule");
    rule->add_stylebox_override("panel", HudStyle::box(hex("#ffffff10"), glm::vec4(0.0f), 0.0f, 0.0f));
    rule->set_custom_minimum_size({0, 1});

    ops_scroll = col->emplace_child<engine::ScrollContainer>("OpsScroll");
    // The list takes the height left under the header and the rule, so a shorter panel scrolls
    // instead of squeezing its rows.
    ops_scroll->size_flags_v = engine::SIZE_EXPAND_FILL;
    ops_scroll->set_modes(engine::ScrollMode::Disabled,
                          touch_layout ? engine::ScrollMode::NeverShow : engine::ScrollMode::Auto);
    // A slim dark grabber without a track, so the bar stays quiet beside the rows.
    ops_scroll->add_stylebox_override("grabber", HudStyle::box(hex("#2a363b"), glm::vec4(0.0f), 0.0f, 3.0f));
    ops_scroll->add_constant_override("bar_width", 5);
    auto* margin = ops_scroll->emplace_child<engine::MarginContainer>("OpsMargin");
    margin->size_flags_h = engine::SIZE_EXPAND_FILL;
    for (const char* m : {"margin_top", "margin_right", "margin_left", "margin_bottom"}) margin->add_constant_override(m, 8);
    ops_list = margin->emplace_child<engine::VBoxContainer>("OpsList");
    ops_list->add_constant_override("separation", 6);
    // Rows are made only if the operations exist at this moment. Otherwise the list stays empty
    // and redraw_ops has just the tab to refresh.
    if (sim && sim->ops)
        for (const OpDef& op : OpsCtl::OPS) {
            auto* row = ops_list->emplace_child<OpRow>(op, sim, ops_scroll);
            // A copy of the id, so the handler does not hold on to the loop's reference.
            const Name id = op.id;
            row->pressed.connect(*this, [this, id] { on_op_pressed(id); });
            _op_rows.emplace(id, row);
        }

    // A child of the panel and not of the column, which would otherwise lay it out and override
    // its rectangle.
    auto* close = ops_panel->emplace_child<engine::Button>("×", "OpsClose");
    close->focus_mode = engine::FocusMode::None;
    close->set_rect(Rect2(10, 10, 28, 28));
    close->add_font_size_override("font_size", 18);
    close->add_color_override("font_color", hex("#9fb0b4"));
    close->add_color_override("font_hover_color", glm::vec4(1.0f));
    close->add_stylebox_override("normal", HudStyle::box(hex("#0e1416"), hex("#2a363b"), 1.0f, 8.0f));
    close->add_stylebox_override("hover", HudStyle::box(hex("#0e1416"), hex("#19d3c088"), 1.0f, 8.0f));
    close->add_stylebox_override("pressed", HudStyle::box(hex("#0e1416"), hex("#19d3c0"), 1.0f, 8.0f));
    close->pressed.connect(*this, [this] { toggle_ops(false); });
}

// _ops_open changes at once, while _ops_k follows through the tween. The arrow on the tab
// therefore flips as the slide starts.
void GameHud::toggle_ops(bool open) {
    _ops_open = open;
    // The running slide must stop first, or two tweens would write _ops_k in turn. The new one
    // starts from the current value, so reversing halfway does not jump.
    if (_slide) _slide->kill();
    _slide = create_tween();
    _slide->tween_value(
        [this](double k) {
            _ops_k = k;
            place_ops();
        },
        _ops_k, open ? 1.0 : 0.0, 0.38, engine::Ease::CubicOut);
    ops_tab->queue_redraw();
}

// Places panel and tab from _ops_k, 0 for closed and 1 for open. Sizes are unscaled, positions are
// in screen pixels, hence the factor z in the latter.
void GameHud::place_ops() {
    if (!ops_panel) return;
    const glm::vec2 vs = view_size();
    // The view height is divided by z to compare it with unscaled sizes. A view 720 high at z 1
    // gives 540, and the panel's top lands at 360 - 270 = 90.
    const float ph = std::min({860.0f, 640.0f, vs.y / z - 180.0f});
    ops_panel->set_size({PANEL_W, std::max(0.0f, ph)});
    const float k = static_cast<float>(_ops_k);
    // Closed, the panel sits 1.05 widths to the left, at -369.6 for z 1, which is wholly off the
    // screen. Open, it touches the left edge.
    ops_panel->set_position({-PANEL_W * 1.05f * (1.0f - k) * z, std::round(vs.y / 2 - ph * z / 2)});
    // Opacity is full from two thirds of the slide on.
    ops_panel->set_modulate(glm::vec4(1, 1, 1, std::min(1.0f, 1.5f * k)));
    // Hidden when closed, so that it is not merely transparent and off the screen.
    ops_panel->set_visible(_ops_k > 0.001);
    const float th = ops_tab->size().y;
    // The tab travels with the panel's right edge: x 0 when closed, 352 times z when open.
    ops_tab->set_position({PANEL_W * k * z, std::round(vs.y / 2 - th * z / 2)});
}

void GameHud::redraw_ops() {
    for (auto& [id, row] : _op_rows) row->queue_redraw();
    if (ops_tab) ops_tab->queue_redraw();
}

void GameHud::on_op_pressed(Name id) {
    if (!sim || !sim->ops) return;
    const bool ok = sim->ops->use_op(id);
    // These two close the panel once they are accepted. A refused press, or another operation,
    // leaves it open.
    if (ok && (id == Name("drone") || id == Name("road_closed"))) toggle_ops(false);
    // Done after a refusal too, since the rows and the tab's dot show the state at the time of
    // drawing.
    redraw_ops();
}

void GameHud::draw_ops_tab(Control& tab, engine::Canvas& c) {
    const glm::vec2 s = tab.size();
    const bool big = s.x > 30.0f;
    const bool hov = tab.is_hovered();
    static engine::StyleBoxFlat sb;
    sb.bg_color = hex("#0d1214");
    sb.border_color = hov ? hex("#19d3c088") : hex("#2a363b");
    sb.border_width = {0, 1, 1, 1};
    const float r = big ? 16.0f : 12.0f;
    sb.corner_radius = {0, r, r, 0};
    sb.shadow_color = hex("#000000aa");
    sb.shadow_size = 8;
    sb.shadow_offset = {4, 6};
    sb.draw(c, Rect2(glm::vec2(0.0f), s));
    hd::grad_rect(c, Rect2(0, 1, s.x - 2, s.y * 0.6f), glm::vec4(1, 1, 1, 0.05f), glm::vec4(1, 1, 1, 0.0f), false);
    const float cs = big ? 30.0f : 18.0f;
    // Rasterised at 72 pixels but drawn at 18 or 30 units, which leaves detail for larger scales.
    // A null texture just leaves the arrow out.
    if (auto t = HudStyle::svg("I", "chev", hex("#19d3c0"), 72)) {
        const Rect2 ir((s - glm::vec2(cs)) * 0.5f, glm::vec2(cs));
        // Pointing right while closed, left while open.
        c.draw_texture_rect(t, ir, false, glm::vec4(1.0f), _ops_open);
    }
    bool any_ready = false;
    if (sim && sim->ops)
        for (const OpDef& op : OpsCtl::OPS)
            if (sim->ops->state_of(op.id).state == Name("ready")) any_ready = true;
    if (any_ready) {
        // A pulse with a period of 1.6 on _real, between 0.35 and 1: full at 0, faintest at 0.8,
        // full again at 1.6.
        const float a = 0.35f + 0.65f * static_cast<float>(0.5 + 0.5 * std::cos(hd::TAU * _real / 1.6));
        const float d = big ? 9.0f : 6.0f;
        // The dot keeps its distance from the right edge. On the 48 wide tab its centre is x 48 -
        // 9 - 4.5 = 34.5, y 14.5.
        const glm::vec2 ctr = big ? glm::vec2(s.x - 9 - d / 2, 10 + d / 2) : glm::vec2(s.x - 7 - d / 2, 7 + d / 2);
        c.draw_circle(ctr, 1.2f * d, glm::vec4(0.1f, 0.83f, 0.75f, 0.25f * a), 20);
        c.draw_circle(ctr, d / 2, glm::vec4(0.1f, 0.83f, 0.75f, a), 16);
    }
}

}  // namespace zk
