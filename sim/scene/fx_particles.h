#pragma once
// A small particle emitter computed on the processor and drawn as one multi-mesh of
// camera-facing squares: a fixed pool of particles, world-space motion under gravity, size
// growing over a particle's life and opacity rising then falling. It fires bursts or emits
// steadily; nothing is allocated after construction.
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/rng.h"
#include "engine/gfx/image.h"

namespace zk::engine {
struct MultiMeshInstance;
class RenderWorld;
class Texture;
}  // namespace zk::engine

namespace zk {

class FxParticles {
public:
    struct Params {
        int n = 10;                      // pool size
        glm::vec4 color{1.0f};           // tint, sRGB
        float size = 0.25f;              // metres
        float life = 0.6f;               // seconds
        float spread_deg = 70.0f;        // half-angle of the cone around the direction
        float speed_lo = 0.4f, speed_hi = 1.6f;  // metres per second
        float gravity = 2.0f;            // metres per second squared, downward
        float grow_from = 0.4f, grow_to = 1.4f;  // size factor over the life
        float burst_window = 0.1f;       // share of the life over which a burst leaves
        bool soft = false;               // fades out near the camera
    };

    explicit FxParticles(const Params& p, uint64_t seed = 1);
    ~FxParticles();

    void set_color(const glm::vec4& c) { _p.color = c; }
    // Where new particles start and the direction they leave in (normalised by the caller).
    void place(const glm::vec3& at, const glm::vec3& dir);
    void burst();                         // the whole pool leaves within the burst window
    void set_emitting(bool on) { _emitting = on; }
    bool emitting() const { return _emitting; }
    void reset();                         // every particle gone, nothing pending
    void update(double dt);               // moves particles and writes the instances
    void set_scale(float k) { _scale = k; }  // all squares, for the warm-up's shrunken copy

    int alive() const;
    int pending() const { return _pending; }
    const Params& params() const { return _p; }
    const std::shared_ptr<engine::MultiMeshInstance>& instance() const { return _inst; }

    // The shared soft white disc the squares are textured with.
    static std::shared_ptr<engine::Texture> disc_texture();
    // A 64 x 64 radial picture from the inner colour at the centre to the outer at the middle of
    // an edge; with a ring position (0..1) a bright ring there instead of a plain gradient.
    static engine::Image radial_image(const glm::vec4& inner, const glm::vec4& outer, float ring = -1.0f);

private:
    struct Particle {
        glm::vec3 pos{0.0f}, vel{0.0f};
        float age = 0.0f;
        bool on = false;
    };
    void spawn();

    Params _p;
    std::vector<Particle> _parts;
    std::shared_ptr<engine::MultiMeshInstance> _inst;
    engine::Rng _rng;
    glm::vec3 _at{0.0f}, _dir{0.0f, 1.0f, 0.0f};
    bool _emitting = false;
    int _pending = 0;          // burst particles still to leave
    double _burst_clock = 0.0; // time into the present burst
    double _carry = 0.0;       // steady emission owed, in particles
    int _next = 0;
    float _scale = 1.0f;
};

}  // namespace zk
