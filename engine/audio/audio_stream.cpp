/*
 * Decodes a sound file into memory in one go, then hands the samples to from_samples, which fills
 * the stream and makes its channel count and rate valid. Each failure in load closes the file if
 * it was opened, gives a reason when err is set, and returns null.
 */
#include "engine/audio/audio_stream.h"

#include <sndfile.h>

#include <limits>

namespace zk::engine {

std::shared_ptr<AudioStream> AudioStream::load(const std::string& path, std::string* err) {
    SF_INFO info{};
    SNDFILE* f = sf_open(path.c_str(), SFM_READ, &info);
    if (!f) {
        if (err) *err = sf_strerror(nullptr);
        return nullptr;
    }
    // Mono and stereo play as they are; anything wider is folded to its first two channels.
    const int in_ch = info.channels;
    const int out_ch = in_ch >= 2 ? 2 : 1;
    // Dividing the limit keeps frames times channels within 32 bits without the test itself
    // overflowing: with 6 channels, at most 357913941 frames pass. The channel check comes first,
    // so the division never sees zero.
    if (in_ch <= 0 || info.samplerate <= 0 || info.frames < 0 ||
        info.frames > std::numeric_limits<int32_t>::max() / in_ch) {
        sf_close(f);
        if (err) *err = "unsupported sample layout";
        return nullptr;
    }
    std::vector<int16_t> raw(static_cast<size_t>(info.frames) * in_ch);
    const sf_count_t got = sf_readf_short(f, raw.data(), info.frames);
    sf_close(f);
    if (got <= 0) {
        if (err) *err = "no samples";
        return nullptr;
    }
    // Decoding may yield fewer frames than the header promised; the unread tail is cut so it does
    // not play as silence.
    raw.resize(static_cast<size_t>(got) * in_ch);
    if (in_ch > 2) {
        std::vector<int16_t> two(static_cast<size_t>(got) * 2);
        for (sf_count_t i = 0; i < got; ++i) {
            two[i * 2] = raw[i * in_ch];
            two[i * 2 + 1] = raw[i * in_ch + 1];
        }
        raw.swap(two);
    }
    return from_samples(std::move(raw), out_ch, info.samplerate);
}

std::shared_ptr<AudioStream> AudioStream::from_samples(std::vector<int16_t> samples, int channels, int rate) {
    auto s = std::make_shared<AudioStream>();
    s->_channels = channels == 2 ? 2 : 1;
    s->_rate = rate > 0 ? rate : 44100;
    s->_samples = std::move(samples);
    // Stereo must hold whole pairs: 5 samples become 4, which is 2 frames.
    if (s->_samples.size() % s->_channels) s->_samples.pop_back();
    return s;
}

}  // namespace zk::engine
