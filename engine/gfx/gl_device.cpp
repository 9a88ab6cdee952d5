/*
 * Turns the device's handle-based calls into OpenGL, on desktop GL or GL ES as detected at
 * construction. Handles come from one shared counter and index maps of GL objects, so an unknown
 * or destroyed handle makes a call return early or go on without that object. A frame runs
 * begin_frame, begin_pass to bind a target, the draws, then end_frame. begin_pass records the
 * bound target, which apply_state needs later to flip scissor rectangles. Building, resolving and
 * reading targets also change the framebuffer binding, so a pass has to be begun again before
 * drawing continues.
 */
#include "engine/gfx/gl_device.h"

#include <epoxy/gl.h>

#include <cstring>

#include "engine/core/log.h"

namespace zk::engine {

namespace {

struct FormatGl {
    GLenum internal, format, type;
    int bytes;
};

// The internal format sizes the storage; format and type describe the pixels the caller passes in.
// RGBA8 leaves the switch and shares the final return.
FormatGl gl_format(TextureFormat f) {
    switch (f) {
        case TextureFormat::R8: return {GL_R8, GL_RED, GL_UNSIGNED_BYTE, 1};
        case TextureFormat::RGBA16F: return {GL_RGBA16F, GL_RGBA, GL_HALF_FLOAT, 8};
        case TextureFormat::Depth32F: return {GL_DEPTH_COMPONENT32F, GL_DEPTH_COMPONENT, GL_FLOAT, 4};
        case TextureFormat::RGBA8: break;
    }
    return {GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE, 4};
}

// A one-layer texture with the array flag set still counts as an array. Creation, upload and
// drawing share this test because a GL texture keeps the target it was first bound to.
bool is_array(const TextureDesc& d) { return d.array || d.layers > 1; }

// Returns 0 on failure and appends the compiler's text to log, prefixed with the stage, so earlier
// contents of log survive. Text beyond the 4096-byte buffer is cut off.
GLuint compile(GLenum kind, const std::string& src, std::string* log) {
    GLuint s = glCreateShader(kind);
    const char* p = src.c_str();
    glShaderSource(s, 1, &p, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char buf[4096];
        GLsizei n = 0;
        glGetShaderInfoLog(s, sizeof buf, &n, buf);
        if (log) *log += std::string(kind == GL_VERTEX_SHADER ? "vertex: " : "fragment: ") + std::string(buf, n);
        glDeleteShader(s);
        return 0;
    }
    return s;
}

}  // namespace

// Queries GL throughout, so a context has to be current on the calling thread before a GlDevice is
// made.
GlDevice::GlDevice() {
    _gles = !epoxy_is_desktop_gl();
    const char* ver = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    const char* ren = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    _adapter = std::string(ren ? ren : "?") + " / " + (ver ? ver : "?");
    _timer_queries = !_gles || epoxy_has_gl_extension("GL_EXT_disjoint_timer_query");
    // OpenGL ES 3.0 renders into half-float pictures only with an extension.
    _float_targets = !_gles || epoxy_has_gl_extension("GL_EXT_color_buffer_float") ||
                     epoxy_has_gl_extension("GL_EXT_color_buffer_half_float");
    if (_timer_queries && !_gles) glGenQueries(2, _queries);
    else _timer_queries = false;  // the ES extension names differ; measured on desktop only
    // Rows are tightly packed in both directions. An R8 picture 5 pixels wide has 5-byte rows,
    // while GL's default alignment of 4 would step 8 bytes per row and shear the image.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    log_line("DEVICE", strf("gl=\"%s\" gles=%d timer=%d float_targets=%d", _adapter.c_str(), _gles ? 1 : 0,
                            _timer_queries ? 1 : 0, _float_targets ? 1 : 0));
}

// Targets go first: free_target releases their textures through destroy_texture, which also takes
// them out of _tex, so the texture loop after it does not meet them again. The GL context still
// has to be current here.
GlDevice::~GlDevice() {
    for (auto& [h, t] : _targets) free_target(t);
    for (auto& [h, t] : _tex) glDeleteTextures(1, &t.id);
    for (auto& [h, b] : _buf) glDeleteBuffers(1, &b.id);
    for (auto& [h, p] : _prog) glDeleteProgram(p);
    for (auto& [h, v] : _vao) glDeleteVertexArrays(1, &v);
    if (_queries[0]) glDeleteQueries(2, _queries);
    if (Device::current() == this) Device::set_current(nullptr);
}

// ---------------------------------------------------------------------------------------------
// Textures

TextureHandle GlDevice::create_texture(const TextureDesc& desc, const void* pixels) {
    Tex t;
    t.desc = desc;
    // Sizes are clamped in the stored copy, so the bounds test in update_texture works with the
    // size that was really allocated.
    if (t.desc.w < 1) t.desc.w = 1;
    if (t.desc.h < 1) t.desc.h = 1;
    if (t.desc.layers < 1) t.desc.layers = 1;
    const GLenum target = is_array(t.desc) ? GL_TEXTURE_2D_ARRAY : GL_TEXTURE_2D;
    const FormatGl f = gl_format(t.desc.format);
    glGenTextures(1, &t.id);
    glBindTexture(target, t.id);
    if (target == GL_TEXTURE_2D_ARRAY)
        glTexImage3D(target, 0, f.internal, t.desc.w, t.desc.h, t.desc.layers, 0, f.format, f.type, pixels);
    else
        glTexImage2D(target, 0, f.internal, t.desc.w, t.desc.h, 0, f.format, f.type, pixels);
    const bool depth = t.desc.format == TextureFormat::Depth32F;
    // Depth textures are always sampled with nearest filtering and without mipmaps, whatever the
    // description asks for.
    const bool lin = t.desc.filter == TextureFilter::Linear && !depth;
    const bool mips = t.desc.mipmaps && !depth;
    glTexParameteri(target, GL_TEXTURE_MAG_FILTER, lin ? GL_LINEAR : GL_NEAREST);
    glTexParameteri(target, GL_TEXTURE_MIN_FILTER,
                    mips ? (lin ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_NEAREST) : (lin ? GL_LINEAR : GL_NEAREST));
    const GLint wrap = t.desc.repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(target, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(target, GL_TEXTURE_WRAP_T, wrap);
    // With null pixels the storage is allocated but there is nothing to reduce yet; update_texture
    // builds the smaller levels once data arrives.
    if (mips && pixels) glGenerateMipmap(target);
    glBindTexture(target, 0);
    const uint32_t h = _next++;
    _tex[h] = t;
    return h;
}

// A rectangle that crosses an edge is dropped whole, not clipped: on a 64-pixel-wide texture, x =
// 60 with w = 8 reaches 68 and nothing is written.
void GlDevice::update_texture(TextureHandle h, int x, int y, int layer, int w, int hgt, const void* pixels) {
    auto it = _tex.find(h);
    if (it == _tex.end() || !pixels || w <= 0 || hgt <= 0) return;
    const Tex& t = it->second;
    // Outside writes are refused rather than left to the driver.
    if (x < 0 || y < 0 || x + w > t.desc.w || y + hgt > t.desc.h || layer < 0 || layer >= t.desc.layers) return;
    const FormatGl f = gl_format(t.desc.format);
    const GLenum target = is_array(t.desc) ? GL_TEXTURE_2D_ARRAY : GL_TEXTURE_2D;
    glBindTexture(target, t.id);
    if (target == GL_TEXTURE_2D_ARRAY)
        glTexSubImage3D(target, 0, x, y, layer, w, hgt, 1, f.format, f.type, pixels);
    else
        glTexSubImage2D(target, 0, x, y, w, hgt, f.format, f.type, pixels);
    // The smaller levels are rebuilt from level 0 after each upload, however small, so many little
    // updates to a mipmapped texture cost a full rebuild apiece.
    if (t.desc.mipmaps) glGenerateMipmap(target);
    glBindTexture(target, 0);
}

void GlDevice::destroy_texture(TextureHandle h) {
    auto it = _tex.find(h);
    if (it == _tex.end()) return;
    glDeleteTextures(1, &it->second.id);
    _tex.erase(it);
}

// ---------------------------------------------------------------------------------------------
// Buffers

BufferHandle GlDevice::create_buffer(BufferKind kind, size_t bytes, const void* data, bool dynamic) {
    Buf b;
    b.target = kind == BufferKind::Index ? GL_ELEMENT_ARRAY_BUFFER : GL_ARRAY_BUFFER;
    b.size = bytes;
    b.dynamic = dynamic;
    glGenBuffers(1, &b.id);
    // Element buffers bind to the vertex array in use: keep none bound while filling.
    glBindVertexArray(0);
    glBindBuffer(b.target, b.id);
    glBufferData(b.target, static_cast<GLsizeiptr>(bytes), data, dynamic ? GL_DYNAMIC_DRAW : GL_STATIC_DRAW);
    glBindBuffer(b.target, 0);
    const uint32_t h = _next++;
    _buf[h] = b;
    return h;
}

void GlDevice::update_buffer(BufferHandle h, size_t offset, size_t bytes, const void* data) {
    auto it = _buf.find(h);
    if (it == _buf.end() || bytes == 0 || !data) return;
    Buf& b = it->second;
    // Binding an index buffer while a vertex array is bound would replace that array's own index
    // buffer.
    glBindVertexArray(0);
    glBindBuffer(b.target, b.id);
    // Growing reallocates the storage under the same GL name, so vertex arrays built on the buffer
    // stay valid, but the earlier contents are lost. With 1000 bytes allocated, writing 200 at
    // offset 900 makes the size 1100 and leaves bytes 0 to 899 undefined. Callers that grow a
    // buffer have to write it again from the start. It does not shrink.
    if (offset + bytes > b.size) {
        b.size = offset + bytes;
        glBufferData(b.target, static_cast<GLsizeiptr>(b.size), nullptr, b.dynamic ? GL_DYNAMIC_DRAW : GL_STATIC_DRAW);
    }
    glBufferSubData(b.target, static_cast<GLintptr>(offset), static_cast<GLsizeiptr>(bytes), data);
    glBindBuffer(b.target, 0);
}

void GlDevice::destroy_buffer(BufferHandle h) {
    auto it = _buf.find(h);
    if (it == _buf.end()) return;
    glDeleteBuffers(1, &it->second.id);
    _buf.erase(it);
}

// ---------------------------------------------------------------------------------------------
// Programs

ProgramHandle GlDevice::create_program(const std::string& vs, const std::string& fs, std::string* error_log) {
    // GLSL requires #version ahead of everything but comments and white space, so this head goes
    // in front of both sources. ES has no default float precision in fragment shaders, hence the
    // precision lines; ZK_GLES lets a shader tell the two apart.
    const std::string head = _gles ? "#version 300 es\nprecision highp float;\nprecision highp int;\n"
                                     "precision highp sampler2DArray;\n#define ZK_GLES 1\n"
                                   : "#version 330 core\n";
    GLuint v = compile(GL_VERTEX_SHADER, head + vs, error_log);
    if (!v) return 0;
    GLuint f = compile(GL_FRAGMENT_SHADER, head + fs, error_log);
    if (!f) {
        glDeleteShader(v);
        return 0;
    }
    GLuint p = glCreateProgram();
    glAttachShader(p, v);
    glAttachShader(p, f);
    glLinkProgram(p);
    // GL only marks the shaders for deletion while they are attached; they go away together with
    // the program. Deleting them here covers the link failure path as well.
    glDeleteShader(v);
    glDeleteShader(f);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        char buf[4096];
        GLsizei n = 0;
        glGetProgramInfoLog(p, sizeof buf, &n, buf);
        if (error_log) *error_log += "link: " + std::string(buf, n);
        glDeleteProgram(p);
        return 0;
    }
    const uint32_t h = _next++;
    _prog[h] = p;
    return h;
}

void GlDevice::destroy_program(ProgramHandle h) {
    auto it = _prog.find(h);
    if (it == _prog.end()) return;
    glDeleteProgram(it->second);
    _prog.erase(it);
}

// Returns -1 for an unknown program as well as for a name the linker dropped or never saw;
// set_uniform skips such locations.
int GlDevice::uniform_location(ProgramHandle h, const char* name) {
    auto it = _prog.find(h);
    if (it == _prog.end()) return -1;
    return glGetUniformLocation(it->second, name);
}

// ---------------------------------------------------------------------------------------------
// Vertex arrays

VertexArrayHandle GlDevice::create_vertex_array(const VertexArrayDesc& desc) {
    GLuint vao = 0;
    glGenVertexArrays(1, &vao);
    glBindVertexArray(vao);
    for (int i = 0; i < desc.count; i++) {
        const VertexAttrib& a = desc.attribs[i];
        auto bit = _buf.find(a.buffer);
        // An attribute whose buffer is unknown stays disabled, and the shader then reads a
        // constant value for it.
        if (bit == _buf.end()) continue;
        // The pointer calls below capture whichever buffer is bound to GL_ARRAY_BUFFER at that
        // moment, so this bind has to precede them. With a buffer bound, the pointer argument is
        // read as a byte offset into it.
        glBindBuffer(GL_ARRAY_BUFFER, bit->second.id);
        glEnableVertexAttribArray(static_cast<GLuint>(a.location));
        const void* off = reinterpret_cast<const void*>(a.offset);
        switch (a.type) {
            // Integer channels go through the integer path: their bits reach the shader unchanged.
            case AttribType::U32:
                glVertexAttribIPointer(a.location, a.components, GL_UNSIGNED_INT, a.stride, off);
                break;
            case AttribType::I32: glVertexAttribIPointer(a.location, a.components, GL_INT, a.stride, off); break;
            case AttribType::U8Norm:
                // GL_TRUE normalises: a byte of 255 reaches the shader as 1.0 and 51 as 0.2.
                glVertexAttribPointer(a.location, a.components, GL_UNSIGNED_BYTE, GL_TRUE, a.stride, off);
                break;
            case AttribType::F32:
                glVertexAttribPointer(a.location, a.components, GL_FLOAT, GL_FALSE, a.stride, off);
                break;
        }
        glVertexAttribDivisor(static_cast<GLuint>(a.location), static_cast<GLuint>(a.divisor));
    }
    auto ib = _buf.find(desc.index_buffer);
    // The index buffer binding is part of the vertex array, so it is made while the array is bound
    // and left in place until the array is unbound.
    if (ib != _buf.end()) glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ib->second.id);
    glBindVertexArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    const uint32_t h = _next++;
    _vao[h] = vao;
    return h;
}

void GlDevice::destroy_vertex_array(VertexArrayHandle h) {
    auto it = _vao.find(h);
    if (it == _vao.end()) return;
    glDeleteVertexArrays(1, &it->second);
    _vao.erase(it);
}

// ---------------------------------------------------------------------------------------------
// Targets

void GlDevice::build_target(Target& t) {
    TargetDesc& d = t.desc;
    if (d.w < 1) d.w = 1;
    if (d.h < 1) d.h = 1;
    if (d.layers < 1) d.layers = 1;
    glGenFramebuffers(1, &t.fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
    const FormatGl cf = gl_format(d.color);
    // Multisampled targets use renderbuffers, which cannot be sampled, so t.color and t.depth stay
    // 0 and the picture has to go through resolve_target first. The depth_texture and layers
    // settings have no effect in this branch.
    if (d.samples > 1) {
        if (d.has_color) {
            glGenRenderbuffers(1, &t.color_rb);
            glBindRenderbuffer(GL_RENDERBUFFER, t.color_rb);
            glRenderbufferStorageMultisample(GL_RENDERBUFFER, d.samples, cf.internal, d.w, d.h);
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, t.color_rb);
        }
        if (d.depth) {
            glGenRenderbuffers(1, &t.depth_rb);
            glBindRenderbuffer(GL_RENDERBUFFER, t.depth_rb);
            glRenderbufferStorageMultisample(GL_RENDERBUFFER, d.samples, GL_DEPTH_COMPONENT24, d.w, d.h);
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, t.depth_rb);
        }
    } else {
        if (d.has_color) {
            TextureDesc td;
            td.w = d.w;
            td.h = d.h;
            td.format = d.color;
            td.filter = d.filter;
            // The attachment is registered as an ordinary texture, so target_texture can hand out
            // its handle and draw can bind it like any other.
            t.color = create_texture(td, nullptr);
            glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, _tex[t.color].id, 0);
        }
        if (d.depth && d.depth_texture) {
            TextureDesc td;
            td.w = d.w;
            td.h = d.h;
            td.layers = d.layers;
            td.array = d.layers > 1;
            td.format = TextureFormat::Depth32F;
            td.filter = TextureFilter::Nearest;
            t.depth = create_texture(td, nullptr);
            if (td.array)
                glFramebufferTextureLayer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, _tex[t.depth].id, 0, 0);
            else
                glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, _tex[t.depth].id, 0);
        } else if (d.depth) {
            glGenRenderbuffers(1, &t.depth_rb);
            glBindRenderbuffer(GL_RENDERBUFFER, t.depth_rb);
            glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, d.w, d.h);
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, t.depth_rb);
        }
    }
    // A depth-only framebuffer must name no colour buffer for drawing or reading, or desktop GL
    // 3.3 may report it incomplete. The setting belongs to the framebuffer, so once is enough.
    if (!d.has_color) {
        const GLenum none = GL_NONE;
        glDrawBuffers(1, &none);
        glReadBuffer(GL_NONE);
    }
    // An incomplete target is logged and kept; its handle remains usable for resizing or
    // destroying.
    const GLenum st = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    if (st != GL_FRAMEBUFFER_COMPLETE) log_line("DEVICE", strf("target_incomplete status=0x%x w=%d h=%d", st, d.w, d.h));
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // Keeps the record in step with the bind above. After creating or resizing a target, drawing
    // goes to the window until the next begin_pass.
    _bound_target = 0;
}

void GlDevice::free_target(Target& t) {
    if (t.fbo) glDeleteFramebuffers(1, &t.fbo);
    if (t.color_rb) glDeleteRenderbuffers(1, &t.color_rb);
    if (t.depth_rb) glDeleteRenderbuffers(1, &t.depth_rb);
    if (t.color) destroy_texture(t.color);
    if (t.depth) destroy_texture(t.depth);
    // Clearing the names lets build_target fill the struct again and makes a second free harmless.
    t.fbo = t.color_rb = t.depth_rb = 0;
    t.color = t.depth = 0;
}

TargetHandle GlDevice::create_target(const TargetDesc& desc) {
    Target t;
    t.desc = desc;
    build_target(t);
    const uint32_t h = _next++;
    _targets[h] = t;
    return h;
}

// The target handle survives, but its textures are destroyed and made anew under new handles.
// Callers have to ask target_texture again after a size change. An unchanged size returns early
// and keeps both the picture and the handles.
void GlDevice::resize_target(TargetHandle h, int w, int hgt) {
    auto it = _targets.find(h);
    if (it == _targets.end()) return;
    if (it->second.desc.w == w && it->second.desc.h == hgt) return;
    free_target(it->second);
    it->second.desc.w = w;
    it->second.desc.h = hgt;
    build_target(it->second);
}

void GlDevice::destroy_target(TargetHandle h) {
    auto it = _targets.find(h);
    if (it == _targets.end()) return;
    free_target(it->second);
    _targets.erase(it);
    if (_bound_target == h) _bound_target = 0;
}

// Gives 0 for a multisampled target, which owns no textures.
TextureHandle GlDevice::target_texture(TargetHandle h) {
    auto it = _targets.find(h);
    if (it == _targets.end()) return 0;
    return it->second.color ? it->second.color : it->second.depth;
}

// A depth-only target answers 0 here because target_texture already returns its depth.
TextureHandle GlDevice::target_depth_texture(TargetHandle h) {
    auto it = _targets.find(h);
    if (it == _targets.end() || !it->second.color || it->second.desc.layers > 1) return 0;
    return it->second.depth;
}

// An unknown target falls back to framebuffer 0 with the window's size, the same path that handle
// 0 takes.
void GlDevice::begin_pass(const PassDesc& pass) {
    int w = _win_w, h = _win_h;
    GLuint fbo = 0;
    auto it = _targets.find(pass.target);
    if (it != _targets.end()) {
        fbo = it->second.fbo;
        w = it->second.desc.w;
        h = it->second.desc.h;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    if (it != _targets.end() && it->second.desc.layers > 1 && it->second.depth) {
        // One framebuffer serves all layers of a depth array: the requested layer is attached
        // again at each pass, before any clear, so the clear touches that layer alone.
        glFramebufferTextureLayer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, _tex[it->second.depth].id, 0, pass.layer);
    }
    _bound_target = pass.target;
    _bound_layer = pass.layer;
    // The viewport goes to GL unflipped, so its y counts from the bottom edge, unlike scissor
    // rectangles.
    if (pass.w > 0 && pass.h > 0) glViewport(pass.x, pass.y, pass.w, pass.h);
    else glViewport(0, 0, w, h);
    // glClear obeys the scissor test and the write masks, which the previous draw may have left
    // restricted. They are opened here for the buffers being cleared, and apply_state sets them
    // again for the next draw.
    glDisable(GL_SCISSOR_TEST);
    GLbitfield bits = 0;
    if (pass.clear_color) {
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        glClearColor(pass.color[0], pass.color[1], pass.color[2], pass.color[3]);
        bits |= GL_COLOR_BUFFER_BIT;
    }
    if (pass.clear_depth) {
        glDepthMask(GL_TRUE);
        glClearDepthf(1.0f);
        bits |= GL_DEPTH_BUFFER_BIT;
    }
    if (bits) glClear(bits);
}

// Copies colour only; depth is not resolved. GL demands equal rectangles when the source is
// multisampled, so both targets need the same size.
void GlDevice::resolve_target(TargetHandle src, TargetHandle dst) {
    auto s = _targets.find(src), d = _targets.find(dst);
    if (s == _targets.end() || d == _targets.end()) return;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, s->second.fbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, d->second.fbo);
    glBlitFramebuffer(0, 0, s->second.desc.w, s->second.desc.h, 0, 0, d->second.desc.w, d->second.desc.h,
                      GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    _bound_target = 0;
}

// ---------------------------------------------------------------------------------------------
// Drawing

void GlDevice::apply_state(const PipelineState& s) {
    switch (s.blend) {
        case BlendMode::None: glDisable(GL_BLEND); break;
        case BlendMode::Alpha:
            glEnable(GL_BLEND);
            // White at alpha 0.5 over transparent black gives colour 0.5 and alpha 0.5. Using
            // SRC_ALPHA for the alpha channel too would store 0.25 and make the result too
            // transparent when composited.
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
            break;
        case BlendMode::Additive:
            glEnable(GL_BLEND);
            glBlendFunc(GL_SRC_ALPHA, GL_ONE);
            break;
        case BlendMode::Premultiplied:
            glEnable(GL_BLEND);
            glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
            break;
    }
    if (s.depth_test) glEnable(GL_DEPTH_TEST);
    else glDisable(GL_DEPTH_TEST);
    // Equal depth passes, so geometry at the far plane still shows over a buffer cleared to 1.0.
    glDepthFunc(GL_LEQUAL);
    glDepthMask(s.depth_write ? GL_TRUE : GL_FALSE);
    if (s.cull == CullMode::None) glDisable(GL_CULL_FACE);
    else {
        glEnable(GL_CULL_FACE);
        glCullFace(s.cull == CullMode::Back ? GL_BACK : GL_FRONT);
    }
    glFrontFace(s.front_cw ? GL_CW : GL_CCW);
    if (s.scissor) {
        glEnable(GL_SCISSOR_TEST);
        // Scissor rectangles come from the top-left; GL counts from the bottom.
        int th = _win_h;
        // The flip needs the height of the surface being drawn to: the target's if one is bound,
        // otherwise the window's.
        auto it = _targets.find(_bound_target);
        if (it != _targets.end()) th = it->second.desc.h;
        // On a 600-pixel-high target, sy = 100 and sh = 50 give a GL origin of 600 - 150 = 450.
        // Negative sizes become 0 because glScissor rejects them, and an empty rectangle draws
        // nothing.
        glScissor(s.sx, th - (s.sy + s.sh), s.sw < 0 ? 0 : s.sw, s.sh < 0 ? 0 : s.sh);
    } else {
        glDisable(GL_SCISSOR_TEST);
    }
    const GLboolean cw = s.color_write ? GL_TRUE : GL_FALSE;
    glColorMask(cw, cw, cw, cw);
    if (s.depth_bias != 0.0f) {
        glEnable(GL_POLYGON_OFFSET_FILL);
        glPolygonOffset(s.depth_bias, s.depth_bias);
    } else {
        glDisable(GL_POLYGON_OFFSET_FILL);
    }
}

// Acts on the program in use, so draw calls it after glUseProgram. A sampler receives its texture
// unit number and its value is ignored. Matrices go in untransposed because glm stores columns
// first, as GL does.
void GlDevice::set_uniform(const UniformSlot& u) {
    if (u.location < 0) return;
    if (u.sampler_unit >= 0) {
        glUniform1i(u.location, u.sampler_unit);
        return;
    }
    if (!u.value) return;
    const auto& v = u.value->v;
    if (auto* b = std::get_if<bool>(&v)) glUniform1i(u.location, *b ? 1 : 0);
    else if (auto* i = std::get_if<int>(&v)) glUniform1i(u.location, *i);
    else if (auto* f = std::get_if<float>(&v)) glUniform1f(u.location, *f);
    else if (auto* v2 = std::get_if<glm::vec2>(&v)) glUniform2f(u.location, v2->x, v2->y);
    else if (auto* v3 = std::get_if<glm::vec3>(&v)) glUniform3f(u.location, v3->x, v3->y, v3->z);
    else if (auto* v4 = std::get_if<glm::vec4>(&v)) glUniform4f(u.location, v4->x, v4->y, v4->z, v4->w);
    else if (auto* iv = std::get_if<glm::ivec4>(&v)) glUniform4i(u.location, iv->x, iv->y, iv->z, iv->w);
    else if (auto* m3 = std::get_if<glm::mat3>(&v)) glUniformMatrix3fv(u.location, 1, GL_FALSE, &(*m3)[0][0]);
    else if (auto* m4 = std::get_if<glm::mat4>(&v)) glUniformMatrix4fv(u.location, 1, GL_FALSE, &(*m4)[0][0]);
    else if (auto* arr = std::get_if<std::vector<glm::vec4>>(&v)) {
        // An empty vector has no first element to take the address of; the uniform then keeps its
        // previous value.
        if (!arr->empty()) glUniform4fv(u.location, static_cast<GLsizei>(arr->size()), &(*arr)[0].x);
    }
}

// Unknown programs or vertex arrays and non-positive counts return before any GL state changes,
// and such draws are not counted.
void GlDevice::draw(const DrawCall& c) {
    auto p = _prog.find(c.program);
    auto v = _vao.find(c.vao);
    if (p == _prog.end() || v == _vao.end() || c.count <= 0 || c.instances <= 0) return;
    apply_state(c.state);
    glUseProgram(p->second);
    for (int i = 0; i < DrawCall::MAX_TEXTURES; i++) {
        const TextureBinding& tb = c.textures[i];
        // An empty or unknown slot leaves the unit as it was, so a texture from an earlier draw
        // may still be bound there.
        if (!tb.handle) continue;
        auto t = _tex.find(tb.handle);
        if (t == _tex.end()) continue;
        glActiveTexture(GL_TEXTURE0 + i);
        glBindTexture(is_array(t->second.desc) ? GL_TEXTURE_2D_ARRAY : GL_TEXTURE_2D, t->second.id);
    }
    // Returns to unit 0, so the binds in create_texture and update_texture disturb that unit and
    // not the last one used here.
    glActiveTexture(GL_TEXTURE0);
    for (const UniformSlot& u : c.uniforms) set_uniform(u);
    glBindVertexArray(v->second);
    const GLenum prim = c.primitive == Primitive::Lines ? GL_LINES : c.primitive == Primitive::Points ? GL_POINTS : GL_TRIANGLES;
    if (c.indexed) {
        // GL wants a byte offset and indices are 32-bit, so first = 6 starts at byte 24.
        const void* off = reinterpret_cast<const void*>(static_cast<uintptr_t>(c.first) * 4);
        if (c.instances > 1) glDrawElementsInstanced(prim, c.count, GL_UNSIGNED_INT, off, c.instances);
        else glDrawElements(prim, c.count, GL_UNSIGNED_INT, off);
    } else {
        if (c.instances > 1) glDrawArraysInstanced(prim, c.first, c.count, c.instances);
        else glDrawArrays(prim, c.first, c.count);
    }
    // Unbinding keeps later index buffer work from altering this vertex array.
    glBindVertexArray(0);
    count_draw(c);
}

bool GlDevice::read_pixels(TargetHandle h, int x, int y, int w, int hgt, uint8_t* rgba) {
    if (!rgba || w <= 0 || hgt <= 0) return false;
    GLuint fbo = 0;
    int th = _win_h;
    auto it = _targets.find(h);
    if (h != 0) {
        // Multisampled framebuffers cannot be read directly, and depth-only ones have no colour to
        // read.
        if (it == _targets.end() || it->second.desc.samples > 1 || !it->second.desc.has_color) return false;
        fbo = it->second.fbo;
        th = it->second.desc.h;
    }
    // The target stays bound afterwards and is recorded as such, but the viewport is untouched, so
    // begin a pass before drawing again.
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    _bound_target = h;
    std::vector<uint8_t> rows(static_cast<size_t>(w) * hgt * 4);
    // Only this read's own error counts, not one left over from earlier calls.
    while (glGetError() != GL_NO_ERROR) {
    }
    // Reading 10 rows from y = 0 of a 600-pixel-high target starts at GL row 590. The loop below
    // then copies row 9 of the result to the caller's row 0.
    glReadPixels(x, th - (y + hgt), w, hgt, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
    // GL returns the bottom row first; callers get the top row first.
    const size_t stride = static_cast<size_t>(w) * 4;
    for (int r = 0; r < hgt; r++) std::memcpy(rgba + r * stride, rows.data() + (hgt - 1 - r) * stride, stride);
    return glGetError() == GL_NO_ERROR;
}

// Two queries alternate, so the result read here was recorded two frames ago and the GPU has
// probably finished it; if not, the read waits. The time is stored after the base class has saved
// _last, and 4200000 ns becomes 4.2 ms.
void GlDevice::begin_frame() {
    Device::begin_frame();
    if (!_timer_queries) return;
    const int slot = _query_slot;
    if (_query_pending[slot]) {
        GLuint64 ns = 0;
        glGetQueryObjectui64v(_queries[slot], GL_QUERY_RESULT, &ns);
        _stats.gpu_ms = static_cast<double>(ns) / 1.0e6;
        _query_pending[slot] = false;
    }
    glBeginQuery(GL_TIME_ELAPSED, _queries[slot]);
}

// Has to pair with begin_frame, since GL allows one active elapsed-time query at a time. The slot
// flips between 0 and 1 after its query is marked pending.
void GlDevice::end_frame() {
    if (!_timer_queries) return;
    glEndQuery(GL_TIME_ELAPSED);
    _query_pending[_query_slot] = true;
    _query_slot ^= 1;
}

}  // namespace zk::engine
