#pragma once
// Children inset by the margin constants "margin_left", "margin_top", "margin_right" and
// "margin_bottom". Margins are not mirrored in RTL: callers swap left and right themselves.
#include "engine/ui/container.h"

namespace zk::engine {

class MarginContainer : public Container {
public:
    explicit MarginContainer(std::string name = "MarginContainer") : Container(std::move(name)) {}
    void set_margins(float l, float t, float r, float b);
    glm::vec4 margins() const;  ///< left, top, right, bottom
    glm::vec2 get_minimum_size() const override;
    const char* theme_type() const override { return "MarginContainer"; }

protected:
    void _sort() override;
};

}  // namespace zk::engine
