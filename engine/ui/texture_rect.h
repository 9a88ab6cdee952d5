#pragma once
// TextureRect: a texture drawn over the control by a stretch mode, optionally flipped.
// With ignore_texture_size the texture adds nothing to the minimum size.
#include <memory>

#include "engine/ui/control.h"

namespace zk::engine {

class Texture;

enum class StretchMode { Scale, Tile, Keep, KeepCentered, KeepAspect, KeepAspectCentered, KeepAspectCovered };

class TextureRect : public Control {
public:
    explicit TextureRect(std::string name = "TextureRect");
    std::shared_ptr<Texture> texture() const { return _tex; }
    void set_texture(std::shared_ptr<Texture> t);
    StretchMode stretch = StretchMode::KeepAspectCentered;
    bool ignore_texture_size = false;
    bool flip_h = false;
    void set_stretch(StretchMode m) { stretch = m; queue_redraw(); }
    void set_ignore_texture_size(bool on);
    // Where the texture lands and which part of it shows (texture pixels), for the size given.
    void placement(Rect2& dst, Rect2& src) const;

    glm::vec2 get_minimum_size() const override;
    const char* theme_type() const override { return "TextureRect"; }

protected:
    void _draw(Canvas& c) override;

private:
    std::shared_ptr<Texture> _tex;
};

}  // namespace zk::engine
