#pragma once
// What the battle needs of the character renderer. The sim works without one (no looks, no
// slots, fallback clip data); the scene adapts the real renderer or its fallback to this.
#include <string_view>

#include "engine/core/json.h"
#include "engine/core/rng.h"
#include "sim/name.h"

namespace zk {

class CharRenderer {
public:
    virtual ~CharRenderer() = default;
    // Character looks: dictionaries of "slots", "tints", "skin", ... ("scale" is set by the sim).
    virtual engine::Json police_look(const engine::Json& look_record, engine::Rng& rng) = 0;
    virtual engine::Json random_protester_look(Name kind, engine::Rng& rng) = 0;
    virtual int spawn(Name kind, const engine::Json& look) = 0;  // slot below 2048, or -1
    virtual void despawn(int slot) = 0;
    virtual void set_item(int slot, Name item_slot, Name option) = 0;
    // Clip length in seconds, 0 when the renderer has no such clip.
    virtual double clip_length(Name /*kind*/, Name /*anim*/) { return 0.0; }
    // Event dictionary ("footsteps", "release", "strike"); anything but an object counts as empty.
    virtual engine::Json event_times(Name /*kind*/, Name /*anim*/) { return engine::Json::object(); }
};

}  // namespace zk
