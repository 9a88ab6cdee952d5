/*
 * Draws the game's interface pictures as SVG text and returns them as one list of output path,
 * drawing and scale. Small helpers build the wrapper, gradients, cut-corner panels and figures
 * such as the truck; the picture functions join those strings, and catalog() calls them and names
 * the results. Elements paint in the order they are appended, so moving a line can hide what it
 * used to cover. The scattered details come from fixed seeds, so repeated runs give the same text.
 * Gradient ids live within one picture, which is why short ones recur.
 */
#include "tools/art/art_catalog.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <string_view>

namespace zk::art {

namespace {

using S = std::string;

// The same colour is also spelled out inside many of the literals below, for example in
// armory_frame(), so changing this constant alone recolours part of a picture.
constexpr const char* TEAL = "#16e0cf";
constexpr const char* GOLD = "#d7a84c";
constexpr const char* INK = "#dce8e7";
constexpr const char* DARK = "#071719";

S num(float v) {
    char b[32];
    std::snprintf(b, sizeof b, "%.2f", static_cast<double>(v));
    return b;
}

// The viewBox and the size carry the same numbers, so one drawing unit is one pixel at scale 1.
// Whatever a body draws beyond w and h is clipped, which the skyline and the hexagon grid count
// on.
S doc(int w, int h, const S& body) {
    return "<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 " + std::to_string(w) + " " + std::to_string(h) +
           "' width='" + std::to_string(w) + "' height='" + std::to_string(h) + "'>" + body + "</svg>";
}

// A line icon on the 24 x 24 grid, stroked in one colour; solid parts use "currentColor".
S icon(const S& body, const char* col, float stroke = 1.7f) {
    // Setting color beside stroke makes the parts filled with currentColor take the colour of the
    // lines. The first addition needs a std::string operand, since two character pointers can't be
    // added; S(col) supplies it, as similar conversions do further down.
    return "<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 24 24' width='24' height='24' color='" + S(col) +
           "' fill='none' stroke='" + col + "' stroke-width='" + num(stroke) +
           "' stroke-linecap='round' stroke-linejoin='round'>" + body + "</svg>";
}

// A rectangle with its top-left and bottom-right corners cut, the house shape.
S chamfer(float x, float y, float w, float h, float c, const S& attrs) {
    // Runs clockwise from the end of the top-left cut. With (1, 1, 298, 98, 10) the points are
    // (11, 1), (299, 1), (299, 89), (289, 99), (1, 99) and (1, 11), and Z draws the top-left
    // slant. The cut c has to stay below both w and h, or the outline folds over itself. Callers
    // inset x and y by a unit or more so that the outer half of the stroke isn't clipped.
    return "<path d='M" + num(x + c) + " " + num(y) + "H" + num(x + w) + "V" + num(y + h - c) + "L" + num(x + w - c) +
           " " + num(y + h) + "H" + num(x) + "V" + num(y + c) + "Z' " + attrs + "/>";
}

// The direction is given in fractions of the filled shape's box, so the two colours span whatever
// shape uses the id, big or small. The result has to go into the same document as the matching
// url(#id).
S grad(const S& id, const S& a, const S& b, bool vertical = true) {
    return "<linearGradient id='" + id + "' x1='0' y1='0' x2='" + (vertical ? "0" : "1") + "' y2='" +
           (vertical ? "1" : "0") + "'><stop offset='0' stop-color='" + a + "'/><stop offset='1' stop-color='" + b +
           "'/></linearGradient>";
}

// With the default radius the fade reaches zero at the rim of a circle or ellipse, so the glow
// shows no edge there. op is the opacity at the centre.
S glow(const S& id, const S& col, float op) {
    return "<radialGradient id='" + id + "'><stop offset='0' stop-color='" + col + "' stop-opacity='" + num(op) +
           "'/><stop offset='1' stop-color='" + col + "' stop-opacity='0'/></radialGradient>";
}

// Flat-topped hexagon grid lines over a w x h area.
S hexes(int w, int h, float r, const char* col, float op) {
    S p;
    // Columns sit 1.5 r apart and rows the square root of 3 times r, which makes neighbouring
    // cells share their sides. For r = 14 that is 21 and about 24.25.
    const float dx = r * 1.5f, dy = r * 1.732f;
    // A column is drawn while its left corner, cx - r, is still inside w, and the rows run on past
    // h, so cells spill over the right and lower edges instead of leaving a bare strip.
    for (int i = 0; i * dx < w + r; ++i)
        for (int j = 0; j * dy < h + dy; ++j) {
            // Odd columns drop by half a row so that their cells fit the notches between the even
            // ones.
            const float cx = i * dx, cy = j * dy + (i % 2 ? dy * 0.5f : 0.0f);
            p += "M" + num(cx - r) + " " + num(cy);
            // The outline starts at the left corner and turns 60 degrees a step; k = 6 comes back
            // to (cx - r, cy), which closes the cell without a Z.
            for (int k = 1; k <= 6; ++k) {
                const float a = 3.14159265f / 3.0f * k;
                p += "L" + num(cx - r * std::cos(a)) + " " + num(cy + r * std::sin(a));
            }
        }
    // One path for the whole grid matters: sides shared by two cells are traced twice, but a
    // single stroke paints its overlap once, so the faint lines keep an even opacity.
    return "<path d='" + p + "' fill='none' stroke='" + col + "' stroke-opacity='" + num(op) + "' stroke-width='1'/>";
}

// --- Shapes shared by several pictures -------------------------------------------------------

// A riot officer standing, facing the viewer, about 100 wide and 230 high at (x, y) top-left.
S officer(float x, float y, float s, const S& suit, const S& accent) {
    // Lengths go through t, so s scales the figure and its stroke while x and y stay in picture
    // units; the truck, the drone and the car work the same way. s has to be positive: many
    // offsets have a literal minus sign in front, and a negative number there would read as "--"
    // and break the path.
    auto t = [&](float v) { return num(v * s); };
    // The torso starts at (18, 52), curves to (82, 52), widens to (90, 122) and returns to (10,
    // 122); the legs hang from that same y = 122 and end at 226. At scale 1.05 from y = 16 the
    // feet land at 253.3, inside the 270 of an armory card.
    return "<g transform='translate(" + num(x) + " " + num(y) + ")'>"
           "<ellipse cx='" + t(50) + "' cy='" + t(22) + "' rx='" + t(19) + "' ry='" + t(21) + "' fill='" + suit + "'/>"
           "<path d='M" + t(33) + " " + t(20) + "h" + t(34) + "v" + t(9) + "h-" + t(34) + "z' fill='" + accent +
           "' fill-opacity='0.7'/>"
           "<path d='M" + t(18) + " " + t(52) + "q" + t(32) + " -" + t(14) + " " + t(64) + " 0l" + t(8) + " " + t(70) +
           "h-" + t(80) + "z' fill='" + suit + "'/>"
           "<path d='M" + t(24) + " " + t(122) + "h" + t(22) + "l-" + t(2) + " " + t(104) + "h-" + t(18) + "zM" + t(54) +
           " " + t(122) + "h" + t(22) + "l" + t(2) + " " + t(104) + "h-" + t(18) + "z' fill='" + suit + "'/>"
           "<path d='M" + t(30) + " " + t(70) + "h" + t(40) + "' stroke='" + accent + "' stroke-width='" + t(4) + "'/>"
           "</g>";
}

// The water-cannon truck seen from its side, about 300 x 130, wheels on y + 130.
S truck(float x, float y, float s, const S& paint) {
    auto t = [&](float v) { return num(v * s); };
    // The barrel runs from (108, 28) by (64, -22) to (172, 6), and the water begins just past it
    // at (176, 4), so the two have to move together. The nose ends at 210 + 50 + 36 = 296, which
    // is also the width of the blue stripe. The wheels are drawn last, to cover the lower edge of
    // the body.
    return "<g transform='translate(" + num(x) + " " + num(y) + ")'>"
           "<rect x='0' y='" + t(40) + "' width='" + t(210) + "' height='" + t(70) + "' rx='" + t(6) + "' fill='" +
           paint + "'/>"
           "<path d='M" + t(210) + " " + t(52) + "h" + t(50) + "l" + t(36) + " " + t(30) + "v" + t(28) + "h-" + t(86) +
           "z' fill='" + paint + "'/>"
           "<path d='M" + t(222) + " " + t(60) + "h" + t(34) + "l" + t(26) + " " + t(22) + "h-" + t(60) +
           "z' fill='#1d3f52'/>"
           "<rect x='0' y='" + t(84) + "' width='" + t(296) + "' height='" + t(8) + "' fill='#1f5fa8'/>"
           "<rect x='" + t(70) + "' y='" + t(22) + "' width='" + t(46) + "' height='" + t(18) + "' rx='" + t(4) +
           "' fill='#7f8c8d'/>"
           "<path d='M" + t(108) + " " + t(28) + "l" + t(64) + " -" + t(22) + "' stroke='#7f8c8d' stroke-width='" +
           t(9) + "' stroke-linecap='round'/>"
           "<path d='M" + t(176) + " " + t(4) + "q" + t(60) + " -" + t(14) + " " + t(110) + " " + t(30) +
           "' fill='none' stroke='#8fd4ff' stroke-width='" + t(5) + "' stroke-linecap='round' stroke-opacity='0.8'/>"
           "<rect x='" + t(226) + "' y='" + t(46) + "' width='" + t(24) + "' height='" + t(6) + "' fill='#ff4a3a'/>"
           "<circle cx='" + t(50) + "' cy='" + t(112) + "' r='" + t(20) + "' fill='#14181b'/>"
           "<circle cx='" + t(50) + "' cy='" + t(112) + "' r='" + t(8) + "' fill='#6c7a80'/>"
           "<circle cx='" + t(240) + "' cy='" + t(112) + "' r='" + t(20) + "' fill='#14181b'/>"
           "<circle cx='" + t(240) + "' cy='" + t(112) + "' r='" + t(8) + "' fill='#6c7a80'/>"
           "</g>";
}

// A quadcopter from above and a little in front, about 200 x 90 centred at (cx, cy).
S drone(float cx, float cy, float s, const S& body) {
    auto t = [&](float v) { return num(v * s); };
    // Local zero is the centre here, not the top-left corner as in the other figures, so parts lie
    // on both sides of it.
    S g = "<g transform='translate(" + num(cx) + " " + num(cy) + ")'>";
    g += "<path d='M-" + t(80) + " -" + t(10) + "L" + t(80) + " " + t(10) + "M-" + t(80) + " " + t(10) + "L" + t(80) +
         " -" + t(10) + "' stroke='#55656b' stroke-width='" + t(7) + "'/>";
    // One rotor for each arm end; py - 10 raises the disc to near the top of its post. Complete
    // coordinates go through t here, so a negative px brings its own minus sign.
    for (float px : {-80.0f, 80.0f})
        for (float py : {-10.0f, 10.0f})
            g += "<ellipse cx='" + t(px) + "' cy='" + t(py - 10) + "' rx='" + t(34) + "' ry='" + t(6) +
                 "' fill='#9fb3b8' fill-opacity='0.35'/><rect x='" + t(px - 4) + "' y='" + t(py - 12) + "' width='" +
                 t(8) + "' height='" + t(14) + "' fill='#2a3338'/>";
    // The body comes after the arms and hides their crossing. The lens, at y = 22 with radius 10,
    // then hangs from 12 to 32 and overlaps the body's lower edge at 16.
    g += "<rect x='-" + t(36) + "' y='-" + t(16) + "' width='" + t(72) + "' height='" + t(32) + "' rx='" + t(10) +
         "' fill='" + body + "'/>";
    g += "<circle cx='0' cy='" + t(22) + "' r='" + t(10) + "' fill='#11181c' stroke='" + TEAL + "' stroke-width='" +
         t(2) + "'/>";
    g += "<circle cx='" + t(22) + "' cy='-" + t(4) + "' r='" + t(3) + "' fill='#ff4a3a'/>";
    return g + "</g>";
}

// A car in profile, about 260 x 90, wheels on y + 90.
S car(float x, float y, float s, const S& paint) {
    auto t = [&](float v) { return num(v * s); };
    // The outline is made of relative steps that have to add up: to the right, 14 + 44 + 36 + 92 +
    // 40 + 26 + 8 = 260, and down from the roof at 4, 28 + 6 + 12 + 20 brings it back to y = 70,
    // where z draws a level sill. Change one step and another must make up for it. The red lamp
    // fills the whole light bar, and the blue one is laid over its right half.
    return "<g transform='translate(" + num(x) + " " + num(y) + ")'>"
           "<path d='M0 " + t(70) + "v-" + t(24) + "q0 -" + t(10) + " " + t(14) + " -" + t(12) + "l" + t(44) + " -" +
           t(4) + "l" + t(36) + " -" + t(26) + "h" + t(92) + "l" + t(40) + " " + t(28) + "l" + t(26) + " " + t(6) +
           "q" + t(8) + " " + t(2) + " " + t(8) + " " + t(12) + "v" + t(20) + "z' fill='" + paint + "'/>"
           "<path d='M" + t(104) + " " + t(32) + "l" + t(24) + " -" + t(18) + "h" + t(34) + "v" + t(18) +
           "zM" + t(172) + " " + t(32) + "v-" + t(18) + "h" + t(44) + "l" + t(22) + " " + t(18) + "z' fill='#1d3f52'/>"
           "<rect x='" + t(136) + "' y='0' width='" + t(40) + "' height='" + t(6) + "' rx='" + t(2) +
           "' fill='#ff4a3a'/><rect x='" + t(156) + "' y='0' width='" + t(20) + "' height='" + t(6) +
           "' fill='#3a7bff'/>"
           "<rect x='0' y='" + t(50) + "' width='" + t(260) + "' height='" + t(6) + "' fill='#1f5fa8'/>"
           "<circle cx='" + t(56) + "' cy='" + t(72) + "' r='" + t(18) + "' fill='#14181b'/>"
           "<circle cx='" + t(56) + "' cy='" + t(72) + "' r='" + t(7) + "' fill='#6c7a80'/>"
           "<circle cx='" + t(210) + "' cy='" + t(72) + "' r='" + t(18) + "' fill='#14181b'/>"
           "<circle cx='" + t(210) + "' cy='" + t(72) + "' r='" + t(7) + "' fill='#6c7a80'/>"
           "</g>";
}

// A row of building blocks along a baseline: a skyline with lit windows.
S skyline(int w, float base, unsigned seed, const S& fill, const S& lit, float lit_share) {
    S out;
    // A xorshift generator stays at zero once it gets there; the + 1 keeps seed 0 away from that
    // state. Unsigned arithmetic wraps by rule, so the multiplication may overflow.
    unsigned h = seed * 2654435761u + 1u;
    auto rnd = [&h] {
        h ^= h << 13;
        h ^= h >> 17;
        h ^= h << 5;
        // Values run from 0 to 0.999 in steps of a thousandth.
        return static_cast<float>(h % 1000) / 1000.0f;
    };
    // Starting at -10 lets the left edge cut the first block. A block moves x by at least 40, so
    // the loop ends, and the last one may run past w.
    for (float x = -10; x < w;) {
        // Width is 40 to just under 130 and height 60 to just under 280. Both come from one
        // sequence, width first, so swapping them would give another city.
        const float bw = 40 + 90 * rnd(), bh = 60 + 220 * rnd();
        // The two extra units sink the block below the baseline, so no gap opens between it and
        // the ground.
        out += "<rect x='" + num(x) + "' y='" + num(base - bh) + "' width='" + num(bw) + "' height='" + num(bh + 2) +
               "' fill='" + fill + "'/>";
        // A window takes one draw, and a lit one takes a second for its opacity. lit_share
        // therefore shifts the sequence, and with it the shape of the blocks that follow. The
        // smallest block, 40 by 60, has three columns at 6, 18 and 30 and three rows at 50, 34 and
        // 18 above the base.
        for (float wy = base - bh + 10; wy < base - 10; wy += 16)
            for (float wx = x + 6; wx < x + bw - 8; wx += 12)
                if (rnd() < lit_share)
                    out += "<rect x='" + num(wx) + "' y='" + num(wy) + "' width='6' height='8' fill='" + lit +
                           "' fill-opacity='" + num(0.5f + 0.5f * rnd()) + "'/>";
        x += bw + 4 * rnd();
    }
    return out;
}

// --- Armory ---------------------------------------------------------------------------------

// The sheet frame, 1672 x 941 as the screen's proportions: dark panels behind each region and
// the teal face of "Save & back". Drawn for left-to-right; the screen mirrors it in Persian.
S armory_frame() {
    const float W = 1672, H = 941;
    // Positions are percentages of the sheet, while the cut is in drawing units. region(5, 18.6,
    // 30, 62.2) becomes a panel at (83.6, 175.03), 501.6 wide and 585.3 high.
    auto region = [&](float l, float t, float w, float h, const S& attrs, float cut = 14) {
        return chamfer(l * W / 100, t * H / 100, w * W / 100, h * H / 100, cut, attrs);
    };
    S b = "<defs>" + grad("bg", "#0a1719", "#040a0b") + grad("save", "#3ff5e2", "#0fbfb0") +
          glow("gl", TEAL, 0.16f) + "</defs>";
    b += chamfer(6, 6, W - 12, H - 12, 34, "fill='url(#bg)' stroke='#1f4f52' stroke-width='2'");
    b += chamfer(16, 16, W - 32, H - 32, 26, "fill='none' stroke='#16e0cf' stroke-opacity='0.22' stroke-width='1.5'");
    b += "<ellipse cx='" + num(W * 0.528f) + "' cy='" + num(H * 0.49f) + "' rx='520' ry='380' fill='url(#gl)'/>";
    b += "<path d='M" + num(W * 0.042f) + " " + num(H * 0.152f) + "H" + num(W * 0.958f) +
         "' stroke='#16e0cf' stroke-opacity='0.35' stroke-width='1.5'/>";
    // The side panels end at 18.6 + 62.2 = 80.8 percent and the middle one at 81.1, which keeps
    // them clear of the footer line at 85.
    b += region(5.0f, 18.6f, 30.0f, 62.2f, "fill='#071416' fill-opacity='0.9' stroke='#1d3f42' stroke-width='1.5'");
    b += region(70.5f, 18.6f, 24.8f, 62.2f, "fill='#071416' fill-opacity='0.9' stroke='#1d3f42' stroke-width='1.5'");
    b += region(37.0f, 17.3f, 31.6f, 63.8f, "fill='none' stroke='#16e0cf' stroke-opacity='0.3' stroke-width='1.5'", 20);
    // Footer band, the Reset slot, the Save face and the status strip.
    b += "<path d='M" + num(W * 0.042f) + " " + num(H * 0.85f) + "H" + num(W * 0.958f) +
         "' stroke='#16e0cf' stroke-opacity='0.25' stroke-width='1.5'/>";
    // The three footer slots share their top and height. Reset ends at 16.3 percent, Save runs
    // from 17.6 to 33.4 and the strip starts at 37.85, so widening one of them eats into a gap of
    // 1.3 or 4.45.
    b += region(6.7f, 87.9f, 9.6f, 5.4f, "fill='#0c1c1f' stroke='#2a4c50' stroke-width='1.5'", 9);
    b += region(17.6f, 87.9f, 15.8f, 5.4f, "fill='url(#save)' stroke='#aefcf3' stroke-width='1.5'", 10);
    b += region(37.85f, 87.9f, 53.9f, 5.4f, "fill='#081517' stroke='#d7a84c' stroke-opacity='0.35' stroke-width='1.5'", 9);
    // Corner ticks in gold.
    b += "<path d='M30 70V30H70M" + num(W - 30) + " " + num(H - 70) + "V" + num(H - 30) + "H" + num(W - 70) +
         "' fill='none' stroke='" + GOLD + "' stroke-width='3'/>";
    // doc() takes whole numbers, so the size is written out again and has to agree with W and H.
    return doc(1672, 941, b);
}

S armory_emblem() {
    S b = "<defs>" + grad("e", "#1b4d4f", "#0a1d1f") + "</defs>";
    // Pairs that follow a move without a letter are line ends, so "M41 4 76 16" already draws the
    // first edge. The curves run to the tip at (41, 96) and back up to (6, 50); the gold shield
    // repeats the form further in.
    b += "<path d='M41 4 76 16v34c0 24-15 40-35 46C21 90 6 74 6 50V16z' fill='url(#e)' stroke='" + S(TEAL) +
         "' stroke-width='3'/>";
    b += "<path d='M41 14 66 23v27c0 18-11 30-25 35-14-5-25-17-25-35V23z' fill='none' stroke='" + S(GOLD) +
         "' stroke-width='1.5' stroke-opacity='0.8'/>";
    b += "<path d='M41 30l5 10 11 1.5-8 7.5 2 11-10-5.5-10 5.5 2-11-8-7.5 11-1.5z' fill='" + S(GOLD) + "'/>";
    return doc(82, 100, b);
}

S armory_hexfield() {
    S b = "<defs>" + grad("h", "#0d2124", "#071315") + "</defs>";
    b += chamfer(1, 1, 298, 98, 10, "fill='url(#h)' stroke='#16e0cf' stroke-opacity='0.45' stroke-width='1.5'");
    // The group's 0.9 multiplies the line opacity of 0.1, which leaves 0.09.
    b += "<g opacity='0.9'>" + hexes(300, 100, 9, TEAL, 0.1f) + "</g>";
    b += "<path d='M30 88h150' stroke='#16e0cf' stroke-opacity='0.35' stroke-width='1'/>";
    return doc(300, 100, b);
}

S armory_compare() {
    S b = "<rect width='512' height='256' fill='#0a1618'/>";
    b += "<rect x='0' width='256' height='256' fill='#111a1c'/>";
    // x = 78 puts the figure's middle, 50 units in, at 128, the middle of the left half; 334 does
    // the same for the right half at 384.
    b += officer(78, 14, 1.0f, "#4a5357", "#7d878a");
    b += "<g>" + hexes(256, 256, 14, TEAL, 0.07f) + "</g>";
    // Has to come after the grid: the hexagons of the left half reach to x = 266, and this
    // rectangle hides the part past 256.
    b += "<rect x='256' width='256' height='256' fill='#0c2326'/>";
    b += officer(334, 14, 1.0f, "#1f3a5c", TEAL);
    b += "<path d='M256 0v256' stroke='" + S(GOLD) + "' stroke-width='2'/>";
    return doc(512, 256, b);
}

S armory_viewport() {
    S b = "<defs>" + glow("v", "#2ec4b6", 0.35f) + grad("f", "#0b1b1e", "#030708") + "</defs>";
    b += "<rect width='600' height='800' fill='url(#f)'/>";
    b += "<g>" + hexes(600, 800, 22, TEAL, 0.06f) + "</g>";
    b += "<ellipse cx='300' cy='360' rx='300' ry='340' fill='url(#v)'/>";
    b += "<ellipse cx='300' cy='690' rx='210' ry='46' fill='none' stroke='#16e0cf' stroke-opacity='0.5' "
         "stroke-width='2'/><ellipse cx='300' cy='690' rx='150' ry='30' fill='#16e0cf' fill-opacity='0.08'/>";
    return doc(600, 800, b);
}

S armory_card(std::string_view k) {
    S b = "<defs>" + grad("c", "#0f2a2d", "#061012") + glow("g", TEAL, 0.3f) + "</defs>";
    b += "<rect width='480' height='270' fill='url(#c)'/>";
    b += "<g>" + hexes(480, 270, 16, TEAL, 0.06f) + "</g>";
    // The subjects that follow start at x = 180 or further right, over this glow, so the left
    // third of the card keeps the plain background.
    b += "<ellipse cx='360' cy='140' rx='170' ry='130' fill='url(#g)'/>";
    if (k == "officer") {
        b += officer(300, 16, 1.05f, "#1f3a5c", TEAL);
    } else if (k == "shield") {
        b += "<rect x='300' y='20' width='130' height='230' rx='10' fill='#31434a' fill-opacity='0.85' stroke='#9fb3b8' "
             "stroke-width='4'/><rect x='318' y='60' width='94' height='14' fill='" + S(TEAL) +
             "' fill-opacity='0.8'/><path d='M365 110v100' stroke='#9fb3b8' stroke-width='3' stroke-opacity='0.5'/>";
    } else if (k == "weapons") {
        b += "<path d='M230 150h170l26-14h30v22h-30l-10 8h-40l-14 34h-26l10-34h-116z' fill='#2d3236' stroke='#8a979c' "
             "stroke-width='2'/><path d='M250 80l190 50' stroke='#5a3a22' stroke-width='12' stroke-linecap='round'/>"
             "<path d='M250 80l60 16' stroke='#2a2a2c' stroke-width='14' stroke-linecap='round'/>";
    } else if (k == "truck") {
        b += truck(180, 70, 0.95f, "#dfe6e9");
    } else if (k == "drone") {
        b += drone(330, 130, 1.0f, "#3b4a50");
    } else {
        // No key is tested here, so "intel" and an unknown key alike get the document with the
        // magnifier.
        b += "<rect x='300' y='40' width='140' height='190' rx='6' fill='#1a2f33' stroke='#9fb3b8' stroke-width='3'/>"
             "<path d='M320 80h100M320 110h100M320 140h70M320 170h90' stroke='" + S(TEAL) +
             "' stroke-width='6' stroke-linecap='round' stroke-opacity='0.7'/>"
             "<circle cx='400' cy='196' r='26' fill='none' stroke='" + S(GOLD) + "' stroke-width='6'/>"
             "<path d='M419 215l22 22' stroke='" + S(GOLD) + "' stroke-width='8' stroke-linecap='round'/>";
    }
    return doc(480, 270, b);
}

// --- Icons -----------------------------------------------------------------------------------

struct Ico {
    // A bare file stem in three of the tables, but a path under assets/ with its extension in
    // OP_ICONS; catalog() adds what is lacking.
    const char* name;
    // Elements on the 24 x 24 grid without the outer tag. Solid parts name their own fill, because
    // icon() sets the fill to none for the whole drawing.
    const char* body;
};

// The armory's own pictures of its tools and lighting presets, drawn in the screen's colours.
constexpr Ico ARMORY_ICONS[] = {
    {"nav_reset", "<path d='M4.5 12a7.5 7.5 0 1 0 2.2-5.3'/><path d='M4.5 4.5v4h4'/>"},
    {"nav_back", "<path d='M9 7 4.5 11.5 9 16'/><path d='M5 11.5h9a5 5 0 0 1 0 10h-3'/>"},
    {"nav_close", "<circle cx='12' cy='12' r='9.5'/><path d='m8 8 8 8M16 8l-8 8'/>"},
    {"nav_layers", "<path d='M12 3 2.5 8 12 13l9.5-5z'/><path d='m2.5 12 9.5 5 9.5-5'/><path d='m2.5 16 9.5 5 9.5-5'/>"},
    {"nav_helmet", "<path d='M4 15a8 8 0 0 1 16 0v2H4z'/><path d='M4 13.5h16M9 5.5v4'/><path d='M6 17v2h12v-2'/>"},
    {"nav_shield", "<path d='M12 2.5 4.5 5.5V11c0 5 3.2 8.6 7.5 10.5 4.3-1.9 7.5-5.5 7.5-10.5V5.5z'/><path d='M12 6v12'/>"},
    {"nav_random", "<rect x='3.5' y='3.5' width='17' height='17' rx='3'/><circle cx='8.5' cy='8.5' r='1.2' "
                   "fill='currentColor' stroke='none'/><circle cx='15.5' cy='15.5' r='1.2' fill='currentColor' "
                   "stroke='none'/><circle cx='12' cy='12' r='1.2' fill='currentColor' stroke='none'/>"},
    {"th_std", "<circle cx='12' cy='12' r='4'/><path d='M12 2.5v2.5M12 19v2.5M2.5 12H5M19 12h2.5M5.3 5.3 7 7M17 17l1.7 "
               "1.7M18.7 5.3 17 7M7 17l-1.7 1.7'/>"},
    {"th_night", "<path d='M19.5 14.5A8 8 0 0 1 9.5 4.5a8 8 0 1 0 10 10z'/><path d='M16 4.5v3M14.5 6h3'/>"},
    {"th_desert", "<circle cx='16' cy='7' r='3'/><path d='M2.5 18c3-4 6-4 9 0 2.5-3 6-3.5 10-1'/><path d='M2.5 21h19'/>"},
    {"th_urban", "<path d='M3 21V9h6v12M9 21V4h7v17M16 21v-9h5v9M2 21h20'/><path d='M11.5 8h2M11.5 12h2M11.5 16h2'/>"},
    {"th_winter", "<path d='M12 2.5v19M3.8 7.25l16.4 9.5M3.8 16.75l16.4-9.5'/><path d='m9.5 4 2.5 2 2.5-2M9.5 20l2.5-2 "
                  "2.5 2'/>"},
    {"chevrons", "<path d='m5 15 7-6 7 6'/><path d='m5 20 7-6 7 6'/><path d='m5 10 7-6 7 6'/>"},
};

// The special operations and the two HUD command pictures the panel and the training cards show,
// white so that the screens tint and dim them.
constexpr Ico OP_ICONS[] = {
    {"ui/ops/curfew.png", "<path d='M18.5 14A7 7 0 0 1 10 5.5a7 7 0 1 0 8.5 8.5z'/><path d='M3 21h18'/>"
                          "<path d='M14 3.5h4l-4 4h4'/>"},
    {"ui/ops/checkpoint.png", "<path d='M4 20V9'/><rect x='2.5' y='6' width='3' height='3' rx='1'/>"
                              "<path d='M5.5 7.5H21l-1.5 3H5.5'/><path d='M10 7.5 8.5 10.5M14.5 7.5 13 10.5M19 7.5l-1.5 3'/>"
                              "<path d='M2 20h5'/>"},
    {"ui/ops/road_closed.png", "<path d='M12 3 7 20h10z'/><path d='M9.2 12.5h5.6M8.3 16h7.4'/><path d='M4 20.5h16'/>"},
    {"ui/ops/reinforce.png", "<circle cx='9' cy='7' r='3'/><path d='M3 20c0-4 2.7-7 6-7s6 3 6 7'/>"
                             "<path d='M18.5 7v7M15 10.5h7'/>"},
    {"ui/ops/warning.png", "<path d='M3.5 10v4h3l7 4.5v-13L6.5 10z'/><path d='M17 9a4 4 0 0 1 0 6M19.5 6.5a7.5 7.5 0 0 "
                           "1 0 11'/>"},
    {"ui/ops/negotiate.png", "<path d='M3 5.5h11v7H8l-3.5 3v-3H3z'/><path d='M17 9h4v7h-1.5v3l-3.5-3h-5v-1.5'/>"},
    {"ui/ops/aid_route.png", "<rect x='8' y='3' width='8' height='8' rx='1.5'/><path d='M12 5v4M10 7h4'/>"
                             "<path d='M5 21c0-4 3-5 7-6s7-2 7-5'/><circle cx='5' cy='21' r='0.5'/>"},
    {"ui/ops/drone.png", "<rect x='9' y='10' width='6' height='4' rx='1.5'/><path d='M9 11 6 8M15 11l3-3M9 13l-3 3M15 "
                         "13l3 3'/><path d='M3 8h6M15 8h6M3 16h6M15 16h6'/>"},
    {"ui/ops/net_off.png", "<path d='M2.5 9a14 14 0 0 1 19 0M5.5 12.5a9.5 9.5 0 0 1 13 0M8.5 16a5 5 0 0 1 7 0'/>"
                           "<circle cx='12' cy='19.5' r='1' fill='currentColor' stroke='none'/><path d='M3.5 3.5l17 17'/>"},
    {"ui/icons/watercannon.png", "<path d='M2.5 17V11h10v6M12.5 13h4l3 2.5V17h-17'/><circle cx='6' cy='18' r='1.8'/>"
                                 "<circle cx='16.5' cy='18' r='1.8'/><path d='M6 11V9h3v2M8 9.5l5-3'/>"
                                 "<path d='M14 5.5c3-1.5 5.5-1 7.5 1.5'/>"},
    {"ui/icons/teargas.png", "<rect x='3.5' y='10' width='6' height='10.5' rx='1.5'/><path d='M5 10V7.5h3V10M5 13.5h3'/>"
                             "<path d='M12.5 14a3 3 0 0 1 3-4 3.5 3.5 0 0 1 6 1.6 2.5 2.5 0 0 1-1 4.4h-6.3a2 2 0 0 "
                             "1-1.7-2z'/><path d='M14 19.5h6'/>"},
};

// The stage card's small pictures: objectives, facts and the equipment it hands out.
constexpr Ico CARD_ICONS[] = {
    {"ic_shield", "<path d='M12 2.5 4.5 5.5V11c0 5 3.2 8.6 7.5 10.5 4.3-1.9 7.5-5.5 7.5-10.5V5.5z'/><path d='m8.5 12 "
                  "2.5 2.5 4.5-5'/>"},
    {"ic_reinforce", "<circle cx='12' cy='12' r='9'/><path d='M12 7.5v9M7.5 12h9'/>"},
    {"ic_leaf", "<path d='M5 19C5 10 10 5 20 4c-1 10-6 15-15 15z'/><path d='M5 19 13 11'/>"},
    {"ic_time", "<circle cx='12' cy='13' r='8'/><path d='M12 9v4l3 2M9.5 2.5h5'/>"},
    {"ic_location", "<path d='M12 21.5s7-6.5 7-12a7 7 0 0 0-14 0c0 5.5 7 12 7 12z'/><circle cx='12' cy='9.5' r='2.5'/>"},
    {"ic_crowd", "<circle cx='7' cy='8' r='2.3'/><circle cx='12' cy='6.5' r='2.5'/><circle cx='17' cy='8' r='2.3'/>"
                 "<path d='M2.5 19c0-3.5 2-6 4.5-6M21.5 19c0-3.5-2-6-4.5-6M7 20c0-4 2.2-7 5-7s5 3 5 7'/>"},
    {"eq_shield", "<rect x='6' y='2.5' width='12' height='19' rx='2'/><path d='M8.5 6.5h7M12 9v9'/>"},
    {"eq_crate", "<path d='M3 8 12 3.5 21 8v8.5L12 21 3 16.5z'/><path d='M3 8l9 4.5L21 8M12 12.5V21'/>"},
    {"eq_grenade", "<circle cx='11' cy='14.5' r='6.5'/><path d='M9 8V5.5h4V8M13 5.5l4-2.5 1.5 3'/>"},
    {"eq_radio", "<rect x='6.5' y='7' width='11' height='14.5' rx='2'/><path d='M9 7V2.5M9.5 11.5h5M9.5 15h5M9.5 18.5h5'/>"},
    {"eq_watercannon", "<path d='M2.5 17V11h10v6M12.5 13h4l3 2.5V17h-17'/><circle cx='6' cy='18' r='1.8'/>"
                       "<circle cx='16.5' cy='18' r='1.8'/><path d='M8 9.5l5-3M14 5.5c3-1.5 5.5-1 7.5 1.5'/>"},
    {"eq_drone", "<rect x='9' y='10' width='6' height='4' rx='1.5'/><path d='M9 11 6 8M15 11l3-3M9 13l-3 3M15 13l3 3'/>"
                 "<path d='M3 8h6M15 8h6M3 16h6M15 16h6'/>"},
};

// The dossier's pictures: its tab and figure icons in the dossier gold, its medals and laurels.
constexpr Ico DOSSIER_ICONS[] = {
    {"dz_ic_file", "<path d='M6 2.5h8l4.5 4.5v14.5H6z'/><path d='M14 2.5V7h4.5M9 12h6M9 15.5h6M9 19h4'/>"},
    {"dz_ic_medal", "<path d='M8 2.5 12 9l4-6.5'/><circle cx='12' cy='15' r='6'/><path d='m12 12 1 2 2.2.3-1.6 1.5.4 "
                    "2.2-2-1.1-2 1.1.4-2.2-1.6-1.5 2.2-.3z' fill='currentColor' stroke='none'/>"},
    {"dz_ic_decisions", "<path d='M12 21V11M12 11 6 5M12 11l6-6'/><path d='M3.5 5h5v-2.5M15.5 2.5V5h5'/>"},
    {"dz_ic_stages", "<path d='M5 21V3.5'/><path d='M5 4h12l-2.5 4L17 12H5'/>"},
    {"dz_ic_target", "<circle cx='12' cy='12' r='8.5'/><circle cx='12' cy='12' r='4.5'/><circle cx='12' cy='12' r='1' "
                     "fill='currentColor' stroke='none'/>"},
    {"dz_ic_calm", "<path d='M3 13c3-1 5 0 7 2 2-4 6-7 11-7-2 6-6 10-12 10-3 0-5-2-6-5z'/><circle cx='16.5' cy='10.5' "
                   "r='0.6' fill='currentColor' stroke='none'/>"},
    {"dz_ic_trophy", "<path d='M7 3.5h10v5a5 5 0 0 1-10 0z'/><path d='M7 5.5H4a3 3 0 0 0 3 4M17 5.5h3a3 3 0 0 1-3 "
                     "4M12 13.5V18M8 21h8M9.5 18h5'/>"},
    {"dz_medal", "<path d='M8 2.5 12 9l4-6.5'/><circle cx='12' cy='15' r='6'/>"},
    {"dz_crest", "<path d='M12 2.5 4.5 5.5V11c0 5 3.2 8.6 7.5 10.5 4.3-1.9 7.5-5.5 7.5-10.5V5.5z'/><path d='m12 8 1.2 "
                 "2.5 2.8.4-2 1.9.5 2.7-2.5-1.3-2.5 1.3.5-2.7-2-1.9 2.8-.4z' fill='currentColor' stroke='none'/>"},
    {"dz_laurel_l", "<path d='M15 21C8 18 6 12 8 4'/><path d='M8 7c-2 0-3.5-1-4-3 2 0 3.5 1 4 3zM7.5 11c-2 .5-3.5 0-4.5-2 "
                    "2-.5 3.5 0 4.5 2zM8.5 15c-2 1-3.5.5-5-1 2-1 3.5-.5 5 1zM11 18.5c-1.5 1.5-3.5 1.5-5 .5 1.5-1.5 3.5-1.5 "
                    "5-.5z'/>"},
    {"dz_laurel_r", "<path d='M9 21c7-3 9-9 7-17'/><path d='M16 7c2 0 3.5-1 4-3-2 0-3.5 1-4 3zM16.5 11c2 .5 3.5 0 4.5-2-2-.5"
                    "-3.5 0-4.5 2zM15.5 15c2 1 3.5.5 5-1-2-1-3.5-.5-5 1zM13 18.5c1.5 1.5 3.5 1.5 5 .5-1.5-1.5-3.5-1.5-5"
                    "-.5z'/>"},
};

// The dossier sheet's frame and its stat bars (nine-patch sources).
S dossier_frame() {
    S b = "<defs>" + grad("d", "#0c1d20", "#050c0d") + "</defs>";
    b += chamfer(3, 3, 794, 594, 60, "fill='url(#d)' fill-opacity='0.96' stroke='#16e0cf' stroke-opacity='0.4' "
                                      "stroke-width='3'");
    // The panel's cut lies on x + y = 66 and the gold slant on x + y = 94, so the two run
    // parallel; the lower right corner repeats this turned half round. A nine-patch keeps its
    // corners at fixed size while the sides stretch, so the corner slices have to hold the cut and
    // the gold, which reaches 200 across and 130 down, for them to stay unstretched.
    b += "<path d='M14 130V80L80 14h120M786 470v50l-66 66H600' fill='none' stroke='" + S(GOLD) + "' stroke-width='4'/>";
    return doc(800, 600, b);
}

S dossier_bar() {
    // An inset of 1 less half of the 1.5 stroke leaves a quarter unit to the picture's edge, so
    // the line isn't clipped.
    return doc(200, 80, chamfer(1, 1, 198, 78, 14, "fill='#0b2023' fill-opacity='0.9' stroke='#35d9cb' "
                                                    "stroke-opacity='0.35' stroke-width='1.5'"));
}

// --- The stage card's frames (nine-patch sources) ---------------------------------------------

S card_frame(bool grey) {
    // grey swaps the edge, the fill and the gold for dull tones and leaves the geometry alone, so
    // both files can be sliced in the same way.
    const char* edge = grey ? "#5d6a6c" : TEAL;
    S b = "<defs>" + grad("f", grey ? "#161c1d" : "#0b2023", grey ? "#0b0f10" : "#061214") + "</defs>";
    b += chamfer(2, 2, 396, 296, 40, "fill='url(#f)' fill-opacity='0.92' stroke='" + S(edge) +
                                         "' stroke-opacity='0.55' stroke-width='2'");
    // The two corner strokes mirror each other through the centre (200, 150): (10, 70) pairs with
    // (390, 230) and (118, 10) with (282, 290). If one end moves, its partner has to follow.
    b += "<path d='M10 70V48L48 10h70M390 230v22l-38 38h-70' fill='none' stroke='" + S(grey ? "#8b9598" : GOLD) +
         "' stroke-width='3'/>";
    return doc(400, 300, b);
}

S bar_box() {
    return doc(120, 120, chamfer(2, 2, 116, 116, 16, "fill='#0b2023' fill-opacity='0.85' stroke='#35d9cb' "
                                                      "stroke-opacity='0.35' stroke-width='2'"));
}

S tag_pic() {
    return doc(160, 40, chamfer(1, 1, 158, 38, 10, "fill='#35d9cb' fill-opacity='0.25' stroke='#35d9cb' "
                                                    "stroke-opacity='0.7' stroke-width='1.5'"));
}

S hex_badge() {
    // The hexagon stands on a point, with tips at y = 3 and 117 and upright sides from 31 to 89.
    // The thin gold one inside has the same centre, (54, 60).
    return doc(108, 120, "<path d='M54 3 104 31v58L54 117 4 89V31z' fill='#0b2023' stroke='#16e0cf' stroke-width='3'/>"
                         "<path d='M54 12 96 36v48L54 108 12 84V36z' fill='none' stroke='#d7a84c' stroke-opacity='0.6' "
                         "stroke-width='1.5'/>");
}

S ring_pic() {
    return doc(72, 72, "<circle cx='36' cy='36' r='33' fill='#061214' stroke='#35d9cb' stroke-opacity='0.3' "
                       "stroke-width='2'/><circle cx='36' cy='36' r='22' fill='none' stroke='#ffffff' "
                       "stroke-opacity='0.06' stroke-width='1'/>");
}

S btn_pic() {
    S b = "<defs>" + grad("b", "#3ff5e2", "#0fa89a") + "</defs>";
    b += chamfer(1, 1, 398, 88, 18, "fill='url(#b)' stroke='#aefcf3' stroke-width='2'");
    b += "<path d='M24 14h120' stroke='#ffffff' stroke-opacity='0.35' stroke-width='2'/>";
    return doc(400, 90, b);
}

S tile_pic(bool locked) {
    // The two states differ in fill and stroke alone; the outline is shared, so a tile can change
    // state without shifting.
    return doc(100, 112, chamfer(1, 1, 98, 110, 10, locked ? "fill='#ffffff' fill-opacity='0.04' stroke='#ffffff' "
                                                              "stroke-opacity='0.12' stroke-width='1.5'"
                                                            : "fill='#35d9cb' fill-opacity='0.12' stroke='#35d9cb' "
                                                              "stroke-opacity='0.45' stroke-width='1.5'"));
}

// --- Scenes ----------------------------------------------------------------------------------

struct Sky {
    const char* top;
    const char* bottom;
    const char* blocks;
    const char* lit;
    // Chance from 0 to 1 that a window is lit. At 0, as in the day sky, no window is drawn, since
    // a random draw is never below zero, and the lit colour goes unused.
    float lit_share;
};

// An unknown time gets the day sky, which is why "day" has no test of its own. The fields point at
// literals, so a Sky can be copied and kept without owning anything.
Sky sky_of(std::string_view time) {
    if (time == "sunset") return {"#2b2447", "#e0875a", "#1c1a26", "#ffcf8a", 0.25f};
    if (time == "night") return {"#050a14", "#1a2a3c", "#0b1016", "#ffc46b", 0.35f};
    if (time == "dawn") return {"#3b4d6e", "#e8b99a", "#263040", "#ffe0b0", 0.12f};
    return {"#5f8fb8", "#cfe0e8", "#56626c", "#ffffff", 0.0f};
}

// A stage picture: sky by time of day, a skyline, a street in perspective and a hint of the place.
S stage_scene(int index, std::string_view time, std::string_view place) {
    const Sky s = sky_of(time);
    S b = "<defs>" + grad("sky", s.top, s.bottom) + grad("st", "#1d2328", "#0a0d10") + "</defs>";
    b += "<rect width='640' height='360' fill='url(#sky)'/>";
    // The seed is 10 for stage 1, 17 for stage 2 and so on, so stages with the same time of day
    // still get different skylines.
    b += skyline(640, 250, static_cast<unsigned>(index) * 7u + 3u, s.blocks, s.lit, s.lit_share);
    if (place.find("harb") != std::string_view::npos || place.find("port") != std::string_view::npos) {
        b += "<path d='M470 250V90h8v160M478 100h110v8H478M560 108v50' stroke='#c0573a' stroke-width='6' "
             "fill='none'/><rect x='0' y='250' width='640' height='110' fill='#1b3346'/>";
    } else if (place.find("rail") != std::string_view::npos || place.find("airport") != std::string_view::npos) {
        b += "<path d='M0 262h640M0 274h640' stroke='#8a8f92' stroke-width='3'/>";
    } else if (place.find("mountain") != std::string_view::npos || place.find("emergency") != std::string_view::npos) {
        b += "<path d='M0 200l120-90 90 60 130-110 140 100 160-40v80H0z' fill='#2a3440' fill-opacity='0.7'/>";
    }
    // Painted after the skyline and the details of the place, so the street covers them. It
    // narrows from the full 640 at the bottom to 140 at y = 250, the baseline of the skyline.
    b += "<path d='M0 360L250 250h140l250 110z' fill='url(#st)'/>";
    // The lane marks grow from 12 to 18 to 26 units towards the viewer, which carries the
    // perspective.
    b += "<path d='M320 252v12M320 276v18M320 306v26' stroke='#e8d27a' stroke-width='4' stroke-opacity='0.7'/>";
    // Half of a stroke lies outside its shape and is clipped here, so a width of 30 shows as a
    // dark band of 15. The rooms use the same device, with 80 showing as 40.
    b += "<rect width='640' height='360' fill='none' stroke='#000' stroke-opacity='0.4' stroke-width='30'/>";
    return doc(640, 360, b);
}

// The campaign map, 1672 x 941: coast, river, relief, roads and a grid, in the screens' dark teal.
S home_map() {
    S b = "<defs>" + grad("land", "#0f2226", "#081316") + glow("g", "#2ec4b6", 0.18f) + "</defs>";
    b += "<rect width='1672' height='941' fill='#06121a'/>";
    // The land leaves the top of the base rectangle uncovered, and that strip, above the wavy
    // upper edge, is what reads as sea.
    b += "<path d='M0 140C240 90 420 170 640 120s420-60 600 10 300 40 432 0V941H0z' fill='url(#land)'/>";
    b += "<path d='M0 860C300 820 560 900 820 850s560-40 852 10' fill='none' stroke='#1a5a66' stroke-width='60' "
         "stroke-opacity='0.45'/>";
    b += "<path d='M260 120C320 300 240 420 380 560s120 260 60 380' fill='none' stroke='#1e5866' stroke-width='14' "
         "stroke-opacity='0.7'/>";
    b += "<path d='M1200 130c-60 180 40 300-40 430s20 240 80 380' fill='none' stroke='#1e5866' stroke-width='10' "
         "stroke-opacity='0.6'/>";
    for (int i = 0; i < 9; ++i) {
        // Centres run from x = 160 to 1600 while y cycles through 300, 360 and 420 and the two
        // widths repeat after 4 and 3 steps, so the relief doesn't look regular. For i = 5 the
        // centre is (1060, 420) and the horizontal radii are 160 and 120.
        const float cx = 160.0f + 180.0f * static_cast<float>(i), cy = 300.0f + 60.0f * static_cast<float>(i % 3);
        b += "<ellipse cx='" + num(cx) + "' cy='" + num(cy) + "' rx='" + num(140 + 20 * (i % 4)) +
             "' ry='70' fill='none' stroke='#1d4a50' stroke-opacity='0.35' stroke-width='1.5'/>";
        b += "<ellipse cx='" + num(cx) + "' cy='" + num(cy) + "' rx='" + num(90 + 15 * (i % 3)) +
             "' ry='42' fill='none' stroke='#1d4a50' stroke-opacity='0.3' stroke-width='1.2'/>";
    }
    b += "<path d='M40 460H1640M40 660H1640M520 100V900M1020 100V900' stroke='#c8a25a' stroke-opacity='0.18' "
         "stroke-width='3'/>";
    S grid;
    // 1672 is 22 times 76, so the last upright line falls exactly on the right edge; going down,
    // the last line is at 912. Gathering the lines in one path keeps their crossings no brighter
    // than the rest.
    for (int x = 0; x <= 1672; x += 76) grid += "M" + std::to_string(x) + " 0V941";
    for (int y = 0; y <= 941; y += 76) grid += "M0 " + std::to_string(y) + "H1672";
    b += "<path d='" + grid + "' stroke='#16e0cf' stroke-opacity='0.05' stroke-width='1'/>";
    b += "<ellipse cx='836' cy='470' rx='700' ry='380' fill='url(#g)'/>";
    return doc(1672, 941, b);
}

S logo() {
    S b = "<defs>" + grad("l", "#143c3f", "#061214") + "</defs>";
    b += "<rect width='256' height='256' rx='48' fill='url(#l)'/>";
    b += "<path d='M128 22 220 75v106l-92 53-92-53V75z' fill='none' stroke='" + S(TEAL) + "' stroke-width='10'/>";
    b += "<path d='M84 84h90l-88 92h92' fill='none' stroke='" + S(INK) +
         "' stroke-width='20' stroke-linecap='square' stroke-linejoin='miter'/>";
    b += "<path d='M128 46 200 88' stroke='" + S(GOLD) + "' stroke-width='6' stroke-linecap='round'/>";
    return doc(256, 256, b);
}

// The generic loading picture: a rainy city at night seen down a boulevard.
S loading_bg() {
    S b = "<defs>" + grad("sky", "#04080e", "#13222c") + grad("st", "#0d1418", "#020405") +
          glow("lamp", "#ffb35c", 0.5f) + "</defs>";
    b += "<rect width='960' height='540' fill='url(#sky)'/>";
    // Two rows give depth: the far blocks stand on y = 330, and the near ones, darker and 30 units
    // lower, are painted over them with fewer and cooler windows.
    b += skyline(960, 330, 41u, "#0a1117", "#ffc46b", 0.3f);
    b += skyline(960, 360, 7u, "#060b0f", "#7fe8ff", 0.12f);
    b += "<path d='M0 540L400 350h160l400 190z' fill='url(#st)'/>";
    for (int i = 0; i < 5; ++i) {
        const float k = static_cast<float>(i);
        // The lamps are mirrored about x = 480: at 380 and 580 for k = 0, at 100 and 860 for k =
        // 4. They drop by 36 and their radius grows by 16 a step, from 26 to 90, so they seem to
        // come nearer.
        b += "<circle cx='" + num(380 - 70 * k) + "' cy='" + num(330 + 36 * k) + "' r='" + num(26 + 16 * k) +
             "' fill='url(#lamp)'/><circle cx='" + num(580 + 70 * k) + "' cy='" + num(330 + 36 * k) + "' r='" +
             num(26 + 16 * k) + "' fill='url(#lamp)'/>";
    }
    S rain;
    // A fixed start puts the rain in the same places on repeated runs. A drop uses two steps of
    // the sequence, the first for x and the second for y; an extra step in between would move the
    // drops after it.
    unsigned h = 12345u;
    for (int i = 0; i < 260; ++i) {
        h = h * 1103515245u + 12345u;
        const float x = static_cast<float>(h % 960);
        h = h * 1103515245u + 12345u;
        const float y = static_cast<float>(h % 540);
        rain += "M" + num(x) + " " + num(y) + "l-4 16";
    }
    b += "<path d='" + rain + "' stroke='#9fb3c8' stroke-opacity='0.25' stroke-width='1'/>";
    return doc(960, 540, b);
}

// The units sheet's vehicle pictures, wide as the cards that show them.
S vehicle(std::string_view key) {
    S b = "<defs>" + glow("g", "#2ec4b6", 0.25f) + "</defs>";
    b += "<ellipse cx='320' cy='300' rx='280' ry='40' fill='url(#g)'/>";
    // An unknown key passes these tests by and leaves a picture of the glow alone. The car spans x
    // = 190 to 450, centred over the glow at 320, and its wheels stop at y = 280; the drone is
    // placed by its centre, so it takes 320 directly.
    if (key == "v1") b += car(190, 190, 1.0f, "#e8edf0");
    if (key == "v2") b += truck(170, 140, 1.0f, "#dfe6e9");
    if (key == "v3") b += drone(320, 170, 1.4f, "#3b4a50");
    return doc(640, 360, b);
}

// The briefing's rooms, 960 x 540 drawn at twice that: lit from their windows and screens.
S room(std::string_view bg) {
    // The fills are declared up front for whichever room is drawn, and a branch picks the glow it
    // needs: warm for lamp light, blue for screens.
    S b = "<defs>" + grad("wall", "#1a2a30", "#0b1417") + grad("floor", "#161b1e", "#07090a") +
          glow("lamp", "#ffd9a0", 0.35f) + glow("scr", "#6fe8ff", 0.3f) + "</defs>";
    b += "<rect width='960' height='540' fill='url(#wall)'/>";
    b += "<path d='M0 400h960v140H0z' fill='url(#floor)'/>";
    b += "<path d='M0 400h960' stroke='#2b3d44' stroke-width='3'/>";
    if (bg == "presidential_office") {
        b += "<rect x='330' y='60' width='300' height='250' fill='#22343c' stroke='#6b5630' stroke-width='10'/>";
        b += "<path d='M480 60v250M330 185h300' stroke='#6b5630' stroke-width='6'/>";
        b += "<rect x='100' y='80' width='40' height='320' fill='#4a1f24'/><rect x='820' y='80' width='40' "
             "height='320' fill='#4a1f24'/>";
        b += "<path d='M250 420h460l30 60H220z' fill='#3a2618'/><rect x='240' y='480' width='30' height='60' "
             "fill='#2a1a10'/><rect x='690' y='480' width='30' height='60' fill='#2a1a10'/>";
        b += "<path d='M860 120v240' stroke='#8a7340' stroke-width='4'/><path d='M862 124h60v36h-60' fill='#1f6b4a'/>";
        // Painted after the window and curtains so that the warm light tints them; centred near
        // the top with radius 200, it has faded out by y = 220.
        b += "<circle cx='480' cy='20' r='200' fill='url(#lamp)'/>";
    } else if (bg == "media_monitor_room") {
        // Five screens across and three down end at x = 890 and y = 352, which keeps them above
        // the floor line at 400.
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 5; ++c) {
                const float x = 80.0f + 165.0f * static_cast<float>(c), y = 50.0f + 105.0f * static_cast<float>(r);
                // (r + c) % 3 is 0 on five of the fifteen screens, such as (0, 0), (0, 3) and (1,
                // 2), and those get the red curve. The curve stays between 14 and 132 across and
                // 28 and 70 down, inside the 150 x 92 screen.
                b += "<rect x='" + num(x) + "' y='" + num(y) + "' width='150' height='92' fill='#0a2a36' "
                     "stroke='#3a4a50' stroke-width='4'/><path d='M" + num(x + 14) + " " + num(y + 70) + "l30-24 24 "
                     "14 30-32 34 26' fill='none' stroke='" + ((r + c) % 3 ? "#6fe8ff" : "#ff5a4f") +
                     "' stroke-width='3' stroke-opacity='0.8'/>";
            }
        // The glow goes over the screens and the desk comes after it, so the desk stays a dark
        // shape in front.
        b += "<circle cx='480' cy='200' r='420' fill='url(#scr)'/>";
        b += "<path d='M60 440h840v30H60z' fill='#202b30'/>";
    } else if (bg == "city_window") {
        b += "<rect x='90' y='40' width='780' height='360' fill='#0a1422'/>";
        b += skyline(960, 400, 19u, "#0d1824", "#ffc46b", 0.3f);
        // The frame is painted after the city, so its bars stand in front of the buildings.
        b += "<path d='M90 40h780v360H90zM350 40v360M610 40v360' fill='none' stroke='#263840' stroke-width='14'/>";
        b += "<circle cx='700' cy='330' r='60' fill='#ff7a3a' fill-opacity='0.25'/>";
    } else {
        // The branch without a test: "briefing_room" and an unknown name alike get the wall screen
        // with its chart.
        b += "<rect x='260' y='50' width='440' height='250' fill='#0a2a36' stroke='#3a4a50' stroke-width='8'/>";
        b += "<path d='M300 250l80-70 60 40 90-100 110 80' fill='none' stroke='#6fe8ff' stroke-width='4'/>";
        b += "<circle cx='440' cy='150' r='30' fill='none' stroke='#ff5a4f' stroke-width='4'/>";
        b += "<path d='M160 430h640l60 80H100z' fill='#1d262a'/>";
        b += "<circle cx='480' cy='180' r='380' fill='url(#scr)'/>";
    }
    b += "<rect width='960' height='540' fill='none' stroke='#000' stroke-opacity='0.45' stroke-width='80'/>";
    return doc(960, 540, b);
}

// The minimap's frame, 246 x 246: a dark bezel ring with teal ticks and a north mark.
S minimap_ring() {
    // The circles are stroked with no fill, which leaves the middle transparent. This one covers
    // radii 106 to 120, that is 113 plus and minus 7, and the outer line ends at 121, inside the
    // 123 available.
    S b = "<circle cx='123' cy='123' r='113' fill='none' stroke='#0b1719' stroke-width='14'/>";
    b += "<circle cx='123' cy='123' r='106' fill='none' stroke='#16e0cf' stroke-opacity='0.55' stroke-width='1.5'/>";
    b += "<circle cx='123' cy='123' r='120' fill='none' stroke='#2a4c50' stroke-width='2'/>";
    S ticks;
    for (int i = 0; i < 36; ++i) {
        // Angles start at the top and run clockwise, hence the sine for x and the subtracted
        // cosine for y. i = 0 goes from (123, 15) to (123, 5), and i = 9 from (231, 123) to (241,
        // 123).
        const float a = 3.14159265f * 2.0f * static_cast<float>(i) / 36.0f;
        // Every ninth tick, one per quarter turn, starts 4 units further in and so marks a compass
        // point.
        const float r0 = i % 9 == 0 ? 108.0f : 112.0f;
        ticks += "M" + num(123 + r0 * std::sin(a)) + " " + num(123 - r0 * std::cos(a)) + "L" +
                 num(123 + 118 * std::sin(a)) + " " + num(123 - 118 * std::cos(a));
    }
    b += "<path d='" + ticks + "' stroke='#16e0cf' stroke-opacity='0.6' stroke-width='1.5'/>";
    // Comes after the ticks because it lies on top of the one at north.
    b += "<path d='M123 2l7 12h-14z' fill='" + S(GOLD) + "'/>";
    return doc(246, 246, b);
}

// Position has meaning here: the place in the list becomes the stage number, which sets the
// skyline's seed and the loading picture's name. The file name is also the text in which
// stage_scene() looks for the place, so renaming an entry can change its drawing. Keep the count
// at 14: fewer rows would still compile and leave null pointers at the end, which can't be turned
// into strings.
constexpr std::array<std::pair<const char*, const char*>, 14> STAGES{{
    {"stage_01_day_government_square", "day"},     {"stage_02_day_riverside_industrial", "day"},
    {"stage_03_day_capital_boulevard", "day"},     {"stage_04_day_university_quarter", "day"},
    {"stage_05_sunset_harbor", "sunset"},          {"stage_06_sunset_railway", "sunset"},
    {"stage_07_sunset_historic_center", "sunset"}, {"stage_08_sunset_business_district", "sunset"},
    {"stage_09_night_civic_square", "night"},      {"stage_10_night_airport", "night"},
    {"stage_11_night_emergency_district", "night"}, {"stage_12_night_communications", "night"},
    {"stage_13_dawn_coastal_port", "dawn"},        {"stage_14_dawn_government_broadcast", "dawn"},
}};

}  // namespace

// The last value of an entry is the scale at which the drawing is rendered: a 24-unit icon at 4
// gives 96 pixels. Paths are relative and start with assets/. A new drawing function has no effect
// until it gets an entry here.
std::vector<Picture> catalog() {
    std::vector<Picture> out;
    const S A = "assets/ui/armory/";
    out.push_back({A + "frame.webp", armory_frame(), 1});
    out.push_back({A + "emblem.webp", armory_emblem(), 2});
    out.push_back({A + "hexfield.webp", armory_hexfield(), 1});
    out.push_back({A + "compare.webp", armory_compare(), 1});
    out.push_back({A + "viewport.webp", armory_viewport(), 1});
    // The key serves twice, as the choice of drawing and as part of the file name, so renaming one
    // changes both.
    for (const char* k : {"officer", "shield", "weapons", "truck", "drone", "intel"})
        out.push_back({A + "card_" + k + ".webp", armory_card(k), 1});
    for (const Ico& i : ARMORY_ICONS) {
        // Compared as strings because the names are character pointers, for which == would compare
        // addresses.
        const bool gold = S(i.name) == "nav_random" || S(i.name) == "chevrons";
        // The gold pair is decided first, then nav_close takes INK, and the remaining icons are
        // teal.
        out.push_back({A + i.name + ".webp", icon(i.body, gold ? GOLD : S(i.name) == "nav_close" ? INK : TEAL, 2.0f), 4});
    }
    // The float division makes the 24-unit grid exactly 128 pixels wide; in whole numbers 128 / 24
    // would be 5 and give 120.
    for (const Ico& i : OP_ICONS) out.push_back({S("assets/") + i.name, icon(i.body, "#ffffff", 1.8f), 128.0f / 24.0f});
    const S C = "assets/ui/cine/";
    for (const Ico& i : CARD_ICONS) out.push_back({C + i.name + ".webp", icon(i.body, "#6ff5df", 1.8f), 4});
    for (const Ico& i : DOSSIER_ICONS) out.push_back({C + i.name + ".webp", icon(i.body, GOLD, 1.6f), 4});
    out.push_back({C + "dz_frame.webp", dossier_frame(), 1});
    out.push_back({C + "dz_bar.webp", dossier_bar(), 1});
    out.push_back({C + "stage_frame.webp", card_frame(false), 1});
    out.push_back({C + "stage_frame_grey.webp", card_frame(true), 1});
    out.push_back({C + "bar.webp", bar_box(), 1});
    out.push_back({C + "tag.webp", tag_pic(), 1});
    out.push_back({C + "hex.webp", hex_badge(), 1});
    out.push_back({C + "ring.webp", ring_pic(), 1});
    out.push_back({C + "btn.webp", btn_pic(), 1});
    out.push_back({C + "tile.webp", tile_pic(false), 1});
    out.push_back({C + "tile_lock.webp", tile_pic(true), 1});
    out.push_back({"assets/ui/minimap_ring.png", minimap_ring(), 1});
    out.push_back({"assets/ui/home_map.webp", home_map(), 1});
    out.push_back({"assets/ui/logo.webp", logo(), 1});
    out.push_back({"assets/ui/loading_bg.webp", loading_bg(), 2});
    int n = 0;
    for (const auto& [file, time] : STAGES) {
        // Raised before its first use, so stages count from 1.
        ++n;
        // Drawn once and filed twice, at 640 x 360 for the stage and at double that for loading;
        // stage 1 has a third entry under its header name.
        const S pic = stage_scene(n, time, file);
        out.push_back({"assets/gen/meta/stage/" + S(file) + ".webp", pic, 1});
        char loading[64];
        // %02d pads stage 1 to "01". The finished path has 37 characters, well within the buffer
        // of 64.
        std::snprintf(loading, sizeof loading, "assets/gen/meta/loading/stage_%02d.webp", n);
        out.push_back({loading, pic, 2});
        if (n == 1) out.push_back({"assets/gen/meta/stage/stage01_header.webp", pic, 1});
    }
    // These keys have to match the tests in vehicle() letter for letter; a misspelt one would give
    // a picture without a vehicle and raise no error.
    for (const char* v : {"v1", "v2", "v3"})
        out.push_back({S("assets/gen/meta/chars/") + v + ".webp", vehicle(v), 1});
    for (const char* r : {"presidential_office", "media_monitor_room", "city_window", "briefing_room"})
        out.push_back({S("assets/gen/meta/intro/bg/") + r + ".webp", room(r), 2});
    return out;
}

}  // namespace zk::art
