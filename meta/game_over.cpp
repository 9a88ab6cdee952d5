/*
 * Shows the outcome of a battle over the running scene. The static entry points turn the outcome
 * into a result record, hand it to the campaign and then add the screen to the tree. Once in the
 * tree, the node makes a themed root that stays, while build() fills it with a content view that
 * is thrown away and remade on a language change. The button leads to restart(), which unpauses
 * the tree before the campaign restarts the stage.
 */
#include "meta/game_over.h"

#include "engine/scene/scene_tree.h"
#include "engine/ui/box_container.h"
#include "engine/ui/button.h"
#include "engine/ui/center_container.h"
#include "engine/ui/label.h"
#include "meta/meta_ui.h"
#include "services/campaign.h"
#include "services/i18n.h"
#include "services/service_lookup.h"
#include "services/sfx.h"
#include "sim/battle_result.h"
#include "sim/game_sim.h"

namespace zk {

using engine::Control;

namespace {

constexpr double SOUND_VOL = 0.8;

// "%s" in pattern replaced by value.
std::string fill(std::string pattern, const std::string& value) {
    // Replaces the first "%s" and no later one; a pattern without it comes back unchanged.
    if (const size_t at = pattern.find("%s"); at != std::string::npos) pattern.replace(at, 2, value);
    return pattern;
}

}  // namespace

GameOver::GameOver(bool p_win, std::string p_site_name)
    : CanvasLayer(LAYER, "GameOver"), win(p_win), site_name(std::move(p_site_name)) {
    set_process_mode(engine::ProcessMode::Always);
}

engine::Json GameOver::result_json(const BattleResult& r) {
    // show_result() looks for "hold" under this exact key, so a count given here is not replaced
    // by its default.
    return engine::Json{{"sites", r.sites}, {"hold", r.hold}, {"calm", r.calm}};
}

GameOver* GameOver::show_result(bool p_win, const std::string& p_site_name, const engine::Json& result,
                                engine::SceneTree* tree) {
    if (!tree) tree = main_tree();
    // With nowhere to show the screen, nothing is recorded either.
    if (!tree || !tree->root()) return nullptr;
    // A result that is not an object becomes an empty one, so the key look-up and the write below
    // work on an object.
    engine::Json copy = result.is_object() ? result : engine::Json::object();
    // A win without a count is stored as 1 and a defeat as 0. A count that was passed in is kept
    // as it is.
    if (!copy.contains("hold")) copy["hold"] = p_win ? 1 : 0;
    // The result goes to whatever stage is current at this moment, so the current stage must not
    // change between the battle's end and this call.
    if (auto* c = find_service<Campaign>(tree, "Campaign")) c->finish(c->current(), StageResult::from_json(copy));
    auto screen = std::make_unique<GameOver>(p_win, p_site_name);
    engine::Node* parent = tree->current_scene() ? tree->current_scene() : tree->root();
    // The parent takes ownership; the returned pointer is borrowed and lasts as long as the node
    // does.
    return static_cast<GameOver*>(parent->add_child(std::move(screen)));
}

GameOver* GameOver::show_for(const GameSim& sim, engine::SceneTree* tree) {
    // Takes the first site in list order that is not off and has prog of at least 1.0: with 0.4,
    // 1.0 and 1.2 the second is named. Stays empty on a win.
    std::string fallen;
    if (!sim.won)
        for (const Site& s : sim.sites)
            if (!s.off && s.prog >= 1.0) {
                fallen = s.name;
                break;
            }
    return show_result(sim.won, fallen, result_json(sim.result()), tree);
}

bool GameOver::en() const {
    const I18n* i = find_service<I18n>(get_tree(), "I18n");
    return i && i->is_en();
}

std::string GameOver::heading_text() const {
    if (win) return en() ? "District held" : "منطقه حفظ شد";
    return en() ? "Defeat" : "شکست";
}

std::string GameOver::line_text() const {
    if (win) return en() ? "None of the key sites was lost." : "هیچ‌کدام از نقاط حساس از دست نرفت.";
    if (!en()) return fill("معترضان به «%s» رسیدند.", site_name);
    // site_name is Persian and doubles as the translation key; the Persian line above uses it
    // directly.
    const I18n* i = find_service<I18n>(get_tree(), "I18n");
    return fill("The protesters reached the %s.", i ? i->t(site_name) : site_name);
}

void GameOver::_ready() {
    if (auto* s = find_service<Sfx>(get_tree(), "Sfx")) s->play(win ? "ui_command_confirm" : "ui_warning", SOUND_VOL);
    auto root = std::make_unique<Control>("GameOverRoot");
    root->mouse_filter = engine::MouseFilter::Ignore;
    if (I18n* i = find_service<I18n>(get_tree(), "I18n")) {
        root->set_theme(i->theme_ptr());
        // Connected once, on the lasting root's side of the work; doing this in build() would add
        // another connection at each language change.
        i->lang_changed.connect(*this, [this](const std::string&) { build(); });
    }
    _root = MetaUI::put(this, std::move(root));
    MetaUI::fit(_root, "uiz");
    build();
}

void GameOver::build() {
    if (_content) {
        // The old view is freed later, not here, so it is hidden first or both views would show
        // for a moment.
        _content->hide();
        _content->queue_free();
    }
    I18n* i = find_service<I18n>(get_tree(), "I18n");
    const bool e = en();
    auto content = std::make_unique<Control>("GameOverView");
    content->mouse_filter = engine::MouseFilter::Ignore;
    _content = MetaUI::put(_root, std::move(content));
    _content->set_full_rect();

    // The dim layer catches the pointer, so nothing beneath can be clicked.
    auto dim = std::make_unique<Control>("Dim");
    dim->mouse_filter = engine::MouseFilter::Stop;
    dim->draw_fn = [](Control& c, engine::Canvas& ci) {
        ci.draw_rect(engine::Rect2(glm::vec2(0.0f), c.size()), MetaUI::hex("#050a0ccc"));
    };
    MetaUI::full(MetaUI::put(_content, std::move(dim)));

    auto center = std::make_unique<engine::CenterContainer>();
    center->mouse_filter = engine::MouseFilter::Ignore;
    // The column mirrors with the language, while the root above it keeps one layout.
    center->set_layout_direction(e ? engine::LayoutDirection::LTR : engine::LayoutDirection::RTL);
    auto* ctr = MetaUI::put(_content, std::move(center));
    ctr->set_full_rect();

    auto col = MetaUI::vbox(10);
    auto h = MetaUI::lbl(heading_text(), 34, MetaUI::hex("#ffd27a"),
                         i ? MetaUI::font(e ? i->raj(700, 1) : i->font(900)) : nullptr, engine::TextAlign::Center);
    MetaUI::shadow(h.get());
    // The raw pointer stays good while ownership moves on: the label belongs to the column, and
    // the column goes to the centring container below. _again is kept in the same way.
    _heading = MetaUI::put(col.get(), std::move(h));
    col->add_child(MetaUI::lbl(line_text(), 16, MetaUI::hex("#d7e0e2"),
                               i ? MetaUI::font(e ? i->raj(600) : i->font(500)) : nullptr, engine::TextAlign::Center));

    auto normal = MetaUI::rounded(MetaUI::hex("#10302c"), 10, MetaUI::hex("#2ee6c0"), 1);
    auto hover = MetaUI::rounded(MetaUI::hex("#174640"), 10, MetaUI::hex("#2ee6c0"), 1);
    // Both states share one margin, so the button keeps its size when hovered.
    normal->content_margin = hover->content_margin = {26, 8, 26, 8};
    auto b = MetaUI::button(e ? "Again" : "دوباره", normal, hover, i ? MetaUI::font(e ? i->raj(700) : i->font(700)) : nullptr,
                            16, MetaUI::hex("#e9fffb"));
    b->set_custom_minimum_size({0, 0});
    b->size_flags_h = engine::SIZE_SHRINK_CENTER;
    b->pressed.connect(*this, [this] { restart(); });
    _again = b.get();
    col->add_child(MetaUI::margin(std::move(b), 0, 8, 0, 0));
    ctr->add_child(std::move(col));
}

void GameOver::restart() {
    engine::SceneTree* tree = get_tree();
    if (!tree) return;
    // Must come before the restart, or a stage restarted from a paused tree would begin paused.
    tree->set_paused(false);
    if (auto* c = find_service<Campaign>(tree, "Campaign")) c->restart_stage();
}

}  // namespace zk
