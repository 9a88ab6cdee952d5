#include "tools/sound/music.h"

#include <array>
#include <string>

#include "tools/sound/speech.h"

namespace zk::sound {

namespace {

// A ring buffer of one loop: writes past the end wrap to the start.
struct Ring {
    Buf b;
    explicit Ring(double len) : b(frames(len), 0.0f) {}
    void add(size_t i, double v) { b[i % b.size()] += static_cast<float>(v); }
    void put(const Buf& x, double at, double gain) {
        const size_t o = frames(at);
        for (size_t i = 0; i < x.size(); ++i) add(o + i, x[i] * gain);
    }
};

double midi_hz(int note) { return 440.0 * std::pow(2.0, (note - 69) / 12.0); }

// D minor at 92 beats a minute, four bars of four beats per chord cycle, two cycles.
constexpr double BPM = 92.0, BEAT = 60.0 / BPM;
constexpr int BARS = 8;
constexpr double LOOP_LEN = BARS * 4 * BEAT;
// Chord tones per bar (MIDI), all over the tonic pedal: Dm, Bbmaj7/D, Gm7/D, Asus4/D.
constexpr std::array<std::array<int, 4>, 4> CHORDS = {{
    {50, 53, 57, 62},  // D F A D
    {50, 53, 57, 58},  // D F A Bb
    {50, 53, 55, 58},  // D F G Bb
    {50, 55, 57, 62},  // D G A D
}};
constexpr std::array<int, 4> BASS = {38, 34, 31, 33};  // D, Bb, G, A

// A soft pad voice: three detuned saws through a gentle low-pass, slow attack and release.
void pad(Ring& r, double at, double len, double hz, double gain, double bright) {
    const size_t n = frames(len + 0.8);
    Biquad lp = Biquad::low(bright, 0.6);
    double p[3] = {0.0, 0.31, 0.67};
    const double det[3] = {0.996, 1.0, 1.005};
    for (size_t i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / RATE;
        double v = 0;
        for (int k = 0; k < 3; ++k) {
            p[k] += hz * det[k] / RATE;
            v += (p[k] - std::floor(p[k])) * 2.0 - 1.0;
        }
        const double env = std::min(1.0, t / 0.6) * (t < len ? 1.0 : std::exp(-(t - len) * 6.0));
        r.add(frames(at) + i, lp.step(v / 3.0) * env * gain);
    }
}

// A plucked or struck tone: a few harmonics with a quick decay.
void pluck(Ring& r, double at, double len, double hz, double gain, double harm) {
    const size_t n = frames(len);
    for (size_t i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / RATE;
        double v = std::sin(2 * PI * hz * t) + harm * std::sin(4 * PI * hz * t) * std::exp(-t * 8) +
                   harm * 0.5 * std::sin(6 * PI * hz * t) * std::exp(-t * 14);
        r.add(frames(at) + i, v * std::min(1.0, t * 800.0) * std::exp(-t * 5.0 / len) * gain);
    }
}

// The bass: a round sine with a little grit, held for the note.
void bass(Ring& r, double at, double len, double hz, double gain, double grit) {
    const size_t n = frames(len);
    for (size_t i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / RATE;
        const double env = std::min(1.0, t * 300.0) * std::min(1.0, (len - t) * 40.0) * (0.7 + 0.3 * std::exp(-t * 6));
        const double v = std::sin(2 * PI * hz * t) + grit * std::tanh(3.0 * std::sin(2 * PI * hz * t));
        r.add(frames(at) + i, v * env * gain);
    }
}

void kick(Ring& r, double at, double gain) {
    const size_t n = frames(0.35);
    double ph = 0;
    for (size_t i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / RATE;
        ph += 2 * PI * (48 + 90 * std::exp(-t * 30)) / RATE;
        r.add(frames(at) + i, std::sin(ph) * std::exp(-t * 9) * gain);
    }
}

void hit(Ring& r, Noise& n, double at, double len, double f, double gain) {  // snare, hat, shaker
    Biquad bp = Biquad::band(f, 0.8);
    const size_t m = frames(len);
    for (size_t i = 0; i < m; ++i) {
        const double t = static_cast<double>(i) / RATE;
        r.add(frames(at) + i, bp.step(n.next()) * std::exp(-t * 6.9 / len) * gain);
    }
}

// A small room: two passes through feedback combs so the tail of the loop's end rings into its start.
void room(Buf& b, double wet) {
    const size_t taps[4] = {frames(0.0297), frames(0.0371), frames(0.0411), frames(0.0437)};
    Buf out(b.size(), 0.0f);
    for (size_t d : taps) {
        Buf c(b.size(), 0.0f);
        for (int pass = 0; pass < 2; ++pass)
            for (size_t i = 0; i < b.size(); ++i) {
                const size_t j = (i + b.size() - d) % b.size();
                c[i] = static_cast<float>(b[i] + c[j] * 0.78);
            }
        for (size_t i = 0; i < b.size(); ++i) out[i] += c[i] * 0.25f;
    }
    LowPass lp(3000);
    for (size_t i = 0; i < b.size(); ++i) b[i] = static_cast<float>(b[i] + lp.step(out[i]) * wet);
}

}  // namespace

Buf music(int lvl) {
    Noise n("music_" + std::to_string(lvl));
    Ring r(LOOP_LEN);
    for (int bar = 0; bar < BARS; ++bar) {
        const auto& ch = CHORDS[bar % 4];
        const double t0 = bar * 4 * BEAT;
        const bool second = bar >= 4;
        // Pad: every layer holds the chord, darker and lower as the tension rises.
        for (int k = 0; k < 4; ++k)
            pad(r, t0, 4 * BEAT - 0.05, midi_hz(ch[k] + (lvl == 0 ? 12 : 0)), lvl == 0 ? 0.12 : 0.09,
                lvl == 0 ? 1800 : 1100 + 300 * lvl);
        // Bass.
        const double bhz = midi_hz(BASS[bar % 4]);
        if (lvl == 0) {
            bass(r, t0, 2 * BEAT - 0.05, bhz, 0.32, 0.0);
            bass(r, t0 + 2 * BEAT, 2 * BEAT - 0.05, bhz, 0.25, 0.0);
        } else {
            const int per_beat = lvl == 1 ? 1 : 2;
            for (int s = 0; s < 4 * per_beat; ++s)
                bass(r, t0 + s * BEAT / per_beat, BEAT / per_beat - 0.03, bhz * (lvl == 3 && s % 4 == 3 ? 2.0 : 1.0),
                     0.3, 0.15 * lvl);
        }
        // Pulse: an arpeggio of the chord, eighths in the menu and at level 1, sixteenths above.
        const int steps = lvl >= 2 ? 16 : 8;
        const int order[8] = {0, 2, 1, 3, 2, 1, 3, 2};
        for (int s = 0; s < steps; ++s) {
            if (lvl == 0 && !second && s % 2 == 1) continue;  // the menu's first half breathes
            const int note = ch[static_cast<size_t>(order[s % 8])] + 12 + (lvl == 3 && s % 4 == 0 ? 12 : 0);
            const double dt = 4 * BEAT / steps;
            pluck(r, t0 + s * dt, std::min(0.6, dt * 2.5), midi_hz(note),
                  lvl == 0 ? 0.10 : 0.07 + 0.015 * lvl, lvl == 0 ? 0.3 : 0.6);
        }
        // Drums from level 1: a heartbeat kick, then backbeat and hats, then a driving floor.
        if (lvl >= 1)
            for (int b = 0; b < 4; ++b) {
                const double tb = t0 + b * BEAT;
                if (lvl == 1 ? b % 2 == 0 : true) kick(r, tb, 0.55);
                if (lvl == 1 && b == 2) kick(r, tb + BEAT * 0.5, 0.3);
                if (lvl >= 2 && (b == 1 || b == 3)) hit(r, n, tb, 0.18, 1800, 0.5);
                if (lvl >= 2)
                    for (int h = 0; h < (lvl == 3 ? 4 : 2); ++h)
                        hit(r, n, tb + h * BEAT / (lvl == 3 ? 4 : 2), 0.04, 8000, h == 0 ? 0.16 : 0.1);
                if (lvl == 3 && b == 3 && bar % 2 == 1)
                    for (int f = 0; f < 4; ++f) kick(r, tb + f * BEAT / 4, 0.25 + 0.05 * f);
            }
        // Menu melody on the second cycle: a slow line over the chords.
        if (lvl == 0 && second) {
            const int line[4][2] = {{69, 65}, {70, 69}, {67, 70}, {69, 64}};
            for (int h = 0; h < 2; ++h) pluck(r, t0 + h * 2 * BEAT, 1.6, midi_hz(line[bar % 4][h]), 0.12, 0.2);
        }
    }
    room(r.b, lvl == 0 ? 0.35 : 0.22);
    return r.b;
}

namespace {

// Persian-sounding syllables for crowd voices that say nothing in particular.
std::string gibberish(Noise& n, int words) {
    static const char* syl[] = {"با", "نا", "ما", "را", "دو", "سی", "کا", "لا", "هو", "زی", "تو", "شا", "می", "گو",
                                "نه", "بر", "دا", "فر", "جا", "که"};
    std::string s;
    for (int w = 0; w < words; ++w) {
        const int k = 1 + static_cast<int>((n.next() + 1.0) * 1.5);
        for (int i = 0; i < k; ++i) s += syl[static_cast<int>((n.next() + 1.0) * 9.99) % 20];
        s += (n.next() > 0.7) ? "، " : " ";
    }
    return s;
}

Voice crowd_voice(Noise& n, int kind) {
    static const char* men[] = {"m1", "m2", "m3", "m4", "m5", "m6", "m7"};
    static const char* women[] = {"f1", "f2", "f3", "f4"};
    Voice v;
    const bool woman = n.next() > 0.3;
    v.variant = woman ? women[static_cast<int>((n.next() + 1.0) * 1.99) % 4] : men[static_cast<int>((n.next() + 1.0) * 3.49) % 7];
    v.pitch = static_cast<int>(45 + 15 * n.next() + (kind == 1 ? 30 : 0));
    v.range = kind == 1 ? 90 : 40;
    v.wpm = static_cast<int>((kind == 1 ? 210 : 175) + 20 * n.next());
    return v;
}

}  // namespace

Buf crowd_bed(Noise& n, int kind, double len) {
    if (!speech_available()) {
        const double pitch[4] = {190, 230, 160, 175}, syl[4] = {3, 4, 1.5, 2}, br[4] = {0.5, 0.4, 0.25, 0.25};
        return looped(babble(n, len + LOOP_BLEND, pitch[kind], syl[kind], br[kind], kind == 0 ? 10 : 12));
    }
    // Whole bars of the chant's beat, so the two chants and the loop seam keep time.
    const double beat = 60.0 / 104.0;
    if (kind >= 2) len = std::round(len / (8 * beat)) * 8 * beat;
    Ring r(len);
    if (kind <= 1) {
        // Murmur or shouting: a few takes, each layered several times at other pitches, distances and times.
        const int takes = kind == 0 ? 6 : 7, copies = kind == 0 ? 4 : 3;
        for (int t = 0; t < takes; ++t) {
            Buf take = say(gibberish(n, kind == 0 ? 14 : 6), "fa", crowd_voice(n, kind));
            if (kind == 1) {
                // Shouts: pushed hard and spread out with gaps of breath.
                for (float& v : take) v = static_cast<float>(std::tanh(v * 5.0));
            }
            for (int c = 0; c < copies; ++c) {
                const double shift = 1.0 + 0.08 * n.next();  // resampled: another speaker's pitch
                Buf x(static_cast<size_t>(take.size() / shift));
                for (size_t i = 0; i < x.size(); ++i) x[i] = take[std::min(take.size() - 1, static_cast<size_t>(i * shift))];
                const double dist = 0.35 + 0.65 * (0.5 + 0.5 * n.next());
                LowPass lp(900 + 2600 * dist);
                for (float& v : x) v = static_cast<float>(lp.step(v));
                const double at = (0.5 + 0.5 * n.next()) * len;
                r.put(x, at, dist * (kind == 0 ? 0.35 : 0.3));
                if (kind == 1) r.put(x, at + len * 0.5, dist * 0.2);
            }
        }
    } else {
        // Chants: a short call on a rhythm, every voice a little early or late, with clapping on the beat.
        const char* calls[2] = {"هو", "هی"};
        const int pattern[2][8] = {{1, 0, 1, 0, 1, 1, 1, 0}, {1, 1, 0, 1, 1, 1, 0, 0}};
        std::vector<Buf> shouts;
        for (int v = 0; v < 8; ++v) {
            Voice vc = crowd_voice(n, 1);
            vc.wpm = 250;
            Buf s = say(calls[kind - 2], "fa", vc);
            trim(s, 0.01);
            for (float& x : s) x = static_cast<float>(std::tanh(x * 3.0));
            shouts.push_back(std::move(s));
        }
        const int bars = static_cast<int>(std::round(len / (4 * beat)));
        for (int b = 0; b < bars * 2; ++b) {
            const int* p = pattern[kind - 2];
            for (int s = 0; s < 8; ++s) {
                if (!p[s]) continue;
                const double at = b * 2 * beat + s * beat / 4 + (kind == 3 ? beat / 2 : 0.0);
                for (int v = 0; v < 16; ++v)
                    r.put(shouts[static_cast<size_t>(v) % shouts.size()], at + 0.03 * n.next(),
                          0.09 * (0.6 + 0.4 * (0.5 + 0.5 * n.next())));
            }
            for (int c = 0; c < 2; ++c)
                for (int h = 0; h < 10; ++h) hit(r, n, b * 2 * beat + c * beat + 0.02 * n.next(), 0.05, 1500 + 600 * h % 1800, 0.05);
        }
    }
    // The square's air under the voices.
    Buf air = wash(n, len, 600, 0.2, 0.05);
    for (size_t i = 0; i < air.size(); ++i) r.add(i, air[i]);
    return r.b;
}

}  // namespace zk::sound
