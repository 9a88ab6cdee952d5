/*
 * Turns a report text into a timed card. The constructor splits the text, measures it and fixes
 * the height; tick moves the card from showing to leaving to freed; _draw derives each animation
 * from the clock, born and _out. A negative _out means the exit has not begun, otherwise it holds
 * the time at which it did.
 */
#include "hud/toast.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>

#include "hud/hud_draw.h"
#include "hud/hud_text.h"
#include "hud/tr.h"

namespace zk {

using engine::Rect2;
namespace hd = hud_draw;

// Each row holds the kind, both headers, the life in seconds and the colour. kind_ui falls back to
// index 3, so the info row must stay last.
const NoteKind Toast::NOTE_UI[4] = {
    {"danger", "وضعیت بحرانی", "Critical", 6.5, "#ff4d4f"},
    {"warn", "اقدام اجرا شد", "Action taken", 5.5, "#f5a524"},
    {"ok", "نتیجه مثبت", "Positive result", 5.5, "#38d39f"},
    {"info", "گزارش میدانی", "Field report", 5.0, "#4fb3d9"},
};

const NoteKind& Toast::kind_ui(std::string_view k) {
    for (const NoteKind& n : NOTE_UI)
        if (k == n.kind) return n;
    return NOTE_UI[3];
}

std::function<double()>& Toast::clock() {
    // Built on first use and returned by reference, so assigning to the result replaces the clock
    // for all toasts. The steady clock does not jump when the system time is changed.
    static std::function<double()> c = [] {
        using namespace std::chrono;
        return duration<double>(steady_clock::now().time_since_epoch()).count();
    };
    return c;
}

namespace {

constexpr std::string_view DASH = " — ";
constexpr float TEXT_W = 280.0f;
constexpr float CUT = 14.0f;

}  // namespace

Toast::Toast(std::string text, std::string k, double mission)
    : engine::Control("Toast"), txt(std::move(text)), kind(std::move(k)), t_mission(mission) {
    mouse_filter = engine::MouseFilter::Ignore;
    set_meta("txt", txt);
    life = kind_ui(kind).life;
    born = clock()();
    // Only the first dash splits: "A — B — C" gives head "A" and sub "B — C". Positions and sizes
    // are in bytes, so the multi-byte dash is skipped whole.
    if (const size_t at = txt.find(DASH); at != std::string::npos) {
        head = txt.substr(0, at);
        sub = txt.substr(at + DASH.size());
    } else {
        head = txt;
    }
    const float hh = 1.12f * HudText::height(HudStyle::weighted(700), 13, head, TEXT_W);
    const float sh = sub.empty() ? 0.0f : 2.0f + 1.15f * HudText::height(HudStyle::font(), 11, sub, TEXT_W);
    // Top padding, header line, gap, head, sub and bottom padding. A head of 16 alone gives 49,
    // raised to 52; with a sub part of 16 it gives 65.
    const float h = std::max(52.0f, 8 + 13 + 2 + hh + sh + 10);
    set_custom_minimum_size({W, h});
    set_size({W, h});
}

void Toast::tick() {
    const double now = clock()();
    // Testing _out keeps the first exit time; setting it again each frame would hold the exit at
    // its start.
    if (_out < 0.0 && now - born > life) _out = now;
    if (_out >= 0.0 && (now - _out) / 0.4 >= 1.0) {
        // Hidden at once so the column closes up; freed at the end of the frame.
        hide();
        // The check avoids queueing the toast twice if tick runs again before it is freed.
        if (!is_queued_for_deletion()) queue_free();
        return;
    }
    queue_redraw();
}

void Toast::_draw(engine::Canvas& c) {
    // One clock reading serves the whole frame, so all the animations agree on the age.
    const double now = clock()();
    const double a = now - born;
    const glm::vec2 s = size();
    const float w = s.x, h = s.y;
    const NoteKind& ui = kind_ui(kind);
    const glm::vec4 col = hex(ui.color);

    // Entry and exit move, scale and fade the whole card.
    float dx = 0.0f, sc = 1.0f, op = 1.0f;
    if (a < 0.45) {
        const float k = static_cast<float>(a / 0.45);
        // A cubic ease-out plus a sine bump that vanishes at both ends. Halfway, e is 0.935,
        // leaving dx at -2.6; near the end it passes 1 slightly, so the card overshoots and
        // settles.
        const float e = 1.0f - std::pow(1.0f - k, 3.0f) + 0.12f * std::sin(k * 3.14159265f) * (1.0f - k);
        dx = -40.0f * (1.0f - e);
        sc = 0.96f + 0.04f * e;
        op = std::min(1.0f, k / 0.6f);
    }
    // The exit comes second so that it overrides the entry's offset and opacity. Halfway through,
    // the card is 7.5 to the left at opacity 0.75.
    if (_out >= 0.0) {
        const float k = std::min(1.0f, static_cast<float>((now - _out) / 0.4));
        dx = -30.0f * k * k;
        op = 1.0f - k * k;
    }
    glm::mat3 m(1.0f);
    // The matrix is column-major, so column 2 holds the translation. The y part keeps the card's
    // vertical middle in place while it scales: 1.2 for h 60 and scale 0.96.
    m[2] = glm::vec3(dx, h * 0.5f * (1.0f - sc), 1.0f);
    m[0][0] = sc;
    m[1][1] = sc;
    // Both pushes are undone at the end in reverse order, so a return added in between must pop
    // them too.
    c.push_transform(m);
    c.push_modulate(glm::vec4(1, 1, 1, op));

    // The points go round the card in order, with the top left and bottom right corners cut. The
    // fill, outline and flash all depend on this order, and bc pairs its colours with it by index.
    const glm::vec2 shape[6] = {{CUT, 0}, {w, 0}, {w, h - CUT}, {w - CUT, h}, {0, h}, {0, CUT}};
    for (int i = 0; i < 3; ++i) {
        const float g = 4.0f + 5.0f * static_cast<float>(i);
        hd::box(c, Rect2(-g * 0.5f, -g * 0.5f + 3.0f, w + g, h + g), glm::vec4(0, 0, 0, 0.12f), glm::vec4(0.0f), 0.0f, 6.0f);
        hd::box(c, Rect2(-g * 0.5f, -g * 0.5f, w + g, h + g), hd::fade(col, 0.035f), glm::vec4(0.0f), 0.0f, 8.0f);
    }
    const glm::vec4 body = hex("#0b1519f5"), corner = hex("#101d23f2");
    const glm::vec4 bc[6] = {body, corner, body, body, body, body};
    c.draw_fan(shape, bc);
    // Fan of the kind's colour from the middle of the left edge.
    {
        glm::vec2 fan[14];
        glm::vec4 fc[14];
        fan[0] = {0, h * 0.5f};
        fc[0] = hd::fade(col, 0.2f);
        for (int i = 0; i < 13; ++i) {
            // Thirteen points in twelve steps, from straight up through right to straight down.
            // The vertical reach of 0.77 h passes the card's edges, hence the clamp.
            const float t = -1.5707963f + 3.14159265f * static_cast<float>(i) / 12.0f;
            fan[i + 1] = glm::clamp(glm::vec2(std::cos(t) * w * 0.5f, h * 0.5f + std::sin(t) * 0.77f * h),
                                    glm::vec2(0.0f), glm::vec2(w, h));
            fc[i + 1] = hd::fade(col, 0.0f);
        }
        c.draw_fan(fan, fc);
    }
    for (float y = 1.0f; y < h; y += 3.0f) c.draw_rect(Rect2(0, y, w, 1), glm::vec4(1, 1, 1, 0.02f));
    const glm::vec2 outline[7] = {shape[0], shape[1], shape[2], shape[3], shape[4], shape[5], shape[0]};
    c.draw_polyline(outline, hex("#ffffff14"), 1.0f);

    // Icon column on the right, in both languages.
    const float ix = w - 52;
    const glm::vec4 dark = hd::mix(col, glm::vec4(0, 0, 0, 1), 0.45f);
    const glm::vec2 colp[5] = {{ix, 0}, {w, 0}, {w, h - CUT}, {w - CUT, h}, {ix, h}};
    const glm::vec4 colc[5] = {col, col, dark, dark, dark};
    c.draw_fan(colp, colc);
    c.draw_line({ix, 0}, {ix, h}, hex("#ffffff30"), 1.0f);
    float isz = 26.0f;
    // Three pulses of 0.9 s fill the 2.7 s, so the icon is back at 26 when the pulsing stops. The
    // peak is about 30.7.
    if (kind == "danger" && a < 2.7) isz *= 1.0f + 0.18f * static_cast<float>(0.5 - 0.5 * std::cos(hd::TAU * a / 0.9));
    if (auto t = HudStyle::svg("T", kind, hex("#0a1215"), 64))
        c.draw_texture_rect(t, Rect2(glm::vec2(ix + 26 - isz * 0.5f, h * 0.5f - isz * 0.5f), glm::vec2(isz)));

    // Texts.
    const bool fa = Tr::is_fa();
    const HAlign al = fa ? HAlign::Right : HAlign::Left;
    const float tx = 14;
    char tm[16];
    // Fractions are dropped and negative times show as zero: 125.7 becomes 02:05.
    const int secs = std::max(0, static_cast<int>(t_mission));
    std::snprintf(tm, sizeof tm, "%02d:%02d", secs / 60, secs % 60);
    HudText::draw(c, HudStyle::weighted(700), 9, Tr::tr2(ui.head_fa, ui.head_en), tx, 18, TEXT_W, al, col);
    HudText::draw(c, HudStyle::num_font(500), 9, tm, tx, 18, TEXT_W, fa ? HAlign::Left : HAlign::Right, hex("#7f9196"));
    HudText::draw_wrapped(c, HudStyle::weighted(700), 13, head, tx, 36, TEXT_W, al, hex("#f4f9fa"));
    if (!sub.empty()) {
        // Font, size, width and factor must match the constructor's, or the sub text no longer
        // fits the height reserved there.
        const float hh = 1.12f * HudText::height(HudStyle::weighted(700), 13, head, TEXT_W);
        HudText::draw_wrapped(c, HudStyle::font(), 11, sub, tx, 36 + hh + 4, TEXT_W, al, hex("#a9bcc0"));
    }

    // Life bar shrinking towards the right.
    const float r = static_cast<float>(std::clamp(1.0 - a / life, 0.0, 1.0));
    c.draw_rect(Rect2(w * (1 - r), h - 4, w * r, 4), hd::fade(col, 0.2f));
    c.draw_rect(Rect2(w * (1 - r), h - 2, w * r, 2), col);

    // One sheen sweep from right to left, and the flash of a replaced group toast.
    if (a > 0.15 && a < 1.25) {
        const float k = static_cast<float>((a - 0.15) / 1.1);
        const float e = 1.0f - (1.0f - k) * (1.0f - k);
        const float bw = 0.6f * w;
        // Moves the band from just outside the right edge to just outside the left one: with w
        // 360, x0 runs from 360 to -216. The clip hides what lies beyond the card.
        const float x0 = w - (w + bw) * e;
        c.push_clip(Rect2(0, 0, w, h));
        hd::grad_rect(c, Rect2(x0, 0, bw * 0.5f, h), glm::vec4(1, 1, 1, 0), glm::vec4(1, 1, 1, 0.08f));
        hd::grad_rect(c, Rect2(x0 + bw * 0.5f, 0, bw * 0.5f, h), glm::vec4(1, 1, 1, 0.08f), glm::vec4(1, 1, 1, 0));
        c.pop_clip();
    }
    // The flash is timed from born, so bump shows only while the card's age is under 0.45 s.
    if (bump && a < 0.45) {
        const glm::vec4 fl(1, 1, 1, 0.25f * static_cast<float>(1.0 - a / 0.45));
        c.draw_fan(shape, std::span<const glm::vec4>(&fl, 1));
    }
    c.pop_modulate();
    c.pop_transform();
}

}  // namespace zk
