#pragma once
// A canvas shader: a fragment function applied to what a control draws, with its parameters.
//
// The source defines uniforms of its own and one function
//     vec4 canvas_shade(vec4 color, vec2 uv)
// that receives the vertex colour times the texture sample (the modulated colour) and the
// texture coordinate, and returns the final straight-alpha colour. The texture is the sampler
// `u_tex` (white when nothing is bound); `u_time` holds seconds since the renderer started.
#include <map>
#include <memory>
#include <string>

#include "engine/gfx/uniform_value.h"

namespace zk::engine {

class CanvasMaterial {
public:
    static std::shared_ptr<CanvasMaterial> make(std::string name, std::string source);
    // Reads the source from a shader file (through the shader roots); nullptr and a log line
    // when it is missing, so the control draws unshaded.
    static std::shared_ptr<CanvasMaterial> load(const std::string& path);
    // Luminance grey (the look of disabled buttons), alpha kept.
    static const std::shared_ptr<CanvasMaterial>& greyscale();

    const std::string& name() const { return _name; }
    const std::string& source() const { return _source; }
    void set_param(const std::string& key, UniformValue v) { _params[key] = std::move(v); }
    const std::map<std::string, UniformValue>& params() const { return _params; }

private:
    std::string _name, _source;
    std::map<std::string, UniformValue> _params;
};

}  // namespace zk::engine
