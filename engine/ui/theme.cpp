/*
 * Looks up theme entries by a joined type and name, and builds the fallback theme. A missing entry
 * comes back as null or an empty optional, never as a default value, so a caller can tell it from
 * a real one and try another theme. The fallback is filled once through the ordinary setters and
 * then shared as a constant.
 */
#include "engine/ui/theme.h"

namespace zk::engine {
namespace {
// One template serves all five maps, which differ only in value type. The key must be joined
// exactly as the setters join it, or lookups miss. The result may be end(), so callers check
// before reading it.
template <class M>
auto find_in(const M& m, const std::string& type, const std::string& name) {
    return m.find(type + "/" + name);
}
// Returns a new box on each call, so entries never share one and changing one leaves the rest
// alone. With the default width of 0 there is no border.
std::shared_ptr<StyleBoxFlat> flat(glm::vec4 bg, glm::vec4 border = glm::vec4(0.0f), float bw = 0.0f) {
    auto s = std::make_shared<StyleBoxFlat>();
    s->bg_color = bg;
    s->border_color = border;
    s->set_border_width_all(bw);
    s->set_corner_radius_all(3.0f);
    s->corner_detail = 4;
    s->content_margin = {8, 4, 8, 4};
    return s;
}
}  // namespace

// The pointer leads into the map: it stays good while other entries are added, but not beyond the
// theme's life. An entry holding a null box still counts as found.
const std::shared_ptr<StyleBox>* Theme::stylebox(const std::string& type, const std::string& name) const {
    auto it = find_in(_styles, type, name);
    return it == _styles.end() ? nullptr : &it->second;
}
// A fully transparent colour is a found value, distinct from an empty optional.
std::optional<glm::vec4> Theme::color(const std::string& type, const std::string& name) const {
    auto it = find_in(_colors, type, name);
    return it == _colors.end() ? std::nullopt : std::optional<glm::vec4>(it->second);
}
std::optional<float> Theme::constant(const std::string& type, const std::string& name) const {
    auto it = find_in(_constants, type, name);
    return it == _constants.end() ? std::nullopt : std::optional<float>(it->second);
}
const std::shared_ptr<Font>* Theme::font(const std::string& type, const std::string& name) const {
    auto it = find_in(_fonts, type, name);
    return it == _fonts.end() ? nullptr : &it->second;
}
std::optional<float> Theme::font_size(const std::string& type, const std::string& name) const {
    auto it = find_in(_font_sizes, type, name);
    return it == _font_sizes.end() ? std::nullopt : std::optional<float>(it->second);
}

const Theme& Theme::fallback() {
    // A local static is built on the first call, once even with several threads. The lambda allows
    // the setters to run before the theme becomes const.
    static const Theme t = [] {
        Theme th;
        const glm::vec4 text(0.88f, 0.9f, 0.92f, 1.0f);
        th.set_stylebox("Button", "normal", flat({0.2f, 0.22f, 0.25f, 1.0f}));
        th.set_stylebox("Button", "hover", flat({0.26f, 0.28f, 0.32f, 1.0f}));
        th.set_stylebox("Button", "pressed", flat({0.14f, 0.15f, 0.17f, 1.0f}));
        th.set_stylebox("Button", "disabled", flat({0.2f, 0.22f, 0.25f, 0.5f}));
        // A clear fill with a border only, so whatever is drawn beneath it stays visible.
        th.set_stylebox("Button", "focus", flat({0, 0, 0, 0}, {0.9f, 0.9f, 0.9f, 0.7f}, 1.0f));
        for (const char* n : {"font_color", "font_hover_color", "font_pressed_color", "font_hover_pressed_color", "font_focus_color"})
            th.set_color("Button", n, text);
        th.set_color("Button", "font_disabled_color", {text.r, text.g, text.b, 0.5f});
        th.set_color("Label", "font_color", text);
        // Zero alpha is what TextPainter takes as no shadow.
        th.set_color("Label", "font_shadow_color", {0, 0, 0, 0});
        th.set_color("Label", "font_outline_color", {0, 0, 0, 1});
        th.set_stylebox("Panel", "panel", flat({0.12f, 0.13f, 0.15f, 1.0f}));
        th.set_stylebox("PanelContainer", "panel", flat({0.12f, 0.13f, 0.15f, 1.0f}));
        th.set_stylebox("TooltipPanel", "panel", flat({0.08f, 0.09f, 0.1f, 0.95f}, {0.4f, 0.45f, 0.5f, 1.0f}, 1.0f));
        // Lookups match the type name exactly, so the entry for Label does not serve here.
        th.set_color("TooltipLabel", "font_color", text);
        th.set_stylebox("HSlider", "slider", flat({0.18f, 0.2f, 0.22f, 1.0f}));
        th.set_stylebox("HSlider", "grabber_area", flat({0.3f, 0.6f, 0.55f, 1.0f}));
        th.set_stylebox("HSlider", "grabber_area_highlight", flat({0.35f, 0.7f, 0.64f, 1.0f}));
        // An explicit empty box makes the lookup succeed while adding no background.
        th.set_stylebox("ScrollContainer", "panel", std::make_shared<StyleBoxEmpty>());
        th.set_constant("HBoxContainer", "separation", 4);
        th.set_constant("VBoxContainer", "separation", 4);
        th.set_constant("GridContainer", "h_separation", 4);
        th.set_constant("GridContainer", "v_separation", 4);
        th.set_constant("FlowContainer", "h_separation", 4);
        th.set_constant("FlowContainer", "v_separation", 4);
        th.set_constant("HSlider", "grabber_offset", 0);
        return th;
    }();
    return t;
}

}  // namespace zk::engine
