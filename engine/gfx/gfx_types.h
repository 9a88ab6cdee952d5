#pragma once
// Plain types shared by the rendering device, its two implementations and the renderer.
#include <array>
#include <cstddef>
#include <cstdint>

namespace zk::engine {

using TextureHandle = uint32_t;      // 0 = none
using BufferHandle = uint32_t;       // 0 = none
using ProgramHandle = uint32_t;      // 0 = none
using VertexArrayHandle = uint32_t;  // 0 = none
using TargetHandle = uint32_t;       // 0 = the window's framebuffer

enum class TextureFormat { RGBA8, R8, RGBA16F, Depth32F };
enum class TextureFilter { Nearest, Linear };

struct TextureDesc {
    int w = 1, h = 1;
    int layers = 1;            // 1: a 2D texture; above 1: a 2D texture array
    bool array = false;        // a 2D array even with one layer
    TextureFormat format = TextureFormat::RGBA8;
    TextureFilter filter = TextureFilter::Linear;
    bool mipmaps = false;
    bool repeat = false;
};

enum class BufferKind { Vertex, Index };

enum class AttribType { F32, U8Norm, U32, I32 };  // U32 and I32 reach the shader as integers, bit for bit

struct VertexAttrib {
    int location = 0;
    BufferHandle buffer = 0;
    int components = 4;
    AttribType type = AttribType::F32;
    int stride = 0;
    size_t offset = 0;
    int divisor = 0;  // 1: per instance
};

struct VertexArrayDesc {
    static constexpr int MAX_ATTRIBS = 16;
    VertexAttrib attribs[MAX_ATTRIBS];
    int count = 0;
    BufferHandle index_buffer = 0;  // 32-bit indices
    void add(const VertexAttrib& a) {
        if (count < MAX_ATTRIBS) attribs[count++] = a;
    }
};

enum class Primitive { Triangles, Lines, Points };
enum class BlendMode { None, Alpha, Additive, Premultiplied };
enum class CullMode { None, Back, Front };

struct PipelineState {
    BlendMode blend = BlendMode::None;
    bool depth_test = true;
    bool depth_write = true;
    CullMode cull = CullMode::Back;
    bool front_cw = true;  // the game's content is wound clockwise
    bool scissor = false;
    int sx = 0, sy = 0, sw = 0, sh = 0;  // scissor rectangle, pixels from the top-left
    bool color_write = true;
    float depth_bias = 0.0f;  // polygon offset (shadow maps)
    bool operator==(const PipelineState&) const = default;
};

struct TargetDesc {
    int w = 1, h = 1;
    TextureFormat color = TextureFormat::RGBA8;  // RGBA16F for the HDR scene target
    bool has_color = true;
    TextureFilter filter = TextureFilter::Linear;
    bool depth = true;
    bool depth_texture = false;  // depth sampled later (shadow maps)
    int layers = 1;              // depth texture array layers (shadow cascades)
    int samples = 1;             // 4: multisampled, resolve before sampling
};

struct PassDesc {
    TargetHandle target = 0;
    int layer = 0;  // layer of a layered depth target
    int x = 0, y = 0, w = 0, h = 0;  // viewport; 0 size = the whole target
    bool clear_color = false;
    float color[4] = {0, 0, 0, 1};
    bool clear_depth = false;
};

struct TextureBinding {
    TextureHandle handle = 0;
    bool array = false;
};

// Where a draw lands, for the frame's draw counts: the main 3D view, each shadow cascade of its
// sun, off-screen pictures (3D sub-views, interface pictures), the post chain, the interface.
enum class DrawPass : uint8_t { Main, Cascade0, Cascade1, Offscreen, Post, Interface, COUNT };
// What a draw shows, for the frame's draw counts; whoever owns an instance sets it.
enum class DrawTag : uint8_t { Other, Characters, CityChunks, Props, Effects, Interface, Sky, COUNT };

struct FrameStats {
    static constexpr size_t PASSES = static_cast<size_t>(DrawPass::COUNT);
    static constexpr size_t TAGS = static_cast<size_t>(DrawTag::COUNT);
    int draw_calls = 0;
    int64_t primitives = 0;
    int objects = 0;
    double gpu_ms = -1.0;  // last measured GPU time of a frame; negative when not measured
    std::array<std::array<int, TAGS>, PASSES> calls{};  // draw calls by pass and tag
    int calls_of(DrawPass p, DrawTag t) const { return calls[static_cast<size_t>(p)][static_cast<size_t>(t)]; }
    void clear_counts() {
        draw_calls = 0;
        primitives = 0;
        objects = 0;
        calls = {};
    }
};

}  // namespace zk::engine
