#pragma once
// The pictures of people that tools/chars_gen draws, by path below the content root. One table
// serves the generator (which draws each of them) and the tests (which fail when a screen logs
// one of them as missing), so a new person or mood is added here with its drawing.
#include <array>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace zk::chars_gen {

// The squad cards' portraits: assets/ui/portraits/p1..p<CARD_PORTRAITS>.png.
inline constexpr int CARD_PORTRAITS = 6;
// The loading screen's cast: assets/gen/meta/chars/<key>.webp.
inline constexpr std::array<std::string_view, 5> CAST = {"c1", "c2", "c3", "c4", "c5"};

// A person of the briefing with each mood drawn: assets/gen/meta/intro/ch/<id>/<mood>.webp.
struct OfficialMoods {
    std::string_view id;
    std::span<const std::string_view> moods;
};
std::span<const OfficialMoods> officials();

// Every picture above, content-root relative ("assets/...").
std::vector<std::string> portrait_paths();

}  // namespace zk::chars_gen
