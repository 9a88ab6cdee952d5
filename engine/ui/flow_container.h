#pragma once
// FlowContainer: children at their minimum sizes in lines that wrap when the next child does not
// fit, with gaps "h_separation" and "v_separation"; in RTL each line starts at the right. Its
// minimum height is that of the lines at its current width.
#include "engine/ui/container.h"

namespace zk::engine {

class FlowContainer : public Container {
public:
    explicit FlowContainer(std::string name = "FlowContainer") : Container(std::move(name)) {}
    glm::vec2 get_minimum_size() const override;
    const char* theme_type() const override { return "FlowContainer"; }

protected:
    void _sort() override;

private:
    float _height = 0.0f;  // of the last sort, the minimum height at the current width
};

}  // namespace zk::engine
