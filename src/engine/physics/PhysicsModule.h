#pragma once
// The engine module behind RigidBody, Collider and Physics: it owns the Box2D world and every
// Box2D object in it. Components only hold opaque handles, which the module clears whenever
// it destroys the object behind them (and for every live component when it goes itself).
//
// Each fixed step: pick up the game's moves (from the World's watched changes) and changed
// fields, step, write the bodies back to the transforms, then deliver the begin-contacts of
// that step one after another.
#include <box2d/box2d.h>

#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"

namespace engine {

class PhysicsModule : public Module {
public:
    explicit PhysicsModule(World& world);
    ~PhysicsModule() override;

    void FixedStep(float step) override;
    void SceneUnloaded() override;
    int Order() const override { return -50; }

    // Called by the components.
    void AddBody(RigidBody& rb);
    void RemoveBody(RigidBody& rb);
    void AddCollider(Collider& c);
    void RemoveCollider(Collider& c);
    void MoveBody(RigidBody& rb, const Vec2& position);

    void SetGravity(const Vec2& g);
    void LayerMatrixChanged() { refilter_ = true; }

    // A component died still holding its record (it went without telling the module): the next
    // step drops the records left behind.
    static void NoteStrayRecord() { ++strayRecords_; }

    b2World& NativeWorld() { return *world_; }
    size_t BodyCount() const { return bodies_.size(); }

private:
    struct ColliderRec;
    struct BodyRec {
        Ref<RigidBody> rb;  // empty for the static body of an entity without one
        Ref<Entity> entity;
        bool implicit = false;
        const RigidBody* rbKey = nullptr;  // its entry in bodyOf_
        b2Body* body = nullptr;
        size_t index = 0;
        Vec2 lastPos{0, 0};
        Quat lastRot{1, 0, 0, 0};
        b2Vec2 stepStart{0, 0};
        float stepStartAngle = 0;
        // The fields last given to Box2D.
        BodyType type = BodyType::Static;
        float mass = 0;
        float gravityScale = 1;
        float linearDamping = 0;
        float angularDamping = 0;
        bool freezeRotation = false;
        std::vector<ColliderRec*> attached;  // the colliders whose fixtures are on this body
    };
    struct ColliderRec {
        Ref<Collider> collider;
        b2Fixture* fixture = nullptr;   // null while waiting for a body
        BodyRec* owner = nullptr;
        size_t index = 0;
        int layer = 0;
        bool box = false;
        // The shape last given to Box2D (in the body's frame).
        Vec2 center{0, 0};
        Vec2 half{0, 0};
        float angle = 0;
        bool trigger = false;
        // The component's own fields it was built from: size (or radius in x) and offset.
        Vec2 extent{0, 0};
        Vec2 offset{0, 0};
    };
    struct PendingContact {
        Ref<Collider> a;
        Ref<Collider> b;
        bool trigger;
    };
    class Listener : public b2ContactListener {
    public:
        explicit Listener(PhysicsModule& m) : module_(m) {}
        void BeginContact(b2Contact* contact) override;

    private:
        PhysicsModule& module_;
    };
    class Filter : public b2ContactFilter {
    public:
        bool ShouldCollide(b2Fixture* a, b2Fixture* b) override;
    };

    BodyRec* MakeBody(Entity& entity, RigidBody* rb);
    BodyRec* FindBody(const RigidBody& rb) const;
    ColliderRec* FindCollider(const Collider& c) const;
    // The nearest enabled RigidBody's body on the entity or above it, or null.
    BodyRec* BodyAbove(const Entity& e) const;
    void DestroyBody(BodyRec* rec);
    // The body a collider belongs to: the nearest enabled RigidBody on its entity or above,
    // else the static body of its own entity (made on demand).
    BodyRec* ResolveBody(Collider& c);
    void Attach(ColliderRec* rec);
    void Detach(ColliderRec* rec);
    void DropCollider(ColliderRec* rec);
    // The first collider records are made here (later ones reuse those dropped).
    [[gnu::noinline]] void MakeSpareRecord();
    // The shape of a collider in its body's frame; true when it differs from the one built.
    bool ComputeShape(const ColliderRec& rec, Vec2& center, Vec2& half, float& angle) const;
    // The placement of a collider below its body's entity, in the body's frame.
    [[gnu::noinline]] static void PlaceBelowBody(const Collider& c, const Entity& bodyEntity, Vec2& center,
                                                 float& angle);
    void BuildFixture(ColliderRec& rec);
    void ApplyShape(ColliderRec& rec, b2Shape& shape) const;
    // Rebuilds the fixture's shape when its placement, scale or fields changed.
    void RefreshShape(ColliderRec& rec);
    static bool Touches(const b2Fixture& fixture);
    bool FieldsChanged(const ColliderRec& rec) const;
    void NoteFields(ColliderRec& rec) const;
    // The body follows its entity when the game moved it.
    void FollowPlacement(BodyRec& rec);
    // Bodies and colliders on watched entities that changed, and below them.
    void FollowWatchedChanges();
    void FollowEntity(Entity& e);
    void ApplyMass(BodyRec& rec);
    void ApplyBodyFields(BodyRec& rec, bool force);
    void ApplyPending(BodyRec& rec);
    // Drops the records whose component or entity is gone.
    void DropGoneRecords();
    void SyncBeforeStep();
    void WriteBack();
    void Deliver();

    World& owner_;
    Listener listener_{*this};
    Filter filter_;
    std::unique_ptr<b2World> world_;
    std::vector<std::unique_ptr<BodyRec>> bodies_;
    std::vector<std::unique_ptr<ColliderRec>> colliders_;
    std::vector<std::unique_ptr<ColliderRec>> spareColliders_;  // dropped records, for reuse
    // Keyed by address, checked against the record's Ref (addresses are reused).
    std::unordered_map<const RigidBody*, BodyRec*> bodyOf_;
    std::vector<PendingContact> pending_;
    static inline uint64_t strayRecords_ = 0;
    uint64_t straysSeen_ = 0;  // strayRecords_ when the records were last checked
    bool reattachDue_ = false;  // colliders wait for a body
    bool refilter_ = false;
};

}  // namespace engine
