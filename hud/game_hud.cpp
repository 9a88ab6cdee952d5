/*
 * Ties the battle's widgets to the simulation through one setup, a per-frame update and a set of
 * signal handlers. setup creates the nodes under root, connects the signals and ends in
 * retranslate, which fills in the texts and then runs _fit and refresh. _fit derives each position
 * from the window size and the scale z, while refresh matches the squad cards and the command bar
 * to the simulation. Presses go through dispatch or on_card_picked, which change the simulation
 * and leave the redraw to refresh or to the selection signal. The widget pointers are null until
 * setup has run, so _fit, refresh and update return early without a root.
 */
#include "hud/game_hud.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/audio/audio_server.h"
#include "engine/core/log.h"
#include "engine/input/touch_presence.h"
#include "engine/scene/scene_tree.h"
#include "engine/ui/viewport.h"
#include "hud/hud_draw.h"
#include "hud/tr.h"
#include "meta/data/text_pair.h"
#include "meta/meta_ui.h"
#include "services/campaign.h"
#include "services/sfx.h"
#include "sim/game_sim.h"
#include "sim/ops_ctl.h"
#include "sim/police_ctl.h"
#include "sim/scene/input_ctl.h"
#include "sim/scene/world_district_source.h"

namespace zk {

using engine::Control;
using engine::Rect2;

namespace {

// Frees a node without pulling it out from under a signal it may be emitting: inside a tree it
// hides and goes at the end of the frame, outside one at once.
void free_node(engine::Node* n) {
    // A null node is ignored, and a node with neither tree nor parent is left as it is.
    if (!n) return;
    if (n->is_inside_tree()) {
        if (auto* c = dynamic_cast<Control*>(n)) c->hide();
        n->queue_free();
    } else if (engine::Node* p = n->get_parent()) {
        p->remove_child(n);
    }
}

// The audio service: the battle's own when it is the game's service node, else the tree's.
Sfx* audio_service(GameSim* sim) {
    // A null sim, a null service node or one of another type all fall through to the lookup in the
    // tree, whose result may also be null.
    if (sim)
        if (auto* s = dynamic_cast<Sfx*>(sim->sfx)) return s;
    return dynamic_cast<Sfx*>(Tr::_tree_node("Sfx"));
}

MinimapSource minimap_source(DistrictView* district) {
    MinimapSource src;
    auto* world = dynamic_cast<WorldDistrictSource*>(district);
    // A district of another kind gives a source with its default rectangle and image.
    if (!world) return src;
    if (auto r = world->district().minimap_rect()) src.rect = *r;
    // The pixels are copied into an image of the same width and height, so the source does not
    // depend on the world's image afterwards.
    if (const engine::ImageRGBA* img = world->district().minimap_image(); img && !img->empty()) {
        src.image = engine::Image(img->w, img->h);
        std::copy(img->px.begin(), img->px.end(), src.image.data().begin());
    }
    return src;
}

}  // namespace

GameHud::GameHud() : BattleHud(LAYER, "Hud") {}

GameHud::~GameHud() = default;

void GameHud::set_camera(std::unique_ptr<HudCamera> c) {
    // Storing the new camera destroys the old one, so both plain pointers to it, cam and the
    // minimap's rig, are renewed here. Before setup the minimap is still null and gets cam later,
    // through its own setup.
    _own_cam = std::move(c);
    cam = _own_cam.get();
    if (minimap) minimap->rig = cam;
}

glm::vec2 GameHud::view_size() const {
    // Before setup there is no root, so the main viewport's size stands in.
    if (root) return root->viewport()->size();
    return engine::Viewport::main().size();
}

// ---------------------------------------------------------------- build

void GameHud::setup(GameSim* s, CameraRig* r, InputCtl* in, DistrictView* district) {
    sim = s;
    rig = r;
    input = in;
    set_layer(LAYER);
    touch_layout = MetaUI::is_touch();
    _touch = engine::touchscreen_available();
    // A camera given through set_camera before setup is kept; the game's rig is adapted only when
    // none is owned yet.
    if (rig && !_own_cam) set_camera(std::make_unique<RigCamera>(*rig));

    root = emplace_child<Control>("HudRoot");
    root->mouse_filter = engine::MouseFilter::Ignore;
    root->set_theme(HudStyle::theme());
    root->set_layout_direction(engine::LayoutDirection::LTR);

    sites_layer = root->emplace_child<Control>("Sites");
    sites_layer->mouse_filter = engine::MouseFilter::Ignore;
    build_site_tags();

    auto bar_widget = std::make_unique<TopBar>();
    // The plain pointer is taken before the move, because the unique pointer is empty once the
    // layer has received the widget.
    top = bar_widget.get();
    top->sim = sim;
    if (Sfx* sfx = audio_service(sim)) {
        top->muted = sfx->muted();
        top->music_off = !sfx->music_on();
    }
    top_layer = root->emplace_child<CachedLayer>(std::move(bar_widget));
    top_layer->min_interval = 0.1;
    top->pause_pressed.connect(*this, [this] { pause_requested.emit(); });
    top->mute_pressed.connect(*this, [this] { toggle_mute(); });
    top->music_pressed.connect(*this, [this] { toggle_music(); });

    squads_box = root->emplace_child<engine::VBoxContainer>("Squads");
    squads_box->add_constant_override("separation", SquadCard::GAP);
    squads_box->mouse_filter = engine::MouseFilter::Ignore;
    squads_box->set_layout_direction(engine::LayoutDirection::LTR);
    squads_box->set_size({SquadCard::COLUMN_W, 420});

    build_cmd_bar();
    build_hint();

    toasts = root->emplace_child<engine::VBoxContainer>("Toasts");
    toasts->add_constant_override("separation", 8);
    toasts->mouse_filter = engine::MouseFilter::Ignore;
    toasts->set_position({14, 102});

    build_ops();
    build_feed();

    auto mm = std::make_unique<Minimap>();
    minimap = mm.get();
    mm_layer = root->emplace_child<CachedLayer>(std::move(mm));
    mm_layer->min_interval = 1.0 / 15.0;
    const MinimapSource src = minimap_source(district);
    // Needs cam, so it comes after the camera has been chosen above.
    minimap->setup(sim, cam, &src);

    selbox = root->emplace_child<engine::Panel>("SelBox");
    {
        auto sb = HudStyle::box(hex("#5dff8a1f"), hex("#5dff8a"), 1.0f, 0.0f);
        selbox->add_stylebox_override("panel", sb);
    }
    selbox->mouse_filter = engine::MouseFilter::Ignore;
    selbox->hide();
    // Without an input controller the selection box simply stays hidden.
    if (input)
        _box_conn = input->box_changed.connect(*this, [this](engine::Rect2 rect, bool visible) {
            selbox->set_visible(visible);
            if (visible) selbox->set_rect(rect);
        });

    if (sim) {
        sim->note.connect(*this, [this](std::string fa, std::string en) { note(fa, en); });
        sim->note_group.connect(*this, [this](Name key, Name sub) { on_note_group(key, sub); });
        sim->hint.connect(*this, [this](std::string fa, std::string en, double dur) { on_hint(fa, en, dur); });
        sim->selection_changed.connect(*this, [this] { refresh(); });
        sim->stats_tick.connect(*this, [this] { top->queue_redraw(); });
        sim->id_card.connect(*this, [this](const IdCard& c) { on_id_card(c); });
        sim->ended.connect(*this, [this](bool win, std::string site) { on_ended(win, site); });
    }
    if (I18n* i = Tr::_i18n()) _lang_conn = i->lang_changed.connect(*this, [this](std::string) { retranslate(); });
    root->viewport()->size_changed.connect(*this, [this] { _fit(); });

    // Comes last because it writes to labels from all the build steps and then lays out every
    // widget through _fit.
    retranslate();
}

void GameHud::build_cmd_bar() {
    bar = root->emplace_child<CmdBar>();
    _btns = bar->build();
    // The button is captured by pointer and its group and key are read at the press, so one
    // handler serves all commands.
    for (CmdButton* b : _btns) b->pressed.connect(*this, [this, b] { dispatch(b->group, b->key); });
    // Gives the bar a first size at full button width; _fit later picks the size that suits the
    // window.
    bar->lay_out(50);
}

engine::Button* GameHud::text_button(engine::Node* parent, const std::string& text, float size) {
    auto* b = parent->emplace_child<engine::Button>(text, "TextButton");
    b->focus_mode = engine::FocusMode::None;
    b->set_custom_minimum_size({size, size});
    b->add_font_size_override("font_size", 18);
    b->add_stylebox_override("normal", HudStyle::box(hex("#0f191de8"), hex("#2c4048"), 1.0f, 10.0f));
    b->add_stylebox_override("hover", HudStyle::box(hex("#16242a"), hex("#2ed3b0"), 1.0f, 10.0f));
    b->add_stylebox_override("pressed", HudStyle::box(hex("#10302c"), hex("#2ee6c0"), 1.0f, 10.0f));
    b->add_stylebox_override("hover_pressed", HudStyle::box(hex("#10302c"), hex("#2ee6c0"), 1.0f, 10.0f));
    // The game's fonts lack the cross and the turn arrow: drawn as lines when the font cannot.
    const std::u32string cps = engine::utf8_to_u32(text);
    // Only a text of exactly one code point gets the drawn sign; longer labels depend on the font
    // alone.
    if (cps.size() == 1 && (cps[0] == U'\u2715' || cps[0] == U'\u27f3')) {
        const char32_t cp = cps[0];
        b->draw_fn = [cp](Control& c, engine::Canvas& cv) {
            const auto f = c.get_font();
            // Asked at each draw: when the font has the glyph, the button's own text shows it and
            // nothing is drawn over it.
            if (f && f->font_for(cp)) return;
            const glm::vec2 m = c.size() * 0.5f;
            const float r = std::min(c.size().x, c.size().y) * 0.18f;
            const glm::vec4 col = hex("#dfe8ea");
            if (cp == U'\u2715') {
                cv.draw_line(m - glm::vec2(r), m + glm::vec2(r), col, 2.0f);
                cv.draw_line(m + glm::vec2(-r, r), m + glm::vec2(r, -r), col, 2.0f);
            } else {
                cv.draw_arc(m, r, -1.2f, 4.2f, 24, col, 2.0f);
                // The point at angle -1.2 is where the arc starts, so both strokes of the arrow
                // head meet there.
                const glm::vec2 tip = m + r * glm::vec2(std::cos(-1.2f), std::sin(-1.2f));
                cv.draw_line(tip, tip + glm::vec2(-5.0f, -1.5f), col, 2.0f);
                cv.draw_line(tip, tip + glm::vec2(-0.5f, 5.0f), col, 2.0f);
            }
        };
    }
    return b;
}

// ---------------------------------------------------------------- layout

float GameHud::button_size(float avail, float zz) const {
    // Tries the full size first and shrinks only if the bar is too wide. The 24 pixels, scaled,
    // are taken off both widths as a part that does not shrink with the buttons. With a bar of
    // 824, a stretch of 624 and a scale of 1, k is 600 / 800 = 0.75, and 37.5 is floored to 37.
    // The result never drops below 30, even if the bar is then wider than the stretch.
    const float w50 = bar->width_for(50) * zz;
    if (w50 <= avail) return 50.0f;
    const float k = std::min(1.0f, (avail - 24.0f * zz) / (w50 - 24.0f * zz));
    return std::max(30.0f, std::floor(50.0f * k));
}

// The order matters: z comes first, then the minimap's layer is placed, because both the command
// bar's free stretch and the squad column's height are measured from that layer's position.
void GameHud::_fit() {
    if (!root) return;
    const glm::vec2 vs = view_size();
    root->set_rect(Rect2(glm::vec2(0.0f), vs));
    sites_layer->set_rect(Rect2(glm::vec2(0.0f), vs));
    z = MetaUI::ui_scale(vs, "hud");
    // The squad column gets z here too, but fit_squads below replaces it with the column's own
    // scale.
    for (Control* c : {static_cast<Control*>(squads_box), static_cast<Control*>(bar), ops_panel,
                       static_cast<Control*>(ops_tab), id_feed, static_cast<Control*>(toasts), hint_box})
        c->set_scale(glm::vec2(z));

    top->refresh();
    top_layer->fit(z);
    // W is an unscaled width, so half of what is drawn is W * z / 2. In a window 1280 wide, a W of
    // 600 at z 0.5 puts the left edge at 640 - 150 = 490.
    top_layer->set_position({std::round(vs.x / 2 - top->W * z / 2), 0});

    minimap->set_anchors(0, 0, 0, 0);
    minimap->set_size({Minimap::WRAP, Minimap::WRAP});
    mm_layer->fit(z);
    mm_layer->set_position({vs.x - 256 * z, vs.y - 256 * z});

    // The stretch runs from 10 pixels in to 10 pixels short of the minimap's layer. At z 1 in a
    // window 1280 wide, the layer starts at 1024, right is 1014 and avail is 1004.
    const float left = 10, right = mm_layer->position().x - 10, avail = right - left;
    const float bs = button_size(avail, z);
    bar->lay_out(bs);
    const glm::vec2 bsz = bar->size();
    // Centres the bar in the stretch: a bar 804 wide in 1004 starts at 10 + 100 = 110. The maximum
    // with zero keeps a bar that is too wide at the left margin instead of pushing it off the
    // screen.
    bar->set_position({std::round(left + std::max(0.0f, (avail - bsz.x * z) / 2)), std::round(vs.y - 14 * z - bsz.y * z)});

    fit_squads();
    hint_box->set_position({std::round(vs.x / 2 - 360 * z), 100 * z});
    id_feed->set_position({40, 84});
    place_ops();
}

// ---------------------------------------------------------------- language

void GameHud::retranslate() {
    if (!root) return;
    root->set_layout_direction(engine::LayoutDirection::LTR);
    // Only the list of identification cards follows the reading direction; the root stays left to
    // right, so the placement of widgets is the same in both languages.
    id_list->set_layout_direction(Tr::is_fa() ? engine::LayoutDirection::RTL : engine::LayoutDirection::LTR);
    for (CmdButton* b : _btns) b->retranslate();
    ops_sub->set_custom_minimum_size({292, 0});
    ops_title->set_text(Tr::t("عملیات ویژه"));
    ops_sub->set_text(Tr::t("هر مورد فقط گاه‌به‌گاه قابل استفاده است"));
    id_title->set_text(Tr::t("شناسایی هوایی"));
    ops_tab->tooltip_text = Tr::t("عملیات ویژه");
    // Without a simulation no tags were built, so the first test ends the loop before sim is
    // followed.
    for (size_t i = 0; i < _site_tags.size() && i < sim->sites.size(); ++i) {
        const Site& s = sim->sites[i];
        // A site without an English name falls back to its Persian name passed through the
        // translation table.
        _site_tags[i]->set_label(Tr::is_fa() || s.name_en.empty() ? Tr::t(s.name) : s.name_en);
    }
    redraw_ops();
    for (auto& [sq, card] : _cards) card->retranslate();
    // The bar's width follows its labels: lay out again so it stays centred.
    _fit();
    refresh();
}

// ---------------------------------------------------------------- refresh and frame

void GameHud::refresh() {
    // Matches the cards to the squads in two passes: the first adds a card for each squad that has
    // none, the second drops cards whose squad has left the list. Repeated calls with an unchanged
    // list only redraw.
    if (!sim || !root) return;
    for (Squad* sq : sim->squads) {
        if (_cards.count(sq)) continue;
        auto* card = squads_box->emplace_child<SquadCard>(sq, sim);
        card->picked.connect(*this, [this](Squad* s, bool shift) { on_card_picked(s, shift); });
        _cards.emplace(sq, card);
    }
    for (auto it = _cards.begin(); it != _cards.end();) {
        // The key is compared as a pointer and not followed, since its squad is no longer in the
        // simulation's list when the test succeeds.
        if (std::find(sim->squads.begin(), sim->squads.end(), it->first) == sim->squads.end()) {
            free_node(it->second);
            // erase returns the next entry, so the loop advances by itself only in the other
            // branch.
            it = _cards.erase(it);
        } else {
            it->second->queue_redraw();
            ++it;
        }
    }
    // The column's scale depends on the number of cards, so it is worked out after both passes.
    fit_squads();
    bar->apply_selection(sim->selected);
}

void GameHud::update(double dt) {
    if (!sim || !root) return;
    _real += dt;

    // Measured on the simulation's clock, not on dt, so a hint stays up for as long as that clock
    // stands still.
    if (!hint->text().empty() && sim->now > _hint_until) hint->set_text("");
    hint_btns->set_visible(sim->ops && sim->ops->placing);

    update_site_tags();
    layout_toasts();
    update_feed();

    // A touch may come after setup on systems that list no touch device before it.
    if (!_touch) _touch = engine::touchscreen_available();
    _mm_t -= dt;
    if (_mm_t <= 0.0) {
        minimap->queue_redraw();
        // With a touchscreen the map asks for a redraw about eight times a second; otherwise the
        // timer stays at or below zero and every frame asks for one.
        _mm_t = _touch ? 0.12 : 0.0;
    }
    _card_t -= dt;
    if (_card_t <= 0.0) {
        // Twice a second the cards and operations are brought up to date even if no signal has
        // arrived.
        _card_t = 0.5;
        refresh();
        redraw_ops();
    }
}

// ---------------------------------------------------------------- commands and cards

void GameHud::dispatch(const std::string& group, const std::string& key) {
    // An unknown group sends no order, but the cards still close and refresh still runs. In the
    // ability group, any key other than fire and bang is handed to auto_throw as a name.
    if (!sim) return;
    if (group == "all") sim->select_all();
    else if (group == "st") sim->pol->set_stance(Name(key));
    else if (group == "fm") sim->pol->set_formation(Name(key));
    else if (group == "ab") {
        if (key == "fire") sim->pol->fire();
        else if (key == "bang") sim->pol->shield_bang();
        else sim->pol->auto_throw(Name(key));
    }
    for (auto& [sq, card] : _cards) {
        card->open = false;
        card->_relayout();
    }
    refresh();
}

void GameHud::on_card_picked(Squad* sq, bool shift) {
    auto it = _cards.find(sq);
    // Read before the loop closes every card, so a second tap on an open card leaves it closed. At
    // most one card is open afterwards.
    const bool was_open = it != _cards.end() && it->second->open;
    for (auto& [s, card] : _cards) {
        card->open = false;
        card->_relayout();
    }
    if (it != _cards.end() && !was_open) {
        it->second->open = true;
        it->second->_relayout();
    }
    const bool selected = std::find(sim->selected.begin(), sim->selected.end(), sq) != sim->selected.end();
    // With shift, tapping a selected squad takes it out of the selection. In all other cases
    // select receives the squad together with the shift flag.
    if (shift && selected) sim->deselect(sq);
    else sim->select({sq}, shift);
}

// ---------------------------------------------------------------- sound toggles

void GameHud::toggle_mute() {
    // Tries the audio service, then the Master bus, then just the flag. In the first two cases the
    // flag is read back after the change, so the icon shows the real state.
    if (Sfx* sfx = audio_service(sim)) {
        sfx->set_muted(!sfx->muted());
        top->muted = sfx->muted();
    } else if (engine::AudioServer* a = engine::AudioServer::current(); a && a->has_bus("Master")) {
        a->set_bus_mute("Master", !a->bus_mute("Master"));
        top->muted = a->bus_mute("Master");
    } else {
        top->muted = !top->muted;
    }
    top->refresh();
}

void GameHud::toggle_music() {
    // Flipped first because the bus branch uses the new value as its mute state. The service
    // branch overwrites it with what the service reports, and with neither present the flip alone
    // stands.
    top->music_off = !top->music_off;
    if (Sfx* sfx = audio_service(sim)) {
        sfx->toggle_music();
        top->music_off = !sfx->music_on();
    } else if (engine::AudioServer* a = engine::AudioServer::current(); a && a->has_bus("Music")) {
        a->set_bus_mute("Music", top->music_off);
    }
    top->refresh();
}

// ---------------------------------------------------------------- end of the stage

void GameHud::on_ended(bool win, const std::string& site_fa) {
    std::string site_en;
    // Finds the English name for the lost site: first from the sites themselves, then from the
    // translation table, and last the Persian name unchanged. An empty site name skips the search.
    if (!site_fa.empty()) {
        for (const Site& s : sim->sites)
            if (strip_zwnj(s.name) == strip_zwnj(site_fa)) site_en = s.name_en;
        if (site_en.empty()) {
            const auto row = Tr::EN().find(site_fa);
            site_en = row ? std::string(*row) : site_fa;
        }
    }
    // A registered game-over screen takes over completely: the campaign result, the sound and the
    // overlay below are then left out.
    if (ScreenHooks::get().show_game_over) {
        ScreenHooks::get().show_game_over(sim);
        return;
    }
    if (auto* camp = dynamic_cast<Campaign*>(Tr::_tree_node("Campaign"))) {
        const BattleResult r = sim->result();
        camp->finish(camp->current(), StageResult{r.sites, r.hold, r.calm});
    }
    sim->snd(win ? "ui_command_confirm" : "ui_warning", 0.8);
    end_overlay(win, site_fa, site_en);
}

void GameHud::end_overlay(bool win, const std::string& site_fa, const std::string& site_en) {
    auto* dim = root->emplace_child<engine::Panel>("EndOverlay");
    dim->add_stylebox_override("panel", HudStyle::box(hex("#050a0ccc"), glm::vec4(0.0f), 0.0f, 0.0f));
    // Covers the whole window and stops the mouse, so the HUD underneath gets no more taps.
    dim->mouse_filter = engine::MouseFilter::Stop;
    dim->set_rect(Rect2(glm::vec2(0.0f), view_size()));
    gameover = dim;
    auto* colm = dim->emplace_child<engine::VBoxContainer>("EndColumn");
    colm->add_constant_override("separation", 10);
    auto* head = colm->emplace_child<engine::Label>(Tr::tr2(win ? "منطقه حفظ شد" : "شکست", win ? "District held" : "Defeat"));
    head->add_font_size_override("font_size", 34);
    head->add_color_override("font_color", hex("#ffd27a"));
    head->set_horizontal_alignment(engine::TextAlign::Center);
    std::string line;
    if (win) line = Tr::tr2("هیچ‌کدام از نقاط حساس از دست نرفت.", "None of the key sites was lost.");
    else {
        char buf[256];
        if (Tr::is_fa()) std::snprintf(buf, sizeof buf, "معترضان به «%s» رسیدند.", site_fa.c_str());
        else std::snprintf(buf, sizeof buf, "The protesters reached the %s.", site_en.c_str());
        line = buf;
    }
    auto* lbl = colm->emplace_child<engine::Label>(line);
    lbl->add_color_override("font_color", hex("#d7e0e2"));
    lbl->set_horizontal_alignment(engine::TextAlign::Center);
    auto* again = colm->emplace_child<engine::Button>(Tr::tr2("دوباره", "Again"));
    again->set_custom_minimum_size({160, 48});
    again->size_flags_h = engine::SIZE_SHRINK_CENTER;
    again->add_stylebox_override("normal", HudStyle::box(hex("#10302c"), hex("#2ee6c0"), 1.0f, 10.0f));
    again->add_stylebox_override("hover", HudStyle::box(hex("#164039"), hex("#2ee6c0"), 1.0f, 10.0f));
    again->add_stylebox_override("pressed", HudStyle::box(hex("#164039"), hex("#2ee6c0"), 1.0f, 10.0f));
    again->add_color_override("font_color", hex("#e9fffb"));
    again->add_color_override("font_hover_color", hex("#e9fffb"));
    again->pressed.connect(*this, [this] {
        if (engine::SceneTree* t = get_tree()) {
            // The pause is lifted before the scene changes, so the next battle does not begin in a
            // paused tree.
            t->set_paused(false);
            t->change_scene("game");
        }
    });
    // Measured after the heading, line and button are in the column, so the size covers them all.
    // In a window of 1280 by 720, a column of 300 by 160 lands at 490, 280.
    const glm::vec2 m = colm->get_combined_minimum_size();
    const glm::vec2 vs = view_size();
    colm->set_rect(Rect2((vs - m) * 0.5f, m));
}

}  // namespace zk
