#pragma once
// The stand-in characters' skeleton, poses and baked clips. The character faces +z with its left
// at +x; pivots are metres above the feet in the rest pose (standing, arms hanging).
#include <array>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "chars/crowd_kind_data.h"

namespace zk::chars_gen {

constexpr float PI = 3.14159265f;

enum Bone {
    HIPS, SPINE, CHEST, NECK, HEAD,
    CLAV_L, UARM_L, FARM_L, HAND_L,
    CLAV_R, UARM_R, FARM_R, HAND_R,
    THIGH_L, SHIN_L, FOOT_L,
    THIGH_R, SHIN_R, FOOT_R,
    BONES
};

extern const char* const BONE_NAMES[BONES];
extern const int PARENT[BONES];
extern const glm::vec3 PIVOT[BONES];
// Where each bone's segment ends in the rest pose (its child's pivot, or a tip); used for weights.
extern const glm::vec3 TIP[BONES];

// Local Euler angles (x, y, z) per bone about its pivot, plus a whole-body offset and a pitch
// about the feet (falling back is negative).
struct Pose {
    std::array<glm::vec3, BONES> rot{};
    glm::vec3 body_off{0.0f};
    float body_pitch = 0.0f;
};

// The pose of clip `clip` with carried variant `v` ("" none) at phase u in [0, 1]; officers keep
// their shield arm up in the plain clips.
Pose pose_of(const std::string& clip, const std::string& v, float u, bool police);

// World transform of each bone for a pose (the rest pose gives identities).
std::array<glm::mat4, BONES> bone_matrices(const Pose& p);

struct ClipDef {
    const char* name;
    double length;
    bool loop;
};
// The battle's twenty animations with the lengths the battle model assumes for them.
extern const std::vector<ClipDef> CLIPS;
constexpr float FPS = 24.0f;   // baked frames per second
constexpr float RANGE = 4.0f;  // anim_range: metres and quaternion components fit in +-4

// Bakes every clip, and the carried variants of the clips that have them, into the pose image.
void bake_clips(CrowdKindData& k, const std::vector<std::string>& variants, bool police);

}  // namespace zk::chars_gen
