/*
 * Declares a device that can stand wherever a Device is expected and be questioned afterwards
 * through its probes. Create calls return fresh nonzero handles, draw and begin_pass add to the
 * frame's record, and begin_frame starts that record anew, so a test reads draws and passes before
 * the next frame begins.
 */
#pragma once
// The device of headless runs and logic tests: accepts everything, draws nothing, counts draws.
#include <unordered_map>
#include <vector>

#include "engine/gfx/device.h"

namespace zk::engine {

class NullDevice : public Device {
public:
    // PostChain checks this so that locations of -1 do not drop its uniform slots here.
    bool is_null() const override { return true; }
    std::string adapter_name() const override { return "null"; }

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
    // Colour and depth share one handle, so a test cannot tell them apart by it; an unknown target
    // gives 0.
    TextureHandle target_depth_texture(TargetHandle t) override { return target_texture(t); }
    void begin_pass(const PassDesc& pass) override;
    void resolve_target(TargetHandle msaa_src, TargetHandle dst) override;
    void draw(const DrawCall& call) override;
    bool read_pixels(TargetHandle t, int x, int y, int w, int h, uint8_t* rgba) override;

    // Test probes.
    int programs_created() const { return _programs; }
    int texture_uploads() const { return _tex_uploads; }
    int live_textures() const { return static_cast<int>(_live_tex.size()); }
    int live_targets() const { return static_cast<int>(_target_tex.size()); }
    int passes() const { return _passes; }
    const std::vector<DrawCall>& draws() const { return _draws; }  // of this frame, uniforms not kept
    void begin_frame() override;

private:
    // Starts at 1, as callers take handle 0 for no object.
    uint32_t _next = 1;
    // _passes is reset by begin_frame; the other two count over the device's life.
    int _programs = 0, _tex_uploads = 0, _passes = 0;
    // Used as a set: the value is 1 and never read.
    std::unordered_map<uint32_t, int> _live_tex;
    std::unordered_map<uint32_t, uint32_t> _target_tex;
    std::vector<DrawCall> _draws;
};

}  // namespace zk::engine
