#pragma once
// Inside engine/physics only: the Bullet world behind a PhysicsWorld.
#include <array>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/physics/BulletRecords.h"
#include "engine/physics/PhysicsWorld.h"

namespace pm {

class Collider;
class Joint;
class Object;
class Rigidbody;

struct PhysicsWorld::Impl {
    explicit Impl(PhysicsWorld& self);
    ~Impl();

    // Components joining and leaving (their OnEnabled / OnDisabled).
    detail::BodyRecord* Add(Rigidbody& body);
    detail::ColliderRecord* Add(Collider& collider);
    detail::JointRecord* Add(Joint& joint);
    void Remove(detail::BodyRecord* record);
    void Remove(detail::ColliderRecord* record);
    void Remove(detail::JointRecord* record);
    void MarkDirty() { dirty = true; }

    // Builds what joined or changed, takes out what left.
    void Flush();
    void Step(float dt);
    // The body's object was put somewhere by game code: the body, its riding triggers and the poses
    // drawing interpolates between all go there at once, with no velocity coming of it.
    void Teleport(detail::BodyRecord& body);

    // A collision object's side of a pair.
    struct Side {
        detail::BodyRecord* body = nullptr;  // the body it is or rides on
        detail::ColliderRecord* collider = nullptr;  // a standalone collider; null for a body's compound
        bool trigger = false;
        bool dynamic = false;
        int layer = 0;
    };
    Side SideOf(const btCollisionObject* object) const;
    bool ShouldPair(const Side& a, const Side& b) const;
    // The collider of a collision object at a compound child index (or the standalone one).
    detail::ColliderRecord* PartAt(const btCollisionObject* object, int childIndex) const;
    bool PassesFilter(const detail::ColliderRecord& part, const QueryFilter& filter) const;
    // Every hit along a ray (or the nearest only), nearest first, added to `hits`.
    void CastRay(glm::vec3 origin, glm::vec3 direction, float maxDistance, const QueryFilter& filter, bool all,
                 std::vector<RaycastHit>& hits);
    void FillHit(RaycastHit& hit, detail::ColliderRecord& part, const btVector3& point, const btVector3& normal,
                 float distance, int triangleIndex) const;

    PhysicsWorld& self;
    btDefaultCollisionConfiguration configuration;
    // Bullet's, with the contact search of a pair of a shape and a mesh skipped in a step where it
    // could find nothing (see NearCallback in PhysicsWorld.cpp).
    struct Dispatcher : btCollisionDispatcher {
        explicit Dispatcher(btCollisionConfiguration* configuration);
        btManifoldArray manifolds;  // scratch, kept between pairs
    };
    Dispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    // Bullet's world with its per-step loops walking only what can move: the static world (hundreds
    // of props, the road, the terrain) keeps its bounds, which change only where game code moves one
    // (UpdateBounds), and takes no part in islands or kinematic bookkeeping.
    struct World : btDiscreteDynamicsWorld {
        World(btDispatcher* dispatcher, btDbvtBroadphase* broadphase, btConstraintSolver* solver,
              btCollisionConfiguration* configuration);
        ~World() override;
        void addCollisionObject(btCollisionObject* object, int group, int mask) override;
        void removeCollisionObject(btCollisionObject* object) override;
        void addRigidBody(btRigidBody* body) override;
        void addRigidBody(btRigidBody* body, int group, int mask) override;
        void removeRigidBody(btRigidBody* body) override;
        void updateAabbs() override;
        void saveKinematicState(btScalar timeStep) override;
        // An object's broadphase bounds from where it is now: use this, not updateSingleAabb.
        void UpdateBounds(btCollisionObject* object);
        // The collision objects that are not static, in the world's array order (Bullet's own loops'
        // order, which islands and the solver's order follow).
        const btAlignedObjectArray<btCollisionObject*>& Movers();
        // The broadphase's ray walk for a short ray (a wheel's cast): each object whose broadphase
        // bounds the ray crosses, by the broadphase's own test, gets to the callback, as in Bullet's
        // tree walk, but found through a grid of the static world, then the movers: the tree of
        // hundreds of props is not walked. Longer rays walk the tree.
        void RayTest(const btVector3& from, const btVector3& to, btBroadphaseRayCallback& callback);

    private:
        // Bullet's bounds update would look at every static object each step and keep it in the
        // broadphase's current stage, so that it never moves to the broadphase's tree of resting
        // objects. A parked static object is taken out of the stage lists instead: it stays in the
        // tree its bounds were first placed in, and the trees (and the pairs' order) come out as
        // Bullet's update leaves them. It goes back into a list before Bullet touches its entry.
        void Park(btCollisionObject* object);
        void Unpark(btCollisionObject* object);

        // The static world's broadphase bounds filed in cells across the ground plane; an object
        // wider than a few cells is kept apart and offered to every ray.
        struct StaticCells {
            static constexpr btScalar kCell = 16;  // m
            static constexpr int kWide = 4;        // cells
            btScalar originX = 0, originZ = 0;
            int columns = 0, rows = 0;
            std::vector<uint32_t> cellStart;  // per cell, into `filed`
            std::vector<uint32_t> filed;      // indices into `objects`
            std::vector<btCollisionObject*> objects, wide;
            std::vector<uint32_t> seen;       // per object, the last ray that offered it
            uint32_t ray = 0;
        };
        void BuildStaticCells();

        btDbvtBroadphase* broadphase_;
        StaticCells cells_;
        bool cellsStale_ = true;
        btAlignedObjectArray<btCollisionObject*> movers_;
        std::vector<btCollisionObject*> unparked_;   // static objects in a stage list
        std::unordered_set<const btCollisionObject*> parked_;
        bool moversStale_ = true;
        bool joinedSinceUpdate_ = true;  // a new object's first bounds go through Bullet's whole update
    };
    World world{&dispatcher, &broadphase, &solver, &configuration};
    struct PairFilter : btOverlapFilterCallback {
        const Impl* impl = nullptr;
        bool needBroadphaseCollision(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) const override;
    } pairFilter;

    std::vector<std::unique_ptr<detail::BodyRecord>> bodies;  // in join order
    std::vector<std::unique_ptr<detail::ColliderRecord>> colliders;
    std::vector<std::unique_ptr<detail::JointRecord>> joints;
    std::unordered_map<const Object*, detail::BodyRecord*> ownerOf;  // see IndexOwners
    std::vector<detail::BodyRecord*> writeOrder;  // parents before children
    std::vector<detail::ColliderRecord*> triggers;  // in the world, in join order
    // Standalone colliders in the world, in join order: riding on a body, and on their own (static
    // world and triggers), whose transforms are watched.
    std::vector<detail::ColliderRecord*> riding, placed;
    uint64_t watchedMovesSeen = ~0ull;  // Transform::WatchedMoves at the last sync
    std::vector<detail::ShapeData> retired;      // replaced shapes, kept until the bodies holding them are rebuilt
    uint64_t nextSerial = 1;
    bool dirty = false;
    std::array<LayerMask, 32> ignoredLayers{};
    glm::vec3 boundsMin{-10000.0f}, boundsMax{10000.0f};

    // Contacts: the pairs touching after the last step, sorted by their colliders' serials.
    struct Pair {
        detail::ColliderRecord* a = nullptr;  // the lower serial
        detail::ColliderRecord* b = nullptr;
        bool trigger = false;
        std::vector<ContactPoint> contacts;  // normals toward a
        glm::vec3 impulseOnA{0.0f};
        glm::vec3 relativeVelocity{0.0f};  // b's velocity relative to a's at the first contact
        float nearest = 0;                 // the smallest separation of its points
        bool operator<(const Pair& o) const { return a->serial != o.a->serial ? a->serial < o.a->serial : b->serial < o.b->serial; }
    };
    std::vector<Pair> touching;
    // Trigger pairs swept through during the last step (fast bodies): checked against the next step.
    std::vector<Pair> swept;
    enum EventKind { kEnter = 0, kStay = 1, kExit = 2 };
    struct Event {
        int kind;
        bool trigger;
        Ref<Collider> a, b;
        Collision forA, forB;
    };
    std::vector<Event> events;
    std::vector<RaycastHit> rayHits;

private:
    void BuildShape(detail::ColliderRecord& record);
    void RebuildBody(detail::BodyRecord& record);
    void BuildJoint(detail::JointRecord& record);
    void RemoveJointConstraint(detail::JointRecord& record);
    // The body an object's first rigid body is, where that body is in this world: Flush looks up every
    // collider's owner among them, and a lookup by component for each collider and each object above it
    // cost more than the rest of a flush.
    void IndexOwners();
    detail::BodyRecord* FindOwner(const Collider& collider) const;
    void SyncFromTransforms();
    void ClampFastBodies();
    void Guard();
    void WritePoses();
    void CollectContacts();
    // Continuous collision: whether the body moved far enough in the last step to have passed
    // through something thin.
    bool MovedPastItsSize(const detail::BodyRecord& body) const;
    void SweepTriggers();
    void AddEvent(int kind, const Pair& pair);
};

}  // namespace pm
