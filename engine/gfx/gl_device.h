#pragma once
// The OpenGL device: OpenGL 3.3 core on desktops, OpenGL ES 3.0 on phones. Needs a current GL
// context (made by the app) for its whole life. Shaders are written once in the subset both
// dialects share; the device prepends the matching #version line and precision block.
//
// NOTE: colour textures of targets hold their bottom row first (GL's convention); everything
// uploaded from images holds its top row first. Samplers of target pictures flip v.
#include <unordered_map>
#include <vector>

#include "engine/gfx/device.h"

namespace zk::engine {

class GlDevice : public Device {
public:
    GlDevice();
    ~GlDevice() override;
    GlDevice(const GlDevice&) = delete;
    GlDevice& operator=(const GlDevice&) = delete;

    bool is_null() const override { return false; }
    bool is_gles() const override { return _gles; }
    bool float_targets() const override { return _float_targets; }
    std::string adapter_name() const override { return _adapter; }

    TextureHandle create_texture(const TextureDesc& desc, const void* pixels) override;
    void update_texture(TextureHandle t, int x, int y, int layer, int w, int h, const void* pixels) override;
    void destroy_texture(TextureHandle t) override;
    BufferHandle create_buffer(BufferKind kind, size_t bytes, const void* data, bool dynamic) override;
    void update_buffer(BufferHandle b, size_t offset, size_t bytes, const void* data) override;
    void destroy_buffer(BufferHandle b) override;
    ProgramHandle create_program(const std::string& vs, const std::string& fs, std::string* error_log) override;
    void destroy_program(ProgramHandle p) override;
    int uniform_location(ProgramHandle p, const char* name) override;
    VertexArrayHandle create_vertex_array(const VertexArrayDesc& desc) override;
    void destroy_vertex_array(VertexArrayHandle v) override;
    TargetHandle create_target(const TargetDesc& desc) override;
    void resize_target(TargetHandle t, int w, int h) override;
    void destroy_target(TargetHandle t) override;
    TextureHandle target_texture(TargetHandle t) override;
    TextureHandle target_depth_texture(TargetHandle t) override;
    void begin_pass(const PassDesc& pass) override;
    void resolve_target(TargetHandle msaa_src, TargetHandle dst) override;
    void draw(const DrawCall& call) override;
    bool read_pixels(TargetHandle t, int x, int y, int w, int h, uint8_t* rgba) override;
    void begin_frame() override;
    void end_frame() override;

    bool has_timer_queries() const { return _timer_queries; }

private:
    struct Tex {
        uint32_t id = 0;
        TextureDesc desc;
    };
    struct Buf {
        uint32_t id = 0;
        uint32_t target = 0;
        size_t size = 0;
        bool dynamic = false;
    };
    struct Target {
        TargetDesc desc;
        uint32_t fbo = 0;
        TextureHandle color = 0;  // single-sampled colour texture
        TextureHandle depth = 0;  // depth texture (array when layers > 1)
        uint32_t color_rb = 0, depth_rb = 0;  // renderbuffers (multisampled or depth-only)
    };
    void build_target(Target& t);
    void free_target(Target& t);
    void apply_state(const PipelineState& s);
    void set_uniform(const UniformSlot& u);

    bool _gles = false;
    bool _timer_queries = false;
    bool _float_targets = true;
    std::string _adapter;
    uint32_t _next = 1;
    std::unordered_map<uint32_t, Tex> _tex;
    std::unordered_map<uint32_t, Buf> _buf;
    std::unordered_map<uint32_t, uint32_t> _prog;  // handle -> GL program
    std::unordered_map<uint32_t, uint32_t> _vao;   // handle -> GL vertex array
    std::unordered_map<uint32_t, Target> _targets;
    TargetHandle _bound_target = 0;
    int _bound_layer = 0;
    // Two timer queries used in turn, so reading last frame's never stalls.
    uint32_t _queries[2] = {0, 0};
    bool _query_pending[2] = {false, false};
    int _query_slot = 0;
};

}  // namespace zk::engine
