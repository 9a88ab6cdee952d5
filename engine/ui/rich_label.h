#pragma once
// RichLabel: one line of text with the two markup tags the game uses, [color=#rrggbb(aa)] and
// [font_size=n], each closed by [/color] and [/font_size]; any other bracket is plain text.
// Spans are shaped separately and set from the reading start of the whole text, sharing one
// baseline; the label's minimum size fits its content.
#include <string>
#include <vector>

#include "engine/text/text_layout.h"
#include "engine/ui/control.h"

namespace zk::engine {

// "#rrggbb", "#rrggbbaa" (or without the hash) to a colour; fallback when malformed.
glm::vec4 parse_hex_color(std::string_view s, glm::vec4 fallback = glm::vec4(1.0f));

class RichLabel : public Control {
public:
    explicit RichLabel(std::string markup = "", std::string name = "RichLabel");
    const std::string& markup() const { return _markup; }
    void set_markup(std::string m);
    struct Span {
        std::string text;
        bool has_color = false;
        glm::vec4 color{1.0f};
        float size = 0.0f;  ///< 0: the label's font size
    };
    const std::vector<Span>& spans() const { return _spans; }
    std::string plain_text() const;
    TextAlign alignment = TextAlign::Left;

    glm::vec2 get_minimum_size() const override;
    const char* theme_type() const override { return "RichLabel"; }

protected:
    void _draw(Canvas& c) override;

private:
    void build() const;
    std::string _markup;
    std::vector<Span> _spans;
    mutable std::vector<TextLayout> _layouts;
    mutable bool _built = false, _rtl = false;
    mutable float _w = 0.0f, _ascent = 0.0f, _h = 0.0f;
    mutable std::shared_ptr<Font> _font_used;
    mutable float _size_used = 0.0f;
};

}  // namespace zk::engine
