/*
 * Paints the themed background, or nothing when no style box is found.
 */
#include "engine/ui/panel.h"

namespace zk::engine {

void Panel::_draw(Canvas& c) {
    if (const auto sb = get_stylebox("panel")) sb->draw(c, Rect2(glm::vec2(0.0f), size()));
}

}  // namespace zk::engine
