#pragma once
// Panel: a control that draws its "panel" style box over its rect and lays nothing out.
#include "engine/ui/control.h"

namespace zk::engine {

class Panel : public Control {
public:
    explicit Panel(std::string name = "Panel") : Control(std::move(name)) {}
    const char* theme_type() const override { return "Panel"; }

protected:
    void _draw(Canvas& c) override;
};

}  // namespace zk::engine
