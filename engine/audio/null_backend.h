#pragma once
// Silent output: sources advance through their streams in frame time (pitch included), end or
// wrap like real ones, so everything above behaves as with a sound card.
#include <vector>

#include "engine/audio/audio_backend.h"

namespace zk::engine {

class NullBackend : public AudioBackend {
public:
    bool is_null() const override { return true; }
    std::string name() const override { return "null"; }
    uint32_t create_source() override;
    void destroy_source(uint32_t src) override;
    void play(uint32_t src, AudioStream& stream, double offset) override;
    void stop(uint32_t src) override;
    void set_paused(uint32_t src, bool paused) override;
    bool is_playing(uint32_t src) const override;
    void set_gain(uint32_t src, float gain) override;
    void set_pitch(uint32_t src, float pitch) override;
    void set_position(uint32_t src, const glm::vec3& p) override;
    void update(double dt) override;

    // Test view of one source.
    struct Voice {
        bool alive = false, playing = false, paused = false, loop = false;
        double offset = 0.0, length = 0.0;
        float gain = 1.0f, pitch = 1.0f;
        glm::vec3 pos{0.0f};
        const AudioStream* stream = nullptr;
    };
    const Voice* voice(uint32_t src) const;

private:
    Voice* get(uint32_t src);
    std::vector<Voice> _voices;  // id - 1
};

}  // namespace zk::engine
