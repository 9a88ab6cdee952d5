// sound_gen: synthesises the stand-in sounds of the game as Ogg Vorbis files, one per sound name,
// under DIR/audio/ (the build writes them into the content folder of the build tree, where the
// audio service finds them like the game package's own). Real recordings replace them file for file.
//
//   sound_gen --out=DIR
//
// Every sound is made from a few synthesis recipes (clicks, blips, noise bursts, thuds, metal
// pings, hiss, engines, sirens, rain, music), seeded by its name, so a rebuild writes the same
// files. Loops end where they start, so they repeat without a click. Spoken sounds (the
// briefing's lines in Persian and English, the megaphone calls, the squads' radio answers, the
// crowd's voices) come from the speech synthesiser, each speaker in a voice of its own; built
// without one they stay tones, and the file audio/.voices says which ("spoken" or "tones").
#include <sndfile.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/args.h"
#include "meta/data/meta_data.h"
#include "tools/sound/dsp.h"
#include "tools/sound/music.h"
#include "tools/sound/speech.h"

namespace {

namespace fs = std::filesystem;
using namespace zk::sound;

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
    bool speech = false;  // calls the synthesiser, which runs one line at a time
};

// The voice of each speaker of the briefing, so the President and each adviser sound apart.
Voice speaker_voice(std::string_view who) {
    if (who == "president") return {"m3", 38, 45, 150, 1};
    if (who == "chief_of_staff") return {"m1", 55, 60, 172, 0};
    if (who == "communications_advisor") return {"f2", 62, 70, 178, 0};
    if (who == "public_order_commander") return {"m7", 42, 35, 160, 1};
    if (who == "intelligence_director") return {"m2", 30, 30, 148, 2};
    if (who == "army_commander") return {"m6", 24, 40, 140, 2};
    return {};
}

// A line of the briefing: spoken, trimmed and evened out; a tone when nothing can speak.
Buf spoken(std::string_view text, std::string_view lang, std::string_view who, Noise& n, double tone_len) {
    Buf b = say(text, lang, speaker_voice(who));
    if (b.empty()) return babble(n, tone_len, lang == "fa" ? 118.0 : 128.0, 3.5, 0.12);
    trim(b);
    even_out(b);
    return b;
}

// A short spoken call through a radio or a megaphone (Persian).
Buf treated(std::string_view text, const Voice& v, bool horn, Noise& n, Buf tone) {
    Buf b = say(text, "fa", v);
    if (b.empty()) return tone;
    trim(b, 0.03);
    even_out(b);
    return horn ? megaphone(std::move(b)) : radio(n, std::move(b));
}

std::vector<Recipe> recipes() {
    std::vector<Recipe> r;
    const auto add = [&](std::string name, std::function<Buf(Noise&)> make, bool loop = false, bool speech = false) {
        r.push_back({std::move(name), std::move(make), loop, speech});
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
    add(
        "radio_static_short",
        [](Noise& n) {
            return treated("مرکز، دریافت شد.", {"m5", 45, 40, 200, 0}, false, n, wash(n, 0.5, 4000, 0.0));
        },
        false, true);
    static const char* const ACKS[3] = {"گروه آماده است.", "دریافت شد.", "به گوشم، قربان."};
    static const Voice ACK_VOICES[3] = {{"m1", 48, 40, 210, 0}, {"m4", 36, 35, 205, 0}, {"m7", 56, 45, 215, 0}};
    for (int i = 1; i <= 3; ++i)
        add(
            "squad_select_0" + std::to_string(i),
            [i](Noise& n) {
                Buf tone = wash(n, 0.45, 3500, 0.0, 0.3);
                mix(tone, babble(n, 0.35, 140 + 20 * i, 6, 0.3), 1.0, 0.05);
                return treated(ACKS[i - 1], ACK_VOICES[i - 1], false, n, tone);
            },
            false, true);
    add("megaphone_beep", [](Noise&) { return blip(0.3, 1000, 1000, true); });
    add(
        "megaphone_call_01",
        [](Noise& n) {
            return treated("توجه! تجمع غیرقانونی است. متفرق شوید!", {"m1", 46, 55, 185, 0}, true, n,
                           babble(n, 1.6, 150, 4, 0.15));
        },
        false, true);
    add(
        "megaphone_call_02",
        [](Noise& n) {
            return treated("به خانه‌هایتان برگردید! آخرین هشدار!", {"m4", 40, 50, 180, 0},
                           true, n, babble(n, 1.9, 135, 3.5, 0.15));
        },
        false, true);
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
        "crowd_idle_loop", [](Noise& n) { return crowd_bed(n, 0, 12.0); }, false, true);
    add(
        "crowd_chant_loop", [](Noise& n) { return crowd_bed(n, 2, 12.0); }, false, true);
    add(
        "crowd_chant2_loop", [](Noise& n) { return crowd_bed(n, 3, 12.0); }, false, true);
    add(
        "crowd_agitated_loop", [](Noise& n) { return crowd_bed(n, 1, 12.0); }, false, true);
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
    add("music_loop", [](Noise&) { return music(0); });
    for (int t = 1; t <= 3; ++t)
        add("music_tension_" + std::to_string(t), [t](Noise&) { return music(t); });
    // Voice lines of the briefing, spoken from its own tables: its nine scenes and the reactions to
    // its three orders, in both languages.
    for (const char* lang : {"fa", "en"}) {
        const bool fa = lang[0] == 'f';
        for (size_t s = 0; s < zk::MetaData::IN_SCENES.size(); ++s) {
            const zk::IntroScene& sc = zk::MetaData::IN_SCENES[s];
            add(
                "vo/s" + std::to_string(s) + "_" + lang,
                [&sc, fa, lang, s](Noise& n) {
                    return spoken(fa ? sc.text.fa : sc.text.en, lang, sc.speaker, n, 2.0 + 0.2 * s);
                },
                false, true);
        }
        for (const zk::IntroScene& sc : zk::MetaData::IN_SCENES)
            for (const zk::IntroChoice& c : sc.choices)
                add(
                    "vo/r_" + std::string(c.id) + "_" + lang,
                    [&c, fa, lang](Noise& n) {
                        return spoken(fa ? c.react.text.fa : c.react.text.en, lang, c.react.who, n, 1.8);
                    },
                    false, true);
    }
    return r;
}

}  // namespace

int main(int argc, char** argv) {
    const zk::engine::Args args(argc, argv);
    const fs::path out = fs::path(args.value("out").value_or(".")) / "audio";
    const bool speech = speech_available();
    if (!speech) std::fprintf(stderr, "sound_gen: no speech synthesiser; the voices stay tones\n");
    const std::vector<Recipe> all = recipes();
    std::vector<int> ok(all.size(), 1);
    const auto make = [&](size_t i) {
        const Recipe& r = all[i];
        Noise n(r.name);
        Buf b = r.make(n);
        if (r.loop) b = looped(std::move(b));
        ok[i] = write_ogg(out / (r.name + ".ogg"), std::move(b)) ? 1 : 0;
    };
    // The synthesiser speaks one line at a time, on this thread; the rest is shared among workers.
    std::vector<size_t> rest;
    for (size_t i = 0; i < all.size(); ++i)
        if (!all[i].speech) rest.push_back(i);
    std::atomic<size_t> next{0};
    std::vector<std::thread> workers;
    const unsigned nw = std::clamp(std::thread::hardware_concurrency(), 1u, 4u);
    for (unsigned w = 0; w < nw; ++w)
        workers.emplace_back([&] {
            for (size_t k; (k = next++) < rest.size();) make(rest[k]);
        });
    for (size_t i = 0; i < all.size(); ++i)
        if (all[i].speech) make(i);
    for (std::thread& t : workers) t.join();
    std::ofstream(out / ".voices") << (speech ? "spoken\n" : "tones\n");
    return std::count(ok.begin(), ok.end(), 0) == 0 ? 0 : 1;
}
