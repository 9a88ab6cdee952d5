#pragma once
// TouchScroll: finger scrolling with a dead zone and momentum for one scroll container.
//
// - A finger landing on the container is tracked (the press itself passes on, so a button under
//   it still sees it). Past DEAD pixels of travel the touch becomes a drag: the content follows
//   the finger in CSS pixels whatever the screen's scale, and the drag's events, the mouse
//   events made up from them and its release are consumed, so the button under the finger
//   never fires.
// - A drag released faster than MOMENTUM_MIN glides on, keeping 4 % of its speed per second,
//   until it is slower than MOMENTUM_STOP.
// - Other fingers, and every event while the container is hidden, are ignored.
#include <glm/vec2.hpp>

#include "engine/scene/node.h"
#include "engine/ui/ui_event.h"

namespace zk::engine {
class ScrollContainer;
}

namespace zk {

class TouchScroll : public engine::Node {
public:
    static constexpr float DEAD = 10.0f;
    static constexpr float MOMENTUM_MIN = 40.0f;
    static constexpr float MOMENTUM_STOP = 30.0f;
    static constexpr float KEEP_PER_SECOND = 0.04f;
    static constexpr float VELOCITY_BLEND = 0.5f;

    // Adds a TouchScroll to s (an internal child apart from its content); returns s.
    static engine::ScrollContainer* attach(engine::ScrollContainer* s);

    // One input event, before the interface sees it.
    void input(engine::UiEvent& e);
    int finger() const { return _finger; }
    bool dragging() const { return _dragging; }
    glm::vec2 velocity() const { return _vel; }
    bool gliding() const { return _gliding; }

protected:
    void _ready() override;
    void _process(double dt) override;

private:
    engine::ScrollContainer* sc() const;
    void scroll_by(glm::vec2 d);

    int _finger = -1;
    bool _down = false, _dragging = false, _gliding = false;
    bool _eat_emulated = false;  // the drag ended; its made-up mouse release is still to come
    glm::vec2 _travel{0.0f}, _vel{0.0f};
};

}  // namespace zk
