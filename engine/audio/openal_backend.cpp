/*
 * Plays streams through OpenAL on the default device. open builds the device and context and makes
 * the context current before any object exists, since the AL calls in the other methods act on the
 * current context. play uploads a stream's samples once and stores the buffer id and this backend
 * in the stream, so later plays reuse it. _buffers lists the same ids for the destructor, and
 * release_stream must keep the list and the stream in step.
 */
#include "engine/audio/openal_backend.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "engine/audio/audio_stream.h"

namespace zk::engine {

namespace {

// Opening a device makes the sound library and the system's sound layers below it print their
// own errors when there is no device (a dozen lines for one missing card); the caller reports
// the outcome in one line instead. While it lives, standard error goes nowhere and the library's
// own log is off, unless a developer asked for that log with ALSOFT_LOGLEVEL.
class QuietOpen {
public:
    QuietOpen() {
        // Static, so it is read only once: a second QuietOpen would otherwise find the variable
        // set below and take it for the developer's own.
        static const bool asked = std::getenv("ALSOFT_LOGLEVEL") != nullptr;  // before ours below
        if (asked) return;
        setenv("ALSOFT_LOGLEVEL", "0", 0);
        // Text already buffered belongs to the real standard error, so it is flushed before the
        // switch.
        std::fflush(stderr);
        const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
        if (null < 0) return;
        _saved = ::dup(STDERR_FILENO);
        // _saved stays at -1 unless the switch worked, and the destructor restores only when it is
        // not -1.
        if (_saved >= 0 && ::dup2(null, STDERR_FILENO) < 0) {
            ::close(_saved);
            _saved = -1;
        }
        ::close(null);
    }
    ~QuietOpen() {
        if (_saved < 0) return;
        // Anything buffered during the quiet time is flushed while the descriptor still points at
        // /dev/null; after the restore it would reach the terminal.
        std::fflush(stderr);
        ::dup2(_saved, STDERR_FILENO);
        ::close(_saved);
    }
    // A copy would restore and close the same descriptor twice.
    QuietOpen(const QuietOpen&) = delete;
    QuietOpen& operator=(const QuietOpen&) = delete;

private:
    int _saved = -1;
};

}  // namespace

std::unique_ptr<OpenAlBackend> OpenAlBackend::open(std::string* err) {
    ALCdevice* dev = nullptr;
    ALCcontext* ctx = nullptr;
    bool current = false;
    {
        // The block ends the silence as soon as the context is made, before any outcome is
        // handled.
        const QuietOpen quiet;
        dev = alcOpenDevice(nullptr);
        if (dev) ctx = alcCreateContext(dev, nullptr);
        if (ctx) current = alcMakeContextCurrent(ctx);
    }
    if (!dev) {
        if (err) *err = "no output device";
        return nullptr;
    }
    if (!ctx || !current) {
        // The context goes before its device, because a device cannot be closed while it still has
        // contexts.
        if (ctx) alcDestroyContext(ctx);
        alcCloseDevice(dev);
        if (err) *err = "no audio context";
        return nullptr;
    }
    std::unique_ptr<OpenAlBackend> b(new OpenAlBackend());
    b->_device = dev;
    b->_context = ctx;
    alDistanceModel(AL_NONE);
    alListener3f(AL_POSITION, 0.0f, 0.0f, 0.0f);
    return b;
}

OpenAlBackend::~OpenAlBackend() {
    // Buffers can only be deleted while the context is current, so this comes before it is let go
    // and destroyed.
    if (!_buffers.empty()) alDeleteBuffers(static_cast<ALsizei>(_buffers.size()), _buffers.data());
    alcMakeContextCurrent(nullptr);
    if (_context) alcDestroyContext(static_cast<ALCcontext*>(_context));
    if (_device) alcCloseDevice(static_cast<ALCdevice*>(_device));
}

std::string OpenAlBackend::name() const {
    const ALCchar* n = alcGetString(static_cast<ALCdevice*>(_device), ALC_DEVICE_SPECIFIER);
    return n ? n : "openal";
}

uint32_t OpenAlBackend::create_source() {
    ALuint s = 0;
    // Clears any error left by an earlier call, so the check below sees only alGenSources. A
    // result of 0 means no source.
    alGetError();
    alGenSources(1, &s);
    if (alGetError() != AL_NO_ERROR) return 0;
    alSourcei(s, AL_SOURCE_RELATIVE, AL_TRUE);
    alSourcef(s, AL_ROLLOFF_FACTOR, 0.0f);
    alSource3f(s, AL_POSITION, 0.0f, 0.0f, 0.0f);
    return s;
}

void OpenAlBackend::destroy_source(uint32_t src) {
    ALuint s = src;
    alSourceStop(s);
    alDeleteSources(1, &s);
}

void OpenAlBackend::play(uint32_t src, AudioStream& stream, double offset) {
    // A buffer made by another backend means nothing here, so the owner is checked as well as the
    // id.
    if (stream.backend_owner != this || stream.backend_buffer == 0) {
        ALuint buf = 0;
        alGetError();
        alGenBuffers(1, &buf);
        if (alGetError() != AL_NO_ERROR) return;
        const auto& s = stream.samples();
        alBufferData(buf, stream.channels() == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, s.data(),
                     static_cast<ALsizei>(s.size() * sizeof(int16_t)), stream.rate());
        // On a failed upload the stream is left unmarked, so the next play tries again.
        if (alGetError() != AL_NO_ERROR) {
            alDeleteBuffers(1, &buf);
            return;
        }
        _buffers.push_back(buf);
        stream.backend_buffer = buf;
        stream.backend_owner = this;
    }
    // OpenAL refuses a new buffer on a source that is playing or paused, so it is stopped first.
    alSourceStop(src);
    alSourcei(src, AL_BUFFER, static_cast<ALint>(stream.backend_buffer));
    alSourcei(src, AL_LOOPING, stream.loop ? AL_TRUE : AL_FALSE);
    const double len = stream.length();
    double off = std::max(0.0, offset);
    if (stream.loop && len > 0.0) off = std::fmod(off, len);
    // The source stays stopped when the start is at or past the end. This also covers an empty
    // stream, where both values are 0.
    if (off >= len) return;
    alSourcef(src, AL_SEC_OFFSET, static_cast<ALfloat>(off));
    alSourcePlay(src);
}

void OpenAlBackend::stop(uint32_t src) { alSourceStop(src); }

void OpenAlBackend::set_paused(uint32_t src, bool paused) {
    ALint st = 0;
    // The state is checked because alSourcePlay on a stopped source would start it from the
    // beginning; only a paused one may resume.
    alGetSourcei(src, AL_SOURCE_STATE, &st);
    if (paused && st == AL_PLAYING) alSourcePause(src);
    if (!paused && st == AL_PAUSED) alSourcePlay(src);
}

bool OpenAlBackend::is_playing(uint32_t src) const {
    ALint st = 0;
    alGetSourcei(src, AL_SOURCE_STATE, &st);
    // Paused counts as playing, as in NullBackend, so a paused sound is not taken for a finished
    // one.
    return st == AL_PLAYING || st == AL_PAUSED;
}

void OpenAlBackend::set_gain(uint32_t src, float gain) { alSourcef(src, AL_GAIN, std::max(0.0f, gain)); }

void OpenAlBackend::set_pitch(uint32_t src, float pitch) {
    // OpenAL accepts only pitches above zero, hence the small lower bound.
    alSourcef(src, AL_PITCH, std::clamp(pitch, 0.01f, 4.0f));
}

void OpenAlBackend::set_position(uint32_t src, const glm::vec3& p) { alSource3f(src, AL_POSITION, p.x, p.y, p.z); }

void OpenAlBackend::release_stream(AudioStream& stream) {
    if (stream.backend_owner != this || stream.backend_buffer == 0) return;
    ALuint b = stream.backend_buffer;
    // Taken off the list first, so the destructor does not delete the same id again.
    std::erase(_buffers, b);
    alDeleteBuffers(1, &b);
    stream.backend_buffer = 0;
    stream.backend_owner = nullptr;
}

}  // namespace zk::engine
