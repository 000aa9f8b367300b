#pragma once
// The World owns every entity of the loaded scenes and runs the frame loop.
//
// Frame order (one place, used by everything):
//   1  input (modules' BeginFrame)
//   2  Start of every enabled component on an active entity that has not started
//   3  fixed physics steps of 0.02 s for the scaled time accumulated (at most 8), each
//      followed by its queued contact callbacks (modules' FixedStep)
//   4  Update
//   5  routines whose wait is over
//   6  delayed calls that are due
//   7  LateUpdate
//   8  tweens, then animations and media (modules' Animate)
//   9  drawing (modules' Render)
//   10 end-of-frame waits
//   11 destroys that are due
//   12 a requested scene load
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Entity.h"
#include "engine/core/Options.h"
#include "engine/core/Routine.h"

namespace engine {

class World;

// A recipe for an entity tree: scene files and code both make templates.
class Template {
public:
    virtual ~Template() = default;
    // Builds the tree (not yet woken) and returns its root.
    virtual Entity& Build(World& world, Entity* parent) const = 0;
    virtual const std::string& Name() const = 0;
};

// A template written in code.
class CodeTemplate : public Template {
public:
    using Builder = std::function<Entity&(World&, Entity* parent)>;
    CodeTemplate(std::string name, Builder builder) : name_(std::move(name)), builder_(std::move(builder)) {}
    Entity& Build(World& world, Entity* parent) const override { return builder_(world, parent); }
    const std::string& Name() const override { return name_; }

private:
    std::string name_;
    Builder builder_;
};

// Builds the entities of one scene.
class SceneSource {
public:
    virtual ~SceneSource() = default;
    // Checks the scene can be built, logging every error; false keeps the current scene.
    virtual bool Prepare() { return true; }
    // Creates the entities (the World wakes them afterwards).
    virtual void Build(World& world) = 0;
};

class CodeScene : public SceneSource {
public:
    explicit CodeScene(std::function<void(World&)> build) : build_(std::move(build)) {}
    void Build(World& world) override { build_(world); }

private:
    std::function<void(World&)> build_;
};

struct SceneEntry {
    std::string name;
    std::shared_ptr<SceneSource> source;
};

// An engine subsystem (input, physics, drawing, audio, video, services) plugged into the loop.
class Module {
public:
    virtual ~Module() = default;
    // The base per-frame hooks do nothing; reaching one tells the World to leave this module out
    // of that phase from then on, so a frame calls only the modules with work in each phase.
    virtual void BeginFrame() { noOwn_ |= kNoBeginFrame; }
    virtual void FixedStep(float /*step*/) { noOwn_ |= kNoFixedStep; }
    virtual void Animate(float /*scaledDelta*/, float /*realDelta*/) { noOwn_ |= kNoAnimate; }
    virtual void Render() { noOwn_ |= kNoRender; }
    virtual void EndFrame() { noOwn_ |= kNoEndFrame; }
    // After the old scene is torn down and before the new one is built.
    virtual void SceneUnloaded() {}
    // The run ends (after the last frame, before the store is flushed).
    virtual void AppFinished() {}
    // Lower runs first within each phase.
    virtual int Order() const { return 0; }

private:
    friend class World;
    static constexpr uint8_t kNoBeginFrame = 1;
    static constexpr uint8_t kNoFixedStep = 2;
    static constexpr uint8_t kNoAnimate = 4;
    static constexpr uint8_t kNoRender = 8;
    static constexpr uint8_t kNoEndFrame = 16;
    uint8_t noOwn_ = 0;  // the phases whose base hook this module reached
};

// One lookup type's components in lookup order (entity creation order, then component order);
// a freed component leaves a hole until the next compaction. The components are an array of
// their own, so that walking them touches nothing else.
struct ComponentTypeIndex {
    struct Key {
        uint64_t entitySerial;
        uint64_t componentSerial;
    };
    bool (*matches)(const Component&);
    std::vector<Key> keys;
    std::vector<Component*> components;  // beside keys; nullptr is a hole
    size_t holes = 0;

    // Puts `c` in its place (nearly always the end: new entities come last); returns where.
    size_t Insert(const Key& key, Component* c);
    // Leaves a hole where `c` is.
    void Remove(const Key& key, const Component* c);
    // Drops the holes freed components left.
    void Compact() {
        if (holes != 0) RemoveHoles();
    }
    void RemoveHoles();
};

// Modules register a factory once; each World makes one of each.
using ModuleFactory = std::function<std::unique_ptr<Module>(World&)>;
void RegisterModule(ModuleFactory factory);

// Run-wide static state of the game registers a reset for the "new run" of tests.
void RegisterRunReset(std::function<void()> reset);
void ResetRunState();

class World {
public:
    explicit World(Options options = {});
    ~World();
    World(const World&) = delete;

    static World& Current();
    static World* TryCurrent();
    const Options& GetOptions() const { return options_; }

    // --- Entities
    Entity& CreateEntity(std::string name, Entity* parent = nullptr);
    // Instantiates a template copy and wakes it inside this call (when active).
    Entity& Instantiate(const Template& tpl, Entity* parent = nullptr);
    Entity& Instantiate(const Template& tpl, const Vec3& position, const Quat& rotation = Quat(1, 0, 0, 0));
    // Keeps the template's own rotation.
    Entity& InstantiateKeepRotation(const Template& tpl, const Vec3& position);
    // Deferred to the end of the frame, or after `delay` scaled seconds (the earliest request wins).
    void Destroy(Entity* entity, float delay = 0);
    void Destroy(Component* component);
    void KeepAcrossLoads(Entity& entity);
    // Entities of every loaded scene, in creation order (the kept ones included).
    const std::vector<std::unique_ptr<Entity>>& Entities() const { return entities_; }
    size_t EntityCount() const { return entities_.size(); }

    // Watched entities (Transform::WatchWithAncestors) whose placement or layer changed, each
    // once, since the last take; while muted, changes go unnoted (the physics writing its own
    // results back).
    void NoteWatchedChange(Entity& entity);
    std::vector<Ref<Entity>> TakeWatchedChanges();
    bool HasWatchedChanges() const { return !watchedChanges_.empty(); }
    void MuteWatchedChanges(bool muted) { watchedChangesMuted_ = muted; }

    // --- Lookups: active entities, enabled components, kept entities included.
    // Components are indexed by the types looked up, so a lookup costs the number of matches.
    // The per-frame passes of modules look up types the scene often has none of: that case
    // returns before the walk (whose code then stays out of the processor's cache).
    template <class T>
    T* FindObjectOfType() const {
        if (KnownEmpty(IndexSlot<T>())) return nullptr;
        return FirstFound<T>(IndexFor<T>());
    }
    // Whether the world holds any component of T at all (enabled or not, active or not): a
    // per-frame pass over them returns at once when there is none.
    template <class T>
    bool AnyOfType() const {
        return !KnownEmpty(IndexSlot<T>()) && !IndexFor<T>().components.empty();
    }
    template <class T>
    std::vector<T*> FindObjectsOfType() const {
        std::vector<T*> out;
        if (!KnownEmpty(IndexSlot<T>())) CollectFound(IndexFor<T>(), out);
        return out;
    }
    // Active entity by name.
    Entity* Find(std::string_view name) const;
    // Active entities with a tag.
    std::vector<Entity*> FindWithTag(std::string_view tag) const;
    // Root (top-level) entities of the loaded scenes, in creation order.
    std::vector<Entity*> Roots() const;
    // An entity by path from a root ("Canvas/PausePanel/Resume"), inactive ones included.
    Entity* FindByPath(std::string_view path) const;

    // --- Scenes
    void SetBuildList(std::vector<SceneEntry> scenes);
    const std::vector<SceneEntry>& BuildList() const { return buildList_; }
    int SceneIndexOf(std::string_view name) const;
    // Loads at the end of the frame (the last request of a frame wins).
    void LoadScene(int buildIndex);
    void LoadScene(std::string_view name);
    // Loads now (used at start-up and by tests); false when it could not be built.
    bool LoadSceneNow(int buildIndex);
    bool HasPendingLoad() const { return pendingLoad_.has_value(); }
    // The load at the end of the next frame goes to `buildIndex`, whatever that frame asks.
    void OverrideNextLoad(int buildIndex) { loadOverride_ = buildIndex; }
    // The run ends after the next frame: a scene load it asks for is never drawn, so it is not
    // made, and what the run leaves (its screenshot, its interface dump) is what that frame drew.
    void SetFinalFrame(bool final) { finalFrame_ = final; }
    void NotifyAppFinished();
    const std::string& ActiveSceneName() const { return activeSceneName_; }
    int ActiveSceneIndex() const { return activeSceneIndex_; }
    // Builds entities from `source` as one woken batch (file order, parents before children).
    void BuildAndWake(const std::function<void()>& build);

    // --- The loop
    void Frame(float realDelta);
    void Quit() { quitRequested_ = true; }
    bool QuitRequested() const { return quitRequested_; }
    // Something the run was asked to do failed (a screenshot not written...): the game exits
    // with status 1 however the run ended.
    void FailRun() { runFailed_ = true; }
    bool RunFailed() const { return runFailed_; }
    RoutineScheduler& Routines() { return routines_; }

    // Delayed calls (Component::Invoke).
    void ScheduleCall(Component& owner, std::string name, float delay, float period, std::function<void()> fn);
    void CancelCalls(const Component& owner, std::string_view name);
    bool HasCalls(const Component& owner, std::string_view name) const;

    // --- Modules
    // The module of type T, or nullptr; found once per World and type, then remembered.
    template <class T>
    T* GetModule() const {
        static const size_t slot = NextModuleSlot();
        if (slot < moduleSlots_.size() && moduleSlots_[slot].searched) [[likely]]
            return static_cast<T*>(moduleSlots_[slot].module);
        return static_cast<T*>(FindModule(slot, [](Module* m) -> Module* { return dynamic_cast<T*>(m); }));
    }
    void AddModule(std::unique_ptr<Module> module);

    // Internal: lifecycle driving used by Entity and Component.
    void ActivateTree(Entity& root);
    void DeactivateTree(Entity& root);
    void EnableComponent(Component& c);
    void DisableComponent(Component& c);
    void OnComponentAttached(Component& c);
    void DetachFromParent(Entity& e);

private:
    template <class T>
    static size_t IndexSlot() {
        static const size_t slot = NextIndexSlot();
        return slot;
    }
    // Whether the index of that slot exists and holds nothing (one shared test for every type).
    [[gnu::noinline]] bool KnownEmpty(size_t slot) const;
    template <class T>
    const ComponentTypeIndex& IndexFor() const {
        const size_t slot = IndexSlot<T>();
        if (slot < indexSlots_.size() && indexSlots_[slot]) {
            indexSlots_[slot]->Compact();
            return *indexSlots_[slot];
        }
        return MakeIndex(slot, &IsComponentOf<T>);
    }
    const ComponentTypeIndex& MakeIndex(size_t slot, bool (*matches)(const Component&)) const;
    template <class T>
    [[gnu::noinline]] T* FirstFound(const ComponentTypeIndex& index) const {
        for (Component* c : index.components)
            if (Found(c)) return ComponentCast<T>(c);
        return nullptr;
    }
    template <class T>
    [[gnu::noinline]] void CollectFound(const ComponentTypeIndex& index, std::vector<T*>& out) const {
        for (Component* c : index.components)
            if (Found(c)) out.push_back(ComponentCast<T>(c));
    }
    // The lookup indexes that hold `c` (the same for every component of its class).
    const std::vector<ComponentTypeIndex*>& IndexesOf(const Component& c) const;
    // The first IndexesOf for a class (kept out of line: the usual one is a table read).
    [[gnu::noinline]] const std::vector<ComponentTypeIndex*>& FindIndexesOf(const Component& c) const;
    static size_t NextModuleSlot();
    // The first GetModule of a type in this World: finds its module once (kept out of line, so the
    // usual lookup stays small). `as` gives the module as a T, as a Module*, or null.
    [[gnu::noinline]] Module* FindModule(size_t slot, Module* (*as)(Module*)) const;
    static size_t NextIndexSlot();
    static bool Found(const Component* c);
    void IndexComponent(Component& c);
    void UnindexComponent(Component& c);
    void MarkDestroyedInWake(Entity& e);
    static void NoteInterfaceChangeOf(const Entity& e);

    struct DelayedCall {
        Ref<Component> owner;
        std::string name;
        double due;
        float period;  // < 0: once
        uint64_t lastFrame;
        std::function<void()> fn;
        bool cancelled = false;
    };
    struct TimedDestroy {
        Ref<Entity> entity;
        double due;
    };

    void RunStarts();
    template <bool Late>
    void RunUpdates();
    void RunDelayedCalls();
    void ProcessDestroys();
    [[gnu::noinline]] void StartDueTimedDestroys();
    // A round of the destroy queues with entities in it.
    [[gnu::noinline]] void DrainDestroyQueues();
    void DestroyQueuedComponents();
    void FreeDestroyed();
    [[gnu::noinline]] void FreeDestroyedEntities();
    void JoinPass(ComponentTypeIndex& pass, const ComponentTypeIndex::Key& key, Component& c);
    void DestroyNow(Entity& e);
    void DestroyComponentNow(Component& c);
    void TearDownScene();
    bool PerformLoad(int buildIndex);
    void WakeBatch(std::vector<Entity*>& roots);
    Entity& InstantiatePlaced(const Template& tpl, const std::function<void(Entity&)>& place);
    void Construct(const std::function<void()>& build);

    // Calls `call` on each module of a phase's pass (modules_ order), then leaves out those that
    // turned out to have no hook of their own for it.
    template <class Call>
    void RunModules(std::vector<Module*>& pass, uint8_t noOwn, Call call);

    Options options_;
    std::vector<std::unique_ptr<Module>> modules_;
    // Per phase (begin frame, fixed step, animate, render, end frame), the modules it calls.
    std::vector<Module*> beginFrameModules_, fixedStepModules_, animateModules_, renderModules_, endFrameModules_;
    std::vector<std::unique_ptr<Entity>> entities_;
    struct ModuleSlot {
        bool searched = false;
        Module* module = nullptr;
    };
    mutable std::vector<ModuleSlot> moduleSlots_;  // by GetModule's type slot
    // Lookup indexes by IndexFor's type slot, and the indexes that hold each class's components
    // (by class number).
    mutable std::vector<std::unique_ptr<ComponentTypeIndex>> indexSlots_;
    mutable std::vector<std::optional<std::vector<ComponentTypeIndex*>>> indexesOfClass_;
    // The components of the Update and the LateUpdate pass in update order (as the lookups order
    // them), walked by index; one that turns out to have no hook of its own leaves its pass.
    ComponentTypeIndex updateOrder_{nullptr, {}, {}, 0};
    ComponentTypeIndex lateUpdateOrder_{nullptr, {}, {}, 0};
    // By class number, what is known of its objects: which base hooks they reach (kNoOwnUpdate,
    // kNoOwnLateUpdate, kNoOwnStart), and that no lookup index holds them (kNoIndexes, known
    // until the next index is made).
    static constexpr uint8_t kNoOwnUpdate = 1;
    static constexpr uint8_t kNoOwnLateUpdate = 2;
    static constexpr uint8_t kNoOwnStart = 4;
    static constexpr uint8_t kNoIndexes = 8;
    mutable std::vector<uint8_t> classTraits_;
    void NoteClassTraits(const Component& c, uint8_t traits) const;
    uint8_t ClassTraits(const Component& c) const {
        const uint32_t n = c.ClassNumber();
        return n < classTraits_.size() ? classTraits_[n] : 0;
    }
    ComponentTypeIndex* updatePass_ = nullptr;  // the pass running, if any
    size_t updateCursor_ = 0;
    size_t updateEnd_ = 0;
    uint64_t nextComponentSerial_ = 0;
    bool freeDue_ = false;  // destroyed entities or components wait to be freed
    static constexpr uint64_t kNoSerial = ~uint64_t{0};
    std::vector<Entity*> holdingDestroyed_;  // entities with destroyed components not yet freed
    uint64_t firstDestroyedSerial_ = kNoSerial;  // the oldest destroyed entity not yet freed
    std::vector<Ref<Entity>> watchedChanges_;
    bool watchedChangesMuted_ = false;
    std::vector<Ref<Component>> pendingStart_;
    std::vector<Ref<Entity>> destroyQueue_;
    std::vector<Ref<Component>> componentDestroyQueue_;
    std::vector<TimedDestroy> timedDestroys_;
    std::vector<DelayedCall> calls_;
    RoutineScheduler routines_;
    std::vector<SceneEntry> buildList_;
    std::optional<int> pendingLoad_;
    std::optional<int> loadOverride_;
    bool finalFrame_ = false;
    std::string activeSceneName_;
    int activeSceneIndex_ = -1;
    int constructionDepth_ = 0;
    std::vector<Entity*> constructedRoots_;
    uint64_t nextSerial_ = 0;
    double physicsAccumulator_ = 0;
    bool quitRequested_ = false;
    bool runFailed_ = false;
    World* previous_ = nullptr;
};

// Shorthands for the game's code.
inline void Destroy(Entity* e, float delay = 0) {
    if (e) World::Current().Destroy(e, delay);
}
inline void Destroy(Component* c) {
    if (c) World::Current().Destroy(c);
}

// The first of a kind is kept across scene loads and published in `instance`; a later copy (its
// scene loaded again while the first lives) destroys its own entity. Returns whether `self` is
// the one kept, so that the copy's wake can stop there.
template <class T>
bool KeepFirstInstance(Ref<T>& instance, T& self) {
    if (instance && instance.Get() != &self) {
        self.GetWorld().Destroy(&self.GetEntity());
        return false;
    }
    instance = &self;
    self.GetWorld().KeepAcrossLoads(self.GetEntity());
    return true;
}

}  // namespace engine
