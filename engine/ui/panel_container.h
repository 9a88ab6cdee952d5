#pragma once
// PanelContainer draws its "panel" style box and insets its children by the box's content
// margins. Panel is the same drawing without layout; CenterContainer centres each child at its
// minimum size.
#include "engine/ui/container.h"

namespace zk::engine {

class PanelContainer : public Container {
public:
    explicit PanelContainer(std::string name = "PanelContainer");
    glm::vec2 get_minimum_size() const override;
    const char* theme_type() const override { return "PanelContainer"; }

protected:
    void _sort() override;
    void _draw(Canvas& c) override;
};

class Panel : public Control {
public:
    explicit Panel(std::string name = "Panel") : Control(std::move(name)) {}
    const char* theme_type() const override { return "Panel"; }

protected:
    void _draw(Canvas& c) override;
};

class CenterContainer : public Container {
public:
    explicit CenterContainer(std::string name = "CenterContainer") : Container(std::move(name)) {}
    glm::vec2 get_minimum_size() const override;
    const char* theme_type() const override { return "CenterContainer"; }

protected:
    void _sort() override;
};

}  // namespace zk::engine
