#pragma once
// Speech for the stand-in voices: text spoken by the system's speech synthesiser into a buffer at
// the generator's sample rate. Built without the synthesiser, available() is false and say()
// gives nothing, so the generator falls back to its tones.
#include <string>
#include <string_view>
#include <vector>

namespace zk::sound {

// How one speaker sounds: a voice variant of the synthesiser, base pitch and pitch range (0..100),
// speed in words per minute and the gap between words (in 10 ms units).
struct Voice {
    std::string variant = "m1";
    int pitch = 50, range = 50, wpm = 165, gap = 0;
};

bool speech_available();
// The text spoken in language "fa" or "en"; empty when it cannot be spoken.
std::vector<float> say(std::string_view text, std::string_view lang, const Voice& v);

}  // namespace zk::sound
