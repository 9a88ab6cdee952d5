/*
 * Draws a camera-aligned disc of the battlefield and turns mouse presses on it into camera pans or
 * move orders. to_mm() and to_world() are the two directions of one mapping around the camera
 * target: drawing places markers with the first, while presses and the picture's texture
 * coordinates use the second. setup() has to supply the simulation and the camera first, since
 * without them nothing is painted and presses are refused. _draw() paints back to front, so the
 * order of its blocks decides what covers what, and its member vectors are reused between draws to
 * save allocations.
 */
#include "hud/minimap.h"

#include <algorithm>
#include <cmath>

#include "hud/hud_draw.h"
#include "hud/hud_text.h"
#include "sim/game_sim.h"
#include "sim/police_ctl.h"
#include "sim/water_cannon.h"

namespace zk {

using engine::Rect2;
namespace hd = hud_draw;

namespace {

// The widget's centre, (123, 123), where the camera target lands.
const glm::vec2 C(Minimap::WRAP * 0.5f, Minimap::WRAP * 0.5f);

// Moves a point beyond radius r back onto that circle along its own direction: 210 px out with r =
// 105 is scaled by 0.5. Nearer points, the centre included, skip the division.
glm::vec2 pull_in(glm::vec2 m, float r) {
    const glm::vec2 d = m - C;
    const float l = glm::length(d);
    return l > r ? C + d * (r / l) : m;
}

bool has(const std::vector<Squad*>& list, const Squad* s) {
    return s && std::find(list.begin(), list.end(), s) != list.end();
}

// Appends eight triangles around m. Each adds three points and three colours, because the batch
// needs both lists to stay the same length.
void octagon(std::vector<glm::vec2>& pts, std::vector<glm::vec4>& cols, glm::vec2 m, float r, glm::vec4 col) {
    for (int i = 0; i < 8; ++i) {
        const float a0 = hd::TAU * static_cast<float>(i) / 8.0f, a1 = hd::TAU * static_cast<float>(i + 1) / 8.0f;
        pts.insert(pts.end(), {m, m + r * glm::vec2(std::cos(a0), std::sin(a0)), m + r * glm::vec2(std::cos(a1), std::sin(a1))});
        cols.insert(cols.end(), 3, col);
    }
}

glm::vec2 rot(glm::vec2 v, float a) {
    return {v.x * std::cos(a) - v.y * std::sin(a), v.x * std::sin(a) + v.y * std::cos(a)};
}

}  // namespace

Minimap::Minimap() : engine::Control("Minimap") {
    mouse_filter = engine::MouseFilter::Stop;
    set_custom_minimum_size({WRAP, WRAP});
    set_size({WRAP, WRAP});
    ring = HudStyle::tex("assets/ui/minimap_ring.png");
    // The rim depends only on constants, so its 48 points, 7.5 degrees apart, are computed once
    // here.
    for (int i = 0; i < 48; ++i) {
        const float a = hd::TAU * static_cast<float>(i) / 48.0f;
        _rim.push_back(C + RIM * glm::vec2(std::cos(a), std::sin(a)));
    }
    // Must match _rim in length, as _draw() writes it by the same index.
    _uv.resize(48);
    // A standing protester takes two octagons, 48 vertices, so this holds about 85 of them before
    // the vectors have to grow.
    _pts.reserve(4096);
    _cols.reserve(4096);
}

void Minimap::setup(GameSim* s, HudCamera* r, const MinimapSource* source) {
    sim = s;
    rig = r;
    if (sim) map_rect = sim->cam_rect;
    // A usable source rectangle overrides the simulation's. An empty one leaves the earlier
    // choice, so the picture is never divided by a zero extent.
    if (source && source->rect.w > 0 && source->rect.d > 0) map_rect = source->rect;
    if (source && source->image.width() > 0) map_tex = engine::Texture::from_image(source->image);
    queue_redraw();
}

// S is 2.625 px per metre, so a point 10 m ahead of the target lands 26.25 px above the centre, at
// y 96.75. The up term is subtracted because screen y grows downwards.
glm::vec2 Minimap::to_mm(V2 p) const {
    if (!rig) return C;
    const auto [r, u] = rig->basis_xz();
    const V2 d = p - rig->target();
    return {C.x + static_cast<float>(glm::dot(d, r)) * S, C.y - static_cast<float>(glm::dot(d, u)) * S};
}

// Inverts to_mm(), which holds as long as the two basis vectors are perpendicular and of unit
// length. Change both together.
V2 Minimap::to_world(glm::vec2 m) const {
    if (!rig) return V2(0.0);
    const auto [r, u] = rig->basis_xz();
    return rig->target() + r * static_cast<double>((m.x - C.x) / S) + u * static_cast<double>((C.y - m.y) / S);
}

// A positive pad shrinks the accepted disc and a negative one widens it, which keeps round shapes
// that only partly overlap the rim.
bool Minimap::inside(glm::vec2 m, float pad) { return glm::length(m - C) <= RIM - pad; }

bool Minimap::press(glm::vec2 m, int button) {
    if (button != engine::MOUSE_LEFT && button != engine::MOUSE_RIGHT) return false;
    if (!inside(m, 0.0f) || !sim || !rig) return false;
    const V2 p = to_world(m);
    // A right press with nothing selected falls through to the pan, like a left press.
    if (button == engine::MOUSE_RIGHT && !sim->selected.empty()) sim->pol->move_order(p);
    else rig->pan_to(p);
    return true;
}

void Minimap::_gui_input(engine::UiEvent& e) {
    if (e.kind != engine::UiEventKind::MouseButton || !e.pressed) return;
    // Presses in the square's corners, outside the disc, are left unhandled.
    if (press(e.pos, e.button)) e.handled = true;
}

void Minimap::_draw(engine::Canvas& c) {
    // Reset before the early return, so a draw without a simulation or camera reports zero
    // markers.
    drawn_protesters = drawn_officers = 0;
    if (!sim || !rig) return;
    const FontPtr f = HudStyle::font();
    c.draw_circle(C, 107, hex("#0a1013f0"), 64);

    // District picture, turned through per-vertex texture coordinates.
    if (map_tex && map_rect.w > 0 && map_rect.d > 0) {
        for (int i = 0; i < 48; ++i) {
            const V2 g = to_world(_rim[i]);
            // V2's y carries the ground z. With the default rectangle, ground x 0 gives (0 + 52) /
            // 104 = 0.5.
            _uv[i] = {static_cast<float>((g.x - map_rect.x) / map_rect.w), static_cast<float>((g.y - map_rect.z) / map_rect.d)};
        }
        const glm::vec4 w[1] = {glm::vec4(1.0f)};
        c.draw_polygon(_rim, w, _uv, map_tex);
    }

    // Clouds, clipped to the disc.
    for (const Cloud& cl : sim->clouds) {
        const glm::vec2 m = to_mm(cl.p);
        const float rr = static_cast<float>(cl.r) * S;
        if (!inside(m, -rr)) continue;
        glm::vec2 pts[24];
        for (int i = 0; i < 24; ++i) {
            const float a = hd::TAU * static_cast<float>(i) / 24.0f;
            // Points past the rim are pulled back onto it, which flattens the cloud against the
            // edge without a clip. A 10 m cloud is drawn about 22 px in radius.
            pts[i] = pull_in(m + 0.85f * rr * glm::vec2(std::cos(a), std::sin(a)), RIM);
        }
        const glm::vec4 col = cl.kind == Name("smoke") ? glm::vec4(0.86f, 0.86f, 0.86f, 0.35f) : glm::vec4(1.0f, 0.9f, 0.47f, 0.35f);
        hd::fill(c, pts, col);
    }

    // Camera footprint.
    {
        const glm::vec2 vs = rig->view_size();
        const glm::vec2 corners[4] = {{0, 0}, {vs.x, 0}, {vs.x, vs.y}, {0, vs.y}};
        std::vector<glm::vec2>& fp = _foot;
        fp.clear();
        for (const glm::vec2& s : corners) {
            const V3 g = rig->ground(s);
            // A corner without a finite ground point is dropped, since one bad coordinate would
            // spoil the whole outline. Three remaining corners still make a shape; two draw
            // nothing.
            if (!std::isfinite(g.x) || !std::isfinite(g.z)) continue;
            fp.push_back(pull_in(to_mm(V2(g.x, g.z)), RIM));
        }
        if (fp.size() >= 3) {
            fp.push_back(fp.front());
            c.draw_polyline(fp, glm::vec4(1, 1, 1, 0.35f), 1.0f);
        }
    }

    // Sites, protesters and officers go into one triangle batch.
    _pts.clear();
    _cols.clear();
    std::vector<SiteMark>& marks = _marks;
    marks.clear();
    const float site_r = static_cast<float>(GC::SITE_R) * S;
    for (const Site& s : sim->sites) {
        if (s.off) continue;
        const glm::vec2 m = to_mm(s.p);
        if (!inside(m, -site_r)) continue;
        const bool hot = s.n >= 4 || s.lost;
        const glm::vec4 dash = hot ? hex("#ff5a4f") : hex("#ffb02e");
        for (int k = 0; k < 16; ++k) {
            const float a0 = hd::TAU * static_cast<float>(k) / 16.0f;
            // Each of the 16 slots spans 22.5 degrees and is painted for 60 percent of it: 13.5
            // degrees of dash, then a 9 degree gap.
            hd::arc_band(_pts, _cols, m, site_r, a0, a0 + 0.6f * hd::TAU / 16.0f, 3, 1.5f, dash);
        }
        // Progress 0.25 sweeps a quarter turn from the top. It is appended after the dashes and is
        // wider, so it covers them.
        if (s.prog > 0.0)
            hd::arc_band(_pts, _cols, m, site_r, hd::TOP, hd::TOP + hd::TAU * static_cast<float>(s.prog), 32, 3.0f,
                         hex("#ff3b3b"));
        // Kept for the later pass, because squares and letters cannot join the triangle batch.
        marks.push_back({m, s.id});
    }
    for (const Agent* a : sim->crowd) {
        // Skipped people are not counted in drawn_protesters either.
        if (a->gone || !a->ar_ph.empty()) continue;
        const glm::vec2 m = to_mm(a->pos);
        if (!inside(m, 2.0f)) continue;
        ++drawn_protesters;
        if (a->down) octagon(_pts, _cols, m, 2.0f, hex("#5e2a28"));
        else {
            // The dark octagon goes in first, so 0.8 px of it shows as an outline around the
            // lighter one.
            octagon(_pts, _cols, m, 3.0f, hex("#6b1d19"));
            octagon(_pts, _cols, m, 2.2f, hex("#e0524a"));
        }
    }
    const auto [rx, ux] = rig->basis_xz();
    for (const Agent* a : sim->police) {
        const glm::vec2 m = to_mm(a->pos);
        if (!inside(m, 3.0f)) continue;
        ++drawn_officers;
        const V2 fw = GC::fwd(a->yaw);
        // The facing is projected on the camera axes as in to_mm(), but without offset or scale,
        // so the triangle turns with the map.
        glm::vec2 d(static_cast<float>(glm::dot(fw, rx)), -static_cast<float>(glm::dot(fw, ux)));
        // Normalising a zero vector would put NaN into the batch.
        if (glm::length(d) > 1e-6f) d = glm::normalize(d);
        const float R = a->down ? 3.0f : 4.6f;
        const bool sel = has(sim->selected, a->squad);
        const glm::vec4 col = a->down ? hex("#3d5753") : sel ? hex("#7dffe3") : hex("#2ed3b0");
        // The tip lies R ahead and the two rear corners 0.8 R away at about 143 degrees to either
        // side: 4.6 px and 3.68 px for an officer who is up.
        const glm::vec2 tri[3] = {m + d * R, m + R * 0.8f * rot(d, 2.5f), m + R * 0.8f * rot(d, -2.5f)};
        if (sel && !a->down) {
            const glm::vec2 ctr = (tri[0] + tri[1] + tri[2]) / 3.0f;
            // A white copy enlarged 1.35 times about the triangle's own centroid goes in before
            // the coloured one and shows as its border.
            for (const glm::vec2& p : tri) _pts.push_back(ctr + (p - ctr) * 1.35f);
            _cols.insert(_cols.end(), 3, glm::vec4(1.0f));
        }
        _pts.insert(_pts.end(), tri, tri + 3);
        _cols.insert(_cols.end(), 3, col);
    }
    // Site squares and letters are drawn at once, under the batch as the list order gives.
    for (const SiteMark& sm : marks) {
        c.draw_rect(Rect2(sm.m - glm::vec2(5), glm::vec2(10)), hex("#ffb02e"));
        HudText::draw(c, HudStyle::weighted(700), 9, sm.id, sm.m.x - 5, sm.m.y + 3.5f, 10, HAlign::Center, hex("#1b1606"));
    }
    if (!_pts.empty()) c.draw_triangles(_pts, _cols);

    // The water-cannon truck, whenever it is on scene.
    if (const WaterCannon* wc = sim->wc.get(); wc && wc->active()) {
        const V2 fw = GC::fwd(wc->yaw);
        const V2 rt(fw.y, -fw.x);
        // Outline in metres as {sideways, forward}, with the cut corners at the front. It is 2.5 m
        // by 8.6 m, or about 6.6 by 22.6 px.
        static const double HULL[6][2] = {{-1.25, -4.25}, {1.25, -4.25}, {1.25, 3.8}, {0.8, 4.35}, {-0.8, 4.35}, {-1.25, 3.8}};
        glm::vec2 hull[7];
        for (int i = 0; i < 6; ++i) hull[i] = to_mm(wc->pos + rt * HULL[i][0] + fw * HULL[i][1]);
        // The seventh point closes the outline; the fill takes only the first six.
        hull[6] = hull[0];
        const bool sel = has(sim->selected, wc->squad);
        hd::fill(c, std::span<const glm::vec2>(hull, 6), sel ? hex("#9fd8ff") : hex("#4aa3e8"));
        c.draw_polyline(hull, sel ? glm::vec4(1.0f) : hex("#0b1215"), sel ? 1.6f : 1.0f);
        if (wc->firing && std::isfinite(wc->land.x) && std::isfinite(wc->land.z)) {
            const glm::vec2 a = to_mm(wc->pos), b = to_mm(V2(wc->land.x, wc->land.z));
            const float len = glm::length(b - a);
            if (len > 0.1f) {
                const glm::vec2 dir = (b - a) / len;
                // Dashes of 3 px with 3 px gaps. At length 20 they start at 0, 6, 12 and 18, and
                // the last is cut short at 20.
                for (float s = 0.0f; s < len; s += 6.0f)
                    c.draw_line(a + dir * s, a + dir * std::min(len, s + 3.0f), glm::vec4(0.63f, 0.84f, 1.0f, 0.85f), 1.5f);
            }
        }
    }

    // Squad numbers over the centroid of their live units.
    std::vector<Agent*>& live = sim->scratch();
    for (const Squad* sq : sim->squads) {
        if (sq->vehicle) continue;
        sq->live_units(live);
        // A squad with nobody alive has no centroid to label.
        if (live.empty()) continue;
        const glm::vec2 m = to_mm(sim->centroid(live));
        if (!inside(m, 6.0f)) continue;
        const bool sel = has(sim->selected, sq);
        const std::string id = std::to_string(sq->id);
        // The shadow, 1 px right and down, has to be drawn before the number it sits under.
        HudText::draw(c, f, 11, id, m.x - 10 + 1, m.y - 8 + 11 + 1, 20, HAlign::Center, glm::vec4(0, 0, 0, 0.8f));
        HudText::draw(c, f, 11, id, m.x - 10, m.y - 8 + 11, 20, HAlign::Center, sel ? hex("#7dffe3") : hex("#e9f2f3"));
    }
    // live is the simulation's scratch list, not this widget's, so it is left empty.
    live.clear();

    // Centre marker and frame.
    const glm::vec2 dia[4] = {C + glm::vec2(0, -6), C + glm::vec2(6, 0), C + glm::vec2(0, 6), C + glm::vec2(-6, 0)};
    hd::fill(c, dia, hex("#4aa3ff"));
    const glm::vec2 dl[5] = {dia[0], dia[1], dia[2], dia[3], dia[0]};
    c.draw_polyline(dl, hex("#0b1215"), 1.0f);
    if (ring) c.draw_texture_rect(ring, Rect2(0, 0, WRAP, WRAP));
    else c.draw_arc(C, 108, 0, hd::TAU, 96, hex("#2a3438"), 4.0f);
}

}  // namespace zk
