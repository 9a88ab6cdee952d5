#pragma once
// KindRT: the run-time tables the character renderer derives from one loaded kind: clip tables
// and the throw window, the 144-entry material table with its tint columns (the kind's tint keys
// plus the gun, wood and baton extras), and the piece rows with one glass twin per held shield.
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>

#include "chars/crowd_kind_data.h"
#include "sim/name.h"

namespace zk {

struct KindRT {
    static constexpr int MAX_MATERIALS = 48;
    static constexpr int MAT_ENTRIES = MAX_MATERIALS * 3;
    static constexpr int MAX_TINT_COLUMNS = 15;

    struct Clip {
        Name name;
        int row = 0;
        int frames = 1;
        double length = 0.0;
        bool loop = true;
        engine::Json events = engine::Json::object();
    };
    struct Row {
        int source = 0;       // the piece whose meshes it draws
        std::string variant;  // "opaque", "scissor:throw", "blend:glass" ...
    };

    int index = -1;
    std::shared_ptr<const CrowdKindData> data;
    std::vector<Clip> clips;
    std::unordered_map<Name, int> clip_of;  // name -> position in clips
    int throw_row = -1;
    glm::vec2 throw_win{-1.0f, -1.0f};
    std::vector<glm::vec4> mat_tab;        // MAT_ENTRIES entries, entry m * 3 + c = texel (c, m)
    std::vector<std::string> tint_cols;    // key i fills look-table column i + 1
    std::map<std::string, std::string> extra_defaults;  // extra tint key -> "#rrggbb"
    std::vector<Row> rows;
    std::map<int, int> twin_of;            // piece -> its glass twin row

    // Builds the tables; false with the error line in err for a baking error.
    static bool build(int index, std::shared_ptr<const CrowdKindData> data, KindRT& out, std::string* err);

    const Clip* clip(Name n) const {
        auto it = clip_of.find(n);
        return it == clip_of.end() ? nullptr : &clips[it->second];
    }
    int clip_index(Name n) const {
        auto it = clip_of.find(n);
        return it == clip_of.end() ? -1 : it->second;
    }
};

// "#rrggbb" of a linear RGB colour, converted to sRGB.
std::string linear_to_hex(const glm::vec3& linear);

}  // namespace zk
