#pragma once
// What the audio server needs of a sound output: voices ("sources") that play one stream each.
// OpenAlBackend plays through OpenAL Soft; NullBackend plays nothing but keeps time, so the
// game runs silently (and tests run) without a sound card.
#include <cstdint>
#include <memory>
#include <string>

#include <glm/vec3.hpp>

namespace zk::engine {

class AudioStream;

class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    virtual bool is_null() const = 0;
    virtual std::string name() const = 0;

    // Source ids are > 0; 0 when no more can be made.
    virtual uint32_t create_source() = 0;
    virtual void destroy_source(uint32_t src) = 0;
    // Starts the stream from offset seconds (wrapped into the stream when it loops).
    virtual void play(uint32_t src, AudioStream& stream, double offset) = 0;
    virtual void stop(uint32_t src) = 0;
    virtual void set_paused(uint32_t src, bool paused) = 0;
    virtual bool is_playing(uint32_t src) const = 0;  // sounding or paused, not yet finished
    virtual void set_gain(uint32_t src, float gain) = 0;
    virtual void set_pitch(uint32_t src, float pitch) = 0;
    // Position relative to the listener, who faces -z with +x to the right.
    virtual void set_position(uint32_t src, const glm::vec3& p) = 0;
    // Called once per frame with the frame's duration.
    virtual void update(double /*dt*/) {}
    // Frees the device buffer made for a stream that is going away.
    virtual void release_stream(AudioStream& /*stream*/) {}
};

// Opens the default output device; the null backend (with one "DEVICE audio=none" line) when
// there is none or forced is set.
std::unique_ptr<AudioBackend> open_audio_backend(bool force_null = false);

}  // namespace zk::engine
