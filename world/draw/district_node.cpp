/*
 * Carries a District's state into the render world: it adds and removes the scene's meshes, lights
 * and environment, writes material uniforms, and picks shader variants and detail ranges from the
 * render settings. set_time stores a LightSetup in _light, which the per-frame step and apply_post
 * read later. Each frame advances one clock that drives wind, rain and fires, then derives a view
 * from the camera and lets fog, shadows, rain box and lamp lights follow it. The node is also the
 * district's sink, so the district must outlive it.
 */
#include "world/draw/district_node.h"

#include <algorithm>
#include <chrono>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/gfx/renderer.h"
#include "engine/gfx/view_3d.h"
#include "engine/res/resources.h"
#include "world/draw/street_fires.h"

namespace zk {

namespace {

constexpr const char* CITY_INCLUDE = "world/shaders/city.glsl";

// Cut geometry is drawn from both sides. Blended surfaces leave depth unwritten, so they do not
// hide what is drawn after them. Any other class, glass included, takes the opaque mode.
const char* render_mode(const std::string& cls) {
    if (cls == "cut") return "render_mode cull_none;";
    if (cls == "blend") return "render_mode cull_back, depth_write_off, blend_alpha;";
    return "render_mode cull_back;";
}

}  // namespace

// A null world selects the main view's world. The light values assume the full renderer with post
// effects until set_time works them out from the real renderer and settings.
DistrictNode::DistrictNode(District& district, engine::RenderWorld* world)
    : Node("District"), _d(district), _world(world ? world : &engine::View3D::main().world) {
    _d.set_sink(this);
    _light = DistrictLight::setup(_preset, false, true);
}

// Leaves the world before the members go, then clears the sink so that the district keeps no
// pointer to a dead node.
DistrictNode::~DistrictNode() {
    detach();
    _d.set_sink(nullptr);
}

// The exponent is 1 only on the compatibility renderer. With no current renderer it is 2.2, as on
// the full one.
float DistrictNode::tint_gamma() {
    const engine::Renderer* r = engine::Renderer::current();
    return r && r->is_compatibility() ? 1.0f : 2.2f;
}

void DistrictNode::_enter_tree() {
    attach();
}
void DistrictNode::_exit_tree() {
    detach();
}

// Adds what the lists and pointers hold at this moment, so the scene has to be filled in
// beforehand; a mesh put into a list later is not picked up, because _in_world makes a second call
// return at once.
void DistrictNode::attach() {
    if (_in_world) return;
    using engine::DrawTag;
    for (auto* list : {&street_nodes, &bld_nodes, &box_nodes})
        for (auto& m : *list) m->tag = DrawTag::CityChunks;
    for (auto* list : {&prop_nodes, &other_nodes})
        for (auto& m : *list) m->tag = DrawTag::Props;
    // Runs after the list loops, so a mesh that is also held in other_nodes ends up with this tag
    // and not with Props.
    for (auto* m : {outskirts.get(), water_node.get()})
        if (m) m->tag = DrawTag::CityChunks;
    for (auto* m : {rain_node.get(), spill_node.get(), sprites_node.get(), fountain_node.get()})
        if (m) m->tag = DrawTag::Effects;
    for (auto& g : lamp_fx) g->tag = DrawTag::Effects;
    for (auto* list : {&street_nodes, &bld_nodes, &prop_nodes, &box_nodes, &other_nodes})
        for (auto& m : *list) _world->add(m);
    for (auto& l : lamp_lights) _world->add(l);
    if (rain_node) _world->add(rain_node);
    if (spill_node) _world->add(spill_node);
    for (auto& g : lamp_fx) _world->add(g);
    if (sprites_node) _world->add(sprites_node);
    if (fountain_node) _world->add(fountain_node);
    if (sun) _world->sun = sun;
    if (env) _world->environment = env;
    if (puddle_bake)
        if (engine::Renderer* r = engine::Renderer::current()) r->add_sub_view(puddle_bake);
    _in_world = true;
}

// Does nothing unless attached, so leaving the tree and then being destroyed removes everything
// just once.
void DistrictNode::detach() {
    if (!_in_world) return;
    for (auto* list : {&street_nodes, &bld_nodes, &prop_nodes, &box_nodes, &other_nodes})
        for (auto& m : *list) _world->remove(m.get());
    for (auto& l : lamp_lights) _world->remove(l.get());
    if (rain_node) _world->remove(rain_node.get());
    if (spill_node) _world->remove(spill_node.get());
    for (auto& g : lamp_fx) _world->remove(g.get());
    if (sprites_node) _world->remove(sprites_node.get());
    if (fountain_node) _world->remove(fountain_node.get());
    // Sun and environment are single slots of the world. They are cleared only while they still
    // hold this node's objects, so one installed by somebody else since then stays.
    if (_world->sun == sun) _world->sun = nullptr;
    if (_world->environment == env) _world->environment = nullptr;
    _in_world = false;
}

// Passes null when the main view has no current camera, and frame then stops after its
// clock-driven steps. The time reported to perf covers the whole frame call, in microseconds.
void DistrictNode::_process(double dt) {
    const auto t = std::chrono::steady_clock::now();
    const engine::View3D& v = engine::View3D::main();
    frame(dt, v.camera_current ? &v.camera : nullptr);
    if (perf)
        perf(std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - t)
                 .count());
}

// Reaches the materials present in city_mats now; one added later starts without the values set
// earlier.
void DistrictNode::set_city_param(const std::string& name, engine::UniformValue v) {
    for (auto& [cls, m] : city_mats) m->set_param(name, v);
}

void DistrictNode::set_cut(const std::array<int, 4>& a, const std::array<int, 4>& b) {
    set_city_param("cut_a", glm::ivec4(a[0], a[1], a[2], a[3]));
    set_city_param("cut_b", glm::ivec4(b[0], b[1], b[2], b[3]));
}

// Only writes the uniform. The overload taking a string is the one that changes the district's
// weather.
void DistrictNode::set_rain(float rain_on) {
    set_city_param("rain", rain_on);
}

void DistrictNode::set_patches(const std::array<glm::vec4, 16>& patches) {
    set_city_param("patches", std::vector<glm::vec4>(patches.begin(), patches.end()));
}

// Takes one byte per texel, row after row, and ignores an empty size or too little data. The sizes
// are widened before multiplying so that the product cannot overflow int. While the size stays the
// same the texture is refilled in place, and the materials need no new binding.
void DistrictNode::set_cannon_tex(const std::vector<uint8_t>& bytes, int w, int h) {
    if (w <= 0 || h <= 0 || bytes.size() < static_cast<size_t>(w) * static_cast<size_t>(h)) return;
    if (!cannon_tex || cannon_tex->width() != w || cannon_tex->height() != h) {
        cannon_tex = engine::Texture::from_image(engine::Image::from_bytes(w, h, engine::ImageFormat::R8, bytes));
        set_city_param("cannon_tex", cannon_tex);
    } else {
        cannon_tex->set_data(bytes.data(), bytes.size());
    }
}

void DistrictNode::set_cannon_rect(const glm::vec4& rect) {
    set_city_param("cannon_rect", rect);
}

void DistrictNode::set_cannon_on(float on) {
    set_city_param("cannon_on", on);
}

// ---------------------------------------------------------------------------------------------
// Light presets and weather

void DistrictNode::set_time(const std::string& preset) {
    const engine::Renderer* r = engine::Renderer::current();
    _light = DistrictLight::setup(preset, r && r->is_compatibility(), _d.dbg().post);
    // Keeps the name that setup settled on, not the requested one, since frame compares _preset
    // with "rain".
    _preset = _light.preset;
    const LightSetup& L = _light;
    if (sun) {
        sun->color = L.sun_color;
        sun->energy = L.sun_energy;
        sun->cull_mask = L.sun_mask;
        sun->direction = -L.dir;  // the light travels away from the sun
    }
    set_city_param("puddle_sky", L.puddle_sky);
    if (water_mat) {
        water_mat->set_param("sky_tint", L.water_sky_tint);
        water_mat->set_param("sun_dir", L.dir);
        water_mat->set_param("sun_col", L.water_sun_col);
    }
    if (sky_mat) {
        sky_mat->set_param("top_color", L.bg_top);
        sky_mat->set_param("bottom_color", L.bg_bottom);
        sky_mat->set_param("ground_color", L.hemi_ground);
        sky_mat->set_param("horizon_warm", L.horizon_warm);
        sky_mat->set_param("sun_color", L.sun_color);
        sky_mat->set_param("sun_dir", L.dir);
        sky_mat->set_param("sun_glow", L.sun_glow);
        sky_mat->set_param("bg_scale", L.bg_scale);
        sky_mat->set_param("hemi_sky", L.hemi_sky);
        sky_mat->set_param("hemi_ground", L.hemi_ground);
        sky_mat->set_param("hemi_i", L.hemi_i);
        sky_mat->set_param("windows_lit", L.int_night);
        sky_mat->set_param("env_i", L.env_i);
    }
    // The street around: drawn by the sky, mirrored by the glass (which has no facade tint of
    // its own).
    const std::shared_ptr<engine::Texture>& room = room_texture();
    // The sky and the glass get the same picture and facade tint, so that reflections match the
    // street drawn behind them. Either may be missing.
    std::vector<engine::ShaderMaterial*> room_mats;
    if (sky_mat) room_mats.push_back(sky_mat.get());
    if (auto g = city_mats.find("glass"); g != city_mats.end()) room_mats.push_back(g->second.get());
    for (engine::ShaderMaterial* m : room_mats) {
        if (room) m->set_param("room_tex", room);
        // Written even without a picture, so the shader is told explicitly that room_tex is not to
        // be relied on.
        m->set_param("has_room", room != nullptr);
        m->set_param("room_k", 1.0f);
        m->set_param("facade_color", L.facade);
    }
    if (env) {
        env->ambient_color = L.ambient;
        env->ambient_ground_color = L.ambient_ground;
        env->ambient_energy = 1.0f;
        env->sky_material = sky_mat;
        env->background_color = L.background;
        env->background_energy = L.background_energy;
        env->tonemap = L.tone;
        env->exposure = L.exposure;
        env->white = L.white;
        env->fog_enabled = _d.dbg().fog;
        env->fog_color = L.fog_color;
        env->fog_energy = 1.0f;
        env->fog_density = L.fog_density;
        env->fog_curve = 1.0f;
        // Only a starting range: frame replaces both ends from the view whenever there is a
        // camera.
        env->fog_begin = L.fog_begin;
        env->fog_end = L.fog_end;
    }
    apply_post();
    set_city_param("lamp_on", L.lamps_lit ? 1.0f : 0.0f);
    // The moving lights are only switched off here. Switching them on is left to
    // place_lamp_lights, which first gives each one a lamp head, whereas the lamp effects have
    // fixed places and follow the preset directly.
    if (!L.lamps_lit)
        for (auto& l : lamp_lights) l->visible = false;
    for (auto& g : lamp_fx) g->visible = L.lamps_lit;
    if (sprite_mat) {
        sprite_mat->set_param("rain", _d.rain_on() ? 1.0f : 0.0f);
        sprite_mat->set_param("bright", L.sprite_bright);
    }
    // Wetness comes from the district's weather, not from the preset, so choosing the "rain" light
    // alone does not wet the streets.
    set_city_param("rain", _d.rain_on() ? 1.0f : 0.0f);
    set_city_param("int_night", L.int_night);
    if (rain_mat) rain_mat->set_param("color", glm::vec4(L.rain_color, 1.0f));
}

// The district is changed first because rain_on and falling, read below, report its new state. The
// rain node follows falling, while the wet surfaces follow rain_on.
void DistrictNode::set_rain(const std::string& kind) {
    _d.set_rain(kind);  // the contract's wetness and the sink's "rain"
    set_city_param("rain", _d.rain_on() ? 1.0f : 0.0f);
    // Stays 0 once no rain falls. While it falls, frame overwrites this with the running wind
    // clock, so the value is not the time since the rain began.
    set_city_param("rain_time", 0.0f);
    if (rain_node) rain_node->visible = _d.falling();
    if (sprite_mat) sprite_mat->set_param("rain", _d.rain_on() ? 1.0f : 0.0f);
    if (pool_mat) pool_mat->set_param("wet_boost", _d.rain_on() ? 1.0f : 0.0f);
    if (water_mat) water_mat->set_param("rain", _d.rain_on() ? 1.0f : 0.0f);
    if (streak_mat) streak_mat->set_param("opacity", 0.16f);
}

// Looks for the picture once and remembers a failure as well, so later calls cost nothing. The
// result may be null, and callers must check it.
const std::shared_ptr<engine::Texture>& DistrictNode::room_texture() {
    if (!_room_looked) {
        _room_looked = true;
        // Asked for only when present: the picture is optional, its absence is no fault.
        if (engine::Resources::exists(ROOM_ENV))
            if (auto img = engine::Resources::image(ROOM_ENV); img && !img->empty())
                _room_tex = engine::Texture::from_image(*img, {engine::TextureFilter::Linear, true, true});
    }
    return _room_tex;
}

// ---------------------------------------------------------------------------------------------
// Render settings

std::string DistrictNode::variant_source(const std::string& cls) const {
    const RenderSettings& s = _d.dbg();
    // Three settings add a define when they are off (wet_fx, normal_maps, interiors), while vfog
    // adds one when it is on. With the first three on and vfog off, glass gets CITY_GLASS alone
    // and the opaque class gets none.
    std::vector<std::string> defines;
    if (cls == "cut") defines.emplace_back("CITY_CUT");
    if (cls == "blend") defines.emplace_back("CITY_BLEND");
    if (cls == "glass") defines.emplace_back("CITY_GLASS");
    if (!s.wet_fx) defines.emplace_back("CITY_LOW_WET");
    if (!s.normal_maps) defines.emplace_back("NO_NRM");
    if (!s.interiors) defines.emplace_back("INT_FLAT");
    if (s.vfog) defines.emplace_back("VFOG");
    return engine::Shader::assemble(render_mode(cls), defines, CITY_INCLUDE);
}

// Run this again after a render setting changes, as the defines are compiled into the shader and
// the uniforms below are written only here.
void DistrictNode::apply_variants() {
    const RenderSettings& s = _d.dbg();
    // The same strengths as the environment's fog density: 1 with post effects, 0.5 without, and 0
    // when fog is off.
    const float fog = s.fog ? (s.post ? 1.0f : 0.5f) : 0.0f;
    for (auto& [cls, m] : city_mats) {
        // Made once per distinct source for the life of the program; uniforms carry over.
        auto shader = engine::Shader::cached(variant_source(cls));
        if (m->shader() != shader) {
            // A copy, so the loop below is not disturbed by set_param writing to the material's
            // own parameters. Empty values are left out.
            const auto old = m->params();
            m->set_shader(shader);
            for (const auto& [name, v] : old)
                if (!v.empty()) m->set_param(name, v);
        }
        m->set_param("use_nrm", s.normal_maps);
        m->set_param("fog_max", fog);
        // Takes the colour that env holds right now, so after a preset change this gives the new
        // colour only once set_time has run.
        if (env) m->set_param("fog_col", env->fog_color);
    }
}

// Buildings end at FAR_R exactly where their boxes begin, so there is neither a gap nor an overlap
// between the two. With far_lod off the boxes are hidden and the buildings get an end of 0, which
// means no limit; both have to switch together.
void DistrictNode::apply_lod() {
    const RenderSettings& s = _d.dbg();
    for (auto& m : bld_nodes) {
        m->vis_end = s.far_lod ? FAR_R : 0.0f;
        m->lod_bias = s.lod ? LOD_BLD : 1.0f;
    }
    for (auto& m : box_nodes) {
        m->visible = s.far_lod;
        m->vis_begin = FAR_R;
    }
    for (auto& m : prop_nodes) {
        m->vis_end = s.props_cull ? PROPS_R : 0.0f;
        m->lod_bias = s.lod ? LOD_PROP : 1.0f;
    }
    for (auto& m : street_nodes) m->lod_bias = s.lod ? LOD_STREET : 1.0f;
}

// Glow, colour adjustment and ambient occlusion follow the render setting "post" (occlusion
// never on the reduced renderer).
void DistrictNode::apply_post() {
    if (!env) return;
    const engine::Renderer* r = engine::Renderer::current();
    const bool compat = r && r->is_compatibility();
    const bool post = _d.dbg().post;
    // The strengths come from _light, but each enabled flag is worked out again from the current
    // settings, because _light may have been computed before "post" was changed.
    env->glow = _light.glow_fx;
    env->glow.enabled = post;
    env->adjust = _light.adjust_fx;
    env->adjust.enabled = post;
    env->ssao = _light.ssao_fx;
    env->ssao.enabled = post && !compat;
}

// The district's own step goes first, since everything after it reads the settings from dbg(). The
// fog values are repeated here so that a changed setting takes effect without a new set_time.
void DistrictNode::init_debug() {
    _d.init_debug();
    apply_variants();
    const RenderSettings& s = _d.dbg();
    if (env) {
        env->fog_enabled = s.fog;
        env->fog_density = s.post ? 1.0f : 0.5f;
    }
    apply_lod();
    if (sun) sun->shadows = s.shadows;
    apply_post();
}

// ---------------------------------------------------------------------------------------------
// Per frame

void DistrictNode::frame(double dt, const engine::Camera3D* cam) {
    // 1. Wind.
    _wind_t += dt;
    // Wind depends only on the summed time, not on the frame rate, and a dt of 0 holds it still.
    _wind = DistrictLight::wind(_wind_t);
    if (rain_mat) {
        rain_mat->set_param("wind", _wind);
        rain_mat->set_param("time", static_cast<float>(_wind_t));
    }
    if (fires) fires->set_wind(_wind);
    if (sprite_mat) sprite_mat->set_param("wind", _wind);
    // 2. Rain clock.
    if (_d.falling()) set_city_param("rain_time", static_cast<float>(_wind_t));
    if (auto g = city_mats.find("glass"); g != city_mats.end())
        g->second->set_param("int_time", static_cast<float>(_wind_t));
    // The fires take the clock in milliseconds, and cam may be null here because this runs before
    // the camera check.
    if (fires) fires->update(dt, cam, _wind_t * 1000.0);
    // The puddle rectangle is handed over only after the bake has been drawn at least once, so the
    // streets do not sample a picture that is not there yet. The flag makes this happen a single
    // time.
    if (!_pud_shown && puddle_bake && puddle_bake->times_drawn() > 0) {
        set_city_param("pud_rect", pud_rect);
        _pud_shown = true;
    }
    // 3. Without a camera the view-driven steps wait.
    if (!cam) return;
    // Kept in _view because place_lamp_lights, called at the end, needs this frame's target and
    // lamp flag.
    _view = DistrictLight::view(cam->position, cam->forward(), cam->fov, _d.falling());
    if (env) {
        env->fog_begin = _view.fog_begin;
        env->fog_end = _view.fog_end;
    }
    // 8. Lamp glow strength by the night factor.
    const float nk = glm::smoothstep(0.3f, 1.0f, _light.int_night);
    // nk is 0 up to a night factor of 0.3 and 1 at 1. At 0.65 it is 0.5, giving 0.875 of HALO_K
    // and a gamma of 0.8.
    if (halo_mat) {
        halo_mat->set_param("opacity", HALO_K * (0.75f + 0.25f * nk));
        halo_mat->set_param("halo_gamma", 1.0f - 0.4f * nk);
    }
    // Patches go fully dark when the preset leaves the lamps off; otherwise they range from 0.7 to
    // 1 times PATCH_K.
    if (patch_mat) patch_mat->set_param("opacity", _light.lamps_lit ? PATCH_K * (0.7f + 0.3f * nk) : 0.0f);
    // 9. The light spill follows the night factor and the fog.
    if (spill_mat) {
        spill_mat->set_param("night", _light.int_night);
        // Follows the light preset's name, unlike the "rain" uniforms elsewhere, which follow the
        // weather.
        spill_mat->set_param("rain_k", _preset == "rain" ? 1.0f : 0.0f);
        spill_mat->set_param("fog_range", glm::vec2(_view.fog_begin, _view.fog_end));
        spill_mat->set_param("gain", 1.0f);
    }
    if (_d.dbg().vfog) set_city_param("fog_range", glm::vec2(_view.fog_begin, _view.fog_end));
    // 11. The outskirts show in the overview.
    if (outskirts) outskirts->visible = _view.outskirts;
    // 12. The rain box follows the view point and grows with the visible height.
    if (rain_node && _d.falling()) {
        // Scaling is applied before the move, so the box grows around its own origin and stays
        // centred on the target. Height is held at 0 instead of the target's 0.9, keeping the base
        // on the ground.
        rain_node->transform =
            glm::scale(glm::translate(glm::mat4(1.0f), glm::vec3(_view.target.x, 0.0f, _view.target.z)),
                       glm::vec3(_view.rain_scale));
        rain_node->visible = _view.rain_shown;
    }
    // 13. The shadow range also uses the visible height, rain or not.
    if (sun && sun->shadows) sun->shadow_max_distance = _view.shadow_range;
    // Needs the view computed above, so it comes last and is skipped in frames without a camera.
    if (_light.lamps_lit && !lamp_lights.empty()) place_lamp_lights(dt);
}

// Every 0.25 s the lamp lights move to the lamp heads nearest the view point; they go out in
// the overview and where there are fewer heads than lights.
void DistrictNode::place_lamp_lights(double dt) {
    // Counts down and starts over from the full interval, so one very long frame causes one sort,
    // not several. Visibility changes here too, and can therefore trail the view by up to
    // LAMP_SORT_S.
    _lamp_t -= dt;
    if (_lamp_t > 0.0) return;
    _lamp_t = LAMP_SORT_S;
    const std::vector<glm::dvec3> heads = _d.lamps();
    const glm::dvec2 t(_view.target.x, _view.target.z);
    // Sorts indices and leaves the heads where they are. The vector is a member so that its memory
    // is reused between runs.
    _lamp_order.resize(heads.size());
    for (size_t i = 0; i < heads.size(); i++) _lamp_order[i] = i;
    // Squared distance on the ground plane: the order is the same as with the root taken, and the
    // height of a lamp does not count.
    auto d2 = [&](size_t i) {
        const glm::dvec2 p(heads[i].x, heads[i].z);
        return glm::dot(p - t, p - t);
    };
    // Only the first n places need to be in order. With 200 heads and 8 lights, n is 8 and the
    // other 192 stay unsorted; with 3 heads, n is 3 and five lights go dark.
    const size_t n = std::min(heads.size(), lamp_lights.size());
    std::partial_sort(_lamp_order.begin(), _lamp_order.begin() + static_cast<std::ptrdiff_t>(n),
                      _lamp_order.end(), [&](size_t a, size_t b) { return d2(a) < d2(b); });
    for (size_t i = 0; i < lamp_lights.size(); i++) {
        engine::PointLight& l = *lamp_lights[i];
        l.visible = i < heads.size() && _view.lamp_lights;
        // Here i is below both counts, so it lies in the sorted part. The light sits 0.35 under
        // the head, and the subtraction is done in double before narrowing to float. A light
        // without a head keeps its old position but is hidden.
        if (i < heads.size()) l.position = glm::vec3(heads[_lamp_order[i]] - glm::dvec3(0.0, 0.35, 0.0));
    }
}

}  // namespace zk
