#pragma once
// Submits a recorded Canvas to the device: one dynamic vertex and index buffer, one program per
// canvas material, one draw per batch with its textures on units 0 .. 7. Colours blend as straight alpha with separate alpha
// factors (ONE, ONE_MINUS_SRC_ALPHA for alpha), so a transparent off-screen target ends up
// holding premultiplied colour and composites correctly with ONE, ONE_MINUS_SRC_ALPHA.
#include <array>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/gfx/canvas.h"
#include "engine/gfx/device.h"

namespace zk::engine {

class CanvasRenderer {
public:
    explicit CanvasRenderer(Device& dev);
    ~CanvasRenderer();
    CanvasRenderer(const CanvasRenderer&) = delete;
    CanvasRenderer& operator=(const CanvasRenderer&) = delete;

    // Draws the canvas into target (0 = the window) of size px; clears first when clear is set.
    // A zero-sized target draws nothing.
    void render(const Canvas& canvas, TargetHandle target, glm::ivec2 px, bool clear = false,
                const glm::vec4& clear_color = glm::vec4(0.0f));
    void set_time(float t) { _time = t; }
    // The last compile error of a material's program (empty when all compiled).
    const std::string& last_error() const { return _error; }

private:
    struct Program {
        ProgramHandle handle = 0;
        int target = -1, time = -1;
        std::array<int, CanvasVertex::UNITS> tex{};
        std::map<std::string, int> params;
        std::shared_ptr<CanvasMaterial> keep;  // so the key's address is never reused
    };
    Program* program_for(const std::shared_ptr<CanvasMaterial>& m);

    Device& _dev;
    BufferHandle _vb = 0, _ib = 0;
    std::vector<CanvasBatch> _batches;  // the canvas batches as drawn, reused across frames
    std::vector<uint32_t> _idx;
    std::vector<CanvasVertex> _verts;   // their vertices, with kinds renumbered
    VertexArrayHandle _vao = 0;
    size_t _vb_bytes = 0, _ib_bytes = 0;
    std::shared_ptr<Texture> _white;
    std::map<const CanvasMaterial*, Program> _programs;  // nullptr: the default
    std::string _error;
    float _time = 0.0f;
};

}  // namespace zk::engine
