#pragma once
// Synthesis primitives of the stand-in sounds: a seeded noise source, filters, envelopes and the
// recipes' building blocks (bursts, thuds, metal, blips, babble, engines, washes, sirens), plus the
// voice treatments (radio, megaphone) and the levelling every sound goes through.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace zk::sound {

constexpr int RATE = 22050;
constexpr double PI = 3.14159265358979323846;
constexpr double LOOP_BLEND = 0.25;  // seconds of tail mixed into the head of a loop

using Buf = std::vector<float>;

// Park-Miller, seeded by the sound's name.
struct Noise {
    uint32_t s = 1;
    explicit Noise(const std::string& name) {
        uint32_t h = 2166136261u;
        for (char c : name) h = (h ^ static_cast<uint8_t>(c)) * 16777619u;
        s = h % 2147483646u + 1u;
    }
    double next() {
        s = static_cast<uint32_t>(static_cast<uint64_t>(s) * 48271u % 2147483647u);
        return s / 2147483647.0 * 2.0 - 1.0;
    }
};

inline size_t frames(double seconds) {
    return static_cast<size_t>(seconds * RATE);
}

// Two-pole band-pass around f with quality q.
struct Resonator {
    double a1 = 0, a2 = 0, g = 0, y1 = 0, y2 = 0;
    Resonator(double f, double q) { tune(f, q); }
    void tune(double f, double q) {
        const double r = std::exp(-PI * f / q / RATE);
        a1 = 2.0 * r * std::cos(2.0 * PI * f / RATE);
        a2 = -r * r;
        g = 1.0 - r;
    }
    double step(double x) {
        const double y = g * x + a1 * y1 + a2 * y2;
        y2 = y1;
        y1 = y;
        return y;
    }
};

struct LowPass {
    double k, y = 0;
    explicit LowPass(double f) : k(1.0 - std::exp(-2.0 * PI * f / RATE)) {}
    double step(double x) { return y += k * (x - y); }
};

// Exponential decay to about 1/1000 over len, with a few samples of attack against clicks.
inline double decay(double t, double len) {
    return std::min(1.0, t * 2000.0) * std::exp(-6.9 * t / len);
}

// A noise burst through a low-pass: shots, impacts, glass.
inline Buf burst(Noise& n, double len, double cutoff, double tone = 0.0, double tone_f = 0.0) {
    Buf b(frames(len));
    LowPass lp(cutoff);
    for (size_t i = 0; i < b.size(); ++i) {
        const double t = static_cast<double>(i) / RATE;
        const double body = tone > 0 ? tone * std::sin(2 * PI * tone_f * t * (1.0 - 0.4 * t / len)) : 0.0;
        b[i] = static_cast<float>((lp.step(n.next()) * 1.6 + body) * decay(t, len));
    }
    return b;
}

// A low sine falling in pitch with a touch of noise: thuds, falls, drops.
inline Buf thud(Noise& n, double len, double f) {
    Buf b(frames(len));
    LowPass lp(600);
    double ph = 0;
    for (size_t i = 0; i < b.size(); ++i) {
        const double t = static_cast<double>(i) / RATE;
        ph += 2 * PI * f * (1.0 - 0.5 * t / len) / RATE;
        b[i] = static_cast<float>((std::sin(ph) * 0.8 + lp.step(n.next()) * 0.8) * decay(t, len));
    }
    return b;
}

// Inharmonic partials ringing down: shields, canisters, barriers, cuffs.
inline Buf metal(Noise& n, double len, double f) {
    Buf b(frames(len));
    const double ratios[] = {1.0, 2.76, 5.4, 8.93};
    for (size_t i = 0; i < b.size(); ++i) {
        const double t = static_cast<double>(i) / RATE;
        double v = 0;
        for (int k = 0; k < 4; ++k)
            v += std::sin(2 * PI * f * ratios[k] * t) * std::exp(-t * (4.0 + 3.0 * k) / len) / (k + 1);
        b[i] = static_cast<float>((v * 0.6 + n.next() * 0.2 * std::exp(-t * 60)) * std::min(1.0, t * 2000.0));
    }
    return b;
}

// A pitch sweep: interface blips and beeps; square adds the megaphone's edge.
inline Buf blip(double len, double f0, double f1, bool square = false) {
    Buf b(frames(len));
    double ph = 0;
    for (size_t i = 0; i < b.size(); ++i) {
        const double t = static_cast<double>(i) / RATE;
        ph += 2 * PI * (f0 + (f1 - f0) * t / len) / RATE;
        const double s = square ? (std::sin(ph) > 0 ? 0.5 : -0.5) : std::sin(ph);
        const double env = std::min(1.0, t * 400.0) * std::min(1.0, (len - t) * 60.0);
        b[i] = static_cast<float>(s * env * 0.7);
    }
    return b;
}

// Voiced syllables through two formants: voices, crowds, coughs (breathy = more noise).
inline Buf babble(Noise& n, double len, double pitch, double syllables, double breathy, int voices = 1) {
    Buf b(frames(len), 0.0f);
    for (int v = 0; v < voices; ++v) {
        Resonator f1(600, 5), f2(1500, 8);
        const double p = pitch * (1.0 + 0.15 * n.next());
        const double rate = syllables * (1.0 + 0.2 * n.next());
        const double off = n.next() * PI;
        double ph = 0;
        for (size_t i = 0; i < b.size(); ++i) {
            const double t = static_cast<double>(i) / RATE;
            const double syl = 0.5 + 0.5 * std::sin(2 * PI * rate * t + off);
            if (i % 512 == 0) {
                f1.tune(450 + 350 * (0.5 + 0.5 * std::sin(t * 7.1 + off)), 5);
                f2.tune(1200 + 900 * (0.5 + 0.5 * std::sin(t * 4.3 + v)), 8);
            }
            ph += p * (1.0 + 0.08 * std::sin(t * 5.0 + v)) / RATE;
            const double src = (ph - std::floor(ph)) * 2.0 - 1.0;
            const double x = src * (1.0 - breathy) + n.next() * breathy;
            b[i] += static_cast<float>((f1.step(x) * 3.0 + f2.step(x) * 2.0) * syl * syl / voices);
        }
    }
    const double edge = std::min(0.05, len / 4);
    for (size_t i = 0; i < b.size(); ++i) {
        const double t = static_cast<double>(i) / RATE;
        b[i] *= static_cast<float>(std::min(1.0, std::min(t, len - t) / edge));
    }
    return b;
}

// A low sawtooth with a wobble: the truck's engine, the drone's rotors (high f).
inline Buf engine_hum(Noise& n, double len, double f, double wobble) {
    Buf b(frames(len));
    LowPass lp(f * 6);
    double ph = 0;
    for (size_t i = 0; i < b.size(); ++i) {
        const double t = static_cast<double>(i) / RATE;
        ph += f * (1.0 + wobble * std::sin(2 * PI * 0.5 * t)) / RATE;
        const double saw = (ph - std::floor(ph)) * 2.0 - 1.0;
        b[i] = static_cast<float>(lp.step(saw + 0.3 * n.next()) * 0.8);
    }
    return b;
}

// Filtered noise with a slow swell: hiss, jets, rain, traffic, wind of a city.
inline Buf wash(Noise& n, double len, double cutoff, double swell, double level = 0.8) {
    Buf b(frames(len));
    LowPass lp(cutoff), lo(cutoff * 0.25);
    for (size_t i = 0; i < b.size(); ++i) {
        const double t = static_cast<double>(i) / RATE;
        const double x = n.next();
        const double hi = lp.step(x) - lo.step(x) * 0.5;
        b[i] = static_cast<float>(hi * level *
                                  (1.0 - swell + swell * (0.5 + 0.5 * std::sin(2 * PI * t / len * 2))));
    }
    return b;
}

inline void mix(Buf& into, const Buf& b, double gain = 1.0, double at = 0.0) {
    const size_t o = frames(at);
    if (into.size() < o + b.size()) into.resize(o + b.size(), 0.0f);
    for (size_t i = 0; i < b.size(); ++i) into[o + i] += static_cast<float>(b[i] * gain);
}

// A siren sweeping up and down between two pitches.
inline Buf siren(double len) {
    Buf b(frames(len));
    double ph = 0;
    for (size_t i = 0; i < b.size(); ++i) {
        const double t = static_cast<double>(i) / RATE;
        ph += 2 * PI * (700 + 350 * std::sin(2 * PI * t / (len / 3))) / RATE;
        b[i] = static_cast<float>(std::sin(ph) * 0.25);
    }
    return b;
}

// Makes a loop seamless: the tail past len fades into the head, then is cut.
inline Buf looped(Buf b) {
    const size_t blend = frames(LOOP_BLEND);
    if (b.size() <= 2 * blend) return b;
    const size_t n = b.size() - blend;
    for (size_t i = 0; i < blend; ++i) {
        const double w = static_cast<double>(i) / blend;
        b[i] = static_cast<float>(b[i] * w + b[n + i] * (1.0 - w));
    }
    b.resize(n);
    return b;
}


// A second-order filter (the usual cookbook forms).
struct Biquad {
    double b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0, x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    static Biquad make(double f, double q, int kind) {  // kind 0 low-pass, 1 high-pass, 2 band-pass
        Biquad b;
        const double w = 2.0 * PI * f / RATE, c = std::cos(w), al = std::sin(w) / (2.0 * q), a0 = 1.0 + al;
        if (kind == 0) {
            b.b0 = b.b2 = (1.0 - c) / 2.0 / a0;
            b.b1 = (1.0 - c) / a0;
        } else if (kind == 1) {
            b.b0 = b.b2 = (1.0 + c) / 2.0 / a0;
            b.b1 = -(1.0 + c) / a0;
        } else {
            b.b0 = al / a0;
            b.b1 = 0.0;
            b.b2 = -al / a0;
        }
        b.a1 = -2.0 * c / a0;
        b.a2 = (1.0 - al) / a0;
        return b;
    }
    static Biquad low(double f, double q = 0.707) { return make(f, q, 0); }
    static Biquad high(double f, double q = 0.707) { return make(f, q, 1); }
    static Biquad band(double f, double q) { return make(f, q, 2); }
    double step(double x) {
        const double y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
        x2 = x1;
        x1 = x;
        y2 = y1;
        y1 = y;
        return y;
    }
    void run(Buf& b) {
        for (float& v : b) v = static_cast<float>(step(v));
    }
};

inline double rms(const Buf& b) {
    double s = 0;
    for (float v : b) s += static_cast<double>(v) * v;
    return b.empty() ? 0.0 : std::sqrt(s / b.size());
}

// Scales the sound so that its loudness (RMS) is the given level.
inline void level(Buf& b, double target) {
    const double r = rms(b);
    if (r > 1e-9)
        for (float& v : b) v = static_cast<float>(v * target / r);
}

// Cuts the near-silence before the first and after the last sound, keeping pad seconds on each side.
inline void trim(Buf& b, double pad = 0.06) {
    float peak = 0.0f;
    for (float v : b) peak = std::max(peak, std::abs(v));
    const float floor = peak * 0.02f;
    size_t a = 0, e = b.size();
    while (a < e && std::abs(b[a]) < floor) ++a;
    while (e > a && std::abs(b[e - 1]) < floor) --e;
    const size_t p = frames(pad);
    a = a > p ? a - p : 0;
    e = std::min(b.size(), e + p);
    b = Buf(b.begin() + static_cast<std::ptrdiff_t>(a), b.begin() + static_cast<std::ptrdiff_t>(e));
}

// Even loudness for speech: a gentle compressor (fast attack, slow release), then a fixed level.
inline void even_out(Buf& b) {
    double env = 0.0;
    const double att = 1.0 - std::exp(-1.0 / (0.005 * RATE)), rel = 1.0 - std::exp(-1.0 / (0.12 * RATE));
    const double ref = rms(b) * 1.4;
    for (float& v : b) {
        const double a = std::abs(v);
        env += (a > env ? att : rel) * (a - env);
        const double over = env / std::max(1e-9, ref);
        if (over > 1.0) v = static_cast<float>(v / std::pow(over, 0.5));
    }
    level(b, 0.16);
}

// A hand-held radio: narrow band, hard-driven, under a hiss of static, opened and closed by the
// squelch's click and burst of noise.
inline Buf radio(Noise& n, Buf voice, double hiss = 0.05) {
    Biquad hp = Biquad::high(420, 0.9), lp = Biquad::low(2700, 0.9), mid = Biquad::band(1600, 1.2);
    for (float& v : voice) {
        double x = hp.step(lp.step(v));
        x += mid.step(x) * 0.8;
        v = static_cast<float>(std::tanh(x * 9.0) * 0.5);
    }
    const double open = 0.09, close = 0.16;
    Buf out(frames(open) + voice.size() + frames(close), 0.0f);
    Biquad shh = Biquad::band(2400, 0.7);
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / RATE;
        const double end = static_cast<double>(out.size()) / RATE;
        const double burst = t < open ? 1.0 - t / open : (t > end - close ? (t - (end - close)) / close : 0.0);
        const double crackle = n.next() > 0.995 ? n.next() * 0.6 : 0.0;
        out[i] = static_cast<float>(shh.step(n.next()) * (hiss + 0.8 * burst) + crackle * hiss * 4.0);
    }
    // The key click at the open and close.
    for (size_t i = 0; i < frames(0.004); ++i) {
        out[i] += 0.6f * (i % 20 < 10 ? 1.0f : -1.0f);
        out[out.size() - 1 - i] += 0.5f * (i % 16 < 8 ? 1.0f : -1.0f);
    }
    mix(out, voice, 1.0, open);
    return out;
}

// A megaphone: the horn's narrow band and resonance, the driver's distortion and the street's
// short echoes.
inline Buf megaphone(Buf voice) {
    Biquad hp = Biquad::high(550, 1.0), lp = Biquad::low(3400, 1.1), horn = Biquad::band(1900, 2.5);
    for (float& v : voice) {
        double x = hp.step(lp.step(v));
        x += horn.step(x) * 1.5;
        v = static_cast<float>(std::tanh(x * 6.0) * 0.6);
    }
    Buf out = voice;
    mix(out, voice, 0.28, 0.11);
    mix(out, voice, 0.14, 0.27);
    mix(out, voice, 0.07, 0.45);
    return out;
}

}  // namespace zk::sound
