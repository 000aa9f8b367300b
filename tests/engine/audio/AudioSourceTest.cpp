/*
 * Checks clips, sources, listener and mixer by playing short generated tones and stepping a world
 * frame by frame. Each test writes its WAV files into a folder of its own, loads them as clips,
 * hangs them on sources in the fixture's world and compares play positions with the frames
 * stepped. At 60 frames a second, a step count divided by 60 is the expected time in seconds, less
 * a clip length for each time round a loop. The content folder is shared state outside the
 * fixture, so the tests that change it put the former one back at their end.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/scene/Assets.h"
#include "engine/scene/Registry.h"
#include "support/SceneFields.h"
#include "support/TestWorld.h"
#include "support/WavFile.h"

using namespace engine;
using testing_support::WriteWav;
namespace fs = std::filesystem;

namespace {

class Audio : public ::testing::Test {
  protected:
    void SetUp() override {
        // The process id and test name keep tests running at the same time from writing into, or
        // removing, each other's files.
        dir_ = fs::temp_directory_path() / ("fruitslice-audio-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    // The clip takes its name from the file's stem, so `name` is also what `clip->name` and the
    // one-shot log show. A failed load is recorded as a test failure and the null clip is still
    // returned.
    std::shared_ptr<AudioClip> Clip(const std::string& name, double seconds) {
        auto path = dir_ / (name + ".wav");
        WriteWav(path, seconds);
        std::string error;
        auto clip = AudioClip::LoadFile(path.string(), error);
        EXPECT_TRUE(clip) << error;
        return clip;
    }
    // Each call makes a new entity, so two sources can share one clip and still keep separate
    // positions and channels.
    AudioSource& Source(const std::shared_ptr<AudioClip>& clip) {
        auto& s = tw->CreateEntity("Speaker").AddComponent<AudioSource>();
        s.clip = clip;
        return s;
    }

    testing_support::TestWorld tw;  // 60 frames a second of real time
    fs::path dir_;
};

TEST_F(Audio, ClipLengthsComeFromTheSoundItself) {
    EXPECT_TRUE(AudioMixer::IsOpen()) << "headless runs mix on the dummy driver";
    auto clip = Clip("tone", 0.5);
    EXPECT_NEAR(clip->length, 0.5f, 1e-3f);
    EXPECT_EQ(clip->name, "tone");
    // Nothing has played this clip yet, so a decoded sound is available without a source having
    // started it.
    EXPECT_TRUE(clip->Native());

    // The generated sounds, through the asset loader.
    std::string saved = Assets::ContentDir();
    Assets::SetContentDir(FRUITSLICE_CONTENT_DIR);
    for (auto [file, seconds] :
         {std::pair{"audio/slice1.wav", 0.28f}, {"audio/click.wav", 0.08f}, {"audio/music1.wav", 48.f}}) {
        std::string error;
        auto c = Assets::Get<AudioClip>(file, error);
        ASSERT_TRUE(c) << file << ": " << error;
        EXPECT_NEAR(c->length, seconds, 0.01f) << file;
    }
    Assets::SetContentDir(saved);
}

TEST_F(Audio, FilesThatAreNotSoundsGiveNoClip) {
    // The stream is a temporary, closed at the end of this statement, so the text is on disk
    // before the load below.
    std::ofstream(dir_ / "notes.wav") << "this is text";
    std::ofstream bad(dir_ / "cut.wav", std::ios::binary);
    // The length is given because the literal holds zero bytes, at which a plain string write
    // would stop: 4 for RIFF, 4 zeros and 8 for "WAVEfmt " make 16. The file ends before the
    // format chunk's size.
    bad.write("RIFF\0\0\0\0WAVEfmt ", 16);
    bad.close();
    for (auto name : {"missing.wav", "notes.wav", "cut.wav"}) {
        std::string error;
        EXPECT_FALSE(AudioClip::LoadFile((dir_ / name).string(), error)) << name;
        EXPECT_FALSE(error.empty()) << name;
    }
}

// A sound is decoded when first played: a file whose header reads but whose samples the mixer
// can't decode loads, plays nothing and is reported once.
TEST_F(Audio, ASoundTheMixerCantDecodeIsReportedOnceWhenFirstPlayed) {
    std::ofstream odd(dir_ / "odd.wav", std::ios::binary);
    // PCM's format code 1 turned into one no decoder knows, in an otherwise whole WAV.
    WriteWav(dir_ / "tone.wav", 0.25);
    std::ifstream tone(dir_ / "tone.wav", std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(tone)), std::istreambuf_iterator<char>());
    // The format code follows the 12-byte RIFF header and the 8-byte chunk header, at offset 20,
    // low byte first: these two bytes read as 0x1234.
    bytes[20] = 0x34;
    bytes[21] = 0x12;
    odd << bytes;
    // Closed before loading, or the bytes could still sit in the stream's buffer.
    odd.close();

    std::string error;
    auto clip = AudioClip::LoadFile((dir_ / "odd.wav").string(), error);
    ASSERT_TRUE(clip) << error;
    EXPECT_NEAR(clip->length, 0.25f, 1e-3f);
    auto& s = Source(clip);
    s.Play();
    // A second attempt on the same clip, which must not add a second error to the count below.
    s.PlayOneShot(clip);
    tw.Step(2);
    EXPECT_FALSE(clip->Native());
    EXPECT_EQ(tw.ErrorCount(), 1);
    EXPECT_TRUE(tw.LoggedContaining("odd.wav' couldn't be decoded", LogLevel::Error));
}

TEST_F(Audio, PlayPauseAndPlayAgainContinues) {
    auto& s = Source(Clip("tone", 1.0));
    s.Play();
    tw.Step(30);
    EXPECT_TRUE(s.IsPlaying());
    EXPECT_NEAR(s.Time(), 0.5f, 1e-3f);

    s.Pause();
    tw.Step(30);
    EXPECT_FALSE(s.IsPlaying());
    EXPECT_NEAR(s.Time(), 0.5f, 1e-3f);

    s.Play();  // continues where it was
    // 15 frames are 0.25 s, added to the 0.5 s held through the pause.
    tw.Step(15);
    EXPECT_TRUE(s.IsPlaying());
    EXPECT_NEAR(s.Time(), 0.75f, 1e-3f);

    s.Play();  // playing: starts over
    // Read before any step, so the restart shows at once and not on the next frame.
    EXPECT_EQ(s.Time(), 0.f);
    tw.Step(6);
    EXPECT_NEAR(s.Time(), 0.1f, 1e-3f);

    s.Stop();
    EXPECT_FALSE(s.IsPlaying());
    EXPECT_EQ(s.Time(), 0.f);
    EXPECT_EQ(s.channel, -1);
}

TEST_F(Audio, PlaysInRealTimeToTheEndOrAroundTheLoop) {
    auto clip = Clip("tone", 0.5);
    auto& once = Source(clip);
    auto& looped = Source(clip);
    looped.loop = true;
    Time::SetTimeScale(0);  // frozen game: sounds go on
    once.Play();
    looped.Play();
    // The single play ends at 0.5 s and its position returns to 0; the loop is at 0.75 - 0.5 =
    // 0.25 s.
    tw.Step(45);  // 0.75 s
    EXPECT_FALSE(once.IsPlaying());
    EXPECT_EQ(once.Time(), 0.f);
    EXPECT_TRUE(looped.IsPlaying());
    EXPECT_NEAR(looped.Time(), 0.25f, 1e-3f);

    // Started late in the clip, a loop still comes round to its start.
    looped.SetTime(0.4f);
    // 12 frames are 0.2 s: 0.4 + 0.2 passes the 0.5 s end and comes out at 0.1 s.
    tw.Step(12);
    EXPECT_TRUE(looped.IsPlaying());
    EXPECT_NEAR(looped.Time(), 0.1f, 1e-3f);
    EXPECT_TRUE(AudioMixer::ChannelPlaying(looped.channel));
}

TEST_F(Audio, OneShotsOverlapEachOtherAndTheClip) {
    auto music = Clip("music", 2.0);
    auto slice = Clip("slice", 0.25);
    auto& s = Source(music);
    s.Play();
    s.PlayOneShot(slice);
    tw.Step(6);
    s.PlayOneShot(slice, 0.5f);
    // Asserted, since the lines below index both entries.
    ASSERT_EQ(s.oneShots.size(), 2u);
    EXPECT_NE(s.oneShots[0].channel, s.oneShots[1].channel);
    EXPECT_NE(s.oneShots[0].channel, s.channel);
    for (auto& o : s.oneShots) EXPECT_TRUE(AudioMixer::ChannelPlaying(o.channel));
    EXPECT_TRUE(s.IsPlaying());
    EXPECT_NEAR(s.Time(), 0.1f, 1e-3f);  // a one-shot leaves the clip where it is
    EXPECT_EQ(AudioListener::OneShotLog(), (std::vector<std::string>{"slice", "slice"}));

    // Counted from the start, the first shot ends at frame 15 and the second, begun at frame 6, at
    // frame 21. This step reaches frame 16 and the next one frame 22, so they drop out one at a
    // time.
    tw.Step(10);  // the first one has ended, the second plays on
    EXPECT_EQ(s.oneShots.size(), 1u);
    tw.Step(6);
    EXPECT_TRUE(s.oneShots.empty());
    EXPECT_TRUE(s.IsPlaying());

    s.PlayOneShot(slice);
    s.Stop();  // stops everything the source plays
    EXPECT_TRUE(s.oneShots.empty());
}

TEST_F(Audio, ListenerVolumeScalesEverySource) {
    auto clip = Clip("tone", 1.0);
    auto& a = Source(clip);
    auto& b = Source(clip);
    a.volume = 0.5f;
    a.Play();
    b.Play();
    b.PlayOneShot(clip, 0.5f);
    // Set after the sounds have started and checked without a step: the change must reach channels
    // already playing, one-shots included. The shot's 0.5 times the listener's 0.5 gives 0.25.
    AudioListener::SetVolume(0.5f);
    EXPECT_FLOAT_EQ(a.EffectiveVolume(), 0.25f);
    EXPECT_FLOAT_EQ(b.EffectiveVolume(), 0.5f);
    EXPECT_NEAR(AudioMixer::ChannelVolume(a.channel), 0.25f, 1.f / 128);
    EXPECT_NEAR(AudioMixer::ChannelVolume(b.channel), 0.5f, 1.f / 128);
    EXPECT_NEAR(AudioMixer::ChannelVolume(b.oneShots[0].channel), 0.25f, 1.f / 128);

    a.SetMute(true);
    // 3 becomes 1, so with the listener at 0.5 the channel stays at 0.5.
    b.SetVolume(3);  // clamped
    tw.Step();
    EXPECT_EQ(AudioMixer::ChannelVolume(a.channel), 0.f);
    EXPECT_TRUE(a.IsPlaying());  // muted, not stopped
    EXPECT_NEAR(AudioMixer::ChannelVolume(b.channel), 0.5f, 1.f / 128);

    AudioListener::SetVolume(-1);
    EXPECT_EQ(AudioListener::Volume(), 0.f);
}

TEST_F(Audio, KeptSourcesPlayAcrossLoadsAndTheOthersStop) {
    auto clip = Clip("tone", 3.0);
    AudioSource* kept = nullptr;
    AudioSource* local = nullptr;
    tw.LoadCodeScene("First", [&](World& w) {
        auto& k = w.CreateEntity("Music");
        kept = &k.AddComponent<AudioSource>();
        kept->clip = clip;
        kept->playOnAwake = true;  // plays when the scene wakes
        kept->loop = true;
        w.KeepAcrossLoads(k);
        local = &w.CreateEntity("Local").AddComponent<AudioSource>();
        local->clip = clip;
    });
    EXPECT_TRUE(kept->IsPlaying());
    EXPECT_FALSE(local->IsPlaying());  // not asked to play by itself
    local->Play();
    tw.Step(30);
    // `local` isn't kept across loads, so its pointer must not be used from here on.
    tw.LoadCodeScene("Second", [](World& w) { w.CreateEntity("Other"); });
    tw.Step(30);
    EXPECT_TRUE(kept->IsPlaying());
    // 30 frames before the load and 30 after make 1.0 s; a restart at the load would give 0.5.
    EXPECT_NEAR(kept->Time(), 1.0f, 1e-3f);

    // Added at run time, a source waits to be asked.
    auto& added = tw->CreateEntity("Late").AddComponent<AudioSource>();
    EXPECT_FALSE(added.IsPlaying());
}

TEST_F(Audio, SceneFilesSetTheFieldsAndCallTheActions) {
    std::string saved = Assets::ContentDir();
    Assets::SetContentDir(FRUITSLICE_CONTENT_DIR);
    auto& s = tw->CreateEntity("Speaker").AddComponent<AudioSource>();
    ASSERT_NE(Registry::Find("AudioSource"), nullptr);
    // The clip is named relative to the content folder, which therefore has to be set first.
    testing_support::SetFields(
        s, R"({"clip":"asset:audio/music2.wav","playOnAwake":true,"loop":true,"mute":true,"volume":0.4})");
    ASSERT_TRUE(s.clip);
    EXPECT_EQ(s.clip->name, "music2");
    EXPECT_TRUE(s.playOnAwake && s.loop && s.mute);
    EXPECT_FLOAT_EQ(s.volume, 0.4f);

    EXPECT_TRUE(Registry::CallAction(s, "Play"));
    // Playing although `mute` is set: muting silences a source without keeping it from starting.
    EXPECT_TRUE(s.IsPlaying());
    EXPECT_TRUE(Registry::CallAction(s, "Pause"));
    EXPECT_EQ(s.state, AudioSource::State::Paused);
    EXPECT_TRUE(Registry::CallAction(s, "Stop"));
    EXPECT_EQ(s.state, AudioSource::State::Stopped);
    Assets::SetContentDir(saved);
}

}  // namespace
