#include "meta/armory_preview.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "chars/crowd_renderer.h"
#include "engine/core/rng.h"
#include "engine/gfx/material.h"
#include "engine/gfx/mesh.h"
#include "engine/gfx/primitive_mesh.h"
#include "engine/gfx/renderer.h"
#include "engine/gfx/sub_view.h"
#include "engine/input/input_event.h"
#include "engine/res/model_file.h"
#include "engine/res/resources.h"
#include "engine/ui/label.h"
#include "engine/ui/texture_rect.h"
#include "meta/armory.h"
#include "meta/meta_ui.h"
#include "services/i18n.h"
#include "services/loadout.h"
#include "sim/scene/drone_model.h"
#include "sim/scene/truck_model.h"

namespace zk {

using engine::Control;
using engine::MeshInstance;
using engine::PrimitiveMesh;
using engine::StandardMaterial;
using F3 = glm::vec3;
using V4 = glm::vec4;

namespace {

F3 rgb(unsigned c) {
    return {static_cast<float>((c >> 16) & 0xff) / 255.0f, static_cast<float>((c >> 8) & 0xff) / 255.0f,
            static_cast<float>(c & 0xff) / 255.0f};
}

std::shared_ptr<StandardMaterial> mat(const V4& c, float rough = 0.7f, float metal = 0.0f) {
    auto m = std::make_shared<StandardMaterial>();
    m->albedo_color = c;
    m->roughness = rough;
    m->metallic = metal;
    if (c.a < 1.0f) m->transparency = StandardMaterial::Transparency::Alpha;
    return m;
}

std::shared_ptr<MeshInstance> inst(engine::MeshData d, std::shared_ptr<StandardMaterial> m) {
    auto i = std::make_shared<MeshInstance>();
    i->mesh = std::make_shared<engine::Mesh>();
    i->mesh->add_surface(std::move(d), std::move(m));
    return i;
}

glm::mat4 at(const F3& p) { return glm::translate(glm::mat4(1.0f), p); }

struct Tint {
    const char* id;
    F3 c;
};
constexpr Tint TINTS[] = {{"std", {1, 1, 1}},           {"night", {0.62f, 0.72f, 0.85f}}, {"desert", {1.05f, 0.9f, 0.7f}},
                          {"urban", {0.85f, 0.88f, 0.9f}}, {"winter", {1.1f, 1.12f, 1.15f}}, {"parade", {1.0f, 0.94f, 0.82f}}};

}  // namespace

ArmoryPreview::ArmoryPreview(Armory& a) : engine::Node("ArmoryPreview"), _a(a) {
    _sv = std::make_shared<engine::SubView>(256, 256);
    _sv->msaa = 4;
    _sv->transparent_bg = true;
    _sv->lod_threshold = 0.0f;
    _env = std::make_shared<engine::Environment>();
    _env->transparent_background = true;
    _env->tonemap = engine::ToneMap::Aces;
    _env->exposure = 1.0f / 0.6f;
    _sv->world.environment = _env;
    _key = std::make_shared<engine::DirectionalLight>();
    _key->direction = glm::normalize(-F3(3, 5, 4));
    _rim = std::make_shared<engine::DirectionalLight>();
    _rim->direction = glm::normalize(-F3(-4, 3, -4));
    _sv->world.directional_lights = {_key, _rim};
    _sv->camera.fov = 30.0f;
    _sv->camera.near = 0.05f;
    _sv->camera.far = 400.0f;
    // The warm-up view: drawn only when asked, with the same environment and lights.
    _warm_sv = std::make_shared<engine::SubView>(64, 64);
    _warm_sv->msaa = 4;
    _warm_sv->transparent_bg = true;
    _warm_sv->update = engine::SubView::Update::Disabled;
    _warm_sv->world.environment = _env;
    _warm_sv->world.directional_lights = {_key, _rim};
    _warm_sv->camera.fov = 60.0f;
    _warm_sv->camera.look_at_from({0, 2, 9}, {0, 1, 0});
    attach_view();
    // The battle's character renderer draws the officer when its police kind is in the package.
    if (CrowdRenderer::police_kind_present()) {
        auto cr = std::make_unique<CrowdRenderer>(&_sv->world);
        cr->blob_shadows = false;
        cr->setup(&_sv->camera, engine::Json{{"lod", 2}});
        _cr = cr.get();
        add_child(std::move(cr));
    }
}

void ArmoryPreview::attach_view() {
    // The renderer may come up after the screen is made (scene factories, tests).
    if (_attached) return;
    if (engine::Renderer* r = engine::Renderer::current()) {
        r->add_sub_view(_sv);
        r->add_sub_view(_warm_sv);
        _attached = true;
    }
}

ArmoryPreview::~ArmoryPreview() = default;

// A background load of the truck's model file unless it is absent, known or already asked for.
void ArmoryPreview::preload_models() { engine::Models::request(WC_GLB); }

bool ArmoryPreview::preparing() const { return _preparing && _preparing->is_visible(); }

std::string ArmoryPreview::_kind() const {
    if (_a.tab == "truck") return "truck";
    if (_a.tab == "drone") return "drone";
    return "officer";
}

ArmoryPreview::Pose ArmoryPreview::_pose() const {
    std::string s = "rect";
    if (Loadout* l = _a.loadout())
        if (auto v = l->get_path_value("shield.shape"); v.is_string()) s = v.get<std::string>();
    if (_a.tab == "shield") return {"baton", s, "brace"};
    if (_a.tab == "weapons") return _a.wsel == "baton" ? Pose{"baton", "none", "idle"} : Pose{"shotgun", s, "aim"};
    return {"baton", s, "idle"};
}

// ---------------------------------------------------------------------------------------------
// Box

Control* ArmoryPreview::build_box() {
    const float E = _a.E();
    I18n* i = _a.i18n();
    auto* box = new Control("PreviewBox");
    box->mouse_filter = engine::MouseFilter::Stop;
    box->clip_contents = true;
    box->gui_input.connect(*this, [this](engine::UiEvent& e) { input(e); });
    box->resized.connect(*this, [this] { fit_vp(); });
    _box = box;
    auto bd = MetaUI::img(MetaUI::tex("assets/ui/armory/viewport.webp"), {0, 0}, engine::StretchMode::Scale);
    _backdrop = MetaUI::put(box, std::move(bd));
    MetaUI::full(_backdrop);
    auto pic = MetaUI::img(_sv->texture(), {0, 0}, engine::StretchMode::Scale);
    pic->set_name("PreviewPicture");
    _picture = MetaUI::put(box, std::move(pic));
    MetaUI::full(_picture);

    if (_a.tab == "weapons") {
        auto row = MetaUI::hbox(0.4f * E);
        row->set_alignment(engine::BoxAlign::Center);
        for (const auto& [w, n] : {std::pair<const char*, TextRow>{"shotgun", {"شاتگان", "Shotgun"}},
                                   std::pair<const char*, TextRow>{"baton", {"باتوم", "Baton"}}}) {
            const bool on = _a.wsel == w;
            auto sb = MetaUI::box(MetaUI::hex("#050c0dcc"), on ? MetaUI::hex(Armory::ACC) : V4(1, 1, 1, 0.15f), 1,
                                  {0, 0, 0, 0}, {0.9f * E, 0, 0.9f * E, 0});
            auto b = MetaUI::button(_a.tr(n), sb, sb, i ? MetaUI::font(i->font(700)) : nullptr, std::round(0.9f * E),
                                    on ? MetaUI::hex(Armory::ACC) : MetaUI::hex(Armory::INK));
            b->set_name(std::string("Weapon_") + w);
            b->set_meta("no_click", true);
            b->set_meta("selected", on);
            b->set_custom_minimum_size({0, 2.07f * E});
            const std::string ws(w);
            b->pressed.connect(_a, [this, ws] { _a.set_wsel(ws); });
            row->add_child(std::move(b));
        }
        auto* r = MetaUI::put(box, std::move(row));
        r->set_anchors(0, 0.07f, 1, 0.07f);
        r->set_offset(engine::SIDE_BOTTOM, 2.07f * E);
    }
    auto hint = MetaUI::lbl("⟲ " + _a.tr({"برای چرخاندن بکشید · برای زوم اسکرول یا دو انگشت",
                                          "Drag to turn · scroll or pinch to zoom"}),
                            std::round(0.78f * E), MetaUI::hex(Armory::INK), i ? MetaUI::font(i->font(500)) : nullptr,
                            engine::TextAlign::Center);
    MetaUI::shadow(hint.get(), {0, 0, 0, 1}, {0, 1}, 2);
    auto* h = MetaUI::put(box, std::move(hint));
    h->set_anchors(0, 0.968f, 1, 0.968f);
    // Span the box exactly: the box is still unsized here, and the label's first fit to its text
    // would otherwise stay in the right offset and push the centred text past the box's edge.
    h->set_offset(engine::SIDE_LEFT, 0);
    h->set_offset(engine::SIDE_RIGHT, 0);
    h->set_offset(engine::SIDE_TOP, -1.6f * E);
    auto wait = MetaUI::lbl(_a.tr({"در حال آماده\u200cسازی…", "Preparing…"}), std::round(0.95f * E),
                            MetaUI::hex("#8fa3a6"), i ? MetaUI::font(i->font(500)) : nullptr, engine::TextAlign::Center);
    wait->set_name("Preparing");
    _preparing = MetaUI::put(box, std::move(wait));
    _preparing->set_anchors(0, 0.5f, 1, 0.5f);
    _preparing->set_offset(engine::SIDE_LEFT, 0);
    _preparing->set_offset(engine::SIDE_RIGHT, 0);
    _preparing->set_offset(engine::SIDE_TOP, -0.8f * E);
    _preparing->set_offset(engine::SIDE_BOTTOM, 0.8f * E);
    _preparing->hide();
    return box;
}

void ArmoryPreview::fit_vp() {
    if (!_picture) return;
    const glm::vec2 s = _picture->size();
    if (s.x > 1.0f && s.y > 1.0f) picture_size = s;
    float scale = 1.0f;
    if (auto* root = _a.root()) scale = root->scale().x;
    const int w = std::max(16, static_cast<int>(std::lround(picture_size.x * scale)));
    const int h = std::max(16, static_cast<int>(std::lround(picture_size.y * scale)));
    if (w == _sv->width() && h == _sv->height()) return;
    _sv->set_size(w, h);
    _frame_cam();
}

void ArmoryPreview::apply_env() {
    const ArmEnv& e = MetaData::arm_env(_a.env);
    _key->color = rgb(e.key);
    _key->energy = e.key_e * 0.6f;
    _rim->color = rgb(e.rim);
    _rim->energy = e.rim_e * 0.6f;
    _env->ambient_color = rgb(e.amb);
    _env->ambient_energy = e.amb_e + 0.5f * e.env;
    _tint = F3(1.0f);
    for (const Tint& t : TINTS)
        if (e.id == t.id) _tint = t.c;
    if (_backdrop) _backdrop->set_modulate(V4(_tint, 1.0f));
}

void ArmoryPreview::show_subject() {
    _frame_cam();
    restyle();
}

// ---------------------------------------------------------------------------------------------
// Camera and input

void ArmoryPreview::_frame_cam() {
    const std::string kind = _kind();
    float y = 1.0f, d = 3.9f, g = 0.0f, t = -0.58f;
    if (_a.tab == "weapons") d = 3.75f;
    if (kind == "truck") y = 1.5f, d = 19.0f, t = -0.02f;
    if (kind == "drone") y = -0.05f, d = 5.6f, g = -0.48f, t = -0.22f;
    const glm::vec2 s = picture_size.y > 1.0f ? picture_size : glm::vec2(16, 9);
    const float aspect = s.x / s.y;
    const float k = (aspect < 1.0f ? 1.0f / aspect : 1.0f) * _zoom * (s.y < 420.0f ? 1.22f : 1.0f);
    engine::Camera3D& cam = _sv->camera;
    cam.look_at_from({0, y + 0.2f * d, d * k}, {0, y, 0});
    cam.fov = 30.0f;
    cam.near = 0.05f;
    cam.far = 400.0f;
    const F3 v = F3(0, g, 0) - cam.position;
    const F3 u = cam.basis[1], f = cam.forward();
    const float T = std::tan(glm::radians(15.0f));
    const float gn = glm::dot(v, u) / (glm::dot(v, f) * T);
    // The offset is in half-heights of the near window: it moves the ground point to height t.
    cam.frustum_offset = {0.0f, gn - t};
}

void ArmoryPreview::zoom_by(float f) {
    _zoom = std::clamp(_zoom * f, ZOOM_MIN, ZOOM_MAX);
    _frame_cam();
}

void ArmoryPreview::input(engine::UiEvent& e) {
    if (e.kind == engine::UiEventKind::MouseButton) {
        if (e.button == engine::BUTTON_LEFT) {
            _drag = e.pressed;
            _drag_x = e.pos.x;
            if (!e.pressed) _release_t = _t;
        } else if (e.pressed && e.button == engine::BUTTON_WHEEL_UP) {
            zoom_by(0.9f);
        } else if (e.pressed && e.button == engine::BUTTON_WHEEL_DOWN) {
            zoom_by(1.1f);
        }
        e.handled = true;
    } else if (e.kind == engine::UiEventKind::MouseMotion && _drag) {
        yaw += 0.012f * (e.pos.x - _drag_x);
        _drag_x = e.pos.x;
        _spin = 0.0f;
        place_parts();
        e.handled = true;
    } else if (e.kind == engine::UiEventKind::Magnify && e.factor > 0.0f) {
        _zoom = std::clamp(_zoom / e.factor, ZOOM_MIN, ZOOM_MAX);
        _frame_cam();
        e.handled = true;
    }
}

void ArmoryPreview::_process(double dt) {
    attach_view();
    fit_vp();  // resizes only when the picture's size on screen changed
    if (_cr) _cr->blob_shadows = false;  // the device's quality record turns them on again
    _t += static_cast<float>(dt);
    if (!_drag && _spin == 0.0f && _release_t >= 0.0f && _t - _release_t > 2.5f) _spin = 0.35f;
    yaw += _spin * static_cast<float>(dt);
    if (_truck && _truck->visible()) _truck->strobe(_t);
    if (_drone && _drone->mesh_instance->visible) _drone->spin(dt);
    place_parts();
    if (_t > 0.4f && _warm >= 0) warm_up();
    // An awaited truck has arrived.
    if (preparing() && _kind() == "truck" && engine::Models::poll(WC_GLB)) restyle();
    if (_cr && _cop >= 0) {
        _cr->set_xform(_cop, zk::V3(0.0), yaw);
        _cr->set_anim(_cop, Name(_cur_anim), _t - _anim_t0);
    }
}

// ---------------------------------------------------------------------------------------------
// Subjects

const MeshInstance* ArmoryPreview::part(const std::string& name) const {
    for (const Part& p : _parts)
        if (p.name == name) return p.inst.get();
    return nullptr;
}

void ArmoryPreview::clear_parts() {
    for (Part& p : _parts) _sv->world.remove(p.inst.get());
    _parts.clear();
}

void ArmoryPreview::add_part(const std::string& name, std::shared_ptr<MeshInstance> i, const glm::mat4& local) {
    i->cast_shadow = false;
    _sv->world.add(i);
    _parts.push_back({name, std::move(i), local});
}

void ArmoryPreview::place_parts() {
    const glm::mat4 turn = glm::rotate(glm::mat4(1.0f), yaw, F3(0, 1, 0));
    for (Part& p : _parts) p.inst->transform = turn * p.local;
    if (_truck) _truck->place(turn, 0.0, 0.0);
    if (_drone)
        _drone->mesh_instance->transform =
            glm::scale(turn * at({0, 0.05f * std::sin(1.6f * _t), 0}), F3(DroneModel::SCALE));
}

void ArmoryPreview::restyle() {
    clear_parts();
    if (_truck) _truck->set_visible(false);
    if (_drone) _drone->mesh_instance->visible = false;
    if (_preparing) _preparing->hide();
    const std::string kind = _kind();
    if (kind != "officer" && _cr && _cop >= 0) {
        _cr->despawn(_cop);
        _cop = -1;
    }
    if (kind == "truck") {
        if (!show_truck()) build_truck();
    } else if (kind == "drone") {
        show_drone();
    }
    else if (_cr) restyle_cop();
    else build_mannequin();
    place_parts();
}

void ArmoryPreview::restyle_cop() {
    if (!_cr->is_inside_tree()) return;  // the preview restyles again when the screen is up
    Loadout* l = _a.loadout();
    const Pose pose = _pose();
    // The preview never shows the battle's random visor and vest variety.
    engine::Json rec = l ? l->data() : engine::Json::object();
    rec["officer"]["variety"] = false;
    engine::Rng rng;
    rng.randomize();
    engine::Json look = CrowdRenderer::police_look(rec, rng, l);
    look["slots"]["held_shield"] = pose.held_shield;
    look["slots"]["weapon"] = pose.weapon;
    if (_cop < 0) _cop = _cr->spawn(Name("police"), look);
    else _cr->set_look(_cop, look);
    if (pose.anim != _cur_anim) {
        _cur_anim = pose.anim;
        _anim_t0 = _t;
    }
    if (_cop >= 0) {
        _cr->set_xform(_cop, zk::V3(0.0), yaw);
        _cr->set_anim(_cop, Name(_cur_anim), _t - _anim_t0);
    }
}

void ArmoryPreview::build_mannequin() {
    Loadout* l = _a.loadout();
    auto txt = [l](const char* path, const char* fb) {
        const engine::Json v = l ? l->get_path_value(path) : engine::Json();
        return v.is_string() ? v.get<std::string>() : std::string(fb);
    };
    auto col = [&](const char* path, const char* fb) { return MetaUI::hex(txt(path, fb)); };
    const Pose pose = _pose();
    const std::string uniform = txt("officer.uniform", "#2a3a44"), pattern = txt("officer.pattern", "solid");
    auto uni = mat(MetaUI::hex(uniform));
    if (pattern != "solid" && l) {
        uni->albedo_color = V4(1.0f);
        uni->albedo_texture = l->pattern_texture(pattern, uniform, 128);
    }
    for (float x : {-0.11f, 0.11f})
        add_part("leg", inst(PrimitiveMesh::capsule(0.1f, 0.9f, 12, 4), mat(col("officer.pants", "#222222"))),
                 at({x, 0.45f, 0}));
    add_part("torso", inst(PrimitiveMesh::capsule(0.2f, 0.7f, 12, 4), uni), at({0, 1.2f, 0}));
    const bool full = txt("officer.armorStyle", "full") == "full";
    add_part("armor", inst(PrimitiveMesh::box({0.44f, full ? 0.42f : 0.32f, 0.3f}), mat(col("officer.armor", "#333333"), 0.5f)),
             at({0, 1.25f, 0}));
    add_part("band", inst(PrimitiveMesh::box({0.45f, 0.04f, 0.31f}), mat(col("officer.accent", "#16e0cf"), 0.4f)),
             at({0, 1.08f, 0}));
    for (float x : {-0.27f, 0.27f})
        add_part("arm", inst(PrimitiveMesh::capsule(0.07f, 0.6f, 12, 4), uni), at({x, 1.15f, 0}));
    add_part("head", inst(PrimitiveMesh::sphere(0.15f, 12, 6), mat(col("officer.balaclava", "#111111"))),
             at({0, 1.66f, 0}));
    add_part("helmet", inst(PrimitiveMesh::sphere(0.17f, 12, 6, true), mat(col("officer.helmet", "#222222"), 0.35f)),
             at({0, 1.72f, 0}));
    const bool down = txt("officer.visor", "down") == "down";
    add_part("visor", inst(PrimitiveMesh::box({0.26f, 0.14f, 0.02f}), mat({0.6f, 0.75f, 0.8f, 0.45f}, 0.1f)),
             glm::rotate(at({0, down ? 1.66f : 1.8f, 0.16f}), down ? -0.2f : -1.0f, F3(1, 0, 0)));
    if (pose.held_shield != "none") {
        const std::string material = txt("shield.material", "solid");
        V4 sc = col("shield.color", "#1a1a1a");
        if (material != "solid") {
            const float blend = material == "clear" ? 0.15f : 0.25f;
            sc = glm::mix(MetaUI::hex("#c3ced3"), sc, blend);
            sc.a = material == "clear" ? 0.55f : 0.8f;
        }
        const F3 p(-0.12f, pose.anim == "brace" ? 1.05f : 0.95f, 0.36f);
        if (pose.held_shield == "round")
            add_part("shield", inst(PrimitiveMesh::cylinder(0.36f, 0.36f, 0.03f, 24), mat(sc, 0.5f)),
                     glm::rotate(at(p), 1.5707963f, F3(1, 0, 0)));
        else
            add_part("shield", inst(PrimitiveMesh::box({0.5f, 1.0f, 0.03f}), mat(sc, 0.5f)), at(p));
    }
    if (pose.weapon == "shotgun") {
        const auto& skin = Loadout::gun_skin(txt("weapons.shotgun", "factory"));
        add_part("shotgun",
                 inst(PrimitiveMesh::box({0.06f, 0.08f, 0.9f}),
                      mat(MetaUI::hex(skin.metal.has() ? skin.metal.color : "#2a2a2c"), 0.4f, 0.8f)),
                 at({0.22f, 1.25f, 0.35f}));
    } else {
        const auto& skin = Loadout::baton_skin(txt("weapons.baton", "factory"));
        add_part("baton",
                 inst(PrimitiveMesh::box({0.04f, 0.6f, 0.04f}), mat(MetaUI::hex(skin.c.has() ? skin.c.color : "#151515"), 0.5f)),
                 at({0.3f, 0.9f, 0.1f}));
    }
    if (pose.anim != _cur_anim) {
        _cur_anim = pose.anim;
        _anim_t0 = _t;
    }
}

void ArmoryPreview::build_truck() {
    Loadout* l = _a.loadout();
    auto txt = [l](const char* path, const char* fb) {
        const engine::Json v = l ? l->get_path_value(path) : engine::Json();
        return v.is_string() ? v.get<std::string>() : std::string(fb);
    };
    const auto& f = Loadout::finish_of(txt("truck.finish", "satin"));
    const float r = static_cast<float>(f.r), m = static_cast<float>(f.m);
    const std::string body = txt("truck.body", "#2d3a40"), pattern = txt("truck.pattern", "solid");
    auto bm = mat(MetaUI::hex(body), r, m);
    if (pattern != "solid" && l) {
        bm->albedo_color = V4(1.0f);
        bm->albedo_texture = l->pattern_texture(pattern, body, 128);
    }
    add_part("body", inst(PrimitiveMesh::box({2.5f, 2.2f, 6.0f}), bm), at({0, 1.9f, -0.6f}));
    add_part("cab", inst(PrimitiveMesh::box({2.5f, 1.8f, 2.2f}), mat(MetaUI::hex(txt("truck.roof", "#333333")), r, m)),
             at({0, 1.7f, 3.4f}));
    add_part("chassis", inst(PrimitiveMesh::box({2.6f, 0.5f, 8.4f}), mat(MetaUI::hex(txt("truck.trim", "#222222")), 0.6f)),
             at({0, 0.7f, 0.3f}));
    add_part("stripe", inst(PrimitiveMesh::box({2.52f, 0.25f, 6.0f}), mat(MetaUI::hex(txt("truck.stripe", "#16e0cf")), 0.4f)),
             at({0, 1.6f, -0.6f}));
    auto lm = mat(MetaUI::hex(txt("truck.lights", "#ff3030")), 0.3f);
    lm->emission = F3(lm->albedo_color);
    lm->emission_energy = 2.0f;
    add_part("lights", inst(PrimitiveMesh::box({1.6f, 0.18f, 0.4f}), lm), at({0, 2.7f, 3.4f}));
    add_part("turret", inst(PrimitiveMesh::cylinder(0.4f, 0.5f, 0.5f, 16), mat(MetaUI::hex(txt("truck.roof", "#333333")), 0.5f)),
             at({0, 3.2f, 0.5f}));
    for (float x : {-1.25f, 1.25f})
        for (float z : {-2.8f, 0.0f, 3.2f})
            add_part("wheel", inst(PrimitiveMesh::cylinder(0.55f, 0.55f, 0.4f, 16), mat(MetaUI::hex("#111214"), 0.9f)),
                     glm::rotate(at({x, 0.55f, z}), 1.5707963f, F3(0, 0, 1)));
}

// The truck from the model file: assembled once its scene is loaded, then shown and painted.
// False when the primitive truck must stand in (no file, or a file without a body).
bool ArmoryPreview::show_truck() {
    if (!engine::Resources::exists(WC_GLB) || _truck_no_body) return false;
    if (!_truck) {
        preload_models();
        if (auto scene = engine::Models::poll(WC_GLB)) {
            _truck = TruckModel::build_from(scene.get(), &_sv->world);
            _truck_no_body = !_truck;
            if (_truck_no_body) return false;
        }
    }
    if (!_truck) {
        // Still loading (or its load failed): the label shows and the frame loop asks again.
        if (_preparing) _preparing->show();
        return true;
    }
    _truck->paint(_a.loadout());
    _truck->set_visible(true);
    return true;
}

void ArmoryPreview::show_drone() {
    if (!_drone) {
        _drone = static_cast<DroneModel*>(add_child(DroneModel::build(2, &_sv->world)));
        _drone->mesh_instance->cast_shadow = false;
    }
    _drone->mesh_instance->visible = true;
    _drone->paint(engine::Json::object());  // the look record's drone group
}

void ArmoryPreview::clear_warm() {
    if (_warm_drone) _warm_drone->queue_free();
    _warm_drone = nullptr;
    for (auto& m : _warm_parts) _warm_sv->world.remove(m.get());
    _warm_parts.clear();
}

// One step per frame: the drone, then (once its scene is loaded) the truck, each drawn once in
// the hidden view.
void ArmoryPreview::warm_up() {
    clear_warm();
    if (_warm == 0) {
        if (!_drone) {
            show_drone();
            _drone->mesh_instance->visible = _kind() == "drone";
        }
        _warm_drone = static_cast<DroneModel*>(add_child(DroneModel::build(2, &_warm_sv->world)));
        _warm_drone->paint(engine::Json::object());
        _warm_drone->mesh_instance->transform = glm::scale(at({0, 1, 0}), F3(DroneModel::SCALE));
        _warm_sv->request_update();
        _warm = 1;
        return;
    }
    if (_warm == 1) {
        if (!engine::Resources::exists(WC_GLB)) {
            _warm = 2;
            return;
        }
        auto scene = engine::Models::poll(WC_GLB);
        if (!scene) return;
        if (!_truck && !_truck_no_body) {
            _truck = TruckModel::build_from(scene.get(), &_sv->world);
            _truck_no_body = !_truck;
            if (_kind() == "truck") restyle();
        }
        // A plain instance of the file's tree.
        std::vector<std::pair<const engine::ModelScene::Node*, glm::mat4>> todo = {{&scene->root, glm::mat4(1.0f)}};
        while (!todo.empty()) {
            auto [n, m] = todo.back();
            todo.pop_back();
            if (n->mesh) {
                auto mi = std::make_shared<MeshInstance>();
                mi->mesh = n->mesh;
                mi->transform = glm::scale(glm::mat4(1.0f), F3(0.5f)) * m;
                _warm_sv->world.add(mi);
                _warm_parts.push_back(std::move(mi));
            }
            for (const auto& c : n->children) todo.emplace_back(&c, m * c.local);
        }
        _warm_sv->request_update();
        _warm = 2;
        return;
    }
    _warm = -1;
}

}  // namespace zk
