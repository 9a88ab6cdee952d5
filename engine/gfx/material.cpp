/*
 * Turns material fields into a shader and a map of uniform values. The built-in materials build a
 * render_mode line from their fields, ask the shader cache for the assembled source, and remember
 * the result under an integer key until a field in that key changes. Their sync step then rewrites
 * the uniform map from the fields, linearising colours according to one switch shared by every
 * material.
 */
#include "engine/gfx/material.h"

#include <cmath>

namespace zk::engine {

namespace {

bool g_linear = true;

// Negative channels are raised to 0 first, since pow of a negative base with a fractional exponent
// is undefined. With the switch on, 0.5 becomes about 0.218.
glm::vec3 linear(const glm::vec3& c) {
    if (!g_linear) return c;
    return glm::pow(glm::max(c, glm::vec3(0.0f)), glm::vec3(2.2f));
}

const char* cull_word(CullMode c) {
    return c == CullMode::None ? "cull_none" : c == CullMode::Front ? "cull_front" : "cull_back";
}

}  // namespace

const UniformValue* Material::param(const std::string& name) const {
    auto it = _params.find(name);
    return it == _params.end() ? nullptr : &it->second;
}

// The copy has its own parameter map but shares the shader, and any textures held by shared
// pointer, with the original.
std::shared_ptr<Material> ShaderMaterial::duplicate() const { return std::make_shared<ShaderMaterial>(*this); }

void ShaderMaterial::set_shader(std::shared_ptr<Shader> s) {
    if (s == _shader) return;
    // A null shader skips the pruning, so the values survive until a real shader is set.
    if (s) {
        for (auto it = _params.begin(); it != _params.end();) {
            if (it->second.empty() || !s->find_uniform(it->first)) it = _params.erase(it);
            else ++it;
        }
    }
    _shader = std::move(s);
}

void StandardMaterial::set_linear(bool on) { g_linear = on; }

// Alpha blending with back culling gives "render_mode cull_back, blend_alpha, depth_write_off,
// shadows_off;". Either blended mode turns depth writes and shadows off, whatever the other two
// flags say.
std::string StandardMaterial::render_modes() const {
    std::string m = std::string("render_mode ") + cull_word(cull);
    if (transparency == Transparency::Alpha) m += ", blend_alpha, depth_write_off";
    else if (transparency == Transparency::Additive) m += ", blend_add, depth_write_off";
    else if (no_depth_write) m += ", depth_write_off";
    if (unshaded) m += ", unshaded";
    if (!cast_shadows || transparency != Transparency::Off) m += ", shadows_off";
    return m + ";";
}

// Packs each field that render_modes reads into its own bits; a new field there needs a bit here,
// or a stale shader is kept. Alpha transparency with shadows on adds 4 + 64 to the cull value.
int StandardMaterial::modes_key() const {
    return static_cast<int>(cull) | static_cast<int>(transparency) << 2 | (no_depth_write ? 16 : 0) |
           (unshaded ? 32 : 0) | (cast_shadows ? 64 : 0);
}

std::shared_ptr<Shader> StandardMaterial::shader() {
    const int key = modes_key();
    if (key != _shader_key || !_shader) {
        _shader = Shader::cached(Shader::assemble(render_modes(), {}, "zk/standard.glsl"));
        _shader_key = key;
    }
    return _shader;
}

void StandardMaterial::sync() {
    const float a = transparency == Transparency::Off ? 1.0f : albedo_color.a;
    _params["albedo_color"] = glm::vec4(linear(glm::vec3(albedo_color)), a);
    _params["use_texture"] = albedo_texture ? 1 : 0;
    // Erasing the entry when there is no texture also drops the map's reference to the old one.
    if (albedo_texture) _params["albedo_texture"] = albedo_texture;
    else _params.erase("albedo_texture");
    _params["use_vertex_color"] = vertex_color_use_as_albedo ? 1 : 0;
    _params["roughness"] = roughness;
    _params["metallic"] = metallic;
    _params["emission"] = linear(emission);
    _params["emission_energy"] = emission_energy;
    _params["alpha"] = 1.0f;
    _params["unshaded"] = unshaded ? 1 : 0;
}

std::shared_ptr<Material> StandardMaterial::duplicate() const { return std::make_shared<StandardMaterial>(*this); }

std::shared_ptr<Shader> UnshadedMaterial::shader() {
    // Blend sits above the two bits left for the cull mode. The stored key starts at -1, which no
    // combination produces.
    const int key = static_cast<int>(cull) | (blend ? 4 : 0);
    if (key == _shader_key && _shader) return _shader;
    std::string m = std::string("render_mode ") + cull_word(cull) + ", unshaded, shadows_off";
    if (blend) m += ", blend_alpha, depth_write_off";
    _shader = Shader::cached(Shader::assemble(m + ";", {}, "zk/unshaded.glsl"));
    _shader_key = key;
    return _shader;
}

void UnshadedMaterial::sync() { _params["albedo_color"] = glm::vec4(linear(glm::vec3(color)), color.a); }

std::shared_ptr<Material> UnshadedMaterial::duplicate() const { return std::make_shared<UnshadedMaterial>(*this); }

}  // namespace zk::engine
