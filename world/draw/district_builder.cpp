/*
 * Turns a district's layout, kit meshes and pictures, together with the stage look, into one scene
 * node. The build gives up with nullptr before creating the node when no placed piece has a mesh;
 * otherwise it fills the node in steps, from city materials and geometry through sprites, lamps,
 * fires and fountain to rain. Later steps rely on earlier ones: the puddle bake needs the noise
 * texture and the materials, and the lamps need ground heights. JSON tables, kit meshes and most
 * pictures sit in process-wide caches that remember failures too. Random scatter uses fixed seeds,
 * so the same input gives the same scene.
 */
#include "world/draw/district_builder.h"

#include <chrono>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <random>
#include <unordered_map>

#include "engine/core/args.h"
#include "engine/gfx/multi_mesh.h"
#include "engine/gfx/texture.h"
#include "engine/res/resources.h"
#include "world/draw/mesh_bucket.h"
#include "world/draw/street_fires.h"
#include "world/world_data.h"

namespace zk {

namespace {

using Clock = std::chrono::steady_clock;

double ms_since(Clock::time_point t) {
    return std::chrono::duration<double, std::milli>(Clock::now() - t).count();
}

std::unordered_map<std::string, engine::Json>& json_cache() {
    static std::unordered_map<std::string, engine::Json> c;
    return c;
}

// An entry holding nullopt means the piece was tried and has no mesh, which differs from an id
// that was never asked for.
std::unordered_map<std::string, std::optional<KitMesh>>& kit_cache() {
    static std::unordered_map<std::string, std::optional<KitMesh>> c;
    return c;
}

// A texture array of the world folder (square layers stacked top to bottom), loaded once per
// process; none when the file is missing or not a stack of squares.
std::shared_ptr<engine::Texture> city_array(const std::string& file) {
    static std::unordered_map<std::string, std::shared_ptr<engine::Texture>> cache;
    if (auto it = cache.find(file); it != cache.end()) return it->second;
    std::shared_ptr<engine::Texture> tex;
    auto img = engine::Resources::image(std::string(DistrictBuilder::GEN) + file);
    // The layer count comes from the shape alone: 256 x 1024 gives four layers, while 256 x 1000
    // is refused. A refused or missing picture is cached as a null pointer, so later calls do not
    // read the file again.
    if (img && img->width() > 0 && img->height() >= img->width() && img->height() % img->width() == 0)
        tex = engine::Texture::array_from_image(*img, 1, img->height() / img->width(),
                                                {engine::TextureFilter::Linear, true, true});
    return cache.emplace(file, tex).first->second;
}

// A picture of the interiors folder, loaded once per process.
std::shared_ptr<engine::Texture> interior_tex(const std::string& file) {
    static std::unordered_map<std::string, std::shared_ptr<engine::Texture>> cache;
    if (auto it = cache.find(file); it != cache.end()) return it->second;
    std::shared_ptr<engine::Texture> tex;
    if (auto img = engine::Resources::image("assets/textures/interiors/" + file))
        tex = engine::Texture::from_image(*img, {engine::TextureFilter::Linear, true, false});
    return cache.emplace(file, tex).first->second;
}

// Counts the loads tried on a resolved path. Cache hits, refused ids and unresolved files leave it
// unchanged, so a second build with the same pieces adds nothing.
size_t& kit_load_count() {
    static size_t n = 0;
    return n;
}

}  // namespace

// A missing or malformed file yields an empty object, so callers test for emptiness and need no
// error path. The returned reference outlives later calls, because an unordered_map does not move
// its elements when it grows; build() relies on this when it holds two tables at once.
const engine::Json& DistrictBuilder::_json(const std::string& name) {
    auto& cache = json_cache();
    if (auto it = cache.find(name); it != cache.end()) return it->second;
    engine::Json j = engine::Json::object();
    if (auto text = engine::Resources::text(std::string(GEN) + name)) {
        // With exceptions switched off, bad text comes back as a discarded value, which must be
        // checked before use.
        engine::Json parsed = engine::Json::parse(*text, nullptr, false);
        if (!parsed.is_discarded()) j = std::move(parsed);
    }
    return cache.emplace(name, std::move(j)).first->second;
}

// Returns the cached mesh, or nullptr when the piece cannot be had. The pointer refers to the
// cache entry itself, which stays in place as other pieces are added, so callers may hold it but
// do not own it.
const KitMesh* DistrictBuilder::_kit(const std::string& id) {
    auto& cache = kit_cache();
    if (auto it = cache.find(id); it != cache.end()) return it->second ? &*it->second : nullptr;
    std::optional<KitMesh> k;
    // Kit ids come from the layout's tables; one that would leave the kit folder names no piece.
    const bool plain = !id.empty() && id.find('/') == std::string::npos &&
                       id.find('\\') == std::string::npos && id.find("..") == std::string::npos;
    if (plain)
        if (auto path = engine::Resources::resolve(std::string(GEN) + "kit/" + id + ".res")) {
            k = KitMesh::load(*path);
            kit_load_count()++;
        }
    // Done once, before the mesh enters the cache, since later calls hand out that same stored
    // copy.
    if (k) k->mark_bit30();
    auto& slot = cache.emplace(id, std::move(k)).first->second;
    return slot ? &*slot : nullptr;
}

size_t DistrictBuilder::kit_loads() {
    return kit_load_count();
}

// Returns nullptr when the kit table is empty, the district has no layout or none of its pieces
// loads. It also changes the district: the noise image and the wet grid are stored there, so the
// district must outlive this call's work and be the one the node is used with.
std::unique_ptr<DistrictNode> DistrictBuilder::build(District& d, const StageLook& look,
                                                     engine::RenderWorld* world) {
    const auto t0 = Clock::now();
    const engine::Json& kit_info = _json("kit_info.json");
    const engine::Json& layers = _json("layers.json");
    if (!kit_info.is_object() || kit_info.empty() || !d.layout) return nullptr;
    bool any = false;
    // One usable piece is enough to go on, so the search stops there. Pieces tried on the way stay
    // in the cache for the steps that follow.
    for (const LayoutPlacement& p : d.layout->placements)
        if (_kit(p.id)) {
            any = true;
            break;
        }
    if (!any) return nullptr;
    const double ms_layout = ms_since(t0);

    auto node = std::make_unique<DistrictNode>(d, world);

    // City materials, one per class.
    std::unordered_map<std::string, int> layer_map;
    // A name's place in the list is its layer number in the texture array. Entries that are not
    // strings still take up their number, and a name listed twice keeps its first one.
    if (layers.is_object() && layers.contains("layers") && layers["layers"].is_array())
        for (size_t i = 0; i < layers["layers"].size(); i++)
            if (layers["layers"][i].is_string())
                layer_map.emplace(layers["layers"][i].get<std::string>(), static_cast<int>(i));
    // The caller picks the answer for an unknown name: the swap pair uses -1, while the rust layer
    // and the ground dressing fall back to layer 0.
    auto layer = [&](const char* name, int missing) {
        auto it = layer_map.find(name);
        return it == layer_map.end() ? missing : it->second;
    };
    const int tier = d.tier;
    const bool base = d.district_id() == "base";
    const auto albedo = city_array(tier == 2 ? "city_albedo.png" : "city_albedo_lo.png");
    const auto nrm = city_array("city_nrm.png");
    const std::string mob = engine::Args::user().mobile() ? "_m" : "";  // the phone pictures
    const auto rooms = interior_tex("rooms" + mob + ".webp"), shops = interior_tex("shops" + mob + ".webp");
    // The noise image: kept on the district for the wetness queries, and a texture for the
    // city materials, the water and the puddle bake.
    if (auto noise = engine::Resources::image(std::string(GEN) + "noise.png"); noise && !noise->empty()) {
        // The wetness mask steps through the pixels four bytes at a time, so the picture is
        // brought to RGBA8 whatever its format on disk.
        const engine::Image rgba = noise->converted(engine::ImageFormat::RGBA8);
        d.set_noise(engine::ImageRGBA{rgba.width(), rgba.height(), rgba.data()});
        engine::TextureParams tp;
        // Repeats like the mask lookup does, which wraps its coordinates by hand.
        tp.repeat = true;
        node->noise_tex = engine::Texture::from_image(rgba, tp);
    }
    for (const char* cls : DistrictNode::CLASSES) {
        auto m = std::make_shared<engine::ShaderMaterial>();
        m->set_param("use_nrm", tier >= 1 && nrm != nullptr);
        if (albedo) m->set_param("albedo_tex", albedo);
        if (nrm) m->set_param("nrm_tex", nrm);
        // Tells the shader whether an albedo array is bound, since the material is made even when
        // the picture is missing.
        m->set_param("tex_k", albedo ? 1.0f : 0.0f);
        m->set_param("realism", tier == 0 ? 0.55f : 1.0f);
        m->set_param("tint_gamma", DistrictNode::tint_gamma());
        // The same three values, 0, 0.6 and 1, appear as damp in District::wet_at. Change both
        // together, or the drawn wetness and the queried wetness drift apart.
        m->set_param("wet", tier == 0 ? 0.0f : tier == 1 ? 0.6f : 1.0f);
        // The paving swap applies to the "base" district alone; elsewhere both ends are -1.
        m->set_param("swap_from", base ? layer("alley/T05_stone_pavers_plaza_v1", -1) : -1);
        m->set_param("swap_to", base ? layer("alley/T01_cobblestone_v1", -1) : -1);
        m->set_param("rust_layer", layer("urban/metal_rusted_burnt_v2", 0));
        m->set_param("cut_a", glm::ivec4(-1));
        m->set_param("cut_b", glm::ivec4(-1));
        if (node->noise_tex) m->set_param("noise_tex", node->noise_tex);
        // CLASSES yields C strings, so the name is wrapped in std::string to compare text and not
        // pointers.
        if (std::string(cls) == "glass") {
            m->set_param("int_flat", !d.q.value("interiors", true));
            if (rooms && shops) {
                m->set_param("rooms_tex", rooms);
                m->set_param("shops_tex", shops);
            }
            // Rooms and shops count as a pair: if either picture is missing, neither is bound and
            // the factor stays 0.
            m->set_param("int_k", rooms && shops ? 1.0f : 0.0f);
        }
        if (std::string(cls) == "blend") m->render_priority = 1;
        node->city_mats[cls] = m;
    }
    node->apply_variants();

    // City chunks and ground heights.
    node->stats = _city(d, *node, kit_info);

    _puddle_bake(d, *node);

    // Covers all the work since the layout check, so loading pictures, making materials and
    // setting up the puddle bake count here as well as the city geometry.
    const double ms_merge = ms_since(t0) - ms_layout;

    // Ground disc, harbour water and outskirts.
    _dressing(d, *node, [&](const char* name) { return layer(name, 0); });

    // Sky, environment and sun.
    node->env = std::make_shared<engine::Environment>();
    node->sky_mat = std::make_shared<engine::ShaderMaterial>(engine::Shader::load("world/shaders/sky.glsl"));
    node->sun = std::make_shared<engine::DirectionalLight>();
    node->sun->shadows = d.q.value("shadows", false);
    node->sun->shadow_max_distance = 80.0f;
    node->sun->shadow_bias = 0.04f;
    node->sun->shadow_normal_bias = 1.2f;
    node->sun->shadow_splits = 2;
    node->sun->shadow_blur = 1.0f;
    node->sun->angular_size = 0.5f;

    // Sprites, then the lamp glows.
    _sprites(d, *node);
    _lamps(d, *node);

    // Moving lamp lights on the top tier.
    if (tier == 2 && !d.lamps().empty())
        for (int i = 0; i < DistrictNode::LAMP_LIGHTS; i++) {
            // The number of lights is fixed and does not follow the number of lamps. They start
            // hidden and without a position.
            auto l = std::make_shared<engine::PointLight>();
            l->color = d.district_id() == "emergency" ? glm::vec3(0.86f, 0.93f, 1.0f)
                                                      : glm::vec3(1.0f, 0.78f, 0.55f);
            l->energy = DistrictNode::LAMP_OMNI_E;
            l->range = 14.0f;
            l->attenuation = 2.0f;
            l->visible = false;
            node->lamp_lights.push_back(std::move(l));
        }

    // Street fires: always made, also without fires.
    node->fires = node->emplace_child<StreetFires>(world);
    node->fires->setup(d.layout->fires, d.q.value("fx", 2), tier == 2);

    _fountain(d, *node);

    // Falling rain: drops at random spots of a 40 m square, phase and speed as instance data.
    const std::string kind = look.rain_kind();
    // "after" means wet ground under a clear sky, so no drops are made, in step with
    // District::set_rain.
    if (look.weather == "rain" && kind != "after") {
        const int drops = rain_drops(kind, d.mobile, tier);
        auto quad = std::make_shared<engine::Mesh>();
        engine::MeshData q;
        q.positions = {{-0.5f, 0, 0}, {0.5f, 0, 0}, {0.5f, 1, 0}, {-0.5f, 1, 0}};
        q.indices = {0, 1, 2, 0, 2, 3};
        node->rain_mat =
            std::make_shared<engine::ShaderMaterial>(engine::Shader::load("world/shaders/rain.glsl"));
        node->rain_mat->set_param("opacity", kind == "drizzle" ? 0.2f : 0.26f);
        node->rain_mat->set_param("len", kind == "drizzle" ? 0.7f : 1.0f);
        node->rain_mat->render_priority = 4;
        quad->add_surface(std::move(q), node->rain_mat);
        auto mm = std::make_shared<engine::MultiMesh>();
        mm->mesh = quad;
        mm->use_custom_data = true;
        mm->set_instance_count(drops);
        // A fixed seed puts the drops in the same places on each build.
        std::mt19937 rng(777);
        std::uniform_real_distribution<float> u(0.0f, 1.0f);
        for (int i = 0; i < drops; i++) {
            const float x = -20.0f + 40.0f * u(rng);
            const float z = -20.0f + 40.0f * u(rng);
            mm->set_instance_transform(i, glm::translate(glm::mat4(1.0f), glm::vec3(x, 0.0f, z)));
            // Each random number is drawn in a statement of its own, because C++ leaves the order
            // of evaluating function arguments open, and the scatter could then differ between
            // compilers.
            const float a = u(rng);
            const float b = u(rng);
            mm->set_instance_custom_data(i, glm::vec4(a, b, 0.0f, 0.0f));
        }
        // The instances all stand at y = 0 inside the 40 m square. The box is set by hand to reach
        // 10 m beyond it on each side and up to 35 m, so that culling leaves room for falling
        // drops.
        engine::Aabb box;
        box.grow(glm::vec3(-30, -5, -30));
        box.grow(glm::vec3(30, 35, 30));
        mm->set_custom_aabb(box);
        node->rain_node = std::make_shared<engine::MultiMeshInstance>();
        node->rain_node->multimesh = std::move(mm);
        node->rain_node->cast_shadow = false;
    }

    // The stage's weather, then the tier's render settings.
    node->set_rain(look.weather == "rain" ? look.rain_kind() : std::string());
    node->set_time(WorldData::preset_of(look));
    // Runs after the materials exist, because they receive the grid, and starts with every cell
    // dry.
    d._init_cannon();  // the wet grid, handed to the city materials
    node->init_debug();

    // Written last because the result of _city replaced the whole stats value earlier; times
    // stored before that would be lost.
    node->stats.ms_layout = ms_layout;
    node->stats.ms_merge = ms_merge;
    node->stats.ms_total = ms_since(t0);
    return node;
}

// The tier matters on phones only. A heavy rain gives 2400 * 2.2 = 5280 drops on a desktop, 3300
// on a phone at tier 1 and 1980 at tier 0. Kinds not named here use the plain base.
int DistrictBuilder::rain_drops(const std::string& kind, bool mobile, int tier) {
    const double base = !mobile ? 2400.0 : tier <= 0 ? 900.0 : 1500.0;
    // Rounds to the nearest number, since a product such as 2400 * 1.4 may land just below the
    // whole number and a cast would lose a drop.
    return static_cast<int>(std::lround(base * (kind == "heavy" ? 2.2 : kind == "thunder" ? 1.4 : 1.0)));
}

void DistrictBuilder::_puddle_bake(District& d, DistrictNode& node) {
    const std::optional<GroundRect> map = d.minimap_rect();
    if (!map || map->w <= 0 || map->d <= 0) return;
    // The minimap area plus a margin of 8 m on every side: 100 x 80 m becomes 116 x 96 m.
    const GroundRect r{map->x - 8.0, map->z - 8.0, map->w + 16.0, map->d + 16.0};
    // Above 2048 texels the picture stops growing but still spans the whole rectangle, so each
    // texel covers more ground. The two axes are capped separately.
    const int w = std::min(2048, static_cast<int>(std::ceil(r.w / PUD_RES)));
    const int h = std::min(2048, static_cast<int>(std::ceil(r.d / PUD_RES)));
    auto mat = std::make_shared<engine::ShaderMaterial>(engine::Shader::load("world/shaders/puddle_bake.glsl"));
    mat->set_param("rect", glm::vec4(static_cast<float>(r.x), static_cast<float>(r.z), static_cast<float>(r.w),
                                     static_cast<float>(r.d)));
    if (node.noise_tex) mat->set_param("noise_tex", node.noise_tex);
    node.puddle_bake = std::make_shared<engine::SubView>(w, h);
    node.puddle_bake->update = engine::SubView::Update::Once;
    node.puddle_bake->full_rect_material = mat;
    node.set_city_param("pud_tex", node.puddle_bake->texture());
    // pud_rect follows once the texture is drawn; until then the city shader reads the noise.
    node.pud_rect = glm::vec4(static_cast<float>(r.x), static_cast<float>(r.z), static_cast<float>(1.0 / r.w),
                              static_cast<float>(1.0 / r.d));
}

void DistrictBuilder::_sprites(District& d, DistrictNode& node) {
    const engine::Json& table = _json("sprites.json");
    if (!d.layout || !table.is_object() || table.empty()) return;
    const double density = d.q.is_object() ? d.q.value("props_density", 1.0) : 1.0;
    std::mt19937 rng(515);
    std::uniform_real_distribution<double> u(0.0, 1.0);
    // Points into the layout's sprite list, which must not change while this function runs.
    struct Kept {
        const LayoutSprite* s;
        double aspect;
        int layer;
    };
    std::vector<Kept> kept;
    for (const LayoutSprite& s : d.layout->sprites) {
        auto e = table.find(s.k);
        if (e == table.end() || !e->is_object()) continue;
        const SpriteCfg cfg = WorldData::sprite_cfg(s.k);
        // Trees and kinds with solid above 0 are never thinned out. They also draw no random
        // number, so they do not affect which of the other sprites stay.
        const bool always = s.k.find("tree") != std::string::npos || cfg.solid > 0.0;
        // The numbers lie in 0..1 with 1 left out, so a density of 1 keeps every sprite and 0.25
        // keeps about a quarter.
        if (!always && u(rng) > density) continue;
        // The floor keeps the division below finite for flat sprites, whose depth is their width
        // over the aspect.
        const double aspect = std::max(0.05, e->value("aspect", 1.0));
        // The layer travels to the shader as a fraction of 255, hence the range.
        kept.push_back({&s, aspect, std::clamp(e->value("layer", 0), 0, 255)});
    }
    if (kept.empty()) return;
    auto img = engine::Resources::image(std::string(GEN) + "sprites.png");
    // The layer count is height over width, so a picture wider than it is high would give none.
    if (!img || img->width() <= 0 || img->height() < img->width()) return;
    auto tex = engine::Texture::array_from_image(*img, 1, img->height() / img->width());

    auto quad = std::make_shared<engine::Mesh>();
    engine::MeshData q;
    q.positions = {{-0.5f, 0, 0}, {0.5f, 0, 0}, {0.5f, 1, 0}, {-0.5f, 1, 0}};
    q.indices = {0, 1, 2, 0, 2, 3};
    node.sprite_mat =
        std::make_shared<engine::ShaderMaterial>(engine::Shader::load("world/shaders/sprite.glsl"));
    node.sprite_mat->set_param("sprite_tex", tex);
    node.sprite_mat->set_param("bright", 1.1f);
    node.sprite_mat->set_param("rain", 0.0f);
    quad->add_surface(std::move(q), node.sprite_mat);
    auto mm = std::make_shared<engine::MultiMesh>();
    mm->mesh = std::move(quad);
    mm->use_custom_data = true;
    mm->set_instance_count(static_cast<int>(kept.size()));
    engine::Aabb box;
    for (size_t i = 0; i < kept.size(); i++) {
        const LayoutSprite& s = *kept[i].s;
        const SpriteCfg cfg = WorldData::sprite_cfg(s.k);
        const glm::vec3 at(static_cast<float>(s.x), static_cast<float>(s.y), static_cast<float>(s.z));
        glm::mat4 m;
        double height_value;
        // Flat sprites lie on the ground. The transforms act on the quad from last to first:
        // centre it on its anchor, scale, tip it over by a quarter turn, apply the yaw, then lift
        // it by 12 mm so it does not flicker against the surface. A width of 2 with an aspect of 2
        // gives a depth of 1.
        if (cfg.flat) {
            const double w = cfg.w * s.s, depth = w / kept[i].aspect;
            m = glm::translate(glm::mat4(1.0f), at + glm::vec3(0, 0.012f, 0));
            m = glm::rotate(m, static_cast<float>(s.yaw), glm::vec3(0, 1, 0));
            m = glm::rotate(m, -1.5707963f, glm::vec3(1, 0, 0));
            m = glm::scale(m, glm::vec3(static_cast<float>(w * s.flip), static_cast<float>(depth), 1.0f));
            m = glm::translate(m, glm::vec3(0, -0.5f, 0));
            height_value = 0.1;
        } else {
            // Upright sprites take their size from the height: h = 3 with an aspect of 0.5 gives a
            // width of 1.5. The quad runs from 0 to 1 in y, so its foot stays on the anchor while
            // it scales.
            const double h = cfg.h * s.s;
            m = glm::translate(glm::mat4(1.0f), at);
            m = glm::rotate(m, static_cast<float>(s.yaw), glm::vec3(0, 1, 0));
            m = glm::scale(
                m, glm::vec3(static_cast<float>(h * kept[i].aspect * s.flip), static_cast<float>(h), 1.0f));
            height_value = h;
        }
        // Rigid kinds stand still and trees move half as much as the rest.
        const double sway = cfg.rigid ? 0.0 : s.k.find("tree") != std::string::npos ? 0.5 : 1.0;
        mm->set_instance_transform(static_cast<int>(i), m);
        mm->set_instance_custom_data(
            static_cast<int>(i),
            glm::vec4(static_cast<float>(kept[i].layer) / 255.0f, static_cast<float>(sway),
                      cfg.flat ? 1.0f : 0.0f, static_cast<float>(height_value / 16.0)));
        box.grow(at);
    }
    // The box has been grown by anchor points alone, so this margin makes room for the sprites'
    // own width and height.
    box.lo -= glm::vec3(8.0f, 1.0f, 8.0f);
    box.hi += glm::vec3(8.0f, 11.0f, 8.0f);
    mm->set_custom_aabb(box);
    node.sprites_node = std::make_shared<engine::MultiMeshInstance>();
    node.sprites_node->multimesh = std::move(mm);
    node.sprites_node->cast_shadow = false;
    node.sprite_count = static_cast<int>(kept.size());
}

void DistrictBuilder::_fountain(District& d, DistrictNode& node) {
    if (!d.layout || !d.layout->dressing.fountain) return;
    // Drops are split by their place in the list, not at random, so the shares hold exactly. At
    // 900 the four groups get 198, 252, 288 and 162.
    const int count = d.tier == 0 ? 300 : d.tier == 1 ? 550 : 900;
    auto quad = std::make_shared<engine::Mesh>();
    engine::MeshData q;
    q.positions = {{-0.5f, -0.5f, 0}, {0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}, {-0.5f, 0.5f, 0}};
    q.indices = {0, 1, 2, 0, 2, 3};
    auto mat = std::make_shared<engine::ShaderMaterial>(engine::Shader::load("world/shaders/fountain.glsl"));
    mat->render_priority = 2;
    quad->add_surface(std::move(q), mat);
    auto mm = std::make_shared<engine::MultiMesh>();
    mm->mesh = std::move(quad);
    mm->use_custom_data = true;
    mm->set_instance_count(count);
    std::mt19937 rng(4711);
    std::uniform_real_distribution<float> u(0.0f, 1.0f);
    for (int i = 0; i < count; i++) {
        const double f = static_cast<double>(i) / count;
        const int group = f < 0.22 ? 0 : f < 0.5 ? 1 : f < 0.82 ? 2 : 3;
        const float a = u(rng);
        const float b = u(rng);
        const float c = u(rng);
        // The group is sent as 0, 0.25, 0.5 or 0.75. No instance transform is set, so these four
        // values are all that tells one drop from another.
        mm->set_instance_custom_data(i, glm::vec4(static_cast<float>(group) / 4.0f, a, b, c));
        node.fountain_groups[static_cast<size_t>(group)]++;
    }
    engine::Aabb box;
    box.grow(glm::vec3(-3, 0, -3));
    box.grow(glm::vec3(3, 5, 3));
    mm->set_custom_aabb(box);
    // The fountain's V2 holds x and z, so its y goes into the z of the transform. The box above is
    // in the node's own space and moves with it.
    const V2 at = *d.layout->dressing.fountain;
    node.fountain_node = std::make_shared<engine::MultiMeshInstance>();
    node.fountain_node->multimesh = std::move(mm);
    node.fountain_node->cast_shadow = false;
    node.fountain_node->transform = glm::translate(glm::mat4(1.0f), glm::vec3(at.x, 0.0, at.y));
}

// Builds four glow layers that share one quad shape and one bounding box: halos at the lamp heads,
// then pools, streaks and patches on the ground. Needs the ground heights, so it follows the city
// step.
void DistrictBuilder::_lamps(District& d, DistrictNode& node) {
    const std::vector<glm::dvec3> heads = d.lamps();
    if (heads.empty()) return;
    const bool cool = d.district_id() == "emergency";
    const glm::vec4 cool_c(0.72f, 0.86f, 1.3f, 1.0f);
    auto glow = [](const char* hex, const glm::vec4& cool_colour, bool use_cool) {
        const glm::vec3 c = hex_rgb(hex);
        return use_cool ? cool_colour : glm::vec4(c, 1.0f);
    };
    auto quad = std::make_shared<engine::Mesh>();
    {
        engine::MeshData q;
        q.positions = {{-0.5f, 0, -0.5f}, {0.5f, 0, -0.5f}, {0.5f, 0, 0.5f}, {-0.5f, 0, 0.5f}};
        q.indices = {0, 1, 2, 0, 2, 3};
        quad->add_surface(std::move(q));
    }
    engine::Aabb box;
    for (const glm::dvec3& h : heads) {
        // Five metres around each head also covers the streaks, whose far end lies 2.4 + 2.1 = 4.5
        // m from the lamp.
        box.grow(glm::vec3(h.x - 5.0, -1.0, h.z - 5.0));
        box.grow(glm::vec3(h.x + 5.0, 11.0, h.z + 5.0));
    }
    const auto shader = engine::Shader::load("world/shaders/lamp_glow.glsl");
    // Makes one layer and adds it to lamp_fx, in call order. The material is handed back through
    // mat, so the node can change its opacity or colour later. An empty list still makes a layer,
    // with no instances, which keeps the order in lamp_fx fixed.
    auto make = [&](int profile, float opacity, glm::vec4 colour, int priority,
                    std::shared_ptr<engine::ShaderMaterial>& mat,
                    const std::vector<std::pair<glm::mat4, glm::vec4>>& items) {
        mat = std::make_shared<engine::ShaderMaterial>(shader);
        mat->set_param("billboard", profile == 0);
        mat->set_param("profile", profile);
        mat->set_param("opacity", opacity);
        mat->set_param("color", colour);
        mat->set_param("halo_gamma", 1.0f);
        mat->set_param("wet_boost", 0.0f);
        mat->render_priority = priority;
        auto mm = std::make_shared<engine::MultiMesh>();
        // Each layer needs a mesh of its own because the material is attached to the mesh surface;
        // sharing one would give all layers the same look.
        mm->mesh = std::make_shared<engine::Mesh>();
        engine::MeshData q = quad->surface(0).data;
        mm->mesh->add_surface(std::move(q), mat);
        mm->use_custom_data = true;
        mm->set_instance_count(static_cast<int>(items.size()));
        for (size_t i = 0; i < items.size(); i++) {
            mm->set_instance_transform(static_cast<int>(i), items[i].first);
            mm->set_instance_custom_data(static_cast<int>(i), items[i].second);
        }
        mm->set_custom_aabb(box);
        auto mi = std::make_shared<engine::MultiMeshInstance>();
        mi->multimesh = std::move(mm);
        mi->cast_shadow = false;
        node.lamp_fx.push_back(mi);
    };
    auto flat = [](double x, double y, double z, double sx, double sz, double turn) {
        glm::mat4 m = glm::translate(glm::mat4(1.0f), glm::vec3(x, y, z));
        m = glm::rotate(m, static_cast<float>(turn), glm::vec3(0, 1, 0));
        return glm::scale(m, glm::vec3(static_cast<float>(sx), 1.0f, static_cast<float>(sz)));
    };
    std::vector<std::pair<glm::mat4, glm::vec4>> halos, pools, streaks, patches;
    const double q = 0.78539816339744831;  // the streaks run toward (sin, cos) of a quarter turn's half
    for (size_t i = 0; i < heads.size(); i++) {
        const glm::dvec3& h = heads[i];
        const double gy = std::max(d.ground_y(h.x, h.z), 0.0);
        halos.emplace_back(glm::scale(glm::translate(glm::mat4(1.0f), glm::vec3(h)), glm::vec3(1.5f)),
                           glm::vec4(1, 0, 0, 0));
        // Pools lie 30 mm above the ground, streaks 35 mm and patches 25 mm. The different heights
        // keep overlapping quads from flickering against each other.
        pools.emplace_back(flat(h.x, gy + 0.03, h.z, 6.0, 6.0, 0.0), glm::vec4(1, 0, 0, 0));
        const double sx = h.x + std::sin(q) * 2.4, sz = h.z + std::cos(q) * 2.4;
        // The ground height is read at the streak's own centre, 2.4 m from the lamp, since it may
        // lie on another level than the lamp's foot. The factor 0.37 gives each lamp's streak a
        // different value.
        streaks.emplace_back(flat(sx, std::max(d.ground_y(sx, sz), 0.0) + 0.035, sz, 0.9, 4.2, q),
                             glm::vec4(1, static_cast<float>(i) * 0.37f, 0, 0));
    }
    // Patches follow the placed "street_lamp" pieces and not the lamp heads, so their number can
    // differ from that of the other layers.
    if (d.layout)
        for (const LayoutPlacement& p : d.layout->placements)
            if (p.id == "street_lamp")
                patches.emplace_back(
                    flat(p.x, d.ground_y(p.x, p.z) + 0.025, p.z, PATCH_SIZE, PATCH_SIZE, 0.0),
                    glm::vec4(1, 0, 0, 0));
    make(0, DistrictNode::HALO_K, glow("#ffe2b8", cool_c, cool), 3, node.halo_mat, halos);
    make(1, 0.07f, glow("#ffe2bf", cool_c, cool), 1, node.pool_mat, pools);
    // Streaks and patches start at opacity 0; the materials kept on the node are the handle for
    // raising it.
    make(3, 0.0f, glow("#ffd9a8", glm::vec4(0.75f, 0.88f, 1.25f, 1.0f), cool), 1, node.streak_mat, streaks);
    make(4, 0.0f, glm::vec4(1.0f, 0.93f, 0.82f, 1.0f), 1, node.patch_mat, patches);
}

}  // namespace zk
