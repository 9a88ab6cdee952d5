#pragma once
// Materials: a shader and its uniform values. ShaderMaterial runs a game shader; the built-in
// StandardMaterial (lit) and UnshadedMaterial (colour x vertex colour x instance colour) run
// the engine's own.
#include <map>
#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "engine/gfx/shader.h"
#include "engine/gfx/texture.h"
#include "engine/gfx/uniform_value.h"

namespace zk::engine {

class Material {
public:
    virtual ~Material() = default;
    // The shader drawn with; nullptr draws nothing.
    virtual std::shared_ptr<Shader> shader() = 0;
    // Writes derived uniform values before a draw (built-in materials fill them from fields).
    virtual void sync() {}
    virtual std::shared_ptr<Material> duplicate() const = 0;

    void set_param(const std::string& name, UniformValue v) { _params[name] = std::move(v); }
    const UniformValue* param(const std::string& name) const;
    const std::map<std::string, UniformValue>& params() const { return _params; }

    int render_priority = 0;  // lower first within opaque and within transparent draws

protected:
    std::map<std::string, UniformValue> _params;
};

class ShaderMaterial : public Material {
public:
    ShaderMaterial() = default;
    explicit ShaderMaterial(std::shared_ptr<Shader> s) : _shader(std::move(s)) {}

    std::shared_ptr<Shader> shader() override { return _shader; }
    std::shared_ptr<Material> duplicate() const override;

    // Swaps the shader. Values of uniforms the new shader declares too are kept, the rest
    // dropped; the same shader again changes nothing.
    void set_shader(std::shared_ptr<Shader> s);
    void set_shader_parameter(const std::string& name, UniformValue v) { set_param(name, std::move(v)); }
    const UniformValue* get_shader_parameter(const std::string& name) const { return param(name); }

private:
    std::shared_ptr<Shader> _shader;
};

class StandardMaterial : public Material {
public:
    enum class Transparency { Off, Alpha, Additive };

    std::shared_ptr<Shader> shader() override;
    void sync() override;
    std::shared_ptr<Material> duplicate() const override;

    glm::vec4 albedo_color{1.0f};  // sRGB, as authored
    std::shared_ptr<Texture> albedo_texture;
    bool vertex_color_use_as_albedo = false;
    float roughness = 1.0f;
    float metallic = 0.0f;
    glm::vec3 emission{0.0f};  // sRGB
    float emission_energy = 1.0f;
    Transparency transparency = Transparency::Off;  // alpha is used only when not Off
    CullMode cull = CullMode::Back;
    bool unshaded = false;
    bool cast_shadows = true;
    bool no_depth_write = false;
    // Colours are linearised on the full path; the reduced path draws them as authored.
    static void set_linear(bool on);

private:
    std::string render_modes() const;
    int modes_key() const;
    // The shader of the last modes asked for, so each draw does not assemble the source again.
    std::shared_ptr<Shader> _shader;
    int _shader_key = -1;
};

class UnshadedMaterial : public Material {
public:
    std::shared_ptr<Shader> shader() override;
    void sync() override;
    std::shared_ptr<Material> duplicate() const override;

    glm::vec4 color{1.0f};  // sRGB
    bool blend = false;     // alpha blending, no depth writes
    CullMode cull = CullMode::Back;

private:
    std::shared_ptr<Shader> _shader;
    int _shader_key = -1;
};

}  // namespace zk::engine
