#pragma once
// Pictures of the stand-in people, drawn by rasterising the baked kinds themselves so that the
// squad cards, the loading screen's cast and the briefing show the same faces as the battle.
#include <filesystem>

#include "chars/crowd_kind_data.h"
#include "engine/gfx/image.h"

namespace zk::chars_gen {

// kinds: police, protester_male, protester_female. Writes DIR/ui/portraits/p1..p6.png,
// DIR/gen/meta/chars/c1..c5.webp and DIR/gen/meta/intro/ch/<id>/<mood>.webp.
bool write_portraits(const std::filesystem::path& root, const CrowdKindData (&kinds)[3], const engine::Image& albedo,
                     const engine::Image& skin);

}  // namespace zk::chars_gen
