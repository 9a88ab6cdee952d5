/*
 * Runs the audio server without a sound card by giving it a NullBackend and moving time on by
 * hand. A test sets up buses and players, calls play(), then reads gain, position, offset and
 * pause state from the backend voice that source() identifies. Playback time passes through
 * update(seconds, game paused), so the results do not depend on the real clock. The stream test
 * stands apart: it encodes its own Ogg file, loads it back and deletes it.
 */
#include "engine/audio/audio_server.h"

#include <gtest/gtest.h>
#include <sndfile.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/audio/audio_stream.h"
#include "engine/audio/null_backend.h"

using namespace zk::engine;

namespace {

// Mono sine of the given length, made in memory so that no sound file is needed. The sample count
// is seconds times rate: 0.5 s at 8000 gives 4000 samples, which fixes when a one-shot ends.
std::shared_ptr<AudioStream> tone(double seconds, int rate = 8000) {
    std::vector<int16_t> s(static_cast<size_t>(seconds * rate));
    for (size_t i = 0; i < s.size(); ++i) s[i] = static_cast<int16_t>(8000 * std::sin(i * 0.1));
    return AudioStream::from_samples(std::move(s), 1, rate);
}

// Keeps a plain pointer to the backend beside the server that owns it, so tests can look at
// voices. The pointer must be taken before the move empties b, and it is only good while the
// server lives.
struct Server {
    NullBackend* null = nullptr;
    std::unique_ptr<AudioServer> server;
    Server() {
        auto b = std::make_unique<NullBackend>();
        null = b.get();
        server = std::make_unique<AudioServer>(std::move(b));
    }
};

}  // namespace

TEST(AudioServer, BusChainMultipliesVolumesAndMuteSilences) {
    Server s;
    AudioServer& a = *s.server;
    a.add_bus("Main");
    a.add_bus("Bed");
    a.set_bus_send("Bed", "Main");
    a.set_bus_volume("Master", 0.5f);
    a.set_bus_volume("Main", 0.5f);
    a.set_bus_volume("Bed", 0.8f);
    // 0.8 * 0.5 * 0.5: Bed sends to Main, and Main, with no send set, goes on to Master, which
    // exists without being added.
    EXPECT_FLOAT_EQ(a.chain_gain("Bed"), 0.2f);
    a.set_bus_mute("Main", true);
    EXPECT_FLOAT_EQ(a.chain_gain("Bed"), 0.0f);
    // A send loop ends where it comes back round: each bus of the loop counts once.
    a.set_bus_mute("Main", false);
    // Main and Bed now send to each other, so Master is no longer reached and its 0.5 drops out:
    // 0.8 * 0.5 = 0.4 from either starting bus.
    a.set_bus_send("Main", "Bed");
    EXPECT_FLOAT_EQ(a.chain_gain("Bed"), 0.4f);
    EXPECT_FLOAT_EQ(a.chain_gain("Main"), 0.4f);
    // Adding a bus twice keeps one.
    a.add_bus("Bed");
    EXPECT_EQ(a.bus_names().size(), 3u);
}

TEST(AudioServer, PlayerGainFollowsBusAndOneShotsEndWithFinished) {
    Server s;
    AudioServer& a = *s.server;
    a.add_bus("Sfx");
    a.set_bus_volume("Sfx", 0.5f);
    AudioPlayer* p = a.create_player(PlayerKind::Flat);
    ASSERT_NE(p, nullptr);
    p->bus = "Sfx";
    p->stream = tone(0.5);
    // Half volume as decibels, about -6 dB. Together with the bus at 0.5 the voice should get
    // 0.25.
    p->volume_db = AudioServer::linear_to_db(0.5f);
    int finished = 0;
    p->finished.connect([&] { ++finished; });
    p->play();
    a.update(0.1, false);
    EXPECT_TRUE(p->is_playing());
    EXPECT_NEAR(s.null->voice(p->source())->gain, 0.25f, 1e-4f);
    // Six more steps bring the total to 0.7 s, past the end of the 0.5 s tone; the extra updates
    // also show that finished fires once and is not repeated.
    for (int i = 0; i < 6; ++i) a.update(0.1, false);
    EXPECT_FALSE(p->is_playing());
    EXPECT_EQ(finished, 1);
    // A stopped player does not report finishing.
    p->play();
    p->stop();
    a.update(0.1, false);
    EXPECT_EQ(finished, 1);
}

TEST(AudioServer, LoopsWrapAndPausablePlayersHoldWhileGamePaused) {
    Server s;
    AudioServer& a = *s.server;
    auto st = tone(1.0);
    st->loop = true;
    AudioPlayer* loop = a.create_player(PlayerKind::Flat);
    loop->stream = st;
    loop->pausable = true;
    loop->play(2.5);  // wraps into the stream
    EXPECT_NEAR(s.null->voice(loop->source())->offset, 0.5, 1e-9);
    AudioPlayer* click = a.create_player(PlayerKind::Flat);
    click->stream = tone(1.0);
    click->play();
    // Three seconds pass with the game paused. The pausable loop must stay at offset 0.5, while
    // the one-second click runs out.
    for (int i = 0; i < 10; ++i) a.update(0.3, true);
    EXPECT_TRUE(loop->is_playing());
    EXPECT_TRUE(s.null->voice(loop->source())->paused);
    EXPECT_NEAR(s.null->voice(loop->source())->offset, 0.5, 1e-9);
    EXPECT_FALSE(click->is_playing());  // not pausable: ran on and ended
    a.update(0.3, false);
    EXPECT_FALSE(s.null->voice(loop->source())->paused);
    // Six seconds of a one-second stream: a looping player goes round and does not end.
    for (int i = 0; i < 20; ++i) a.update(0.3, false);
    EXPECT_TRUE(loop->is_playing());
}

TEST(AudioServer, PanningByScreenAndWorldPosition) {
    Server s;
    AudioServer& a = *s.server;
    a.set_screen_size({1000.0f, 500.0f});
    a.set_listener({0, 10, 0}, {0, 0, -1});
    AudioPlayer* sp = a.create_player(PlayerKind::Screen);
    sp->stream = tone(1.0);
    // The right edge of a screen 1000 wide, which maps to a full right pan of 1.0.
    sp->screen_pos = {1000.0f, 0.0f};
    sp->play();
    EXPECT_NEAR(s.null->voice(sp->source())->pos.x, 1.0f, 1e-5f);
    AudioPlayer* wp = a.create_player(PlayerKind::World);
    wp->stream = tone(1.0);
    // Scales the pan: a sound directly to the left would be -1, so 0.6 gives -0.6.
    wp->panning_strength = 0.6f;
    wp->world_pos = {-50.0f, 10.0f, 0.0f};  // straight to the left
    wp->play();
    EXPECT_NEAR(s.null->voice(wp->source())->pos.x, -0.6f, 1e-5f);
    // No distance attenuation: the gain does not depend on how far the sound is.
    EXPECT_NEAR(s.null->voice(wp->source())->gain, 1.0f, 1e-5f);
}

TEST(AudioStream, DecodesOggVorbisAndReportsMissingFiles) {
    // The process id in the name keeps test processes running at the same time off each other's
    // file.
    const std::string path =
        (std::filesystem::temp_directory_path() / ("zk-audio-" + std::to_string(::getpid()) + ".ogg")).string();
    SF_INFO info{};
    info.samplerate = 22050;
    info.channels = 2;
    info.format = SF_FORMAT_OGG | SF_FORMAT_VORBIS;
    SNDFILE* f = sf_open(path.c_str(), SFM_WRITE, &info);
    ASSERT_NE(f, nullptr) << sf_strerror(nullptr);
    std::vector<short> frames(22050 * 2);
    for (size_t i = 0; i < frames.size(); ++i) frames[i] = static_cast<short>(6000 * std::sin(i * 0.05));
    // The count is in frames, not samples: 22050 frames of two channels use all 44100 values and
    // last one second.
    sf_writef_short(f, frames.data(), 22050);
    // Closing finishes the file, so it has to come before the load.
    sf_close(f);
    auto st = AudioStream::load(path);
    ASSERT_NE(st, nullptr);
    EXPECT_EQ(st->channels(), 2);
    EXPECT_EQ(st->rate(), 22050);
    EXPECT_NEAR(st->length(), 1.0, 0.02);
    // Once deleted, the same path serves as the missing file: the load must return null and fill
    // in the error text.
    std::filesystem::remove(path);
    std::string err;
    EXPECT_EQ(AudioStream::load(path, &err), nullptr);
    EXPECT_FALSE(err.empty());
}

TEST(AudioServer, OpensSilentlyWithoutADevice) {
    auto a = AudioServer::open(true);
    ASSERT_NE(a, nullptr);
    EXPECT_TRUE(a->is_null());
    AudioPlayer* p = a->create_player(PlayerKind::World);
    ASSERT_NE(p, nullptr);
    p->play();  // no stream: nothing, no crash
    a->update(0.016, false);
    EXPECT_FALSE(p->is_playing());
}
