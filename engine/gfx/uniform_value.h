#pragma once
// A uniform's value, as set on materials and handed to the device.
#include <memory>
#include <variant>
#include <vector>

#include <glm/glm.hpp>

namespace zk::engine {

class Texture;

struct UniformValue {
    using Value = std::variant<std::monostate, bool, int, float, glm::vec2, glm::vec3, glm::vec4, glm::ivec4,
                               glm::mat3, glm::mat4, std::vector<glm::vec4>, std::shared_ptr<Texture>>;
    Value v;

    UniformValue() = default;
    template <class T>
    UniformValue(T x) : v(std::move(x)) {}  // NOLINT: implicit on purpose, materials take plain values

    bool empty() const { return std::holds_alternative<std::monostate>(v); }
    template <class T>
    const T* get() const { return std::get_if<T>(&v); }
    bool operator==(const UniformValue& o) const { return v == o.v; }
};

}  // namespace zk::engine
