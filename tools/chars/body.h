#pragma once
// The stand-in characters' meshes: smooth skinned bodies, heads mapped for painted faces, hair,
// clothes and gear, built at three detail levels; and the three kinds assembled from them.
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "chars/crowd_kind_data.h"
#include "engine/core/json.h"

namespace zk::chars_gen {

// The head in the rest pose: an ellipsoid whose front carries the face (see face_uv).
constexpr glm::vec3 HEAD_C{0.0f, 1.645f, 0.018f};
constexpr glm::vec3 HEAD_R{0.086f, 0.112f, 0.1f};

// Texture coordinates of a point of the head's ellipsoid seen from its centre: u turns around
// the head (0.5 straight ahead), v runs from the crown (0) to under the chin (1).
glm::vec2 head_uv(const glm::vec3& dir);
// The point of the head's ellipsoid (relative to its centre) for texture coordinates uv.
glm::vec3 head_point(const glm::vec2& uv);

// Skin tones (sRGB) of the kinds' skin layers, by skin index.
extern const std::vector<glm::vec3> SKIN_TONES;
std::vector<std::string> skin_names();

// Albedo and normal-map layers the materials name (see paint.h).
enum AlbedoLayer { AL_PLAIN, AL_FABRIC, AL_DENIM, AL_KNIT, AL_LEATHER, AL_HAIR, AL_SIGN, AL_FLAG, AL_BALACLAVA,
                   AL_ARMOUR, AL_LAYERS };
enum NormalLayer { NL_FLAT, NL_WEAVE, NL_KNIT, NL_FACE, NL_PLATES, NL_HAIR, NL_LAYERS };

CrowdKindData police_kind();
CrowdKindData protester_kind(bool female);
engine::Json manifest();

}  // namespace zk::chars_gen
