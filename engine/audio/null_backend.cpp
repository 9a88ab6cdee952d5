/*
 * Simulates playback by moving a time offset for each live voice; no samples are read. Ids are
 * slot numbers plus one, so 0 is never valid, and get turns an id into its voice or null, which
 * makes calls with a dead or unknown id do nothing. play records length and looping, and update
 * moves the offset on until the voice wraps or ends.
 */
#include "engine/audio/null_backend.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_stream.h"

namespace zk::engine {

uint32_t NullBackend::create_source() {
    // The lowest free slot is reused first: with ids 1 to 3 made and 2 destroyed, the next source
    // is 2 again.
    for (size_t i = 0; i < _voices.size(); ++i)
        if (!_voices[i].alive) {
            _voices[i] = Voice{};
            _voices[i].alive = true;
            return static_cast<uint32_t>(i + 1);
        }
    _voices.push_back(Voice{});
    _voices.back().alive = true;
    return static_cast<uint32_t>(_voices.size());
}

// The pointer goes stale when create_source grows the vector, so it must not be kept across calls.
NullBackend::Voice* NullBackend::get(uint32_t src) {
    if (src == 0 || src > _voices.size() || !_voices[src - 1].alive) return nullptr;
    return &_voices[src - 1];
}

const NullBackend::Voice* NullBackend::voice(uint32_t src) const {
    return const_cast<NullBackend*>(this)->get(src);
}

void NullBackend::destroy_source(uint32_t src) {
    if (Voice* v = get(src)) *v = Voice{};
}

void NullBackend::play(uint32_t src, AudioStream& stream, double offset) {
    Voice* v = get(src);
    if (!v) return;
    v->stream = &stream;
    v->length = stream.length();
    // Length and loop are copied, so changing stream.loop later has no effect on this voice until
    // the next play.
    v->loop = stream.loop;
    v->offset = offset;
    // A looping start wraps: offset 5 in a 2-second stream begins at 1. Without looping, a start
    // at or past the end does not play.
    if (v->loop && v->length > 0.0) v->offset = std::fmod(std::max(0.0, offset), v->length);
    v->playing = v->length > 0.0 && v->offset < v->length;
    v->paused = false;
}

void NullBackend::stop(uint32_t src) {
    if (Voice* v = get(src)) {
        v->playing = false;
        v->paused = false;
        v->offset = 0.0;
    }
}

void NullBackend::set_paused(uint32_t src, bool paused) {
    if (Voice* v = get(src); v && v->playing) v->paused = paused;
}

bool NullBackend::is_playing(uint32_t src) const {
    const Voice* v = voice(src);
    return v && v->playing;
}

void NullBackend::set_gain(uint32_t src, float gain) {
    if (Voice* v = get(src)) v->gain = gain;
}

void NullBackend::set_pitch(uint32_t src, float pitch) {
    if (Voice* v = get(src)) v->pitch = pitch;
}

void NullBackend::set_position(uint32_t src, const glm::vec3& p) {
    if (Voice* v = get(src)) v->pos = p;
}

void NullBackend::update(double dt) {
    for (Voice& v : _voices) {
        if (!v.alive || !v.playing || v.paused) continue;
        // Pitch scales time: 0.1 s at pitch 2 moves 0.2 s. On a wrap fmod keeps the overshoot, so
        // 2.1 in a 2-second loop goes on at 0.1.
        v.offset += dt * v.pitch;
        if (v.offset < v.length) continue;
        if (v.loop)
            v.offset = std::fmod(v.offset, v.length);
        else
            v.playing = false;
    }
}

}  // namespace zk::engine
