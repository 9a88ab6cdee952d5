/*
 * Replays a recorded Canvas on the device as one draw call per merged batch. Each render opens a
 * pass, uploads the merged vertices and indices, then walks the batches in order, since later ones
 * paint over earlier ones. Programs are built on demand, one per material, by wrapping the
 * material's canvas_shade in shared shader text, and are cached until the renderer is destroyed.
 * The vertex layout, the kind encoding and the eight texture units must agree between
 * CanvasVertex, the shader text and the vertex array set up in render.
 */
#include "engine/gfx/canvas_renderer.h"

#include <cmath>
#include <cstddef>
#include <string>

#include "engine/core/log.h"
#include "engine/gfx/image.h"
#include "engine/gfx/texture.h"

namespace zk::engine {
namespace {

const char* VS = R"(
layout(location = 0) in vec2 a_pos;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_col;
layout(location = 3) in int a_kind;
uniform vec2 u_target;
out vec2 v_uv;
out vec4 v_col;
flat out int v_kind;
void main() {
    vec2 ndc = a_pos / u_target * 2.0 - 1.0;
    gl_Position = vec4(ndc.x, -ndc.y, 0.0, 1.0);
    v_uv = a_uv;
    v_col = a_col;
    v_kind = a_kind;
}
)";

// Comes before the material's source, so that source can use u_time and the samplers but must not
// declare these names again.
const char* FS_HEAD = R"(
in vec2 v_uv;
in vec4 v_col;
flat in int v_kind;
uniform sampler2D u_tex0, u_tex1, u_tex2, u_tex3, u_tex4, u_tex5, u_tex6, u_tex7;
uniform float u_time;
out vec4 o_col;
)";

const char* FS_DEFAULT_SHADE = "vec4 canvas_shade(vec4 color, vec2 uv) { return color; }\n";

// The kind is flat, so one primitive's fragments all take one branch and the texture's
// derivatives stay defined. The shader spells out the eight units.
static_assert(CanvasVertex::UNITS == 8);
// Follows the material's source because main calls canvas_shade. A kind of 10 splits into how = 1
// and unit 2, a coverage mask in u_tex2. Straight colour is clamped after the multiply, so a
// modulate of 1.5 lifts a texel of 0.5 to 0.75; the premultiplied branch clamps the modulate
// first, so it cannot brighten, and it returns without calling canvas_shade.
const char* FS_MAIN = R"(
vec4 canvas_texel(int unit, vec2 uv) {
    switch (unit) {
        case 0: return texture(u_tex0, uv);
        case 1: return texture(u_tex1, uv);
        case 2: return texture(u_tex2, uv);
        case 3: return texture(u_tex3, uv);
        case 4: return texture(u_tex4, uv);
        case 5: return texture(u_tex5, uv);
        case 6: return texture(u_tex6, uv);
        default: return texture(u_tex7, uv);
    }
}
void main() {
    vec4 t = vec4(1.0);  // plain colour
    int how = 0;         // 0 straight colour, 1 coverage mask, 2 premultiplied colour
    if (v_kind >= 0) {
        how = v_kind / 8;
        t = canvas_texel(v_kind - how * 8, v_uv);
        if (how == 1) t = vec4(1.0, 1.0, 1.0, t.r);
    }
    vec4 m = clamp(v_col, 0.0, 1.0);
    if (how == 2) {
        // Premultiplied pictures: modulate colour and alpha alike, then undo the premultiply
        // for the straight-alpha blend.
        vec4 p = t * vec4(m.rgb * m.a, m.a);
        o_col = p.a > 0.0 ? vec4(p.rgb / p.a, p.a) : vec4(0.0);
        return;
    }
    vec4 c = canvas_shade(clamp(v_col * t, 0.0, 1.0), v_uv);
    o_col = c;
}
)";

}  // namespace

CanvasRenderer::CanvasRenderer(Device& dev) : _dev(dev) {
    Image white(1, 1);
    white.fill(glm::vec4(1.0f));
    _white = Texture::from_image(white);
}

// Uses the device, which therefore has to outlive the renderer. Zero handles belong to shaders
// that failed or buffers that no render has needed yet.
CanvasRenderer::~CanvasRenderer() {
    for (auto& [m, p] : _programs)
        if (p.handle) _dev.destroy_program(p.handle);
    if (_vao) _dev.destroy_vertex_array(_vao);
    if (_vb) _dev.destroy_buffer(_vb);
    if (_ib) _dev.destroy_buffer(_ib);
}

CanvasRenderer::Program* CanvasRenderer::program_for(const std::shared_ptr<CanvasMaterial>& m) {
    auto it = _programs.find(m.get());
    if (it != _programs.end()) return it->second.handle ? &it->second : nullptr;
    Program p;
    // The cache is keyed by the raw pointer; holding the material keeps its address from being
    // reused by another one that would then get this program.
    p.keep = m;
    const std::string fs = std::string(FS_HEAD) + (m ? m->source() : FS_DEFAULT_SHADE) + FS_MAIN;
    std::string err;
    p.handle = _dev.create_program(VS, fs, &err);
    if (!p.handle) {
        _error = err;
        log_text("CANVAS: shader '" + (m ? m->name() : std::string("default")) + "' failed: " + err);
    } else {
        p.target = _dev.uniform_location(p.handle, "u_target");
        for (int u = 0; u < CanvasVertex::UNITS; ++u)
            p.tex[static_cast<size_t>(u)] = _dev.uniform_location(p.handle, ("u_tex" + std::to_string(u)).c_str());
        p.time = _dev.uniform_location(p.handle, "u_time");
        if (m)
            for (const auto& [name, v] : m->params()) p.params[name] = _dev.uniform_location(p.handle, name.c_str());
    }
    // Failures are stored too, with a zero handle, so a broken shader is compiled and logged once
    // instead of on every frame.
    auto& slot = _programs[m.get()] = std::move(p);
    return slot.handle ? &slot : nullptr;
}

void CanvasRenderer::render(const Canvas& canvas, TargetHandle target, glm::ivec2 px, bool clear, const glm::vec4& clear_color) {
    // Returns before the pass begins, so an empty target is not cleared either; it also keeps
    // u_target from being a zero divisor.
    if (px.x <= 0 || px.y <= 0) return;
    PassDesc pass;
    pass.target = target;
    pass.w = px.x;
    pass.h = px.y;
    pass.clear_color = clear;
    for (int i = 0; i < 4; ++i) pass.color[i] = clear_color[i];
    _dev.begin_pass(pass);
    canvas.merged(_batches, _idx, _verts);
    const auto& verts = _verts;
    const auto& idx = _idx;
    // Checked only after begin_pass, so a canvas with nothing drawn still gets its requested
    // clear.
    if (verts.empty() || idx.empty()) return;

    const size_t vbytes = verts.size() * sizeof(CanvasVertex), ibytes = idx.size() * sizeof(uint32_t);
    // The first render with something to draw creates the buffers and the vertex array that refers
    // to them; later renders update the same buffers, so that array stays valid.
    if (!_vb) {
        _vb = _dev.create_buffer(BufferKind::Vertex, vbytes, verts.data(), true);
        _ib = _dev.create_buffer(BufferKind::Index, ibytes, idx.data(), true);
        VertexArrayDesc d;
        const int stride = static_cast<int>(sizeof(CanvasVertex));
        d.add(VertexAttrib{0, _vb, 2, AttribType::F32, stride, offsetof(CanvasVertex, pos), 0});
        d.add(VertexAttrib{1, _vb, 2, AttribType::F32, stride, offsetof(CanvasVertex, uv), 0});
        d.add(VertexAttrib{2, _vb, 4, AttribType::F32, stride, offsetof(CanvasVertex, color), 0});
        d.add(VertexAttrib{3, _vb, 1, AttribType::I32, stride, offsetof(CanvasVertex, kind), 0});
        d.index_buffer = _ib;
        _vao = _dev.create_vertex_array(d);
    } else {
        _dev.update_buffer(_vb, 0, vbytes, verts.data());
        _dev.update_buffer(_ib, 0, ibytes, idx.data());
    }

    const glm::vec2 size(static_cast<float>(px.x), static_cast<float>(px.y));
    for (const CanvasBatch& b : _batches) {
        if (b.count == 0) continue;
        Program* prog = program_for(b.material);
        if (!prog) prog = program_for(nullptr);  // a broken shader draws unshaded
        // Without the default program there is nothing to fall back on, so the remaining batches
        // are dropped.
        if (!prog) return;
        DrawCall call;
        call.program = prog->handle;
        call.vao = _vao;
        call.count = static_cast<int>(b.count);
        call.first = static_cast<int>(b.first);
        call.pass = target ? DrawPass::Offscreen : DrawPass::Interface;
        call.tag = DrawTag::Interface;
        // Depth is off because batch order alone decides what covers what, and culling is off
        // because a mirroring transform reverses the winding of triangles.
        call.state.blend = BlendMode::Alpha;
        call.state.depth_test = false;
        call.state.depth_write = false;
        call.state.cull = CullMode::None;
        if (b.clip) {
            call.state.scissor = true;
            // Rounds outwards so partly covered edge pixels stay visible: a clip from x = 10.4 to
            // 20.2 gives sx = 10 and sw = 21 - 10 = 11.
            call.state.sx = static_cast<int>(std::floor(b.clip_rect.pos.x));
            call.state.sy = static_cast<int>(std::floor(b.clip_rect.pos.y));
            call.state.sw = static_cast<int>(std::ceil(b.clip_rect.end().x)) - call.state.sx;
            call.state.sh = static_cast<int>(std::ceil(b.clip_rect.end().y)) - call.state.sy;
        }
        // The slots keep pointers to these values, so they must live until the draw call below.
        const UniformValue target_v(size), time_v(_time);
        std::vector<UniformSlot> slots;
        slots.push_back(UniformSlot{prog->target, &target_v, -1});
        slots.push_back(UniformSlot{prog->time, &time_v, -1});
        // Units the batch does not use hold white, so every sampler reads a complete texture.
        for (int u = 0; u < CanvasVertex::UNITS; ++u) {
            Texture* tex = u < b.units ? b.textures[static_cast<size_t>(u)].get() : _white.get();
            const TextureHandle h = tex->handle(_dev);
            // A texture that yields no handle is replaced by white, leaving just the vertex
            // colour.
            call.textures[u].handle = h ? h : _white->handle(_dev);
            slots.push_back(UniformSlot{prog->tex[static_cast<size_t>(u)], nullptr, u});
        }
        if (b.material)
            for (const auto& [name, v] : b.material->params()) {
                auto loc = prog->params.find(name);
                // A parameter first set after the program was built has no location yet, so it is
                // looked up here once and remembered.
                if (loc == prog->params.end()) loc = prog->params.emplace(name, _dev.uniform_location(prog->handle, name.c_str())).first;
                if (!v.get<std::shared_ptr<Texture>>()) slots.push_back(UniformSlot{loc->second, &v, -1});
            }
        call.uniforms = slots;
        _dev.draw(call);
    }
}

}  // namespace zk::engine
