#pragma once
// The rendering device: the only door to the GPU. GlDevice draws through OpenGL 3.3 core or
// OpenGL ES 3.0; NullDevice accepts everything and only counts, for headless runs and tests.
#include <cstdint>
#include <span>
#include <string>

#include "engine/gfx/gfx_types.h"
#include "engine/gfx/uniform_value.h"

namespace zk::engine {

struct UniformSlot {
    int location = -1;
    const UniformValue* value = nullptr;  // textures are bound by the caller as TextureBinding units
    int sampler_unit = -1;                // >= 0: the uniform is a sampler on this unit
};

struct DrawCall {
    static constexpr int MAX_TEXTURES = 12;
    ProgramHandle program = 0;
    VertexArrayHandle vao = 0;
    Primitive primitive = Primitive::Triangles;
    bool indexed = true;
    int count = 0;         // indices (indexed) or vertices
    int first = 0;         // first index or vertex
    int instances = 1;     // 1: not instanced
    DrawPass pass = DrawPass::Main;  // counted only
    DrawTag tag = DrawTag::Other;    // counted only
    PipelineState state;
    TextureBinding textures[MAX_TEXTURES];
    std::span<const UniformSlot> uniforms;
};

class Device {
public:
    Device();
    virtual ~Device();
    Device(const Device&) = delete;
    Device& operator=(const Device&) = delete;
    // False once a device is destroyed: resources made on it skip their own release then.
    static bool alive(const Device* d);

    virtual bool is_null() const = 0;
    virtual bool is_gles() const { return false; }
    // Whether RGBA16F targets can be drawn into (the full path's HDR picture; 8-bit otherwise).
    virtual bool float_targets() const { return true; }
    // "OpenGL 4.5 (Core Profile) Mesa ..." or "null"; the adapter name for the device log.
    virtual std::string adapter_name() const = 0;

    virtual TextureHandle create_texture(const TextureDesc& desc, const void* pixels) = 0;
    // Rows are tight and top row first; layer is the array layer (0 for 2D).
    virtual void update_texture(TextureHandle t, int x, int y, int layer, int w, int h, const void* pixels) = 0;
    virtual void destroy_texture(TextureHandle t) = 0;

    virtual BufferHandle create_buffer(BufferKind kind, size_t bytes, const void* data, bool dynamic) = 0;
    // Grows the buffer (keeping nothing beyond what is written) when offset + bytes exceeds it.
    virtual void update_buffer(BufferHandle b, size_t offset, size_t bytes, const void* data) = 0;
    virtual void destroy_buffer(BufferHandle b) = 0;

    // Sources come without a #version line: the device prepends the one it runs and a
    // precision block, so one text compiles on desktop GL and GL ES. Returns 0 on failure
    // with the compiler's log in error_log.
    virtual ProgramHandle create_program(const std::string& vs, const std::string& fs, std::string* error_log) = 0;
    virtual void destroy_program(ProgramHandle p) = 0;
    virtual int uniform_location(ProgramHandle p, const char* name) = 0;

    virtual VertexArrayHandle create_vertex_array(const VertexArrayDesc& desc) = 0;
    virtual void destroy_vertex_array(VertexArrayHandle v) = 0;

    virtual TargetHandle create_target(const TargetDesc& desc) = 0;
    virtual void resize_target(TargetHandle t, int w, int h) = 0;
    virtual void destroy_target(TargetHandle t) = 0;
    // The colour texture of a single-sampled target (its depth texture when it has no colour).
    virtual TextureHandle target_texture(TargetHandle t) = 0;
    // The depth picture of a target made with a depth texture beside its colour; 0 otherwise.
    virtual TextureHandle target_depth_texture(TargetHandle) { return 0; }

    virtual void begin_pass(const PassDesc& pass) = 0;
    virtual void resolve_target(TargetHandle msaa_src, TargetHandle dst) = 0;
    virtual void draw(const DrawCall& call) = 0;
    // Reads RGBA8 pixels, top row first; target 0 is the window's framebuffer.
    virtual bool read_pixels(TargetHandle t, int x, int y, int w, int h, uint8_t* rgba) = 0;

    // Frame bracket: counters reset at begin_frame; GPU time is measured where timer queries exist.
    virtual void begin_frame() {
        _last = _stats;
        _stats.clear_counts();
    }
    virtual void end_frame() {}
    FrameStats& stats() { return _stats; }
    // The counts of the last finished frame (stats() holds the frame being drawn).
    const FrameStats& last_frame() const { return _last; }
    const FrameStats& stats() const { return _stats; }
    // Counted by the renderer: one per drawn object (mesh instance or multi-mesh) per frame.
    void count_object() { _stats.objects++; }

    // The device the app runs on (the GL device in a window, a NullDevice headless); nullptr
    // before the app has made one. Canvas and renderer code reach it here.
    static Device* current();
    static void set_current(Device* d);

    // The window's framebuffer size, set by the app.
    void set_window_size(int w, int h) {
        _win_w = w;
        _win_h = h;
    }
    int window_w() const { return _win_w; }
    int window_h() const { return _win_h; }

protected:
    void count_draw(const DrawCall& c);
    FrameStats _stats, _last;
    int _win_w = 0, _win_h = 0;
};

}  // namespace zk::engine
