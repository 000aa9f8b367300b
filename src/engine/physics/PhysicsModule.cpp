#include "engine/physics/PhysicsModule.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Event.h"
#include "engine/core/FramePath.h"
#include "engine/core/Time.h"
#include "engine/physics/Physics.h"

namespace engine {

namespace {
// Box2D cannot build a shape without area; a collider scaled to nothing stays a speck.
constexpr float MinHalfExtent = 0.001f;
// Box2D takes angles in radians, while EulerZ and RotationZ work in degrees: 90 degrees go in as
// about 1.5708.
constexpr float DegToRad = 3.14159265358979f / 180.0f;
constexpr float RadToDeg = 180.0f / 3.14159265358979f;

b2Vec2 ToB2(const Vec2& v) {
    return {v.x, v.y};
}
float AngleOf(const Quat& q) {
    return EulerZ(q) * DegToRad;
}

b2BodyType ToB2(BodyType t) {
    switch (t) {
        case BodyType::Dynamic:
            return b2_dynamicBody;
        case BodyType::Kinematic:
            return b2_kinematicBody;
        case BodyType::Static:
            return b2_staticBody;
    }
    // A value that matches no case counts as dynamic.
    return b2_dynamicBody;
}

// Takes `rec` out of `v` (the last record moves into its place) and hands it over.
template <class Rec>
std::unique_ptr<Rec> SwapRemove(std::vector<std::unique_ptr<Rec>>& v, Rec* rec) {
    size_t i = rec->index;
    if (i + 1 != v.size()) {
        std::swap(v[i], v.back());
        v[i]->index = i;
    }
    std::unique_ptr<Rec> taken = std::move(v.back());
    v.pop_back();
    return taken;
}

[[maybe_unused]] const bool registered = [] {
    RegisterModule([](World& w) { return std::make_unique<PhysicsModule>(w); });
    return true;
}();
}  // namespace

PhysicsModule::PhysicsModule(World& world) : owner_(world) {
    // Taken from the stored settings, so gravity set before this module was made still counts.
    Vec2 g = Physics::Gravity();
    world_ = std::make_unique<b2World>(b2Vec2(g.x, g.y));
    world_->SetContactListener(&listener_);
    world_->SetContactFilter(&filter_);
    // Sleeping bodies would miss the begin of a contact with a collider placed over them.
    world_->SetAllowSleeping(false);
}

PhysicsModule::~PhysicsModule() {
    // Components that are still alive lose their handles before the Box2D objects go.
    for (auto& c : colliders_)
        if (Collider* col = c->collider.Get()) {
            col->nativeFixture = nullptr;
            col->physicsRecord = nullptr;
        }
    for (auto& b : bodies_) {
        if (RigidBody* rb = b->rb.Get()) rb->nativeBody = nullptr;
        if (Entity* e = b->entity.Get()) e->physicsStaticBody_ = nullptr, e->physicsBodies_ = 0;
    }
    colliders_.clear();
    bodies_.clear();
    world_.reset();
}

void PhysicsModule::SetGravity(const Vec2& g) {
    world_->SetGravity(ToB2(g));
}

// --- Records

PhysicsModule::BodyRec* PhysicsModule::FindBody(const RigidBody& rb) const {
    // The map is keyed by address, and a new component may get the address of a freed one. The Ref
    // check keeps a stale record from passing for the new component's.
    auto it = bodyOf_.find(&rb);
    return it != bodyOf_.end() && it->second->rb.Get() == &rb ? it->second : nullptr;
}

ENGINE_FRAME_PATH PhysicsModule::ColliderRec* PhysicsModule::FindCollider(const Collider& c) const {
    auto* rec = static_cast<ColliderRec*>(c.physicsRecord);
    return rec && rec->collider.Get() == &c ? rec : nullptr;
}

PhysicsModule::BodyRec* PhysicsModule::BodyAbove(const Entity& e) const {
    for (const Entity* n = &e; n; n = n->Parent()) {
        if (n->physicsBodies_ == 0) continue;
        for (auto& c : n->Components())
            if (auto* rb = ComponentCast<RigidBody>(c.get()); rb && !rb->IsDestroyed())
                if (BodyRec* rec = FindBody(*rb)) return rec;
    }
    return nullptr;
}

PhysicsModule::BodyRec* PhysicsModule::MakeBody(Entity& entity, RigidBody* rb) {
    auto rec = std::make_unique<BodyRec>();
    rec->rb = Ref<RigidBody>(rb);
    rec->rbKey = rb;
    rec->entity = Ref<Entity>(&entity);
    rec->implicit = rb == nullptr;
    Transform& t = entity.GetTransform();
    t.WatchWithAncestors();
    Vec3 p = t.Position();
    b2BodyDef def;
    def.type = rb ? ToB2(rb->bodyType) : b2_staticBody;
    def.position.Set(p.x, p.y);
    def.angle = AngleOf(t.Rotation());
    rec->body = world_->CreateBody(&def);
    rec->lastPos = {p.x, p.y};
    rec->lastRot = t.Rotation();
    rec->index = bodies_.size();
    BodyRec* raw = rec.get();
    bodies_.push_back(std::move(rec));
    if (rb) {
        bodyOf_[rb] = raw;
        rb->nativeBody = raw->body;
        ++entity.physicsBodies_;
        ApplyBodyFields(*raw, true);
    } else {
        entity.physicsStaticBody_ = raw;
    }
    return raw;
}

void PhysicsModule::DestroyBody(BodyRec* rec) {
    // Its colliders wait for another body (picked at the next step).
    for (ColliderRec* c : rec->attached) {
        if (Collider* col = c->collider.Get()) col->nativeFixture = nullptr;
        c->fixture = nullptr;
        c->owner = nullptr;
        reattachDue_ = true;
    }
    world_->DestroyBody(rec->body);
    if (RigidBody* rb = rec->rb.Get()) rb->nativeBody = nullptr;
    Entity* e = rec->entity.Get();
    if (rec->implicit) {
        if (e) e->physicsStaticBody_ = nullptr;
    } else {
        if (e) --e->physicsBodies_;
        auto it = bodyOf_.find(rec->rbKey);
        if (it != bodyOf_.end() && it->second == rec) bodyOf_.erase(it);
    }
    SwapRemove(bodies_, rec);
}

ENGINE_FRAME_PATH PhysicsModule::BodyRec* PhysicsModule::ResolveBody(Collider& c) {
    Entity& e = c.GetEntity();
    // Most colliders have no body on their entity or above it (the swipe line, the scenery).
    const Entity* n = &e;
    while (n && n->physicsBodies_ == 0) n = n->Parent();
    if (n)
        if (BodyRec* rec = BodyAbove(*n)) return rec;
    if (auto* rec = static_cast<BodyRec*>(e.physicsStaticBody_)) return rec;
    return MakeBody(e, nullptr);
}

// --- Bodies

void PhysicsModule::AddBody(RigidBody& rb) {
    if (FindBody(rb)) return;
    // A record still under this address belongs to a dead component, so it goes before the new one
    // takes its place in the map.
    if (auto it = bodyOf_.find(&rb); it != bodyOf_.end()) DestroyBody(it->second);
    BodyRec* rec = MakeBody(rb.GetEntity(), &rb);
    // Colliders on this entity and below now belong to this body.
    std::vector<Collider*> found;
    rb.GetEntity().CollectComponentsInChildren<Collider>(found);
    for (Collider* c : found) {
        ColliderRec* cr = FindCollider(*c);
        if (!cr || cr->owner == rec) continue;
        // A collider below a nested body has that one as its nearest and stays with it.
        if (BodyAbove(c->GetEntity()) != rec) continue;
        // Detach also removes an implicit static body that this leaves empty, so no static copy
        // stays behind under the new body.
        Detach(cr);
        Attach(cr);
    }
    ApplyMass(*rec);
    // Comes after the mass is set, since an impulse changes speed by impulse over mass: 6 on a
    // mass of 3 gives 2.
    ApplyPending(*rec);
}

void PhysicsModule::RemoveBody(RigidBody& rb) {
    // Its colliders that stay join another body at the next step (so none is made for
    // colliders about to go with their entity).
    if (BodyRec* rec = FindBody(rb)) DestroyBody(rec);
}

void PhysicsModule::MoveBody(RigidBody& rb, const Vec2& position) {
    Transform& t = rb.GetTransform();
    Vec3 p = t.Position();
    t.SetPosition({position.x, position.y, p.z});
    if (BodyRec* rec = FindBody(rb)) {
        rec->body->SetTransform(ToB2(position), rec->body->GetAngle());
        rec->body->SetAwake(true);
        // Noted as already followed, so that the next sync doesn't treat this move as a second
        // one.
        Vec3 now = t.Position();
        rec->lastPos = {now.x, now.y};
        rec->lastRot = t.Rotation();
    }
}

ENGINE_FRAME_PATH void PhysicsModule::ApplyBodyFields(BodyRec& rec, bool force) {
    RigidBody* rb = rec.rb.Get();
    if (!rb) return;
    b2Body& b = *rec.body;
    bool massChanged = force;
    if (force || rb->bodyType != rec.type) {
        rec.type = rb->bodyType;
        if (b.GetType() != ToB2(rb->bodyType)) b.SetType(ToB2(rb->bodyType));
        massChanged = true;
    }
    if (force || rb->freezeRotation != rec.freezeRotation) {
        rec.freezeRotation = rb->freezeRotation;
        b.SetFixedRotation(rb->freezeRotation);
        massChanged = true;
    }
    if (rb->mass != rec.mass) massChanged = true;
    if (force || rb->gravityScale != rec.gravityScale) b.SetGravityScale(rec.gravityScale = rb->gravityScale);
    if (force || rb->linearDamping != rec.linearDamping) b.SetLinearDamping(rec.linearDamping = rb->linearDamping);
    if (force || rb->angularDamping != rec.angularDamping)
        b.SetAngularDamping(rec.angularDamping = rb->angularDamping);
    if (massChanged) ApplyMass(rec);
}

void PhysicsModule::ApplyMass(BodyRec& rec) {
    RigidBody* rb = rec.rb.Get();
    if (!rb) return;
    rec.mass = rb->mass;
    b2Body& b = *rec.body;
    if (b.GetType() != b2_dynamicBody) return;
    // The mass is the designer's; the colliders only say how it is spread.
    b.ResetMassData();
    float m0 = b.GetMass();
    b2MassData md;
    md.mass = std::max(rb->mass, 1e-4f);
    md.center = b.GetLocalCenter();
    // Inertia grows in proportion to mass. Fixtures have density 1, so a 2 by 1 box weighs 2; with
    // a mass of 6 set on the body its inertia is tripled. Without fixtures there is no mass to
    // scale from and it stays 0.
    md.I = m0 > 0 ? b.GetInertia() * (md.mass / m0) : 0;
    b.SetMassData(&md);
}

void PhysicsModule::ApplyPending(BodyRec& rec) {
    RigidBody* rb = rec.rb.Get();
    if (!rb) return;
    b2Body& b = *rec.body;
    if (rb->pendingImpulse_ != Vec2(0, 0)) b.ApplyLinearImpulseToCenter(ToB2(rb->pendingImpulse_), true);
    if (rb->pendingAngularImpulse_ != 0) b.ApplyAngularImpulse(rb->pendingAngularImpulse_, true);
    if (rb->pendingTorque_ != 0) b.ApplyTorque(rb->pendingTorque_, true);
    // Cleared so that a later call doesn't apply the same push again.
    rb->pendingImpulse_ = {0, 0};
    rb->pendingAngularImpulse_ = rb->pendingTorque_ = 0;
}

// --- Colliders

void PhysicsModule::MakeSpareRecord() {
    spareColliders_.push_back(std::make_unique<ColliderRec>());
}

ENGINE_FRAME_PATH void PhysicsModule::AddCollider(Collider& c) {
    ColliderRec* rec = FindCollider(c);
    if (!rec) {
        // The swipe line adds and drops a collider every frame: records are reused.
        if (spareColliders_.empty()) [[unlikely]]
            MakeSpareRecord();
        colliders_.push_back(std::move(spareColliders_.back()));
        spareColliders_.pop_back();
        rec = colliders_.back().get();
        rec->index = colliders_.size() - 1;
        rec->collider = Ref<Collider>(&c);
        rec->box = c.Shape() == ColliderShape::Box;
        c.GetEntity().GetTransform().WatchWithAncestors();
        c.physicsRecord = rec;
    }
    if (rec->fixture) return;
    if (Time::TimeScale() == 0) [[unlikely]] {
        // No step runs while time stands still, so nothing can meet the collider yet: it joins
        // a body at the next step. The swipe line, still made and dropped every frame during a
        // pause, then never reaches Box2D, whose list of moved proxies only a step empties.
        reattachDue_ = true;
        return;
    }
    Attach(rec);
}

ENGINE_FRAME_PATH void PhysicsModule::RemoveCollider(Collider& c) {
    if (ColliderRec* rec = FindCollider(c)) DropCollider(rec);
}

ENGINE_FRAME_PATH void PhysicsModule::DropCollider(ColliderRec* rec) {
    Detach(rec);
    if (Collider* c = rec->collider.Get(); c && c->physicsRecord == rec) c->physicsRecord = nullptr;
    std::unique_ptr<ColliderRec> spare = SwapRemove(colliders_, rec);
    // The rest of a record is set again when it is next used.
    spare->collider.Reset();
    spareColliders_.push_back(std::move(spare));
}

ENGINE_FRAME_PATH void PhysicsModule::Attach(ColliderRec* rec) {
    Collider* c = rec->collider.Get();
    if (!c || rec->fixture) return;
    rec->owner = ResolveBody(*c);
    BuildFixture(*rec);
    rec->owner->attached.push_back(rec);
    if (!rec->owner->implicit) ApplyMass(*rec->owner);  // a static body of its own has no mass
}

ENGINE_FRAME_PATH void PhysicsModule::Detach(ColliderRec* rec) {
    if (!rec->fixture) return;
    BodyRec* owner = rec->owner;
    owner->body->DestroyFixture(rec->fixture);
    // The order of a body's colliders does not matter: the last takes the place of the one gone.
    auto& attached = owner->attached;
    if (auto it = std::find(attached.begin(), attached.end(), rec); it != attached.end()) {
        *it = attached.back();
        attached.pop_back();
    }
    if (Collider* c = rec->collider.Get()) c->nativeFixture = nullptr;
    rec->fixture = nullptr;
    rec->owner = nullptr;
    if (owner->implicit) {
        if (owner->attached.empty()) DestroyBody(owner);
    } else {
        ApplyMass(*owner);
    }
}

void PhysicsModule::PlaceBelowBody(const Collider& c, const Entity& bodyEntity, Vec2& center, float& angle) {
    // A collider below its body's entity: its placement in the body's frame.
    const Transform& ct = c.GetTransform();
    const Transform& bt = bodyEntity.GetTransform();
    Vec3 local = glm::inverse(bt.Rotation()) * (ct.TransformPoint(Vec3(c.offset, 0)) - bt.Position());
    center = {local.x, local.y};
    angle = AngleOf(ct.Rotation()) - AngleOf(bt.Rotation());
}

bool PhysicsModule::ComputeShape(const ColliderRec& rec, Vec2& center, Vec2& half, float& angle) const {
    ShapeOf(rec, center, half, angle);
    return center != rec.center || half != rec.half || angle != rec.angle || rec.collider->isTrigger != rec.trigger;
}

ENGINE_FRAME_PATH void PhysicsModule::ShapeOf(const ColliderRec& rec, Vec2& center, Vec2& half, float& angle) const {
    const Collider& c = *rec.collider.Get();
    const Entity& ce = c.GetEntity();
    const Transform& ct = ce.GetTransform();
    Vec3 s = ct.LossyScale();
    Vec2 abs(std::fabs(s.x), std::fabs(s.y));
    // An entity's own static body is at that entity's placement.
    const Entity* be = rec.owner && !rec.owner->implicit ? rec.owner->entity.Get() : nullptr;
    if (!be || be == &ce) [[likely]] {
        center = c.offset * Vec2(s.x, s.y);
        angle = 0;
    } else {
        PlaceBelowBody(c, *be, center, angle);
    }
    if (rec.box) {
        Vec2 size = static_cast<const BoxCollider&>(c).size;
        half = {std::max(0.5f * std::fabs(size.x) * abs.x, MinHalfExtent),
                std::max(0.5f * std::fabs(size.y) * abs.y, MinHalfExtent)};
    } else {
        float r = std::fabs(static_cast<const CircleCollider&>(c).radius) * std::max(abs.x, abs.y);
        half = {std::max(r, MinHalfExtent), std::max(r, MinHalfExtent)};
    }
}

ENGINE_FRAME_PATH void PhysicsModule::ApplyShape(ColliderRec& rec, b2Shape& shape) const {
    if (shape.GetType() == b2Shape::e_polygon) {
        static_cast<b2PolygonShape&>(shape).SetAsBox(rec.half.x, rec.half.y, ToB2(rec.center), rec.angle);
    } else {
        auto& circle = static_cast<b2CircleShape&>(shape);
        circle.m_p = ToB2(rec.center);
        circle.m_radius = rec.half.x;
    }
}

ENGINE_FRAME_PATH void PhysicsModule::BuildFixture(ColliderRec& rec) {
    Collider& c = *rec.collider.Get();
    ShapeOf(rec, rec.center, rec.half, rec.angle);
    rec.trigger = c.isTrigger;
    NoteFields(rec);
    rec.layer = c.GetEntity().Layer();
    auto create = [&rec](b2Shape& shape) {
        b2FixtureDef def;
        def.shape = &shape;
        def.density = 1;
        def.friction = 0.4f;
        def.restitution = 0;
        def.isSensor = rec.trigger;
        def.userData.pointer = reinterpret_cast<uintptr_t>(&rec);
        return rec.owner->body->CreateFixture(&def);
    };
    // Only the shape used is made.
    if (rec.box) {
        b2PolygonShape box;
        ApplyShape(rec, box);
        rec.fixture = create(box);
    } else {
        b2CircleShape circle;
        ApplyShape(rec, circle);
        rec.fixture = create(circle);
    }
    c.nativeFixture = rec.fixture;
}

// --- The step

[[gnu::always_inline]] inline bool PhysicsModule::FieldsChanged(const ColliderRec& rec) const {
    const Collider& c = *rec.collider;
    if (c.isTrigger != rec.trigger || c.offset != rec.offset) return true;
    return rec.box ? static_cast<const BoxCollider&>(c).size != rec.extent
                   : static_cast<const CircleCollider&>(c).radius != rec.extent.x;
}

ENGINE_FRAME_PATH void PhysicsModule::NoteFields(ColliderRec& rec) const {
    const Collider& c = *rec.collider;
    rec.offset = c.offset;
    rec.extent = rec.box ? static_cast<const BoxCollider&>(c).size
                         : Vec2(static_cast<const CircleCollider&>(c).radius, 0);
}

bool PhysicsModule::Touches(const b2Fixture& fixture) {
    for (const b2ContactEdge* edge = fixture.GetBody()->GetContactList(); edge; edge = edge->next) {
        const b2Contact& contact = *edge->contact;
        if (contact.IsTouching() && (contact.GetFixtureA() == &fixture || contact.GetFixtureB() == &fixture))
            return true;
    }
    return false;
}

void PhysicsModule::RefreshShape(ColliderRec& rec) {
    Collider& c = *rec.collider;
    // Noted even if the shape turns out the same. Changing a box's width from 1 to -1 leaves the
    // half extent at 0.5, and without this the field would count as changed in every step.
    NoteFields(rec);
    Vec2 center, half;
    float angle = 0;
    if (!ComputeShape(rec, center, half, angle)) return;
    if (!Touches(*rec.fixture)) {
        // Built anew, so that Box2D sizes its broad-phase box from the new shape: a shape
        // changed in place keeps the box it was built with, and a collider made and then sized
        // in the same frame (the usual way) would keep meeting every neighbour of its first size.
        // Touching fixtures change in place instead, so that no contact begins a second time.
        rec.owner->body->DestroyFixture(rec.fixture);
        rec.fixture = nullptr;
        BuildFixture(rec);
        ApplyMass(*rec.owner);
        return;
    }
    rec.center = center, rec.half = half, rec.angle = angle;
    rec.trigger = c.isTrigger;
    ApplyShape(rec, *rec.fixture->GetShape());
    rec.fixture->SetSensor(rec.trigger);
    b2Body& body = *rec.owner->body;
    if (body.GetType() == b2_staticBody)
        body.SetTransform(body.GetPosition(), body.GetAngle());  // refreshes the broad phase
    else
        body.SetAwake(true);
    // Box2D doesn't recompute the mass when a shape is edited in place, so the new spread is
    // worked out here.
    ApplyMass(*rec.owner);
}

void PhysicsModule::FollowPlacement(BodyRec& rec) {
    Entity* e = rec.entity.Get();
    if (!e) return;
    const Transform& t = e->GetTransform();
    Vec3 p = t.Position();
    Quat q = t.Rotation();
    // WriteBack and MoveBody store what they wrote, so only a change from elsewhere gets past this
    // test.
    if (Vec2(p.x, p.y) == rec.lastPos && q == rec.lastRot) return;
    // Moved by the game (or its parent moved): the body follows.
    rec.body->SetTransform(b2Vec2(p.x, p.y), AngleOf(q));
    rec.body->SetAwake(true);
    rec.lastPos = {p.x, p.y};
    rec.lastRot = q;
}

void PhysicsModule::FollowEntity(Entity& e) {
    if (auto* rec = static_cast<BodyRec*>(e.physicsStaticBody_)) FollowPlacement(*rec);
    for (auto& component : e.Components()) {
        if (auto* rb = ComponentCast<RigidBody>(component.get())) {
            if (BodyRec* rec = FindBody(*rb)) FollowPlacement(*rec);
        } else if (auto* c = ComponentCast<Collider>(component.get())) {
            ColliderRec* rec = FindCollider(*c);
            if (!rec || !rec->fixture) continue;
            if (int layer = e.Layer(); layer != rec->layer) {
                rec->layer = layer;
                rec->fixture->Refilter();
            }
            RefreshShape(*rec);
        }
    }
}

ENGINE_FRAME_PATH void PhysicsModule::FollowWatchedChanges() {
    if (!owner_.HasWatchedChanges()) return;  // nothing moved: the usual step
    std::vector<Entity*> below;
    for (const Ref<Entity>& changed : owner_.TakeWatchedChanges()) {
        Entity* root = changed.Get();
        if (!root) continue;
        below.assign(1, root);
        while (!below.empty()) {
            Entity* e = below.back();
            below.pop_back();
            for (Entity* child : e->Children())
                if (child->GetTransform().Watched()) below.push_back(child);
            FollowEntity(*e);
        }
    }
}

ENGINE_FRAME_PATH void PhysicsModule::SyncBeforeStep() {
    // Records whose component or entity went without telling us (only when something died).
    if (strayRecords_ != straysSeen_) DropGoneRecords();
    // Colliders whose body went: they join the next one up (or a static body of their own).
    if (reattachDue_) {
        reattachDue_ = false;
        for (size_t i = 0; i < colliders_.size(); ++i) {
            ColliderRec* rec = colliders_[i].get();
            if (!rec->fixture && rec->collider->IsActiveAndEnabled()) Attach(rec);
            if (!rec->fixture) reattachDue_ = true;
        }
    }
    FollowWatchedChanges();
    for (auto& b : bodies_) {
        ApplyBodyFields(*b, false);
        b->stepStart = b->body->GetPosition();
        b->stepStartAngle = b->body->GetAngle();
    }
    for (auto& rec : colliders_) {
        if (!rec->fixture) continue;
        if (refilter_) {
            rec->layer = rec->collider->GetEntity().Layer();
            rec->fixture->Refilter();
        }
        if (FieldsChanged(*rec)) RefreshShape(*rec);
    }
    refilter_ = false;
}

ENGINE_FRAME_PATH void PhysicsModule::WriteBack() {
    // The bodies' own moves are no change for the next step to follow, except for what hangs
    // below them (a body of its own under a moving one follows it).
    std::vector<Entity*> movedParents;
    owner_.MuteWatchedChanges(true);
    for (auto& b : bodies_) {
        if (b->implicit || b->body->GetType() == b2_staticBody) continue;
        Entity* e = b->entity.Get();
        if (!e) continue;
        Transform& t = e->GetTransform();
        b2Vec2 p = b->body->GetPosition();
        float a = b->body->GetAngle();
        const bool moved = p != b->stepStart || a != b->stepStartAngle;
        if (p != b->stepStart) t.SetPosition({p.x, p.y, t.Position().z});
        if (a != b->stepStartAngle) t.SetRotation(RotationZ(a * RadToDeg));
        Vec3 now = t.Position();
        b->lastPos = {now.x, now.y};
        b->lastRot = t.Rotation();
        if (moved && e->ChildCount() > 0) movedParents.push_back(e);
    }
    owner_.MuteWatchedChanges(false);
    for (Entity* e : movedParents) owner_.NoteWatchedChange(*e);
}

ENGINE_FRAME_PATH void PhysicsModule::Deliver() {
    if (pending_.empty()) return;  // no contact began this step
    auto queue = std::move(pending_);
    pending_.clear();
    auto deliver = [](const Ref<Collider>& self, const Ref<Collider>& other, bool trigger) {
        // Components are only freed at the end of the frame, so while `self` lives its
        // entity's list does too (a callback may add to it).
        for (size_t i = 0;; ++i) {
            Collider* s = self.Get();
            Collider* o = other.Get();
            if (!s || !o) return;
            auto& components = s->GetEntity().Components();
            if (i >= components.size()) return;
            Component* c = components[i].get();
            if (!c->IsActiveAndEnabled()) continue;
            if (trigger)
                Guarded("OnTriggerEnter", [&] { c->OnTriggerEnter(*o); });
            else
                Guarded("OnCollisionEnter", [&] { c->OnCollisionEnter(*o); });
        }
    };
    for (auto& pc : queue) {
        deliver(pc.a, pc.b, pc.trigger);
        deliver(pc.b, pc.a, pc.trigger);
    }
}

ENGINE_FRAME_PATH void PhysicsModule::FixedStep(float step) {
    SyncBeforeStep();
    world_->Step(step, 8, 3);
    WriteBack();
    Deliver();
}

void PhysicsModule::DropGoneRecords() {
    for (size_t i = colliders_.size(); i-- > 0;)
        if (!colliders_[i]->collider) DropCollider(colliders_[i].get());
    for (size_t i = bodies_.size(); i-- > 0;) {
        BodyRec* b = bodies_[i].get();
        if (b->implicit ? !b->entity : !b->rb) DestroyBody(b);
    }
    straysSeen_ = strayRecords_;
}

void PhysicsModule::SceneUnloaded() {
    // Contacts not yet delivered are dropped with the scene they came from.
    pending_.clear();
    DropGoneRecords();
}

// Runs inside the Box2D step, where bodies can't be created or destroyed, so it only queues. The
// queue holds Refs to the colliders and not the records, which may be gone by the time of
// delivery.
void PhysicsModule::Listener::BeginContact(b2Contact* contact) {
    auto* a = reinterpret_cast<ColliderRec*>(contact->GetFixtureA()->GetUserData().pointer);
    auto* b = reinterpret_cast<ColliderRec*>(contact->GetFixtureB()->GetUserData().pointer);
    if (!a || !b) return;
    bool trigger = contact->GetFixtureA()->IsSensor() || contact->GetFixtureB()->IsSensor();
    module_.pending_.push_back({a->collider, b->collider, trigger});
}

bool PhysicsModule::Filter::ShouldCollide(b2Fixture* fa, b2Fixture* fb) {
    auto* a = reinterpret_cast<ColliderRec*>(fa->GetUserData().pointer);
    auto* b = reinterpret_cast<ColliderRec*>(fb->GetUserData().pointer);
    if (!a || !b) return true;
    // Uses the layer kept in the record, so a new layer counts only once a sync has copied it
    // there.
    return Physics::LayersCollide(a->layer, b->layer);
}

}  // namespace engine
