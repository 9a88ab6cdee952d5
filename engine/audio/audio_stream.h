#pragma once
// A decoded sound: interleaved 16-bit samples kept in memory (the game's sounds are short and
// its loops a minute or so). Loaded through libsndfile (Ogg Vorbis, WAV, FLAC ...).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace zk::engine {

class AudioStream {
public:
    // Decodes a file; nullptr when it is missing or cannot be decoded (why goes to err).
    static std::shared_ptr<AudioStream> load(const std::string& path, std::string* err = nullptr);
    // Wraps samples made in memory (tests, generated sounds); channels 1 or 2.
    static std::shared_ptr<AudioStream> from_samples(std::vector<int16_t> samples, int channels, int rate);

    int channels() const { return _channels; }
    int rate() const { return _rate; }
    int64_t frames() const { return _channels > 0 ? static_cast<int64_t>(_samples.size()) / _channels : 0; }
    double length() const { return _rate > 0 ? static_cast<double>(frames()) / _rate : 0.0; }
    const std::vector<int16_t>& samples() const { return _samples; }

    // Players started after this is set repeat the stream without end.
    bool loop = false;

    // The backend's buffer for this stream, made on first play (0 before).
    uint32_t backend_buffer = 0;
    void* backend_owner = nullptr;  // the backend that made backend_buffer

private:
    std::vector<int16_t> _samples;
    int _channels = 0, _rate = 0;
};

}  // namespace zk::engine
