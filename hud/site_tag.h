#pragma once
// SiteTag: the label floating over a protected site: its capture progress, its name and its
// letter, red with a glow while the crowd holds or has taken it.
#include <span>
#include <string>

#include "engine/ui/control.h"

namespace zk {

class SiteTag : public engine::Control {
  public:
    explicit SiteTag(std::string id);

    std::string id;
    std::string label;
    double prog = 0.0;
    bool hot = false;
    int redraws = 0;  // state changes that redrew the tag

    void set_label(std::string text);
    // Redraws only when the progress moved by more than 0.004 or hot changed.
    void set_state(double p, bool h);
    // Width of the progress fill for a progress (0: no fill).
    static float fill_width(double p);
    // Where a tag wanted at `want` ends up: moved inside the screen `vs` and then out of each
    // rectangle of `keep_out` (the top bar, the squad cards, the minimap) by the shortest shift
    // that lands it clear of all of them, or failing that the shortest that clears the one hit.
    static glm::vec2 clamp_into(engine::Rect2 want, glm::vec2 vs, std::span<const engine::Rect2> keep_out);

  protected:
    void _draw(engine::Canvas& c) override;
};

}  // namespace zk
