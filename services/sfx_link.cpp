/*
 * Forwards one-shots to the Sfx node, omitting the position when there is none.
 */
#include "services/sfx_link.h"

namespace zk {

void SfxLink::play(std::string_view name, double vol, double pitch, std::optional<V3> pos) {
    if (pos)
        _sfx.play(name, vol, pitch, glm::vec3(*pos));
    else
        _sfx.play(name, vol, pitch);
}

}  // namespace zk
