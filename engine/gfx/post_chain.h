#pragma once
// The post chain between the scene picture and the output: ambient occlusion from the depth
// picture, glow (a bright pass, four halvings and the way back up), then one final pass that
// applies exposure, occlusion, tone mapping, glow and colour adjustment. Which parts run follows
// the environment; the reduced path never draws occlusion.
#include <array>
#include <map>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/gfx/device.h"
#include "engine/gfx/render_world.h"

namespace zk::engine {

class PostChain {
public:
    static constexpr int LEVELS = 5;  // glow halvings: 1/2 ... 1/32

    PostChain(Device& dev, bool full_path);
    ~PostChain();
    PostChain(const PostChain&) = delete;
    PostChain& operator=(const PostChain&) = delete;

    struct Input {
        TextureHandle scene = 0;  // the scene picture (linear HDR on the full path)
        TextureHandle depth = 0;  // its depth picture; 0: no occlusion
        int w = 0, h = 0;         // its size
        glm::mat4 projection{1.0f};
    };
    // Draws `in` through the chain into the output pass `out` (a target and its viewport).
    void run(const Input& in, const PassDesc& out, const Environment* env, VertexArrayHandle full_screen);

    // Passes drawn by the last run (the final pass included).
    int last_passes() const { return _last_passes; }
    // Programs that did not compile (each logged once).
    int failures() const { return _failures; }

private:
    enum Pass { BRIGHT, DOWN, UP, SSAO, FINAL, PASS_COUNT };
    enum Slot { S_SCENE, S_EXTRA, S_OCCL, S_TEXEL, S_P0, S_P1, S_INV_PROJ, S_TONEMAP, S_EXPOSURE, S_WHITE, S_SRGB, S_COUNT };
    struct Program {
        ProgramHandle handle = 0;
        std::array<int, S_COUNT> loc{};
    };
    struct Buffers {
        int w = 0, h = 0;
        std::array<TargetHandle, LEVELS> down{};  // bright pass, then each halving
        std::array<TargetHandle, LEVELS - 1> up{};  // the way back up, level by level
        TargetHandle occl = 0;
    };

    Program& program(Pass p);
    void ensure(int w, int h, bool glow, bool occl);
    void release();
    // One full-screen draw of pass `p` into `target` (w x h) reading textures t0..t2.
    void draw(Pass p, TargetHandle target, int w, int h, TextureHandle t0, TextureHandle t1, TextureHandle t2,
              const glm::vec2& texel, const glm::vec4& p0, const glm::vec4& p1, VertexArrayHandle vao,
              const PassDesc* out = nullptr);

    Device& _dev;
    bool _full;
    std::array<Program, PASS_COUNT> _programs{};
    std::array<bool, PASS_COUNT> _made{};
    Buffers _buf;
    std::array<UniformValue, S_COUNT> _vals;
    std::vector<UniformSlot> _slots;
    int _last_passes = 0;
    int _failures = 0;
};

}  // namespace zk::engine
