#pragma once
// ArmoryTools: the armory's custom colour field (inside every colour card) and the appearance
// presets card (themes, Random, before/after) at the end of the option list.
#include <memory>
#include <string>

#include <glm/vec4.hpp>

namespace zk::engine {
class Control;
}

namespace zk {

class Armory;

class ArmoryTools {
public:
    ArmoryTools() = delete;

    // The field for one colour path showing colour ("#rrggbb"); the picker it opens stores
    // every picked colour, one undo step per opening.
    static std::unique_ptr<engine::Control> _hexfield(Armory& a, const std::string& path, const std::string& colour);
    static std::unique_ptr<engine::Control> _presets(Armory& a);

    // "#rrggbb" in lower case for a picked colour.
    static std::string hex_of(const glm::vec4& c);
};

}  // namespace zk
