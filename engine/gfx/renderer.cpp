/*
 * Draws a 3D world into a target in stages: it fills a shared table of built-in uniform values,
 * renders the sun's shadow cascades, draws sky, opaque and transparent surfaces into an
 * intermediate buffer, then hands that buffer to the post chain. Culling turns world instances
 * into flat draw items, and the draw loop pairs a program's uniforms with the shared table or the
 * material. Order matters because the stages communicate through that table: the shadow stage
 * needs the camera matrices written before it and must restore them for the main pass. Programs,
 * buffers and placeholder textures are created on first use and kept until the renderer is
 * destroyed or, for view buffers, resized or released.
 */
#include "engine/gfx/renderer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/config_file.h"
#include "engine/core/log.h"
#include "engine/gfx/builtin_shaders.h"
#include "engine/gfx/post_chain.h"
#include "engine/gfx/sub_view.h"

namespace zk::engine {

namespace {

// The renderer's own uniforms, by index into _values.
enum Builtin {
    // The order here must match BUILTIN_NAMES entry for entry, since the same index picks the
    // name, the location and the value. A new entry goes before B_COUNT, which sizes both tables.
    B_MODEL,
    B_VIEW,
    B_PROJ,
    B_CAM_POS,
    B_TIME,
    B_VIEWPORT,
    B_SUN_DIR,
    B_SUN_COLOR,
    B_LIGHT_MASK,
    B_SHADOW_ON,
    B_SHADOW_MAP,
    B_SHADOW_MAT0,
    B_SHADOW_MAT1,
    B_SHADOW_PARAMS,
    B_AMBIENT,
    B_POINT_COUNT,
    B_POINT_POS,
    B_POINT_COL,
    B_FOG_ON,
    B_FOG_COLOR,
    B_FOG_PARAMS,
    B_DIR_COUNT,
    B_DIR_DIR,
    B_DIR_COL,
    B_LAYERS,
    B_SHADOW_SOFT,
    B_SHADOW_SCALE,
    B_AMBIENT_GROUND,
    B_POINT_MASK,
    B_INV_VIEW_PROJ,
    B_COUNT
};

// A shader reaches a built-in value only through these names. The zk_ prefix is reserved:
// program_for drops shader-declared uniforms that start with it, because this table already
// supplies them.
const char* const BUILTIN_NAMES[B_COUNT] = {
    "zk_model",       "zk_view",       "zk_projection", "zk_camera_pos",  "zk_time",         "zk_viewport",
    "zk_sun_dir",     "zk_sun_color",  "zk_light_mask", "zk_shadow_on",   "zk_shadow_map",   "zk_shadow_mat0",
    "zk_shadow_mat1", "zk_shadow_params", "zk_ambient", "zk_point_count", "zk_point_pos",    "zk_point_col",
    "zk_fog_on",      "zk_fog_color",  "zk_fog_params", "zk_dir_count",   "zk_dir_dir",      "zk_dir_col",
    "zk_layers",      "zk_shadow_soft", "zk_shadow_scale", "zk_ambient_ground", "zk_point_mask", "zk_inv_view_proj",
};

// Light-mask bits: 0 the sun, 1..3 the other directional lights. Point lights test their cull
// masks against the object's layers in the shader, so any number of them fits.
constexpr int DIR_MASK_SHIFT = 1;

// The last texture unit is kept for the shadow map, so material textures may use units 0 to
// SHADOW_UNIT - 1 and never displace it.
constexpr int SHADOW_UNIT = DrawCall::MAX_TEXTURES - 1;

// Shared by the whole process and rewritten by each Renderer constructor. lin() and the shader
// defines read the same flag, so colours and shader code agree on the colour space.
bool g_linear_path = true;
Renderer* g_current = nullptr;
// Lets alive() answer for a pointer whose renderer may already be gone.
std::vector<const Renderer*> g_live;

// Converts a display colour to linear light with a 2.2 power, so 0.5 becomes about 0.22. Negative
// channels are raised to zero first because pow is undefined for them. On the reduced path the
// colour passes through unchanged.
glm::vec3 lin(const glm::vec3& c) {
    return g_linear_path ? glm::pow(glm::max(c, glm::vec3(0.0f)), glm::vec3(2.2f)) : c;
}

// The value a uniform gets when its material supplies none. Matrices fall back to identity rather
// than zero, and types not listed, samplers among them, yield an empty value.
UniformValue zero_of(const UniformDecl& d) {
    if (d.array > 0 && d.type == "vec4") return std::vector<glm::vec4>(d.array, glm::vec4(0.0f));
    if (d.type == "float") return 0.0f;
    if (d.type == "int" || d.type == "uint") return 0;
    if (d.type == "bool") return false;
    if (d.type == "vec2") return glm::vec2(0.0f);
    if (d.type == "vec3") return glm::vec3(0.0f);
    if (d.type == "vec4") return glm::vec4(0.0f);
    if (d.type == "ivec4") return glm::ivec4(0);
    if (d.type == "mat4") return glm::mat4(1.0f);
    if (d.type == "mat3") return glm::mat3(1.0f);
    return {};
}

// Holds the six clip planes of a view-projection matrix. A point is inside when -w <= x, y, z <= w
// in clip space, so row 3 plus row 0 gives the test w + x >= 0 for the left side. The planes are
// not normalised, so only the sign of a result has meaning, not its size.
struct Frustum {
    glm::vec4 planes[6];
    explicit Frustum(const glm::mat4& m) {
        // glm stores columns; after transposing, t[i] is row i of the matrix, which the plane sums
        // need.
        const glm::mat4 t = glm::transpose(m);
        planes[0] = t[3] + t[0];
        planes[1] = t[3] - t[0];
        planes[2] = t[3] + t[1];
        planes[3] = t[3] - t[1];
        planes[4] = t[3] + t[2];
        planes[5] = t[3] - t[2];
    }
    // Tests, for each plane, the box corner farthest along the plane's normal. If even that corner
    // is behind, the whole box is outside. The test errs towards keeping: a box near a frustum
    // corner can pass without being visible. A box that is not valid is rejected.
    bool sees(const Aabb& b) const {
        if (!b.valid) return false;
        for (const glm::vec4& p : planes) {
            const glm::vec3 v(p.x > 0 ? b.hi.x : b.lo.x, p.y > 0 ? b.hi.y : b.lo.y, p.z > 0 ? b.hi.z : b.lo.z);
            if (glm::dot(glm::vec3(p), v) + p.w < 0.0f) return false;
        }
        return true;
    }
};

// What one shadow cascade must hold: the casters whose shadows can fall on the part of the view
// the cascade shades. That part is bounded by the view's slice between two depths; swept toward
// the sun it is the convex volume of the slice's faces turned away from the sun and the planes
// along the light through the edges where those meet the faces turned toward it. Planes face
// inward and stand `margin` metres out, which covers the shadow filter's reach.
}  // namespace

// Six faces plus twelve edges bound the number of planes, hence room for 18. The count is lower in
// practice because faces towards the sun add none.
struct Renderer::CasterVolume {
    std::array<glm::vec4, 18> planes{};
    int count = 0;

    CasterVolume(const std::array<glm::vec3, 8>& c, const glm::vec3& light, float margin) {
        // Corners: bit 0 right, bit 1 up, bit 2 far.
        static constexpr int FACES[6][3] = {{0, 1, 2}, {4, 5, 6}, {0, 2, 4}, {1, 3, 5}, {0, 1, 4}, {2, 3, 6}};
        // Each row names two adjacent faces and then the two corners of their shared edge: {0, 3,
        // 1, 3} says near face 0 and right face 3 meet along corners 1 and 3. Changing the corner
        // numbering means changing both tables.
        static constexpr int EDGES[12][4] = {{0, 2, 0, 2}, {0, 3, 1, 3}, {0, 4, 0, 1}, {0, 5, 2, 3},
                                             {1, 2, 4, 6}, {1, 3, 5, 7}, {1, 4, 4, 5}, {1, 5, 6, 7},
                                             {2, 4, 0, 4}, {2, 5, 2, 6}, {3, 4, 1, 5}, {3, 5, 3, 7}};
        // The centre lies inside the slice, so it tells plane() which way is inward and the
        // winding of FACES does not matter.
        glm::vec3 mid(0.0f);
        for (const glm::vec3& p : c) mid += p / 8.0f;
        // The inward plane through `at` with normal along n (none when n has no length).
        auto plane = [&](glm::vec3 n, const glm::vec3& at) -> std::optional<glm::vec4> {
            const float len = glm::length(n);
            // Written as a negated comparison so that a NaN length is rejected along with a tiny
            // one.
            if (!(len > 1e-6f)) return std::nullopt;
            n /= len;
            if (glm::dot(n, mid - at) < 0.0f) n = -n;
            // The normal has unit length here, so adding margin to the constant moves the plane
            // outward by exactly that many metres.
            return glm::vec4(n, -glm::dot(n, at) + margin);
        };
        // For light (0, -1, 0) the top face has inward normal (0, -1, 0) and dot product 1, so it
        // is left open for casters above; the bottom face gives -1 and is kept. A face without
        // area counts as turned away but adds no plane.
        std::array<bool, 6> turned_away{};
        for (int f = 0; f < 6; f++) {
            const glm::vec3 &a = c[FACES[f][0]], &b = c[FACES[f][1]], &d = c[FACES[f][2]];
            const auto p = plane(glm::cross(b - a, d - a), a);
            // A face whose inward side looks along the light is where the sweep toward the sun leaves.
            turned_away[f] = !p || glm::dot(glm::vec3(*p), light) <= 0.0f;
            if (p && turned_away[f]) planes[count++] = *p;
        }
        // An edge between a kept and an open face is the slice's outline as seen from the sun. The
        // cross product yields a plane holding both the edge and the light direction; an edge
        // parallel to the light has no such plane and is skipped.
        for (const auto& e : EDGES)
            if (turned_away[e[0]] != turned_away[e[1]])
                if (const auto p = plane(glm::cross(c[e[3]] - c[e[2]], light), c[e[2]])) planes[count++] = *p;
    }

    // Uses the same farthest-corner test as Frustum::sees, so it too may keep a caster that is not
    // needed but drops none that reaches into the volume.
    bool holds(const Aabb& b) const {
        if (!b.valid) return false;
        for (int i = 0; i < count; i++) {
            const glm::vec4& p = planes[i];
            const glm::vec3 v(p.x > 0 ? b.hi.x : b.lo.x, p.y > 0 ? b.hi.y : b.lo.y, p.z > 0 ? b.hi.z : b.lo.z);
            if (glm::dot(glm::vec3(p), v) + p.w < 0.0f) return false;
        }
        return true;
    }
};

// A file that fails to load, a missing key and any other method name all select the full path;
// only the exact value gl_compatibility selects the reduced one.
RenderPath read_render_path(const std::string& path) {
    ConfigFile f;
    if (!f.load(path)) return RenderPath::Full;
    const std::string m = f.get_string("rendering", "renderer/rendering_method.mobile", "");
    return m == "gl_compatibility" ? RenderPath::Reduced : RenderPath::Full;
}

// The device is held by reference and used again in the destructor, so it must outlive the
// renderer.
Renderer::Renderer(Device& dev, RenderPath path) : _dev(dev), _path(path) {
    g_live.push_back(this);
    g_linear_path = path == RenderPath::Full;
    StandardMaterial::set_linear(g_linear_path);
    _shadow_size = path == RenderPath::Full ? 2048 : 1024;
    // Sized once here and not resized afterwards, because uniform slots point straight at its
    // elements.
    _values.resize(B_COUNT);
    _slots.reserve(64);
    _chain = std::make_unique<PostChain>(dev, path == RenderPath::Full);
}

Renderer* Renderer::current() { return g_current; }
void Renderer::set_current(Renderer* r) { g_current = r; }
// Compares addresses only and never follows the pointer, so a stale one may be passed in. Null
// gives false.
bool Renderer::alive(const Renderer* r) { return r && std::find(g_live.begin(), g_live.end(), r) != g_live.end(); }

// Clears the current-renderer pointer if it refers to this object, then returns device resources.
// Pointers handed out by program_for and buffers_for end here.
Renderer::~Renderer() {
    if (g_current == this) g_current = nullptr;
    g_live.erase(std::remove(g_live.begin(), g_live.end(), this), g_live.end());
    for (auto& [k, p] : _programs) _dev.destroy_program(p.handle);
    _chain.reset();
    for (auto& [k, v] : _views) {
        if (v.hdr) _dev.destroy_target(v.hdr);
        if (v.msaa) _dev.destroy_target(v.msaa);
    }
    if (_shadow_target) _dev.destroy_target(_shadow_target);
    if (_white) _dev.destroy_texture(_white);
    if (_white_array) _dev.destroy_texture(_white_array);
    if (_fs_vao) _dev.destroy_vertex_array(_fs_vao);
    if (_fs_buf) _dev.destroy_buffer(_fs_buf);
}

// render() multiplies this by the view's own scale and clamps the product to the same 0.25 to 2
// range, so two small factors cannot go below a quarter.
void Renderer::set_render_scale(float s) { _render_scale = std::clamp(s, 0.25f, 2.0f); }

// The placeholder bound when a sampler has no texture. A texture array sampler needs an array
// texture, hence two variants, each made at the first request.
TextureHandle Renderer::white_texture(bool array) {
    TextureHandle& h = array ? _white_array : _white;
    if (!h) {
        const uint8_t px[4] = {255, 255, 255, 255};
        TextureDesc d;
        d.array = array;
        h = _dev.create_texture(d, px);
    }
    return h;
}

// The corners (-1,-1), (3,-1) and (-1,3) enclose the whole -1 to 1 square, and the overhang is
// clipped. One triangle avoids the diagonal seam that two would have.
VertexArrayHandle Renderer::full_screen_vao() {
    if (!_fs_vao) {
        // One triangle covering the screen.
        const float v[9] = {-1, -1, 0, 3, -1, 0, -1, 3, 0};
        _fs_buf = _dev.create_buffer(BufferKind::Vertex, sizeof v, v, false);
        VertexArrayDesc d;
        d.add({Mesh::LOC_POSITION, _fs_buf, 3, AttribType::F32, 12, 0, 0});
        _fs_vao = _dev.create_vertex_array(d);
    }
    return _fs_vao;
}

// Looks up programs in two steps: first by shader object and flags, which is cheap and usual
// during drawing, then by the complete source text, so separate Shader objects with identical code
// share one program. Returns null only when the material has no shader.
Renderer::Program* Renderer::program_for(Material& m, int flags) {
    std::shared_ptr<Shader> sh = m.shader();
    if (!sh) return nullptr;
    const ProgramKey key{sh.get(), flags};
    auto memo = _program_of.find(key);
    if (memo != _program_of.end()) return memo->second.second;

    // The defines precede the prelude and the user code so that both can branch on them. The flags
    // are part of the cache key because they change this text.
    std::string defs;
    if (flags & INSTANCED) defs += "#define ZK_INSTANCED 1\n";
    if (flags & SHADOW) defs += "#define ZK_SHADOW_PASS 1\n";
    if (g_linear_path) defs += "#define ZK_LINEAR 1\n";
    std::string vs, fs;
    // A full-rect program takes its vertex stage from full_rect_vertex() alone; the material's
    // code goes only into the fragment stage.
    if (flags & FULL_RECT) {
        vs = full_rect_vertex();
        fs = defs + "#define ZK_FULL_RECT 1\n" + fragment_prelude() + sh->code();
    } else {
        vs = defs + vertex_prelude() + sh->code();
        fs = defs + fragment_prelude() + sh->code();
    }
    const std::string text = vs + "\n//--fragment--\n" + fs;
    auto it = _programs.find(text);
    if (it == _programs.end()) {
        Program p;
        std::string err;
        p.handle = _dev.create_program(vs, fs, &err);
        // A failed program is stored with its empty handle, so the error is logged once and not
        // compiled again each frame. A null device also returns no handle, but that is not counted
        // as a failure.
        if (!p.handle && !_dev.is_null()) {
            log_line("DEVICE", "shader_failed " + err);
            _program_failures++;
        }
        // Uniforms the linked program does not use have no location and are left out, which
        // shortens the loop run for each draw. A null device keeps them so that the same code
        // paths run.
        for (int b = 0; b < B_COUNT; b++) {
            UniformRef u;
            u.builtin = b;
            u.name = BUILTIN_NAMES[b];
            u.location = _dev.uniform_location(p.handle, u.name.c_str());
            u.sampler = b == B_SHADOW_MAP ? 2 : 0;
            if (u.location >= 0 || _dev.is_null()) p.uniforms.push_back(u);
        }
        for (const UniformDecl& d : sh->uniforms()) {
            if (d.name.rfind("zk_", 0) == 0) continue;
            UniformRef u;
            u.name = d.name;
            u.location = _dev.uniform_location(p.handle, d.name.c_str());
            u.sampler = d.type == "sampler2D" ? 1 : d.type == "sampler2DArray" ? 2 : 0;
            // Only single values get a kind that allows conversion; arrays keep the default and
            // are passed on as the material stores them.
            if (d.array == 0) {
                if (d.type == "int" || d.type == "bool") u.kind = ValueKind::Integer;
                else if (d.type == "float") u.kind = ValueKind::Float;
                else if (d.type == "vec3") u.kind = ValueKind::Vec3;
                else if (d.type == "vec4") u.kind = ValueKind::Vec4;
                else if (d.type == "ivec4") u.kind = ValueKind::IVec4;
            }
            u.fallback = zero_of(d);
            if (u.location >= 0 || _dev.is_null()) p.uniforms.push_back(u);
        }
        it = _programs.emplace(text, std::move(p)).first;
    }
    // Storing the shared pointer keeps the shader alive, so its address, which is the key, cannot
    // be reused by another shader. The stored program pointer requires that _programs does not
    // move its elements when it grows.
    _program_of[key] = {sh, &it->second};
    return &it->second;
}

// Returns a pointer to the material's own value, to a converted copy in _converted, or to the zero
// fallback. A converted copy lasts only until _converted is next cleared, so the draw must be
// issued before that.
const UniformValue* Renderer::material_value(const UniformRef& u, const Material& m) {
    const UniformValue* v = m.param(u.name);
    if (!v || v->empty()) return &u.fallback;
    auto convert = [&](UniformValue c) {
        if (_converted.size() == _converted.capacity()) return &u.fallback;  // never reallocate mid-draw
        _converted.push_back(std::move(c));
        return static_cast<const UniformValue*>(&_converted.back());
    };
    const float* f = v->get<float>();
    const int* i = v->get<int>();
    const bool* b = v->get<bool>();
    // Bridges a material value and a shader type that differ, such as a whole number set on a
    // float uniform. Float to integer truncates, so 2.7 becomes 2, and a three-part colour gains
    // alpha 1. Pairs not listed are returned unconverted.
    switch (u.kind) {
        case ValueKind::Integer:
            if (f) return convert(static_cast<int>(*f));
            break;
        case ValueKind::Float:
            if (i) return convert(static_cast<float>(*i));
            if (b) return convert(*b ? 1.0f : 0.0f);
            break;
        case ValueKind::Vec3:
            if (auto* c = v->get<glm::vec4>()) return convert(glm::vec3(*c));
            break;
        case ValueKind::Vec4:
            if (auto* c = v->get<glm::vec3>()) return convert(glm::vec4(*c, 1.0f));
            break;
        case ValueKind::IVec4:
            if (auto* c = v->get<glm::vec4>()) return convert(glm::ivec4(*c));
            break;
        case ValueKind::Other: break;
    }
    return v;
}

// Appends an item for each surface that survives culling; out is not cleared here. It serves both
// the colour pass and the shadow passes: with shadow set, view_proj is the light's matrix while
// eye is still the camera, so detail and range follow what the viewer sees.
void Renderer::collect(RenderWorld& world, const glm::mat4& view_proj, const glm::vec3& eye, float lod_threshold,
                       bool shadow, uint32_t layer_mask, std::vector<Item>& out, const CasterVolume* casters) {
    static const std::shared_ptr<Material> fallback = std::make_shared<StandardMaterial>();
    const Frustum fr(view_proj);
    const DirectionalLight* sun = world.sun && world.sun->visible ? world.sun.get() : nullptr;

    // With the sun and the second directional light reaching an object, bits 0 and 2 are set and
    // the mask is 5. The index must run over the light list exactly as setup_frame_values fills
    // its slots.
    auto light_mask = [&](uint32_t layers) {
        int m = 0;
        if (sun && (layers & sun->cull_mask)) m |= 1;
        for (size_t i = 0; i < world.directional_lights.size() && i < RenderWorld::MAX_DIRECTIONAL_LIGHTS; i++)
            if (world.directional_lights[i] && (layers & world.directional_lights[i]->cull_mask))
                m |= 1 << (DIR_MASK_SHIFT + i);
        return m;
    };

    // Returns true if at least one surface was queued, so the callers count an object once however
    // many surfaces it has.
    auto add_surfaces = [&](const InstanceBase& inst, Mesh& mesh, MultiMesh* mm, const Aabb& box) {
        // The distance to the origin orders opaque items, while the distance to the box centre
        // drives detail and transparent order, where an origin far from the geometry would
        // mislead.
        const float dist = glm::length(glm::vec3(inst.transform[3]) - eye);
        const float cdist = glm::length(box.center() - eye);
        const bool mirrored = glm::determinant(glm::mat3(inst.transform)) < 0.0f;
        const int lmask = light_mask(inst.layers);
        bool any = false;
        for (int si = 0; si < mesh.surface_count(); si++) {
            Surface& s = mesh.surface(si);
            std::shared_ptr<Material> mat = inst.material_for(si, s.material);
            if (!mat) mat = fallback;
            mat->sync();
            std::shared_ptr<Shader> sh = mat->shader();
            if (!sh) continue;
            const RenderModes& md = sh->modes();
            // Transparent surfaces cast no shadow, whatever their cast_shadows mode says.
            if (shadow && (!md.cast_shadows || md.transparent() || !inst.cast_shadow)) continue;
            Program* prog = program_for(*mat, (shadow ? SHADOW : COLOR) | (mm ? INSTANCED : 0));
            // An empty handle means a failed compile, so the surface is skipped; on a null device
            // it is normal and the item still goes through.
            if (!prog || (!prog->handle && !_dev.is_null())) continue;
            Item it;
            it.vao = mm ? mm->prepare(_dev, si) : s.vao;
            if (!it.vao) continue;
            const int lod = Mesh::choose_lod(s, cdist, inst.lod_bias, lod_threshold);
            // The list is offset by one: a lod of -1 reads ranges[0] and lod 0 reads ranges[1]. A
            // surface without ranges gets count 0 and is dropped by the next test.
            const auto range = s.ranges.empty() ? std::pair<int, int>{0, 0} : s.ranges[lod + 1];
            if (range.second <= 0) continue;
            it.program = prog;
            it.primitive = s.data.primitive;
            it.material = mat.get();
            it.first = range.first;
            it.count = range.second;
            it.instances = mm ? mm->visible_instance_count() : 1;
            it.model = inst.transform;
            it.light_mask = lmask;
            it.layers = static_cast<int>(inst.layers);
            it.priority = mat->render_priority;
            it.state.cull = md.cull;
            it.state.front_cw = !mirrored;  // a mirroring transform turns the winding
            // A shadow pass leaves nothing but depth, so writing is forced on even for a material
            // that turns it off.
            it.state.depth_write = shadow ? true : md.depth_write;
            it.state.depth_test = md.depth_test;
            it.state.blend = shadow ? BlendMode::None : md.blend;
            if (shadow) {
                it.state.color_write = false;
                // Pushes stored depth slightly away from the light, which reduces surfaces
                // shadowing themselves.
                it.state.depth_bias = 1.5f;
            }
            // The offset makes a transparent object count as nearer: at distance 10 with offset 2
            // it sorts as 8 and is drawn after, and so over, one at 9.
            it.depth = (md.transparent() ? cdist - inst.sort_offset : dist);
            it.tag = inst.tag;
            out.push_back(it);
            any = true;
        }
        return any;
    };

    for (const auto& mi : world.meshes) {
        if (!mi || !mi->visible || !mi->mesh || !(mi->layers & layer_mask) || (mi->shadow_only && !shadow)) continue;
        // An object the sun does not light by its layers also casts no sun shadow.
        if (shadow && (!sun || !(mi->layers & sun->cull_mask))) continue;
        const Aabb box = mi->mesh->aabb().transformed(mi->transform);
        if (!fr.sees(box) || (casters && !casters->holds(box))) continue;
        if (!mi->in_visibility_range(glm::length(glm::vec3(mi->transform[3]) - eye))) continue;
        // Must precede add_surfaces, which reads the vertex array from the surface. Doing it after
        // culling means meshes out of view are not uploaded.
        mi->mesh->upload(_dev);
        // Shadow passes visit the same objects again, so only the colour pass adds to the counts.
        if (add_surfaces(*mi, *mi->mesh, nullptr, box) && !shadow) {
            _dev.count_object();
            _last_objects++;
        }
    }
    // A multimesh is culled as a whole by one box around its instances, and its range is measured
    // from its own origin. Its vertex arrays come from prepare() inside add_surfaces, so there is
    // no upload call here.
    for (const auto& mm : world.multimeshes) {
        if (!mm || !mm->visible || !mm->multimesh || !mm->multimesh->mesh || !(mm->layers & layer_mask)) continue;
        if (mm->shadow_only && !shadow) continue;
        if (shadow && (!sun || !(mm->layers & sun->cull_mask))) continue;
        if (mm->multimesh->visible_instance_count() <= 0) continue;
        const Aabb box = mm->multimesh->aabb().transformed(mm->transform);
        if (!fr.sees(box) || (casters && !casters->holds(box))) continue;
        if (!mm->in_visibility_range(glm::length(glm::vec3(mm->transform[3]) - eye))) continue;
        if (add_surfaces(*mm, *mm->multimesh->mesh, mm->multimesh.get(), box) && !shadow) {
            _dev.count_object();
            _last_objects++;
        }
    }
}

// Issues the items in the given order. They hold raw program and material pointers, so the list
// must be drawn while the world that produced it is unchanged.
void Renderer::draw_items(std::vector<Item>& items) {
    for (const Item& it : items) {
        // These three change per item. The slots built below point at them, so the draw has to be
        // issued before the next item overwrites them.
        _values[B_MODEL] = it.model;
        _values[B_LIGHT_MASK] = it.light_mask;
        _values[B_LAYERS] = it.layers;
        DrawCall c;
        c.program = it.program->handle;
        c.vao = it.vao;
        c.primitive = it.primitive;
        c.first = it.first;
        c.count = it.count;
        c.instances = it.instances;
        c.state = it.state;
        c.pass = _pass;
        c.tag = it.tag;
        _slots.clear();
        _converted.clear();
        // Each uniform needs at most one converted value, so this capacity suffices and the
        // pointers already stored in slots stay valid.
        _converted.reserve(it.program->uniforms.size());
        int unit = 0;
        for (const UniformRef& u : it.program->uniforms) {
            UniformSlot s;
            s.location = u.location;
            if (u.builtin == B_SHADOW_MAP) {
                // A shadow pass writes this target, and reading a texture while rendering into it
                // is undefined, so items without colour output get the white array instead.
                const TextureHandle sm = _shadows_drawn && it.state.color_write ? _dev.target_texture(_shadow_target) : 0;
                c.textures[SHADOW_UNIT] = {sm ? sm : white_texture(true), true};
                s.sampler_unit = SHADOW_UNIT;
            } else if (u.builtin >= 0) {
                s.value = &_values[u.builtin];
            } else {
                const UniformValue* v = it.material->param(u.name);
                if (u.sampler) {
                    TextureHandle h = 0;
                    if (v) {
                        if (auto* t = v->get<std::shared_ptr<Texture>>(); t && *t) h = (*t)->handle(_dev);
                    }
                    if (!h) h = white_texture(u.sampler == 2);
                    // Samplers beyond the free units are skipped so that none takes over the
                    // shadow unit.
                    if (unit >= SHADOW_UNIT) continue;
                    c.textures[unit] = {h, u.sampler == 2};
                    s.sampler_unit = unit++;
                } else {
                    // A value the material lacks reads as zero, never as another material's.
                    s.value = material_value(u, *it.material);
                }
            }
            _slots.push_back(s);
        }
        c.uniforms = _slots;
        _dev.draw(c);
    }
}

// Must run before render_shadows, which reads the camera matrices and their inverse from the
// table. Without an environment, ambient and fog values are black; without a visible sun, its
// colour is black.
void Renderer::setup_frame_values(RenderWorld& world, const Camera3D& cam, float aspect, int w, int h) {
    _values[B_VIEW] = cam.view();
    _values[B_PROJ] = cam.projection(aspect);
    _values[B_CAM_POS] = cam.position;
    _values[B_TIME] = static_cast<float>(world.time);
    _values[B_VIEWPORT] = glm::vec2(static_cast<float>(w), static_cast<float>(h));
    const DirectionalLight* sun = world.sun && world.sun->visible ? world.sun.get() : nullptr;
    // Normalising a zero vector would give NaN, so a sun without direction shines straight down.
    const glm::vec3 dir = sun && glm::length(sun->direction) > 0 ? glm::normalize(sun->direction) : glm::vec3(0, -1, 0);
    _values[B_SUN_DIR] = dir;
    _values[B_SUN_COLOR] = sun ? lin(sun->color) * sun->energy : glm::vec3(0.0f);
    const Environment* env = world.environment.get();
    _values[B_AMBIENT] = env ? lin(env->ambient_color) * env->ambient_energy : glm::vec3(0.0f);
    // Without a separate ground colour both ambient values are equal, which makes the ambient
    // light the same from above and below.
    _values[B_AMBIENT_GROUND] =
        env ? lin(env->ambient_ground_color.value_or(env->ambient_color)) * env->ambient_energy : glm::vec3(0.0f);
    // Reads the view and projection back from the table, so it has to stay below the lines that
    // store them.
    _values[B_INV_VIEW_PROJ] = glm::inverse(*_values[B_PROJ].get<glm::mat4>() * *_values[B_VIEW].get<glm::mat4>());
    // The arrays have full length and start at zero, so unused slots hold no data from an earlier
    // frame.
    std::vector<glm::vec4> pos(RenderWorld::MAX_POINT_LIGHTS, glm::vec4(0.0f)), col = pos, mask = pos;
    int n = 0;
    for (const auto& p : world.point_lights) {
        if (n >= RenderWorld::MAX_POINT_LIGHTS) break;
        const bool on = p && p->visible && p->energy > 0.0f;
        // Hidden lights keep their slot but add nothing (and light no layer).
        pos[n] = glm::vec4(p ? p->position : glm::vec3(0.0f), on ? p->range : 0.0f);
        col[n] = on ? glm::vec4(lin(p->color) * p->energy, p->attenuation) : glm::vec4(0.0f);
        // The mask travels as a float, which holds whole numbers exactly only up to 2^24; an
        // ALL_LAYERS wider than 24 bits would lose low bits.
        mask[n] = glm::vec4(on ? static_cast<float>(p->cull_mask & ALL_LAYERS) : 0.0f, 0.0f, 0.0f, 0.0f);
        n++;
    }
    _values[B_POINT_COUNT] = n;
    _values[B_POINT_POS] = pos;
    _values[B_POINT_COL] = col;
    _values[B_POINT_MASK] = mask;
    std::vector<glm::vec4> ddir(RenderWorld::MAX_DIRECTIONAL_LIGHTS, glm::vec4(0, -1, 0, 0)),
        dcol(RenderWorld::MAX_DIRECTIONAL_LIGHTS, glm::vec4(0.0f));
    // Slot i belongs to light-mask bit i + 1 set in collect. If hidden lights were left out here,
    // the lights after them would be tested against the wrong bit.
    int nd = 0;
    for (const auto& d : world.directional_lights) {
        if (nd >= RenderWorld::MAX_DIRECTIONAL_LIGHTS) break;
        // A hidden one keeps its slot and mask bit but adds nothing.
        const bool on = d && d->visible && d->energy > 0.0f && glm::length(d->direction) > 0.0f;
        if (on) {
            ddir[nd] = glm::vec4(glm::normalize(d->direction), 0.0f);
            dcol[nd] = glm::vec4(lin(d->color) * d->energy, 0.0f);
        }
        nd++;
    }
    _values[B_DIR_COUNT] = nd;
    _values[B_DIR_DIR] = ddir;
    _values[B_DIR_COL] = dcol;
    const bool fog = env && env->fog_enabled;
    _values[B_FOG_ON] = fog ? 1 : 0;
    _values[B_FOG_COLOR] = env ? lin(env->fog_color) * env->fog_energy : glm::vec3(0.0f);
    _values[B_FOG_PARAMS] = env ? glm::vec4(env->fog_density, env->fog_begin, env->fog_end, env->fog_curve) : glm::vec4(0.0f);
}

// Renders depth for one or two cascades from the sun's side. The flag and the uniform are switched
// off first, so an early return leaves the frame without shadows rather than with those of the
// previous frame. It changes _pass and temporarily replaces the view and projection, which it puts
// back at the end.
void Renderer::render_shadows(RenderWorld& world, const Camera3D& cam, float aspect) {
    _shadows_drawn = false;
    _values[B_SHADOW_ON] = 0;
    const DirectionalLight* sun = world.sun && world.sun->visible ? world.sun.get() : nullptr;
    if (!sun || !sun->shadows || sun->energy <= 0.0f || sun->shadow_max_distance <= 0.0f) return;
    const int cascades = _path == RenderPath::Full ? std::clamp(sun->shadow_splits, 1, 2) : 1;
    // Created once with two layers, even when a single cascade is used, so a later change of
    // shadow_splits needs no new target.
    if (!_shadow_target) {
        TargetDesc d;
        d.w = d.h = _shadow_size;
        d.has_color = false;
        d.depth = true;
        d.depth_texture = true;
        d.layers = 2;
        _shadow_target = _dev.create_target(d);
    }
    const glm::vec3 L = glm::normalize(glm::length(sun->direction) > 0 ? sun->direction : glm::vec3(0, -1, 0));
    const float maxd = std::min(sun->shadow_max_distance, cam.far);
    // With a maximum of 100 m and a split of 0.25, the first cascade ends at 25 m and the second
    // runs from 25 to 100 m. The clamp keeps either from shrinking to nothing.
    const float split = cascades == 2 ? maxd * std::clamp(sun->shadow_split, 0.05f, 0.95f) : maxd;
    const float bounds[3] = {std::max(cam.near, 0.01f), split, maxd};
    const float th = std::tan(glm::radians(cam.fov) * 0.5f);
    const glm::vec3 fwd = cam.forward(), up = cam.basis[1], right = cam.basis[0];
    // Copies, not references, because the cascade loop overwrites both table entries.
    const glm::mat4 saved_view = *_values[B_VIEW].get<glm::mat4>(), saved_proj = *_values[B_PROJ].get<glm::mat4>();
    constexpr float BACK = 200.0f;  // casters this far towards the sun still cast
    // The view's corner rays (off-centre frustums too) and how far the widest leans off the axis:
    // a receiver at distance d from the eye lies between the view depths d * lean and d.
    const glm::mat4 inv_vp = *_values[B_INV_VIEW_PROJ].get<glm::mat4>();  // of the view, set up above
    std::array<glm::vec3, 4> rays{};
    float lean = 1.0f;
    for (int k = 0; k < 4; k++) {
        // Takes a corner of the near plane back to world space, with bit 0 of k for right and bit
        // 1 for up, the corner order CasterVolume expects.
        const glm::vec4 p = inv_vp * glm::vec4((k & 1) ? 1.0f : -1.0f, (k & 2) ? 1.0f : -1.0f, -1.0f, 1.0f);
        const glm::vec3 dir = glm::normalize(glm::vec3(p) / p.w - cam.position);
        lean = std::min(lean, glm::dot(dir, fwd));
        // Dividing by the cosine to the view axis stretches the ray so that multiplying it by a
        // depth lands on the plane at that depth. The floor keeps a nearly sideways ray from
        // blowing up.
        rays[k] = dir / std::max(glm::dot(dir, fwd), 1e-3f);  // one unit of view depth
    }
    glm::vec4 scale(1.0f);  // per cascade: metres per unit of depth, metres per texel
    for (int c = 0; c < cascades; c++) {
        glm::vec3 corners[8];
        glm::vec3 centre(0.0f);
        for (int k = 0; k < 8; k++) {
            // Corners 0 to 3 lie on the inner plane of the cascade and 4 to 7 on the outer one.
            const float d = bounds[c + (k >> 2)];
            const float hy = d * th, hx = hy * aspect;
            corners[k] = cam.position + fwd * d + right * ((k & 1) ? hx : -hx) + up * ((k & 2) ? hy : -hy);
            centre += corners[k] / 8.0f;
        }
        // The sphere around the corners keeps its radius as the camera turns, so the size of a
        // shadow texel stays constant. Rounding up absorbs tiny float differences, turning 37.2
        // into 38.
        float r = 0.0f;
        for (const glm::vec3& p : corners) r = std::max(r, glm::length(p - centre));
        r = std::ceil(r);
        // lookAt breaks down when up is parallel to the view direction, so a nearly vertical sun
        // uses the z axis.
        const glm::vec3 lup = std::abs(L.y) > 0.99f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
        // With r = 38 the light's eye sits 238 m from the centre and the depth range is 276 m. The
        // sphere fills 200 to 276, leaving the first 200 m for casters outside the view.
        const glm::mat4 lview = glm::lookAt(centre - L * (r + BACK), centre, lup);
        glm::mat4 lproj = glm::ortho(-r, r, -r, r, 0.0f, 2.0f * r + BACK);
        // Snap to whole texels so the shadow edges do not crawl as the camera moves.
        const glm::vec4 o = lproj * lview * glm::vec4(0, 0, 0, 1);
        // Finds where the world origin falls in texels and shifts the projection by the rounding
        // remainder. At 10.3 texels the shift is -0.3 texel, converted back to clip units by 2 /
        // _shadow_size.
        const glm::vec2 texels = glm::vec2(o) * (_shadow_size * 0.5f);
        const glm::vec2 off = (glm::round(texels) - texels) * (2.0f / _shadow_size);
        lproj[3][0] += off.x;
        lproj[3][1] += off.y;
        const glm::mat4 m = lproj * lview;
        scale[c * 2] = 2.0f * r + BACK;
        scale[c * 2 + 1] = 2.0f * r / static_cast<float>(_shadow_size);
        _values[c == 0 ? B_SHADOW_MAT0 : B_SHADOW_MAT1] = m;
        // draw_items takes its matrices from the table, so the light's must be there before the
        // casters are drawn.
        _values[B_VIEW] = lview;
        _values[B_PROJ] = lproj;
        PassDesc pd;
        pd.target = _shadow_target;
        pd.layer = c;
        pd.clear_depth = true;
        _dev.begin_pass(pd);
        // An offscreen view keeps its own pass label for its shadows; only the main view's are
        // split by cascade.
        if (_pass != DrawPass::Offscreen) _pass = c == 0 ? DrawPass::Cascade0 : DrawPass::Cascade1;
        // The cascade shades receivers from its inner to its outer distance from the eye (the
        // first from the eye itself); its casters reach the filter's widest taps beyond them.
        std::array<glm::vec3, 8> slice{};
        // A receiver 25 m from the eye in a corner with lean 0.8 has a view depth of only 20 m, so
        // the second slice starts there and not at 25.
        const float depth[2] = {c == 0 ? bounds[0] : bounds[c] * lean, bounds[c + 1]};
        for (int k = 0; k < 8; k++) slice[k] = cam.position + rays[k & 3] * depth[k >> 2];
        // At r = 38 and 2048 texels a texel is about 0.037 m, so a blur of 1 gives 13 * 0.037 +
        // 0.3, roughly 0.78 m.
        const float reach = (12.0f + std::max(sun->shadow_blur, 0.0f)) * scale[c * 2 + 1] + 0.3f;
        const CasterVolume volume(slice, L, reach);
        _casters.clear();
        collect(world, m, cam.position, Mesh::LOD_THRESHOLD, true, cam.cull_mask, _casters, &volume);
        draw_items(_casters);
    }
    // Fills the second cascade's values from the first, so a shader that reads them still gets a
    // valid matrix and scale.
    if (cascades == 1) {
        _values[B_SHADOW_MAT1] = _values[B_SHADOW_MAT0];
        scale[2] = scale[0];
        scale[3] = scale[1];
    }
    _values[B_SHADOW_SCALE] = scale;
    _values[B_SHADOW_SOFT] = glm::vec4(std::max(sun->shadow_blur, 0.0f),
                                       std::tan(glm::radians(std::clamp(sun->angular_size, 0.0f, 10.0f)) * 0.5f),
                                       0.0f, 0.0f);
    // The main pass and post() read the camera from these entries, so they must be restored before
    // returning.
    _values[B_VIEW] = saved_view;
    _values[B_PROJ] = saved_proj;
    _values[B_SHADOW_ON] = cascades;
    // The bias is divided by metres per depth unit, which turns a world distance into the light's
    // depth range: 0.1 m over 276 m is about 0.00036.
    _values[B_SHADOW_PARAMS] = glm::vec4(split, maxd, sun->shadow_bias / scale[0], sun->shadow_normal_bias);
    // Set last, because draw_items binds the shadow target for colour passes as soon as this is
    // true.
    _shadows_drawn = true;
}

// Keeps one buffer set per target and requested sample count, rebuilt when the size changes. The
// target sits above the low 8 bits of the key, and release_target_buffers relies on that layout.
Renderer::ViewBuffers& Renderer::buffers_for(const ViewDesc& v, int w, int h) {
    const uint64_t key = (static_cast<uint64_t>(v.target) << 8) | static_cast<uint64_t>(v.msaa & 0xFF);
    ViewBuffers& b = _views[key];
    // Any request above 1 gets four samples, so asking for 2 gives 4 as well.
    const int samples = v.msaa > 1 ? 4 : 1;
    if (b.hdr && (b.w != w || b.h != h || b.samples != samples)) {
        _dev.destroy_target(b.hdr);
        if (b.msaa) _dev.destroy_target(b.msaa);
        b = ViewBuffers();
    }
    if (!b.hdr) {
        TargetDesc d;
        d.w = w;
        d.h = h;
        d.color = _path == RenderPath::Full && _dev.float_targets() ? TextureFormat::RGBA16F : TextureFormat::RGBA8;
        // With multisampling, depth belongs to the msaa target and hdr only receives the resolved
        // colour; with one sample, hdr is drawn to directly and needs its own.
        d.depth = samples == 1;
        // The depth picture feeds the ambient occlusion of the full path.
        d.depth_texture = d.depth && _path == RenderPath::Full;
        b.hdr = _dev.create_target(d);
        if (samples > 1) {
            d.samples = samples;
            d.depth = true;
            d.depth_texture = false;
            b.msaa = _dev.create_target(d);
        }
        b.w = w;
        b.h = h;
        b.samples = samples;
    }
    return b;
}

// Renders one view from start to finish. A width or height of zero or less means the window's, and
// if that is empty too, as it may be for a minimised window, nothing is drawn.
void Renderer::render(RenderWorld& world, const Camera3D& cam, const ViewDesc& view) {
    _last_objects = 0;
    const int ow = view.width > 0 ? view.width : _dev.window_w(), oh = view.height > 0 ? view.height : _dev.window_h();
    if (ow <= 0 || oh <= 0) return;
    // Only the window is rendered at a reduced or raised resolution: 1920 wide at 0.75 becomes
    // 1440. Other targets are drawn at their own size.
    const float scale = view.target == 0 ? view.render_scale * _render_scale : 1.0f;
    const int w = std::max(1, static_cast<int>(std::lround(ow * std::clamp(scale, 0.25f, 2.0f))));
    const int h = std::max(1, static_cast<int>(std::lround(oh * std::clamp(scale, 0.25f, 2.0f))));
    // Uses the output size rather than the scaled one, whose rounding would slightly distort the
    // picture.
    const float aspect = static_cast<float>(ow) / static_cast<float>(oh);
    setup_frame_values(world, cam, aspect, w, h);
    const DrawPass base = view.target == 0 ? DrawPass::Main : DrawPass::Offscreen;
    _pass = base;
    render_shadows(world, cam, aspect);
    // render_shadows leaves the label of the last cascade behind, so it is set again for the
    // colour pass.
    _pass = base;

    ViewBuffers& b = buffers_for(view, w, h);
    const Environment* env = world.environment.get();
    PassDesc pd;
    pd.target = b.msaa ? b.msaa : b.hdr;
    pd.clear_color = pd.clear_depth = true;
    const glm::vec3 bg = env ? lin(env->background_color) * env->background_energy : glm::vec3(0.0f);
    pd.color[0] = bg.r;
    pd.color[1] = bg.g;
    pd.color[2] = bg.b;
    // A transparent background also drops the sky, which draws over the full screen without
    // blending and would replace the cleared alpha.
    const bool clear_bg = view.transparent_bg || (env && env->transparent_background);
    pd.color[3] = clear_bg ? 0.0f : 1.0f;
    _dev.begin_pass(pd);
    if (env && env->sky_material && !clear_bg) draw_sky(*env->sky_material);

    _opaque.clear();
    _transparent.clear();
    const glm::mat4 vp = *_values[B_PROJ].get<glm::mat4>() * *_values[B_VIEW].get<glm::mat4>();
    // Reuses the caster list's memory. The shadow items in it have been drawn by now, so clearing
    // it loses nothing.
    std::vector<Item>& all = _casters;
    all.clear();
    collect(world, vp, cam.position, view.lod_threshold, false, cam.cull_mask, all);
    for (const Item& it : all) (it.state.blend == BlendMode::None ? _opaque : _transparent).push_back(it);
    // After priority, grouping by program saves state changes, and nearest first lets the depth
    // test reject hidden pixels early. The stable sort keeps ties in collection order, which
    // avoids flicker between frames.
    std::stable_sort(_opaque.begin(), _opaque.end(), [](const Item& a, const Item& b) {
        if (a.priority != b.priority) return a.priority < b.priority;
        if (a.program != b.program) return a.program < b.program;
        return a.depth < b.depth;
    });
    // Blending depends on what is already behind a surface, so the farthest goes first within a
    // priority.
    std::stable_sort(_transparent.begin(), _transparent.end(), [](const Item& a, const Item& b) {
        if (a.priority != b.priority) return a.priority < b.priority;
        return a.depth > b.depth;
    });
    // Opaque surfaces come first, since transparent ones blend over them and are hidden by their
    // depth.
    draw_items(_opaque);
    draw_items(_transparent);
    // post() samples hdr, so the multisampled picture has to be resolved into it beforehand.
    if (b.msaa) _dev.resolve_target(b.msaa, b.hdr);
    post(b, view, env);
}

// Passes the chain the scene at its scaled size and an output pass at full size, which is where
// the render scale is undone. The projection in the table must be the camera's at this point.
void Renderer::post(const ViewBuffers& b, const ViewDesc& v, const Environment* env) {
    PassDesc pd;
    pd.target = v.target;
    pd.w = v.width > 0 ? v.width : _dev.window_w();
    pd.h = v.height > 0 ? v.height : _dev.window_h();
    PostChain::Input in;
    in.scene = _dev.target_texture(b.hdr);
    in.depth = _dev.target_depth_texture(b.hdr);
    in.w = b.w;
    in.h = b.h;
    in.projection = *_values[B_PROJ].get<glm::mat4>();
    _chain->run(in, pd, env, full_screen_vao());
}

int Renderer::program_failures() const { return _program_failures + _chain->failures(); }

// Draws a material over a whole target in a pass of its own, cleared to alpha 0. It overwrites the
// shared viewport value and pass label; render() sets both anew, so this does not disturb a later
// frame, but it must not be called in the middle of one.
void Renderer::draw_full_rect(Material& material, TargetHandle target, int w, int h) {
    material.sync();
    Program* p = program_for(material, FULL_RECT);
    if (!p) return;
    PassDesc pd;
    pd.target = target;
    pd.w = w;
    pd.h = h;
    pd.clear_color = true;
    pd.color[3] = 0.0f;
    _dev.begin_pass(pd);
    _values[B_VIEWPORT] = glm::vec2(static_cast<float>(w), static_cast<float>(h));
    _pass = DrawPass::Offscreen;
    draw_rect(*p, material, false);
}

// Draws inside the pass render() has already opened, so it begins none. If the program failed, the
// cleared background colour stays visible.
void Renderer::draw_sky(Material& material) {
    material.sync();
    Program* p = program_for(material, FULL_RECT);
    if (!p || (!p->handle && !_dev.is_null())) return;
    draw_rect(*p, material, true);
}

// Shared by the sky and full-rect draws. With depth test and writing off, the sky covers the
// background and everything drawn later covers the sky. Plain values are bound in a first loop and
// textures in a second.
void Renderer::draw_rect(Program& p, Material& material, bool behind) {
    PipelineState state;
    state.depth_test = false;
    state.depth_write = false;
    state.cull = CullMode::None;
    state.blend = behind || !material.shader() ? BlendMode::None : material.shader()->modes().blend;
    _slots.clear();
    _converted.clear();
    // Reserved for the same reason as in draw_items: slots point into this list, so it must not
    // reallocate before the draw.
    _converted.reserve(p.uniforms.size());
    for (const UniformRef& u : p.uniforms) {
        if (u.sampler) continue;
        UniformSlot s;
        s.location = u.location;
        s.value = u.builtin >= 0 ? &_values[u.builtin] : material_value(u, material);
        _slots.push_back(s);
    }
    DrawCall c;
    c.program = p.handle;
    c.vao = full_screen_vao();
    c.indexed = false;
    c.count = 3;
    c.state = state;
    c.pass = _pass;
    c.tag = behind ? DrawTag::Sky : DrawTag::Other;
    int unit = 0;
    for (const UniformRef& u : p.uniforms) {
        // The built-in shadow map is a sampler too and is passed over in both loops, so
        // full-screen draws bind no shadow texture.
        if (!u.sampler || u.builtin >= 0 || unit >= SHADOW_UNIT) continue;
        const UniformValue* v = material.param(u.name);
        TextureHandle h = 0;
        if (v) {
            if (auto* t = v->get<std::shared_ptr<Texture>>(); t && *t) h = (*t)->handle(_dev);
        }
        c.textures[unit] = {h ? h : white_texture(u.sampler == 2), u.sampler == 2};
        UniformSlot s;
        s.location = u.location;
        s.sampler_unit = unit++;
        _slots.push_back(s);
    }
    c.uniforms = _slots;
    _dev.draw(c);
}

// Only a weak reference is kept, so registering a view does not keep it alive; null is ignored.
void Renderer::add_sub_view(const std::shared_ptr<SubView>& v) {
    if (v) _sub_views.push_back(v);
}

// Frees the buffers of a target for every sample count by comparing the key without its low 8
// bits. erase() returns the next entry, so the iterator is advanced by hand only when nothing was
// removed.
void Renderer::release_target_buffers(TargetHandle target) {
    for (auto it = _views.begin(); it != _views.end();) {
        if (it->first >> 8 != target) {
            ++it;
            continue;
        }
        if (it->second.hdr) _dev.destroy_target(it->second.hdr);
        if (it->second.msaa) _dev.destroy_target(it->second.msaa);
        it = _views.erase(it);
    }
}

// Drops views that no longer exist, then holds each remaining one through lock() while it draws. A
// draw must not call add_sub_view, because growing the list may invalidate the running loop.
void Renderer::render_sub_views() {
    _sub_views.erase(std::remove_if(_sub_views.begin(), _sub_views.end(), [](const auto& w) { return w.expired(); }),
                     _sub_views.end());
    for (auto& w : _sub_views)
        if (auto v = w.lock()) v->draw(*this);
}

}  // namespace zk::engine
