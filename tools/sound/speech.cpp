/*
 * Turns a line of text into float samples by driving espeak-ng in synchronous mode. say() picks
 * the voice, points g_out at a local buffer and starts the synthesis; the library hands its
 * samples to on_samples(), which appends them there, and to_rate() then brings them to RATE. The
 * buffer pointer and the voice settings are shared by the whole process, so two calls of say()
 * must not overlap. Without ZK_HAVE_SPEECH, stubs report no speech and return nothing.
 */
#include "tools/sound/speech.h"

#include <algorithm>
#include <string>

#include "tools/sound/dsp.h"

#ifdef ZK_HAVE_SPEECH
#include <espeak-ng/speak_lib.h>
#endif

namespace zk::sound {

#ifdef ZK_HAVE_SPEECH
namespace {

std::vector<float>* g_out = nullptr;

// The library calls this with each chunk of 16-bit samples, and with a null wav at the end.
// Dividing by 32768 maps -32768 to exactly -1.0. Returning 0 lets the synthesis go on; 1 would
// abort it.
int on_samples(short* wav, int n, espeak_EVENT*) {
    if (wav && g_out)
        for (int i = 0; i < n; ++i) g_out->push_back(static_cast<float>(wav[i]) / 32768.0f);
    return 0;
}

// The synthesiser's sample rate, 0 when it did not start (it is started once per process).
int synth_rate() {
    static const int rate = [] {
        // DONT_EXIT makes a failed start, such as missing voice data, come back as an error
        // instead of ending the process. The failure is kept in the static, so it is not tried
        // again.
        const int r = espeak_Initialize(AUDIO_OUTPUT_SYNCHRONOUS, 0, nullptr, espeakINITIALIZE_DONT_EXIT);
        if (r > 0) espeak_SetSynthCallback(on_samples);
        return r > 0 ? r : 0;
    }();
    return rate;
}

// Linear resampling to the generator's rate (the synthesiser's own rate is usually the same).
std::vector<float> to_rate(std::vector<float> in, int from) {
    if (from == RATE || in.empty()) return in;
    const double step = static_cast<double>(from) / RATE;
    // With from at half of RATE, step is 0.5: 100 samples become 200, and output 3 reads position
    // 1.5, midway between inputs 1 and 2. Output 199 reads 99.5, where the clamp on b repeats the
    // last sample.
    std::vector<float> out(static_cast<size_t>(in.size() / step));
    for (size_t i = 0; i < out.size(); ++i) {
        const double p = i * step;
        const size_t a = std::min(in.size() - 1, static_cast<size_t>(p));
        const size_t b = std::min(in.size() - 1, a + 1);
        const double f = p - a;
        out[i] = static_cast<float>(in[a] * (1.0 - f) + in[b] * f);
    }
    return out;
}

}  // namespace

bool speech_available() { return synth_rate() > 0; }

std::vector<float> say(std::string_view text, std::string_view lang, const Voice& v) {
    const int rate = synth_rate();
    if (rate <= 0 || text.empty()) return {};
    const std::string name = std::string(lang) + "+" + v.variant;
    // An unknown variant falls back to the plain language voice; only when that fails too is the
    // result empty.
    if (espeak_SetVoiceByName(name.c_str()) != EE_OK && espeak_SetVoiceByName(std::string(lang).c_str()) != EE_OK)
        return {};
    espeak_SetParameter(espeakRATE, v.wpm, 0);
    espeak_SetParameter(espeakPITCH, v.pitch, 0);
    espeak_SetParameter(espeakRANGE, v.range, 0);
    espeak_SetParameter(espeakWORDGAP, v.gap, 0);
    espeak_SetParameter(espeakVOLUME, 100, 0);
    std::vector<float> out;
    g_out = &out;
    // The texts keep their zero-width non-joiners: the Persian rules read compound words by them.
    const std::string t(text);
    // The size passed counts the terminating zero. Everything must have arrived before g_out is
    // cleared, because out is moved from right after.
    espeak_Synth(t.c_str(), t.size() + 1, 0, POS_CHARACTER, 0, espeakCHARS_UTF8, nullptr, nullptr);
    espeak_Synchronize();
    g_out = nullptr;
    return to_rate(std::move(out), rate);
}

#else

bool speech_available() { return false; }
std::vector<float> say(std::string_view, std::string_view, const Voice&) { return {}; }

#endif

}  // namespace zk::sound
