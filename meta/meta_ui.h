#pragma once
// MetaUI: the static kit every front-end screen is built from in code.
//
// - Palette of named colours.
// - CSS pixels: screens lay out in design pixels and their root is scaled to the window by one
//   factor, per kind of screen ("uim" menus, "uiz" splash/briefing/game over, "hud", "none").
// - Process-wide caches: package textures (misses remembered), icons, the scan-line and hatch
//   patterns. Nothing is ever evicted.
// - Factories for style boxes, labels, images, containers, buttons, overlay textures and
//   entrance tweens, with fixed defaults. Factories return controls that ignore the pointer
//   unless said otherwise, so only buttons and panels that ask for it catch touches.
// - Canvas primitives (raw vertex-coloured triangles), the glass panel, the nine-patch and the
//   icon rasteriser (meta_ui_draw.cpp).
#include <array>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/gfx/canvas.h"
#include "engine/scene/tween.h"
#include "engine/text/text_layout.h"
#include "engine/ui/box_container.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/margin_container.h"
#include "engine/ui/panel_container.h"
#include "engine/ui/style_box.h"
#include "engine/ui/texture_rect.h"
#include "engine/ui/ui_images.h"
#include "services/font_source.h"

namespace zk::engine {
class Texture;
class Viewport;
}  // namespace zk::engine

namespace zk {

class DrawBox;

class MetaUI {
public:
    using Vec4 = glm::vec4;
    using Vec2 = glm::vec2;
    using Font = std::shared_ptr<engine::Font>;
    using Tex = std::shared_ptr<engine::Texture>;
    using Box = std::shared_ptr<engine::StyleBoxFlat>;
    using Quad = std::array<float, 4>;

    // --- Palette
    static const Vec4 TEAL, TEAL_L, TEAL_D, CARD_TEAL, ARM_TEAL, RED, RED_L, GOLD, CARD_GOLD, HOT, INK, INK2,
        MUTED, MUTED2, BG, ON_TEAL;
    // "#rrggbb" or "#rrggbbaa" (the hash optional); bad text gives opaque white.
    static Vec4 hex(std::string_view text);
    static Vec4 alpha(Vec4 c, float a) { return {c.r, c.g, c.b, a}; }

    // --- Touch and size
    // A phone, "--mobile", or a valid "--css=" size.
    static bool is_touch();
    // The screen in CSS pixels for the viewport's visible size vp.
    static Vec2 css_size(Vec2 vp);
    static float css_w(Vec2 vp) { return css_size(vp).x; }
    static float css_h(Vec2 vp) { return css_size(vp).y; }
    // p per cent of the CSS width (height) of the viewport holding ctrl.
    static float vw(const engine::Control& ctrl, float p);
    static float vh(const engine::Control& ctrl, float p);
    // The root's scale for visible size vp laid out at CSS size css, for a kind of screen.
    static float scale_for(Vec2 vp, Vec2 css, std::string_view kind, bool touch);
    static float ui_scale(Vec2 vp, std::string_view kind = "uim");
    // Makes root a screen root: scaled by ui_scale and sized to fill the window in CSS pixels,
    // now and on every size change of its viewport.
    static void fit(engine::Control* root, std::string_view kind = "uim");

    // --- Texture cache
    static Tex tex(const std::string& path);  // nullptr when the package lacks it

    // --- Style boxes (new on every call)
    // Chamfered box: cut per corner (top-left, top-right, bottom-right, bottom-left) as straight
    // 45-degree cuts, pad as content margins (left, top, right, bottom).
    static Box box(Vec4 bg, Vec4 border = Vec4(0.0f), float bw = 0.0f, Quad cut = {0, 0, 0, 0},
                   Quad pad = {0, 0, 0, 0});
    static Box rounded(Vec4 bg, float r, Vec4 border = Vec4(0.0f), float bw = 0.0f);
    static std::shared_ptr<engine::StyleBoxEmpty> empty();

    // --- Widget factories
    static std::unique_ptr<engine::Label> lbl(const std::string& text, float size = 16, Vec4 col = INK,
                                              Font f = nullptr, engine::TextAlign align = engine::TextAlign::Left);
    static engine::Label* wrap(engine::Label* l);
    static engine::Label* shadow(engine::Label* l, Vec4 col = {0, 0, 0, 0.85f}, Vec2 off = {0, 2},
                                 float outline = 0.0f);
    static std::unique_ptr<engine::TextureRect> img(Tex t, Vec2 sz = {0, 0},
                                                    engine::StretchMode mode = engine::StretchMode::KeepAspectCentered);
    static engine::Control* full(engine::Control* c);
    static std::unique_ptr<engine::HBoxContainer> hbox(float sep = 8);
    static std::unique_ptr<engine::VBoxContainer> vbox(float sep = 8);
    static std::unique_ptr<engine::PanelContainer> panel(std::shared_ptr<engine::StyleBox> sb);
    static std::unique_ptr<engine::MarginContainer> margin(std::unique_ptr<engine::Control> c, float l, float t,
                                                           float r, float b);
    static std::unique_ptr<engine::Control> spacer(bool h = true);
    static std::unique_ptr<engine::Button> button(const std::string& text, std::shared_ptr<engine::StyleBox> normal,
                                                  std::shared_ptr<engine::StyleBox> hover = nullptr, Font f = nullptr,
                                                  float size = 16, Vec4 col = INK, Vec4 hover_col = Vec4(0.0f));
    static std::unique_ptr<engine::TextureRect> scanlines(float alpha = 0.18f);
    static std::unique_ptr<engine::TextureRect> vignette(Vec4 edge, float inner = 0.5f, Vec2 center = {0.5f, 0.5f});
    static std::unique_ptr<engine::TextureRect> vgrad(const engine::ui_images::Stops& stops, bool horizontal = false);

    // Adds a factory's control to parent and hands back its typed pointer.
    template <class T>
    static T* put(engine::Node* parent, std::unique_ptr<T> c) {
        T* raw = c.get();
        parent->add_child(std::move(c));
        return raw;
    }
    // The platform font of a language-service font (nullptr: the theme's).
    static Font font(const FontRef& f);

    // --- Tweens
    static std::shared_ptr<engine::Tween> tween(engine::Node* node);
    // Fades item in from alpha 0 after delay; outside a container it also slides in from +from.
    static void enter(engine::Control* item, double delay = 0.0, double dur = 0.45, Vec2 from = {0, 14});

    // --- Canvas primitives (local coordinates, y down, radians)
    static std::array<Vec2, 6> hex_points(Vec2 c, float w, float h);
    static void fan(engine::Canvas& ci, std::span<const Vec2> pts, std::span<const Vec4> cols);
    static void disc(engine::Canvas& ci, Vec2 c, float r, Vec4 col, int n = 12);
    static void seg(engine::Canvas& ci, Vec2 a, Vec2 b, float w, Vec4 col);
    static void pline(engine::Canvas& ci, std::span<const Vec2> pts, float w, Vec4 col, bool closed = false);
    static void arc(engine::Canvas& ci, Vec2 c, float r, float a0, float a1, float w, Vec4 col, int n = 8);
    // Corners in the order top-left, top-right, bottom-right, bottom-left.
    static void brackets(engine::Canvas& ci, const engine::Rect2& r, Vec4 col, float len = 18.0f, float w = 2.0f,
                         std::array<bool, 4> corners = {true, false, true, false});

    // --- Composite drawings
    // slice (texture pixels) and width (CSS pixels) in the order top, right, bottom, left.
    static std::unique_ptr<DrawBox> nine(const std::string& path, Quad slice, Quad width, bool fill = false);
    struct NineCell {
        engine::Rect2 src, dst;
    };
    // The cells a nine-patch draws for texture size tex on a box of size box.
    static std::vector<NineCell> nine_cells(Vec2 tex, Vec2 box, Quad slice, Quad width, bool fill);
    static std::unique_ptr<DrawBox> glass_bg(Vec4 top = hex("#16232899"), Vec4 bottom = hex("#0c1518d9"),
                                             Vec4 border = hex("#2ec4b640"), Quad cut = {0, 0, 0, 0},
                                             bool radial_tr = true, bool shadow = true);
    // Draws the glass panel over a box of size sz (what glass_bg's box draws).
    static void draw_glass(engine::Canvas& ci, Vec2 sz, Vec4 top, Vec4 bottom, Vec4 border, Quad cut,
                           bool radial_tr, bool shadow);
    static Tex hatch_tex();
    static Tex scan_tex();

    // --- Icons
    static Tex icon(std::string_view name, Vec4 col = INK, int px = 24, bool fill = false, float stroke = 1.7f,
                    bool mirror = false);
    // The SVG document icon() rasterises (for tests and svg_tex callers).
    static std::string icon_svg(std::string_view name, Vec4 col, bool fill, float stroke);
    static std::unique_ptr<engine::TextureRect> ico(std::string_view name, Vec4 col, int px, int show_px = -1);
    static Tex svg_tex(std::string_view svg, float scale = 1.0f);
    static size_t icon_cache_size();
};

}  // namespace zk
