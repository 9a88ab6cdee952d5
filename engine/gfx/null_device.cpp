/*
 * Hands out handles from one counter and records just enough for tests to query. Textures and
 * targets are tracked while alive; draws and passes gather until begin_frame empties them, while
 * the program and upload counts keep growing.
 */
#include "engine/gfx/null_device.h"

#include <cstring>

namespace zk::engine {

TextureHandle NullDevice::create_texture(const TextureDesc&, const void* pixels) {
    // A texture created without pixels is no upload; update_texture counts whatever it is given.
    if (pixels) _tex_uploads++;
    uint32_t h = _next++;
    _live_tex[h] = 1;
    return h;
}

void NullDevice::update_texture(TextureHandle, int, int, int, int, int, const void*) { _tex_uploads++; }
void NullDevice::destroy_texture(TextureHandle t) { _live_tex.erase(t); }
BufferHandle NullDevice::create_buffer(BufferKind, size_t, const void*, bool) { return _next++; }
void NullDevice::update_buffer(BufferHandle, size_t, size_t, const void*) {}
void NullDevice::destroy_buffer(BufferHandle) {}

ProgramHandle NullDevice::create_program(const std::string&, const std::string&, std::string*) {
    _programs++;
    return _next++;
}

void NullDevice::destroy_program(ProgramHandle) {}
int NullDevice::uniform_location(ProgramHandle, const char*) { return -1; }
VertexArrayHandle NullDevice::create_vertex_array(const VertexArrayDesc&) { return _next++; }
void NullDevice::destroy_vertex_array(VertexArrayHandle) {}

TargetHandle NullDevice::create_target(const TargetDesc&) {
    uint32_t t = _next++;
    // A target takes two numbers: if it gets 7, its picture is texture 8, which live_textures does
    // not count.
    _target_tex[t] = _next++;
    return t;
}

void NullDevice::resize_target(TargetHandle, int, int) {}
void NullDevice::destroy_target(TargetHandle t) { _target_tex.erase(t); }

TextureHandle NullDevice::target_texture(TargetHandle t) {
    auto it = _target_tex.find(t);
    return it == _target_tex.end() ? 0 : it->second;
}

void NullDevice::begin_pass(const PassDesc&) { _passes++; }
void NullDevice::resolve_target(TargetHandle, TargetHandle) {}

void NullDevice::draw(const DrawCall& call) {
    count_draw(call);
    DrawCall kept = call;
    // Uniform slots carry pointers to the caller's values, which PostChain overwrites in its next
    // pass, so the record drops them.
    kept.uniforms = {};
    _draws.push_back(kept);
}

bool NullDevice::read_pixels(TargetHandle, int, int, int w, int h, uint8_t* rgba) {
    // Callers that ignore the false result still get zeros: 2 x 3 pixels clear 24 bytes.
    if (w > 0 && h > 0) std::memset(rgba, 0, static_cast<size_t>(w) * h * 4);
    return false;
}

void NullDevice::begin_frame() {
    Device::begin_frame();
    _draws.clear();
    _passes = 0;
}

}  // namespace zk::engine
