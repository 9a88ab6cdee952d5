#pragma once
// CrowdKindData: one baked character kind (pieces, three detail levels of mesh per piece, clips,
// the pose and material tables, the look tables), as stored in assets/gen/chars/<kind>.res.
//
// File format: one JSON object. Bulk arrays (vertex data, pose texels, material texels) are
// base64 text of little-endian 32-bit words or of raw bytes, so the file stays one document
// that both the baking tool and the game read with the same code.
//
// Vertex layout the character shaders rely on: custom0 = bone | material row << 8; the pose
// image holds per frame row and bone four texels (rotation quaternion x y z w, translation
// x y z, 0) of 16-bit fixed values v = (u / 65535 * 2 - 1) * anim_range, low byte first, two
// values per texel (red-green, blue-alpha). A looping clip of n frames samples frame i at
// i / n of its length; a one-shot at i / (n - 1).
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/json.h"
#include "engine/gfx/image.h"
#include "engine/gfx/mesh.h"

namespace zk {

struct CrowdKindData {
    static constexpr int LEVELS = 3;
    static constexpr int BONE_TEXELS = 4;  // texels per bone in a pose row

    struct Piece {
        std::string variant = "opaque";  // "opaque", "scissor" or "blend"
        std::string slot;                // empty: the piece belongs to no slot
    };

    std::string kind;
    std::vector<Piece> pieces;
    // Three per piece (piece * 3 + level, level 0 coarsest); nullopt: not drawn at that level.
    std::vector<std::optional<engine::MeshData>> meshes;
    engine::Json clips = engine::Json::object();  // name -> {"row","frames","length","loop","events"}
    engine::Image anim_image;
    double anim_range = 1.0;
    // The material table, three texels per row (row-major), components as baked.
    std::vector<glm::vec4> mat_texels;
    int mat_rows = 0;
    std::vector<std::string> mat_names;
    std::vector<std::string> tint_keys;
    std::vector<std::string> skins;
    std::vector<std::string> bone_names;
    std::string albedo_path, skin_path, normal_path;
    engine::Json slots = engine::Json::object();  // slot -> {"default", "hides": {option: [slots]}}
    engine::Json tints = engine::Json::object();  // key -> {"default": "#rrggbb"}
    engine::Json decals = engine::Json::object();
    engine::Json base_index = engine::Json::object();  // base key -> piece index
    int detail_piece = -1;
    engine::Json option_index = engine::Json::object();  // "slot/option" or "gear/x" -> piece index
    std::vector<std::string> base_slots;

    engine::Json to_json() const;
    // nullopt, with a reason in err, when the document is not a kind record.
    static std::optional<CrowdKindData> from_json(const engine::Json& j, std::string* err = nullptr);
    static std::optional<CrowdKindData> load(const std::string& path, std::string* err = nullptr);
};

}  // namespace zk
