// chars_gen: writes stand-in character content in the game's formats: the three baked kinds
// DIR/gen/chars/{police,protester_male,protester_female}.res, their albedo and skin layers, and
// the character manifest DIR/models/manifest.json. Bodies are low-poly limbs on an 11-bone
// rigid skeleton; every clip the battle names is posed procedurally. Real baked kinds replace
// these file for file.
//
//   chars_gen --out=DIR
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "chars/crowd_kind_data.h"
#include "engine/core/args.h"
#include "engine/core/user_files.h"
#include "engine/gfx/primitive_mesh.h"

namespace {

using zk::CrowdKindData;
using zk::engine::Json;
using zk::engine::MeshData;
using zk::engine::PrimitiveMesh;

constexpr float PI = 3.14159265f;
constexpr float FPS = 15.0f;     // baked frames per second
constexpr float RANGE = 4.0f;    // anim_range: metres and quaternion components fit in +-4

// Skeleton: the character faces +z, its left is +x; pivots in metres from the feet.
enum Bone { HIPS, CHEST, HEAD, UARM_L, FARM_L, UARM_R, FARM_R, THIGH_L, SHIN_L, THIGH_R, SHIN_R, BONES };
const char* BONE_NAMES[BONES] = {"hips", "chest", "head", "upper_arm_l", "forearm_l", "upper_arm_r",
                                 "forearm_r", "thigh_l", "shin_l", "thigh_r", "shin_r"};
const int PARENT[BONES] = {-1, HIPS, CHEST, CHEST, UARM_L, CHEST, UARM_R, HIPS, THIGH_L, HIPS, THIGH_R};
const glm::vec3 PIVOT[BONES] = {{0, 0.95f, 0},    {0, 1.05f, 0},    {0, 1.48f, 0},   {0.21f, 1.40f, 0},
                                {0.21f, 1.12f, 0}, {-0.21f, 1.40f, 0}, {-0.21f, 1.12f, 0}, {0.1f, 0.92f, 0},
                                {0.1f, 0.5f, 0},  {-0.1f, 0.92f, 0}, {-0.1f, 0.5f, 0}};

// ---------------------------------------------------------------------------------------------
// Poses

struct Pose {
    std::array<glm::vec3, BONES> rot{};  // local Euler angles (x, y, z) about each pivot
    glm::vec3 body_off{0.0f};            // whole body offset
    float body_pitch = 0.0f;             // whole body turned about x at the feet (falling back < 0)
};

float smooth(float a, float b, float x) {
    const float t = std::clamp((x - a) / (b - a), 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

void legs_walk(Pose& p, float u, float amp) {
    const float s = std::sin(2 * PI * u), c = std::cos(2 * PI * u);
    p.rot[THIGH_L].x = -amp * s;
    p.rot[THIGH_R].x = amp * s;
    p.rot[SHIN_L].x = amp * 1.1f * std::max(0.0f, c);
    p.rot[SHIN_R].x = amp * 1.1f * std::max(0.0f, -c);
    p.body_off.y = -0.03f * amp * std::abs(c);
}

void arms_swing(Pose& p, float u, float amp, float bend) {
    const float s = std::sin(2 * PI * u);
    p.rot[UARM_L].x = amp * s;
    p.rot[UARM_R].x = -amp * s;
    p.rot[FARM_L].x = -bend;
    p.rot[FARM_R].x = -bend;
}

void kneel_legs(Pose& p) {
    p.body_off.y = -0.42f;
    p.rot[THIGH_L].x = 0.0f;
    p.rot[THIGH_R].x = 0.0f;
    p.rot[SHIN_L].x = 1.57f;
    p.rot[SHIN_R].x = 1.57f;
}

void arms_behind(Pose& p) {
    p.rot[UARM_L].x = 0.35f;
    p.rot[UARM_R].x = 0.35f;
    p.rot[UARM_L].z = -0.15f;
    p.rot[UARM_R].z = 0.15f;
    p.rot[FARM_L].x = -0.6f;
    p.rot[FARM_R].x = -0.6f;
}

// The arms of a carried thing, laid over the clip's own arm pose.
void carry(Pose& p, const std::string& v, bool aiming) {
    if (v == "sg" || v == "gg") {
        p.rot[UARM_L].x = aiming ? -1.35f : -0.9f;
        p.rot[FARM_L].x = aiming ? -0.35f : -1.0f;
        p.rot[UARM_R].x = aiming ? -1.0f : -0.4f;
        p.rot[FARM_R].x = aiming ? -0.9f : -1.2f;
        p.rot[UARM_L].z = aiming ? -0.35f : -0.2f;
        return;
    }
    if (v == "pole") {
        p.rot[UARM_R].x = -0.35f;
        p.rot[FARM_R].x = -1.35f;
    }
    if (v == "gs" || v == "gsb") {
        p.rot[UARM_L].x = -0.9f;
        p.rot[FARM_L].x = -0.8f;
    }
    if (v == "gb" || v == "gsb") {
        p.rot[UARM_R].x = -0.5f;
        p.rot[FARM_R].x = -0.9f;
    }
}

Pose pose_of(const std::string& clip, const std::string& v, float u) {
    Pose p;
    const float s = std::sin(2 * PI * u);
    if (clip == "idle") {
        p.rot[CHEST].x = 0.02f * s;
        arms_swing(p, 0.0f, 0.0f, 0.15f);
        p.rot[UARM_L].x = p.rot[UARM_R].x = 0.04f * s;
    } else if (clip == "walk") {
        legs_walk(p, u, 0.45f);
        arms_swing(p, u, 0.4f, 0.3f);
    } else if (clip == "run") {
        legs_walk(p, u, 0.85f);
        arms_swing(p, u, 0.8f, 1.2f);
        p.rot[CHEST].x = 0.25f;
    } else if (clip == "brace" || clip == "bang") {
        p.rot[THIGH_L].x = -0.35f;
        p.rot[THIGH_R].x = 0.3f;
        p.rot[SHIN_L].x = 0.35f;
        p.rot[SHIN_R].x = 0.3f;
        p.body_off.y = -0.08f;
        p.rot[CHEST].x = 0.15f + 0.01f * s;
        p.rot[UARM_L].x = -1.1f;
        p.rot[FARM_L].x = -0.9f;
        p.rot[UARM_R].x = -0.5f;
        p.rot[FARM_R].x = -1.0f;
        if (clip == "bang") {
            const float hit = std::sin(PI * std::min(1.0f, u * 2.0f));
            p.rot[UARM_R].x = -0.5f - 1.3f * hit;
            p.rot[FARM_R].x = -1.0f + 0.5f * hit;
        }
    } else if (clip == "strike") {
        p.rot[CHEST].x = 0.1f;
        p.rot[THIGH_L].x = -0.3f;
        p.rot[SHIN_L].x = 0.2f;
        const float down = smooth(0.3f, 0.55f, u) - smooth(0.7f, 1.0f, u) * 0.6f;
        p.rot[UARM_R].x = -2.8f + 2.2f * down;
        p.rot[FARM_R].x = -0.8f + 0.5f * down;
        p.rot[UARM_L].x = -0.4f;
        p.rot[FARM_L].x = -0.6f;
    } else if (clip == "aim" || clip == "shoot") {
        p.rot[CHEST].x = 0.05f;
        p.rot[UARM_L].x = -1.4f;
        p.rot[FARM_L].x = -0.2f;
        p.rot[UARM_R].x = -1.2f;
        p.rot[FARM_R].x = -0.4f;
        if (clip == "shoot") p.rot[CHEST].x -= 0.15f * smooth(0.9f, 1.0f, u);
    } else if (clip == "toss") {
        const float back = smooth(0.0f, 0.2f, u), fwd = smooth(0.2f, 0.27f, u);
        p.rot[UARM_R].x = 0.8f * back - 2.4f * fwd + 0.8f * smooth(0.5f, 1.0f, u);
        p.rot[FARM_R].x = -0.3f;
        p.rot[CHEST].x = 0.2f * fwd;
        p.rot[THIGH_L].x = -0.3f;
    } else if (clip == "chant") {
        p.rot[UARM_L].x = -2.6f + 0.3f * s;
        p.rot[UARM_R].x = -2.6f - 0.3f * s;
        p.rot[FARM_L].x = p.rot[FARM_R].x = -0.4f;
        p.rot[HEAD].x = -0.15f;
    } else if (clip == "throw") {
        const float wind = smooth(0.0f, 0.28f, u), whip = smooth(0.45f, 0.62f, u);
        p.rot[UARM_R].x = -3.0f * wind + 1.6f * whip + 0.6f * smooth(0.7f, 1.0f, u);
        p.rot[FARM_R].x = -1.5f * wind + 1.2f * whip;
        p.rot[CHEST].y = 0.4f * wind - 0.7f * whip;
        p.rot[CHEST].x = 0.25f * whip;
        p.rot[THIGH_L].x = -0.4f * wind;
        p.rot[UARM_L].x = -0.9f * wind;
    } else if (clip == "fall") {
        const float f = smooth(0.0f, 0.8f, u);
        p.body_pitch = -PI * 0.5f * f;
        p.body_off.y = 0.14f * f;
        p.rot[UARM_L].z = 0.8f * f;
        p.rot[UARM_R].z = -0.8f * f;
        p.rot[SHIN_L].x = 0.4f * (1.0f - f);
    } else if (clip == "lie") {
        p.body_pitch = -PI * 0.5f;
        p.body_off.y = 0.14f;
        p.rot[CHEST].x = 0.02f * s;
        p.rot[UARM_L].z = 0.8f;
        p.rot[UARM_R].z = -0.8f;
    } else if (clip == "kneel") {
        kneel_legs(p);
        p.rot[UARM_L].x = p.rot[UARM_R].x = -2.7f;
        p.rot[FARM_L].x = p.rot[FARM_R].x = -2.0f;
    } else if (clip == "cuffed_walk") {
        legs_walk(p, u, 0.35f);
        arms_behind(p);
    } else if (clip == "cuffed_idle") {
        arms_behind(p);
        p.rot[CHEST].x = 0.1f + 0.02f * s;
    } else if (clip == "flinch") {
        const float h = std::sin(PI * u);
        p.rot[CHEST].x = -0.3f * h;
        p.rot[UARM_L].x = p.rot[UARM_R].x = -1.5f * h;
        p.rot[FARM_L].x = p.rot[FARM_R].x = -1.6f * h;
    } else if (clip == "cough" || clip == "cough_knees") {
        if (clip == "cough_knees") kneel_legs(p);
        const float k = 0.5f + 0.5f * std::sin(8 * PI * u);
        p.rot[CHEST].x = 0.3f + 0.25f * k;
        p.rot[HEAD].x = 0.2f * k;
        p.rot[UARM_R].x = -1.6f;
        p.rot[FARM_R].x = -1.7f;
        p.rot[UARM_L].x = -0.3f;
    } else if (clip == "stagger") {
        const float h = std::sin(PI * u);
        p.rot[CHEST].x = -0.25f * h;
        p.rot[CHEST].z = 0.2f * h;
        p.rot[THIGH_L].x = 0.4f * h;
        p.rot[THIGH_R].x = -0.3f * h;
        p.rot[UARM_L].z = 0.6f * h;
        p.rot[UARM_R].z = -0.6f * h;
        p.body_off.z = -0.25f * u;
    }
    if (!v.empty()) carry(p, v, clip == "aim" || clip == "shoot");
    return p;
}

// World transform of each bone for a pose (rest pose = identity).
std::array<glm::mat4, BONES> skin(const Pose& p) {
    std::array<glm::mat4, BONES> w{};
    const glm::mat4 body =
        glm::rotate(glm::translate(glm::mat4(1.0f), p.body_off), p.body_pitch, glm::vec3(1, 0, 0));
    for (int b = 0; b < BONES; b++) {
        const glm::mat4 parent = PARENT[b] < 0 ? body : w[PARENT[b]];
        const glm::quat q = glm::quat(p.rot[b]);
        w[b] = parent * glm::translate(glm::mat4(1.0f), PIVOT[b]) * glm::mat4_cast(q) *
               glm::translate(glm::mat4(1.0f), -PIVOT[b]);
    }
    return w;
}

uint16_t fixed16(float v) {
    const float n = std::clamp(v / RANGE * 0.5f + 0.5f, 0.0f, 1.0f);
    return static_cast<uint16_t>(std::lround(n * 65535.0f));
}

struct ClipDef {
    const char* name;
    double length;
    bool loop;
};

// The battle's twenty animations with the lengths the battle model assumes for them.
const ClipDef CLIPS[] = {
    {"idle", 2.0, true},      {"walk", 1.05, true},        {"run", 0.72, true},        {"brace", 2.0, true},
    {"bang", 0.91, false},    {"strike", 1.0, false},      {"aim", 2.0, true},         {"shoot", 1.5, false},
    {"toss", 1.5, false},     {"chant", 2.4, true},        {"throw", 1.8, false},      {"fall", 1.2, false},
    {"lie", 3.0, true},       {"kneel", 2.0, true},        {"cuffed_walk", 1.05, true}, {"cuffed_idle", 2.0, true},
    {"flinch", 0.5, false},   {"cough", 1.6, true},        {"cough_knees", 2.0, true}, {"stagger", 0.8, false},
};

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

// Bakes every clip (and the given variants of idle, walk, run, aim, shoot) into the pose image.
void bake_clips(CrowdKindData& k, const std::vector<std::string>& variants, bool police) {
    struct Job {
        std::string name, clip, variant;
        double length;
        bool loop;
    };
    std::vector<Job> jobs;
    for (const ClipDef& c : CLIPS) jobs.push_back({c.name, c.name, "", c.length, c.loop});
    for (const std::string& v : variants) {
        for (const ClipDef& c : CLIPS) {
            const std::string n = c.name;
            const bool carried = n == "idle" || n == "walk" || n == "run" || (police && (n == "aim" || n == "shoot"));
            if (carried) jobs.push_back({n + "@" + v, n, v, c.length, c.loop});
        }
    }
    int rows = 0;
    std::vector<int> frames;
    for (const Job& j : jobs) {
        const int base = std::max(2, int(std::lround(j.length * FPS)));
        frames.push_back(j.loop ? base : base + 1);
        rows += frames.back();
    }
    const int w = BONES * CrowdKindData::BONE_TEXELS;
    k.anim_image = zk::engine::Image(w, rows);
    k.anim_range = RANGE;
    uint8_t* px = k.anim_image.data().data();
    int row = 0;
    for (size_t ji = 0; ji < jobs.size(); ji++) {
        const Job& j = jobs[ji];
        const int n = frames[ji];
        k.clips[j.name] = {{"row", row},
                           {"frames", n},
                           {"length", j.length},
                           {"loop", j.loop},
                           {"events", events_of(j.clip, j.length)}};
        for (int f = 0; f < n; f++, row++) {
            const float u = j.loop ? float(f) / n : float(f) / (n - 1);
            const auto bones = skin(pose_of(j.clip, j.variant, u));
            for (int b = 0; b < BONES; b++) {
                const glm::quat q = glm::normalize(glm::quat_cast(glm::mat3(bones[b])));
                const glm::vec3 t(bones[b][3]);
                const float vals[8] = {q.x, q.y, q.z, q.w, t.x, t.y, t.z, 0.0f};
                uint8_t* o = px + (size_t(row) * w + size_t(b) * CrowdKindData::BONE_TEXELS) * 4;
                for (int i = 0; i < 8; i++) {
                    const uint16_t v = fixed16(vals[i]);
                    o[i * 2] = uint8_t(v & 0xFF);
                    o[i * 2 + 1] = uint8_t(v >> 8);
                }
            }
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Materials

struct Mat {
    const char* name;
    glm::vec3 srgb;
    const char* tint;  // tint key or nullptr
    float rough, metal;
    bool skin = false;
    int albedo_layer = 0;  // 0 plain, 1 fabric
};

float lin(float c) { return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f); }

void set_materials(CrowdKindData& k, const std::vector<Mat>& mats) {
    k.mat_rows = static_cast<int>(mats.size());
    for (const Mat& m : mats) {
        k.mat_names.emplace_back(m.name);
        int col = 0;
        if (m.tint) {
            auto it = std::find(k.tint_keys.begin(), k.tint_keys.end(), m.tint);
            col = it == k.tint_keys.end() ? 0 : int(it - k.tint_keys.begin()) + 1;
        }
        k.mat_texels.emplace_back(lin(m.srgb.r), lin(m.srgb.g), lin(m.srgb.b), 1.0f);
        k.mat_texels.emplace_back(m.rough, float(col), m.metal, m.skin ? 1.0f : 0.0f);
        k.mat_texels.emplace_back(float(m.albedo_layer), 0.0f, 0.0f, 0.0f);
    }
}

int mat_row(const CrowdKindData& k, const char* name) {
    auto it = std::find(k.mat_names.begin(), k.mat_names.end(), name);
    return it == k.mat_names.end() ? 0 : int(it - k.mat_names.begin());
}

// ---------------------------------------------------------------------------------------------
// Meshes: each piece is built at three detail levels from shapes tied to one bone each.

struct Builder {
    const CrowdKindData& k;
    int level;
    MeshData out;

    void add(MeshData part, const glm::mat4& xf, int bone, const char* mat) {
        const uint32_t word = uint32_t(bone) | uint32_t(mat_row(k, mat)) << 8;
        const uint32_t base = static_cast<uint32_t>(out.positions.size());
        const glm::mat3 nm = glm::transpose(glm::inverse(glm::mat3(xf)));
        for (size_t i = 0; i < part.positions.size(); i++) {
            out.positions.push_back(glm::vec3(xf * glm::vec4(part.positions[i], 1.0f)));
            out.normals.push_back(glm::normalize(nm * (i < part.normals.size() ? part.normals[i] : glm::vec3(0, 1, 0))));
            out.uvs.push_back(i < part.uvs.size() ? part.uvs[i] : glm::vec2(0.0f));
            out.custom0.push_back(word);
        }
        if (part.indices.empty())
            for (uint32_t i = 0; i < part.positions.size(); i++) out.indices.push_back(base + i);
        for (uint32_t i : part.indices) out.indices.push_back(base + i);
    }
    // A limb between two heights, centred on (x, z): a box far away, a cylinder nearer.
    void limb(float x, float z, float y0, float y1, float rx, float rz, int bone, const char* mat) {
        const float h = y1 - y0;
        const glm::mat4 at = glm::translate(glm::mat4(1.0f), {x, (y0 + y1) * 0.5f, z});
        if (level == 0) {
            add(PrimitiveMesh::box({rx * 2, h, rz * 2}), at, bone, mat);
        } else {
            MeshData c = PrimitiveMesh::cylinder(1.0f, 1.0f, h, level == 1 ? 6 : 10);
            add(std::move(c), glm::scale(at, {rx, 1.0f, rz}), bone, mat);
        }
    }
    void box(const glm::vec3& at, const glm::vec3& size, int bone, const char* mat, float yaw = 0.0f) {
        glm::mat4 m = glm::translate(glm::mat4(1.0f), at);
        if (yaw != 0.0f) m = glm::rotate(m, yaw, glm::vec3(0, 1, 0));
        add(PrimitiveMesh::box(size), m, bone, mat);
    }
    void ball(const glm::vec3& at, const glm::vec3& radii, int bone, const char* mat) {
        const glm::mat4 m = glm::scale(glm::translate(glm::mat4(1.0f), at), radii);
        if (level == 0)
            add(PrimitiveMesh::box(glm::vec3(2.0f)), m, bone, mat);
        else
            add(PrimitiveMesh::sphere(1.0f, level == 1 ? 8 : 12, level == 1 ? 5 : 8), m, bone, mat);
    }
    void disc(const glm::vec3& at, float r, float thick, int bone, const char* mat) {
        // A round plate facing +z.
        glm::mat4 m = glm::rotate(glm::translate(glm::mat4(1.0f), at), PI * 0.5f, glm::vec3(1, 0, 0));
        add(PrimitiveMesh::cylinder(r, r, thick, level == 0 ? 8 : 16), m, bone, mat);
    }
};

// Body shape of one kind.
struct Body {
    float shoulder = 1.0f;  // width factor of torso and arm spacing
    float hips = 1.0f;
    const char* top;
    const char* sleeve;
    const char* legs;
    const char* feet;
    const char* hands;
};

void body(Builder& b, const Body& s) {
    const float sw = 0.19f * s.shoulder;
    b.limb(0.1f * s.hips, 0.0f, 0.52f, 0.94f, 0.075f, 0.08f, THIGH_L, s.legs);
    b.limb(-0.1f * s.hips, 0.0f, 0.52f, 0.94f, 0.075f, 0.08f, THIGH_R, s.legs);
    b.limb(0.1f * s.hips, 0.0f, 0.08f, 0.52f, 0.06f, 0.065f, SHIN_L, s.legs);
    b.limb(-0.1f * s.hips, 0.0f, 0.08f, 0.52f, 0.06f, 0.065f, SHIN_R, s.legs);
    b.box({0.1f * s.hips, 0.045f, 0.04f}, {0.11f, 0.09f, 0.26f}, SHIN_L, s.feet);
    b.box({-0.1f * s.hips, 0.045f, 0.04f}, {0.11f, 0.09f, 0.26f}, SHIN_R, s.feet);
    b.box({0.0f, 0.98f, 0.0f}, {0.34f * s.hips, 0.16f, 0.2f}, HIPS, s.legs);
    b.box({0.0f, 1.24f, 0.0f}, {sw * 2.0f, 0.4f, 0.22f}, CHEST, s.top);
    b.limb(0.0f, 0.0f, 1.42f, 1.5f, 0.05f, 0.05f, CHEST, "skin");
    b.ball({0.0f, 1.6f, 0.01f}, {0.1f, 0.12f, 0.11f}, HEAD, "skin");
    for (int side = 0; side < 2; side++) {
        const float x = side == 0 ? 0.21f * s.shoulder : -0.21f * s.shoulder;
        const int ua = side == 0 ? UARM_L : UARM_R, fa = side == 0 ? FARM_L : FARM_R;
        b.limb(x, 0.0f, 1.12f, 1.42f, 0.05f, 0.055f, ua, s.sleeve);
        b.limb(x, 0.0f, 0.86f, 1.12f, 0.045f, 0.045f, fa, s.sleeve);
        b.box({x, 0.8f, 0.0f}, {0.07f, 0.1f, 0.08f}, fa, s.hands);
    }
}

// Eyes and a few small marks, drawn only close up.
void detail(Builder& b, bool police) {
    b.box({0.04f, 1.63f, 0.105f}, {0.025f, 0.015f, 0.01f}, HEAD, "eyes");
    b.box({-0.04f, 1.63f, 0.105f}, {0.025f, 0.015f, 0.01f}, HEAD, "eyes");
    if (police) b.box({0.09f, 1.33f, 0.125f}, {0.05f, 0.06f, 0.01f}, CHEST, "badge");
}

using PieceFn = std::function<void(Builder&)>;

void add_piece(CrowdKindData& k, const std::string& variant, const std::string& slot, const PieceFn& fn,
               const std::string& key = "") {
    const int index = static_cast<int>(k.pieces.size());
    k.pieces.push_back({variant, slot});
    for (int level = 0; level < CrowdKindData::LEVELS; level++) {
        Builder b{k, level, {}};
        fn(b);
        k.meshes.emplace_back(b.out.positions.empty() ? std::nullopt : std::optional(std::move(b.out)));
    }
    if (!key.empty()) k.option_index[key] = index;
}

const std::vector<std::string> SKINS = {"skin_0", "skin_1", "skin_2", "skin_3"};

// Right hand in the rest pose (forearm R hangs at x = -0.21).
const glm::vec3 HAND_R{-0.21f, 0.8f, 0.04f}, HAND_L{0.21f, 0.8f, 0.04f};

void common(CrowdKindData& k, const std::string& name) {
    k.kind = name;
    for (const char* b : BONE_NAMES) k.bone_names.emplace_back(b);
    k.skins = SKINS;
    k.albedo_path = "assets/gen/chars/albedo.png";
    k.skin_path = "assets/gen/chars/skin.png";
    k.normal_path = "";
}

CrowdKindData police() {
    CrowdKindData k;
    common(k, "police");
    k.tint_keys = {"uniform", "pants", "armor", "helmet", "accent", "gloves", "balaclava", "shield", "boots"};
    set_materials(k, {
                         {"skin", {0.85f, 0.65f, 0.5f}, nullptr, 0.7f, 0.0f, true},
                         {"uniform", {0.12f, 0.16f, 0.25f}, "uniform", 0.85f, 0.0f, false, 1},
                         {"pants", {0.12f, 0.16f, 0.25f}, "pants", 0.85f, 0.0f, false, 1},
                         {"armor", {0.09f, 0.1f, 0.11f}, "armor", 0.5f, 0.0f},
                         {"helmet", {0.08f, 0.09f, 0.1f}, "helmet", 0.35f, 0.0f},
                         {"visor", {0.05f, 0.06f, 0.07f}, nullptr, 0.1f, 0.0f},
                         {"accent", {0.18f, 0.77f, 0.71f}, "accent", 0.5f, 0.0f},
                         {"gloves", {0.05f, 0.05f, 0.05f}, "gloves", 0.8f, 0.0f},
                         {"balaclava", {0.04f, 0.04f, 0.05f}, "balaclava", 0.9f, 0.0f, false, 1},
                         {"shield", {0.11f, 0.12f, 0.13f}, "shield", 0.45f, 0.0f},
                         {"boots", {0.04f, 0.04f, 0.04f}, "boots", 0.6f, 0.0f},
                         {"gunmetal", {0.16f, 0.17f, 0.18f}, nullptr, 0.4f, 0.8f},
                         {"walnut", {0.36f, 0.22f, 0.12f}, nullptr, 0.6f, 0.0f},
                         {"baton", {0.06f, 0.06f, 0.06f}, nullptr, 0.5f, 0.1f},
                         {"eyes", {0.9f, 0.9f, 0.9f}, nullptr, 0.3f, 0.0f},
                         {"badge", {0.8f, 0.75f, 0.4f}, nullptr, 0.3f, 0.9f},
                     });
    const Body s{1.1f, 1.05f, "uniform", "uniform", "pants", "boots", "gloves"};
    auto armour = [](Builder& b, bool full) {
        b.box({0.0f, 1.25f, 0.0f}, {0.46f, 0.36f, 0.28f}, CHEST, "armor");
        b.box({0.0f, 1.3f, 0.145f}, {0.3f, 0.04f, 0.01f}, CHEST, "accent");
        if (!full) return;
        b.box({0.24f, 1.38f, 0.0f}, {0.14f, 0.1f, 0.16f}, UARM_L, "armor");
        b.box({-0.24f, 1.38f, 0.0f}, {0.14f, 0.1f, 0.16f}, UARM_R, "armor");
        b.box({0.1f, 0.3f, 0.06f}, {0.12f, 0.34f, 0.06f}, SHIN_L, "armor");
        b.box({-0.1f, 0.3f, 0.06f}, {0.12f, 0.34f, 0.06f}, SHIN_R, "armor");
        b.box({0.23f, 0.98f, 0.05f}, {0.09f, 0.2f, 0.06f}, FARM_L, "armor");
        b.box({-0.23f, 0.98f, 0.05f}, {0.09f, 0.2f, 0.06f}, FARM_R, "armor");
    };
    add_piece(k, "opaque", "", [&](Builder& b) { body(b, s); armour(b, true); });
    add_piece(k, "opaque", "", [&](Builder& b) { body(b, s); armour(b, false); });
    k.base_index = {{"full", 0}, {"vest", 1}};
    k.base_slots = {"armor"};
    add_piece(k, "opaque", "helmet", [](Builder& b) {
        b.ball({0.0f, 1.64f, 0.0f}, {0.135f, 0.125f, 0.145f}, HEAD, "helmet");
        b.box({0.0f, 1.72f, -0.02f}, {0.05f, 0.04f, 0.26f}, HEAD, "accent");
    }, "helmet/on");
    add_piece(k, "blend", "visor", [](Builder& b) {
        b.box({0.0f, 1.6f, 0.14f}, {0.24f, 0.14f, 0.02f}, HEAD, "visor");
    }, "visor/down");
    add_piece(k, "blend", "visor", [](Builder& b) {
        b.box({0.0f, 1.77f, 0.09f}, {0.24f, 0.03f, 0.1f}, HEAD, "visor");
    }, "visor/up");
    add_piece(k, "opaque", "face", [](Builder& b) {
        b.ball({0.0f, 1.59f, 0.015f}, {0.105f, 0.1f, 0.115f}, HEAD, "balaclava");
    }, "face/balaclava");
    add_piece(k, "opaque", "held_shield", [](Builder& b) {
        b.box({0.26f, 0.98f, 0.2f}, {0.55f, 0.95f, 0.03f}, FARM_L, "shield");
        b.box({0.26f, 1.3f, 0.218f}, {0.4f, 0.05f, 0.01f}, FARM_L, "accent");
    }, "held_shield/rect");
    add_piece(k, "opaque", "held_shield", [](Builder& b) {
        b.disc({0.26f, 1.0f, 0.2f}, 0.33f, 0.03f, FARM_L, "shield");
    }, "held_shield/round");
    add_piece(k, "opaque", "weapon", [](Builder& b) {
        b.limb(HAND_R.x, HAND_R.z + 0.05f, 0.62f, 1.2f, 0.018f, 0.018f, FARM_R, "baton");
    }, "weapon/baton");
    add_piece(k, "opaque", "weapon", [](Builder& b) {
        b.box(HAND_R + glm::vec3(0.0f, 0.02f, 0.25f), {0.05f, 0.06f, 0.62f}, FARM_R, "gunmetal");
        b.box(HAND_R + glm::vec3(0.0f, -0.04f, -0.08f), {0.05f, 0.1f, 0.24f}, FARM_R, "walnut");
    }, "weapon/shotgun");
    add_piece(k, "opaque", "", [](Builder& b) { detail(b, true); });
    k.detail_piece = static_cast<int>(k.pieces.size()) - 1;
    k.slots = {{"armor", {{"default", "full"}, {"hides", Json::object()}}},
               {"helmet", {{"default", "on"}, {"hides", {{"none", {"visor"}}}}}},
               {"visor", {{"default", "down"}, {"hides", Json::object()}}},
               {"face", {{"default", "balaclava"}, {"hides", Json::object()}}},
               {"held_shield", {{"default", "rect"}, {"hides", Json::object()}}},
               {"weapon", {{"default", "baton"}, {"hides", Json::object()}}}};
    k.tints = Json::object();
    const char* defaults[][2] = {{"uniform", "#1f2a40"}, {"pants", "#1f2a40"}, {"armor", "#17191c"},
                                 {"helmet", "#141619"}, {"accent", "#2ec4b6"}, {"gloves", "#0c0c0c"},
                                 {"balaclava", "#0b0b0d"}, {"shield", "#1c1e21"}, {"boots", "#0e0e0e"}};
    for (const auto& d : defaults) k.tints[d[0]] = {{"default", d[1]}};
    k.decals = {{"shield", "POLICE"}};
    bake_clips(k, {"sg"}, true);
    return k;
}

CrowdKindData protester(bool female) {
    CrowdKindData k;
    common(k, female ? "protester_female" : "protester_male");
    k.tint_keys = {"top", "pants", "shoes", "hair", "mask", "scarf", "cap", "item"};
    set_materials(k, {
                         {"skin", {0.85f, 0.65f, 0.5f}, nullptr, 0.7f, 0.0f, true},
                         {"top", {0.4f, 0.3f, 0.3f}, "top", 0.9f, 0.0f, false, 1},
                         {"pants", {0.2f, 0.22f, 0.28f}, "pants", 0.9f, 0.0f, false, 1},
                         {"shoes", {0.1f, 0.1f, 0.1f}, "shoes", 0.7f, 0.0f},
                         {"hair", {0.1f, 0.07f, 0.05f}, "hair", 0.8f, 0.0f},
                         {"mask", {0.1f, 0.1f, 0.1f}, "mask", 0.9f, 0.0f, false, 1},
                         {"scarf", {0.6f, 0.15f, 0.15f}, "scarf", 0.9f, 0.0f, false, 1},
                         {"cap", {0.2f, 0.2f, 0.2f}, "cap", 0.8f, 0.0f, false, 1},
                         {"item", {0.95f, 0.95f, 0.9f}, "item", 0.8f, 0.0f},
                         {"wood", {0.45f, 0.32f, 0.2f}, nullptr, 0.8f, 0.0f},
                         {"rock", {0.45f, 0.44f, 0.42f}, nullptr, 0.95f, 0.0f},
                         {"brick", {0.62f, 0.27f, 0.18f}, nullptr, 0.95f, 0.0f},
                         {"bottle", {0.2f, 0.45f, 0.25f}, nullptr, 0.15f, 0.0f},
                         {"gear_shield", {0.12f, 0.13f, 0.14f}, nullptr, 0.5f, 0.0f},
                         {"baton", {0.06f, 0.06f, 0.06f}, nullptr, 0.5f, 0.1f},
                         {"gunmetal", {0.16f, 0.17f, 0.18f}, nullptr, 0.4f, 0.8f},
                         {"walnut", {0.36f, 0.22f, 0.12f}, nullptr, 0.6f, 0.0f},
                         {"gear_helmet", {0.09f, 0.1f, 0.11f}, nullptr, 0.4f, 0.0f},
                         {"eyes", {0.9f, 0.9f, 0.9f}, nullptr, 0.3f, 0.0f},
                     });
    const Body s{female ? 0.88f : 1.0f, female ? 1.05f : 1.0f, "top", "top", "pants", "shoes", "skin"};
    add_piece(k, "opaque", "", [&](Builder& b) {
        body(b, s);
        b.ball({0.0f, 1.66f, -0.01f}, {0.105f, 0.07f, 0.115f}, HEAD, "hair");
        if (female) b.box({0.0f, 1.5f, -0.08f}, {0.18f, 0.26f, 0.06f}, HEAD, "hair");
    });
    k.base_index = {{"base", 0}};
    auto face = [](const char* mat, float y, float h) {
        return [=](Builder& b) { b.ball({0.0f, y, 0.02f}, {0.106f, h, 0.112f}, HEAD, mat); };
    };
    add_piece(k, "opaque", "face", face("mask", 1.56f, 0.06f), "face/mask");
    add_piece(k, "opaque", "face", [](Builder& b) {
        b.ball({0.0f, 1.54f, 0.02f}, {0.11f, 0.06f, 0.118f}, HEAD, "scarf");
        b.limb(0.0f, 0.0f, 1.4f, 1.5f, 0.08f, 0.08f, CHEST, "scarf");
    }, "face/scarf");
    add_piece(k, "opaque", "face", face("mask", 1.6f, 0.125f), "face/balaclava");
    add_piece(k, "opaque", "headwear", [](Builder& b) {
        b.ball({0.0f, 1.69f, 0.0f}, {0.112f, 0.06f, 0.12f}, HEAD, "cap");
        b.box({0.0f, 1.68f, 0.14f}, {0.16f, 0.015f, 0.1f}, HEAD, "cap");
    }, "headwear/cap");
    add_piece(k, "opaque", "headwear", [](Builder& b) {
        b.ball({0.0f, 1.68f, 0.0f}, {0.115f, 0.085f, 0.122f}, HEAD, "cap");
    }, "headwear/beanie");
    add_piece(k, "opaque", "headwear", [](Builder& b) {
        b.ball({0.0f, 1.62f, -0.01f}, {0.12f, 0.135f, 0.125f}, HEAD, "scarf");
        b.box({0.0f, 1.45f, -0.06f}, {0.2f, 0.2f, 0.08f}, HEAD, "scarf");
    }, "headwear/headscarf");
    add_piece(k, "opaque", "held_item", [](Builder& b) {
        b.limb(HAND_R.x, HAND_R.z, 0.7f, 2.0f, 0.015f, 0.015f, FARM_R, "wood");
        b.box({HAND_R.x, 1.95f, HAND_R.z}, {0.6f, 0.4f, 0.02f}, FARM_R, "item");
    }, "held_item/sign");
    add_piece(k, "scissor", "held_item", [](Builder& b) {
        b.limb(HAND_R.x, HAND_R.z, 0.7f, 2.1f, 0.015f, 0.015f, FARM_R, "wood");
        b.box({HAND_R.x - 0.3f, 1.88f, HAND_R.z}, {0.56f, 0.38f, 0.01f}, FARM_R, "item");
    }, "held_item/flag");
    add_piece(k, "opaque", "throwable", [](Builder& b) { b.ball(HAND_R + glm::vec3(0, -0.05f, 0), glm::vec3(0.05f), FARM_R, "rock"); },
              "throwable/rock");
    add_piece(k, "opaque", "throwable", [](Builder& b) { b.box(HAND_R + glm::vec3(0, -0.05f, 0), {0.1f, 0.06f, 0.2f}, FARM_R, "brick"); },
              "throwable/brick");
    add_piece(k, "opaque", "throwable", [](Builder& b) {
        b.limb(HAND_R.x, HAND_R.z, 0.7f, 0.95f, 0.035f, 0.035f, FARM_R, "bottle");
    }, "throwable/bottle");
    add_piece(k, "opaque", "gear_shield", [](Builder& b) {
        b.box({0.26f, 0.98f, 0.2f}, {0.5f, 0.85f, 0.03f}, FARM_L, "gear_shield");
    }, "gear/shield");
    add_piece(k, "opaque", "gear_baton", [](Builder& b) {
        b.limb(HAND_R.x, HAND_R.z + 0.05f, 0.62f, 1.2f, 0.018f, 0.018f, FARM_R, "baton");
    }, "gear/baton");
    add_piece(k, "opaque", "gear_gun", [](Builder& b) {
        b.box(HAND_R + glm::vec3(0.0f, 0.02f, 0.25f), {0.05f, 0.06f, 0.62f}, FARM_R, "gunmetal");
        b.box(HAND_R + glm::vec3(0.0f, -0.04f, -0.08f), {0.05f, 0.1f, 0.24f}, FARM_R, "walnut");
    }, "gear/gun");
    add_piece(k, "opaque", "gear_helmet", [](Builder& b) {
        b.ball({0.0f, 1.64f, 0.0f}, {0.135f, 0.125f, 0.145f}, HEAD, "gear_helmet");
    }, "gear/helmet");
    add_piece(k, "opaque", "", [](Builder& b) { detail(b, false); });
    k.detail_piece = static_cast<int>(k.pieces.size()) - 1;
    k.slots = {{"face", {{"default", "none"}, {"hides", Json::object()}}},
               {"headwear", {{"default", "none"}, {"hides", Json::object()}}},
               {"held_item", {{"default", "none"}, {"hides", Json::object()}}},
               {"throwable", {{"default", "rock"}, {"hides", Json::object()}}}};
    const char* defaults[][2] = {{"top", "#6b4a3a"}, {"pants", "#2a2f3a"}, {"shoes", "#1a1a1a"},
                                 {"hair", "#1a1410"}, {"mask", "#111111"}, {"scarf", "#b22222"},
                                 {"cap", "#333333"}, {"item", "#f2f2e6"}};
    for (const auto& d : defaults) k.tints[d[0]] = {{"default", d[1]}};
    bake_clips(k, {"pole", "gs", "gb", "gsb", "gg"}, false);
    return k;
}

// ---------------------------------------------------------------------------------------------
// Manifest and textures

Json labels(std::initializer_list<const char*> opts) {
    Json j = Json::object();
    for (const char* o : opts) j[o] = o;
    return j;
}

Json manifest() {
    Json skins = Json::array();
    for (const std::string& s : SKINS) skins.push_back({{"id", s}});
    Json police = {
        {"id", "police"},
        {"slots",
         {{"armor", {{"labels", labels({"full", "vest"})}, {"optional", false}, {"default", "full"}}},
          {"helmet", {{"labels", labels({"on"})}, {"optional", true}, {"default", "on"}}},
          {"visor", {{"labels", labels({"down", "up"})}, {"optional", false}, {"default", "down"}}},
          {"face", {{"labels", labels({"balaclava"})}, {"optional", true}, {"default", "balaclava"}}},
          {"held_shield", {{"labels", labels({"rect", "round"})}, {"optional", true}, {"default", "rect"}}},
          {"weapon", {{"labels", labels({"baton", "shotgun"})}, {"optional", true}, {"default", "baton"}}}}},
        {"tints",
         {{"uniform", {{"default", "#1f2a40"}}},  {"pants", {{"default", "#1f2a40"}}},
          {"armor", {{"default", "#17191c"}}},    {"helmet", {{"default", "#141619"}}},
          {"accent", {{"default", "#2ec4b6"}}},   {"gloves", {{"default", "#0c0c0c"}}},
          {"balaclava", {{"default", "#0b0b0d"}}}, {"shield", {{"default", "#1c1e21"}}},
          {"boots", {{"default", "#0e0e0e"}}}}},
        {"skins", skins}};
    auto protester = [&](const char* id) {
        return Json{
            {"id", id},
            {"slots",
             {{"face", {{"labels", labels({"mask", "scarf", "balaclava"})}, {"optional", true}, {"default", "none"}}},
              {"headwear",
               {{"labels", labels({"cap", "beanie", "headscarf"})}, {"optional", true}, {"default", "none"}}},
              {"held_item", {{"labels", labels({"sign", "flag"})}, {"optional", true}, {"default", "none"}}},
              {"throwable", {{"labels", labels({"rock", "brick", "bottle"})}, {"optional", false}, {"default", "rock"}}}}},
            {"tints",
             {{"top", {{"default", "#6b4a3a"},
                       {"swatches", {"#3b4a5a", "#6b2e2e", "#2f4f3a", "#777777", "#c9b79c", "#1e1e1e", "#8a5a2b", "#d8d2c4"}}}},
              {"pants", {{"default", "#2a2f3a"}, {"swatches", {"#2a2f3a", "#3c3c3c", "#4a3b2a", "#1d2430", "#5b5e63"}}}},
              {"shoes", {{"default", "#1a1a1a"}, {"swatches", {"#1a1a1a", "#5a4632", "#e0e0e0"}}}},
              {"hair", {{"default", "#1a1410"}, {"swatches", {"#1a1410", "#3b2a1e", "#6b4a2e", "#2a2a2a"}}}},
              {"mask", {{"default", "#111111"}, {"swatches", {"#111111", "#e8e8e8", "#2b2b2b"}}}},
              {"scarf", {{"default", "#b22222"}, {"swatches", {"#b22222", "#2e8b57", "#000000", "#d2b48c"}}}},
              {"cap", {{"default", "#333333"}, {"swatches", {"#333333", "#1f3b73", "#7a1f1f", "#d9d9d9"}}}},
              {"item", {{"default", "#f2f2e6"}, {"swatches", {"#f2f2e6", "#ffd84a", "#e8e8e8", "#239f40"}}}}}},
            {"skins", skins}};
    };
    return {{"assets", {police, protester("protester_male"), protester("protester_female")}}};
}

// Layers side by side in one strip: albedo (plain, fabric) and the four skin tones.
zk::engine::Image strip(const std::vector<glm::vec3>& tones, float grain) {
    constexpr int S = 64;
    zk::engine::Image img(S * int(tones.size()), S);
    uint32_t seed = 12345u;
    for (size_t l = 0; l < tones.size(); l++) {
        for (int y = 0; y < S; y++) {
            for (int x = 0; x < S; x++) {
                seed = seed * 1664525u + 1013904223u;
                const float n = 1.0f - grain * float(seed >> 24) / 255.0f - (grain > 0 && (x + y) % 4 == 0 ? grain * 0.5f : 0);
                img.set_pixel(int(l) * S + x, y, glm::vec4(tones[l] * n, 1.0f));
            }
        }
    }
    return img;
}

bool write(const std::string& path, const std::string& text) {
    std::string err;
    if (zk::engine::write_file_atomic(path, text, &err)) return true;
    std::fprintf(stderr, "chars_gen: cannot write %s %s\n", path.c_str(), err.c_str());
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    const zk::engine::Args args(argc, argv);
    const std::filesystem::path root(args.value("out").value_or("."));
    const std::filesystem::path dir = root / "gen/chars";
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    std::filesystem::create_directories(root / "models", ec);
    bool ok = true;
    ok &= write((dir / "police.res").string(), zk::engine::dump_json(police().to_json()));
    ok &= write((dir / "protester_male.res").string(), zk::engine::dump_json(protester(false).to_json()));
    ok &= write((dir / "protester_female.res").string(), zk::engine::dump_json(protester(true).to_json()));
    ok &= write((root / "models/manifest.json").string(), zk::engine::dump_json(manifest(), 1));
    // Albedo layers: 0 plain, 1 fabric grain; skin layers: four tones (sRGB).
    zk::engine::Image fabric = strip({{1, 1, 1}, {1, 1, 1}}, 0.12f);
    for (int y = 0; y < 64; y++)
        for (int x = 0; x < 64; x++) fabric.set_pixel(x, y, glm::vec4(1.0f));  // layer 0 stays plain
    ok &= fabric.save_png((dir / "albedo.png").string());
    ok &= strip({{0.95f, 0.78f, 0.65f}, {0.85f, 0.63f, 0.49f}, {0.66f, 0.43f, 0.29f}, {0.42f, 0.27f, 0.19f}}, 0.04f)
              .save_png((dir / "skin.png").string());
    return ok ? 0 : 1;
}
