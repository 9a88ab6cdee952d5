#pragma once
// Fakes for battle tests: an audio service that records every call and offers any subset of
// operations, a character renderer with scripted clip data, and a small open district whose
// obstacles, sites and wetness a test chooses.
#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/json.h"
#include "sim/char_renderer.h"
#include "sim/district_view.h"
#include "sim/fixture_district.h"
#include "sim/game_sim.h"
#include "sim/sfx_service.h"

namespace zk::test {

struct RecordingSfx : SfxService {
    struct Play {
        std::string name;
        double vol = 0, pitch = 0;
        std::optional<V3> pos;
    };
    struct Call {
        std::string op;    // "set_loop", "loop", "set_loop_vol", "stop_loop", "music", "music_anger", "duck"
        std::string name;  // loop name or music state
        int id = -1;
        double a = 0, b = 0, c = 0;
    };

    // What this service offers.
    bool has_set_loop = true;
    bool has_music = true;
    bool has_music_anger = true;
    int level = 1;  // tension reported back

    std::vector<Play> plays;
    std::vector<Call> calls;
    std::map<std::string, int> numbers;  // loop numbers handed out by loop()

    void play(std::string_view name, double vol, double pitch, std::optional<V3> pos) override {
        plays.push_back({std::string(name), vol, pitch, pos});
    }
    bool offers_set_loop() const override { return has_set_loop; }
    bool offers_music() const override { return has_music; }
    bool offers_music_anger() const override { return has_music_anger; }
    void set_loop(std::string_view name, double vol, double fade) override {
        calls.push_back({"set_loop", std::string(name), -1, vol, fade, 0});
    }
    int loop(std::string_view name, double vol) override {
        auto [it, fresh] = numbers.emplace(std::string(name), static_cast<int>(numbers.size()));
        calls.push_back({"loop", std::string(name), it->second, vol, 0, 0});
        return it->second;
    }
    void set_loop_vol(int number, double vol, double fade) override {
        calls.push_back({"set_loop_vol", "", number, vol, fade, 0});
    }
    void stop_loop(int number, double fade) override { calls.push_back({"stop_loop", "", number, fade, 0, 0}); }
    void music(std::string_view state) override { calls.push_back({"music", std::string(state), -1, 0, 0, 0}); }
    void music_anger(double anger) override { calls.push_back({"music_anger", "", -1, anger, 0, 0}); }
    int tension() const override { return level; }
    void duck(double depth, double hold, double back) override {
        calls.push_back({"duck", "", -1, depth, hold, back});
    }

    int count(std::string_view name) const {
        int n = 0;
        for (const Play& p : plays)
            if (p.name == name) ++n;
        return n;
    }
    int count_prefix(std::string_view prefix) const {
        int n = 0;
        for (const Play& p : plays)
            if (std::string_view(p.name).substr(0, prefix.size()) == prefix) ++n;
        return n;
    }
    // Last set_loop call for a loop name, if any.
    const Call* last_set_loop(std::string_view name) const {
        for (auto it = calls.rbegin(); it != calls.rend(); ++it)
            if (it->op == "set_loop" && it->name == name) return &*it;
        return nullptr;
    }
};

// Renderer that draws nothing but answers clip questions from tables.
struct ClipRenderer : CharRenderer {
    std::map<std::string, double> lengths;   // anim -> seconds
    std::map<std::string, engine::Json> events;  // anim -> event dictionary
    int asked = 0;
    int next_slot = 0;

    engine::Json police_look(const engine::Json&, engine::Rng&) override { return engine::Json::object(); }
    engine::Json random_protester_look(Name, engine::Rng&) override { return engine::Json::object(); }
    int spawn(Name, const engine::Json&) override { return next_slot++; }
    void despawn(int) override {}
    void set_item(int, Name, Name) override {}
    double clip_length(Name, Name anim) override {
        ++asked;
        auto it = lengths.find(std::string(anim.str()));
        return it == lengths.end() ? 0.0 : it->second;
    }
    engine::Json event_times(Name, Name anim) override {
        auto it = events.find(std::string(anim.str()));
        return it == events.end() ? engine::Json() : it->second;
    }
};

// The fallback district with wetness a test sets; obstacles cleared unless a test adds some.
struct TestDistrict : FixtureDistrict {
    int wet = -1;  // -1: wetness not offered
    struct WetSource {
        V3 pos;
        double r = 0, ttl = 0;
    };
    std::vector<WetSource> wet_sources;

    TestDistrict() {
        _obstacles.clear();
        _polys.clear();
    }
    bool has_wet() const override { return wet >= 0; }
    int wet_at(double, double) const override { return wet < 0 ? 0 : wet; }
    void add_wet_source(V3 pos, double r, double ttl) override { wet_sources.push_back({pos, r, ttl}); }
};

// Keeps a test's character away from the controllers: clip events and the neighbour index run
// over every agent, the controllers only over their lists.
inline void isolate(GameSim& s, Agent* c) {
    std::erase(s.crowd, c);
    std::erase(s.police, c);
}

// A battle on the test district, stepped through the real tick. clear_field() removes the
// starting crowd and squads so a test can place its own characters.
struct Battle {
    TestDistrict district;
    RecordingSfx audio;
    ClipRenderer clips;
    GameSim sim;

    explicit Battle(uint64_t seed = 7, bool with_audio = true, bool with_renderer = false,
                    std::vector<GroundRect> walls = {}) {
        district._obstacles = std::move(walls);  // read once, at set-up
        SimStage stage;
        ForceAllocation L = GC::fallback_loadout(1);
        sim.setup(&district, with_renderer ? &clips : nullptr, stage, L, false, 0, seed);
        if (with_audio) sim.sfx = &audio;
        sim.spawn_initial();
    }
    void clear_field() {
        for (Agent* a : sim.agents) sim.despawn(a);
        sim.step(GC::DT);
        sim.squads.clear();
        sim.selected.clear();
    }
    void run(double seconds) {
        const int n = static_cast<int>(std::lround(seconds * GC::TICK_HZ));
        for (int i = 0; i < n; ++i) sim.step(GC::DT);
    }
    Agent* protester(V2 p, double yaw = 0.0) { return sim.spawn_agent(false, p, yaw); }
    // An officer in a squad of his own, so the police controller treats him as usual.
    Agent* officer(V2 p, double yaw = 0.0) {
        Agent* o = sim.spawn_agent(true, p, yaw);
        Squad* sq = sim.make_squad();
        sq->id = static_cast<int>(sim.squads.size()) + 1;
        sq->units.push_back(o);
        sim.squads.push_back(sq);
        o->squad = sq;
        o->home = o->leash = p;
        o->rest_yaw = yaw;
        return o;
    }
};

}  // namespace zk::test
