#pragma once
// A theme: the default font and size, and style boxes, colours, constants, fonts and font sizes
// keyed by "Type/name" ("Button/hover", "HBoxContainer/separation"). Controls look a name up in
// their own overrides, then the themes of their ancestors, then the built-in fallback theme.
#include <map>
#include <memory>
#include <optional>
#include <string>

#include <glm/vec4.hpp>

#include "engine/text/font.h"
#include "engine/ui/style_box.h"

namespace zk::engine {

class Theme {
public:
    std::shared_ptr<Font> default_font;  ///< nullptr: the process-wide default font
    float default_font_size = 16.0f;     ///< <= 0: the fallback theme's

    void set_stylebox(const std::string& type, const std::string& name, std::shared_ptr<StyleBox> sb) {
        _styles[type + "/" + name] = std::move(sb);
    }
    void set_color(const std::string& type, const std::string& name, glm::vec4 c) { _colors[type + "/" + name] = c; }
    void set_constant(const std::string& type, const std::string& name, float v) { _constants[type + "/" + name] = v; }
    void set_font(const std::string& type, const std::string& name, std::shared_ptr<Font> f) { _fonts[type + "/" + name] = std::move(f); }
    void set_font_size(const std::string& type, const std::string& name, float v) { _font_sizes[type + "/" + name] = v; }

    const std::shared_ptr<StyleBox>* stylebox(const std::string& type, const std::string& name) const;
    std::optional<glm::vec4> color(const std::string& type, const std::string& name) const;
    std::optional<float> constant(const std::string& type, const std::string& name) const;
    const std::shared_ptr<Font>* font(const std::string& type, const std::string& name) const;
    std::optional<float> font_size(const std::string& type, const std::string& name) const;

    // The built-in look every lookup ends in: plain grey buttons and panels, light text.
    static const Theme& fallback();

private:
    std::map<std::string, std::shared_ptr<StyleBox>> _styles;
    std::map<std::string, glm::vec4> _colors;
    std::map<std::string, float> _constants;
    std::map<std::string, std::shared_ptr<Font>> _fonts;
    std::map<std::string, float> _font_sizes;
};

}  // namespace zk::engine
