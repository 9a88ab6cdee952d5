#pragma once
// HBox and VBox: children in a row or a column with a separation ("separation" constant).
// Children flagged expand share the space left over by their stretch ratios (a child whose
// share falls below its minimum keeps the minimum and leaves the pool); without any expanding
// child the row sits at the begin, centre or end by `alignment`. In RTL an HBox runs from the
// right and its begin and end swap.
#include "engine/ui/container.h"

namespace zk::engine {

enum class BoxAlign { Begin, Center, End };

class BoxContainer : public Container {
public:
    BoxContainer(bool vertical, std::string name);
    bool vertical() const { return _vertical; }
    BoxAlign alignment = BoxAlign::Begin;
    void set_alignment(BoxAlign a) {
        alignment = a;
        queue_sort();
    }
    float separation() const { return get_constant("separation", 4.0f); }
    glm::vec2 get_minimum_size() const override;
    const char* theme_type() const override { return _vertical ? "VBoxContainer" : "HBoxContainer"; }

protected:
    void _sort() override;

private:
    bool _vertical;
};

class HBoxContainer : public BoxContainer {
public:
    explicit HBoxContainer(std::string name = "HBoxContainer") : BoxContainer(false, std::move(name)) {}
};

class VBoxContainer : public BoxContainer {
public:
    explicit VBoxContainer(std::string name = "VBoxContainer") : BoxContainer(true, std::move(name)) {}
};

}  // namespace zk::engine
