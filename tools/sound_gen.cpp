// sound_gen: synthesises the stand-in sounds of the game as Ogg Vorbis files, one per sound name,
// under DIR/audio/ (the build writes them into the content folder of the build tree, where the
// audio service finds them like the game package's own). Real recordings replace them file for file.
//
//   sound_gen --out=DIR
//
// Every sound is made from a few synthesis recipes (clicks, blips, noise bursts, thuds, metal
// pings, hiss, babble, engines, sirens, rain, music), seeded by its name, so a rebuild writes the
// same files. Loops end where they start, so they repeat without a click.
#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/args.h"

namespace {

namespace fs = std::filesystem;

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

size_t frames(double seconds) {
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
double decay(double t, double len) {
    return std::min(1.0, t * 2000.0) * std::exp(-6.9 * t / len);
}

// A noise burst through a low-pass: shots, impacts, glass.
Buf burst(Noise& n, double len, double cutoff, double tone = 0.0, double tone_f = 0.0) {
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
Buf thud(Noise& n, double len, double f) {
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
Buf metal(Noise& n, double len, double f) {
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
Buf blip(double len, double f0, double f1, bool square = false) {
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
Buf babble(Noise& n, double len, double pitch, double syllables, double breathy, int voices = 1) {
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
Buf engine_hum(Noise& n, double len, double f, double wobble) {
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
Buf wash(Noise& n, double len, double cutoff, double swell, double level = 0.8) {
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

void mix(Buf& into, const Buf& b, double gain = 1.0, double at = 0.0) {
    const size_t o = frames(at);
    if (into.size() < o + b.size()) into.resize(o + b.size(), 0.0f);
    for (size_t i = 0; i < b.size(); ++i) into[o + i] += static_cast<float>(b[i] * gain);
}

// A siren sweeping up and down between two pitches.
Buf siren(double len) {
    Buf b(frames(len));
    double ph = 0;
    for (size_t i = 0; i < b.size(); ++i) {
        const double t = static_cast<double>(i) / RATE;
        ph += 2 * PI * (700 + 350 * std::sin(2 * PI * t / (len / 3))) / RATE;
        b[i] = static_cast<float>(std::sin(ph) * 0.25);
    }
    return b;
}

// A chord pad over a pulse; tension 0 is the menu music, 1..3 the battle levels.
Buf music(Noise& n, double len, int tension) {
    Buf b(frames(len), 0.0f);
    const double root = tension == 0 ? 110.0 : 98.0;
    const double chords[2][3] = {{1.0, 1.2, 1.5}, {0.89, 1.19, 1.33}};
    const double beat = 60.0 / (tension == 0 ? 80.0 : 84.0 + 18.0 * tension);
    for (size_t i = 0; i < b.size(); ++i) {
        const double t = static_cast<double>(i) / RATE;
        const int c = static_cast<int>(t / (len / 2)) % 2;
        double v = 0;
        for (double r : chords[c])
            v += std::sin(2 * PI * root * r * t) + 0.3 * std::sin(4 * PI * root * r * t);
        const double bt = std::fmod(t, beat);
        const double kick =
            tension > 0 ? std::sin(2 * PI * 55 * bt) * std::exp(-bt * 18) * (0.5 + 0.25 * tension) : 0.0;
        const double hat =
            tension > 1 ? n.next() * std::exp(-std::fmod(t, beat / 2) * 60) * 0.15 * (tension - 1) : 0.0;
        b[i] = static_cast<float>(v * 0.08 + kick + hat);
    }
    return b;
}

// Makes a loop seamless: the tail past len fades into the head, then is cut.
Buf looped(Buf b) {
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

bool write_ogg(const fs::path& path, Buf b) {
    float peak = 0.0f;
    for (float v : b) peak = std::max(peak, std::abs(v));
    if (peak > 0.0f)
        for (float& v : b) v *= 0.7f / peak;
    SF_INFO info{};
    info.samplerate = RATE;
    info.channels = 1;
    info.format = SF_FORMAT_OGG | SF_FORMAT_VORBIS;
    std::error_code ec;
    fs::create_directories(path.parent_path(), ec);
    SNDFILE* f = sf_open(path.string().c_str(), SFM_WRITE, &info);
    if (!f) {
        std::fprintf(stderr, "sound_gen: cannot write %s: %s\n", path.string().c_str(), sf_strerror(nullptr));
        return false;
    }
    sf_write_float(f, b.data(), static_cast<sf_count_t>(b.size()));
    sf_close(f);
    return true;
}

struct Recipe {
    std::string name;
    std::function<Buf(Noise&)> make;
    bool loop = false;
};

std::vector<Recipe> recipes() {
    std::vector<Recipe> r;
    const auto add = [&](std::string name, std::function<Buf(Noise&)> make, bool loop = false) {
        r.push_back({std::move(name), std::move(make), loop});
    };
    // Interface
    add("ui_click", [](Noise& n) { return burst(n, 0.04, 5000, 0.6, 1800); });
    add("ui_toggle_on", [](Noise&) { return blip(0.12, 600, 1100); });
    add("ui_toggle_off", [](Noise&) { return blip(0.12, 1100, 600); });
    add("ui_command_confirm", [](Noise&) {
        Buf b = blip(0.08, 880, 880);
        mix(b, blip(0.1, 1320, 1320), 1.0, 0.09);
        return b;
    });
    add("ui_warning", [](Noise&) { return blip(0.45, 440, 380, true); });
    // Radio and megaphone
    add("radio_static_short", [](Noise& n) { return wash(n, 0.5, 4000, 0.0); });
    for (int i = 1; i <= 3; ++i)
        add("squad_select_0" + std::to_string(i), [i](Noise& n) {
            Buf b = wash(n, 0.45, 3500, 0.0, 0.3);
            mix(b, babble(n, 0.35, 140 + 20 * i, 6, 0.3), 1.0, 0.05);
            return b;
        });
    add("megaphone_beep", [](Noise&) { return blip(0.3, 1000, 1000, true); });
    add("megaphone_call_01", [](Noise& n) { return babble(n, 1.6, 150, 4, 0.15); });
    add("megaphone_call_02", [](Noise& n) { return babble(n, 1.9, 135, 3.5, 0.15); });
    // Weapons and impacts
    add("shotgun_fire", [](Noise& n) { return burst(n, 0.7, 2500, 0.8, 70); });
    add("shotgun_pump", [](Noise& n) {
        Buf b = metal(n, 0.08, 2400);
        mix(b, metal(n, 0.1, 1900), 1.0, 0.22);
        return b;
    });
    add("gas_launch", [](Noise& n) { return burst(n, 0.45, 900, 1.0, 90); });
    add("gas_hiss", [](Noise& n) {
        Buf b = wash(n, 2.0, 7000, 0.0);
        for (size_t i = 0; i < b.size(); ++i)
            b[i] *= static_cast<float>(1.0 - static_cast<double>(i) / b.size());
        return b;
    });
    add("canister_clink", [](Noise& n) { return metal(n, 0.35, 1700); });
    add("shield_brace", [](Noise& n) { return thud(n, 0.3, 120); });
    add("shield_bang", [](Noise& n) {
        Buf b = metal(n, 0.5, 420);
        mix(b, thud(n, 0.2, 90), 0.8);
        return b;
    });
    add("shield_impact", [](Noise& n) { return metal(n, 0.35, 520); });
    add("baton_hit", [](Noise& n) { return thud(n, 0.2, 180); });
    add("baton_hit_02", [](Noise& n) { return thud(n, 0.22, 160); });
    add("glass_hit_officer", [](Noise& n) { return burst(n, 0.4, 9000, 0.3, 3000); });
    add("glass_hit_officer_02", [](Noise& n) { return burst(n, 0.45, 8000, 0.3, 3400); });
    add("glass_break_large", [](Noise& n) {
        Buf b = burst(n, 0.9, 9000);
        for (int k = 0; k < 6; ++k) mix(b, metal(n, 0.2, 2500 + 400 * k), 0.3, 0.05 + 0.1 * k);
        return b;
    });
    add("stone_hit_officer", [](Noise& n) { return burst(n, 0.18, 1500, 0.6, 200); });
    add("stone_hit_officer_02", [](Noise& n) { return burst(n, 0.2, 1300, 0.6, 170); });
    add("rock_impact", [](Noise& n) { return burst(n, 0.25, 1100, 0.5, 120); });
    add("rock_impact_03", [](Noise& n) { return burst(n, 0.3, 1000, 0.5, 110); });
    add("barricade_metal", [](Noise& n) { return metal(n, 0.9, 230); });
    add("barrier_drop", [](Noise& n) {
        Buf b = thud(n, 0.5, 70);
        mix(b, metal(n, 0.4, 300), 0.5, 0.02);
        return b;
    });
    add("handcuffs", [](Noise& n) {
        Buf b = metal(n, 0.08, 3000);
        mix(b, metal(n, 0.1, 3300), 1.0, 0.15);
        return b;
    });
    add("body_fall", [](Noise& n) { return thud(n, 0.5, 60); });
    // Crowd voices
    add("crowd_panic", [](Noise& n) { return babble(n, 2.0, 260, 5, 0.4, 8); });
    add("anger_rise", [](Noise& n) { return babble(n, 1.6, 170, 3, 0.35, 8); });
    for (int i = 1; i <= 6; ++i)
        add(i == 1 ? "cough" : "cough_0" + std::to_string(i), [i](Noise& n) {
            Buf b = babble(n, 0.18, 120 + 10 * i, 5, 0.85);
            mix(b, babble(n, 0.15, 120 + 10 * i, 6, 0.9), 0.7, 0.22);
            return b;
        });
    // Footsteps: armour and boots are dull, damp ground adds a smack, puddles a splash
    for (int i = 1; i <= 4; ++i)
        add("armor_step_0" + std::to_string(i), [i](Noise& n) {
            Buf b = thud(n, 0.12, 90 + 8 * i);
            mix(b, metal(n, 0.06, 1500 + 100 * i), 0.2);
            return b;
        });
    for (int i = 1; i <= 2; ++i)
        add("boot_step_0" + std::to_string(i),
            [i](Noise& n) { return burst(n, 0.1, 900 + 100 * i, 0.4, 100); });
    for (int i = 1; i <= 3; ++i)
        add("wet_step_0" + std::to_string(i),
            [i](Noise& n) { return burst(n, 0.14, 2500 + 200 * i, 0.3, 110); });
    for (int i = 1; i <= 4; ++i)
        add("splash_step_0" + std::to_string(i), [i](Noise& n) {
            Buf b = burst(n, 0.25, 4000 + 300 * i);
            mix(b, thud(n, 0.1, 100), 0.5);
            return b;
        });
    // Water cannon and drone
    add("wc_drive", [](Noise& n) { return engine_hum(n, 2.0, 38, 0.3); });
    add("wc_start", [](Noise& n) {
        Buf b = engine_hum(n, 1.5, 30, 0.5);
        for (size_t i = 0; i < b.size(); ++i) b[i] *= static_cast<float>(std::min(1.0, 3.0 * i / b.size()));
        return b;
    });
    add("wc_splash", [](Noise& n) { return burst(n, 0.8, 5000); });
    add(
        "wc_engine_loop", [](Noise& n) { return engine_hum(n, 4.25, 36, 0.05); }, true);
    add(
        "wc_jet_loop", [](Noise& n) { return wash(n, 3.25, 6000, 0.1); }, true);
    add(
        "drone_loop", [](Noise& n) { return engine_hum(n, 3.25, 180, 0.02); }, true);
    // Ambience beds
    add(
        "crowd_idle_loop", [](Noise& n) { return babble(n, 6.25, 190, 3, 0.5, 10); }, true);
    add(
        "crowd_chant_loop", [](Noise& n) { return babble(n, 6.25, 160, 1.5, 0.25, 12); }, true);
    add(
        "crowd_chant2_loop", [](Noise& n) { return babble(n, 6.25, 175, 2, 0.25, 12); }, true);
    add(
        "crowd_agitated_loop", [](Noise& n) { return babble(n, 6.25, 230, 4, 0.4, 12); }, true);
    add(
        "city_ambience_loop", [](Noise& n) { return wash(n, 6.25, 700, 0.3, 0.5); }, true);
    add(
        "distant_traffic_loop",
        [](Noise& n) {
            Buf b = wash(n, 6.25, 400, 0.5, 0.5);
            mix(b, engine_hum(n, 6.25, 45, 0.1), 0.15);
            return b;
        },
        true);
    add(
        "emergency_siren_loop", [](Noise&) { return siren(6.25); }, true);
    add(
        "rain_drizzle_loop", [](Noise& n) { return wash(n, 6.25, 9000, 0.1, 0.6); }, true);
    add(
        "rain_thunder_loop",
        [](Noise& n) {
            Buf b = wash(n, 8.25, 9000, 0.1, 0.7);
            mix(b, thud(n, 2.5, 35), 1.0, 3.0);
            return b;
        },
        true);
    // Music
    add(
        "music_loop", [](Noise& n) { return music(n, 8.25, 0); }, true);
    for (int t = 1; t <= 3; ++t)
        add(
            "music_tension_" + std::to_string(t), [t](Noise& n) { return music(n, 8.25, t); }, true);
    // Voice lines of the briefing: its nine scenes and the reactions to its three orders
    for (const char* lang : {"fa", "en"}) {
        const double pitch = lang[0] == 'f' ? 118.0 : 128.0;
        for (int s = 0; s <= 8; ++s)
            add("vo/s" + std::to_string(s) + "_" + lang,
                [pitch, s](Noise& n) { return babble(n, 2.0 + 0.2 * s, pitch, 3.5, 0.12); });
        for (const char* order : {"dialogue", "restrict", "protect"})
            add(std::string("vo/r_") + order + "_" + lang,
                [pitch](Noise& n) { return babble(n, 1.8, pitch, 3.5, 0.12); });
    }
    return r;
}

}  // namespace

int main(int argc, char** argv) {
    const zk::engine::Args args(argc, argv);
    const fs::path out = fs::path(args.value("out").value_or(".")) / "audio";
    int failed = 0;
    for (const Recipe& r : recipes()) {
        Noise n(r.name);
        Buf b = r.make(n);
        if (r.loop) b = looped(std::move(b));
        if (!write_ogg(out / (r.name + ".ogg"), std::move(b))) ++failed;
    }
    return failed == 0 ? 0 : 1;
}
