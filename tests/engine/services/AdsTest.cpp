/*
 * Drives the engine's test ad network through a simulated world and compares the answers it sends
 * back, as text, with an expected list. A recorder component on a scene entity is handed as the
 * listener to initialise, load and show calls; stepping the world delivers the answers, so nothing
 * can be checked until frames have passed. The usual order is initialise, step, load, wait out the
 * load delay, show, step. Some tests share a fixture with default options, while the table-driven
 * ones build a world per case so that each can pick its own ad mode. The banner and the command
 * line option for the mode are covered as well.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/App.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/services/Ads.h"
#include "engine/ui/Text.h"
#include "engine/ui/Widgets.h"
#include "support/TestWorld.h"

using namespace engine;
using testing_support::TestWorld;

namespace {

// Writes down every answer of the ad network, with the frame it came in.
class Recorder : public Component, public AdsInitializationListener, public AdsLoadListener, public AdsShowListener {
  public:
    // Note appends to both vectors, so events[i] arrived in frame frames[i].
    std::vector<std::string> events;
    std::vector<uint64_t> frames;
    void Note(std::string e) { events.push_back(std::move(e)), frames.push_back(Time::FrameCount()); }
    void OnInitializationComplete() override { Note("init"); }
    void OnInitializationFailed(AdsInitializationError e, const std::string&) override {
        Note(std::string("init-failed ") + Name(e));
    }
    void OnAdLoaded(const std::string& p) override { Note("loaded " + p); }
    void OnAdFailedToLoad(const std::string& p, AdsLoadError e, const std::string&) override {
        Note("load-failed " + p + " " + Name(e));
    }
    void OnAdShowFailure(const std::string& p, AdsShowError e, const std::string&) override {
        Note("show-failed " + p + " " + Name(e));
    }
    void OnAdShowStart(const std::string& p) override { Note("start " + p); }
    void OnAdShowClick(const std::string& p) override { Note("click " + p); }
    void OnAdShowComplete(const std::string& p, AdsShowCompletionState s) override {
        Note("complete " + p + " " + Name(s));
    }
};

// GoogleTest builds a new fixture for each test, so each one starts with its own world and an
// empty record. Ads options stay at their defaults here.
struct AdsTest : ::testing::Test {
    TestWorld tw;
    // Declared after tw, so it is destroyed before the world that owns the component.
    Ref<Recorder> rec;
    void SetUp() override {
        tw.LoadCodeScene("Ads", [this](World& w) { rec = w.CreateEntity("Listener").AddComponent<Recorder>(); });
    }
    // The step matters: a load made in the same frame as Initialize is answered with
    // INITIALIZE_FAILED.
    void Initialised() {
        Advertisement::Initialize("TEST", true, *rec);
        tw.Step();
    }
    // Gives null when the button is missing, inactive or has no Button component, so a null result
    // means "not clickable" without saying why. Look it up again after each step, since the
    // overlay goes away once closed.
    Button* Overlay(const char* button) {
        Entity* e = tw->FindByPath(std::string("TestAd/") + button);
        return e && e->ActiveInHierarchy() ? e->GetComponent<Button>() : nullptr;
    }
};

}  // namespace

TEST_F(AdsTest, AnswersComeInALaterFrameThanTheCall) {
    Advertisement::Initialize("TEST", true, *rec);
    EXPECT_TRUE(rec->events.empty());
    tw.Step();
    Advertisement::Load("R", *rec);
    Advertisement::Show("R", *rec);  // not loaded yet
    // No step separates this from Show, so it is the frame of the call, and the refusal in
    // frames[1] must carry a greater number.
    const uint64_t asked = Time::FrameCount();
    EXPECT_EQ(rec->events, std::vector<std::string>{"init"});
    // The refusal comes before "loaded R" although Load was called first: it does not wait out
    // LoadDelay, and the load finishing afterwards does not turn it into a start.
    tw.StepSeconds(AdsModule::LoadDelay + 0.05);
    EXPECT_EQ(rec->events, (std::vector<std::string>{"init", "show-failed R NOT_READY", "loaded R"}));
    EXPECT_GT(rec->frames[1], asked);
}

TEST_F(AdsTest, TheTestAdvertisementCountsDownThenCloses) {
    Initialised();
    Advertisement::Load("R", *rec);
    tw.StepSeconds(0.5);
    Advertisement::Show("R", *rec);
    tw.Step();
    ASSERT_NE(Overlay("Passer"), nullptr);
    EXPECT_EQ(Overlay("Fermer"), nullptr);
    EXPECT_EQ(tw->FindByPath("TestAd/Title")->GetComponent<Text>()->GetText(), "Publicité test");
    EXPECT_EQ(tw->FindByPath("TestAd/Countdown")->GetComponent<Text>()->GetText(), "5");
    // Showing uses up the load, so another Show of "R" would need another Load.
    EXPECT_FALSE(AdsModule::Find()->IsLoaded("R"));

    // A second show while one is on screen is refused.
    Advertisement::Show("R", *rec);
    tw.StepSeconds(AdsModule::ShowSeconds);
    EXPECT_EQ(Overlay("Passer"), nullptr);
    ASSERT_NE(Overlay("Fermer"), nullptr);
    Overlay("Fermer")->Click();
    // Read after the click but before a step: the last answer is still the refusal of the second
    // Show, which proves that closing reports nothing from inside Click.
    EXPECT_EQ(rec->events.back(), "show-failed R ALREADY_SHOWING");
    tw.Step(2);
    EXPECT_EQ(rec->events.back(), "complete R COMPLETED");
    EXPECT_EQ(tw->FindByPath("TestAd"), nullptr);
    EXPECT_TRUE(AdsModule::Find()->Showing().empty());
}

TEST_F(AdsTest, PasserBeforeTheEndReportsSkipped) {
    Initialised();
    Advertisement::Load("R", *rec);
    tw.StepSeconds(0.5);
    Advertisement::Show("R", *rec);
    // Two seconds into a countdown that starts at 5, so the skip button is still the one on offer.
    tw.StepSeconds(2);
    ASSERT_NE(Overlay("Passer"), nullptr);
    Overlay("Passer")->Click();
    tw.Step(2);
    EXPECT_EQ(rec->events.back(), "complete R SKIPPED");
}

TEST(AdsModes, ScriptTheOutcomes) {
    struct Case {
        const char* mode;
        std::vector<std::string> events;
    } cases[] = {
        {"fail-init", {"init-failed INTERNAL_ERROR", "load-failed R INITIALIZE_FAILED", "show-failed R NOT_INITIALIZED"}},
        {"fail-load", {"init", "load-failed R NO_FILL", "show-failed R NOT_READY"}},
        {"fail-show", {"init", "loaded R", "show-failed R INTERNAL_ERROR"}},
        {"skip", {"init", "loaded R", "start R", "complete R SKIPPED"}},
    };
    for (const Case& c : cases) {
        Options options;
        options.ads = c.mode;
        // The mode goes in through the constructor's options, hence a new world for each case.
        TestWorld tw(options);
        Ref<Recorder> rec;
        tw.LoadCodeScene("Ads", [&](World& w) { rec = w.CreateEntity("Listener").AddComponent<Recorder>(); });
        Advertisement::Initialize("TEST", true, *rec);
        tw.Step();
        Advertisement::Load("R", *rec);
        tw.StepSeconds(0.5);
        Advertisement::Show("R", *rec);
        // In "skip" mode these steps bring both the start and the completion, with no button
        // clicked.
        tw.Step(3);
        EXPECT_EQ(rec->events, c.events) << c.mode;
    }
    EXPECT_FALSE(ParseAdsMode("sometimes"));
}

TEST_F(AdsTest, TheBannerIsAStripAtTheBottomCentre) {
    // Needs neither Initialize nor Load, and the strip exists before any step.
    Advertisement::Banner::Show("B");
    Entity* strip = tw->FindByPath("TestBanner/Strip");
    ASSERT_NE(strip, nullptr);
    auto* rect = strip->GetComponent<UiRect>();
    // x 0.5 is the middle of the parent's width and y 0 its bottom edge.
    EXPECT_EQ(rect->anchorMin, Vec2(0.5f, 0));
    EXPECT_TRUE(AdsModule::Find()->BannerVisible());
    tw.LoadCodeScene("Next", [](World&) {});
    EXPECT_TRUE(AdsModule::Find()->BannerVisible());  // kept across loads
    Advertisement::Banner::Hide(false);
    EXPECT_FALSE(AdsModule::Find()->BannerVisible());
    // Hide(false) keeps the entity, so ask BannerVisible, not the presence of TestBanner, whether
    // the banner shows.
    EXPECT_NE(tw->FindByPath("TestBanner"), nullptr);
}

TEST(AdsModes, TheCommandLineNamesTheMode) {
    Options o;
    bool help = false;
    std::string error;
    ASSERT_TRUE(ParseCommandLine({"--headless", "--ads", "fail-show"}, o, help, error)) << error;
    EXPECT_EQ(o.ads, "fail-show");
    // An unknown mode fails the parse and leaves a message that lists the accepted ones.
    EXPECT_FALSE(ParseCommandLine({"--ads", "never"}, o, help, error));
    EXPECT_NE(error.find("--ads needs one of normal"), std::string::npos) << error;
    EXPECT_NE(CommandLineHelp().find("--ads MODE"), std::string::npos);
}

// Calls the network answers soundly whatever comes in: an early load, an empty placement, a
// listener that reloads on every failure.
TEST(AdsModes, OddCallsAreAnsweredSoundly) {
    struct Case {
        const char* name;
        const char* mode;
        // Returns void because ASSERT macros need that. A failed ASSERT leaves only the lambda, so
        // the events are still compared afterwards.
        std::function<void(TestWorld&, Recorder&)> run;
        std::vector<std::string> events;
    } cases[] = {
        {"a load in the frame of the initialisation", "normal",
         [](TestWorld& tw, Recorder& rec) {
             Advertisement::Initialize("TEST", true, rec);
             // Initialisation succeeds a moment later, yet this load is still refused: what counts
             // is the state when Load is called.
             Advertisement::Load("R", rec);
             tw.Step(3);
         },
         {"init", "load-failed R INITIALIZE_FAILED"}},
        {"an empty placement can be shown and closed", "normal",
         [](TestWorld& tw, Recorder& rec) {
             Advertisement::Initialize("TEST", true, rec);
             tw.Step();
             Advertisement::Load("", rec);
             tw.StepSeconds(0.5);
             Advertisement::Show("", rec);
             tw.Step();
             // With an empty placement, Showing() cannot tell an ad on screen from none, so
             // IsShowing is asked instead.
             EXPECT_TRUE(AdsModule::Find()->IsShowing());
             Entity* pass = tw->FindByPath("TestAd/Passer");
             ASSERT_NE(pass, nullptr);
             pass->GetComponent<Button>()->Click();
             tw.Step(2);
             EXPECT_FALSE(AdsModule::Find()->IsShowing());
             EXPECT_EQ(tw->FindByPath("TestAd"), nullptr);
         },
         {"init", "loaded ", "start ", "complete  SKIPPED"}},
        {"reloading on every failure for a long time", "fail-load",
         [](TestWorld& tw, Recorder& rec) {
             Advertisement::Initialize("TEST", true, rec);
             tw.Step();
             // Makes more calls than the log may hold: its size must stop at MaxCalls, with the
             // newest call kept at the back.
             for (size_t i = 0; i < 3 * AdsModule::MaxCalls; ++i) {
                 Advertisement::Load("R", rec);
                 tw.Step();
             }
             EXPECT_EQ(AdsModule::Find()->Calls().size(), AdsModule::MaxCalls);
             EXPECT_EQ(AdsModule::Find()->Calls().back().what, "load");
             // Cuts the repeated failures down to the first, so the expected list need not depend
             // on MaxCalls. Had fewer than two answers come, resize would pad with empty strings
             // and the comparison would fail.
             rec.events.resize(2);
         },
         {"init", "load-failed R NO_FILL"}},
    };
    for (const Case& c : cases) {
        // Adds the case name to failures, including those raised inside run.
        SCOPED_TRACE(c.name);
        Options options;
        options.ads = c.mode;
        TestWorld tw(options);
        Ref<Recorder> rec;
        tw.LoadCodeScene("Ads", [&](World& w) { rec = w.CreateEntity("Listener").AddComponent<Recorder>(); });
        c.run(tw, *rec);
        EXPECT_EQ(rec->events, c.events);
    }
}
