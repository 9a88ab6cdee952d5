// Home's campaign map: the map picture with the 14 stages as hexagonal nodes, the route between
// them, and the two markers (next-stage pulse, selection ring) drawn by the effects overlay.
//
// - The picture, route and nodes render into a viewport of their own, only inside its redraw
//   windows; the hit boxes live in the UI above it, so the map viewport takes no input.
// - The picture covers the screen with 2 % to spare; nodes keep a fixed size in UI units.
#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/mat3x3.hpp>

#include "engine/scene/scene_tree.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/sub_viewport.h"
#include "engine/ui/texture_rect.h"
#include "engine/ui/ui_tweens.h"
#include "meta/draw_box.h"
#include "meta/home.h"
#include "meta/meta_ui.h"
#include "services/campaign.h"
#include "services/i18n.h"

namespace zk {

using engine::Canvas;
using engine::Control;
using engine::MouseFilter;
using engine::Rect2;
using glm::vec2;
using glm::vec4;

namespace {

constexpr float K_PI = 3.14159265358979f;
constexpr float BAND_MID = 451.5f;  // middle of the picture rows 108..795 that hold the stages
constexpr float COVER = 1.02f;
// The build window has to outlast the node entries and the route. The last of 14 nodes starts at
// 0.2 + 0.045 * 13 = 0.785 s and settles 0.5 s later; the route box runs for ROUTE_STILL. The
// shake is five steps of 0.08 s, 0.4 s in all.
constexpr double WIN_MAP_BUILD = 3.5, WIN_SHAKE = 0.5;
// Lit edge i starts ROUTE_STAGGER * i seconds in and takes ROUTE_DRAW to grow. Up to index 22 that
// ends before 3.0 s (0.07 * 22 + 1.4 = 2.94); a longer route or slower drawing needs a larger
// ROUTE_STILL and map window.
constexpr double ROUTE_DRAW = 1.4, ROUTE_STAGGER = 0.07, ROUTE_STILL = 3.0;
constexpr float DOT_GAP = 11.0f;
constexpr double PULSE = 2.2, RING_TURN = 9.0;

}  // namespace

// ---------------------------------------------------------------------------------------------
// Rules

Home::NodeState Home::node_state(const Campaign& c, int id) {
    // The order of the tests decides: a locked stage is Locked whatever else holds, and a stage
    // that is both done and next() counts as Done. Open is what remains, unlocked but neither
    // finished nor next.
    if (!c.is_open(id)) return NodeState::Locked;
    if (c.is_done(id)) return NodeState::Done;
    if (id == c.next()) return NodeState::Next;
    return NodeState::Open;
}

// The start must be done, and the end done or next. An edge from a done stage to one that is
// merely open stays dotted.
bool Home::edge_lit(const Campaign& c, int p, int q) { return c.is_done(p) && (c.is_done(q) || c.next() == q); }

// Samples a quadratic Bézier curve at 25 even steps of t, both ends included; _draw_route counts
// on that number. The control point sits off the midpoint by 16 % of the distance, on a side
// picked by the parity of i. From (0, 0) to (100, 0) with i = 0 it is (50, -16), and the curve
// passes (50, -8).
std::vector<vec2> Home::curve(vec2 a, vec2 b, int i) {
    const vec2 m = (a + b) * 0.5f, d = b - a;
    const float s = (i % 2 == 1) ? 0.16f : -0.16f;
    const vec2 ctrl = m + s * vec2(-d.y, d.x);
    std::vector<vec2> pts(25);
    for (int j = 0; j <= 24; ++j) {
        const float t = j / 24.0f, u = 1.0f - t;
        pts[j] = u * u * a + 2.0f * u * t * ctrl + t * t * b;
    }
    return pts;
}

Home::MapFit Home::fit_map(vec2 ui_size) {
    MapFit f;
    const float w = ui_size.x, h = ui_size.y;
    f.k = std::max(w / MW, h / MH) * COVER;
    f.size = {MW * f.k, MH * f.k};
    // Puts BAND_MID halfway between the header's lower edge and the bottom of the screen, then
    // clamps so that no edge of the picture comes into view. With h = 720 and a picture 800 high,
    // top stays between -80 and 0.
    const float top = std::min(0.0f, std::max(h - f.size.y, (HEAD_H + h) / 2.0f - BAND_MID * f.k));
    f.pos = {(w - f.size.x) / 2.0f, top};
    return f;
}

// ---------------------------------------------------------------------------------------------
// Building and layout

void Home::_build_map() {
    auto mb = std::make_unique<Control>("MapBox");
    mb->mouse_filter = MouseFilter::Ignore;
    mb->set_layout_direction(engine::LayoutDirection::LTR);
    map_box = MetaUI::put(ui, std::move(mb));

    auto holder = std::make_unique<engine::SubViewportContainer>("MapView");
    holder->stretch = true;
    holder->mouse_filter = MouseFilter::Ignore;
    auto* hv = MetaUI::put(map_box, std::move(holder));
    hv->set_full_rect();
    auto vp = std::make_unique<engine::SubViewport>(glm::ivec2(16, 16), "MapViewport");
    vp->transparent_bg = false;
    vp->clear_color = MetaUI::BG;
    vp->update = engine::SubViewport::Update::Always;
    _map_vp = MetaUI::put(hv, std::move(vp));
    auto root = std::make_unique<Control>("MapRoot");
    root->mouse_filter = MouseFilter::Ignore;
    root->set_layout_direction(engine::LayoutDirection::LTR);
    if (I18n* i = i18n()) root->set_theme(i->theme_ptr());
    _map_root = MetaUI::put(_map_vp, std::move(root));

    if (auto pic = MetaUI::tex(MAP_PIC)) {
        MetaUI::full(MetaUI::put(_map_root, MetaUI::img(pic, {0, 0}, engine::StretchMode::Scale)));
    } else {
        // Stand-in: a dark sea chart with a faint grid and the land masses around the stages.
        auto chart = DrawBox::make([this](Control& c, Canvas& ci) {
            const vec2 s = c.size();
            // The root is MW * k wide, so this gives back the k of fit_map and the land masses
            // fall under the nodes placed by _layout_map.
            const float k = s.x / MW;
            const vec4 top = MetaUI::hex("#0c1a1d"), bot = MetaUI::hex("#060d0f");
            const vec2 quad[] = {{0, 0}, {s.x, 0}, {s.x, s.y}, {0, s.y}};
            const vec4 qc[] = {top, top, bot, bot};
            ci.draw_fan(quad, qc);
            if (Campaign* cp = campaign())
                for (const Stage& st : cp->STAGES()) {
                    const vec2 p(st.x * k, st.y * k);
                    MetaUI::disc(ci, p, 120 * k, MetaUI::hex("#12282b80"), 24);
                    MetaUI::disc(ci, p, 70 * k, MetaUI::hex("#16302f80"), 20);
                }
            const vec4 g = MetaUI::hex("#2ed3b00d");
            for (float x = 0; x < s.x; x += 56 * k) ci.draw_rect(Rect2({x, 0}, {1, s.y}), g);
            for (float y = 0; y < s.y; y += 56 * k) ci.draw_rect(Rect2({0, y}, {s.x, 1}), g);
        });
        chart->set_name("MapStandIn");
        MetaUI::full(MetaUI::put(_map_root, std::move(chart)));
    }
    auto route = DrawBox::make([this](Control& b, Canvas& ci) { _draw_route(b, ci); }, true);
    route->set_name("Route");
    _route = static_cast<DrawBox*>(MetaUI::full(MetaUI::put(_map_root, std::move(route))));
    // One layer per kind of part: hexagons, numbers, city names and, last, the hit boxes. A name
    // that reaches over a neighbouring node is thus drawn above its hexagon. Only the first three
    // layers belong to the rendered viewport.
    for (int l = 0; l < 4; ++l) {
        auto layer = std::make_unique<Control>("MapLayer" + std::to_string(l));
        layer->mouse_filter = MouseFilter::Ignore;
        Control* parent = l < 3 ? _map_root : map_box;
        _layers.push_back(MetaUI::full(MetaUI::put(parent, std::move(layer))));
    }
    map_box->move_child(_layers[3], map_box->child_count() - 1);

    if (Campaign* c = campaign()) {
        _next_id = c->next();
        int i = 0;
        for (const Stage& s : c->STAGES()) {
            // The state has to be stored before _make_node runs, which reads it to tell whether
            // the stage is locked. The running index sets the entry delay.
            _node_state[s.id] = node_state(*c, s.id);
            _nodes[s.id] = _make_node(s.id, _node_state[s.id] == NodeState::Next, i++);
        }
    }
    ui->resized.connect(*map_box, [this] { _layout_map(); });
    _layout_map();
    _map_dirty(WIN_MAP_BUILD);
}

void Home::_layout_map() {
    if (!ui || !map_box) return;
    const MapFit f = fit_map(ui->size());
    map_box->set_position(f.pos);
    map_box->set_size(f.size);
    if (_map_vp && _map_root) {
        // z is the number of screen pixels per UI unit. The viewport gets that many real pixels
        // while the 2D override keeps its coordinates in UI units: a map 1300 units wide at z =
        // 1.5 renders 1950 pixels wide and stays sharp.
        float z = ui->scale().y;
        if (_vp) z *= _vp->pixel_scale().y;
        _map_vp->set_size_2d_override(f.size);
        _map_vp->set_size(glm::ceil(f.size * z));
        _map_root->set_position({0, 0});
        _map_root->set_size(f.size);
        _map_dirty(0);
    }
    Campaign* c = campaign();
    if (!c) return;
    for (auto& [id, box] : _nodes) {
        const Stage& s = c->stage(id);
        const vec2 at = vec2(s.x, s.y) * f.k - vec2(NODE_W, NODE_H) * 0.5f;
        box->set_position(at);
        for (Control* h : _node_parts[id]) h->set_position(at);
    }
}

// Builds three drawn holders plus an invisible hit box, which it returns. Text sizes, the number's
// colour and the hover sound are settled here from the state at build time, whereas _draw_hex
// looks the state up on each draw. A changed state reaches the texts only when the node is built
// anew.
Control* Home::_make_node(int id, bool next, int index) {
    Campaign* c = campaign();
    I18n* i = i18n();
    const Stage& s = c->stage(id);
    const bool locked = _node_state[id] == NodeState::Locked;
    std::array<Control*, 3> parts{};
    for (int l = 0; l < 3; ++l) {
        auto h = std::make_unique<Control>("Node" + std::to_string(id) + "_" + std::to_string(l));
        h->mouse_filter = MouseFilter::Ignore;
        h->set_size({NODE_W, NODE_H});
        parts[l] = MetaUI::put(_layers[l], std::move(h));
    }
    parts[0]->draw_fn = [this, id](Control& h, Canvas& ci) { _draw_hex(h, ci, id); };
    auto num = MetaUI::lbl(I18n::two(id), next ? 24.0f : 17.0f, locked ? MetaUI::hex("#c9d2d4") : vec4(1.0f),
                           i ? MetaUI::font(i->osw(700)) : nullptr, engine::TextAlign::Center);
    MetaUI::full(MetaUI::put(parts[1], std::move(num)));
    auto city = MetaUI::lbl(s.city.en, next ? 18.0f : 15.0f, vec4(1.0f),
                            i ? MetaUI::font(i->raj(next ? 700 : 600, 0)) : nullptr);
    MetaUI::shadow(city.get(), {0, 0, 0, 0.9f}, {0, 1});
    city->set_text_direction(engine::LabelDirection::LTR);
    auto* cl = MetaUI::put(parts[2], std::move(city));
    const float hw = next ? 58.0f : 42.0f;
    cl->set_position({NODE_W / 2 + hw / 2 + 8, NODE_H / 2 - 12});
    cl->set_size(cl->get_combined_minimum_size());

    // Entry: every holder grows from 0.4 with an overshoot while it fades in.
    for (Control* h : parts) {
        h->set_pivot({NODE_W / 2, NODE_H / 2});
        h->set_scale({0.4f, 0.4f});
        h->set_modulate({1, 1, 1, 0});
        auto tw = MetaUI::tween(h);
        tw->set_parallel(true);
        const double d = 0.2 + 0.045 * index;
        engine::ui_tween::scale(*tw, h, {1, 1}, 0.5, engine::Ease::BackOut).delay(d);
        engine::ui_tween::alpha(*tw, h, 1.0f, 0.3).delay(d);
    }
    _node_parts[id] = parts;

    auto box = std::make_unique<Control>("NodeBox" + std::to_string(id));
    box->mouse_filter = MouseFilter::Ignore;
    box->set_size({NODE_W, NODE_H});
    // _draw_map_fx reads this mark to choose the node that pulses and to size its selection ring.
    box->set_meta("cur", next);
    Control* bx = MetaUI::put(_layers[3], std::move(box));
    auto hit = std::make_unique<engine::Button>("", "NodeHit");
    hit->focus_mode = engine::FocusMode::None;
    strip_styles(hit.get());
    hit->set_meta("no_click", true);
    auto* hp = MetaUI::put(bx, std::move(hit));
    hp->set_full_rect();
    Control* hex = parts[0];
    // Hover is a mark on the hexagon, and _draw_hex asks only whether the mark exists, so leaving
    // must remove it; storing false would keep the node enlarged. The viewport needs a request for
    // a frame because outside a redraw window it does not render by itself.
    hp->mouse_entered.connect(*this, [this, hex, locked] {
        hex->set_meta("hover", true);
        hex->queue_redraw();
        _map_dirty(0);
        play("ui_click", 0.2, locked ? 0.8 : 1.15);
    });
    hp->mouse_exited.connect(*this, [this, hex] {
        hex->remove_meta("hover");
        hex->queue_redraw();
        _map_dirty(0);
    });
    hp->pressed.connect(*this, [this, id, bx] { _on_node(id, bx); });
    return bx;
}

// Paints from back to front: halo of a done stage, rim, body, then tick or padlock. The selected
// or hovered hexagon grows by 1.12, from 42 to about 47 units wide. An id without a stored state
// is drawn as locked.
void Home::_draw_hex(Control& holder, Canvas& ci, int id) {
    const NodeState state = _node_state.count(id) ? _node_state[id] : NodeState::Locked;
    const bool next = state == NodeState::Next;
    const float hw = next ? 58.0f : 42.0f, hh = next ? 64.0f : 46.0f;
    const float sc = (sel == id || holder.has_meta("hover")) ? 1.12f : 1.0f;
    const vec2 ce = holder.size() * 0.5f;
    vec4 rim = MetaUI::hex("#dfe7e9"), top = MetaUI::hex("#26343a"), bottom = MetaUI::hex("#0d1619");
    switch (state) {
        case NodeState::Next: rim = MetaUI::TEAL, top = MetaUI::hex("#165b52"), bottom = MetaUI::hex("#0a2522"); break;
        case NodeState::Done: rim = MetaUI::TEAL, top = MetaUI::hex("#134a43"), bottom = MetaUI::hex("#08201d"); break;
        case NodeState::Locked: rim = MetaUI::hex("#9aa6a9"); break;
        case NodeState::Open: break;
    }
    if (state == NodeState::Done) {
        const auto halo = MetaUI::hex_points(ce, hw * sc + 10, hh * sc + 10);
        const vec4 hc = MetaUI::alpha(MetaUI::TEAL, 0.18f);
        MetaUI::fan(ci, halo, std::span<const vec4>(&hc, 1));
    }
    const auto r = MetaUI::hex_points(ce, hw * sc, hh * sc);
    MetaUI::fan(ci, r, std::span<const vec4>(&rim, 1));
    const auto b = MetaUI::hex_points(ce, hw * sc - 6, hh * sc - 6);
    const float y0 = ce.y - hh * sc / 2, span = hh * sc;
    std::array<vec4, 6> cols;
    for (size_t v = 0; v < b.size(); ++v) cols[v] = glm::mix(top, bottom, std::clamp((b[v].y - y0) / span, 0.0f, 1.0f));
    MetaUI::fan(ci, b, cols);
    if (state == NodeState::Done) {
        const vec2 bc = ce + vec2(0.38f * hw * sc, 0.3f * hh * sc);
        MetaUI::disc(ci, bc, 7.5f, MetaUI::TEAL);
        const vec2 tick[] = {bc + vec2(-3.5f, 0), bc + vec2(-1, 2.6f), bc + vec2(3.6f, -2.6f)};
        MetaUI::pline(ci, tick, 1.8f, MetaUI::ON_TEAL);
    }
    if (state == NodeState::Locked) {
        const vec4 lc = MetaUI::hex("#9aa6a9");
        const vec2 lp = ce + vec2(0, hh * sc / 2 + 6);
        ci.draw_rect(Rect2(lp - vec2(5.5f, 3), {11, 8}), lc);
        MetaUI::arc(ci, lp + vec2(0, -3), 3.5f, K_PI, 2 * K_PI, 1.6f, lc, 6);
    }
}

// ---------------------------------------------------------------------------------------------
// Redraws

void Home::_refresh_nodes() {
    for (auto& [id, parts] : _node_parts) parts[0]->queue_redraw();
    _map_dirty(0);
}

void Home::_map_dirty(double secs) {
    // With secs above 0 the viewport renders continuously for that long, as tweens inside it need;
    // with 0 it renders one frame for a single change. Without a viewport there is nothing to
    // mark.
    if (!_map_vp) return;
    if (secs > 0) {
        _map_vp->update = engine::SubViewport::Update::Always;
        if (engine::SceneTree* tree = get_tree()) {
            engine::SubViewport* vp = _map_vp;
            tree->create_timer(secs)->timeout.connect(*this, [this, vp] {
                // Only the viewport it was armed for; a rebuild made a new one.
                if (_map_vp != vp) return;
                // One more frame is requested at the end, so that the image left on screen shows
                // the settled state.
                _map_vp->update = engine::SubViewport::Update::Once;
                _map_vp->request_update();
            });
        }
        return;
    }
    // While a window is open the viewport renders anyway, and switching to Once here would end the
    // window early and freeze running tweens.
    if (_map_vp->update != engine::SubViewport::Update::Always) {
        _map_vp->update = engine::SubViewport::Update::Once;
        _map_vp->request_update();
    }
}

// ---------------------------------------------------------------------------------------------
// Route

void Home::_draw_route(Control& box, Canvas& ci) {
    Campaign* c = campaign();
    if (!c) return;
    auto& db = static_cast<DrawBox&>(box);
    const double t = db.t;
    const float k = box.size().x / MW;
    for (size_t i = 0; i < Campaign::ROUTE.size(); ++i) {
        const auto [p, q] = Campaign::ROUTE[i];
        const Stage& sp = c->stage(p);
        const Stage& sq = c->stage(q);
        const auto pts = curve(vec2(sp.x, sp.y) * k, vec2(sq.x, sq.y) * k, static_cast<int>(i));
        if (edge_lit(*c, p, q)) {
            // Share of edge i drawn so far. Edge 5 starts at 0.35 s; at t = 1.05 s it is at 0.5
            // and shows floor(12.5) = 12 of its 25 points. Two points are the least that make a
            // line, so the first segment shows even before the edge's turn.
            const double prog = std::clamp((t - ROUTE_STAGGER * i) / ROUTE_DRAW, 0.0, 1.0);
            const size_t n = std::max<size_t>(2, static_cast<size_t>(std::floor(25 * prog)));
            const std::span<const vec2> part(pts.data(), n);
            MetaUI::pline(ci, part, 14.0f, MetaUI::alpha(MetaUI::TEAL, 0.22f));
            MetaUI::pline(ci, part, 4.5f, MetaUI::TEAL);
            continue;
        }
        // Dotted: one disc every DOT_GAP units along the polyline, spacing carried across segments.
        const vec4 dot = MetaUI::alpha(MetaUI::hex("#cfd8da"), 0.55f);
        // Distance from the start of the segment to its first dot. A segment 30 units long gets
        // dots at 0, 11 and 22; the next would fall at 33, so 3 is carried over. Without the carry
        // the dots would bunch up at the joints.
        float to_next = 0.0f;
        for (size_t j = 0; j + 1 < pts.size(); ++j) {
            const vec2 a = pts[j], b = pts[j + 1];
            const float len = glm::length(b - a);
            float at = to_next;
            while (at <= len) {
                MetaUI::disc(ci, a + (b - a) * (len > 0 ? at / len : 0.0f), 1.7f, dot, 6);
                at += DOT_GAP;
            }
            to_next = at - len;
        }
    }
    if (t > ROUTE_STILL) box.set_process(false);
}

// ---------------------------------------------------------------------------------------------
// Markers

void Home::_draw_map_fx(Control& box, Canvas& ci) {
    if (!markers_shown() || !map_box || !ui) return;
    const auto& fx = static_cast<DrawBox&>(box);
    const float t = static_cast<float>(fx.t);
    const float s = ui->scale().x;
    const vec2 origin = ui->position() + map_box->position() * s;
    // Map box units to the overlay: the render container's 1/k and the viewport's k cancel.
    const glm::mat3 m(s, 0, 0, 0, s, 0, origin.x, origin.y, 1);
    ci.push_transform(m);

    // Areas under the card and the menu get no markers.
    std::vector<Rect2> covered;
    if (card_box && card_box->child_count() > 0)
        if (auto* card = dynamic_cast<Control*>(card_box->child(card_box->child_count() - 1))) {
            Rect2 r(card_box->position() + card->position(), card->size());
            // A marker is dropped when its centre lies in a covered area. Growing the area by 40
            // units keeps the normal selection ring, 35 units in radius, clear of the card.
            covered.push_back(r.grown(40));
        }
    if (_menu_wrap) covered.push_back(Rect2(_menu_wrap->position(), _menu_wrap->size()).grown(10 + 40));

    for (auto& [id, bx] : _nodes) {
        const auto& parts = _node_parts[id];
        Control* hex = parts[0];
        if (hex->modulate().a < 0.99f) continue;
        const vec2 ce = hex->position() + vec2(NODE_W, NODE_H) * 0.5f;
        const vec2 in_ui = map_box->position() + ce;
        bool hidden = false;
        for (const Rect2& r : covered) hidden = hidden || r.has_point(in_ui);
        if (hidden) continue;
        const bool cur = bx->get_meta("cur", false).get<bool>();
        if (cur) {
            // ph runs from 0 to 1 in 2.2 s while the outer radius grows from 30 to 52 and the
            // colour fades: at ph = 0.5 the radius is 41 and the alpha 0.11. The band towards r0
            // is made of 24 quads, two triangles each.
            const float ph = std::fmod(t / static_cast<float>(PULSE), 1.0f);
            const float r0 = 33.0f, r1 = 30.0f + 22.0f * ph;
            const vec4 col = MetaUI::alpha(MetaUI::TEAL, 0.22f * (1.0f - ph));
            std::vector<vec2> tri;
            tri.reserve(24 * 6);
            for (int j = 0; j < 24; ++j) {
                const float a0 = 2 * K_PI * j / 24, a1 = 2 * K_PI * (j + 1) / 24;
                const vec2 u0(std::cos(a0), std::sin(a0)), u1(std::cos(a1), std::sin(a1));
                const vec2 p0 = ce + u0 * r0, p1 = ce + u1 * r0, q0 = ce + u0 * r1, q1 = ce + u1 * r1;
                tri.insert(tri.end(), {p0, p1, q1, p0, q1, q0});
            }
            ci.draw_triangles(tri, std::span<const vec4>(&col, 1));
        }
        if (id == sel) {
            const float r = cur ? 44.0f : 35.0f;
            for (int j = 0; j < 24; ++j) {
                // Each of the 24 dashes fills half of its 15 degree slot; the time angle added to
                // the start turns the ring once in 9 s.
                const float a = t * 2 * K_PI / static_cast<float>(RING_TURN) + j * 2 * K_PI / 24;
                MetaUI::arc(ci, ce, r, a, a + 2 * K_PI / 48, 2.0f, MetaUI::TEAL, 2);
            }
        }
    }
    ci.pop_transform();
}

// ---------------------------------------------------------------------------------------------
// Taps

void Home::_on_node(int id, Control* box) {
    Campaign* c = campaign();
    if (!c) return;
    // A locked stage answers with a shake, a message and a low sound, yet it still becomes the
    // selection and its card is shown.
    if (!c->is_open(id)) {
        _map_dirty(WIN_SHAKE);
        // Taken from the hit box, which does not shake. A second tap during the shake therefore
        // starts from the true position, and the parts do not drift.
        const float x0 = box->position().x;
        for (Control* h : _node_parts[id]) {
            auto tw = MetaUI::tween(h);
            for (float dx : {-5.0f, 5.0f, -4.0f, 3.0f, 0.0f}) engine::ui_tween::x(*tw, h, x0 + dx, 0.08, engine::Ease::Linear);
        }
        toast(tr2("این مرحله هنوز قفل است", "This stage is still locked"));
        play("ui_toggle_off", 0.5, 0.8);
    } else {
        play("radio_static_short", 0.22, 1.1);
        play("ui_toggle_on", 0.4);
    }
    sel = id;
    _draw_card();
}

}  // namespace zk
