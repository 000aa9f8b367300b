/*
 * Drives a small world through scene loads and frames and checks the order in which component and
 * module callbacks arrive. Recorder and PhaseModule append "id.Callback" lines to the vector
 * behind g_events, which Fixture owns for the length of one test, and most tests compare that list
 * with an expected one. The usual path is to build a scene with LoadCodeScene, which already runs
 * Awake and OnEnable, then to call Step, which runs Start and the updates and carries out deferred
 * destroys and loads.
 */
#include <gtest/gtest.h>

#include "engine/core/Component.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "support/TestWorld.h"

using namespace engine;
using testing_support::TestWorld;

namespace {
// Null while no Fixture exists, and the recorders then drop their notes.
std::vector<std::string>* g_events = nullptr;

// Notes callbacks under its own id, so that several recorders in one scene can be told apart in a
// single list.
struct Recorder : Component {
    std::string id;
    explicit Recorder(std::string i = "r") : id(std::move(i)) {}
    void Note(const std::string& what) {
        if (g_events) g_events->push_back(id + "." + what);
    }
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update() override { Note("Update"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }
};

struct Fixture : ::testing::Test {
    std::vector<std::string> events;
    // Declared after events, so it is destroyed before them. The destructor body has set g_events
    // to null by then, so a recorder called during the teardown writes nothing.
    TestWorld tw;
    Fixture() { g_events = &events; }
    ~Fixture() override { g_events = nullptr; }
    size_t Count(const std::string& e) const { return std::count(events.begin(), events.end(), e); }
};
}  // namespace

TEST_F(Fixture, LoadingSceneWakesEverythingBeforeAnyStart) {
    tw.LoadCodeScene("S", [](World& w) {
        auto& a = w.CreateEntity("A");
        a.AddComponent<Recorder>("a");
        auto& b = w.CreateEntity("B", &a);
        b.AddComponent<Recorder>("b");
        auto& hidden = w.CreateEntity("H");
        // Made inactive before its component is added, so "h" shows up in neither list: no Awake
        // on loading, no Start or Update in the step.
        hidden.SetActive(false);
        hidden.AddComponent<Recorder>("h");
    });
    // Awake and OnEnable run as a pair for each component, parent before child, not as two passes
    // over the scene.
    EXPECT_EQ(events, (std::vector<std::string>{"a.Awake", "a.OnEnable", "b.Awake", "b.OnEnable"}));
    events.clear();
    tw.Step();
    // Start is a pass of its own: both recorders start before the first Update of either.
    EXPECT_EQ(events, (std::vector<std::string>{"a.Start", "b.Start", "a.Update", "b.Update"}));
}

TEST_F(Fixture, CopyMadeMidFrameStartsNextFrame) {
    CodeTemplate tpl("T", [](World& w, Entity*) -> Entity& {
        auto& e = w.CreateEntity("Copy");
        e.AddComponent<Recorder>("c");
        return e;
    });
    struct Spawner : Component {
        const Template* tpl;
        bool done = false;
        void Update() override {
            // Without this flag the second step would make another copy, and its Awake and
            // OnEnable would join the expected list.
            if (done) return;
            done = true;
            // The copy is awake and enabled before Instantiate returns, which is why the marker
            // pushed on the next line comes last. Its Start and Update wait for the next step.
            GetWorld().Instantiate(*tpl);
            if (g_events) g_events->push_back("after-instantiate");
        }
    };
    // Setting tpl after AddComponent is early enough, because it is first read in Update, during
    // the Step below.
    tw.LoadCodeScene("S", [&](World& w) { w.CreateEntity("S").AddComponent<Spawner>().tpl = &tpl; });
    tw.Step();
    EXPECT_EQ(events, (std::vector<std::string>{"c.Awake", "c.OnEnable", "after-instantiate"}));
    events.clear();
    tw.Step();
    EXPECT_EQ(events, (std::vector<std::string>{"c.Start", "c.Update"}));
}

TEST_F(Fixture, SelfDestroyRunsToTheEndAndRefsGoAbsent) {
    struct SelfDestroyer : Component {
        int after = 0;
        void Update() override {
            Destroy(&GetEntity());
            after = 1;  // still runs: the destroy is deferred
        }
    };
    Ref<SelfDestroyer> ref;
    tw.LoadCodeScene("S", [&](World& w) {
        auto& e = w.CreateEntity("E");
        ref = &e.AddComponent<SelfDestroyer>();
        e.AddComponent<Recorder>("r");
    });
    tw.Step();
    // The entity is gone once the step is over, and the Ref turns false by itself instead of
    // pointing at the dead component.
    EXPECT_FALSE(ref);
    EXPECT_EQ(Count("r.OnDisable"), 1u);
    EXPECT_EQ(Count("r.OnDestroy"), 1u);
}

TEST_F(Fixture, DelayedDestroyOnScaledTimeEarliestWins) {
    Ref<Entity> ref;
    tw.LoadCodeScene("S", [&](World& w) { ref = &w.CreateEntity("E"); });
    // Two delays for one entity, and the shorter holds although it comes second: still there at
    // 0.4 seconds, gone at 0.4 + 0.2 = 0.6, which is past 0.5 but short of 1.0.
    tw->Destroy(ref.Get(), 1.0f);
    tw->Destroy(ref.Get(), 0.5f);
    tw.StepSeconds(0.4);
    EXPECT_TRUE(ref);
    // At scale 0 the two seconds stepped here add nothing to the countdown, so it goes on from 0.4
    // afterwards.
    Time::SetTimeScale(0);
    tw.StepSeconds(2);
    EXPECT_TRUE(ref);
    Time::SetTimeScale(1);
    tw.StepSeconds(0.2);
    EXPECT_FALSE(ref);
    tw->Destroy(ref.Get());  // gone: nothing happens
}

TEST_F(Fixture, SceneLoadTearsDownAndSparesKeptEntities) {
    Ref<Entity> kept, plain;
    tw.LoadCodeScene("One", [&](World& w) {
        auto& k = w.CreateEntity("Kept");
        k.AddComponent<Recorder>("k");
        // The mark is set while "One" is being built and still counts when "Two" replaces it:
        // "Plain" gets its OnDestroy, "Kept" gets none.
        w.KeepAcrossLoads(k);
        kept = &k;
        auto& p = w.CreateEntity("Plain");
        p.AddComponent<Recorder>("p");
        plain = &p;
    });
    tw.LoadCodeScene("Two", [](World& w) { w.CreateEntity("New").AddComponent<Recorder>("n"); });
    EXPECT_TRUE(kept);
    EXPECT_FALSE(plain);
    EXPECT_EQ(Count("p.OnDestroy"), 1u);
    EXPECT_EQ(Count("k.OnDestroy"), 0u);
    EXPECT_EQ(tw->ActiveSceneName(), "Two");
    EXPECT_NE(tw->Find("New"), nullptr);
}

TEST_F(Fixture, DeactivatingAndReactivatingRunsDisableAndEnable) {
    Ref<Entity> e;
    tw.LoadCodeScene("S", [&](World& w) {
        e = &w.CreateEntity("E");
        e->AddComponent<Recorder>("r");
    });
    tw.Step();
    events.clear();
    e->SetActive(false);
    e->SetActive(true);
    // Both callbacks arrive inside SetActive, with no step between. Awake and Start are not
    // repeated, since they ran before the list was cleared.
    EXPECT_EQ(events, (std::vector<std::string>{"r.OnDisable", "r.OnEnable"}));
}

TEST_F(Fixture, KeepingAChildDetachesItToTheRootInPlaceAndTheLastLoadOfAFrameWins) {
    Ref<Entity> child;
    tw.LoadCodeScene("One", [&](World& w) {
        auto& parent = w.CreateEntity("Parent");
        parent.GetTransform().SetPosition({3, 4, 0});
        child = &w.CreateEntity("Child", &parent);
        child->GetTransform().SetLocalPosition({1, 0, 0});
    });
    tw->KeepAcrossLoads(*child);
    EXPECT_EQ(child->Parent(), nullptr);
    // Detaching keeps the world position: the parent's (3, 4, 0) plus the local (1, 0, 0) gives
    // (4, 4, 0).
    EXPECT_EQ(child->GetTransform().Position(), Vec3(4, 4, 0));

    // BuildList is taken as a copy here, so the two added scenes count only once SetBuildList
    // hands the list back. LoadScene then asks for them by name.
    auto list = tw->BuildList();
    list.push_back({"Two", std::make_shared<CodeScene>([](World& w) { w.CreateEntity("InTwo"); })});
    list.push_back({"Three", std::make_shared<CodeScene>([](World& w) { w.CreateEntity("InThree"); })});
    tw->SetBuildList(list);
    tw->LoadScene("Two");
    tw->LoadScene("Three");
    EXPECT_EQ(tw->ActiveSceneName(), "One");  // loads wait for the end of the frame
    tw.Step();
    EXPECT_EQ(tw->ActiveSceneName(), "Three");
    EXPECT_EQ(tw->Find("InTwo"), nullptr);
    EXPECT_TRUE(tw.LoggedContaining("replaced by a later request for 'Three'", LogLevel::Info));
    // The child lives on because it was detached first; its former parent went with scene "One".
    EXPECT_TRUE(child);
    EXPECT_EQ(tw->Find("Parent"), nullptr);
}

TEST_F(Fixture, AKeptEntityMadeInTheFrameOfALoadStillStarts) {
    struct Maker : Component {
        Ref<Entity>* made;
        void Update() override {
            // The Ref doubles as the "done" flag: once it is set, another Update makes no second
            // entity and asks for no second load.
            if (*made) return;
            auto& kept = GetWorld().CreateEntity("Kept");
            GetWorld().KeepAcrossLoads(kept);
            kept.AddComponent<Recorder>("k");
            *made = &kept;
            // Asked for in the same Update that made the entity, so the recorder is still owed its
            // Start when the scene changes.
            GetWorld().LoadScene("Two");
        }
    };
    Ref<Entity> made;
    auto list = tw->BuildList();
    list.push_back({"Two", std::make_shared<CodeScene>([](World&) {})});
    tw->SetBuildList(list);
    tw.LoadCodeScene("One", [&](World& w) { w.CreateEntity("M").AddComponent<Maker>().made = &made; });
    // The first step makes the entity and changes the scene; the second gives it its one Start and
    // its one Update.
    tw.Step(2);
    EXPECT_EQ(tw->ActiveSceneName(), "Two");
    ASSERT_TRUE(made);
    EXPECT_EQ(Count("k.Start"), 1u);
    EXPECT_EQ(Count("k.Update"), 1u);
}

TEST_F(Fixture, AKeptEntitysLifetimeRunsOnAcrossALoad) {
    Ref<Entity> doomed;
    tw.LoadCodeScene("One", [&](World& w) {
        doomed = &w.CreateEntity("Timed");
        w.KeepAcrossLoads(*doomed);
    });
    tw->Destroy(doomed.Get(), 0.5f);
    tw.LoadCodeScene("Two", [](World&) {});
    // The load neither drops the countdown nor ends it early: 0.4 is short of the 0.5 asked for,
    // and 0.4 + 0.15 = 0.55 is past it.
    tw.StepSeconds(0.4);
    EXPECT_TRUE(doomed);
    tw.StepSeconds(0.15);
    EXPECT_FALSE(doomed);
}

TEST_F(Fixture, EnablingAComponentThatHasNotWokenWakesItFirst) {
    // The first component of "A" switches on a disabled component of "A" and one of "B",
    // neither of which has woken yet.
    struct Switcher : Component {
        Ref<Component> same, other;
        void Awake() override {
            same->SetEnabled(true);
            other->SetEnabled(true);
        }
    };
    tw.LoadCodeScene("S", [](World& w) {
        auto& a = w.CreateEntity("A");
        auto& sw = a.AddComponent<Switcher>();
        auto& same = a.AddComponent<Recorder>("same");
        // Disabled before the scene wakes, so it is Switcher's Awake that brings it to life.
        same.SetEnabled(false);
        auto& other = w.CreateEntity("B").AddComponent<Recorder>("other");
        other.SetEnabled(false);
        // The references are filled in while the scene is still being built, because Switcher's
        // Awake uses them as soon as it wakes.
        sw.same = &same;
        sw.other = &other;
    });
    // Each SetEnabled runs Awake and then OnEnable on the spot. When the load reaches these
    // components in their own turn they are not woken again, so there are four lines and no more.
    EXPECT_EQ(events, (std::vector<std::string>{"same.Awake", "same.OnEnable", "other.Awake", "other.OnEnable"}));
    tw.Step();
    EXPECT_EQ(Count("same.Start"), 1u);
    EXPECT_EQ(Count("other.Start"), 1u);
}

TEST_F(Fixture, CallbacksMayAddComponentsWhileTheirEntityIsHiddenOrDestroyed) {
    struct Grower : Component {
        void OnDisable() override {
            // The sixteen components arrive while the entity's own are being disabled, so that
            // walk has to bear the list growing under it and still reach the recorder behind this
            // one.
            for (int i = 0; i < 16; ++i) GetEntity().AddComponent<Recorder>("added");
        }
    };
    Ref<Entity> e;
    tw.LoadCodeScene("S", [&](World& w) {
        e = &w.CreateEntity("E");
        e->AddComponent<Grower>();
        e->AddComponent<Recorder>("r");
    });
    e->SetActive(false);
    EXPECT_EQ(Count("r.OnDisable"), 1u);
    // Grower and "r" make 2, and the 16 added in OnDisable bring it to 18.
    EXPECT_EQ(e->Components().size(), 18u);
    e->SetActive(true);
    // They were added to an inactive entity, so their Awake waits until it is switched on again.
    EXPECT_EQ(Count("added.Awake"), 16u);
    // Destroying an active entity runs OnDisable as well, so Grower adds components once more
    // during the teardown.
    tw->Destroy(e.Get());
    tw.Step();
    EXPECT_FALSE(e);
}

TEST_F(Fixture, AnEntityDestroyedInItsOwnOnEnableGetsNoFurtherUpdateOrWake) {
    struct DestroyOnEnable : Component {
        // Off while the scene loads, so the first OnEnable passes quietly; the test arms it once
        // the entity is hidden.
        bool armed = false;
        void OnEnable() override {
            if (armed) Destroy(&GetEntity());
        }
    };
    Ref<Entity> e;
    DestroyOnEnable* killer = nullptr;
    tw.LoadCodeScene("S", [&](World& w) {
        e = &w.CreateEntity("E");
        e->AddComponent<Recorder>("first");
        killer = &e->AddComponent<DestroyOnEnable>();
        w.CreateEntity("Child", e.Get()).AddComponent<Recorder>("child");
    });
    tw.Step();
    e->SetActive(false);
    events.clear();
    killer->armed = true;
    e->SetActive(true);
    tw.Step();
    EXPECT_FALSE(e);
    // The destroy asked for halfway through the activation ends it there: the child gets no
    // OnEnable, and so no OnDisable either, only its OnDestroy. "first" was already enabled and
    // gets the full set, but no Update, although a step follows.
    EXPECT_EQ(events,
              (std::vector<std::string>{"first.OnEnable", "first.OnDisable", "first.OnDestroy", "child.OnDestroy"}));
}

TEST_F(Fixture, ATemplateThatFailsToBuildLeavesLaterCopiesWaking) {
    CodeTemplate broken("Broken", [](World& w, Entity*) -> Entity& {
        // Leaves an entity behind and then throws, so Instantiate is abandoned in the middle of a
        // build.
        w.CreateEntity("Half made");
        throw std::runtime_error("template broke");
    });
    CodeTemplate good("Good", [](World& w, Entity*) -> Entity& {
        auto& e = w.CreateEntity("Copy");
        e.AddComponent<Recorder>("c");
        return e;
    });
    tw.LoadCodeScene("S", [](World&) {});
    EXPECT_THROW(tw->Instantiate(broken), std::runtime_error);
    // Were waking still held back by the abandoned build, this copy would never get its Awake.
    tw->Instantiate(good);
    EXPECT_EQ(Count("c.Awake"), 1u);
}

TEST_F(Fixture, ComponentsWithoutTheirOwnHooksLeaveThePassesAndTheRestKeepTheirOrder) {
    struct LateOnly : Component {
        void LateUpdate() override { g_events->push_back("late.LateUpdate"); }
    };
    // Has no hooks at all. One stands before and one behind the others on each entity, so taking
    // them out of the passes could disturb the order if it were done carelessly.
    struct Silent : Component {};
    struct Both : Recorder {
        Both() : Recorder("both") {}
        void LateUpdate() override { Note("LateUpdate"); }
    };
    tw.LoadCodeScene("S", [](World& w) {
        for (int i = 0; i < 3; ++i) {
            auto& e = w.CreateEntity("E" + std::to_string(i));
            e.AddComponent<Silent>();
            if (i == 0) e.AddComponent<Recorder>("first");
            if (i == 1) e.AddComponent<LateOnly>();
            if (i == 2) e.AddComponent<Both>();
            e.AddComponent<Silent>();
        }
    });
    tw.Step();
    for (int frame = 0; frame < 3; ++frame) {
        events.clear();
        if (frame == 2) {
            // Added mid-run to the first entity: it updates from its next frame, in its place.
            tw.world().Find("E0")->AddComponent<Recorder>("added");
            tw.Step();
            events.clear();
        }
        tw.Step();
        std::vector<std::string> expected{"first.Update", "both.Update", "late.LateUpdate",
                                          "both.LateUpdate"};
        // Goes in at index 1, between "first" and "both": the place follows the entity, E0 before
        // E2, not the time at which the component was added.
        if (frame == 2) expected.insert(expected.begin() + 1, "added.Update");
        EXPECT_EQ(events, expected) << "frame " << frame;
    }
}

TEST_F(Fixture, LookupsStayExactForAClassFirstSeenInNoIndex) {
    // A class with no hooks of its own, added while the game runs: once it is known to be in no
    // pass and no index, its later objects are attached without a lookup, until an index for it
    // is made.
    struct Plain : Component {};
    tw.LoadCodeScene("S", [](World& w) { w.CreateEntity("Holder"); });
    Entity& holder = *tw.world().Find("Holder");
    std::vector<Plain*> made;
    for (int i = 0; i < 3; ++i) {
        made.push_back(&holder.AddComponent<Plain>());
        // A step after each addition lets the world meet the class in running frames before
        // anything looks it up.
        tw.Step();
    }
    EXPECT_EQ(tw.world().FindObjectsOfType<Plain>(), made);  // the first lookup makes the index
    made.push_back(&holder.AddComponent<Plain>());
    EXPECT_EQ(tw.world().FindObjectsOfType<Plain>(), made);
    // made[1] was there when the index was built and made[3] joined it afterwards, so removal is
    // checked for both ways in.
    tw.world().Destroy(made[1]);
    tw.world().Destroy(made[3]);
    tw.Step();
    EXPECT_EQ(tw.world().FindObjectsOfType<Plain>(), (std::vector<Plain*>{made[0], made[2]}));
    // The later position is erased first, so that index 1 still means the same element. What
    // remains is made[0] and made[2].
    made.erase(made.begin() + 3);
    made.erase(made.begin() + 1);
    EXPECT_EQ(holder.GetComponents<Plain>(), made);
    EXPECT_EQ(tw.world().FindObjectOfType<Plain>(), made[0]);
}

namespace {
// Notes the phases it has a hook of its own for; the others are the base's.
struct PhaseModule : Module {
    std::string id;
    int order;
    PhaseModule(std::string i, int o) : id(std::move(i)), order(o) {}
    void BeginFrame() override { Note("BeginFrame"); }
    void Render() override { Note("Render"); }
    // Decides the place within a phase; the lower number runs first.
    int Order() const override { return order; }
    void Note(const std::string& what) {
        if (g_events) g_events->push_back(id + "." + what);
    }
};
struct AnimateOnly : Module {
    void Animate(float, float) override {
        if (g_events) g_events->push_back("late.Animate");
    }
};
}  // namespace

TEST_F(Fixture, ModulesRunEveryFrameInOrderInThePhasesTheyHaveHooksFor) {
    // Added in the reverse of their order numbers, so a list kept in the order of adding would
    // fail the comparison.
    tw->AddModule(std::make_unique<PhaseModule>("b", 1000));
    tw->AddModule(std::make_unique<PhaseModule>("a", -1000));
    tw.Step(2);
    // The base hooks they reach (fixed step, animate, end frame) drop them from those phases only.
    std::vector<std::string> frame{"a.BeginFrame", "b.BeginFrame", "a.Render", "b.Render"};
    std::vector<std::string> two = frame;
    two.insert(two.end(), frame.begin(), frame.end());
    EXPECT_EQ(events, two);
    // A module added later joins the phases it has hooks for, between the others' calls.
    events.clear();
    tw->AddModule(std::make_unique<AnimateOnly>());
    tw.Step(2);
    // Animate falls between BeginFrame and Render, so the newcomer's line lands in the middle of
    // each frame.
    std::vector<std::string> later{"a.BeginFrame", "b.BeginFrame", "late.Animate", "a.Render", "b.Render"};
    std::vector<std::string> twoLater = later;
    twoLater.insert(twoLater.end(), later.begin(), later.end());
    EXPECT_EQ(events, twoLater);
}
