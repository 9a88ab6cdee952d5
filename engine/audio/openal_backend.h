#pragma once
// Output through OpenAL Soft: one AL source per voice, one AL buffer per stream (made on first
// play). Sources are placed relative to the listener with no distance attenuation; the server
// above does the panning and the bus gains.
#include <memory>
#include <vector>

#include "engine/audio/audio_backend.h"

namespace zk::engine {

class OpenAlBackend : public AudioBackend {
public:
    // Opens the default device; nullptr when there is none (reason in err). The library and the
    // system sound layers print nothing on the terminal while it opens.
    static std::unique_ptr<OpenAlBackend> open(std::string* err = nullptr);
    ~OpenAlBackend() override;

    bool is_null() const override { return false; }
    std::string name() const override;
    uint32_t create_source() override;
    void destroy_source(uint32_t src) override;
    void play(uint32_t src, AudioStream& stream, double offset) override;
    void stop(uint32_t src) override;
    void set_paused(uint32_t src, bool paused) override;
    bool is_playing(uint32_t src) const override;
    void set_gain(uint32_t src, float gain) override;
    void set_pitch(uint32_t src, float pitch) override;
    void set_position(uint32_t src, const glm::vec3& p) override;
    void release_stream(AudioStream& stream) override;

private:
    OpenAlBackend() = default;
    void* _device = nullptr;   // ALCdevice
    void* _context = nullptr;  // ALCcontext
    std::vector<uint32_t> _buffers;  // every buffer made, freed at close
};

}  // namespace zk::engine
