/*
 * Draws a crowd of characters from slots whose placement, animation and look live in tables that
 * the shaders read as textures. Loading turns each kind's baked data into materials and hidden
 * instance groups, one per row and detail level, plus merged meshes for shadows. Calls such as
 * spawn and set_xform only write rows in memory and raise flags; frame_step later uploads each
 * changed table once and rebuilds the visible set when something asks for it. Slots outlive an
 * unload, while the groups and materials are made again by the next load.
 */
#include "chars/crowd_renderer.h"

#include <algorithm>
#include <cstring>

#include "engine/core/log.h"
#include "engine/gfx/material.h"
#include "engine/gfx/multi_mesh.h"
#include "engine/gfx/primitive_mesh.h"
#include "engine/gfx/render_world.h"
#include "engine/gfx/renderer.h"
#include "engine/gfx/shader.h"
#include "engine/gfx/texture.h"
#include "engine/gfx/view_3d.h"
#include "engine/res/resources.h"
#include "engine/scene/scene_tree.h"
#include "services/device.h"
#include "services/perf_probe.h"

namespace zk {

using engine::Json;

namespace {

// The state texture starts this tall and doubles in grow_slots as more slots are needed.
constexpr int FIRST_STATE_ROWS = 64;

// Never culled by the engine: the renderer culls its characters itself.
engine::Aabb fixed_bounds() {
    engine::Aabb b;
    b.grow(glm::vec3(-5000.0f, -50.0f, -5000.0f));
    b.grow(glm::vec3(5000.0f, 150.0f, 5000.0f));
    return b;
}

// An instanced mesh with slot numbers as custom data, fixed bounds, no shadows, hidden until used.
std::shared_ptr<engine::MultiMeshInstance> hidden_group(engine::MeshData mesh, std::shared_ptr<engine::Material> mat) {
    auto mm = std::make_shared<engine::MultiMesh>();
    mm->mesh = std::make_shared<engine::Mesh>();
    mm->mesh->add_surface(std::move(mesh), std::move(mat));
    mm->use_custom_data = true;
    mm->set_custom_aabb(fixed_bounds());
    // Hidden in two ways, by an instance count of zero and by the visible flag below, so both have
    // to be set before a group can draw.
    mm->set_visible_instance_count(0);
    auto inst = std::make_shared<engine::MultiMeshInstance>();
    inst->multimesh = mm;
    inst->cast_shadow = false;
    inst->visible = false;
    inst->tag = engine::DrawTag::Characters;
    return inst;
}

// Reads an image as a horizontal strip of square layers: 2048 x 512 gives four. An image that is
// missing or empty becomes a small white one with a single layer, so the materials still get a
// texture to bind.
std::shared_ptr<engine::Texture> layers_of(const std::string& rel) {
    engine::Image img;
    if (auto p = engine::Resources::resolve(rel)) img = engine::Image::load(*p);
    if (img.empty() || img.height() <= 0) {
        img = engine::Image(4, 4);
        img.fill(glm::vec4(1.0f));
    }
    engine::TextureParams tp;
    tp.mipmaps = true;
    tp.repeat = true;
    return engine::Texture::array_from_image(img, std::max(1, img.width() / img.height()), 1, tp);
}

std::shared_ptr<engine::Texture> table_texture(int w, int h) {
    engine::Image img(w, h);
    engine::TextureParams tp;
    // The texels are separate values, not a picture; a smoothing filter would mix neighbouring
    // slots and fields.
    tp.filter = engine::TextureFilter::Nearest;
    return engine::Texture::from_image(img, tp);
}

}  // namespace

// A null world means the main view's. The pointer is not owned, and the world has to outlive a
// loaded renderer because unload removes the groups from it.
CrowdRenderer::CrowdRenderer(engine::RenderWorld* world)
    : Node("Crowd"), _world(world ? world : &engine::View3D::main().world) {}

CrowdRenderer::~CrowdRenderer() { unload(); }

std::string CrowdRenderer::kind_path(std::string_view kind) { return std::string(DATA_DIR) + std::string(kind) + ".res"; }

// Tests only that the file exists; the kind may still fail to load, and spawn then refuses it.
bool CrowdRenderer::police_kind_present() { return engine::Resources::exists(kind_path(KINDS[0])); }

void CrowdRenderer::_enter_tree() {
    ensure_loaded();
    if (auto* tree = get_tree(); tree && tree->root()) {
        if (auto* dev = dynamic_cast<Device*>(tree->root()->find_child("Device", false))) {
            dev->quality_changed.connect(*this, [this, dev] { apply_quality(dev->q_json()); });
            // The signal reports later changes only, so the current record is applied once by
            // hand.
            apply_quality(dev->q_json());
        }
    }
}

void CrowdRenderer::_exit_tree() { unload(); }

void CrowdRenderer::setup(const engine::Camera3D* camera) { setup(camera, Json::object()); }

void CrowdRenderer::setup(const engine::Camera3D* camera, const Json& opts) {
    // The pointer is kept and read again at culls, so the camera has to stay valid while frames
    // are stepped.
    _camera = camera;
    if (opts.is_object() && opts.contains("lod") && opts["lod"].is_number())
        set_quality_override(opts["lod"].get<int>());
    if (is_inside_tree()) ensure_loaded();
}

void CrowdRenderer::ensure_loaded() {
    if (_loaded) return;
    // Set before the work, so a kind that is missing or unreadable is logged once and not tried
    // again until unload clears the flag.
    _loaded = true;
    _clock = 0.0;
    _state_rows = FIRST_STATE_ROWS;
    _state.assign(size_t(std::max<int>(_state_rows, _slots.size())) * STATE_FLOATS, 0.0f);
    // Four bytes per float: each RGBA8 texel carries the bits of one float, so a slot's row is
    // STATE_FLOATS texels wide.
    _state_px.assign(size_t(_state_rows) * STATE_FLOATS * 4, 0);
    _state_tex = table_texture(STATE_FLOATS, _state_rows);
    // The look and mask tables have a row for every possible slot from the start; unlike the state
    // table they never grow.
    _look_px.assign(size_t(MAX_SLOTS) * LOOK_TEXELS * 4, 0);
    _look_tex = table_texture(LOOK_TEXELS, MAX_SLOTS);
    _look_changed = true;
    _mask_px.assign(size_t(MAX_SLOTS) * MASK_TEXELS * 4, 0);
    _mask_tex = table_texture(MASK_TEXELS, MAX_SLOTS);

    for (int i = 0; i < KIND_COUNT; i++) {
        const std::string rel = kind_path(KINDS[i]);
        const auto path = engine::Resources::resolve(rel);
        if (!path) {
            engine::log_text("CrowdRenderer: missing baked data " + rel + " (bake it with the kind baker, chars_gen)");
            continue;
        }
        std::string err;
        auto data = CrowdKindData::load(*path, &err);
        if (!data) {
            engine::log_text("CrowdRenderer: unreadable baked data " + rel + " (" + err + ")");
            continue;
        }
        init_kind(i, std::make_shared<const CrowdKindData>(std::move(*data)));
    }

    // Blob shadows: one flat quad under each character.
    _blob = Group{};
    _blob.exists = true;
    if (auto sh = engine::Shader::load("chars/shaders/crowd_blob.glsl")) {
        _blob_mat = std::make_shared<engine::ShaderMaterial>(sh);
        _blob_mat->set_shader_parameter("state_tex", _state_tex);
        _blob_mat->render_priority = 1;
    }
    _blob.inst = hidden_group(engine::PrimitiveMesh::plane({0.95f, 0.95f}), _blob_mat);
    _world->add(_blob.inst);

    reset_patterns();
    // A null record means that no quality was given yet, and the defaults are applied to the new
    // materials and groups. A record given earlier is left in place.
    if (_quality_rec.is_null()) apply_quality(Json::object());
    _dirty = true;
}

// The order matters: the materials need the textures, the groups need the materials, and
// init_casters reads both. The kind is stored last, so a failed build leaves its entry null and
// the other kinds usable.
void CrowdRenderer::init_kind(int index, std::shared_ptr<const CrowdKindData> data) {
    auto k = std::make_unique<Kind>();
    std::string err;
    if (!KindRT::build(index, data, k->rt, &err)) {
        engine::log_text(err);
        return;
    }
    engine::TextureParams nearest;
    nearest.filter = engine::TextureFilter::Nearest;
    k->anim_tex = engine::Texture::from_image(data->anim_image, nearest);
    k->albedo = layers_of(data->albedo_path);
    k->skin = layers_of(data->skin_path);
    if (!data->normal_path.empty() && engine::Resources::exists(data->normal_path)) {
        k->normal = layers_of(data->normal_path);
        k->normal_maps = true;
    }
    const bool srgb = engine::Renderer::current() && engine::Renderer::current()->is_compatibility();

    // Materials 0 to 6 follow VARIANTS; the eighth, index 7, is for the merged shadow casters.
    for (int v = 0; v < 8; v++) {
        const bool casters = v == 7;
        const std::string variant = casters ? "shadow" : VARIANTS[v];
        // The part before the colon picks the shader file and the rest only sets parameters:
        // "blend:glass" uses crowd_blend.glsl with glass_piece on. A name without a colon is used
        // whole.
        const std::string family = variant.substr(0, variant.find(':'));
        auto sh = engine::Shader::load("chars/shaders/crowd_" + family + ".glsl");
        auto m = std::make_shared<engine::ShaderMaterial>(sh);
        m->set_shader_parameter("anim_tex", k->anim_tex);
        m->set_shader_parameter("anim_range", float(data->anim_range));
        m->set_shader_parameter("srgb_albedo", srgb);
        m->set_shader_parameter("mat_tab", k->rt.mat_tab);
        m->set_shader_parameter("inst_tex", _look_tex);
        m->set_shader_parameter("state_tex", _state_tex);
        m->set_shader_parameter("albedo_arr", k->albedo);
        m->set_shader_parameter("skin_arr", k->skin);
        if (k->normal_maps) m->set_shader_parameter("normal_arr", k->normal);
        m->set_shader_parameter("use_normal_maps", false);
        const bool thr = variant.find(":throw") != std::string::npos;
        m->set_shader_parameter("throwable_piece", thr);
        // The caster material gets the throw values too, because its merged mesh can hold
        // throwable rows, which init_casters marks vertex by vertex. Other materials get -1.
        m->set_shader_parameter("throw_row", thr || casters ? k->rt.throw_row : -1);
        m->set_shader_parameter("throw_win", thr || casters ? k->rt.throw_win : glm::vec2(-1.0f));
        if (casters) m->set_shader_parameter("piece_mask", _mask_tex);
        m->set_shader_parameter("glass_piece", variant == "blend:glass");
        m->set_shader_parameter("crowd_clock", 0.0f);
        m->render_priority = family == "blend" ? 1 : 0;
        k->mats[v] = std::move(m);
    }

    const auto& rows = k->rt.rows;
    // Groups are indexed by row * 3 + level, but the mesh comes from the row's source piece, so
    // the two indices must not be swapped. A level without a mesh keeps its place as a group that
    // does not exist.
    k->groups.resize(rows.size() * 3);
    for (size_t r = 0; r < rows.size(); r++) {
        // A variant not in the list gives an index past its end; the cap at 6 where the group is
        // made keeps it away from the caster material at 7.
        const int v = int(std::find(std::begin(VARIANTS), std::end(VARIANTS), rows[r].variant) - std::begin(VARIANTS));
        for (int level = 0; level < 3; level++) {
            const auto& md = data->meshes[size_t(rows[r].source) * 3 + level];
            if (!md) continue;
            Group& g = k->groups[r * 3 + level];
            g.exists = true;
            g.inst = hidden_group(*md, k->mats[size_t(std::min(v, 6))]);
            _world->add(g.inst);
        }
    }
    init_casters(*k);
    _kinds[index] = std::move(k);
}

// The kind's shadow caster meshes: per level, every row that casts a shadow from its group
// (its material is neither see-through nor shadowless), each vertex tagged with its row.
void CrowdRenderer::init_casters(Kind& k) {
    const auto& rows = k.rt.rows;
    // The mask has one bit per row, 32 to a texel, so two texels would cover 64 rows.
    if (rows.size() > size_t(MASK_TEXELS) * 32) return;  // beyond the mask: the groups cast
    for (int level = 0; level < 3; level++) {
        engine::MeshData all;
        for (size_t r = 0; r < rows.size(); r++) {
            const Group& g = k.groups[r * 3 + level];
            if (!g.exists) continue;
            const auto sh = g.inst->multimesh->mesh->surface(0).material->shader();
            if (!sh || !sh->modes().cast_shadows || sh->modes().transparent()) continue;
            const std::string& v = rows[r].variant;
            // The row number takes the low eight bits and the flags sit above it, so rows have to
            // stay below 256. Row 5 with both flags is 5 + 256 + 512 = 773.
            const uint32_t tag = uint32_t(r) | (v.find(":throw") != std::string::npos ? 256u : 0u) |
                                 (v.rfind("scissor", 0) == 0 ? 512u : 0u);
            // Works on a copy, so the tags and trimmed indices do not reach the group's own mesh.
            engine::MeshData piece = g.inst->multimesh->mesh->surface(0).data;
            piece.custom1.assign(piece.positions.size(), tag);
            // Whole triangles only, as the piece's own draw takes them (a list of positions in
            // order may end in a spare vertex that would shift every later triangle).
            if (piece.indices.empty())
                for (uint32_t i = 0; i < piece.positions.size(); i++) piece.indices.push_back(i);
            // Seven indices become six; without the cut, the seventh would join the first two of
            // the next piece.
            piece.indices.resize(piece.indices.size() - piece.indices.size() % 3);
            all.append(piece);
        }
        if (all.positions.empty()) continue;
        Group& c = k.casters[size_t(level)];
        c.exists = true;
        c.inst = hidden_group(std::move(all), k.mats[7]);
        c.inst->shadow_only = true;
        _world->add(c.inst);
    }
    // Reached only past the row limit test, so a kind with too many rows does not get the flag and
    // its groups cast instead.
    k.cast_by_mesh = true;
}

void CrowdRenderer::unload() {
    if (!_loaded) return;
    for (auto& k : _kinds) {
        if (!k) continue;
        // The groups are found through the kind's own lists, so they have to leave the world
        // before the kind is reset.
        for (Group& g : k->groups)
            if (g.inst) _world->remove(g.inst.get());
        for (Group& g : k->casters)
            if (g.inst) _world->remove(g.inst.get());
        k.reset();
    }
    if (_blob.inst) _world->remove(_blob.inst.get());
    _blob = Group{};
    _blob_mat.reset();
    _loaded = false;
}

// Null for a number out of range and for a kind that did not load. The pointer is good only until
// unload.
const KindRT* CrowdRenderer::kind_rt(int kind) const {
    return kind >= 0 && kind < KIND_COUNT && _kinds[kind] ? &_kinds[kind]->rt : nullptr;
}

std::shared_ptr<engine::ShaderMaterial> CrowdRenderer::material(int kind, int variant) const {
    // The limit is 7, not 8: the caster material is not handed out.
    if (kind < 0 || kind >= KIND_COUNT || !_kinds[kind] || variant < 0 || variant >= 7) return nullptr;
    return _kinds[kind]->mats[variant];
}

// ---------------------------------------------------------------------------------------------
// Slots

void CrowdRenderer::grow_slots(int n) {
    const int old = static_cast<int>(_slots.size());
    if (n < old) return;
    // Grows by more than double so that repeated spawns rarely resize: 16, 48, 112, 240 and so on
    // up to MAX_SLOTS. The resize may move the slots, so references and SlotView pointers taken
    // earlier are no longer valid.
    const int size = std::min(MAX_SLOTS, std::max(n + 1, old * 2 + 16));
    _slots.resize(size);
    _state.resize(size_t(std::max(size, _state_rows)) * STATE_FLOATS, 0.0f);
    if (size > _state_rows && _loaded) {
        // Doubles from 64 to the first height that fits: 112 slots need 128 rows.
        int rows = FIRST_STATE_ROWS;
        while (rows < size) rows *= 2;
        _state_rows = std::min(rows, MAX_SLOTS);
        _state_px.assign(size_t(_state_rows) * STATE_FLOATS * 4, 0);
        engine::Image img(STATE_FLOATS, _state_rows);
        // The image is replaced inside the same texture object, so materials already bound to it
        // need no update. The changed flag then has the cleared rows filled from _state at the
        // next frame.
        _state_tex->set_image(img);
        _state_changed = true;
    }
}

int CrowdRenderer::take_slot() {
    // Ids given back are used first, the latest one first, so an id kept after despawn may soon
    // name another character.
    if (!_free.empty()) {
        const int id = _free.back();
        _free.pop_back();
        return id;
    }
    const int next = _next_new;
    if (next >= MAX_SLOTS) return -1;
    _next_new++;
    if (next >= static_cast<int>(_slots.size())) grow_slots(next);
    return next;
}

int CrowdRenderer::spawn(Name kind, const Json& look) {
    ensure_loaded();
    int k = -1;
    for (int i = 0; i < KIND_COUNT; i++)
        if (kind.str() == KINDS[i]) k = i;
    if (k < 0 || !_kinds[k]) {
        engine::log_text(std::string("CrowdRenderer.spawn: unknown kind ") + std::string(kind.str()));
        return -1;
    }
    // Taken only after the kind is accepted, so a refused spawn uses up no slot.
    const int id = take_slot();
    if (id < 0) {
        engine::log_text("CrowdRenderer.spawn: all 2048 character slots are in use");
        return -1;
    }
    // The reference is taken after take_slot, which may resize the vector. The reset below keeps a
    // reused id from inheriting anything from its last character.
    Slot& s = _slots[id];
    s = Slot{};
    s.alive = true;
    s.kind = k;
    s.scale = look.is_object() ? float(engine::json_num(look, "scale", 1.0)) : 1.0f;
    s.start = _clock;
    float* row = &_state[size_t(id) * STATE_FLOATS];
    // The shader's copy is cleared as well, or a reused slot would show its old position until the
    // first set_xform.
    std::fill(row, row + STATE_FLOATS, 0.0f);
    row[14] = 1.0f;
    row[15] = s.scale;
    _state_changed = true;
    set_look(id, look);
    set_anim(id, Name("idle"), 0.0, 1.0);
    return id;
}

void CrowdRenderer::despawn(int id) {
    // The alive test also stops a second despawn of the same id, which would put it on the free
    // list twice and hand one slot to two characters.
    if (id < 0 || id >= static_cast<int>(_slots.size()) || !_slots[id].alive) return;
    _slots[id].alive = false;
    _free.push_back(id);
    _dirty = true;
}

void CrowdRenderer::set_xform(int id, V3 pos, double yaw) {
    if (id < 0 || id >= static_cast<int>(_slots.size()) || !_slots[id].alive) return;
    // The place is kept twice, in the slot and in the shader's row. Moving does not set _dirty:
    // the row goes out with the next upload, while the visible set may wait up to CULL_EVERY
    // frames.
    _slots[id].pos = glm::vec3(pos);
    float* row = &_state[size_t(id) * STATE_FLOATS];
    row[0] = float(pos.x);
    row[1] = float(pos.y);
    row[2] = float(pos.z);
    row[3] = float(yaw);
    _state_changed = true;
}

CrowdRenderer::SlotView CrowdRenderer::slot(int id) const {
    static const std::vector<int> none;
    static const Json empty = Json::object();
    // An id out of range gives pointers to static empty values, so callers need no null test. For
    // a real slot they point into _slots and should not be kept across a spawn.
    if (id < 0 || id >= static_cast<int>(_slots.size())) return {false, -1, -1, false, Name(), &none, &empty};
    const Slot& s = _slots[id];
    return {s.alive, s.kind, s.clip, s.visible, s.anim, &s.pieces, &s.look};
}

// ---------------------------------------------------------------------------------------------
// Quality

void CrowdRenderer::apply_quality(const Json& q) {
    // Anything but an object counts as an empty record, so each setting below falls back to its
    // default instead of keeping its last value.
    _quality_rec = q.is_object() ? q : Json::object();
    max_lod = engine::json_int(_quality_rec, "char_lod", 2);
    blob_shadows = engine::json_bool(_quality_rec, "blob_shadows", true);
    real_shadows = engine::json_bool(_quality_rec, "shadows", false);
    max_crowd = engine::json_int(_quality_rec, "max_crowd", 100000);
    apply_material_settings();
    apply_shadow_casting();
    _dirty = true;
}

void CrowdRenderer::set_shadow_casters(bool on) {
    _shadow_casters = on;
    apply_shadow_casting();
    _dirty = true;
}

// Real shadows come from the caster meshes where a kind has them, else from its piece groups.
void CrowdRenderer::apply_shadow_casting() {
    // The two conditions are opposites, so no kind casts from both sets, which would draw its
    // shadows twice. New groups start with casting off, so this has to run again after a load or a
    // change of either setting.
    for (auto& k : _kinds) {
        if (!k) continue;
        for (Group& g : k->groups)
            if (g.inst) g.inst->cast_shadow = real_shadows && !casting_by_mesh(*k);
        for (Group& g : k->casters)
            if (g.inst) g.inst->cast_shadow = real_shadows && casting_by_mesh(*k);
    }
}

void CrowdRenderer::set_quality_override(int lod) {
    // Any negative value clears the override; values above 2 count as 2.
    _quality_override = lod < 0 ? -1 : std::min(lod, 2);
    apply_material_settings();
    _dirty = true;
}

void CrowdRenderer::apply_material_settings() {
    const bool low = low_quality();
    for (auto& k : _kinds) {
        if (!k) continue;
        for (auto& m : k->mats) {
            // Normal maps need both a map in the kind's data and a quality that is not low.
            m->set_shader_parameter("use_normal_maps", k->normal_maps && !low);
            m->set_shader_parameter("nearest_fps", low ? 24.0f : 1000.0f);
            if (_pattern_tex) m->set_shader_parameter("pattern_arr", _pattern_tex);
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Frame step

void CrowdRenderer::frame_step(double dt) {
    if (!_loaded) return;
    const auto t0 = std::chrono::steady_clock::now();
    _clock += dt;
    _frame++;

    // Rows queued by a pattern reset take their layers again.
    if (!_pattern_queue.empty()) {
        // The queue is emptied before the rows are written, so an id queued meanwhile waits for
        // the next frame and does not disturb this loop. Slots despawned since are skipped. This
        // comes before the look upload so that the new rows go out in the same frame.
        std::vector<int> q;
        q.swap(_pattern_queue);
        for (int id : q)
            if (id < static_cast<int>(_slots.size()) && _slots[id].alive) write_inst(id);
    }
    // However many characters changed since the last frame, the table is sent once.
    if (_look_changed) {
        _look_tex->set_data(_look_px.data(), _look_px.size());
        _look_changed = false;
    }
    if (_state_changed) {
        const size_t n = size_t(_state_rows) * STATE_FLOATS;
        // The smaller size is copied because the two can differ after growth: with 112 slots and a
        // 128-row texture, 112 rows are copied and the rest stay zero.
        std::memcpy(_state_px.data(), _state.data(), std::min(n, _state.size()) * sizeof(float));
        _state_tex->set_data(_state_px.data(), _state_px.size());
        _state_changed = false;
    }
    for (auto& k : _kinds)
        if (k)
            for (auto& m : k->mats) m->set_shader_parameter("crowd_clock", float(_clock));

    // Has to come before the comparison below, which checks the chosen level and detail against
    // those the visible set was built with.
    choose_level();
    if (_quality != _built_quality || _detail_on != _built_detail || blob_shadows != _built_blob) _dirty = true;
    if (_dirty || camera_moved() || _frame >= _next_cull) {
        if (_camera) {
            // Records the view this cull is made for, so that later frames can tell whether the
            // camera has moved since.
            _cull_pos = _camera->position;
            _cull_back = _camera->basis[2];
        }
        _culled_once = true;
        _next_cull = _frame + CULL_EVERY;
        cull();
    }

    const double us = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count();
    _cpu_usec = us;
    // A running mean in which each frame weighs 5 percent: a mean of 100 and a frame of 300 give
    // 110. The time covers this function's work on the CPU, not the drawing.
    _cpu_usec_avg += (us - _cpu_usec_avg) * 0.05;
    _cpu_usec_max = std::max(_cpu_usec_max, us);
    PerfProbe::add("crowd", static_cast<int64_t>(us));
}

}  // namespace zk
