#pragma once
// CenterContainer: each child at its minimum size in the middle of the rect.
#include "engine/ui/container.h"

namespace zk::engine {

class CenterContainer : public Container {
public:
    explicit CenterContainer(std::string name = "CenterContainer") : Container(std::move(name)) {}
    glm::vec2 get_minimum_size() const override;
    const char* theme_type() const override { return "CenterContainer"; }

protected:
    void _sort() override;
};

}  // namespace zk::engine
