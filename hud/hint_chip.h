#pragma once
// HintChip: the slanted chip under the top bar that shows the current instruction, with a
// blinking dot. Empty text draws nothing.
#include <string>

#include "engine/ui/control.h"

namespace zk {

class HintChip : public engine::Control {
  public:
    HintChip();
    const std::string& text() const { return _text; }
    void set_text(std::string t);
    double _t = 0.0;  // the chip's own clock

  protected:
    void _draw(engine::Canvas& c) override;
    void _process(double dt) override;

  private:
    std::string _text;
};

}  // namespace zk
