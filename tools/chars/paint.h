#pragma once
// The stand-in characters' texture layers: albedo detail (fabric, leather, hair, print), one skin
// layer per skin tone with its face painted over the head's mapping, and the normal maps.
#include "engine/gfx/image.h"

namespace zk::chars_gen {

engine::Image albedo_layers();   // AL_LAYERS layers side by side, RGBA (alpha cuts scissor pieces)
engine::Image skin_layers();     // one layer per skin tone
engine::Image normal_layers();   // NL_LAYERS tangent-space layers

}  // namespace zk::chars_gen
