// The story video screen of the game's content (templates/video_screen.json) driven by a
// VideoControl made in code, and the two small story timers: SetInactive and StreamVideo.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/core/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/Widgets.h"
#include "engine/video/TestVideo.h"
#include "engine/video/VideoPlayer.h"
#include "game/presentation/SetInactive.h"
#include "game/presentation/StreamVideo.h"
#include "game/presentation/VideoControl.h"
#include "game/presentation/VideoRunner.h"
#include "support/SceneFields.h"
#include "support/TestWorld.h"

using namespace game;
using engine::Entity;
using engine::Ref;
using testing_support::TestWorld;
namespace fs = std::filesystem;

namespace {

constexpr float kFrame = 1.0f / 20.0f;

// A two-second clip of 64 x 36 in a folder of its own.
class VideoStory : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("fruitslice-story-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir_);
        path_ = (dir_ / "clip.mp4").string();
        ASSERT_TRUE(test_video::Write(path_, 64, 36, 30, 60));
        std::string error;
        clip_ = engine::VideoClip::LoadFile(path_, error);
        ASSERT_TRUE(clip_) << error;
    }
    void TearDown() override { fs::remove_all(dir_); }

    // A story scene holding one VideoControl with the content's video screen.
    void BuildScene() {
        tw.LoadCodeScene("IntroStory", [&](engine::World& w) {
            auto& c = w.CreateEntity("Video").AddComponent<VideoControl>();
            testing_support::SetFields(c, R"({"videoRunner": "@templates/video_screen", "playType": 1})");
            c.videoClip = clip_;
            c.onVideoFinished.AddPersistentListener([this] { ++finished_; });
            control_ = &c;
        });
    }

    struct Screen {
        Ref<VideoRunner> runner;
        Ref<Entity> canvas, skip;
        Ref<engine::RawImage> picture;
        Ref<engine::VideoPlayer> player;
        float Alpha() const { return picture->color.a; }
    };
    Screen Run() {
        control_->Run();
        Screen s;
        auto* runner = tw->FindObjectOfType<VideoRunner>();
        if (!runner) return s;
        s.runner = runner;
        s.canvas = runner->GetEntity().FindPath("VideoCanvas");
        s.skip = runner->GetEntity().FindPath("VideoCanvas/Skip");
        s.picture = runner->GetEntity().FindPath("VideoCanvas/Picture")->GetComponent<engine::RawImage>();
        s.player = runner->GetComponent<engine::VideoPlayer>();
        return s;
    }
    // Steps until `done` holds (at most `limit` frames); the number of frames stepped.
    template <class F>
    int StepUntil(F done, int limit = 400) {
        int n = 0;
        while (!done() && n < limit) tw.Step(), ++n;
        return n;
    }

    TestWorld tw{{}, 1, kFrame};
    fs::path dir_;
    std::string path_;
    std::shared_ptr<engine::VideoClip> clip_;
    Ref<VideoControl> control_;
    int finished_ = 0;
};

}  // namespace

// The screen stays hidden until the clip is prepared, fades in over a second, offers the skip
// button, and at the clip's end fades out, stops, releases its texture and reports once.
TEST_F(VideoStory, FadesInOncePreparedAndEndsAfterTheFadeOut) {
    BuildScene();
    Screen s = Run();
    ASSERT_TRUE(s.runner && s.player);  // the template has no player: one is added
    EXPECT_FALSE(s.canvas->ActiveSelf());
    EXPECT_FALSE(s.skip->ActiveSelf());
    ASSERT_TRUE(s.runner->RenderTexture());
    EXPECT_EQ(s.runner->RenderTexture()->Width(), 64);
    EXPECT_EQ(s.runner->RenderTexture()->Height(), 36);
    EXPECT_EQ(s.picture->renderTexture, s.runner->RenderTexture());
    EXPECT_EQ(s.player->targetTexture, s.runner->RenderTexture());
    EXPECT_FALSE(s.player->isLooping);

    tw.Step();  // prepared in a later frame
    ASSERT_TRUE(s.canvas->ActiveSelf());
    EXPECT_LT(s.Alpha(), 0.2f);
    tw.Step(10);
    EXPECT_GT(s.Alpha(), 0.2f);
    EXPECT_LT(s.Alpha(), 1.0f);
    EXPECT_FALSE(s.skip->ActiveSelf());
    tw.Step(10);
    EXPECT_EQ(s.Alpha(), 1.0f);
    EXPECT_TRUE(s.skip->ActiveSelf());

    // The clip lasts two seconds, then a second of fade-out.
    const int toEnd = StepUntil([&] { return s.runner->IsEnding(); });
    EXPECT_NEAR(toEnd, 20, 2);
    EXPECT_FALSE(s.skip->ActiveSelf());
    EXPECT_EQ(finished_, 0);
    const int fade = StepUntil([&] { return finished_ > 0; });
    EXPECT_NEAR(fade, 20, 1);
    EXPECT_EQ(s.Alpha(), 0.0f);
    EXPECT_FALSE(s.canvas->ActiveSelf());
    EXPECT_FALSE(s.player->IsPlaying());
    EXPECT_FALSE(s.runner->RenderTexture()->IsCreated());
    tw.Step(60);
    EXPECT_EQ(finished_, 1);
    EXPECT_TRUE(s.runner);  // the hidden screen stays until its scene goes
    EXPECT_EQ(tw.ErrorCount(), 0);
}

// Skip hides its button at once and fades out while the video plays on; the clip's own end,
// reached during that fade, ends nothing a second time.
TEST_F(VideoStory, SkipFadesOutAndReportsOnce) {
    BuildScene();
    Screen s = Run();
    tw.Step(21);
    ASSERT_TRUE(s.skip->ActiveSelf());
    tw.Step(10);  // 1.5 s into the clip
    s.skip->GetComponent<engine::Button>()->Click();
    EXPECT_FALSE(s.skip->ActiveSelf());
    tw.Step(10);
    EXPECT_TRUE(s.player->IsPlaying() || s.player->Time() > 1.9) << "the video goes on during the fade";
    EXPECT_GT(s.Alpha(), 0.0f);
    EXPECT_LT(s.Alpha(), 1.0f);
    EXPECT_EQ(finished_, 0);
    const int rest = StepUntil([&] { return finished_ > 0; });
    EXPECT_NEAR(rest, 10, 1);
    EXPECT_FALSE(s.canvas->ActiveSelf());
    EXPECT_FALSE(s.player->IsPrepared());
    tw.Step(60);
    EXPECT_EQ(finished_, 1);
    EXPECT_EQ(tw.ErrorCount(), 0);
}

// A clip that cannot be opened is logged, and the screen still reports its end after the fade,
// so what follows the video runs; a control without a clip does the same.
TEST_F(VideoStory, UnplayableVideoIsLoggedAndStillFinishes) {
    for (const bool noClip : {false, true}) {
        if (noClip)
            clip_.reset();
        else
            fs::resize_file(path_, 16);  // a damaged file behind a clip that was read before
        finished_ = 0;
        BuildScene();
        Screen s = Run();
        EXPECT_GE(tw.ErrorCount(), 1) << noClip;
        EXPECT_TRUE(tw.LoggedContaining("cannot be played", engine::LogLevel::Error)) << noClip;
        const int frames = StepUntil([&] { return finished_ > 0; });
        EXPECT_NEAR(frames, 20, 1) << noClip;
        EXPECT_FALSE(s.canvas->ActiveSelf()) << noClip;
        tw.Step(40);
        EXPECT_EQ(finished_, 1) << noClip;
        tw.ClearLogs();
    }
}

// The picture gives way to the story panel `sec` scaled seconds after RunStory, not before,
// and not while time is frozen.
TEST(SetInactiveTest, SwapsThePictureForTheStoryPanelAfterItsSeconds) {
    TestWorld tw({}, 1, kFrame);
    Ref<SetInactive> timer;
    Ref<Entity> picture, panel;
    tw.LoadCodeScene("IntroStory", [&](engine::World& w) {
        picture = &w.CreateEntity("Picture");
        panel = &w.CreateEntity("StoryPanel");
        panel->SetActive(false);
        timer = &w.CreateEntity("Story").AddComponent<SetInactive>();
        timer->setRawimage = picture;
        timer->panelHistoireLevel = panel;
    });
    EXPECT_EQ(timer->sec, 30);
    tw.Step(100);
    EXPECT_TRUE(picture->ActiveSelf()) << "nothing happens before RunStory";
    timer->RunStory();
    engine::Time::SetTimeScale(0);
    tw.Step(100);
    engine::Time::SetTimeScale(1);
    tw.Step(599);
    EXPECT_TRUE(picture->ActiveSelf());
    EXPECT_FALSE(panel->ActiveSelf());
    tw.Step();
    EXPECT_FALSE(picture->ActiveSelf());
    EXPECT_TRUE(panel->ActiveSelf());
    EXPECT_EQ(tw.ErrorCount(), 0);
}

// StreamVideo starts its video and sound on the first frame while the video is still being
// prepared, and waits 24 s first for a player that was prepared already. The player shows the
// clip on the picture linked to it, on a texture of the clip's size.
TEST_F(VideoStory, StreamVideoStartsAtOnceOrAfterItsWait) {
    for (const bool preparedBefore : {false, true}) {
        Ref<engine::VideoPlayer> player;
        Ref<engine::AudioSource> sound;
        Ref<engine::RawImage> picture;
        tw.LoadCodeScene("IntroStory", [&](engine::World& w) {
            Entity& e = w.CreateEntity("Stream");
            player = &e.AddComponent<engine::VideoPlayer>();
            player->clip = clip_;
            player->isLooping = true;
            picture = &e.AddComponent<engine::RawImage>();
            player->targetImage = picture;
            sound = &e.AddComponent<engine::AudioSource>();
            testing_support::SetFields(*sound, R"({"clip": "asset:audio/click.wav", "loop": true})");
            auto& stream = e.AddComponent<StreamVideo>();
            stream.videoPlayer = player;
            stream.audioSource = sound;
        });
        if (preparedBefore) {
            player->Prepare();
            // Prepared within the scene's first frame, before the stream starts in the next one.
            player->GetEntity().GetComponent<StreamVideo>()->SetEnabled(false);
            tw.Step();
            ASSERT_TRUE(player->IsPrepared());
            player->GetEntity().GetComponent<StreamVideo>()->SetEnabled(true);
        }
        tw.Step(2);
        ASSERT_TRUE(picture->renderTexture);
        EXPECT_EQ(picture->renderTexture, player->targetTexture);
        EXPECT_EQ(picture->renderTexture->Width(), 64);
        EXPECT_EQ(picture->renderTexture->Height(), 36);
        if (!preparedBefore) {
            EXPECT_TRUE(player->IsPlaying());
            EXPECT_TRUE(sound->IsPlaying());
            continue;
        }
        EXPECT_FALSE(player->IsPlaying());
        EXPECT_FALSE(sound->IsPlaying());
        tw.StepSeconds(24);
        EXPECT_TRUE(player->IsPlaying());
        EXPECT_TRUE(sound->IsPlaying());
        EXPECT_EQ(tw.ErrorCount(), 0);
    }
}
