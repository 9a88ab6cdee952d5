// The battle HUD's site tags (kept clear of the top bar, squad cards and minimap), the squad
// column's fit above the minimap, and the identification feed of the drone operation.
#include <algorithm>
#include <array>
#include <cmath>

#include "engine/ui/margin_container.h"
#include "engine/ui/panel_container.h"
#include "hud/game_hud.h"
#include "hud/tr.h"
#include "sim/game_sim.h"
#include "sim/ops_ctl.h"

namespace zk {

using engine::Control;
using engine::Rect2;

// Tag i stands for site i: retranslate and update_site_tags pair the two lists by index, so the
// order of the sites must not change after this.
void GameHud::build_site_tags() {
    if (!sim) return;
    for (const Site& s : sim->sites) _site_tags.push_back(sites_layer->emplace_child<SiteTag>(s.id));
}

std::array<Rect2, 3> GameHud::tag_keep_out() const {
    // Entries for widgets that do not exist, or for a column without visible cards, stay as
    // default rectangles.
    std::array<Rect2, 3> out{};
    if (top_layer) out[0] = top_layer->rect();
    bool any = false;
    glm::vec2 lo(0.0f), hi(0.0f);
    if (squads_box)
        for (auto& [sq, card] : _cards) {
            if (!card->is_visible()) continue;
            // Card positions are local to the column and unscaled. With the column at y 84 and
            // scale 0.5, a card at y 100 that is 60 high covers 134 to 164 on the screen.
            const glm::vec2 k = squads_box->scale(), a = squads_box->position() + card->position() * k;
            const glm::vec2 b = a + card->size() * k;
            // The first visible card sets the bounds outright; taking the minimum with the initial
            // zero would stretch the area to the screen's corner.
            lo = any ? glm::min(lo, a) : a;
            hi = any ? glm::max(hi, b) : b;
            any = true;
        }
    if (any) out[1] = Rect2(lo, hi - lo);
    if (mm_layer) out[2] = mm_layer->rect();
    return out;
}

void GameHud::fit_squads() {
    if (!squads_box) return;
    const glm::vec2 vs = view_size();
    // Reads the minimap layer's position, so _fit must have placed that layer first. In a window
    // 720 high at z 1, the layer starts at 464, and the column may use 84 to 454, which is 370
    // pixels.
    const float top_y = 84 * z, bottom = (mm_layer ? mm_layer->position().y : vs.y) - 10 * z;
    const float k = SquadCard::column_scale(static_cast<int>(_cards.size()), bottom - top_y, z);
    squads_box->set_scale(glm::vec2(k));
    // The width is multiplied by k, the column's own scale, so its right edge stays 12 scaled
    // pixels from the window's edge however far the cards shrink.
    squads_box->set_position({vs.x - 12 * z - SquadCard::COLUMN_W * k, top_y});
}

void GameHud::update_site_tags() {
    const glm::vec2 vs = view_size();
    const std::array<Rect2, 3> keep_out = tag_keep_out();
    for (size_t i = 0; i < _site_tags.size() && i < sim->sites.size(); ++i) {
        SiteTag* tag = _site_tags[i];
        const Site& s = sim->sites[i];
        // The site's flat y becomes the third world coordinate, and the tag hangs 2.2 units above
        // the ground point.
        const V3 anchor(s.p.x, 2.2, s.p.y);
        // Tested before projecting, because a point behind the camera can still project to a
        // position inside the window.
        if (s.off || !cam || cam->behind(anchor)) {
            tag->hide();
            continue;
        }
        const glm::vec2 sp = cam->project(anchor);
        // Written as a negated range test, so a coordinate that is not a number hides the tag as
        // well.
        if (!(sp.x > 0 && sp.x < vs.x && sp.y > 0 && sp.y < vs.y)) {
            tag->hide();
            continue;
        }
        tag->show();
        tag->set_scale(glm::vec2(z));
        const glm::vec2 ts = tag->size() * z;
        // Anchored by its bottom middle, then kept clear of the screen's edges and the widgets
        // along them, so a tag never hides under the cards, the top bar or the minimap.
        const Rect2 want(glm::vec2(sp.x - ts.x * 0.5f, sp.y - ts.y), ts);
        tag->set_position(glm::round(SiteTag::clamp_into(want, vs, keep_out)));
        tag->set_state(s.prog, s.n >= 4 || s.lost);
    }
}

void GameHud::build_feed() {
    auto* panel = root->emplace_child<engine::PanelContainer>("IdFeed");
    panel->add_stylebox_override("panel", [] {
        auto sb = HudStyle::box(hex("#0b1215ee"), hex("#ff4d4f66"), 1.0f, 10.0f);
        sb->set_content_margin_all(10);
        return sb;
    }());
    panel->set_custom_minimum_size({300, 0});
    panel->mouse_filter = engine::MouseFilter::Stop;
    id_feed = panel;
    auto* col = panel->emplace_child<engine::VBoxContainer>("IdColumn");
    col->add_constant_override("separation", 6);
    auto* head = col->emplace_child<engine::HBoxContainer>("IdHeader");
    head->set_layout_direction(engine::LayoutDirection::LTR);
    head->add_constant_override("separation", 8);
    // The recording dot, drawn: the game's fonts lack the dot sign.
    auto* dot = head->emplace_child<Control>("IdDot");
    dot->set_custom_minimum_size({12, 12});
    dot->size_flags_v = engine::SIZE_SHRINK_CENTER;
    dot->draw_fn = [](Control& c, engine::Canvas& cv) { cv.draw_circle(c.size() * 0.5f, 5.0f, hex("#ff4d4f"), 20); };
    id_title = head->emplace_child<engine::Label>("", "IdTitle");
    id_title->add_font_size_override("font_size", 14);
    id_title->size_flags_h = engine::SIZE_EXPAND_FILL;
    id_title->set_vertical_alignment(engine::VAlign::Center);
    id_count = head->emplace_child<engine::Label>("0", "IdCount");
    id_count->add_color_override("font_color", HudStyle::MUTE);
    id_count->set_vertical_alignment(engine::VAlign::Center);
    auto* close = text_button(head, "✕", 44);
    close->pressed.connect(*this, [this] {
        // The flag outlives the hiding, so later cards do not bring the feed back until a count of
        // 1 starts a new run.
        _id_closed = true;
        id_feed->hide();
    });
    id_list = col->emplace_child<engine::VBoxContainer>("IdCards");
    id_list->add_constant_override("separation", 4);
    id_feed->hide();
}

void GameHud::on_id_card(const IdCard& info) {
    // Cards count only while the drone operation is active; one that arrives later is dropped.
    if (!sim || !sim->ops || !sim->ops->active(Name("drone"))) return;
    // A count of zero or less is read as 1. A count of 1 begins a new run: it empties the list and
    // reopens a feed the player had closed.
    const int count = info.count > 0 ? info.count : 1;
    if (count == 1) {
        _id_closed = false;
        while (id_list->child_count() > 0) id_list->remove_child(id_list->child(0));
    }
    // Updated before the test for a closed feed, so the number stays current even while no rows
    // are added.
    id_count->set_text(std::to_string(count));
    if (_id_closed) return;
    id_feed->show();
    // Undoes the fading that update_feed applies once an operation has ended.
    id_feed->set_modulate(glm::vec4(1.0f));

    const bool fa = Tr::is_fa();
    auto row = std::make_unique<engine::HBoxContainer>("IdCard");
    row->add_constant_override("separation", 8);
    auto* face = row->emplace_child<engine::Panel>("IdPortrait");
    face->add_stylebox_override("panel", HudStyle::box(hex("#2b3036"), glm::vec4(0.0f), 0.0f, 6.0f));
    face->set_custom_minimum_size({56, 56});
    auto* texts = row->emplace_child<engine::VBoxContainer>("IdTexts");
    texts->add_constant_override("separation", 0);
    texts->size_flags_h = engine::SIZE_EXPAND_FILL;
    auto* name = texts->emplace_child<engine::Label>(fa ? info.first + " " + info.last : info.first_en + " " + info.last_en);
    name->add_font_size_override("font_size", 14);
    auto* area = texts->emplace_child<engine::Label>(fa ? info.area : info.area_en);
    area->add_font_size_override("font_size", 11);
    area->add_color_override("font_color", HudStyle::MUTE);
    auto* phone = texts->emplace_child<engine::Label>(info.phone);
    phone->add_font_size_override("font_size", 11);
    phone->add_color_override("font_color", hex("#9fb3b8"));
    // Keeps the digits in left to right order even when the list runs right to left.
    phone->set_text_direction(engine::LabelDirection::LTR);
    auto* match = row->emplace_child<engine::Label>(std::to_string(info.match) + "%\n" + Tr::t("تطابق"));
    match->add_font_size_override("font_size", 12);
    match->add_color_override("font_color", hex("#ff6b5b"));
    match->set_horizontal_alignment(engine::TextAlign::Center);
    match->set_vertical_alignment(engine::VAlign::Center);
    engine::Node* card = id_list->add_child(std::move(row));
    // The newest card moves to the top, so the last child is the oldest. A sixth card therefore
    // pushes out the one at the bottom.
    id_list->move_child(card, 0);
    while (id_list->child_count() > 5) id_list->remove_child(id_list->child(id_list->child_count() - 1));
}

void GameHud::update_feed() {
    // While the operation runs, on_id_card controls the feed; this takes over only after it has
    // ended.
    if (!id_feed->is_visible() || !sim->ops || sim->ops->active(Name("drone"))) return;
    // The feed stays at 60 % opacity until id_hide_at has passed. A time of zero or less sets no
    // end, so the feed then stays faded until it is closed or a new run begins.
    if (sim->ops->id_hide_at > 0.0 && sim->now > sim->ops->id_hide_at) id_feed->hide();
    else id_feed->set_modulate(glm::vec4(1, 1, 1, 0.6f));
}

}  // namespace zk
