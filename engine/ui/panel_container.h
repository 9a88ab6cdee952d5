#pragma once
// PanelContainer draws its "panel" style box and insets its children by the box's content margins.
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

}  // namespace zk::engine
