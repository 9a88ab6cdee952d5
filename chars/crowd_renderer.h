#pragma once
// CrowdRenderer: draws every officer and protester with a few instanced draws, one per kind,
// piece row and detail level. Instances carry only their character's slot number; position,
// yaw, scale and clip timing live in the state texture (16 floats per slot, rewritten once per
// frame), colours, skin, patterns and finishes in the look table (32 texels per slot). Instance
// buffers change only with membership: spawns, despawns, looks, items, the detail level, or a
// character entering or leaving the view.
//
// With real shadows on, each kind casts from one mesh per level holding all its piece rows, drawn
// once per shadow cascade; the piece mask (a row of bits per slot) keeps the rows each character
// wears.
//
// Frame step (_process): advance the clock, rewrite queued look rows, upload the tables, choose
// the level, cull (on change, on camera movement or every CULL_EVERY frames) and rebuild the
// member buffers when the visible set changed.
#include <array>
#include <chrono>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "chars/kind_rt.h"
#include "engine/scene/node.h"
#include "sim/scene/crowd_view.h"

namespace zk::engine {
class Camera3D;
class RenderWorld;
class ShaderMaterial;
class Texture;
class MultiMesh;
struct MultiMeshInstance;
}  // namespace zk::engine

namespace zk {

class Loadout;

class CrowdRenderer : public engine::Node, public CrowdView {
public:
    static constexpr int MAX_SLOTS = 2048;
    static constexpr int STATE_FLOATS = 16;
    static constexpr int STRIDE = 16;  // floats per instance record
    static constexpr int LOOK_TEXELS = 32;
    static constexpr int MASK_TEXELS = 4;  // piece-mask texels per slot: 32 piece rows each
    static constexpr int KIND_COUNT = 3;
    static constexpr const char* KINDS[KIND_COUNT] = {"police", "protester_male", "protester_female"};
    static constexpr const char* DATA_DIR = "assets/gen/chars/";
    static constexpr const char* MANIFEST = "assets/models/manifest.json";
    static constexpr int CULL_EVERY = 6;        // frames between routine culls
    static constexpr float CULL_MARGIN = 0.7f;  // metres added to cull_radius
    static constexpr float CENTRE_HEIGHT = 0.9f;
    static constexpr double DRIFT = 0.034;      // pushed clip time disagreement let stand, s
    static constexpr int PATTERN_SIZE = 512;
    static constexpr int MAX_PATTERNS = 16;
    static constexpr const char* GEAR_SLOTS[4] = {"gear_shield", "gear_baton", "gear_gun", "gear_helmet"};

    // Instances join this world (the main 3D view's by default) while the node is in the tree.
    explicit CrowdRenderer(engine::RenderWorld* world = nullptr);
    ~CrowdRenderer() override;

    // Whether the baked police kind exists (the battle and the armory need it).
    static bool police_kind_present();
    static std::string kind_path(std::string_view kind);

    // Settings
    float near_distance = 16.0f;    // below: level 2
    float far_distance = 34.0f;     // below: level 1, beyond: 0
    float detail_distance = 11.0f;  // below (at level 2): detail pieces
    float cull_radius = 1.3f;
    // Width / height of the view for the culling frustum; the default is wider than any screen
    // (a wider frustum only draws a few more), set the view's own for tighter culls.
    float view_aspect = 2.4f;
    int max_lod = 2;
    bool blob_shadows = true;
    bool real_shadows = false;
    int max_crowd = 100000;

    // CrowdView / CharRenderer
    void setup(const engine::Camera3D* camera) override;
    void setup(const engine::Camera3D* camera, const engine::Json& opts);  // "lod": fixed level
    engine::Json police_look(const engine::Json& look_record, engine::Rng& rng) override;
    engine::Json random_protester_look(Name kind, engine::Rng& rng) override;
    int spawn(Name kind, const engine::Json& look) override;
    void despawn(int id) override;
    void set_item(int id, Name slot, Name option) override;
    void set_xform(int id, V3 pos, double yaw) override;
    void set_anim(int id, Name anim, double t) override { set_anim(id, anim, t, 1.0); }
    void set_anim(int id, Name anim, double t, double speed);
    void set_max_crowd(int n) override { max_crowd = n > 0 ? n : 100000; }
    double clip_length(Name kind, Name anim) override;
    engine::Json event_times(Name kind, Name anim) override;

    void set_look(int id, const engine::Json& look);
    void apply_quality(const engine::Json& q);
    void set_quality_override(int lod);
    // Whether kinds cast their real shadows from their caster meshes (on by default) or from
    // every piece group; the pictures match.
    void set_shadow_casters(bool on);
    int quality_override() const { return _quality_override; }

    // Looks, shared by every renderer. The service gives weapon skins; nullptr for none.
    static engine::Json police_look(const engine::Json& look_record, engine::Rng& rng, const Loadout* service);
    static engine::Json random_protester_look_of(Name kind, engine::Rng& rng);
    // The kind's manifest entry, read once per kind for the life of the program.
    static const engine::Json& entry(std::string_view kind);

    // Diagnostics
    engine::Json stats() const;

    // Loading and the frame step; the tree calls them, tests may too.
    bool loaded() const { return _loaded; }
    void ensure_loaded();
    void frame_step(double dt);

    // Read access for tests and tools.
    struct SlotView {
        bool alive;
        int kind;
        int clip;
        bool visible;
        Name anim;
        const std::vector<int>* pieces;
        const engine::Json* look;
    };
    SlotView slot(int id) const;
    int slot_array_size() const { return static_cast<int>(_slots.size()); }
    int state_rows() const { return _state_rows; }
    const float* state_row(int id) const { return &_state[size_t(id) * STATE_FLOATS]; }
    const uint8_t* look_row(int id) const { return &_look_px[size_t(id) * LOOK_TEXELS * 4]; }
    const KindRT* kind_rt(int kind) const;
    int quality() const { return _quality; }
    bool detail_on() const { return _detail_on; }
    double clock() const { return _clock; }
    // Members of one piece group (kind, row, level): count and capacity; -1 when it has none.
    int group_count(int kind, int row, int level) const;
    int group_capacity(int kind, int row, int level) const;
    bool group_shown(int kind, int row, int level) const;
    // Members of a kind's shadow caster mesh at a level; -1 when the kind casts from its groups.
    int caster_count(int kind, int level) const;
    int blob_count() const { return _blob.count; }
    bool blob_shown() const;
    int pattern_layers() const { return static_cast<int>(_pattern_imgs.size()); }
    std::shared_ptr<engine::ShaderMaterial> material(int kind, int variant) const;
    static constexpr const char* VARIANTS[7] = {"opaque",        "scissor",       "blend",      "opaque:throw",
                                                "scissor:throw", "blend:throw",  "blend:glass"};

protected:
    void _enter_tree() override;
    void _exit_tree() override;
    void _process(double dt) override { frame_step(dt); }

private:
    struct Group {
        bool exists = false;
        std::shared_ptr<engine::MultiMeshInstance> inst;
        int capacity = 0;
        int count = 0;
        bool used = false;
        std::vector<int> members;
    };
    struct Kind {
        KindRT rt;
        std::array<std::shared_ptr<engine::ShaderMaterial>, 8> mats;  // the variants, then the casters'
        std::vector<Group> groups;  // row * 3 + level
        std::array<Group, 3> casters;  // shadow caster mesh per level, shadow maps only
        bool cast_by_mesh = false;     // the casters draw the kind's shadows, not its groups
        bool normal_maps = false;
        std::shared_ptr<engine::Texture> anim_tex, albedo, skin, normal;
    };
    struct Slot {
        bool alive = false;
        int kind = 0;
        glm::vec3 pos{0.0f};
        float scale = 1.0f;
        int clip = -1;
        double start = 0.0;
        double speed = 1.0;
        Name anim;
        engine::Json look = engine::Json::object();
        std::vector<int> pieces;
        bool visible = false;
        Name suffix;
    };

    void init_kind(int index, std::shared_ptr<const CrowdKindData> data);
    void init_casters(Kind& k);
    void unload();
    int take_slot();
    void grow_slots(int n);
    void apply_material_settings();
    void apply_shadow_casting();
    bool casting_by_mesh(const Kind& k) const { return _shadow_casters && k.cast_by_mesh; }
    bool low_quality() const { return _quality_override == 0 || (_quality_override < 0 && max_lod == 0); }

    // Animation (crowd_renderer_anim.cpp)
    int resolve_clip(const Kind& k, const Slot& s, Name anim) const;
    void reresolve(int id);
    static float fade_for(Name next, Name prev_clip);
    const Kind* kind_or_police(Name kind) const;

    // Looks (crowd_renderer_look.cpp)
    void rebuild_pieces(int id);
    void write_inst(int id);
    int pattern_layer(const std::string& pattern, const std::string& colour);
    void reset_patterns();
    Name suffix_of(const Slot& s) const;
    Loadout* loadout() const;

    // Visibility (crowd_renderer_vis.cpp)
    void choose_level();
    bool camera_moved() const;
    void cull();
    void rebuild();
    void fill_group(Group& g);
    void fit_bounds();

    engine::RenderWorld* _world;
    const engine::Camera3D* _camera = nullptr;
    int _quality_override = -1;
    bool _shadow_casters = true;
    bool _loaded = false;
    std::array<std::unique_ptr<Kind>, KIND_COUNT> _kinds;

    std::vector<Slot> _slots;
    std::vector<int> _free;
    int _next_new = 0;  // the next never-used slot number
    std::vector<float> _state;
    int _state_rows = 0;
    std::vector<uint8_t> _state_px;
    std::shared_ptr<engine::Texture> _state_tex;
    bool _state_changed = false;
    std::vector<uint8_t> _look_px;
    std::shared_ptr<engine::Texture> _look_tex;
    bool _look_changed = false;
    std::vector<uint8_t> _mask_px;
    std::shared_ptr<engine::Texture> _mask_tex;

    std::vector<engine::Image> _pattern_imgs;
    std::map<std::string, int> _pattern_of;
    std::shared_ptr<engine::Texture> _pattern_tex;
    std::vector<int> _pattern_queue;

    Group _blob;
    std::shared_ptr<engine::ShaderMaterial> _blob_mat;

    double _clock = 0.0;
    long _frame = 0;
    long _next_cull = 0;
    int _quality = 1;
    bool _detail_on = false;
    bool _dirty = true;
    int _built_quality = -1;
    bool _built_detail = false, _built_blob = false;
    glm::vec3 _cull_pos{0.0f};
    glm::vec3 _cull_back{0.0f};
    bool _culled_once = false;
    engine::Json _quality_rec;

    // Diagnostics
    double _cpu_usec = 0.0, _cpu_usec_avg = 0.0, _cpu_usec_max = 0.0;
    int _rebuilds = 0;
    double _rebuild_usec_max = 0.0, _cull_usec_max = 0.0;
    int _draw_calls = 0, _piece_instances = 0;
};

}  // namespace zk
