/*
 * Computes the poses of a 19-bone skeleton from formulas and bakes them into an image as rows of
 * 16-bit numbers. bake_clips lists the plain clips and their carried variants, counts frames to
 * size the image, then samples each clip frame by frame. For a frame, pose_of starts from a zeroed
 * Pose, pose_clip fills it by clip name and carry lays the arms of a carried thing on top;
 * bone_matrices then chains the joints into model space. Some helpers assign, others add, and
 * level_hand reads what is already set, so the order of calls within a pose matters.
 */
#include "tools/chars/rig.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

namespace zk::chars_gen {

using engine::Json;

// This and the next three tables are indexed by Bone, so their rows must stay in the enum's order.
// A row left out still compiles, giving a null name or parent 0, which is HIPS.
const char* const BONE_NAMES[BONES] = {"hips",        "spine",     "chest",   "neck",       "head",
                                       "clavicle_l",  "upper_arm_l", "forearm_l", "hand_l", "clavicle_r",
                                       "upper_arm_r", "forearm_r", "hand_r",  "thigh_l",    "shin_l",
                                       "foot_l",      "thigh_r",   "shin_r",  "foot_r"};
// Each parent comes before its children, which lets bone_matrices resolve the chain in one forward
// pass. -1 marks the root, which hangs on the body transform.
const int PARENT[BONES] = {-1,     HIPS,   SPINE, CHEST,  NECK,   CHEST,   CLAV_L, UARM_L, FARM_L, CHEST,
                           CLAV_R, UARM_R, FARM_R, HIPS, THIGH_L, SHIN_L, HIPS,   THIGH_R, SHIN_R};
// Positions in model space, not offsets from the parent; the right side mirrors the left with x
// negated. A moved joint must also move in TIP: the left knee at 0.5 is both SHIN_L's pivot and
// THIGH_L's tip.
const glm::vec3 PIVOT[BONES] = {
    {0, 0.95f, 0},      {0, 1.08f, 0},       {0, 1.26f, 0},       {0, 1.46f, 0},      {0, 1.55f, 0.01f},
    {0.06f, 1.43f, 0},  {0.2f, 1.42f, 0},    {0.215f, 1.13f, 0},  {0.225f, 0.87f, 0}, {-0.06f, 1.43f, 0},
    {-0.2f, 1.42f, 0},  {-0.215f, 1.13f, 0}, {-0.225f, 0.87f, 0}, {0.095f, 0.93f, 0}, {0.095f, 0.5f, 0},
    {0.095f, 0.09f, 0}, {-0.095f, 0.93f, 0}, {-0.095f, 0.5f, 0},  {-0.095f, 0.09f, 0}};
const glm::vec3 TIP[BONES] = {
    {0, 1.08f, 0},          {0, 1.26f, 0},        {0, 1.46f, 0},       {0, 1.55f, 0.01f},  {0, 1.76f, 0.01f},
    {0.2f, 1.42f, 0},       {0.215f, 1.13f, 0},   {0.225f, 0.87f, 0},  {0.23f, 0.74f, 0},  {-0.2f, 1.42f, 0},
    {-0.215f, 1.13f, 0},    {-0.225f, 0.87f, 0},  {-0.23f, 0.74f, 0},  {0.095f, 0.5f, 0},  {0.095f, 0.09f, 0},
    {0.095f, 0.02f, 0.15f}, {-0.095f, 0.5f, 0},   {-0.095f, 0.09f, 0}, {-0.095f, 0.02f, 0.15f}};

// The names are keys compared in pose_clip, events_of and variant_clips. A new clip without a
// branch in pose_clip bakes as the rest pose, with no error.
const std::vector<ClipDef> CLIPS = {
    {"idle", 2.0, true},     {"walk", 1.05, true},        {"run", 0.72, true},         {"brace", 2.0, true},
    {"bang", 0.91, false},   {"strike", 1.0, false},      {"aim", 2.0, true},          {"shoot", 1.5, false},
    {"toss", 1.5, false},    {"chant", 2.4, true},        {"throw", 1.8, false},       {"fall", 1.2, false},
    {"lie", 3.0, true},      {"kneel", 2.0, true},        {"cuffed_walk", 1.05, true}, {"cuffed_idle", 2.0, true},
    {"flinch", 0.5, false},  {"cough", 1.6, true},        {"cough_knees", 2.0, true},  {"stagger", 0.8, false},
};

namespace {

// Eases from 0 at a to 1 at b with zero slope at both ends, so joints start and stop without a
// jerk. a must be less than b; equal bounds would divide by zero.
float smooth(float a, float b, float x) {
    const float t = std::clamp((x - a) / (b - a), 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

// 1 inside [a, b], easing in and out over e on either side.
float window(float a, float b, float e, float x) { return smooth(a - e, a, x) * (1.0f - smooth(b, b + e, x)); }

// Signs used throughout: on a hanging limb a negative x turn swings it forward and a positive z
// turn moves it toward +x, outward on the left but inward on the right. On the spine a positive x
// leans forward.
void arms_rest(Pose& p) {
    p.rot[UARM_L].z = 0.08f;
    p.rot[UARM_R].z = -0.08f;
    p.rot[FARM_L].x = p.rot[FARM_R].x = -0.18f;
}

// u covers a full cycle of two steps. At 0 the left leg passes under the body with its knee
// folded, at 0.25 it is furthest forward, and at 0.5 the right leg passes.
void legs_gait(Pose& p, float u, float amp, float knee) {
    const float s = std::sin(2 * PI * u), c = std::cos(2 * PI * u);
    p.rot[THIGH_L].x = -amp * s;
    p.rot[THIGH_R].x = amp * s;
    // The knee folds while the leg swings through.
    p.rot[SHIN_L].x = knee * std::max(0.0f, c) + 0.08f;
    p.rot[SHIN_R].x = knee * std::max(0.0f, -c) + 0.08f;
    // The first term undoes about a third of the thigh's tilt; the second lifts the toes while the
    // knee is folded.
    p.rot[FOOT_L].x = 0.35f * amp * s - 0.3f * knee * std::max(0.0f, c);
    p.rot[FOOT_R].x = -0.35f * amp * s - 0.3f * knee * std::max(0.0f, -c);
    p.body_off.y = -0.035f * amp * s * s + 0.01f;
    p.rot[HIPS].y = -0.12f * amp * s;
    p.rot[HIPS].z = 0.03f * c;
    // The chest inherits the hips' twist of -0.12, so 0.16 leaves the shoulders turned about 0.04
    // the opposite way.
    p.rot[CHEST].y = 0.16f * amp * s;
}

// Each arm swings against the leg on its side, and the elbow bends a quarter more on the forward
// swing: a bend of 1.3 goes to 1.625.
void arms_swing(Pose& p, float u, float amp, float bend) {
    const float s = std::sin(2 * PI * u);
    p.rot[UARM_L].x = amp * s;
    p.rot[UARM_R].x = -amp * s;
    p.rot[UARM_L].z = 0.1f;
    p.rot[UARM_R].z = -0.1f;
    p.rot[FARM_L].x = -bend - 0.25f * bend * std::max(0.0f, -s);
    p.rot[FARM_R].x = -bend - 0.25f * bend * std::max(0.0f, s);
}

void kneel_legs(Pose& p) {
    // With the thighs nearly upright, this drop brings the knee pivots from 0.5 to about 0.07
    // above the ground, where the shins fold back almost flat.
    p.body_off.y = -0.43f;
    p.rot[THIGH_L].x = p.rot[THIGH_R].x = 0.02f;
    p.rot[SHIN_L].x = p.rot[SHIN_R].x = 1.55f;
    p.rot[FOOT_L].x = p.rot[FOOT_R].x = 0.7f;
}

// Adds to the pose instead of replacing it, so call it before further additions and not before
// plain assignments to the same joints. Thigh, shin and foot cancel on either leg (-1.0 + 1.3 -
// 0.3 = 0), which keeps the soles level at any k.
void crouch(Pose& p, float k) {
    p.body_off.y += -0.3f * k;
    p.rot[THIGH_L].x += -1.0f * k;
    p.rot[THIGH_R].x += -0.7f * k;
    p.rot[SHIN_L].x += 1.3f * k;
    p.rot[SHIN_R].x += 1.0f * k;
    p.rot[FOOT_L].x += -0.3f * k;
    p.rot[FOOT_R].x += -0.3f * k;
    p.rot[SPINE].x += 0.45f * k;
}

// Assigns both arms, so after arms_swing it replaces the swing. The opposite y turns bring the
// bent forearms inward toward each other.
void arms_behind(Pose& p) {
    p.rot[UARM_L].x = p.rot[UARM_R].x = 0.4f;
    p.rot[UARM_L].z = 0.12f;
    p.rot[UARM_R].z = -0.12f;
    p.rot[FARM_L].x = p.rot[FARM_R].x = -0.5f;
    p.rot[FARM_L].y = -0.9f;
    p.rot[FARM_R].y = 0.9f;
    p.rot[NECK].x = 0.25f;
}

// Feet apart, the left one leading, the body lowered by `drop`.
void stance(Pose& p, float lead, float back, float drop) {
    // The shin undoes the thigh's angle, leaving the front shin upright and the foot flat. The
    // rear leg does not cancel, so its heel comes up.
    p.rot[THIGH_L].x = -lead;
    p.rot[SHIN_L].x = lead;
    p.rot[THIGH_R].x = back;
    p.rot[SHIN_R].x = back * 0.8f;
    p.rot[FOOT_R].x = -back - 0.05f;
    p.body_off.y = -drop;
}

// Turns a hand so that what it holds keeps the orientation it has in the rest pose.
void level_hand(Pose& p, bool left) {
    const Bone chain[] = {SPINE, CHEST, left ? CLAV_L : CLAV_R, left ? UARM_L : UARM_R, left ? FARM_L : FARM_R};
    // Sums only x turns from the spine down, so set the spine, chest and arm first; a later change
    // to them tilts the hand. With the spine at 0.14 and a fully raised shield (-0.9 and -1.0),
    // the sum is -1.76 and the hand gets +1.76.
    float x = 0.0f;
    for (Bone b : chain) x += p.rot[b].x;
    p.rot[left ? HAND_L : HAND_R].x = -x;
}

// A shield on the left arm, held low while moving and high when braced.
void shield_arm(Pose& p, float high) {
    p.rot[UARM_L].x = -0.35f - 0.55f * high;
    p.rot[UARM_L].z = 0.05f;
    p.rot[UARM_L].y = 0.2f;
    p.rot[FARM_L].x = -1.1f + 0.1f * high;
    p.rot[FARM_L].y = -0.3f;
    level_hand(p, true);
}

// A baton in the right fist, carried low and pointing forward.
void baton_arm(Pose& p) {
    // Forward is negative, so min stops the arm from swinging behind -0.1 yet keeps a further
    // forward swing: 0.75 becomes -0.1, while -0.75 stays.
    p.rot[UARM_R].x = std::min(p.rot[UARM_R].x, -0.1f);
    p.rot[FARM_R].x = std::min(p.rot[FARM_R].x, -0.6f);
}

void gun_arms(Pose& p, bool aiming) {
    p.rot[UARM_R].x = aiming ? -1.05f : -0.35f;
    p.rot[UARM_R].z = aiming ? -0.25f : -0.05f;
    p.rot[FARM_R].x = aiming ? -0.55f : -1.1f;
    p.rot[FARM_R].y = aiming ? 0.35f : 0.5f;
    p.rot[UARM_L].x = aiming ? -1.2f : -0.7f;
    p.rot[UARM_L].z = aiming ? -0.35f : -0.2f;
    p.rot[FARM_L].x = aiming ? -0.4f : -0.9f;
    p.rot[FARM_L].y = aiming ? -0.5f : -0.6f;
    level_hand(p, false);
    level_hand(p, true);
    if (aiming) {
        p.rot[NECK].x = 0.12f;
        p.rot[HEAD].y = 0.12f;
    }
}

void pole_arm(Pose& p, float pump) {
    p.rot[UARM_R].x = -0.45f - 0.6f * pump;
    p.rot[UARM_R].z = -0.1f;
    p.rot[FARM_R].x = -1.05f + 0.3f * pump;
    level_hand(p, false);
}

// The arms of a carried thing, laid over the clip's own arm pose.
void carry(Pose& p, const std::string& clip, const std::string& v, float u) {
    const bool aiming = clip == "aim" || clip == "shoot";
    if (v == "sg" || v == "gg") {
        gun_arms(p, aiming);
        return;
    }
    if (v == "pole") pole_arm(p, clip == "chant" ? 0.5f + 0.5f * std::sin(4 * PI * u) : 0.0f);
    if (v == "gs" || v == "gsb") shield_arm(p, clip == "brace" ? 1.0f : 0.2f);
    // The strike clip drives the right arm itself; the limit in baton_arm would hold its forearm
    // at -0.6 where the blow straightens it to -0.2.
    if ((v == "gb" || v == "gsb") && clip != "strike") baton_arm(p);
}

// Joints a branch does not set stay at zero. Looping clips use only whole numbers of waves over u,
// so that u = 1 would match u = 0; keep that when changing one, or the loop jumps.
void pose_clip(Pose& p, const std::string& clip, float u, bool police) {
    const float s = std::sin(2 * PI * u), c = std::cos(2 * PI * u);
    if (clip == "idle") {
        arms_rest(p);
        p.rot[CHEST].x = 0.02f * s;
        p.rot[SPINE].z = 0.015f * c;
        p.rot[HIPS].z = -0.02f * c;
        p.rot[THIGH_L].z = 0.02f * c;
        p.rot[THIGH_R].z = 0.02f * c;
        p.rot[HEAD].y = 0.18f * std::sin(2 * PI * u + 1.0f);
        p.rot[UARM_L].x = 0.04f * s;
        p.rot[UARM_R].x = -0.03f * s;
        if (police) shield_arm(p, 0.0f);
    } else if (clip == "walk" || clip == "cuffed_walk") {
        legs_gait(p, u, 0.42f, 0.55f);
        arms_swing(p, u, 0.38f, 0.25f);
        p.rot[SPINE].x = 0.04f;
        if (clip == "cuffed_walk") {
            arms_behind(p);
            p.rot[SPINE].x = 0.15f;
        } else if (police) {
            shield_arm(p, 0.1f);
        }
    } else if (clip == "run") {
        legs_gait(p, u, 0.8f, 1.35f);
        arms_swing(p, u, 0.75f, 1.3f);
        // Replaces the bob from legs_gait and turns it round: a run is lowest (-0.02) as the legs
        // pass and highest (0.03) at full stride, while a walk is lowest at full stride.
        p.body_off.y = -0.05f * std::abs(c) + 0.03f;
        p.rot[SPINE].x = 0.22f;
        p.rot[NECK].x = -0.15f;
        if (police) shield_arm(p, 0.3f);
    } else if (clip == "brace" || clip == "bang") {
        stance(p, 0.45f, 0.35f, 0.08f);
        p.rot[SPINE].x = 0.14f + 0.01f * s;
        p.rot[CHEST].y = 0.1f;
        p.rot[NECK].x = -0.1f;
        shield_arm(p, 1.0f);
        p.rot[UARM_R].x = -0.5f;
        p.rot[UARM_R].z = -0.2f;
        p.rot[FARM_R].x = -1.2f;
        if (clip == "bang") {
            // Two blows of the baton on the shield's rim.
            const float hit = std::pow(std::abs(std::sin(2 * PI * std::min(1.0f, u * 1.1f))), 0.7f);
            // hit peaks where 1.1u is 0.25 and 0.75, about 0.21 s and 0.62 s into the clip, and
            // rests at zero after u = 0.91. The absolute value also keeps pow from a negative
            // base, which would give NaN.
            p.rot[UARM_R].x = -1.9f + 0.9f * hit;
            p.rot[UARM_R].y = 0.4f * hit;
            p.rot[FARM_R].x = -1.4f + 0.7f * hit;
            p.rot[CHEST].y = 0.1f + 0.15f * hit;
        }
    } else if (clip == "strike") {
        // Wind-up, the blow at about half time, recovery.
        const float up = smooth(0.0f, 0.3f, u), down = smooth(0.38f, 0.53f, u), back = smooth(0.7f, 1.0f, u);
        // raise holds at 1 from u = 0.3 to 0.38 and gives way as down grows, taking the upper arm
        // from -2.7 to -0.8 at 0.53. events_of reports the strike at that same 0.53, so change
        // both together.
        const float raise = up * (1.0f - down);
        p.rot[THIGH_L].x = -0.4f * (up - back * 0.8f);
        p.rot[SHIN_L].x = 0.3f * up;
        p.rot[THIGH_R].x = 0.3f * up;
        p.rot[SPINE].x = 0.05f + 0.25f * down * (1.0f - back);
        p.rot[CHEST].y = -0.45f * raise + 0.4f * down * (1.0f - back);
        p.rot[UARM_R].x = -2.7f * raise - 0.8f * down * (1.0f - back);
        p.rot[UARM_R].z = -0.35f * raise;
        p.rot[FARM_R].x = -1.4f * raise - 0.2f;
        if (police) {
            shield_arm(p, 0.8f);
        } else {
            p.rot[UARM_L].x = -0.6f * up;
            p.rot[FARM_L].x = -0.9f;
        }
    } else if (clip == "aim" || clip == "shoot") {
        stance(p, 0.25f, 0.2f, 0.03f);
        p.rot[SPINE].x = 0.08f + 0.01f * s;
        gun_arms(p, true);
        if (clip == "shoot") {
            const float kick = smooth(0.93f, 0.97f, u) * (1.0f - smooth(0.97f, 1.0f, u) * 0.5f);
            p.rot[SPINE].x -= 0.12f * kick;
            p.rot[UARM_R].x += 0.25f * kick;
            p.rot[UARM_L].x += 0.25f * kick;
        }
    } else if (clip == "toss") {
        // An underarm lob; the canister leaves the hand at 0.4 s.
        const float back = smooth(0.0f, 0.2f, u), fwd = smooth(0.2f, 0.28f, u), rest = smooth(0.5f, 1.0f, u);
        // The terms reach 0.9 at u = 0.2 and -1.2 at 0.28, then sum to zero at the end, so the arm
        // finishes hanging.
        p.rot[UARM_R].x = 0.9f * back - 2.1f * fwd + 1.2f * rest;
        p.rot[FARM_R].x = -0.3f - 0.4f * fwd * (1.0f - rest);
        p.rot[SPINE].x = 0.2f * back - 0.1f * fwd;
        p.rot[CHEST].y = -0.3f * back + 0.5f * fwd * (1.0f - rest);
        p.rot[THIGH_L].x = -0.4f * (back + fwd) * 0.5f * (1.0f - rest);
        p.rot[SHIN_R].x = 0.3f * back * (1.0f - rest);
        p.body_off.y = -0.06f * back * (1.0f - rest);
        shield_arm(p, 0.2f);
    } else if (clip == "chant") {
        // Fists pumped overhead, the body bouncing with the shouts.
        const float a = std::sin(4 * PI * u), b = std::sin(4 * PI * u + 1.2f);
        // Two pumps per loop, one every 1.2 s. The right arm runs 1.2 radians ahead of the left,
        // about 0.23 s, so the fists do not move as one.
        p.rot[UARM_L].x = -2.55f + 0.3f * a;
        p.rot[UARM_L].z = 0.25f;
        p.rot[FARM_L].x = -0.5f - 0.35f * a;
        p.rot[UARM_R].x = -2.5f + 0.3f * b;
        p.rot[UARM_R].z = -0.25f;
        p.rot[FARM_R].x = -0.5f - 0.35f * b;
        p.rot[HAND_L].x = p.rot[HAND_R].x = -0.3f;
        p.rot[NECK].x = -0.2f;
        p.rot[HEAD].x = -0.1f + 0.06f * a;
        p.rot[SPINE].x = -0.05f + 0.04f * a;
        p.body_off.y = -0.02f * (0.5f + 0.5f * a);
        p.rot[SHIN_L].x = p.rot[SHIN_R].x = 0.1f + 0.08f * (0.5f + 0.5f * a);
        p.rot[THIGH_L].x = p.rot[THIGH_R].x = -0.05f - 0.04f * (0.5f + 0.5f * a);
    } else if (clip == "throw") {
        // Stoop for a stone (picked at 0.5 s), rise and wind up, hurl it at 62 %, follow through.
        const float dip = window(0.08f, 0.24f, 0.1f, u);
        // wind * (1 - whip) is the cocked arm and whip * (1 - done) the follow-through; either
        // product fades to zero. The upper arm goes from -2.3 at u = 0.52 to -1.1 at 0.63, around
        // the release that events_of puts at 0.62.
        const float wind = smooth(0.3f, 0.5f, u), whip = smooth(0.54f, 0.63f, u), done = smooth(0.72f, 1.0f, u);
        crouch(p, dip);
        p.rot[UARM_R].x = -0.7f * dip - 2.3f * wind * (1.0f - whip) - 1.1f * whip * (1.0f - done);
        p.rot[UARM_R].z = -0.5f * wind * (1.0f - whip);
        p.rot[FARM_R].x = -0.3f * dip - 1.7f * wind * (1.0f - whip) - 0.2f;
        p.rot[CHEST].y = -0.55f * wind * (1.0f - whip) + 0.5f * whip * (1.0f - done);
        p.rot[SPINE].x += -0.12f * wind * (1.0f - whip) + 0.35f * whip * (1.0f - done);
        p.rot[UARM_L].x = -0.4f * dip - 1.3f * wind * (1.0f - whip) + 0.3f * whip * (1.0f - done);
        p.rot[FARM_L].x = -0.6f * wind;
        p.rot[THIGH_L].x += -0.45f * wind * (1.0f - done);
        p.rot[SHIN_L].x += 0.25f * wind * (1.0f - done);
        p.rot[THIGH_R].x += 0.3f * whip * (1.0f - done);
        p.rot[FOOT_R].x += -0.4f * whip * (1.0f - done);
    } else if (clip == "fall") {
        // The knees give, then the body goes over backwards.
        const float buckle = smooth(0.0f, 0.3f, u), f = smooth(0.15f, 0.8f, u);
        // At f = 1 the body offset and pitch, the arms and the left leg equal the values in "lie",
        // so change the two clips together. The right leg, neck and head differ there.
        p.body_pitch = -PI * 0.5f * f;
        p.body_off.y = -0.25f * buckle * (1.0f - f) + 0.12f * f;
        p.body_off.z = -0.3f * f;
        p.rot[SHIN_L].x = p.rot[SHIN_R].x = 0.9f * buckle * (1.0f - f) + 0.25f * f;
        p.rot[THIGH_L].x = p.rot[THIGH_R].x = -0.5f * buckle * (1.0f - f) - 0.1f * f;
        p.rot[UARM_L].x = p.rot[UARM_R].x = -1.6f * buckle * (1.0f - f) - 0.6f * f;
        p.rot[UARM_L].z = 0.9f * f;
        p.rot[UARM_R].z = -0.9f * f;
        p.rot[FARM_L].x = p.rot[FARM_R].x = -0.6f;
        p.rot[NECK].x = 0.35f * f;
    } else if (clip == "lie") {
        p.body_pitch = -PI * 0.5f;
        p.body_off.y = 0.12f;
        p.body_off.z = -0.3f;
        p.rot[CHEST].x = 0.025f * s;
        p.rot[UARM_L].x = p.rot[UARM_R].x = -0.6f;
        p.rot[UARM_L].z = 0.9f;
        p.rot[UARM_R].z = -0.9f;
        p.rot[FARM_L].x = p.rot[FARM_R].x = -0.6f;
        p.rot[THIGH_R].x = -0.5f;
        p.rot[SHIN_R].x = 0.9f;
        p.rot[SHIN_L].x = 0.25f;
        p.rot[THIGH_L].x = -0.1f;
        p.rot[NECK].x = 0.3f;
        p.rot[HEAD].y = 0.5f;
    } else if (clip == "kneel") {
        kneel_legs(p);
        p.rot[UARM_L].x = p.rot[UARM_R].x = -2.6f;
        p.rot[UARM_L].z = 0.6f;
        p.rot[UARM_R].z = -0.6f;
        p.rot[FARM_L].x = p.rot[FARM_R].x = -2.1f;
        p.rot[NECK].x = 0.3f + 0.03f * s;
    } else if (clip == "cuffed_idle") {
        arms_behind(p);
        p.rot[SPINE].x = 0.12f + 0.02f * s;
        p.rot[HEAD].y = 0.15f * s;
    } else if (clip == "flinch") {
        // Cowering behind raised forearms.
        const float h = std::sin(PI * std::min(1.0f, u * 1.4f));
        // h scales the whole pose: it peaks at u = 0.36 (0.18 s) and is back to rest at 0.71,
        // leaving the last part of the clip still.
        p.rot[SPINE].x = 0.35f * h;
        p.rot[NECK].x = 0.3f * h;
        p.rot[UARM_L].x = p.rot[UARM_R].x = -1.4f * h;
        p.rot[UARM_L].z = -0.3f * h;
        p.rot[UARM_R].z = 0.3f * h;
        p.rot[FARM_L].x = p.rot[FARM_R].x = -1.9f * h;
        p.rot[THIGH_L].x = p.rot[THIGH_R].x = -0.25f * h;
        p.rot[SHIN_L].x = p.rot[SHIN_R].x = 0.45f * h;
        p.body_off.y = -0.08f * h;
    } else if (clip == "cough" || clip == "cough_knees") {
        if (clip == "cough_knees") kneel_legs(p);
        // Doubled over, a hand at the mouth, a fit of coughs.
        const float k = std::pow(std::max(0.0f, std::sin(6 * PI * u)), 3.0f);
        // k is the cubed positive half of a triple wave: three short jerks per loop with pauses
        // between them.
        p.rot[SPINE].x = 0.35f + 0.2f * k;
        p.rot[CHEST].x = 0.15f + 0.1f * k;
        p.rot[NECK].x = 0.1f + 0.15f * k;
        p.rot[UARM_R].x = -1.3f;
        p.rot[UARM_R].z = 0.3f;
        p.rot[FARM_R].x = -2.1f;
        p.rot[UARM_L].x = -0.6f;
        p.rot[FARM_L].x = -0.9f;
        // Standing legs only; for "cough_knees" these assignments would undo the kneeling legs and
        // body height set above.
        if (clip == "cough") {
            p.rot[THIGH_L].x = p.rot[THIGH_R].x = -0.2f;
            p.rot[SHIN_L].x = p.rot[SHIN_R].x = 0.35f;
            p.body_off.y = -0.05f;
        }
    } else if (clip == "stagger") {
        const float h = std::sin(PI * u);
        p.rot[SPINE].x = -0.3f * h;
        p.rot[CHEST].z = 0.2f * h;
        p.rot[NECK].x = -0.3f * h;
        p.rot[THIGH_L].x = 0.5f * h;
        p.rot[SHIN_L].x = 0.4f * h;
        p.rot[THIGH_R].x = -0.3f * h;
        p.rot[UARM_L].x = -0.8f * h;
        p.rot[UARM_R].x = -0.6f * h;
        p.rot[UARM_L].z = 0.8f * h;
        p.rot[UARM_R].z = -0.8f * h;
        // Follows u, not h: the joints return to rest but the body ends 0.3 m further back.
        p.body_off.z = -0.3f * u;
    }
}

// Maps -RANGE..RANGE onto 0..65535 and clamps what lies outside. 0 becomes 32768 and 1 becomes
// 40959; one step is about 0.12 mm. A reader needs the same range, which bake_clips stores in
// anim_range.
uint16_t fixed16(float v) {
    const float n = std::clamp(v / RANGE * 0.5f + 0.5f, 0.0f, 1.0f);
    return static_cast<uint16_t>(std::lround(n * 65535.0f));
}

// Times are in seconds. The footsteps are literals at half of the clip lengths 1.05 and 0.72, so
// they must follow a change in CLIPS, while release and strike scale with len. Other clips get an
// empty object.
Json events_of(const std::string& clip, double len) {
    Json e = Json::object();
    if (clip == "walk" || clip == "cuffed_walk") e["footsteps"] = {0.0, 0.525};
    if (clip == "run") e["footsteps"] = {0.0, 0.36};
    if (clip == "throw") {
        e["pick"] = 0.5;
        e["release"] = 0.62 * len;
    }
    if (clip == "strike") e["strike"] = 0.53 * len;
    return e;
}

// The clips each carried variant changes.
std::vector<std::string> variant_clips(const std::string& v) {
    if (v == "sg" || v == "gg") return {"idle", "walk", "run", "aim", "shoot"};
    if (v == "pole") return {"idle", "walk", "run", "chant"};
    if (v == "gs" || v == "gsb") return {"idle", "walk", "run", "brace", "strike"};
    // Reached by "gb" and by any name not tested above.
    return {"idle", "walk", "run", "strike"};
}

}  // namespace

Pose pose_of(const std::string& clip, const std::string& v, float u, bool police) {
    Pose p;
    pose_clip(p, clip, u, police);
    if (!v.empty()) carry(p, clip, v, u);
    return p;
}

std::array<glm::mat4, BONES> bone_matrices(const Pose& p) {
    std::array<glm::mat4, BONES> w{};
    glm::mat4 body = glm::translate(glm::mat4(1.0f), p.body_off);
    // Applied to a point, the pitch acts first, about the origin at the feet, and the offset
    // second.
    body = glm::rotate(body, p.body_pitch, glm::vec3(1, 0, 0));
    for (int b = 0; b < BONES; b++) {
        const glm::mat4 parent = PARENT[b] < 0 ? body : w[PARENT[b]];
        const glm::quat q = glm::quat(p.rot[b]);
        // Turns the bone about its own pivot in model space, so the result maps a rest-pose point
        // straight to its posed place, with no inverse bind matrix needed.
        w[b] = parent * glm::translate(glm::mat4(1.0f), PIVOT[b]) * glm::mat4_cast(q) *
               glm::translate(glm::mat4(1.0f), -PIVOT[b]);
    }
    return w;
}

void bake_clips(CrowdKindData& k, const std::vector<std::string>& variants, bool police) {
    struct Job {
        std::string name, clip, variant;
        double length;
        bool loop;
    };
    std::vector<Job> jobs;
    for (const ClipDef& c : CLIPS) jobs.push_back({c.name, c.name, "", c.length, c.loop});
    for (const std::string& v : variants) {
        const auto names = variant_clips(v);
        // Walks CLIPS rather than names so that a variant takes its length and loop flag from the
        // same table as the plain clip.
        for (const ClipDef& c : CLIPS)
            if (std::find(names.begin(), names.end(), c.name) != names.end())
                jobs.push_back({std::string(c.name) + "@" + v, c.name, v, c.length, c.loop});
    }
    int rows = 0;
    std::vector<int> frames;
    for (const Job& j : jobs) {
        const int base = std::max(2, int(std::lround(j.length * FPS)));
        // A loop leaves out its end, which would repeat the first frame; a one-shot adds a frame
        // so u reaches exactly 1. Walk gives 25.2, so 25 frames; strike gives 24 + 1. The minimum
        // of 2 keeps n - 1 above zero.
        frames.push_back(j.loop ? base : base + 1);
        rows += frames.back();
    }
    const int w = BONES * CrowdKindData::BONE_TEXELS;
    k.anim_image = engine::Image(w, rows);
    k.anim_range = RANGE;
    uint8_t* px = k.anim_image.data().data();
    int row = 0;
    for (size_t ji = 0; ji < jobs.size(); ji++) {
        const Job& j = jobs[ji];
        const int n = frames[ji];
        // Stored before the frame loop advances row, so this is the clip's first row.
        k.clips[j.name] = {{"row", row},
                           {"frames", n},
                           {"length", j.length},
                           {"loop", j.loop},
                           {"events", events_of(j.clip, j.length)}};
        for (int f = 0; f < n; f++, row++) {
            const float u = j.loop ? float(f) / n : float(f) / (n - 1);
            const auto bones = bone_matrices(pose_of(j.clip, j.variant, u, police));
            for (int b = 0; b < BONES; b++) {
                // The matrices hold only rotation and translation, so a quaternion and a vector
                // carry them whole. Column 3 is the offset of the rest-to-posed transform, not the
                // joint's position.
                const glm::quat q = glm::normalize(glm::quat_cast(glm::mat3(bones[b])));
                const glm::vec3 t(bones[b][3]);
                const float vals[8] = {q.x, q.y, q.z, q.w, t.x, t.y, t.z, 0.0f};
                uint8_t* o = px + (size_t(row) * w + size_t(b) * CrowdKindData::BONE_TEXELS) * 4;
                for (int i = 0; i < 8; i++) {
                    const uint16_t v = fixed16(vals[i]);
                    // Low byte first, two channels per value: eight values fill 16 bytes, or four
                    // RGBA texels' worth of 8-bit channels. The unused eighth value is stored as
                    // 32768, not as zero bytes.
                    o[i * 2] = uint8_t(v & 0xFF);
                    o[i * 2 + 1] = uint8_t(v >> 8);
                }
            }
        }
    }
}

}  // namespace zk::chars_gen
