/*
 * Owns the entities, components and modules of a game and drives them one frame at a time. An
 * attached component gets a serial, joins the update orders and lookup indexes its class needs,
 * wakes and enables with its entity, and is started by RunStarts before the update passes call it.
 * Destroys are queued: callbacks run first, objects are then marked, and memory is freed last, so
 * pointers hold while callbacks run. Entities and both update orders are sorted by serial, which
 * the binary searches need. What is learned about a class is cached by its class number.
 */
#include "engine/core/World.h"

#include <algorithm>
#include <utility>

#include "engine/core/Event.h"
#include "engine/core/FramePath.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine {

namespace {
// The World made last. Each World remembers the one before it and puts it back when destroyed, so
// overlapping Worlds must go in the reverse order of their creation.
World* g_current = nullptr;

// A static inside a function is built on first use, so modules can register from static
// initialisers whichever source file is initialised first.
std::vector<ModuleFactory>& Factories() {
    static std::vector<ModuleFactory> f;
    return f;
}
std::vector<std::function<void()>>& Resets() {
    static std::vector<std::function<void()>> r;
    return r;
}
// A queue drained by taking it whole: its storage goes back once drained, unless the drain queued
// more, so a queue filled and drained every frame allocates nothing.
template <class T>
void GiveBackStorage(std::vector<T>& queue, std::vector<T>& drained) {
    drained.clear();
    // Swapping while the queue holds new entries would throw them away with the drained storage,
    // so in that case the queue keeps what it has.
    if (queue.empty()) queue.swap(drained);
}
}  // namespace

void ReportCallbackError(const char* where, const std::exception& e) {
    Log::Error(std::string("Exception in ") + where + ": " + e.what());
}
void ReportCallbackError(const char* where) { Log::Error(std::string("Unknown exception in ") + where); }

void RegisterModule(ModuleFactory factory) { Factories().push_back(std::move(factory)); }
void RegisterRunReset(std::function<void()> reset) { Resets().push_back(std::move(reset)); }
void ResetRunState() {
    for (auto& r : Resets()) r();
}

void Time::Reset() {
    delta_ = unscaledDelta_ = 0;
    time_ = realTime_ = sinceSceneLoad_ = 0;
    timeScale_ = 1;
    frame_ = 0;
}

ENGINE_FRAME_PATH void Time::BeginFrame(float realDelta) {
    ++frame_;
    unscaledDelta_ = realDelta;
    // The cap and the time scale apply to game time only. With a cap of 0.1, a scale of 0.5 and a
    // real delta of 0.3, game time moves by 0.05 and real time by 0.3.
    float clamped = realDelta > MaxFrameTime ? MaxFrameTime : realDelta;
    delta_ = clamped * timeScale_;
    time_ += delta_;
    realTime_ += realDelta;
    sinceSceneLoad_ += delta_;
}

World::World(Options options) : options_(std::move(options)) {
    // This World becomes current before its modules are made, so their constructors can already
    // reach it through Current(). The clock is shared by all Worlds and starts again here.
    previous_ = g_current;
    g_current = this;
    Time::Reset();
    for (auto& f : Factories())
        if (auto m = f(*this)) AddModule(std::move(m));
}

World::~World() {
    // Tear everything down with its callbacks, then the modules.
    for (auto& e : entities_) e->kept_ = false;
    // With kept_ cleared, every root counts as part of the scene, so kept entities get their
    // OnDisable and OnDestroy too, while the modules still exist.
    TearDownScene();
    entities_.clear();
    indexesOfClass_.clear();
    indexSlots_.clear();
    moduleSlots_.clear();
    for (auto* pass : {&beginFrameModules_, &fixedStepModules_, &animateModules_, &renderModules_, &endFrameModules_})
        pass->clear();
    modules_.clear();
    g_current = previous_;
}

World& World::Current() {
    assert(g_current && "no World exists");
    return *g_current;
}
World* World::TryCurrent() { return g_current; }

size_t World::NextModuleSlot() {
    static size_t slots = 0;
    return slots++;
}

size_t World::NextIndexSlot() {
    static size_t slots = 0;
    return slots++;
}

Module* World::FindModule(size_t slot, Module* (*as)(Module*)) const {
    if (slot >= moduleSlots_.size()) moduleSlots_.resize(slot + 1);
    ModuleSlot& known = moduleSlots_[slot];
    known.searched = true;
    for (auto& m : modules_)
        if (Module* t = as(m.get())) {
            known.module = t;
            break;
        }
    return known.module;
}

void World::AddModule(std::unique_ptr<Module> module) {
    moduleSlots_.clear();
    modules_.push_back(std::move(module));
    // Stable, so modules with an equal Order stay in the order they were added. The pass lists
    // below are rebuilt from this one and follow it.
    std::stable_sort(modules_.begin(), modules_.end(),
                     [](const auto& a, const auto& b) { return a->Order() < b->Order(); });
    auto pass = [this](std::vector<Module*>& modules, uint8_t noOwn) {
        modules.clear();
        for (auto& m : modules_)
            if (!(m->noOwn_ & noOwn)) modules.push_back(m.get());
    };
    pass(beginFrameModules_, Module::kNoBeginFrame);
    pass(fixedStepModules_, Module::kNoFixedStep);
    pass(animateModules_, Module::kNoAnimate);
    pass(renderModules_, Module::kNoRender);
    pass(endFrameModules_, Module::kNoEndFrame);
}

// Calls by index and removes only afterwards, so positions don't shift during the pass. A module
// whose bit is set once its call returns is taken off this pass and isn't called by it in later
// frames.
template <class Call>
void World::RunModules(std::vector<Module*>& pass, uint8_t noOwn, Call call) {
    bool left = false;
    for (size_t i = 0; i < pass.size(); ++i) {
        call(*pass[i]);
        left |= (pass[i]->noOwn_ & noOwn) != 0;
    }
    if (left) std::erase_if(pass, [noOwn](const Module* m) { return (m->noOwn_ & noOwn) != 0; });
}

// --- Entities and lifecycle

Entity& World::CreateEntity(std::string name, Entity* parent) {
    auto e = std::make_unique<Entity>(*this, std::move(name));
    Entity& ref = *e;
    // Serials rise and new entities go at the end, so entities_ is sorted by serial;
    // FreeDestroyedEntities searches it on that basis.
    ref.serial_ = nextSerial_++;
    entities_.push_back(std::move(e));
    if (parent) {
        ref.parent_ = parent;
        parent->children_.push_back(&ref);
        ref.kept_ = false;
    }
    if (constructionDepth_ > 0) {
        ref.constructing_ = true;
        if (!parent || !parent->constructing_) constructedRoots_.push_back(&ref);
    }
    return ref;
}

// --- The lookup index

bool World::Found(const Component* c) {
    // A component waiting in the destroy queue is still found; it drops out once its destroy has
    // been carried out.
    if (!c || c->destroyed_ || !c->Enabled()) return false;
    const Entity& e = c->GetEntity();
    return !e.destroyed_ && e.ActiveInHierarchy();
}

namespace {
bool KeyBefore(const ComponentTypeIndex::Key& a, const ComponentTypeIndex::Key& b) {
    // Entities by creation, then components by attachment: everything on entity 3 comes before
    // everything on entity 4, whatever the component serials are.
    return a.entitySerial != b.entitySerial ? a.entitySerial < b.entitySerial : a.componentSerial < b.componentSerial;
}
}  // namespace

size_t ComponentTypeIndex::Insert(const Key& key, Component* c) {
    // The newest entity has the highest serial, so its components go straight to the end. One
    // added to an older entity is placed by binary search, and the returned position lets JoinPass
    // correct a running pass.
    if (keys.empty() || KeyBefore(keys.back(), key)) {
        keys.push_back(key);
        components.push_back(c);
        return keys.size() - 1;
    }
    const size_t at = static_cast<size_t>(std::upper_bound(keys.begin(), keys.end(), key, KeyBefore) - keys.begin());
    keys.insert(keys.begin() + static_cast<std::ptrdiff_t>(at), key);
    components.insert(components.begin() + static_cast<std::ptrdiff_t>(at), c);
    return at;
}

void ComponentTypeIndex::Remove(const Key& key, const Component* c) {
    auto it = std::lower_bound(keys.begin(), keys.end(), key, KeyBefore);
    const size_t at = static_cast<size_t>(it - keys.begin());
    if (at < components.size() && components[at] == c) {
        // Emptied rather than erased, with its key left in place: positions don't shift under a
        // running pass and the keys stay sorted.
        components[at] = nullptr;
        ++holes;
    }
}

void ComponentTypeIndex::RemoveHoles() {
    size_t kept = 0;
    for (size_t i = 0; i < components.size(); ++i) {
        if (!components[i]) continue;
        // Filled slots move forward in order: of a, empty, c, the third moves to the second place
        // and the size becomes 2. Since positions change, this must not happen to a pass that is
        // running.
        keys[kept] = keys[i];
        components[kept] = components[i];
        ++kept;
    }
    keys.resize(kept);
    components.resize(kept);
    holes = 0;
}

ENGINE_FRAME_PATH bool World::KnownEmpty(size_t slot) const {
    // Holes still count as entries, so an index that has lost all its components is known to be
    // empty only after its holes are removed. An index not made yet gives false.
    return slot < indexSlots_.size() && indexSlots_[slot] && indexSlots_[slot]->components.empty();
}

const ComponentTypeIndex& World::MakeIndex(size_t slot, bool (*matches)(const Component&)) const {
    // First lookup of this type: one scan, then the index follows attaches and frees.
    if (slot >= indexSlots_.size()) indexSlots_.resize(slot + 1);
    indexSlots_[slot] = std::make_unique<ComponentTypeIndex>();
    ComponentTypeIndex& index = *indexSlots_[slot];
    index.matches = matches;
    for (auto& e : entities_)
        for (auto& c : e->components_)
            if (matches(*c)) {
                index.keys.push_back({e->serial_, c->serial_});
                index.components.push_back(c.get());
            }
    // Which classes each index holds is worked out again as classes come up.
    indexesOfClass_.clear();
    // A class that was in none of the earlier indexes may belong in this one; with the bit left
    // set, its later components would never be added to it.
    for (uint8_t& traits : classTraits_) traits &= ~kNoIndexes;
    return index;
}

ENGINE_FRAME_PATH const std::vector<ComponentTypeIndex*>& World::IndexesOf(const Component& c) const {
    const uint32_t n = c.ClassNumber();
    if (n < indexesOfClass_.size() && indexesOfClass_[n]) [[likely]]
        return *indexesOfClass_[n];
    return FindIndexesOf(c);
}

const std::vector<ComponentTypeIndex*>& World::FindIndexesOf(const Component& c) const {
    const uint32_t n = c.ClassNumber();
    if (n >= indexesOfClass_.size()) indexesOfClass_.resize(n + 1);
    auto& known = indexesOfClass_[n];
    known.emplace();
    for (auto& index : indexSlots_)
        if (index && index->matches(c)) known->push_back(index.get());
    if (known->empty()) NoteClassTraits(c, kNoIndexes);
    return *known;
}

ENGINE_FRAME_PATH void World::IndexComponent(Component& c) {
    c.serial_ = nextComponentSerial_++;
    // A class whose objects have been seen to reach a base hook never has one of its own: its
    // later objects stay out of that pass. Most components made while the game runs (the swipe
    // line's colliders) are in no pass and no index.
    const uint8_t traits = ClassTraits(c);
    constexpr uint8_t kUnindexed = kNoOwnUpdate | kNoOwnLateUpdate | kNoIndexes;
    // The serial is set even for a component that leaves here, because MakeIndex may list it later
    // under that serial.
    if ((traits & kUnindexed) == kUnindexed) return;
    const ComponentTypeIndex::Key key{c.GetEntity().serial_, c.serial_};
    // Added to an older entity during an update pass: the pass goes on where it was.
    if (!(traits & kNoOwnUpdate)) {
        // Remembered on the component, since its class can gain trait bits after it has joined;
        // UnindexComponent goes by this flag to find it again.
        c.inUpdatePass_ = true;
        JoinPass(updateOrder_, key, c);
    }
    if (!(traits & kNoOwnLateUpdate)) {
        c.inLateUpdatePass_ = true;
        JoinPass(lateUpdateOrder_, key, c);
    }
    if (!(traits & kNoIndexes))
        for (ComponentTypeIndex* index : IndexesOf(c)) index->Insert(key, &c);
}

void World::JoinPass(ComponentTypeIndex& pass, const ComponentTypeIndex::Key& key, Component& c) {
    const size_t pos = pass.Insert(key, &c);
    if (&pass != updatePass_) return;
    // With the cursor at 5 and the end at 10, an insert at 3 pushes the running component to 6, so
    // both go up by one and it isn't run twice. An insert at 7 moves only the end. One at 10 lies
    // past the end and waits for the next pass.
    if (pos <= updateCursor_) ++updateCursor_;
    if (pos < updateEnd_) ++updateEnd_;
}

ENGINE_FRAME_PATH void World::UnindexComponent(Component& c) {
    const bool indexed = !(ClassTraits(c) & kNoIndexes);
    if (!c.inUpdatePass_ && !c.inLateUpdatePass_ && !indexed) return;
    const ComponentTypeIndex::Key key{c.GetEntity().serial_, c.serial_};
    if (c.inUpdatePass_) updateOrder_.Remove(key, &c);
    if (c.inLateUpdatePass_) lateUpdateOrder_.Remove(key, &c);
    if (indexed)
        for (ComponentTypeIndex* index : IndexesOf(c)) index->Remove(key, &c);
}

void World::NoteInterfaceChangeOf(const Entity& e) {
    // Only interface elements can change what lies under the pointer.
    if (e.GetTransform().IsInterface()) Transform::NoteInterfaceChange();
}

void World::MarkDestroyedInWake(Entity& e) {
    for (auto& c : e.components_) c->noUpdates_ = true;
}

ENGINE_FRAME_PATH void World::OnComponentAttached(Component& c) {
    IndexComponent(c);
    Entity& e = c.GetEntity();
    // A component under construction wakes with its batch, and one on an inactive entity when that
    // entity is activated. One on an entity queued for destruction isn't woken here.
    if (e.constructing_ || !e.ActiveInHierarchy() || e.destroyQueued_) return;
    // Added at run time to an active entity: wakes and enables at once.
    c.awoken_ = true;
    Guarded("Awake", [&] { c.Awake(); });
    if (c.enabled_ && !c.destroyed_ && e.ActiveInHierarchy()) EnableComponent(c);
}

ENGINE_FRAME_PATH void World::EnableComponent(Component& c) {
    if (c.enabledActive_ || c.destroyed_) return;
    NoteInterfaceChangeOf(c.GetEntity());
    if (!c.awoken_) {
        // Switched on before the wake of its entity reached it: it wakes first.
        c.awoken_ = true;
        Guarded("Awake", [&] { c.Awake(); });
        if (c.enabledActive_ || c.destroyed_ || !c.enabled_ || !c.GetEntity().ActiveInHierarchy()) return;
    }
    // Set before OnEnable, so a switch-off made inside it is seen as a change and gets its
    // OnDisable.
    c.enabledActive_ = true;
    Guarded("OnEnable", [&] { c.OnEnable(); });
    if (c.started_) return;
    // Starting an object of a class without Start, Update or LateUpdate of its own would do
    // nothing (the swipe line's colliders, made every frame).
    constexpr uint8_t kInert = kNoOwnStart | kNoOwnUpdate | kNoOwnLateUpdate;
    if ((ClassTraits(c) & kInert) == kInert) return;
    pendingStart_.push_back(Ref<Component>(&c));
}

ENGINE_FRAME_PATH void World::DisableComponent(Component& c) {
    if (!c.enabledActive_) return;
    NoteInterfaceChangeOf(c.GetEntity());
    c.enabledActive_ = false;
    Guarded("OnDisable", [&] { c.OnDisable(); });
}

// Wakes an entity's components before its children, so a parent's Awake comes before a child's. It
// goes by index because Awake may add components; OnComponentAttached has already woken those, so
// the loop doesn't wake them again.
void World::ActivateTree(Entity& root) {
    if (root.destroyed_) return;
    NoteInterfaceChangeOf(root);
    Ref<Entity> guard(&root);
    for (size_t i = 0; i < root.components_.size(); ++i) {
        if (!guard || !root.ActiveInHierarchy()) return;
        if (root.destroyQueued_) {
            // Marked for destruction while it woke: none of its components updates again.
            MarkDestroyedInWake(root);
            return;
        }
        Component& c = *root.components_[i];
        if (c.destroyed_) continue;
        if (!c.awoken_) {
            c.awoken_ = true;
            Guarded("Awake", [&] { c.Awake(); });
            if (root.destroyQueued_) MarkDestroyedInWake(root);
            // If Awake deactivated the entity or queued it for destruction, this component isn't
            // enabled and the remaining components and children aren't woken.
            if (root.destroyQueued_ || !root.ActiveInHierarchy()) return;
        }
        if (c.enabled_) EnableComponent(c);
    }
    if (root.destroyQueued_) {
        MarkDestroyedInWake(root);
        return;
    }
    for (size_t i = 0; i < root.children_.size(); ++i) {
        Entity* child = root.children_[i];
        if (child->activeSelf_ && !child->destroyQueued_ && root.ActiveInHierarchy()) ActivateTree(*child);
    }
}

void World::DeactivateTree(Entity& root) {
    NoteInterfaceChangeOf(root);
    // By index: OnDisable may add components to this entity.
    for (size_t i = 0; i < root.components_.size(); ++i) {
        Component& c = *root.components_[i];
        // Routines stop on disabled components too, not just on those that get OnDisable.
        c.StopAllRoutines();
        if (c.enabledActive_) DisableComponent(c);
    }
    for (size_t i = 0; i < root.children_.size(); ++i) {
        Entity* child = root.children_[i];
        if (child->activeSelf_) DeactivateTree(*child);
    }
}

void World::WakeBatch(std::vector<Entity*>& roots) {
    std::vector<Ref<Entity>> refs(roots.begin(), roots.end());
    std::function<void(Entity&)> clear = [&](Entity& e) {
        e.constructing_ = false;
        for (Entity* c : e.children_) clear(*c);
    };
    // All trees lose the flag before the first Awake, so an Awake that touches another entity of
    // the batch finds it finished.
    for (auto& r : refs)
        if (r) clear(*r);
    for (auto& r : refs)
        if (r && r->ActiveInHierarchy()) ActivateTree(*r);
}

void World::Construct(const std::function<void()>& build) {
    // Entities made by `build` stay unwoken until the outermost construction ends. The depth and
    // the enclosing batch are restored even when `build` throws, so later spawns still wake.
    std::vector<Entity*> batch = std::exchange(constructedRoots_, {});
    // For a construction inside another, `batch` holds the outer roots until Restore swaps them
    // back and leaves the new ones in it. At depth 0 the new ones wake; otherwise they join the
    // outer roots and wake with them.
    ++constructionDepth_;
    {
        struct Restore {
            World& w;
            std::vector<Entity*>& batch;
            ~Restore() {
                --w.constructionDepth_;
                std::swap(w.constructedRoots_, batch);
            }
        } restore{*this, batch};
        build();
    }
    // `batch` now holds the roots this construction made.
    if (constructionDepth_ == 0)
        WakeBatch(batch);
    else
        constructedRoots_.insert(constructedRoots_.end(), batch.begin(), batch.end());
}

void World::BuildAndWake(const std::function<void()>& build) {
    // The guard sits inside the construction, so when `build` throws, whatever it had made by then
    // still wakes.
    Construct([&] { Guarded("build", build); });
}

// Inside another construction the wake waits for the outer one to end, so the returned entity may
// not have run Awake yet.
Entity& World::InstantiatePlaced(const Template& tpl, const std::function<void(Entity&)>& place) {
    // Placed before waking, so Awake sees the final placement.
    Entity* root = nullptr;
    Construct([&] {
        root = &tpl.Build(*this, nullptr);
        place(*root);
    });
    return *root;
}

Entity& World::Instantiate(const Template& tpl, Entity* parent) {
    return InstantiatePlaced(tpl, [parent](Entity& root) {
        // Keeps the template's own local placement under the new parent.
        if (!parent) return;
        // The root had no parent while it was built, so it is listed for waking in its own right.
        // Under an inactive parent WakeBatch passes it over.
        root.parent_ = parent;
        parent->children_.push_back(&root);
    });
}

Entity& World::Instantiate(const Template& tpl, const Vec3& position, const Quat& rotation) {
    return InstantiatePlaced(tpl, [&](Entity& root) {
        root.GetTransform().SetPosition(position);
        root.GetTransform().SetRotation(rotation);
    });
}

Entity& World::InstantiateKeepRotation(const Template& tpl, const Vec3& position) {
    return InstantiatePlaced(tpl, [&](Entity& root) { root.GetTransform().SetPosition(position); });
}

void World::Destroy(Entity* entity, float delay) {
    if (!entity || entity->destroyed_) return;
    if (delay > 0) {
        // A timed request doesn't mark the entity, which runs on as before until the time comes.
        // Of several requests the earliest takes effect.
        timedDestroys_.push_back({Ref<Entity>(entity), Time::GameTime() + delay});
        return;
    }
    if (entity->destroyQueued_) return;
    // With no delay the entity still exists after this call and goes in the next ProcessDestroys.
    // The flag keeps it from being queued twice.
    entity->destroyQueued_ = true;
    destroyQueue_.push_back(Ref<Entity>(entity));
}

ENGINE_FRAME_PATH void World::Destroy(Component* component) {
    if (!component || component->destroyed_ || component->destroyQueued_) return;
    component->destroyQueued_ = true;
    componentDestroyQueue_.push_back(Ref<Component>(component));
}

void World::KeepAcrossLoads(Entity& entity) {
    // Teardown looks at kept_ on roots only, so a child has to leave its parent first.
    if (entity.parent_) entity.SetParent(nullptr, true);
    entity.kept_ = true;
}

void World::DetachFromParent(Entity& e) {
    if (!e.parent_) return;
    auto& siblings = e.parent_->children_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), &e), siblings.end());
    e.parent_ = nullptr;
}

ENGINE_FRAME_PATH void World::DestroyComponentNow(Component& c) {
    if (c.destroyed_) return;
    NoteInterfaceChangeOf(c.GetEntity());
    // OnDisable comes before OnDestroy, and a component that never woke gets neither. The object
    // itself stays in memory until FreeDestroyed, so pointers to it hold through the callbacks.
    if (c.enabledActive_) DisableComponent(c);
    c.StopAllRoutines();
    if (c.awoken_) Guarded("OnDestroy", [&] { c.OnDestroy(); });
    c.destroyed_ = true;
    freeDue_ = true;
    if (!c.entity_->holdsDestroyed_) {
        c.entity_->holdsDestroyed_ = true;
        holdingDestroyed_.push_back(c.entity_);
    }
}

void World::DestroyNow(Entity& e) {
    if (e.destroyed_) return;
    NoteInterfaceChangeOf(e);
    // Disable the whole tree first, then OnDestroy everywhere (children before the parent's
    // removal, so lookups during OnDestroy still see a consistent hierarchy).
    if (e.ActiveInHierarchy() && !e.constructing_) DeactivateTree(e);
    std::vector<Entity*> tree;
    std::function<void(Entity&)> collect = [&](Entity& n) {
        tree.push_back(&n);
        for (Entity* c : n.children_) collect(*c);
    };
    // The tree is listed before OnDestroy runs, parents ahead of children, so a callback that
    // changes the hierarchy doesn't disturb the walk.
    collect(e);
    for (Entity* n : tree) {
        for (size_t i = 0; i < n->components_.size(); ++i) DestroyComponentNow(*n->components_[i]);
        n->destroyed_ = true;
        firstDestroyedSerial_ = std::min(firstDestroyedSerial_, n->serial_);
    }
    freeDue_ = true;
    DetachFromParent(e);
}

ENGINE_FRAME_PATH void World::ProcessDestroys() {
    // The passes that run every frame return at once when they have nothing to do, so that an
    // idle frame runs (and keeps in the processor's cache) as little code as it can; the usual
    // work (a component or two destroyed, as the swipe line does every frame) stays short, and
    // entities and timed destroys go through their own functions.
    if (!timedDestroys_.empty()) StartDueTimedDestroys();
    // Destroys requested by OnDestroy callbacks are handled in the same pass.
    while (!destroyQueue_.empty() || !componentDestroyQueue_.empty()) {
        if (!destroyQueue_.empty()) {
            DrainDestroyQueues();
            continue;
        }
        DestroyQueuedComponents();
    }
    // Freeing waits until both queues are empty, as an OnDestroy callback may still use objects
    // destroyed in an earlier round.
    if (freeDue_) FreeDestroyed();
}

ENGINE_FRAME_PATH void World::DestroyQueuedComponents() {
    // The components queued so far; what their destroys queue waits for the next round. By
    // index, since a destroy may add to the queue.
    const size_t queued = componentDestroyQueue_.size();
    for (size_t i = 0; i < queued; ++i)
        if (Component* c = componentDestroyQueue_[i].Get()) DestroyComponentNow(*c);
    componentDestroyQueue_.erase(componentDestroyQueue_.begin(),
                                 componentDestroyQueue_.begin() + static_cast<std::ptrdiff_t>(queued));
}

void World::StartDueTimedDestroys() {
    // The tolerance lets an entry fall due when rounding leaves the clock just short of its time.
    // The erase below tests against the same `now`, so it removes the entries started here and
    // those whose entity is gone.
    double now = Time::GameTime() + Time::Tolerance;
    for (auto& t : timedDestroys_)
        if (t.entity && t.due <= now) Destroy(t.entity.Get());
    std::erase_if(timedDestroys_, [now](const TimedDestroy& t) { return !t.entity || t.due <= now; });
}

void World::DrainDestroyQueues() {
    // The entities queued so far go after the components queued with them; what these destroys
    // queue waits for the next round.
    std::vector<Ref<Entity>> entities;
    entities.swap(destroyQueue_);
    DestroyQueuedComponents();
    for (auto& e : entities)
        if (e) DestroyNow(*e);
    GiveBackStorage(destroyQueue_, entities);
}

ENGINE_FRAME_PATH void World::FreeDestroyed() {
    // Components first (only the entities that hold destroyed ones are visited), then entities
    // (entities_ is in creation order, so only those made since the first one destroyed are
    // visited).
    freeDue_ = false;
    std::vector<Entity*> holding;
    holding.swap(holdingDestroyed_);
    for (Entity* e : holding) {
        e->holdsDestroyed_ = false;
        // The others keep their order; those before the first destroyed one stay where they are.
        auto& list = e->components_;
        // With components a, b and c and b destroyed, `kept` starts at b; b is freed, c moves into
        // its place and the erase cuts off the empty last slot.
        auto kept = std::find_if(list.begin(), list.end(), [](const auto& c) { return c->destroyed_; });
        for (auto it = kept; it != list.end(); ++it) {
            if ((*it)->destroyed_) {
                // Must come before the reset, since it reads the component's class and serials to
                // find its slots.
                UnindexComponent(**it);
                it->reset();
            } else {
                *kept++ = std::move(*it);
            }
        }
        list.erase(kept, list.end());
    }
    GiveBackStorage(holdingDestroyed_, holding);
    // Entities go after their components, because the loop above works through plain pointers to
    // entities that may be destroyed themselves.
    if (firstDestroyedSerial_ != kNoSerial) FreeDestroyedEntities();
    updateOrder_.Compact();
    lateUpdateOrder_.Compact();
}

void World::FreeDestroyedEntities() {
    auto first = std::lower_bound(entities_.begin(), entities_.end(), firstDestroyedSerial_,
                                  [](const std::unique_ptr<Entity>& e, uint64_t serial) { return e->serial_ < serial; });
    entities_.erase(std::remove_if(first, entities_.end(), [](const std::unique_ptr<Entity>& e) { return e->destroyed_; }),
                    entities_.end());
    firstDestroyedSerial_ = kNoSerial;
}

void World::NoteWatchedChange(Entity& entity) {
    // An entity is listed once between two takes. A change made while muted is dropped, not kept
    // for later.
    if (watchedChangesMuted_ || entity.changeNoted_) return;
    entity.changeNoted_ = true;
    watchedChanges_.emplace_back(&entity);
}

std::vector<Ref<Entity>> World::TakeWatchedChanges() {
    std::vector<Ref<Entity>> taken;
    taken.swap(watchedChanges_);
    for (const Ref<Entity>& e : taken)
        if (Entity* alive = e.Get()) alive->changeNoted_ = false;
    return taken;
}

// --- Lookups

Entity* World::Find(std::string_view name) const {
    for (auto& e : entities_)
        if (!e->destroyed_ && e->name_ == name && e->ActiveInHierarchy()) return e.get();
    return nullptr;
}

std::vector<Entity*> World::FindWithTag(std::string_view tag) const {
    std::vector<Entity*> out;
    for (auto& e : entities_)
        if (!e->destroyed_ && e->tag_ == tag && e->ActiveInHierarchy()) out.push_back(e.get());
    return out;
}

std::vector<Entity*> World::Roots() const {
    std::vector<Entity*> out;
    for (auto& e : entities_)
        if (!e->destroyed_ && !e->parent_) out.push_back(e.get());
    return out;
}

Entity* World::FindByPath(std::string_view path) const {
    size_t slash = path.find('/');
    std::string_view first = path.substr(0, slash);
    // For UI/Panel/Title the root must be called UI, and Panel/Title is looked up below it. Roots
    // can share a name, so a miss under one goes on to the next. Inactive roots are searched too,
    // unlike in Find.
    for (Entity* root : Roots()) {
        if (root->name_ != first) continue;
        if (slash == std::string_view::npos) return root;
        if (Entity* e = root->FindPath(path.substr(slash + 1))) return e;
    }
    return nullptr;
}

// --- Scenes

void World::SetBuildList(std::vector<SceneEntry> scenes) { buildList_ = std::move(scenes); }

int World::SceneIndexOf(std::string_view name) const {
    for (size_t i = 0; i < buildList_.size(); ++i)
        if (buildList_[i].name == name) return static_cast<int>(i);
    return -1;
}

void World::LoadScene(int buildIndex) {
    if (buildIndex < 0 || buildIndex >= static_cast<int>(buildList_.size())) {
        Log::Error("Scene with build index " + std::to_string(buildIndex) +
                   " couldn't be loaded because it is not in the build list");
        return;
    }
    if (pendingLoad_)
        Log::Info("Scene load of '" + buildList_[*pendingLoad_].name + "' replaced by a later request for '" +
                  buildList_[buildIndex].name + "'");
    // Only recorded here: Frame carries it out at its end, so the caller runs on in the old scene.
    pendingLoad_ = buildIndex;
}

void World::LoadScene(std::string_view name) {
    int index = SceneIndexOf(name);
    if (index < 0) {
        Log::Error("Scene '" + std::string(name) + "' couldn't be loaded because it is not in the build list");
        return;
    }
    LoadScene(index);
}

void World::TearDownScene() {
    // Disable then destroy every entity not kept across loads.
    std::vector<Ref<Entity>> roots;
    for (auto& e : entities_)
        if (!e->parent_ && !e->kept_ && !e->destroyed_) roots.emplace_back(e.get());
    // Every tree is disabled before the first is destroyed, so an OnDisable can still reach
    // objects in other trees.
    for (auto& r : roots)
        if (r && r->ActiveInHierarchy() && !r->constructing_) DeactivateTree(*r);
    for (auto& r : roots)
        if (r) DestroyNow(*r);
    // Frees what was destroyed, so that references to it read as null; the erase below and the
    // tween manager's SceneUnloaded count on that.
    ProcessDestroys();
    // Kept entities keep their pending starts and lifetimes; the rest went with the scene.
    std::erase_if(pendingStart_, [](const Ref<Component>& c) { return !c; });
}

bool World::PerformLoad(int buildIndex) {
    SceneEntry entry = buildList_[buildIndex];
    // Prepared before the teardown, so a scene that can't be loaded leaves the current one
    // running.
    if (!entry.source || !entry.source->Prepare()) {
        Log::Error("Scene '" + entry.name + "' couldn't be loaded");
        return false;
    }
    TearDownScene();
    for (auto& m : modules_) m->SceneUnloaded();
    Time::SceneLoaded();
    activeSceneName_ = entry.name;
    activeSceneIndex_ = buildIndex;
    BuildAndWake([&] { entry.source->Build(*this); });
    return true;
}

bool World::LoadSceneNow(int buildIndex) {
    if (buildIndex < 0 || buildIndex >= static_cast<int>(buildList_.size())) {
        Log::Error("Scene with build index " + std::to_string(buildIndex) + " is not in the build list");
        return false;
    }
    pendingLoad_.reset();
    return PerformLoad(buildIndex);
}

// --- Delayed calls

void World::ScheduleCall(Component& owner, std::string name, float delay, float period, std::function<void()> fn) {
    // Recording the current frame as the last one run keeps a call without delay from running in
    // the frame that made it. A negative period marks a call that runs once.
    calls_.push_back(
        {Ref<Component>(&owner), std::move(name), Time::GameTime() + delay, period, Time::FrameCount(), std::move(fn)});
}

void World::CancelCalls(const Component& owner, std::string_view name) {
    // Only marked, since a delayed call may cancel others while RunDelayedCalls walks the list;
    // that function removes them at its end.
    for (auto& c : calls_)
        if (c.owner.Get() == &owner && c.name == name) c.cancelled = true;
}

bool World::HasCalls(const Component& owner, std::string_view name) const {
    for (auto& c : calls_)
        if (!c.cancelled && c.owner.Get() == &owner && c.name == name) return true;
    return false;
}

ENGINE_FRAME_PATH void World::RunDelayedCalls() {
    if (calls_.empty()) return;
    double now = Time::GameTime() + Time::Tolerance;
    uint64_t frame = Time::FrameCount();
    size_t count = calls_.size();
    for (size_t i = 0; i < count; ++i) {
        DelayedCall& call = calls_[i];
        if (call.cancelled || !call.owner || call.owner->destroyed_) {
            call.cancelled = true;
            continue;
        }
        // Runs at most once a frame, so a call that has fallen behind catches up by one period per
        // frame.
        if (call.due > now || call.lastFrame >= frame) continue;
        call.lastFrame = frame;
        auto fn = call.fn;  // the call may schedule more calls (invalidating `call`)
        bool repeating = calls_[i].period >= 0;
        // Updated before the call runs, so a one-time call that asks HasCalls no longer finds
        // itself. Repeats count from the due time: due at 1.0 with a period of 0.5 and run at
        // 1.02, the call is next due at 1.5, not 1.52.
        if (repeating)
            calls_[i].due += calls_[i].period > 0 ? calls_[i].period : Time::FixedDeltaTime;
        else
            calls_[i].cancelled = true;
        Guarded("delayed call", fn);
    }
    std::erase_if(calls_, [](const DelayedCall& c) { return c.cancelled; });
}

void World::NotifyAppFinished() {
    for (auto& m : modules_) m->AppFinished();
}

// --- The frame

void World::NoteClassTraits(const Component& c, uint8_t traits) const {
    const uint32_t n = c.ClassNumber();
    if (n >= classTraits_.size()) classTraits_.resize(n + 1, 0);
    classTraits_[n] |= traits;
}

ENGINE_FRAME_PATH void World::RunStarts() {
    if (pendingStart_.empty()) return;
    std::vector<Ref<Component>> pending;
    // Taken whole, so components enabled by a Start wait for the next RunStarts, in the next
    // frame.
    pending.swap(pendingStart_);
    for (auto& ref : pending) {
        Component* c = ref.Get();
        // A component that is switched off just now loses its entry here; EnableComponent lists it
        // again, as it hasn't started.
        if (!c || c->started_ || !c->IsActiveAndEnabled() || c->entity_->IsBeingDestroyed()) continue;
        c->started_ = true;
        Guarded("Start", [&] { c->Start(); });
        if (c->noOwnStart_) NoteClassTraits(*c, kNoOwnStart);
    }
    GiveBackStorage(pendingStart_, pending);
}

template <bool Late>
ENGINE_FRAME_PATH void World::RunUpdates() {
    // A component is enabled-and-active only while its entity is active in the hierarchy, so
    // its own flags say whether it updates. Entities made during the pass come after the end;
    // a component added during the pass moves the cursor and the end (IndexComponent).
    ComponentTypeIndex& pass = Late ? lateUpdateOrder_ : updateOrder_;
    if (pass.components.empty()) return;
    // Compacts when more than a quarter are holes: 4 of 16 stay, 5 of 16 go. It has to happen
    // before the pass, which works by position.
    if (pass.holes * 4 > pass.components.size()) pass.Compact();
    updatePass_ = &pass;
    updateEnd_ = pass.components.size();
    for (updateCursor_ = 0; updateCursor_ < updateEnd_; ++updateCursor_) {
        Component* c = pass.components[updateCursor_];
        // A component added during the pass can fall inside the range, but it hasn't started and
        // is skipped until RunStarts has reached it.
        if (!c || !c->started_ || !c->enabledActive_ || c->destroyed_ || c->noUpdates_) continue;
        if constexpr (Late)
            Guarded("LateUpdate", [c] { c->LateUpdate(); });
        else
            Guarded("Update", [c] { c->Update(); });
        // The component is still at the cursor even if its call inserted others before it, as
        // JoinPass moves the cursor along. It leaves a hole, because erasing would shift the ones
        // still to run.
        if (Late ? c->noOwnLateUpdate_ : c->noOwnUpdate_) {
            pass.components[updateCursor_] = nullptr;
            ++pass.holes;
            (Late ? c->inLateUpdatePass_ : c->inUpdatePass_) = false;
            NoteClassTraits(*c, Late ? kNoOwnLateUpdate : kNoOwnUpdate);
        }
    }
    updatePass_ = nullptr;
}

ENGINE_FRAME_PATH void World::Frame(float realDelta) {
    Time::BeginFrame(realDelta);
    RunModules(beginFrameModules_, Module::kNoBeginFrame, [](Module& m) { m.BeginFrame(); });
    RunStarts();
    // Time not used up carries over. With a fixed step of 0.02 and a delta of 0.05, two steps run
    // and 0.01 remains for the next frame.
    physicsAccumulator_ += Time::DeltaTime();
    for (int steps = 0; physicsAccumulator_ >= Time::FixedDeltaTime; ++steps) {
        if (steps >= Time::MaxStepsPerFrame) {
            // Dropping the backlog lets physics fall behind; if it were kept, slow frames would
            // pile up more steps for the next ones.
            physicsAccumulator_ = 0;
            break;
        }
        physicsAccumulator_ -= Time::FixedDeltaTime;
        RunModules(fixedStepModules_, Module::kNoFixedStep, [](Module& m) { m.FixedStep(Time::FixedDeltaTime); });
    }
    RunUpdates<false>();
    routines_.Pass();
    RunDelayedCalls();
    RunUpdates<true>();
    RunModules(animateModules_, Module::kNoAnimate,
               [](Module& m) { m.Animate(Time::DeltaTime(), Time::UnscaledDeltaTime()); });
    RunModules(renderModules_, Module::kNoRender, [](Module& m) { m.Render(); });
    routines_.EndOfFramePass();
    // Queued destroys wait until updates, animation and rendering are over, so an object queued in
    // Update still takes part in the rest of its frame.
    ProcessDestroys();
    RunModules(endFrameModules_, Module::kNoEndFrame, [](Module& m) { m.EndFrame(); });
    if (loadOverride_) {
        pendingLoad_ = loadOverride_;
        loadOverride_.reset();
    }
    if (pendingLoad_ && !finalFrame_ && !quitRequested_) {
        int index = *pendingLoad_;
        // Cleared before loading, so a request made while the new scene builds or wakes survives
        // to the next frame. In the final frame or after a quit request nothing is loaded.
        pendingLoad_.reset();
        PerformLoad(index);
    }
}

}  // namespace engine
