/*
 * Checks loading, preparing, playing, looping and stopping of video clips, using a short film
 * written afresh for each test. Its frames brighten steadily from black to white, so the red level
 * of a pixel in the target texture tells which frame is showing. The world is stepped frame by
 * frame, and callbacks on the player count the prepare and end notices. Content folder changes are
 * undone within the test that makes them, since the setting is shared.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/core/Time.h"
#include "engine/scene/Assets.h"
#include "engine/scene/Registry.h"
#include "engine/video/TestVideo.h"
#include "engine/video/VideoPlayer.h"
#include "support/SceneFields.h"
#include "support/TestWorld.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

int Red(uint32_t argb) {
    return (argb >> 16) & 0xFF;
}
// Alpha is the top byte, and the unsigned shift leaves nothing above it to mask off.
int Alpha(uint32_t argb) {
    return argb >> 24;
}

// Each test gets its own folder, named by process id and test name, so parallel runs do not
// overwrite one another's clips. If the film cannot be written, the test body does not run.
class Video : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("fruitslice-video-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir_);
        // One second: 30 frames of 64 x 36 going from black to white.
        path_ = (dir_ / "small.mp4").string();
        ASSERT_TRUE(test_video::Write(path_, 64, 36, 30, 30));
    }
    void TearDown() override { fs::remove_all(dir_); }

    // Builds a player with a 64x36 target that matches the clip and with callbacks that count into
    // the fixture. player_ is set after the callbacks are added, which is early enough because
    // notices arrive in a later frame. It follows only the latest player, so a test should call
    // this once.
    VideoPlayer& Player() {
        std::string error;
        auto clip = VideoClip::LoadFile(path_, error);
        EXPECT_TRUE(clip) << error;
        auto& p = tw->CreateEntity("Screen").AddComponent<VideoPlayer>();
        p.clip = clip;
        p.targetTexture = std::make_shared<RenderTexture>(64, 36);
        p.prepareCompleted.push_back([this](VideoPlayer&) { ++prepared_; });
        p.loopPointReached.push_back([this](VideoPlayer& v) {
            ++ends_;
            endFrames_.push_back(Time::FrameCount());
            EXPECT_EQ(&v, player_);
        });
        player_ = &p;
        return p;
    }

    testing_support::TestWorld tw;  // 60 frames a second of real time
    fs::path dir_;
    std::string path_;
    VideoPlayer* player_ = nullptr;
    int prepared_ = 0;
    int ends_ = 0;
    std::vector<uint64_t> endFrames_;
};

TEST_F(Video, ClipsKnowTheirSizeLengthAndRate) {
    std::string error;
    auto clip = VideoClip::LoadFile(path_, error);
    ASSERT_TRUE(clip) << error;
    EXPECT_EQ(clip->width, 64);
    EXPECT_EQ(clip->height, 36);
    EXPECT_DOUBLE_EQ(clip->frameRate, 30);
    // The tolerance is a little more than one frame, 1/30 s.
    EXPECT_NEAR(clip->length, 1.0, 0.05);

    std::string saved = Assets::ContentDir();
    Assets::SetContentDir(FRUITSLICE_CONTENT_DIR);
    auto intro = Assets::Get<VideoClip>("video/intro.mp4", error);
    // Restored before the assertion, so a failed load cannot leave the folder changed for later
    // tests.
    Assets::SetContentDir(saved);
    ASSERT_TRUE(intro) << error;
    EXPECT_EQ(intro->width, 640);
    EXPECT_EQ(intro->height, 360);
    EXPECT_NEAR(intro->length, 10.0, 0.05);
}

TEST_F(Video, PreparesInALaterFrameAndShowsTheFirstPicture) {
    auto& p = Player();
    // Removes the fixture's counter, so prepared_ counts only the subscriber added below.
    p.prepareCompleted.clear();
    p.Prepare();
    // Subscribed after asking, as the story screen does: still in time for the notice.
    p.prepareCompleted.push_back([this](VideoPlayer& v) {
        ++prepared_;
        EXPECT_EQ(&v, player_);
        EXPECT_TRUE(v.IsPrepared());
    });
    EXPECT_FALSE(p.IsPrepared());
    EXPECT_EQ(prepared_, 0);
    p.Prepare();  // asking again changes nothing
    tw.Step();
    EXPECT_TRUE(p.IsPrepared());
    EXPECT_EQ(prepared_, 1);
    EXPECT_FALSE(p.IsPlaying());
    // Preparing draws exactly one picture into the target.
    EXPECT_EQ(p.targetTexture->version, 1u);
    uint32_t first = p.targetTexture->pixels[0];
    EXPECT_EQ(Alpha(first), 0xFF);
    EXPECT_LT(Red(first), 20);  // black
    tw.Step(10);
    EXPECT_EQ(prepared_, 1);
    EXPECT_EQ(p.Time(), 0);  // prepared, not playing

    // Stopping drops a prepare still on its way.
    p.Stop();
    p.Prepare();
    p.Stop();
    tw.Step();
    EXPECT_FALSE(p.IsPrepared());
    EXPECT_EQ(prepared_, 1);
}

TEST_F(Video, PlaysInRealTimeToOneEndNotification) {
    auto& p = Player();
    Time::SetTimeScale(0);  // video plays on while the game is frozen
    p.Play();               // prepares first
    EXPECT_FALSE(p.IsPlaying());
    tw.Step();
    EXPECT_TRUE(p.IsPlaying());
    // With the step above this makes 30 frames of 1/60 s, which is 0.5 s. That is film frame 15,
    // whose level is 15 * 255 / 29 = 131.
    tw.Step(29);  // half-way: mid grey
    EXPECT_NEAR(p.Time(), 0.5, 1e-3);
    EXPECT_NEAR(Red(p.targetTexture->pixels[100]), 128, 20);
    uint64_t before = p.targetTexture->version;
    // 75 steps in all, 1.25 s, run well past the end of the one-second clip, yet only one notice
    // may come.
    tw.Step(45);
    EXPECT_EQ(ends_, 1);
    EXPECT_FALSE(p.IsPlaying());
    EXPECT_TRUE(p.IsPrepared());
    EXPECT_GT(p.targetTexture->version, before);
    EXPECT_GT(Red(p.targetTexture->pixels[100]), 235);  // the last, white frame stays
    // Delivered the frame after the end was reached, at 1 s of playing.
    ASSERT_EQ(endFrames_.size(), 1u);
    // The clip takes 60 frames to play and starting and reporting add a little, hence 62 give or
    // take one.
    EXPECT_NEAR(static_cast<double>(endFrames_[0]), 62, 1);

    // Played again at the end, it starts over; a released texture is left alone.
    p.Play();
    p.targetTexture->Release();
    // Long enough for the 60 frames of a full second run.
    tw.Step(70);
    EXPECT_EQ(ends_, 2);
    EXPECT_TRUE(p.targetTexture->pixels.empty());
}

TEST_F(Video, LoopsWhenAskedWithAnEndNoticeEachTurn) {
    auto& p = Player();
    p.isLooping = true;
    p.Play();
    // The one-second clip ends at 1 s and 2 s and is then half-way through its third turn.
    tw.StepSeconds(2.5);
    EXPECT_EQ(ends_, 2);
    EXPECT_TRUE(p.IsPlaying());
    EXPECT_NEAR(p.Time(), 0.5, 0.03);
    EXPECT_NEAR(Red(p.targetTexture->pixels[0]), 128, 25);
}

TEST_F(Video, MissingOrDamagedFilesGiveNoClipAndNeverPrepare) {
    auto damaged = dir_ / "damaged.mp4";
    {
        // The start of a real file, cut short.
        std::ifstream in(path_, std::ios::binary);
        std::vector<char> head(200);
        in.read(head.data(), static_cast<std::streamsize>(head.size()));
        // Writes only as many bytes as were really read.
        std::ofstream(damaged, std::ios::binary).write(head.data(), in.gcount());
    }
    std::ofstream(dir_ / "text.mp4") << "not a video at all";
    for (auto file : {dir_ / "missing.mp4", damaged, dir_ / "text.mp4"}) {
        std::string error;
        EXPECT_FALSE(VideoClip::LoadFile(file.string(), error)) << file;
        // The message has to name the file, so that a failed load can be traced.
        EXPECT_NE(error.find(file.string()), std::string::npos) << error;
    }
    std::string saved = Assets::ContentDir();
    Assets::SetContentDir(dir_.string());
    EXPECT_FALSE(Assets::Load<VideoClip>("missing.mp4"));
    Assets::SetContentDir(saved);
    // Loading through Assets reports the failure in the log, where LoadFile hands back a message.
    EXPECT_TRUE(tw.LoggedContaining("missing.mp4", LogLevel::Error));

    // A clip whose file went away after it was read.
    auto& p = Player();
    // The clip object is already loaded, but preparing needs the file itself, so the failure shows
    // only at Play.
    fs::remove(path_);
    // Makes sure that the error found below comes from Play and not from the loads above.
    tw.ClearLogs();
    p.Play();
    tw.Step(5);
    EXPECT_FALSE(p.IsPrepared());
    EXPECT_FALSE(p.IsPlaying());
    EXPECT_EQ(prepared_, 0);
    EXPECT_TRUE(tw.LoggedContaining(path_, LogLevel::Error));
}

TEST_F(Video, SceneFilesSetTheFieldsAndCallTheActions) {
    std::string saved = Assets::ContentDir();
    Assets::SetContentDir(dir_.string());
    // Made directly rather than through Player(), so it has no target texture and no callbacks.
    auto& p = tw->CreateEntity("Screen").AddComponent<VideoPlayer>();
    ASSERT_NE(Registry::Find("VideoPlayer"), nullptr);
    // The asset name is looked up in the content folder while the field is set, so the folder is
    // switched before this call and can be restored right after it.
    testing_support::SetFields(p, R"({"clip":"asset:small.mp4","isLooping":true,"playOnAwake":false})");
    Assets::SetContentDir(saved);
    ASSERT_TRUE(p.clip);
    EXPECT_TRUE(p.isLooping);

    EXPECT_TRUE(Registry::CallAction(p, "Prepare"));
    tw.Step();
    EXPECT_TRUE(p.IsPrepared());
    EXPECT_TRUE(Registry::CallAction(p, "Play"));
    tw.Step();
    EXPECT_TRUE(p.IsPlaying());  // without a target texture: decodes, draws nothing
    EXPECT_TRUE(Registry::CallAction(p, "Stop"));
    // Stop takes effect at once, without a frame in between.
    EXPECT_FALSE(p.IsPrepared());
}

}  // namespace
