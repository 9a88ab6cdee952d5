#pragma once
// Draws render worlds through the device: shadow cascades of the sun, opaque then transparent
// draws over the environment's sky into a linear HDR picture, then the post chain (ambient
// occlusion, glow, exposure and tone mapping, colour adjustment) into the output. Also draws
// off-screen sub-views and full-rect 2D targets.
//
// Two paths, chosen at start: the full path (2 shadow cascades, HDR picture, linear light)
// and the reduced path of weak devices (1 cascade, 8-bit picture, colours as authored).
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/gfx/camera.h"
#include "engine/gfx/device.h"
#include "engine/gfx/render_world.h"

namespace zk::engine {

enum class RenderPath { Full, Reduced };

// The path named by the renderer override file ("override.cfg": [rendering]
// renderer/rendering_method.mobile="gl_compatibility" gives the reduced path); full otherwise.
RenderPath read_render_path(const std::string& override_cfg_path);

struct ViewDesc {
    TargetHandle target = 0;  // 0: the window
    int width = 0, height = 0;
    int msaa = 1;              // 1 or 4
    float render_scale = 1.0f; // share of the output size the 3D picture is drawn at
    float lod_threshold = Mesh::LOD_THRESHOLD;  // 0: always the main index lists
    bool transparent_bg = false;  // clear to alpha 0 whatever the environment says
};

class SubView;
class PostChain;

class Renderer {
public:
    explicit Renderer(Device& dev, RenderPath path = RenderPath::Full);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // The app's renderer (nullptr headless or before the window opened).
    static Renderer* current();
    static void set_current(Renderer* r);
    // False once a renderer is destroyed (sub-views outliving it skip their clean-up then).
    static bool alive(const Renderer* r);

    Device& device() { return _dev; }
    RenderPath path() const { return _path; }
    bool is_compatibility() const { return _path == RenderPath::Reduced; }

    // Draws the world seen by the camera into the view's target.
    void render(RenderWorld& world, const Camera3D& camera, const ViewDesc& view);
    // Runs a material's fragment stage over the whole target (2D targets drawn once).
    void draw_full_rect(Material& material, TargetHandle target, int w, int h);

    // Off-screen views drawn each frame (or once on request) before the main view.
    void add_sub_view(const std::shared_ptr<SubView>& v);
    void render_sub_views();
    // Frees the pictures kept for drawing into a target that is going away.
    void release_target_buffers(TargetHandle target);

    // Main view's 3D render scale, clamped to [0.25, 2].
    void set_render_scale(float s);
    float render_scale() const { return _render_scale; }

    int shadow_map_size() const { return _shadow_size; }
    // Programs made so far (each distinct stage source is compiled once).
    size_t program_count() const { return _programs.size(); }
    // Programs that did not compile or link (each logged once with the compiler's words), the
    // post chain's included.
    int program_failures() const;
    // Objects drawn in the last render (instances and multi-meshes that passed culling).
    int last_objects() const { return _last_objects; }

    enum Pass { COLOR = 0, SHADOW = 1, INSTANCED = 2, FULL_RECT = 4 };

private:
    // GLSL types a material value may be converted to (an int given for a float uniform ...).
    enum class ValueKind { Other, Integer, Float, Vec3, Vec4, IVec4 };
    struct UniformRef {
        int location = -1;
        int builtin = -1;  // index into the renderer's own values; -1: a material parameter
        std::string name;
        int sampler = 0;   // 0 not a sampler, 1 sampler2D, 2 sampler2DArray
        ValueKind kind = ValueKind::Other;
        UniformValue fallback;  // set when a material has no value (GL keeps the last one)
    };
    struct Program {
        ProgramHandle handle = 0;
        std::vector<UniformRef> uniforms;
    };
    struct ProgramKey {
        const Shader* shader;
        int flags;
        bool operator<(const ProgramKey& o) const { return shader != o.shader ? shader < o.shader : flags < o.flags; }
    };
    struct Item {
        Program* program = nullptr;
        Material* material = nullptr;
        VertexArrayHandle vao = 0;
        Primitive primitive = Primitive::Triangles;
        int first = 0, count = 0, instances = 1;
        PipelineState state;
        glm::mat4 model{1.0f};
        int light_mask = 0;
        int layers = 1;
        int priority = 0;
        float depth = 0.0f;
        DrawTag tag = DrawTag::Other;
    };
    struct ViewBuffers {
        TargetHandle hdr = 0, msaa = 0;
        int w = 0, h = 0, samples = 1;
    };

    Program* program_for(Material& m, int flags);
    // The value a material gives a uniform, converted to the uniform's type when it differs;
    // the uniform's zero when the material has none.
    const UniformValue* material_value(const UniformRef& u, const Material& m);
    struct CasterVolume;
    // Instances in the view (and, for a cascade, among the casters it must hold) into `out`.
    void collect(RenderWorld& world, const glm::mat4& view_proj, const glm::vec3& eye, float lod_threshold, bool shadow,
                 uint32_t layer_mask, std::vector<Item>& out, const CasterVolume* casters = nullptr);
    void draw_items(std::vector<Item>& items);
    void setup_frame_values(RenderWorld& world, const Camera3D& cam, float aspect, int w, int h);
    void render_shadows(RenderWorld& world, const Camera3D& cam, float aspect);
    ViewBuffers& buffers_for(const ViewDesc& v, int w, int h);
    void post(const ViewBuffers& b, const ViewDesc& v, const Environment* env);
    // The environment's sky behind everything of the picture being drawn.
    void draw_sky(Material& material);
    // A full-screen draw of a full-rect program; `behind`: opaque, the first thing drawn.
    void draw_rect(Program& p, Material& material, bool behind);
    TextureHandle white_texture(bool array);
    VertexArrayHandle full_screen_vao();

    Device& _dev;
    RenderPath _path;
    float _render_scale = 1.0f;
    int _shadow_size = 2048;
    TargetHandle _shadow_target = 0;
    std::map<std::string, Program> _programs;  // by stage sources
    std::map<ProgramKey, std::pair<std::shared_ptr<Shader>, Program*>> _program_of;
    std::map<uint64_t, ViewBuffers> _views;
    std::vector<std::weak_ptr<SubView>> _sub_views;
    std::vector<Item> _opaque, _transparent, _casters;
    std::vector<UniformValue> _values;  // the renderer's own uniform values by builtin index
    std::vector<UniformSlot> _slots;
    std::vector<UniformValue> _converted;  // per draw; reserved so pointers into it stay valid
    std::unique_ptr<PostChain> _chain;
    TextureHandle _white = 0, _white_array = 0;
    BufferHandle _fs_buf = 0;
    VertexArrayHandle _fs_vao = 0;
    bool _shadows_drawn = false;
    DrawPass _pass = DrawPass::Main;  // of the draws being made, for the frame's counts
    int _last_objects = 0;
    int _program_failures = 0;
};

}  // namespace zk::engine
