// The training sheet's body: the tab strip over a two-column grid of item cards or control rows,
// from MetaData::TRAIN. The tab shown lives in learn_tab of the home; a tab press reopens the sheet.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/gfx/texture.h"
#include "engine/ui/grid_container.h"
#include "engine/ui/label.h"
#include "engine/ui/scroll_container.h"
#include "meta/data/meta_data.h"
#include "meta/draw_box.h"
#include "meta/home.h"
#include "meta/home_modals.h"
#include "meta/menu_item.h"
#include "meta/meta_ui.h"
#include "meta/touch_scroll.h"

namespace zk {

using engine::Control;
using engine::MouseFilter;

namespace {

// Builds the training sheet's body for the tab named in the home's learn_tab. The training method
// stacks a sideways-scrolling tab strip over a grid and fills the grid from the shown tab, with
// item_card turning items into picture cards and key_card turning key rows into caps beside their
// action. Nothing is updated in place: a tab press stores the new key and has the home build the
// sheet again. Controls are made as unique_ptr and moved into their parent, so each one has to be
// set up before its move or through the plain pointer that MetaUI::put returns.
constexpr float TAB_STRIP_MIN_H = 50.0f;
const glm::vec4 BODY = MetaUI::hex("#b4c3c6");

// Only the first and third values are set, so chamfer(10) gives {10, 0, 10, 0}.
MetaUI::Quad chamfer(float c) { return {c, 0, c, 0}; }

std::unique_ptr<Control> item_card(Home* home, const TrainItem& it) {
    auto card = MetaUI::panel(MetaUI::box(MetaUI::hex("#ffffff06"), MetaUI::hex("#ffffff14"), 1, chamfer(10), {10, 10, 12, 10}));
    card->set_name("TrainCard");
    card->size_flags_h = engine::SIZE_EXPAND_FILL;
    auto row = MetaUI::hbox(12);
    auto tile = MetaUI::panel(MetaUI::box(MetaUI::hex("#0a1316"), MetaUI::hex("#2ed3b033"), 1, chamfer(6)));
    // Both kinds of content fill the tile exactly: a 40 picture with margins of 6 on each side
    // gives 52, and so does a 28 icon with margins of 12.
    tile->set_custom_minimum_size({52, 52});
    // Keeps the tile square at the top of the row instead of stretching to the height of the text
    // beside it.
    tile->size_flags_v = engine::SIZE_SHRINK_BEGIN;
    if (!it.img.empty()) {
        // A missing picture leaves the tile empty.
        auto pic = MetaUI::img(MetaUI::tex("assets" + std::string(it.img)), {40, 40});
        tile->add_child(MetaUI::margin(std::move(pic), 6, 6, 6, 6));
    } else {
        tile->add_child(MetaUI::margin(MetaUI::ico(it.svg, MetaUI::TEAL, 28), 12, 12, 12, 12));
    }
    row->add_child(std::move(tile));
    auto col = MetaUI::vbox(3);
    col->size_flags_h = engine::SIZE_EXPAND_FILL;
    MetaUI::put(col.get(), MetaUI::lbl(home->tr2(TextPair{std::string(it.n.fa), std::string(it.n.en)}), 15,
                                       MetaUI::hex("#ffffff"), home->face(700, 0, 900)));
    // Appends a small coloured heading and a wrapped text below it to col. It holds col by
    // reference, so it may run only before col is moved into the row.
    auto section = [&](const char* fa, const char* en, glm::vec4 c, const TextRow& text) {
        MetaUI::put(col.get(), MetaUI::lbl(home->tr2(fa, en), 11, c, home->face(700, 1, 700)));
        auto* l = MetaUI::put(col.get(), MetaUI::lbl(home->tr2(TextPair{std::string(text.fa), std::string(text.en)}), 12,
                                                     BODY, home->face(500, 0, 400)));
        MetaUI::wrap(l);
    };
    section("کاربرد", "What it does", MetaUI::TEAL, it.u);
    section("کی استفاده کنیم", "When to use", HomeModals::CG, it.w);
    row->add_child(std::move(col));
    card->add_child(std::move(row));
    return card;
}

std::unique_ptr<Control> key_card(Home* home, const TrainKey& k) {
    auto card = MetaUI::panel(MetaUI::box(MetaUI::hex("#ffffff06"), MetaUI::hex("#ffffff14"), 1, {0, 0, 0, 0}, {10, 8, 10, 8}));
    card->set_name("TrainKeys");
    card->size_flags_h = engine::SIZE_EXPAND_FILL;
    auto row = MetaUI::hbox(10);
    auto caps = MetaUI::hbox(4);
    caps->size_flags_v = engine::SIZE_SHRINK_CENTER;
    for (const TextRow& cap : k.caps) {
        // A dash among the caps is a separator, as in a range of keys, so it becomes plain text
        // rather than a key cap. The test reads the Persian field, whatever language is shown.
        if (cap.fa == "–") {
            MetaUI::put(caps.get(), MetaUI::lbl("–", 13, HomeModals::TX));
            continue;
        }
        caps->add_child(MenuItem::key(home->tr2(TextPair{std::string(cap.fa), std::string(cap.en)})));
    }
    row->add_child(std::move(caps));
    auto* act = MetaUI::put(row.get(), MetaUI::lbl(home->tr2(TextPair{std::string(k.act.fa), std::string(k.act.en)}), 13,
                                                   MetaUI::hex("#c9d6d9"), home->face(600, 0, 400)));
    MetaUI::wrap(act);
    // The action text takes the width the caps leave over and wraps inside it.
    act->size_flags_h = engine::SIZE_EXPAND_FILL;
    card->add_child(std::move(row));
    return card;
}

}  // namespace

std::unique_ptr<Control> HomeModals::training(Home* home) {
    auto col = MetaUI::vbox(12);
    col->set_name("Training");
    col->set_layout_direction(home->en() ? engine::LayoutDirection::LTR : engine::LayoutDirection::RTL);
    col->size_flags_h = engine::SIZE_EXPAND_FILL;
    const TrainTab& shown = MetaData::train_tab(home->learn_tab);

    std::vector<std::pair<std::string, std::string>> tabs;
    for (const TrainTab& t : MetaData::TRAIN)
        tabs.emplace_back(std::string(t.k), home->tr2(TextPair{std::string(t.t.fa), std::string(t.t.en)}));
    // The key is stored before the sheet is reopened, because the rebuild reads learn_tab to
    // choose both the lit tab and the content.
    auto strip = _tabs(home, tabs, home->learn_tab, [home](const std::string& k) {
        home->learn_tab = k;
        home->modal("learn", true);
    });
    // The strip scrolls sideways only, when it is wider than the sheet.
    auto scroll = std::make_unique<engine::ScrollContainer>("TrainTabs");
    scroll->set_modes(engine::ScrollMode::Auto, engine::ScrollMode::Disabled);
    scroll->set_custom_minimum_size({0, TAB_STRIP_MIN_H});
    scroll->size_flags_h = engine::SIZE_EXPAND_FILL;
    scroll->add_child(std::move(strip));
    TouchScroll::attach(MetaUI::put(col.get(), std::move(scroll)));

    auto grid = std::make_unique<engine::GridContainer>("TrainGrid");
    // The grid takes no pointer input itself, so presses between the cards are not stopped by it.
    grid->mouse_filter = MouseFilter::Ignore;
    grid->add_constant_override("h_separation", 12);
    grid->add_constant_override("v_separation", 12);
    grid->set_columns(2);
    grid->size_flags_h = engine::SIZE_EXPAND_FILL;
    // Items come first and keys after them, filling the two columns row by row; five entries give
    // three rows with the last cell empty.
    for (const TrainItem& it : shown.items) grid->add_child(item_card(home, it));
    for (const TrainKey& k : shown.keys) grid->add_child(key_card(home, k));
    col->add_child(std::move(grid));
    return col;
}

}  // namespace zk
