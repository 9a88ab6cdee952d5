#pragma once
// Label: text shaped once per text and style, broken to the label's width, drawn aligned.
//
// - Alignment Left is the reading start of each paragraph (right in Persian text).
// - Without wrapping the minimum width is the text's width, unless overrun clips or ends in an
//   ellipsis; with wrapping the minimum height follows the width.
// - visible_characters reveals whole shaped clusters (typed-out text stays joined).
// - Theme: "font_color", "font_shadow_color", "font_outline_color"; constants "line_spacing",
//   "shadow_offset_x", "shadow_offset_y", "outline_size".
#include <string>

#include "engine/text/text_layout.h"
#include "engine/ui/control.h"

namespace zk::engine {

enum class VAlign { Top, Center, Bottom };
enum class TextOverrun { Off, Clip, Ellipsis };
enum class LabelDirection { Auto, LTR, RTL, Inherit };

class Label : public Control {
public:
    explicit Label(std::string text = "", std::string name = "Label");

    const std::string& text() const { return _text; }
    void set_text(std::string t);
    TextAlign horizontal_alignment() const { return _halign; }
    void set_horizontal_alignment(TextAlign a) { _halign = a; queue_redraw(); }
    VAlign vertical_alignment() const { return _valign; }
    void set_vertical_alignment(VAlign a) { _valign = a; queue_redraw(); }
    void set_autowrap(TextWrap w);
    TextWrap autowrap() const { return _wrap; }
    void set_overrun(TextOverrun o);
    void set_max_lines_visible(int n);  ///< <= 0: all
    void set_visible_characters(int n);  ///< < 0: all
    int visible_characters() const { return _visible_chars; }
    void set_visible_ratio(float r);
    void set_uppercase(bool u);
    void set_text_direction(LabelDirection d);
    void set_extra_spacing(float top, float bottom);
    int char_count() const { return static_cast<int>(utf8_to_u32(_text).size()); }

    // The shaped and broken text at the label's width (for tests and custom drawing).
    TextLayout& layout();
    int line_count() { return static_cast<int>(layout().lines().size()); }
    TextStyle style() const;

    glm::vec2 get_minimum_size() const override;
    const char* theme_type() const override { return "Label"; }

protected:
    void _draw(Canvas& c) override;
    void _size_changed() override;

private:
    void changed();
    TextLayout& layout_at(float width) const;

    std::string _text;
    TextAlign _halign = TextAlign::Left;
    VAlign _valign = VAlign::Top;
    TextWrap _wrap = TextWrap::Off;
    TextOverrun _overrun = TextOverrun::Off;
    int _max_lines = 0;
    int _visible_chars = -1;
    bool _upper = false;
    LabelDirection _dir = LabelDirection::Auto;
    float _extra_top = 0.0f, _extra_bottom = 0.0f;

    // Layout cache: reshaped when the style or text changes, rebroken when the width does.
    mutable TextLayout _layout;
    mutable bool _shaped = false;
    mutable TextStyle _style_used;
    mutable float _width_used = -1.0f;
};

}  // namespace zk::engine
