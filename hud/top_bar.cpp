/*
 * Paints the status bar in two layers. The wings, tiles and dial body are rendered into a viewport
 * at double size and requested again only by refresh or a change of phase; numbers, meters and the
 * countdown are drawn live on top. refresh measures the translated texts and sets the widths both
 * layers use, so their offsets must be changed together. Each _draw also rebuilds the hover
 * regions from which tooltip_at takes its text. Nothing is painted until sim is set.
 */
#include "hud/top_bar.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "hud/hud_draw.h"
#include "hud/hud_text.h"
#include "hud/tr.h"
#include "sim/crowd_ctl.h"
#include "sim/game_sim.h"

namespace zk {

using engine::Rect2;
namespace hd = hud_draw;

namespace {

const glm::vec4 LABEL = hex("#7f9196");
const glm::vec4 VALUE = hex("#eef4f5");

struct PhaseLook {
    glm::vec4 edge, dim;
};

// Covers any phase number: 0 or less is teal, 1 orange, 2 and above red. The edge colour goes to
// the rim, dim to the glow and the dial's outline.
PhaseLook phase_look(int phase) {
    if (phase <= 0) return {HudStyle::TEAL, hex("#2ec4b633")};
    if (phase == 1) return {hex("#f0a23a"), hex("#f0a23a33")};
    return {hex("#ff4d4d"), hex("#ff4d4d40")};
}

using Stops = std::vector<std::pair<float, glm::vec4>>;

// One meter's fixed looks. Stops must be in rising order from 0 to 1, because scale_color scans
// them from the front; name and tip are keys for Tr::t.
struct MeterRow {
    const char* name;
    const char* tip;
    float thick;
    Stops stops;
};

const MeterRow& meter_row(int i) {
    // Built on the first call and kept. The index is not checked, so it must be 0 to 2, in the
    // order of vals in draw_meters.
    static const MeterRow ROWS[3] = {
        {"خشم", "خشم جمعیت — خشم بیشتر یعنی جمعیت بیشتر و سنگ‌پرانی", 12.0f,
         {{0.0f, hex("#1fb39f")}, {0.22f, hex("#6cc24a")}, {0.48f, hex("#e2d331")}, {0.7f, hex("#f39a2b")},
          {0.92f, hex("#ff4848")}, {1.0f, hex("#ff2d55")}}},
        {"ترس", "ترس جمعیت — جمعیت ترسیده عقب می‌کشد و پراکنده می‌شود", 7.0f,
         {{0.0f, hex("#2d5e86")}, {0.55f, hex("#4f9bd9")}, {1.0f, hex("#b9dcff")}}},
        {"پیامد",
         "پیامد خشونت — هر تیراندازی، ضرب‌وشتم و گاز آن را بالا می‌برد و به‌سختی پایین می‌آید؛ خشم را بالا "
         "نگه می‌دارد، آدم‌های بیشتری می‌آورد و مذاکره را سخت می‌کند. مذاکره، مسیر امدادی و هشدار آن را کم "
         "می‌کنند",
         5.0f, {{0.0f, hex("#5b3a8a")}, {0.55f, hex("#9a4fd0")}, {1.0f, hex("#e06bd8")}}},
    };
    return ROWS[i];
}

// The first row's word follows the phase and ignores the value; the others go by value, where a
// limit belongs to the upper word: a fear of 30 already reads as the second word.
std::string state_word(int row, int phase, double v) {
    if (row == 0) return phase <= 0 ? "آرام" : phase == 1 ? "معترض" : "خشمگین";
    if (row == 1) return v < 30 ? "مصمم" : v < 65 ? "مردد" : "وحشت‌زده";
    return v < 20 ? "کم" : v < 50 ? "رو به افزایش" : "بحرانی";
}

float pulse(double clock, double period) {
    // Swings from 1 up to 1.35 and back once per period, starting at 1.
    return 1.0f + 0.35f * static_cast<float>(0.5 - 0.5 * std::cos(hd::TAU * clock / period));
}

// One of the three round buttons; draws its own disc, ring and icon.
class TopButton : public engine::Button {
  public:
    // Keeps a reference to its parent bar and reads the mute and music flags when drawing, so a
    // changed flag shows only after the button is redrawn.
    TopButton(TopBar& bar, int index) : engine::Button("", "TopButton"), _bar(bar), _i(index) {
        focus_mode = engine::FocusMode::None;
        mouse_filter = engine::MouseFilter::Stop;
        set_custom_minimum_size({32, 32});
        set_size({32, 32});
    }

  protected:
    void _draw(engine::Canvas& c) override {
        const bool hov = is_hovered();
        const glm::vec2 ctr(16, 16);
        c.draw_circle(ctr, 16, hex("#0d1619e6"), 32);
        c.draw_arc(ctr, 15.5f, 0, hd::TAU, 40, hov ? HudStyle::TEAL : hex("#2a3a40"), 1.0f);
        const char* key = _i == 0 ? "pause" : _i == 1 ? (_bar.muted ? "mute" : "sound") : "music";
        glm::vec4 col = hov ? glm::vec4(1.0f) : hex("#b9c6ca");
        // Music has one icon for both states, so off is shown by fading it.
        if (_i == 2 && _bar.music_off) col.a = 0.45f;
        if (auto t = HudStyle::svg("I", key, glm::vec4(1.0f), 44))
            c.draw_texture_rect(t, Rect2(ctr - glm::vec2(11), glm::vec2(22)), false, col);
    }

  private:
    TopBar& _bar;
    int _i;
};

}  // namespace

TopBar::TopBar() : engine::Control("TopBar") {
    mouse_filter = engine::MouseFilter::Pass;
    // The size is a placeholder; refresh sets the real one at the end of the constructor.
    _bg_vp = emplace_child<engine::SubViewport>(glm::ivec2(2, 2), "TopBarBg");
    _bg_vp->update = engine::SubViewport::Update::Once;
    _bg_vp->transparent_bg = true;
    _bg_draw = _bg_vp->emplace_child<engine::Control>("TopBarBgDraw");
    _bg_draw->mouse_filter = engine::MouseFilter::Ignore;
    // Shift and scale let draw_background work in the bar's own units. Its origin lands BG_PAD
    // units inside the picture, which leaves a margin for shadows.
    _bg_draw->set_position(glm::vec2(BG_PAD * 2.0f));
    _bg_draw->set_scale(glm::vec2(2.0f));
    _bg_draw->draw_fn = [this](engine::Control&, engine::Canvas& c) { draw_background(c); };
    for (int i = 0; i < 3; ++i) {
        _btns[i] = emplace_child<TopButton>(*this, i);
        // The index ties each button to its signal, icon and tooltip, so all three places must
        // keep the order pause, sound, music. The lambda copies the pointer, because sig itself
        // ends with the loop pass.
        engine::Signal<>* sig = i == 0 ? &pause_pressed : i == 1 ? &mute_pressed : &music_pressed;
        _btns[i]->pressed.connect(*this, [sig] { sig->emit(); });
    }
    // Each meter cell adds 6 vertices and a full track has 24 cells, so 144 fit in the 192
    // reserved without growing.
    _pts.reserve(6 * 32);
    _cols.reserve(6 * 32);
    // Runs last, since it uses the viewport, its child and the buttons made above.
    refresh();
}

// Recomputes the whole layout from the translated texts, so it must run again after a change of
// language.
void TopBar::refresh() {
    const FontPtr f = HudStyle::font(), nf = HudStyle::num_font();
    // Mirrors the box in draw_threat, but measures a fixed "4" so that the bar's width does not
    // change with the level.
    const float threat_w = 8 + 28 + 8 + std::max(HudText::width(f, 9, Tr::t("تهدید")), HudText::width(nf, 18, "4")) + 10;
    // The left margin, threat box, gap, the meters' 362 and a tail of 44. draw_meters subtracts
    // those last two, 406, to find its left edge.
    _left_w = 34 + threat_w + 14 + 362 + 44;
    // The 12 beside the three digits is room for the trend arrow: 8 wide with a gap of 4.
    _prot_w = std::max(HudText::width(f, 10, Tr::t("معترضان")), HudText::width(nf, 19, "000") + 12);
    // At least 64, the width of the strength bar drawn under the officer count.
    _off_w = std::max(64.0f, HudText::width(f, 10, Tr::t("نیروها")));
    _right_w = 18 + 108 + 14 + (14 + 36 + 9 + _off_w) + 14 + (14 + 36 + 9 + _prot_w) + 44;
    // The dial overlaps each wing by 10, so no seam shows between them.
    _right_x = _left_w - 10 + CORE - 10;
    W = _right_x + _right_w;
    set_custom_minimum_size({W, H});
    set_size({W, H});
    // Double size with padding on both sides, rounded up to whole pixels.
    _bg_vp->set_size(glm::vec2(std::ceil((W + 2 * BG_PAD) * 2.0f), std::ceil((H + 2 * BG_PAD) * 2.0f)));
    _bg_draw->set_size({W, H});
    request_background();
    static const char* TIPS[3] = {"توقف", "صدا", "موسیقی"};
    for (int i = 0; i < 3; ++i) {
        // The buttons run from right to left, 38 apart. The third starts at W - 126, which is the
        // 18 + 108 set aside in _right_w.
        _btns[i]->set_position({W - 50 - 38.0f * static_cast<float>(i), 19});
        _btns[i]->tooltip_text = Tr::t(TIPS[i]);
        _btns[i]->queue_redraw();
    }
    queue_redraw();
}

void TopBar::request_background() {
    // Two requests are needed: one for the viewport to render again, one for the control inside it
    // to draw anew.
    _bg_vp->request_update();
    _bg_draw->queue_redraw();
}

// Searches the regions of the latest _draw, and the first hit wins. Keys are translated here, so
// the text follows the current language.
std::string TopBar::tooltip_at(glm::vec2 p) const {
    for (const Region& r : _regions)
        if (r.r.has_point(p)) return Tr::t(r.key);
    return {};
}

void TopBar::_gui_input(engine::UiEvent& e) {
    if (e.kind == engine::UiEventKind::MouseMotion) tooltip_text = tooltip_at(e.pos);
}

void TopBar::_process(double dt) {
    blink += dt;
    // The last minute needs steady redraws for the blinking clock; with more time left this method
    // queues none.
    if (sim && sim->time_left() < 60.0) queue_redraw();
}

int TopBar::threat_level() const {
    if (!sim) return 1;
    // An active riot count gives the top level whatever the phase; otherwise phases 0 to 2 give
    // levels 1 to 3.
    if (sim->cro && sim->cro->cs_riot > 0) return 4;
    return sim->phase() + 1;
}

std::string TopBar::clock_text(double left) {
    // Rounds down, so 59.9 shows as 00:59, and negative time shows as 00:00. Minutes do not carry
    // into hours: 3725 gives 62:05.
    const int t = std::max(0, static_cast<int>(std::floor(left)));
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02d:%02d", t / 60, t % 60);
    return buf;
}

// Takes the first segment that ends at or after t and mixes its two colours. Between stops at 0
// and 0.22, t 0.11 is an even mix. Values outside the range get the nearest end colour. The list
// must not be empty, because the last line reads its back element.
glm::vec4 TopBar::scale_color(const std::vector<std::pair<float, glm::vec4>>& stops, float t) {
    for (size_t i = 0; i + 1 < stops.size(); ++i) {
        const auto& [p0, c0] = stops[i];
        const auto& [p1, c1] = stops[i + 1];
        if (p1 >= t) return hd::mix(c0, c1, std::clamp((t - p0) / std::max(0.0001f, p1 - p0), 0.0f, 1.0f));
    }
    return stops.back().second;
}

// ---------------------------------------------------------------- background picture

void TopBar::draw_background(engine::Canvas& c) {
    if (!sim) return;
    const PhaseLook look = phase_look(sim->phase());
    const float y0 = WING_Y, y1 = WING_Y + WING_H;
    const glm::vec4 wing = hex("#0a1114eb");
    auto draw_wing = [&](glm::vec2 tl, glm::vec2 tr, glm::vec2 br, glm::vec2 bl) {
        // Soft drop shadow, then the body, scan lines, the rising glow and the bottom rim.
        for (int i = 3; i >= 1; --i) {
            // The copies lie 6, 4 and 2 lower and overlap, so the shadow is darkest next to the
            // wing.
            const glm::vec2 o(0.0f, 2.0f * static_cast<float>(i));
            const glm::vec2 s[4] = {tl + o, tr + o, br + o, bl + o};
            hd::fill(c, s, glm::vec4(0, 0, 0, 0.12f));
        }
        const glm::vec2 body[4] = {tl, tr, br, bl};
        hd::fill(c, body, wing);
        for (float y = y0 + 2.0f; y < y1; y += 3.0f) {
            const float k = (y - y0) / (y1 - y0);
            // The line ends follow the slanted sides: halfway down the left wing, the left end is
            // at x 11.
            const float xl = tl.x + (bl.x - tl.x) * k, xr = tr.x + (br.x - tr.x) * k;
            c.draw_rect(Rect2(xl, y, xr - xl, 1.0f), glm::vec4(1, 1, 1, 0.025f));
        }
        const glm::vec2 mid((bl.x + br.x) * 0.5f, y1);
        const float half = (br.x - bl.x) * 0.5f;
        const glm::vec2 glow[4] = {mid + glm::vec2(-half, 0), mid + glm::vec2(-half * 0.6f, -WING_H * 0.8f),
                                   mid + glm::vec2(half * 0.6f, -WING_H * 0.8f), mid + glm::vec2(half, 0)};
        const glm::vec4 gc[4] = {hd::fade(look.dim, 0.0f), hd::fade(look.dim, 0.0f), hd::fade(look.dim, 0.0f),
                                 hd::fade(look.dim, 0.0f)};
        const glm::vec2 fan[5] = {mid, glow[0], glow[1], glow[2], glow[3]};
        // Only the centre point has colour; the four outer ones are fully faded, so the glow dies
        // away towards them.
        const glm::vec4 fc[5] = {look.dim, gc[0], gc[1], gc[2], gc[3]};
        c.draw_fan(fan, fc);
        const float len = br.x - bl.x;
        const glm::vec4 rim = hd::fade(look.edge, 0.85f);
        const glm::vec4 none = hd::fade(look.edge, 0.0f);
        // The rim fades in over 22% of the length, is solid for 56% and fades out over the last
        // 22%.
        hd::grad_rect(c, Rect2(bl.x, y1 - 2.0f, len * 0.22f, 2.0f), none, rim);
        c.draw_rect(Rect2(bl.x + len * 0.22f, y1 - 2.0f, len * 0.56f, 2.0f), rim);
        hd::grad_rect(c, Rect2(bl.x + len * 0.78f, y1 - 2.0f, len * 0.22f, 2.0f), rim, none);
    };
    draw_wing({0, y0}, {_left_w, y0}, {_left_w, y1}, {22, y1});
    draw_wing({_right_x, y0}, {W, y0}, {W - 22, y1}, {_right_x, y1});

    // Counter blocks: separator at the right edge and the icon tile.
    auto block = [&](float right, float text_w, bool cops) {
        // The same sum as in refresh and draw_counters: text, gap of 9, tile of 36, then 14 before
        // the separator. A change in one place would part the icon from its number.
        const float left = right - (14 + 36 + 9 + text_w);
        c.draw_rect(Rect2(right, y0 + 12, 1, WING_H - 24), glm::vec4(1, 1, 1, 0.08f));
        const Rect2 tile(left + text_w + 9, 17, 36, 36);
        const glm::vec4 border = cops ? hex("#2ec4b655") : hex("#f0a23a55");
        hd::box(c, tile, hex("#0e181bf0"), border, 1.0f, 8.0f, hd::fade(border, 0.6f), 4.0f);
        if (auto t = HudStyle::svg("F", cops ? "cops" : "crowd", glm::vec4(1.0f), 44))
            c.draw_texture_rect(t, Rect2(tile.pos + glm::vec2(7), glm::vec2(22)), false,
                                cops ? hex("#9fe9df") : hex("#ffc98a"));
    };
    const float off_right = W - 18 - 108 - 14;
    block(off_right, _off_w, true);
    block(off_right - (14 + 36 + 9 + _off_w) - 14, _prot_w, false);

    // Dial body: flat top, semicircular bottom, rim, ticks and the countdown track.
    const float dx = _left_w - 10;
    // The centre lies 46, the radius, to the right of the dial's left edge. draw_dial repeats this
    // point and must stay equal to it.
    const glm::vec2 cc(_left_w + 36, 46);
    std::vector<glm::vec2> body;
    body.push_back({dx, 0});
    body.push_back({dx + CORE, 0});
    for (int i = 0; i <= 24; ++i) {
        // Angles run from 0 to half a turn. As y grows downwards, this traces the lower half from
        // right to left and joins the two top corners.
        const float a = hd::TAU * 0.5f * static_cast<float>(i) / 24.0f;
        body.push_back(cc + 46.0f * glm::vec2(std::cos(a), std::sin(a)));
    }
    hd::fill(c, body, hex("#0b1316f5"));
    // Repeating the first point closes the outline, which is drawn as an open polyline.
    body.push_back(body.front());
    c.draw_polyline(body, look.dim, 1.5f);
    for (int i = 0; i < 23; ++i) {
        const float a = hd::TOP + hd::TAU * static_cast<float>(i) / 23.0f;
        const glm::vec2 d(std::cos(a), std::sin(a));
        c.draw_line(cc + d * 36.6f, cc + d * 39.6f, glm::vec4(1, 1, 1, 0.16f), 1.0f);
    }
    hd::arc(c, cc, 32.5f, 0, hd::TAU, 64, 6.25f, hex("#18252a"));
}

// ---------------------------------------------------------------- live drawing

void TopBar::_draw(engine::Canvas& c) {
    if (!sim) return;
    // The draw calls below add their regions again, so without this the list would grow with each
    // frame.
    _regions.clear();
    if (sim->phase() != _bg_phase) {
        _bg_phase = sim->phase();
        request_background();
    }
    // Until the viewport has rendered once there is no picture to show, and only the live parts
    // appear.
    if (_bg_vp->times_rendered() > 0) {
        // The viewport's colours are already multiplied by their alpha; blending them as plain
        // colours would darken the soft edges. The mode is reset for the drawing that follows.
        c.set_premultiplied(true);
        c.draw_texture_rect(_bg_vp->texture(), Rect2(-BG_PAD, -BG_PAD, W + 2 * BG_PAD, H + 2 * BG_PAD));
        c.set_premultiplied(false);
    }
    draw_counters(c);
    draw_dial(c);
    draw_meters(c);
    draw_threat(c, {34, 15.5f});
}

void TopBar::draw_counters(engine::Canvas& c) {
    const FontPtr f = HudStyle::font(), nf = HudStyle::num_font();
    const bool fa = Tr::is_fa();
    int live = 0;
    for (const Agent* a : sim->police)
        if (a->live()) ++live;
    const int total = static_cast<int>(sim->police.size());

    // Officers.
    const float off_right = W - 18 - 108 - 14;
    // Must give the same left edge as block in draw_background, where the tile of this counter is
    // painted.
    const float ox = off_right - (14 + 36 + 9 + _off_w);
    HudText::draw(c, f, 10, Tr::t("نیروها"), ox, 26, _off_w, fa ? HAlign::Right : HAlign::Left, LABEL);
    HudText::draw(c, nf, 19, std::to_string(live) + "/" + std::to_string(total), ox, 46, _off_w, HAlign::Right, VALUE);
    c.draw_rect(Rect2(ox, 51, 64, 3), hex("#1b262a"));
    const float k = static_cast<float>(live) / static_cast<float>(std::max(1, total));
    if (k > 0.0f) {
        // Exactly half still counts as good: 5 of 10 is teal, 4 of 10 red.
        const bool low = k < 0.5f;
        hd::grad_rect(c, Rect2(ox, 51, 64 * k, 3), low ? hex("#b8323a") : hex("#1f9e92"),
                      low ? hex("#ff6b5b") : hex("#5ff0dc"));
    }
    _regions.push_back({Rect2(ox, WING_Y, 14 + 36 + 9 + _off_w, WING_H), "نیروهای سرپا"});

    // Protesters.
    const float pr = ox - 14;
    const float px = pr - (14 + 36 + 9 + _prot_w);
    HudText::draw(c, f, 10, Tr::t("معترضان"), px, 26, _prot_w, fa ? HAlign::Right : HAlign::Left, LABEL);
    const std::string n = std::to_string(sim->live_crowd.size());
    const float nw = HudText::draw(c, nf, 19, n, px, 46, _prot_w, HAlign::Right, VALUE);
    if (sim->crowd_trend != 0) {
        // The number is right-aligned, so its drawn width tells where it begins; the arrow sits 4
        // to the left of that.
        const float tx = px + _prot_w - nw - 4 - 8, ty = 35;
        if (sim->crowd_trend > 0) {
            const glm::vec2 t[3] = {{tx + 4, ty}, {tx + 8, ty + 7}, {tx, ty + 7}};
            hd::fill(c, t, hex("#ff6b5b"));
        } else {
            const glm::vec2 t[3] = {{tx, ty}, {tx + 8, ty}, {tx + 4, ty + 7}};
            hd::fill(c, t, hex("#4fd8c8"));
        }
    }
    _regions.push_back({Rect2(px, WING_Y, 14 + 36 + 9 + _prot_w, WING_H), "معترضان"});
}

float TopBar::caption_size(std::string_view text) {
    const float w = HudText::width(HudStyle::font(), 8, text);
    if (w <= CAPTION_W) return 8.0f;
    // Whole sizes, so the text cache keeps few layouts; 5 is the smallest still readable.
    return std::max(5.0f, std::floor(8.0f * CAPTION_W / w));
}

void TopBar::draw_dial(engine::Canvas& c) {
    const glm::vec2 cc(_left_w + 36, 46);
    const double left = sim->time_left();
    const bool late = left < 60.0;
    // The share of time left. The inner max guards against a win_time of zero.
    const float k = static_cast<float>(std::clamp(left / std::max(1.0, sim->win_time), 0.0, 1.0));
    const glm::vec4 ring = late ? hex("#ff4d4d") : HudStyle::TEAL;
    if (k > 0.001f) {
        const float a1 = hd::TOP + hd::TAU * k;
        // A wider, faint arc goes underneath as a glow for the solid one.
        hd::arc(c, cc, 32.5f, hd::TOP, a1, 64, 10.25f, hd::fade(ring, 0.25f));
        hd::arc(c, cc, 32.5f, hd::TOP, a1, 64, 6.25f, ring);
        // The dots have half the stroke's width as radius, which rounds off both ends of the arc.
        c.draw_circle(cc + 32.5f * glm::vec2(0, -1), 3.125f, ring, 16);
        c.draw_circle(cc + 32.5f * glm::vec2(std::cos(a1), std::sin(a1)), 3.125f, ring, 16);
    }
    glm::vec4 col = late ? hex("#ff8a7a") : hex("#ffe1a1");
    // Dims the clock for the second half of each second.
    if (late && blink - std::floor(blink) > 0.5) col.a = 0.55f;
    const FontPtr nf = HudStyle::num_font();
    const std::string txt = clock_text(left);
    const engine::TextLayout& t = HudText::layout(nf, 19, txt);
    // Centres the digits by their font metrics: an ascent of 18 and a descent of 5 put the
    // baseline 6.5 below the middle.
    const float base = cc.y + (t.ascent() - t.descent()) * 0.5f;
    HudText::draw(c, nf, 19, txt, cc.x - 46, base + 1, 92, HAlign::Center, glm::vec4(0, 0, 0, 0.35f * col.a));
    HudText::draw(c, nf, 19, txt, cc.x - 46, base, 92, HAlign::Center, col);
    const std::string cap = Tr::t("نیروی کمکی");
    HudText::draw(c, HudStyle::font(), caption_size(cap), cap, cc.x - 46, base + 13, 92, HAlign::Center, LABEL);
    _regions.push_back({Rect2(_left_w - 10, 0, CORE, CORE), "تا رسیدن نیروی کمکی دوام بیاورید"});
}

void TopBar::draw_meters(engine::Canvas& c) {
    const float x0 = _left_w - 406;
    const double vals[3] = {sim->anger, sim->fear, sim->outrage};
    for (int i = 0; i < 3; ++i) {
        // The rows are 17 apart and their hover regions 15 high, which leaves 2 between them.
        const glm::vec2 p(x0, 10.5f + 17.0f * static_cast<float>(i));
        draw_meter(c, p, i, vals[i]);
        _regions.push_back({Rect2(p, glm::vec2(362, 15)), meter_row(i).tip});
    }
}

void TopBar::draw_meter(engine::Canvas& c, glm::vec2 p, int row, double value) {
    const MeterRow& m = meter_row(row);
    const int phase = sim->phase();
    const FontPtr f = HudStyle::font(), fb = HudStyle::weighted(700);
    const bool fa = Tr::is_fa();

    // Texts: the name, one space, the state word.
    const float col_x = p.x + 270, col_w = 92, base = p.y + 11.5f;
    const std::string name = Tr::t(m.name);
    const std::string word = Tr::t(state_word(row, phase, value));
    // Laid-out widths leave out trailing spaces, so the space after the name is measured apart.
    const float space = HudText::width(f, 11, "a a") - HudText::width(f, 11, "aa");
    const float nw = HudText::width(f, 11, name) + space;
    if (fa) {
        HudText::draw(c, f, 11, name, col_x, base, col_w, HAlign::Right, LABEL);
        // The box ends where the name begins, so a long word is clipped instead of running under
        // it.
        HudText::draw_clipped(c, fb, 11, word, col_x, base, std::max(0.0f, col_w - nw), HAlign::Right, VALUE);
    } else {
        HudText::draw(c, f, 11, name, col_x, base, col_w, HAlign::Left, LABEL);
        HudText::draw_clipped(c, fb, 11, word, col_x + nw, base, std::max(4.0f, col_w - nw), HAlign::Left, VALUE);
    }

    // Track and cells.
    const float by = p.y + (15.0f - m.thick) * 0.5f;
    hd::box(c, Rect2(p.x, by, 260, m.thick), hex("#131d21"), glm::vec4(0.0f), 0.0f, std::min(3.0f, m.thick * 0.5f));
    const float w = 260.0f * static_cast<float>(std::clamp(value / 100.0, 0.0, 1.0));
    // Under half a pixel only the empty track is shown, without cells or marker.
    if (w <= 0.5f) return;
    const float b = row == 0 && phase >= 2 ? pulse(blink, 1.1) : 1.0f;
    // Clearing keeps the reserved memory, so both buffers are reused for each meter.
    _pts.clear();
    _cols.clear();
    for (float s = 0.0f; s < w; s += 11.0f) {
        // Cells are 9 wide with gaps of 2, and the last is cut to the value: 45 fills 117, so the
        // cell at 110 is 7 wide.
        const float cw = std::min(9.0f, w - s);
        // Colour depends on the place along the full track, not on the share of the fill, so a
        // cell keeps its colour as the value rises.
        const glm::vec4 c0 = hd::bright(scale_color(m.stops, s / 260.0f), b);
        const glm::vec4 c1 = hd::bright(scale_color(m.stops, (s + cw) / 260.0f), b);
        const glm::vec2 a(p.x + s, by), bb(p.x + s + cw, by), cc(p.x + s + cw, by + m.thick), d(p.x + s, by + m.thick);
        // Two triangles per cell; the colours below must follow the same order of corners.
        _pts.insert(_pts.end(), {a, bb, cc, a, cc, d});
        _cols.insert(_cols.end(), {c0, c1, c1, c0, c1, c0});
    }
    c.draw_triangles(_pts, _cols);
    c.draw_rect(Rect2(p.x + w - 1.5f, by - 2, 3, m.thick + 4), glm::vec4(1, 1, 1, 0.35f));
    c.draw_rect(Rect2(p.x + w - 1.0f, by - 2, 2, m.thick + 4), glm::vec4(1.0f));
}

void TopBar::draw_threat(engine::Canvas& c, glm::vec2 p) {
    const FontPtr f = HudStyle::font(), nf = HudStyle::num_font();
    const int phase = sim->phase();
    const std::string level = std::to_string(threat_level());
    // Measured with the current level, while refresh reserves room for a "4".
    const float tw = std::max(HudText::width(f, 9, Tr::t("تهدید")), HudText::width(nf, 18, level));
    const Rect2 r(p, glm::vec2(8 + tw + 8 + 28 + 10, 39));
    static const char* ICON[3] = {"#8f9a9e", "#f39a2b", "#ff4d4d"};
    static const char* BORDER[3] = {"#2a383e", "#f39a2b77", "#ff4d4d"};
    static const char* NUM[3] = {"#dfe8ea", "#ffc070", "#ff8a7a"};
    static const char* GLOW[3] = {"#00000000", "#f39a2b33", "#ff4d4d66"};
    // Keeps the index inside the four tables. Colours follow the phase alone, so level 4 has none
    // of its own.
    const int ph = std::clamp(phase, 0, 2);
    hd::box(c, r, hex("#0b1316f0"), hex(BORDER[ph]), 1.0f, 8.0f, hex(GLOW[ph]), ph > 0 ? 8.0f : 0.0f);
    const float b = ph == 2 ? pulse(blink, 0.9) : 1.0f;
    if (auto t = HudStyle::svg("F", "crowdAlert", glm::vec4(1.0f), 56))
        c.draw_texture_rect(t, Rect2(r.end().x - 10 - 28, p.y + 5.5f, 28, 28), false, hd::bright(hex(ICON[ph]), b));
    HudText::draw(c, f, 9, Tr::t("تهدید"), p.x + 8, p.y + 13, tw, HAlign::Center, LABEL);
    HudText::draw(c, nf, 18, level, p.x + 8, p.y + 33, tw, HAlign::Center, hd::bright(hex(NUM[ph]), b));
    _regions.push_back({r, "سطح تهدید"});
}

}  // namespace zk
