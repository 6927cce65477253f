/*
 * Simulates rigid bodies, colliders and joints with Bullet, keeps them in step with the objects'
 * Transforms, and answers ray, sweep and overlap queries. Components join and leave as records
 * that set `dirty`; Flush turns those records into Bullet shapes, bodies and constraints before
 * the next step or query reads them. A step takes moved Transforms in, lets Bullet advance,
 * corrects what went too fast or astray, writes poses back, and turns contact points into events
 * that DispatchContacts later hands to the hooks. Bullet objects carry a record in their user
 * pointer and its type in their user index, which is how callbacks get back to a collider or body.
 * The world class also replaces Bullet's per-step walks over static objects and its tree walk for
 * short rays.
 */
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include <fmt/format.h>

#include <BulletCollision/CollisionDispatch/btInternalEdgeUtility.h>
#include <BulletCollision/CollisionDispatch/btSimulationIslandManager.h>
#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>
#include <LinearMath/btConvexHullComputer.h>

#include "engine/object/Object.h"
#include "engine/object/Scene.h"
#include "engine/object/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Joint.h"
#include "engine/physics/PhysicsWorldImpl.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/Log.h"

namespace pm {

using detail::BodyRecord;
using detail::Bt;
using detail::ColliderRecord;
using detail::Finite;
using detail::Glm;
using detail::JointRecord;
using detail::MeshGrid;
using detail::Pose;
using detail::WorldPose;

namespace {

// A solid pair starts touching within this gap (the solver already works on points this close) and
// stays touching until its points part past Bullet's contact-breaking distance: a resting body's
// settling does not flicker between exit and enter.
constexpr btScalar kTouchGap = 0.01f;
// With the two gaps, a new pair whose nearest point is 0.015 apart is not reported, while a pair
// already touching stays in touch at the same 0.015 and ends once its points are 0.02 or more
// apart.
constexpr btScalar kPartGap = 0.02f;

// Names the kind for log messages. The return after the switch serves a value outside the enum;
// leaving `default` out lets the compiler warn when a new kind is added and not named here.
const char* KindName(Collider::Kind kind) {
    switch (kind) {
    case Collider::Kind::Box: return "BoxCollider";
    case Collider::Kind::Sphere: return "SphereCollider";
    case Collider::Kind::Capsule: return "CapsuleCollider";
    case Collider::Kind::ConvexHull: return "ConvexHullCollider";
    case Collider::Kind::TriangleMesh: return "TriangleMeshCollider";
    case Collider::Kind::HeightField: return "HeightFieldCollider";
    }
    return "Collider";
}

float Combine(float a, float b, MaterialCombine ma, MaterialCombine mb) {
    // The two sides may ask for different modes; the one with the higher enum value wins, so the
    // result does not depend on which side comes first. For 0.4 and 0.8, Average gives 0.6,
    // Minimum 0.4, Multiply 0.32 and Maximum 0.8.
    switch (std::max(ma, mb)) {
    case MaterialCombine::Average: return (a + b) * 0.5f;
    case MaterialCombine::Minimum: return std::min(a, b);
    case MaterialCombine::Multiply: return a * b;
    case MaterialCombine::Maximum: return std::max(a, b);
    }
    return a;
}

// The collider record of a contact's side: the nearest shape up the wrapper chain that carries one
// (a compound's child, a mesh under its triangle).
const ColliderRecord* RecordOf(const btCollisionObjectWrapper* wrap) {
    // BuildShape stores the record in a shape's user pointer, while the shape Bullet makes for a
    // single triangle has none, so the walk goes from the triangle up to its mesh. Null when no
    // shape in the chain has one.
    for (; wrap; wrap = wrap->m_parent)
        if (auto* record = static_cast<const ColliderRecord*>(wrap->getCollisionShape()->getUserPointer())) return record;
    return nullptr;
}

// A record can be without a collider between Remove and the next Flush; it then gets the default
// material. That one is a static shared object, so the returned reference stays valid.
const PhysicsMaterial& MaterialOf(const ColliderRecord* record, int index) {
    if (!record || !record->collider) return *DefaultPhysicsMaterial();
    return record->collider->MaterialAt(index);
}

// Every new contact point: the two surfaces' friction and bounce, and smooth sliding over the inner
// edges of meshes (a chassis must not catch on the seams between road triangles).
bool OnContactAdded(btManifoldPoint& cp, const btCollisionObjectWrapper* wrap0, int, int index0,
                    const btCollisionObjectWrapper* wrap1, int partId1, int index1) {
    // Bullet calls this for contacts where a side has CF_CUSTOM_MATERIAL_CALLBACK, a flag set in
    // RebuildBody and Flush. The adjustment reads the edge info BuildShape generated for the mesh
    // and may turn the contact normal, so it applies to a triangle on side 1.
    if (wrap1->getCollisionShape()->getShapeType() == TRIANGLE_SHAPE_PROXYTYPE)
        btAdjustInternalEdgeContacts(cp, wrap1, wrap0, partId1, index1);
    const PhysicsMaterial& m0 = MaterialOf(RecordOf(wrap0), index0);
    const PhysicsMaterial& m1 = MaterialOf(RecordOf(wrap1), index1);
    // Friction and bounce each combine by their own mode, so a surface may average its friction
    // while it multiplies its restitution.
    cp.m_combinedFriction = Combine(m0.friction, m1.friction, m0.frictionCombine, m1.frictionCombine);
    cp.m_combinedRestitution = Combine(m0.restitution, m1.restitution, m0.restitutionCombine, m1.restitutionCombine);
    return true;
}

// A standalone mesh or height field: the shapes whose contact search walks triangles.
const ColliderRecord* GroundOf(const btCollisionObject* object) {
    // The user index must be read before the cast: a body's user pointer holds a BodyRecord, not a
    // ColliderRecord. A mesh that is part of a kinematic body sits in that body's compound and so
    // does not count as ground here.
    if (object->getUserIndex() != detail::kColliderObject) return nullptr;
    const auto* record = static_cast<const ColliderRecord*>(object->getUserPointer());
    const bool field = record->data.shape && record->data.shape->getShapeType() == TERRAIN_SHAPE_PROXYTYPE;
    return record->data.meshGrid || field ? record : nullptr;
}

// Whether a height field triangle's bounds may meet the box (the field's frame, Bullet's: centred on
// its bounds). It looks at every height of the cells Bullet's own search would visit for the box, and
// more: when none comes within the box's height range, no triangle there meets the box.
bool AnyFieldTriangleNear(const ColliderRecord& record, const btVector3& lo, const btVector3& hi) {
    // The local scaling set in BuildShape already holds both cell size and object scale, so one
    // multiplication takes a sample index or height to the shape's frame.
    const btVector3& scale = record.data.shape->getLocalScaling();
    const auto& field = static_cast<const HeightFieldCollider&>(*record.collider);
    const int columns = field.Columns(), rows = field.Rows();
    // Turns an interval along one axis into sample indices, with one extra sample on each side.
    // The frame is centred, so index 0 lies at -half cells. With 5 samples 2 apart, half is 2, and
    // the interval -1..1 gives floor(1.5) - 1 = 0 to ceil(2.5) + 1 = 4. An interval from 9 on
    // gives a start of 5, past the last sample, and returns false.
    const auto range = [](btScalar a, btScalar b, btScalar cell, int count, int& from, int& to) {
        const btScalar half = static_cast<btScalar>(count - 1) * btScalar(0.5);
        from = std::max(0, static_cast<int>(std::floor(a / cell + half)) - 1);
        to = std::min(count - 1, static_cast<int>(std::ceil(b / cell + half)) + 1);
        return from <= to;
    };
    int x0, x1, z0, z1;
    if (!range(lo.x(), hi.x(), scale.x(), columns, x0, x1) || !range(lo.z(), hi.z(), scale.z(), rows, z0, z1)) return false;
    // A triangle's bounds lie within its corners' heights.
    btScalar low = BT_LARGE_FLOAT, high = -BT_LARGE_FLOAT;
    for (int z = z0; z <= z1; ++z)
        for (int x = x0; x <= x1; ++x) {
            // The stored heights are the collider's own, while Bullet's frame has the middle of
            // the height range at zero; without the subtraction the comparison with the box would
            // be off by heightMiddle.
            const btScalar y = (record.data.heights[static_cast<size_t>(z) * columns + x] - record.data.heightMiddle) * scale.y();
            low = std::min(low, y);
            high = std::max(high, y);
        }
    // An inexact yes is allowed: a box between a low and a high sample counts as near even if it
    // touches no triangle, which just costs Bullet's normal search. A no has to be right, as the
    // search is then skipped.
    return low <= hi.y() && high >= lo.y();
}

// The caller passes a record that GroundOf accepted, so without a mesh grid it is a height field
// and the cast in AnyFieldTriangleNear holds.
bool AnyTriangleNear(const ColliderRecord& ground, const btVector3& lo, const btVector3& hi) {
    if (ground.data.meshGrid) return ground.data.meshGrid->AnyTriangleNear(lo, hi);
    return AnyFieldTriangleNear(ground, lo, hi);
}

// Rounding between the frames Bullet and this test put a shape in: the test's box is this much wider.
constexpr btScalar kNearSlack = 0.01f;

// Whether a pair of a shape and a mesh (or height field) is clear this step: no contact point held,
// and no triangle's bounds within the ground's margin of the shape's. Bullet's search would then test
// no triangle and change nothing, so it is left out: a bike riding the road on its wheel casts keeps
// its chassis clear of the road and the terrain nearly always, and their tree and grid walks for each
// of its parts cost more than the rest of its contact search.
bool ClearOfMesh(const btBroadphasePair& pair, btManifoldArray& manifolds, const btDispatcherInfo& info) {
    // A pair without an algorithm has not been searched yet, so Bullet must run to create it and
    // its manifolds. Continuous dispatch computes times of impact rather than contacts and is left
    // to Bullet as well.
    if (!pair.m_algorithm || info.m_dispatchFunc != btDispatcherInfo::DISPATCH_DISCRETE) return false;
    const auto* mesh = static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject);
    const auto* other = static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject);
    const ColliderRecord* ground = GroundOf(mesh);
    // The broadphase gives the two proxies in no promised order, so the ground may be on either
    // side. After the swap `mesh` is the ground and `other` the shape that might touch it.
    if (!ground) {
        std::swap(mesh, other);
        ground = GroundOf(mesh);
    }
    // With ground on both sides there is no single moving shape whose bounds could be tested
    // against triangles, so Bullet handles the pair.
    if (!ground || GroundOf(other)) return false;
    // Bullet keeps a search (and its manifold) for each part of a compound whose bounds meet the
    // mesh's, made at its first search and dropped at one where they part: skipped, a search made or
    // dropped later would reorder the manifolds, and with them the solver's work.
    const btCollisionShape* shape = other->getCollisionShape();
    const auto* compound = shape->isCompound() ? static_cast<const btCompoundShape*>(shape) : nullptr;
    const int parts = compound ? compound->getNumChildShapes() : 1;
    // getAllContactManifolds appends, so the scratch array is emptied first. It belongs to the
    // dispatcher and keeps its capacity, which saves an allocation per pair.
    manifolds.resize(0);
    pair.m_algorithm->getAllContactManifolds(manifolds);
    // A compound of three parts with two manifolds has a part whose search does not exist yet or
    // was dropped; Bullet has to run to settle that before any skipping.
    if (manifolds.size() != parts) return false;
    // Held points must be refreshed or dropped by Bullet's search. If the pair were skipped with
    // points left, the solver would go on pushing at places where the shapes no longer meet.
    for (int i = 0; i < manifolds.size(); ++i)
        if (manifolds[i]->getNumContacts() > 0) return false;
    const btTransform& meshFrame = mesh->getWorldTransform();
    // Two tests follow, in two frames: world bounds of part against mesh, to see whether Bullet
    // would drop the part's search, and bounds in the mesh's own frame against its triangles.
    btVector3 meshLo, meshHi, lo, hi;
    mesh->getCollisionShape()->getAabb(meshFrame, meshLo, meshHi);
    // A mesh at the world's origin (a track) has its frame the world's: no transform to its frame.
    const bool meshAtOrigin = meshFrame.getOrigin().isZero() && meshFrame.getBasis() == btMatrix3x3::getIdentity();
    const btTransform toMesh = meshAtOrigin ? btTransform::getIdentity() : meshFrame.inverse();
    // The ground's margin counts as touching distance, so triangles that far beyond the part's
    // bounds must still be found.
    const btScalar reach = mesh->getCollisionShape()->getMargin() + kNearSlack;
    const btVector3 widen(reach, reach, reach);
    for (int i = 0; i < parts; ++i) {
        const btCollisionShape* part = compound ? compound->getChildShape(i) : shape;
        const btTransform frame = compound ? other->getWorldTransform() * compound->getChildTransform(i) : other->getWorldTransform();
        part->getAabb(frame, lo, hi);
        // A part whose bounds have left the mesh's makes Bullet drop its search and manifold. That
        // change has to happen now and not in some later step, so the pair goes to Bullet.
        if (compound && !TestAabbAgainstAabb2(lo, hi, meshLo, meshHi)) return false;
        // With the mesh at the origin the world bounds just taken are already in its frame, and
        // the second computation falls away.
        if (!meshAtOrigin) part->getAabb(toMesh * frame, lo, hi);
        if (AnyTriangleNear(*ground, lo - widen, hi + widen)) return false;
    }
    return true;
}

// The cast holds because this callback is installed by the constructor of Impl::Dispatcher itself.
// A pair found clear gets no narrow phase at all this step.
void NearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher, const btDispatcherInfo& info) {
    if (!ClearOfMesh(pair, static_cast<PhysicsWorld::Impl::Dispatcher&>(dispatcher).manifolds, info))
        btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
}

// The least depth of a shape in any direction, margins in, as its supporting points give it: a
// sphere's or capsule's diameter, a box's least width. 0 for other shapes: no bound known.
btScalar LeastDepth(const btCollisionShape& shape) {
    // RebuildBody keeps the greatest of these over a body's parts as a cheap first test for
    // MovedPastItsSize. A box with half extents 1, 0.4 and 0.2 gives 0.4, a sphere of radius 0.3
    // gives 0.6. Too small a value costs time; too large a value would let a fast body skip its
    // sweep, hence 0 where no bound is known.
    switch (shape.getShapeType()) {
    case SPHERE_SHAPE_PROXYTYPE: return 2 * static_cast<const btSphereShape&>(shape).getRadius();
    case CAPSULE_SHAPE_PROXYTYPE: return 2 * static_cast<const btCapsuleShape&>(shape).getRadius();
    case BOX_SHAPE_PROXYTYPE: {
        const btVector3 half = static_cast<const btBoxShape&>(shape).getHalfExtentsWithMargin();
        return 2 * std::min({half.x(), half.y(), half.z()});
    }
    default: return 0;
    }
}

// The faces of the hull the points span, as outward planes (normal, offset).
std::vector<btVector4> HullPlanes(const std::vector<btVector3>& points) {
    // Expects at least one point, since it takes the address of the first.
    btConvexHullComputer computer;
    std::vector<btVector4> planes;
    // The shrink arguments are 0, so the planes lie on the hull as given, unlike the shrunk
    // vertices the collision shape uses. A negative result means failure; the list stays empty,
    // and EnterPlanes then reports no hit.
    if (computer.compute(&points[0].x(), sizeof(btVector3), static_cast<int>(points.size()), 0, 0) < 0) return planes;
    // The mean of the hull's vertices lies inside it, which gives the reference for turning each
    // normal outward below.
    btVector3 centre(0, 0, 0);
    for (int i = 0; i < computer.vertices.size(); ++i) centre += computer.vertices[i];
    centre /= static_cast<btScalar>(std::max(1, computer.vertices.size()));
    for (int f = 0; f < computer.faces.size(); ++f) {
        // Newell's normal over the face's corners: sound for any convex polygon.
        const btConvexHullComputer::Edge* first = &computer.edges[computer.faces[f]];
        const btConvexHullComputer::Edge* edge = first;
        btVector3 normal(0, 0, 0), corner = computer.vertices[first->getSourceVertex()];
        do {
            const btVector3& a = computer.vertices[edge->getSourceVertex()];
            const btVector3& b = computer.vertices[edge->getTargetVertex()];
            normal += btVector3((a.y() - b.y()) * (a.z() + b.z()), (a.z() - b.z()) * (a.x() + b.x()), (a.x() - b.x()) * (a.y() + b.y()));
            edge = edge->getNextEdgeOfFace();
        } while (edge != first);
        // A face without area has no usable normal, and normalizing it would divide by zero.
        // Leaving it out loses nothing, as its neighbours bound the hull there.
        if (normal.length2() <= SIMD_EPSILON * SIMD_EPSILON) continue;
        normal.normalize();
        // The sign is settled against the centre, so the result does not rest on the winding in
        // which the edges are walked.
        if (normal.dot(corner - centre) < 0) normal = -normal;
        // The offset is the plane's distance from the origin along its normal: for a cube of half
        // size 1 the face at x = 1 becomes (1, 0, 0, 1).
        planes.emplace_back(normal.x(), normal.y(), normal.z(), normal.dot(corner));
    }
    return planes;
}

// Fills `basis` with a rotation whose given column points along `axis` and returns that axis at
// unit length. A joint needs this because Bullet ties its turning axis to a fixed column of the
// constraint frame.
btVector3 BasisColumnFor(const btVector3& axis, int column, btMatrix3x3& basis) {
    // An axis close to zero cannot be normalized and becomes X.
    btVector3 a = axis.fuzzyZero() ? btVector3(1, 0, 0) : axis.normalized();
    btVector3 p, q;
    // Gives p and q at right angles to a and to each other, with q = a x p; the turn a, p, q is
    // what makes the cyclic placing below right-handed. For column 2 the axis is Z, p is X and q
    // is Y.
    btPlaneSpace1(a, p, q);
    // Right-handed: the axis in `column`, the two others after it in turn.
    btVector3 cols[3];
    cols[column] = a;
    cols[(column + 1) % 3] = p;
    cols[(column + 2) % 3] = q;
    // setValue takes its nine numbers row by row, so the columns are passed as all x parts, then
    // all y parts, then all z parts.
    basis.setValue(cols[0].x(), cols[1].x(), cols[2].x(), cols[0].y(), cols[1].y(), cols[2].y(), cols[0].z(),
                   cols[1].z(), cols[2].z());
    return a;
}

// Gathers what Bullet draws into a list of lines instead of drawing it. `out` must be set before
// the first draw call, as drawLine and drawContactPoint write through it unchecked.
struct DebugCollector : btIDebugDraw {
    std::vector<PhysicsWorld::DebugLine>* out = nullptr;
    int mode = DBG_DrawWireframe | DBG_DrawContactPoints | DBG_DrawConstraints | DBG_DrawConstraintLimits;
    void drawLine(const btVector3& from, const btVector3& to, const btVector3& color) override {
        out->push_back({Glm(from), Glm(to), Glm(color)});
    }
    // A contact shows as a line of 0.3 units along its normal, in a fixed yellow in place of the
    // colour Bullet passes.
    void drawContactPoint(const btVector3& point, const btVector3& normal, btScalar, int, const btVector3&) override {
        out->push_back({Glm(point), Glm(point + normal * 0.3f), glm::vec3(1, 0.9f, 0.1f)});
    }
    void reportErrorWarning(const char* warning) override { Log::Error(fmt::format("Physics: {}", warning)); }
    void draw3dText(const btVector3&, const char*) override {}
    void setDebugMode(int m) override { mode = m; }
    int getDebugMode() const override { return mode; }
};

}  // namespace

// Bullet puts a body's origin at its centre of mass, the engine puts an object's at its Transform.
// For an object at (0, 1, 0), unrotated, with its centre of mass at (0, -0.2, 0), the Bullet frame
// lies at (0, 0.8, 0). Without a component the offset is zero.
btTransform BodyRecord::ComFrame(const Pose& object) const {
    const btTransform t = object.Bt();
    return btTransform(t.getBasis(), t * Bt(body ? body->CenterOfMass() : glm::vec3(0)));
}

// Undoes ComFrame: the offset is turned with the body and taken off again, so 0.8 - (-0.2) gives
// back the object's height of 1. Both must use the same offset, or an object would creep a little
// with every step.
Pose BodyRecord::ObjectPose(const btTransform& com) const {
    const glm::quat rotation = Glm(com.getRotation());
    const glm::vec3 offset = body ? body->CenterOfMass() : glm::vec3(0);
    return {Glm(com.getOrigin()) - rotation * offset, rotation};
}

// ---------------------------------------------------------------- world

const std::shared_ptr<const PhysicsMaterial>& DefaultPhysicsMaterial() {
    // Made at first use and shared from then on, so references to it, such as MaterialOf's, hold
    // for the rest of the program.
    static const auto material = std::make_shared<const PhysicsMaterial>();
    return material;
}

PhysicsWorld::PhysicsWorld(uint64_t sceneId) : sceneId_(sceneId), impl_(std::make_unique<Impl>(*this)) {}
// Defined here because the unique_ptr needs the complete Impl type to delete it.
PhysicsWorld::~PhysicsWorld() = default;

PhysicsWorld::Impl::Dispatcher::Dispatcher(btCollisionConfiguration* configuration) : btCollisionDispatcher(configuration) {
    // From here on the narrow phase of every overlapping pair this dispatcher handles starts in
    // NearCallback, which decides whether Bullet's default runs.
    setNearCallback(NearCallback);
}

namespace {

// Kinematic objects are not static in this sense: they can move, so they count among the movers.
bool IsStatic(const btCollisionObject* object) { return object->getCollisionFlags() & btCollisionObject::CF_STATIC_OBJECT; }

// Bullet's island bookkeeping (its own steps, in its order) over the world's movers alone. A static
// object takes no island and shares the solver's fixed body: it gets the tags Bullet would give it
// once, when it joins, and nothing in a step changes them.
struct MoverIslands : btSimulationIslandManager {
    // Must be set before Bullet first asks for islands; World's constructor does so right after
    // creating the manager.
    PhysicsWorld::Impl::World* world = nullptr;

    // Gives each dynamic mover a running number as its first island, then joins the numbers of
    // objects that touch. storeIslandActivationState must walk the same list with the same test,
    // because it finds an object's number by counting again.
    void updateActivationState(btCollisionWorld* collisionWorld, btDispatcher* dispatcher) override {
        const auto& movers = world->Movers();
        int index = 0;
        for (int i = 0; i < movers.size(); ++i) {
            btCollisionObject* o = movers[i];
            if (!o->isStaticOrKinematicObject()) o->setIslandTag(index++);
            o->setCompanionId(-1);
            o->setHitFraction(1);
        }
        // The union-find gets exactly as many elements as there are dynamic movers. Statics and
        // kinematics have none, so an island does not spread through the floor that two stacks
        // share.
        initUnionFind(index);
        findUnions(dispatcher, collisionWorld);
    }
    void storeIslandActivationState(btCollisionWorld*) override {
        const auto& movers = world->Movers();
        int index = 0;
        for (int i = 0; i < movers.size(); ++i) {
            btCollisionObject* o = movers[i];
            if (!o->isStaticOrKinematicObject()) {
                // The root of the set becomes the tag, so objects that touch, directly or through
                // others, end with the same island.
                o->setIslandTag(getUnionFind().find(index));
                // Bullet later uses m_sz to get from an element back to its object, as an index
                // into the world's full object list. The loop index would be wrong here, because
                // the movers are a shorter list with other positions.
                getUnionFind().getElement(index).m_sz = o->getWorldArrayIndex();
                o->setCompanionId(-1);
                ++index;
            } else {
                // Kinematic movers take no island; -1 and -2 are the values Bullet itself uses for
                // such objects.
                o->setIslandTag(-1);
                o->setCompanionId(-2);
            }
        }
    }
};

}  // namespace

PhysicsWorld::Impl::World::World(btDispatcher* dispatcher, btDbvtBroadphase* broadphase, btConstraintSolver* solver,
                                 btCollisionConfiguration* configuration)
    : btDiscreteDynamicsWorld(dispatcher, broadphase, solver, configuration), broadphase_(broadphase) {
    // The base constructor has already made an island manager in memory from Bullet's aligned
    // allocator, so it is destroyed by hand and given back to that allocator.
    if (m_ownsIslandManager) {
        m_islandManager->~btSimulationIslandManager();
        btAlignedFree(m_islandManager);
    }
    // Allocated the way Bullet would, because the base destructor, told by m_ownsIslandManager
    // that the world owns it, calls the destructor and then btAlignedFree. A plain `new` would not
    // match that.
    auto* islands = new (btAlignedAlloc(sizeof(MoverIslands), 16)) MoverIslands;
    islands->world = this;
    m_islandManager = islands;
    m_ownsIslandManager = true;
}

// Parked proxies are in none of the broadphase's lists. They are linked back in before the base
// class removes objects, since removing a proxy unlinks it from its list. Unpark erases the entry
// from parked_, so the loop ends.
PhysicsWorld::Impl::World::~World() {
    // Bullet's own clean-up takes out what is still in the world.
    while (!parked_.empty()) Unpark(const_cast<btCollisionObject*>(*parked_.begin()));
}

// After a join the mover list, the bounds and the static cells are all out of date; the flags have
// each rebuilt when it is next needed.
void PhysicsWorld::Impl::World::addCollisionObject(btCollisionObject* object, int group, int mask) {
    btDiscreteDynamicsWorld::addCollisionObject(object, group, mask);
    moversStale_ = joinedSinceUpdate_ = cellsStale_ = true;
}

void PhysicsWorld::Impl::World::removeCollisionObject(btCollisionObject* object) {
    // Unpark comes first for two reasons: the broadphase can take out a proxy only from a list it
    // is in, and unparking a static object adds it to unparked_, from which the next line must
    // then erase it. In the other order a pointer to a removed object would stay behind.
    Unpark(object);
    std::erase(unparked_, object);
    btDiscreteDynamicsWorld::removeCollisionObject(object);
    moversStale_ = cellsStale_ = true;
}

void PhysicsWorld::Impl::World::addRigidBody(btRigidBody* body) {
    btDiscreteDynamicsWorld::addRigidBody(body);
    moversStale_ = joinedSinceUpdate_ = true;
}

void PhysicsWorld::Impl::World::addRigidBody(btRigidBody* body, int group, int mask) {
    btDiscreteDynamicsWorld::addRigidBody(body, group, mask);
    moversStale_ = joinedSinceUpdate_ = true;
}

// The same order as in removeCollisionObject. The cells stay valid: they hold static objects, and
// RebuildBody clears the static flag from a body before it joins.
void PhysicsWorld::Impl::World::removeRigidBody(btRigidBody* body) {
    Unpark(body);
    std::erase(unparked_, body);
    btDiscreteDynamicsWorld::removeRigidBody(body);
    moversStale_ = true;
}

// Rebuilds the list when an object has joined or left, and otherwise returns it as it stands. It
// keeps the order of the world's own array, which keeps the numbering of islands repeatable. The
// reference is good until the next join or removal.
const btAlignedObjectArray<btCollisionObject*>& PhysicsWorld::Impl::World::Movers() {
    if (!moversStale_) return movers_;
    moversStale_ = false;
    movers_.resize(0);
    for (int i = 0; i < m_collisionObjects.size(); ++i) {
        btCollisionObject* o = m_collisionObjects[i];
        if (!IsStatic(o)) {
            movers_.push_back(o);
            continue;
        }
        // The tags Bullet would write at every step for a static object, written once per rebuild
        // of the list, as MoverIslands does not visit statics.
        o->setIslandTag(-1);
        o->setCompanionId(-2);
        o->setHitFraction(1);
    }
    return movers_;
}

// Takes a static object's proxy out of the broadphase's stage list. Bullet moves a proxy that sits
// in a stage list without updates over to its second tree; one updated every step stays where it
// is. Out of the list, the proxy keeps its place without being updated.
void PhysicsWorld::Impl::World::Park(btCollisionObject* object) {
    auto* proxy = static_cast<btDbvtProxy*>(object->getBroadphaseHandle());
    // Nothing is done for an object without a proxy, for one already in the second tree (stage
    // STAGECOUNT), or for one already parked. The insert stands last so that the set takes in an
    // object only when its proxy is really unlinked below.
    if (!proxy || proxy->stage >= btDbvtBroadphase::STAGECOUNT || !parked_.insert(object).second) return;
    // Out of its stage's list, a doubly linked one whose head the broadphase holds.
    if (proxy->links[0])
        proxy->links[0]->links[1] = proxy->links[1];
    else
        broadphase_->m_stageRoots[proxy->stage] = proxy->links[1];
    if (proxy->links[1]) proxy->links[1]->links[0] = proxy->links[0];
    // Cleared so that no stale neighbours are left in the proxy while it is in no list.
    proxy->links[0] = proxy->links[1] = nullptr;
}

// Puts the proxy back at the head of the list of the stage it had when parked. Does nothing for an
// object that is not parked, so callers need not ask first.
void PhysicsWorld::Impl::World::Unpark(btCollisionObject* object) {
    if (parked_.erase(object) == 0) return;
    auto* proxy = static_cast<btDbvtProxy*>(object->getBroadphaseHandle());
    btDbvtProxy*& head = broadphase_->m_stageRoots[proxy->stage];
    proxy->links[0] = nullptr;
    proxy->links[1] = head;
    if (head) head->links[0] = proxy;
    head = proxy;
    // Noted so that updateAabbs can park it again at a later step; without this a static object
    // moved once would be handled by the stage lists from then on.
    if (IsStatic(object)) unparked_.push_back(object);
}

// For an object whose transform was set from outside a step. Unparking must come before the
// update: setting new bounds unlinks the proxy from its stage list, which for a parked one would
// damage the list's head.
void PhysicsWorld::Impl::World::UpdateBounds(btCollisionObject* object) {
    Unpark(object);
    updateSingleAabb(object);
    if (IsStatic(object)) cellsStale_ = true;
}

void PhysicsWorld::Impl::World::updateAabbs() {
    // The step after a join updates every active object once, statics included, and queues the
    // statics. They are parked by the next call that finds nothing new, so their first bounds have
    // been set by then.
    if (joinedSinceUpdate_) {
        // Each object's first bounds (and any widening they take) as Bullet's update gives them.
        joinedSinceUpdate_ = false;
        cellsStale_ = true;
        // Cleared because the loop queues the active statics afresh; Unpark adds some of them as
        // well, and Park ignores a second entry for the same object.
        unparked_.clear();
        for (int i = 0; i < m_collisionObjects.size(); ++i) {
            btCollisionObject* o = m_collisionObjects[i];
            if (!o->isActive()) continue;
            Unpark(o);
            updateSingleAabb(o);
            if (IsStatic(o)) unparked_.push_back(o);
        }
        return;
    }
    // The usual step: movers get fresh bounds, sleeping ones keep theirs, and no static object is
    // visited except those waiting to be parked.
    const auto& movers = Movers();
    for (int i = 0; i < movers.size(); ++i)
        if (movers[i]->isActive()) updateSingleAabb(movers[i]);
    for (btCollisionObject* o : unparked_)
        if (o->getBroadphaseHandle() && o->isActive()) Park(o);
    unparked_.clear();
}

namespace {

// Reads the volume in the tree's leaf, which may be wider than the object's exact bounds because
// of the velocity prediction. The broadphase's own ray walk tests the same volume. The object must
// have a broadphase proxy.
const btDbvtVolume& BroadphaseBounds(const btCollisionObject* object) {
    return static_cast<const btDbvtProxy*>(object->getBroadphaseHandle())->leaf->volume;
}

}  // namespace

// Files static objects in a flat grid over X and Z, by counting first and placing second, so that
// a cell's objects lie side by side in one array. RayTest calls it when the cells are stale.
void PhysicsWorld::Impl::World::BuildStaticCells() {
    cellsStale_ = false;
    StaticCells& g = cells_;
    g.objects.clear();
    g.wide.clear();
    // Starts inverted, so the first object sets both ends. Y stays out of it: the grid has no
    // layers, and height is checked later against each object's bounds.
    btVector3 lo(BT_LARGE_FLOAT, 0, BT_LARGE_FLOAT), hi(-BT_LARGE_FLOAT, 0, -BT_LARGE_FLOAT);
    for (int i = 0; i < m_collisionObjects.size(); ++i) {
        btCollisionObject* o = m_collisionObjects[i];
        if (!IsStatic(o) || !o->getBroadphaseHandle()) continue;
        const btDbvtVolume& v = BroadphaseBounds(o);
        // Anything wider than kWide cells would be filed in a great many of them. It goes to a
        // list that is offered to every short ray instead.
        const btScalar width = std::max(v.Maxs().x() - v.Mins().x(), v.Maxs().z() - v.Mins().z());
        if (width > StaticCells::kWide * StaticCells::kCell) {
            g.wide.push_back(o);
            continue;
        }
        g.objects.push_back(o);
        lo.setMin(v.Mins());
        hi.setMax(v.Maxs());
    }
    // One stamp per filed object, holding the number of the last ray that was offered it; the
    // count of rays starts again with the new grid.
    g.seen.assign(g.objects.size(), 0);
    g.ray = 0;
    g.originX = lo.x();
    g.originZ = lo.z();
    // The extra column takes in the far edge: a spread of 2.5 cells gives columns 0 to 2, and a
    // spread of exactly 2 cells also needs column 2 for bounds that end on the line. Without
    // objects the counts are 0 and the origins hold no usable value, which is why RayTest asks for
    // objects first.
    g.columns = g.objects.empty() ? 0 : static_cast<int>((hi.x() - lo.x()) / StaticCells::kCell) + 1;
    g.rows = g.objects.empty() ? 0 : static_cast<int>((hi.z() - lo.z()) / StaticCells::kCell) + 1;
    const auto cellsOf = [&g](const btDbvtVolume& v, int& c0, int& c1, int& r0, int& r1) {
        c0 = static_cast<int>((v.Mins().x() - g.originX) / StaticCells::kCell);
        c1 = static_cast<int>((v.Maxs().x() - g.originX) / StaticCells::kCell);
        r0 = static_cast<int>((v.Mins().z() - g.originZ) / StaticCells::kCell);
        r1 = static_cast<int>((v.Maxs().z() - g.originZ) / StaticCells::kCell);
    };
    // One entry more than there are cells, so that the end of a cell's range can be read as the
    // start of the next, even for the last cell.
    g.cellStart.assign(static_cast<size_t>(g.columns) * g.rows + 1, 0);
    int c0, c1, r0, r1;
    for (const btCollisionObject* o : g.objects) {
        cellsOf(BroadphaseBounds(o), c0, c1, r0, r1);
        // Counts each object into the entry after its cell, so that the sum below turns counts
        // into starts. Counts of 2, 0 and 1 stand as 0, 2, 0, 1 and become 0, 2, 2, 3: cell 0
        // holds places 0 and 1, cell 1 none, cell 2 place 2.
        for (int r = r0; r <= r1; ++r)
            for (int c = c0; c <= c1; ++c) ++g.cellStart[static_cast<size_t>(r) * g.columns + c + 1];
    }
    for (size_t k = 1; k < g.cellStart.size(); ++k) g.cellStart[k] += g.cellStart[k - 1];
    g.filed.assign(g.cellStart.back(), 0);
    // A write position per cell, copied so that cellStart itself stays untouched while the cells
    // fill.
    std::vector<uint32_t> next(g.cellStart.begin(), g.cellStart.end() - 1);
    // Must visit the same cells as the counting pass, or an index would land in a neighbour's
    // range. Going through the objects in order also keeps each cell's contents in a repeatable
    // order.
    for (uint32_t i = 0; i < g.objects.size(); ++i) {
        cellsOf(BroadphaseBounds(g.objects[i]), c0, c1, r0, r1);
        for (int r = r0; r <= r1; ++r)
            for (int c = c0; c <= c1; ++c) g.filed[next[static_cast<size_t>(r) * g.columns + c]++] = i;
    }
}

// Offers the callback each object whose broadphase bounds the ray crosses, as the broadphase's own
// ray test would, though not in the same order. The callback's inverse direction, signs and length
// must be filled in already; RayCaster does that in its constructor.
void PhysicsWorld::Impl::World::RayTest(const btVector3& from, const btVector3& to, btBroadphaseRayCallback& callback) {
    const btScalar reach = 2 * StaticCells::kCell;
    // Only the horizontal run counts, so a ray straight down may be of any length. Up to two cells
    // of run touch at most three columns and three rows, for instance from 0.5 to 2.5 cells:
    // columns 0, 1 and 2. Longer rays would visit too many cells and take the tree.
    if (std::abs(to.x() - from.x()) > reach || std::abs(to.z() - from.z()) > reach) {
        broadphase_->rayTest(from, to, callback);
        return;
    }
    if (cellsStale_) BuildStaticCells();
    const auto offer = [&](btCollisionObject* o) {
        const btDbvtVolume& v = BroadphaseBounds(o);
        const btVector3 bounds[2] = {v.Mins(), v.Maxs()};
        // The lower limit 0 and the ray's full length bound the slab test, so objects behind the
        // start or past the end are not offered.
        btScalar tmin = 1, lambdaMin = 0;
        if (btRayAabb2(from, callback.m_rayDirectionInverse, callback.m_signs, bounds, tmin, lambdaMin, callback.m_lambda_max))
            callback.process(o->getBroadphaseHandle());
    };
    StaticCells& g = cells_;
    if (!g.objects.empty()) {
        if (++g.ray == 0) {  // the stamps wrapped: start them again
            std::fill(g.seen.begin(), g.seen.end(), 0);
            g.ray = 1;
        }
        // A ray outside the grid is drawn to its border cells. That costs a few extra bounds tests
        // but gives no false hit, as `offer` still checks the object's real bounds. There is at
        // least one column and one row here, because the grid holds an object.
        const auto clampCell = [](btScalar at, btScalar origin, int count) {
            return std::clamp(static_cast<int>(std::floor((at - origin) / StaticCells::kCell)), 0, count - 1);
        };
        const int c0 = clampCell(std::min(from.x(), to.x()), g.originX, g.columns);
        const int c1 = clampCell(std::max(from.x(), to.x()), g.originX, g.columns);
        const int r0 = clampCell(std::min(from.z(), to.z()), g.originZ, g.rows);
        const int r1 = clampCell(std::max(from.z(), to.z()), g.originZ, g.rows);
        for (int r = r0; r <= r1; ++r)
            for (int c = c0; c <= c1; ++c) {
                const size_t cell = static_cast<size_t>(r) * g.columns + c;
                for (uint32_t k = g.cellStart[cell]; k < g.cellStart[cell + 1]; ++k) {
                    const uint32_t i = g.filed[k];
                    // An object that reaches over several cells is filed in each of them; the
                    // stamp lets it through once per ray, or RaycastAll would list it more than
                    // once.
                    if (g.seen[i] == g.ray) continue;
                    g.seen[i] = g.ray;
                    offer(g.objects[i]);
                }
            }
    }
    for (btCollisionObject* o : g.wide) offer(o);
    // Movers are not filed in cells, as their bounds change from step to step; each is tested
    // directly.
    const auto& movers = Movers();
    for (int i = 0; i < movers.size(); ++i) offer(movers[i]);
}

// Bullet derives a kinematic body's velocity from its move since the last step here. Static
// objects have no such move, so walking the movers is enough; upcast gives null for triggers,
// which are plain collision objects.
void PhysicsWorld::Impl::World::saveKinematicState(btScalar timeStep) {
    const auto& movers = Movers();
    for (int i = 0; i < movers.size(); ++i)
        if (btRigidBody* body = btRigidBody::upcast(movers[i]);
            body && body->getActivationState() != ISLAND_SLEEPING && body->isKinematicObject())
            body->saveKinematicState(timeStep);
}

PhysicsWorld::Impl::Impl(PhysicsWorld& owner) : self(owner) {
    // This hook is one global variable for all Bullet worlds in the process. Every Impl sets the
    // same function, which keeps no state of its own, so several worlds can live side by side.
    gContactAddedCallback = OnContactAdded;
    // The filter holds a plain pointer back to this object, so an Impl must stay at its address
    // for as long as its world exists.
    pairFilter.impl = this;
    world.getPairCache()->setOverlapFilterCallback(&pairFilter);
    world.setGravity(Bt(self.gravity_));
    // A moving body's broadphase bounds are widened ahead of it by its own half size, so that a
    // rider is not taken out of the broadphase tree and put back every step.
    broadphase.setVelocityPrediction(1);
    // Penetration is always resolved apart from the velocities: a landing does not bounce back up.
    world.getSolverInfo().m_splitImpulse = true;
    // Bullet counts penetration as a negative distance and uses the split impulse where that is at
    // or below this threshold. At 0 this takes in every overlap; the default of -0.04 would leave
    // shallower ones to the velocities.
    world.getSolverInfo().m_splitImpulsePenetrationThreshold = 0;
}

PhysicsWorld::Impl::~Impl() {
    // Constraints go before the bodies they refer to, and bodies and colliders leave the world
    // while their records and shapes still exist.
    for (auto& j : joints) RemoveJointConstraint(*j);
    for (auto& b : bodies)
        if (b->inWorld) world.removeRigidBody(b->rb.get());
    for (auto& c : colliders)
        if (c->inWorld) world.removeCollisionObject(c->object.get());
    // Components that outlive the world (an engine shut down without hooks) must not reach it.
    for (auto& b : bodies)
        if (b->body) b->body->record_ = nullptr;
    for (auto& c : colliders)
        if (c->collider) c->collider->record_ = nullptr;
    for (auto& j : joints)
        if (j->joint) j->joint->record_ = nullptr;
}

// Returns true when the vector was refused, so that callers can write `if (Refuse(...)) return;`
// and keep the value they had.
bool PhysicsWorld::Refuse(const char* what, glm::vec3 v) const {
    if (Finite(v)) return false;
    Log::Error(fmt::format("Physics world: {} refused ({}, {}, {}): it must be finite.", what, v.x, v.y, v.z));
    return true;
}

void PhysicsWorld::SetGravity(glm::vec3 g) {
    if (Refuse("gravity", g)) return;
    gravity_ = g;
    impl_->world.setGravity(Bt(g));
    // Bullet's own setGravity passes over sleeping bodies. Each body that uses gravity is given
    // the new value here and woken, or a sleeper would lie still under the old pull. A record that
    // has no btRigidBody yet gets gravity_ when RebuildBody makes one.
    for (auto& b : impl_->bodies)
        if (b->rb && b->body && b->body->UseGravity()) {
            b->rb->setGravity(Bt(g));
            b->rb->activate(true);
        }
}

// The box outside which Guard puts a body back; its diagonal is also the length of a ray or shape
// cast with infinite distance. Refused values leave the former bounds in force.
void PhysicsWorld::SetBounds(glm::vec3 min, glm::vec3 max) {
    if (Refuse("bounds", min) || Refuse("bounds", max)) return;
    if (min.x >= max.x || min.y >= max.y || min.z >= max.z) {
        Log::Error("Physics world: bounds refused: each minimum must be below its maximum.");
        return;
    }
    impl_->boundsMin = min;
    impl_->boundsMax = max;
}

void PhysicsWorld::IgnoreLayerCollision(int a, int b, bool ignore) {
    if (a < 0 || a > 31 || b < 0 || b > 31) {
        Log::Error(fmt::format("Physics world: layers {} and {} refused: layers are 0..31.", a, b));
        return;
    }
    // Written in both directions, so a lookup with the layers in either order gives the same
    // answer: ignoring 3 and 5 sets bit 5 in entry 3 and bit 3 in entry 5.
    auto set = [&](int x, int y) {
        if (ignore)
            impl_->ignoredLayers[x] |= LayerBit(y);
        else
            impl_->ignoredLayers[x] &= ~LayerBit(y);
    };
    set(a, b);
    set(b, a);
}

bool PhysicsWorld::LayerCollisionIgnored(int a, int b) const {
    return a >= 0 && a < 32 && (impl_->ignoredLayers[a] & LayerBit(b)) != 0;
}

// Counts records that still have a component. Those whose component has left stay in the list
// until the next Flush and must not be counted.
size_t PhysicsWorld::BodyCount() const {
    return std::count_if(impl_->bodies.begin(), impl_->bodies.end(), [](auto& b) { return b->body != nullptr; });
}

size_t PhysicsWorld::ColliderCount() const {
    return std::count_if(impl_->colliders.begin(), impl_->colliders.end(), [](auto& c) { return c->collider != nullptr; });
}

bool PhysicsWorld::Empty() const { return BodyCount() == 0 && ColliderCount() == 0 && impl_->joints.empty(); }

void PhysicsWorld::HandOverStrays() {
    auto stray = [this](const Component* c) { return c && c->GetObject().GetScene().Id() != sceneId_; };
    // Gathered first and moved afterwards, because leaving and joining go through the hooks, which
    // may change the record lists being walked.
    std::vector<Behaviour*> leaving;
    for (auto& b : impl_->bodies)
        if (stray(b->body)) leaving.push_back(b->body);
    for (auto& c : impl_->colliders)
        if (stray(c->collider)) leaving.push_back(c->collider);
    for (auto& j : impl_->joints)
        if (stray(j->joint)) leaving.push_back(j->joint);
    for (Behaviour* b : leaving) {
        // Leaving and joining as if disabled and enabled: OnEnabled finds the world of its scene.
        if (auto* body = dynamic_cast<Rigidbody*>(b)) {
            body->OnDisabled();
            body->OnEnabled();
        } else if (auto* collider = dynamic_cast<Collider*>(b)) {
            collider->OnDisabled();
            collider->OnEnabled();
        } else if (auto* joint = dynamic_cast<Joint*>(b)) {
            joint->OnDisabled();
            joint->OnEnabled();
        }
    }
}

void PhysicsWorld::Step(float dt) {
    impl_->Step(dt);
    // Counted once the step is complete, so the number tells how many steps have finished.
    ++steps_;
}

uint64_t PhysicsWorld::Checksum() {
    // Flushes first, so that bodies which have joined or left since the last step are reflected in
    // the hash.
    impl_->Flush();
    uint64_t hash = 1469598103934665603ull;  // FNV-1a over the exact bits
    // Hashes a float's four bytes, lowest first whatever the machine's byte order. Two values that
    // differ in the last bit, or 0 and -0, give different sums.
    auto mix = [&](float v) {
        uint32_t bits;
        std::memcpy(&bits, &v, sizeof bits);
        for (int i = 0; i < 4; ++i) {
            hash ^= (bits >> (8 * i)) & 0xFFu;
            hash *= 1099511628211ull;
        }
    };
    auto mixVector = [&](const btVector3& v) { mix(v.x()), mix(v.y()), mix(v.z()); };
    // Bodies go in by the order they joined, so two runs match only if their bodies joined in the
    // same order too.
    for (auto& b : impl_->bodies) {
        if (!b->body || !b->inWorld) continue;
        const btTransform& t = b->rb->getWorldTransform();
        mixVector(t.getOrigin());
        const btQuaternion q = t.getRotation();
        mix(q.x()), mix(q.y()), mix(q.z()), mix(q.w());
        mixVector(b->rb->getLinearVelocity());
        mixVector(b->rb->getAngularVelocity());
    }
    return hash;
}

// ---------------------------------------------------------------- joining and leaving

BodyRecord* PhysicsWorld::Impl::Add(Rigidbody& body) {
    // A join just makes a record; Bullet hears of it at the next Flush. The record is held by
    // unique_ptr, so the returned pointer stays valid while the vector grows. The serial comes
    // from one counter shared by bodies, colliders and joints.
    auto record = std::make_unique<BodyRecord>();
    record->body = &body;
    record->world = &self;
    record->serial = nextSerial++;
    BodyRecord* raw = record.get();
    bodies.push_back(std::move(record));
    dirty = true;
    return raw;
}

ColliderRecord* PhysicsWorld::Impl::Add(Collider& collider) {
    auto record = std::make_unique<ColliderRecord>();
    record->collider = &collider;
    record->world = &self;
    // The serial decides which collider of a touching pair is `a`, and the order of Overlap's
    // results.
    record->serial = nextSerial++;
    ColliderRecord* raw = record.get();
    colliders.push_back(std::move(record));
    dirty = true;
    return raw;
}

JointRecord* PhysicsWorld::Impl::Add(Joint& joint) {
    auto record = std::make_unique<JointRecord>();
    record->joint = &joint;
    record->world = &self;
    record->serial = nextSerial++;
    JointRecord* raw = record.get();
    joints.push_back(std::move(record));
    dirty = true;
    return raw;
}

// Cuts the link to the component and leaves the record in place, since Bullet objects, joints and
// collider records may still point at it. Flush undoes those links and then frees it. The same
// holds for the two overloads below.
void PhysicsWorld::Impl::Remove(BodyRecord* record) {
    record->body = nullptr;
    dirty = true;
}

void PhysicsWorld::Impl::Remove(ColliderRecord* record) {
    record->collider = nullptr;
    dirty = true;
}

void PhysicsWorld::Impl::Remove(JointRecord* record) {
    record->joint = nullptr;
    dirty = true;
}

// Maps an object to its body's record. When an object has several Rigidbody components, the one
// GetComponent returns is the owner, so colliders do not get split between them.
void PhysicsWorld::Impl::IndexOwners() {
    ownerOf.clear();
    for (const auto& b : bodies)
        if (b->body && b->body->GetObject().GetComponent<Rigidbody>() == b->body) ownerOf.emplace(&b->body->GetObject(), b.get());
}

// Walks from the collider's own object to the root, so the nearest body wins: a wheel with its own
// body under a chassis owns its colliders itself. Depends on IndexOwners having run in the same
// Flush. Null means the collider stands alone.
BodyRecord* PhysicsWorld::Impl::FindOwner(const Collider& collider) const {
    if (ownerOf.empty()) return nullptr;
    for (const Transform* t = &collider.GetTransform(); t; t = t->Parent())
        if (const auto found = ownerOf.find(&t->GetObject()); found != ownerOf.end()) return found->second;
    return nullptr;
}

// ---------------------------------------------------------------- building

void PhysicsWorld::Impl::BuildShape(ColliderRecord& r) {
    // Builds the Bullet shape for one collider, with the object's scale worked into the sizes,
    // since Bullet's transforms carry rotation and position alone. Every input that fails a check
    // returns through `refuse` and leaves the record marked as failed.
    const Collider& c = *r.collider;
    const Object& object = c.GetObject();
    // A mirrored object has a negative scale; its shapes take the size without the sign.
    const glm::vec3 scale = glm::abs(c.GetTransform().LossyScale());
    // The old shape is kept for now: a body's compound or a joined object may still point at it
    // until Flush has rebuilt them. Flush clears `retired` at its end.
    retired.push_back(std::move(r.data));
    r.data = {};
    // Failed until proven otherwise, so each early return below leaves the right state. shapeDirty
    // is cleared for failures as well, which keeps a bad collider from being rebuilt and logged at
    // every Flush.
    r.failed = true;
    r.shapeDirty = false;
    r.scale = scale;
    auto refuse = [&](const std::string& why) {
        Log::Error(fmt::format("{} on \"{}\" is left out of the physics: {}.", KindName(c.GetKind()), object.Name(), why));
    };
    if (!Finite(scale) || scale.x <= 0 || scale.y <= 0 || scale.z <= 0) return refuse("its object's scale is zero or not finite");
    const glm::vec3 center = c.Center() * scale;
    r.shapeOffset = btTransform(btQuaternion::getIdentity(), Bt(center));

    switch (c.GetKind()) {
    case Collider::Kind::Box: {
        // Size is the full width and Bullet wants half: a size of (2, 1, 4) at scale 1 becomes (1,
        // 0.5, 2).
        const glm::vec3 half = static_cast<const BoxCollider&>(c).Size() * scale * 0.5f;
        if (!Finite(half) || half.x <= 0 || half.y <= 0 || half.z <= 0) return refuse("its size must be above zero and finite");
        r.data.shape = std::make_unique<btBoxShape>(Bt(half));
        break;
    }
    case Collider::Kind::Sphere: {
        // A sphere cannot be stretched, so the largest axis counts: radius 0.5 at scale (1, 2, 1)
        // gives 1.
        const float radius = static_cast<const SphereCollider&>(c).Radius() * std::max({scale.x, scale.y, scale.z});
        if (!Finite(radius) || radius <= 0) return refuse("its radius must be above zero and finite");
        r.data.shape = std::make_unique<btSphereShape>(radius);
        break;
    }
    case Collider::Kind::Capsule: {
        const auto& capsule = static_cast<const CapsuleCollider&>(c);
        const int axis = capsule.Direction();
        // The radius follows the larger of the two scales across the axis, the height the scale
        // along it.
        const float across = std::max(scale[(axis + 1) % 3], scale[(axis + 2) % 3]);
        const float radius = capsule.Radius() * across;
        // Height includes the round ends and so cannot be less than two radii. Bullet wants just
        // the straight part: height 2 with radius 0.5 leaves 1, while height 0.6 is raised to 1
        // and leaves 0, which is a sphere.
        const float height = std::max(capsule.Height() * scale[axis], 2 * radius);
        if (!Finite(radius) || radius <= 0 || !Finite(height)) return refuse("its radius must be above zero and finite");
        const float straight = height - 2 * radius;
        if (axis == 0)
            r.data.shape = std::make_unique<btCapsuleShapeX>(radius, straight);
        else if (axis == 2)
            r.data.shape = std::make_unique<btCapsuleShapeZ>(radius, straight);
        else
            r.data.shape = std::make_unique<btCapsuleShape>(radius, straight);
        break;
    }
    case Collider::Kind::ConvexHull: {
        const auto& points = static_cast<const ConvexHullCollider&>(c).Points();
        if (points.size() < 4) return refuse(fmt::format("its hull has {} points; it needs at least 4", points.size()));
        for (const glm::vec3& p : points)
            if (!Finite(p)) return refuse("a point of its hull is not finite");
        // The points must span a volume: farthest pair, farthest from their line, farthest from that plane.
        glm::vec3 lo = points[0] * scale, hi = lo;
        for (const glm::vec3& p : points) lo = glm::min(lo, p * scale), hi = glm::max(hi, p * scale);
        const float size = glm::length(hi - lo);
        // The tolerance grows with the hull, 0.2 mm for one with a diagonal of 2 m, and has a
        // floor so that tiny hulls are not compared with zero.
        const float eps = std::max(size * 1e-4f, 1e-6f);
        const glm::vec3 a = points[0] * scale;
        glm::vec3 b = a;
        for (const glm::vec3& p : points)
            if (glm::length(p * scale - a) > glm::length(b - a)) b = p * scale;
        glm::vec3 n(0);
        // The length of this cross product is |b - a| times the point's distance from the line
        // through a and b, so the longest one belongs to the point farthest from the line and is
        // normal to the widest plane.
        for (const glm::vec3& p : points) {
            const glm::vec3 cr = glm::cross(b - a, p * scale - a);
            if (glm::length(cr) > glm::length(n)) n = cr;
        }
        // Stays 0 unless that farthest point lies more than eps off the line, in which case n is
        // long enough to normalize. The depth is then the greatest distance of any point from the
        // plane.
        float depth = 0;
        if (glm::length(n) > eps * std::max(glm::length(b - a), eps))
            for (const glm::vec3& p : points) depth = std::max(depth, std::abs(glm::dot(glm::normalize(n), p * scale - a)));
        if (glm::length(b - a) <= eps || depth <= eps) return refuse("its points are degenerate (they lie on one plane, line or point)");
        // Bullet pads a hull with its margin: shrink the hull by as much, so the surface stays where
        // the points put it.
        const glm::vec3 extent = hi - lo;
        // At most 4 cm, and at most a tenth of the thinnest extent, so that shrinking cannot use
        // up a thin hull: one of 2 x 1 x 0.2 gets 0.02.
        const float margin = std::min(0.04f, 0.1f * std::min({extent.x, extent.y, extent.z}));
        std::vector<btVector3> scaled;
        for (const glm::vec3& p : points) scaled.push_back(Bt(p * scale));
        btConvexHullComputer computer;
        auto hull = std::make_unique<btConvexHullShape>();
        // Shrinking can fail or leave too few vertices for a solid. The points are then used as
        // they are with no margin, which keeps the surface in place all the same.
        if (computer.compute(&scaled[0].x(), sizeof(btVector3), static_cast<int>(scaled.size()), margin, 0) >= 0 &&
            computer.vertices.size() >= 4) {
            for (int i = 0; i < computer.vertices.size(); ++i) hull->addPoint(computer.vertices[i], false);
            hull->setMargin(margin);
        } else {
            for (const btVector3& p : scaled) hull->addPoint(p, false);
            hull->setMargin(0);
        }
        // The points were added without updating the bounds each time; this does it once for all
        // of them.
        hull->recalcLocalAabb();
        r.data.shape = std::move(hull);
        // Made from the full-size points: rays test these planes exactly and need no margin.
        r.data.hullPlanes = HullPlanes(scaled);
        break;
    }
    case Collider::Kind::TriangleMesh: {
        const auto& mesh = static_cast<const TriangleMeshCollider&>(c);
        const auto& vertices = mesh.Vertices();
        const auto& indices = mesh.Indices();
        if (indices.empty() || indices.size() % 3 != 0)
            return refuse(fmt::format("its mesh has {} indices; it needs three per triangle", indices.size()));
        for (const glm::vec3& v : vertices)
            if (!Finite(v)) return refuse("a vertex of its mesh is not finite");
        // Bullet and the loops below read vertices by index without a check, so one bad index
        // would read past the array.
        for (uint32_t i : indices)
            if (i >= vertices.size())
                return refuse(fmt::format("its mesh has an index {} past its {} vertices", i, vertices.size()));
        // The cross product is twice a triangle's area. Single flat triangles are tolerated; the
        // mesh is refused when all of them are flat.
        size_t flat = 0;
        for (size_t t = 0; t < indices.size(); t += 3) {
            const glm::vec3 p0 = vertices[indices[t]] * scale, p1 = vertices[indices[t + 1]] * scale,
                            p2 = vertices[indices[t + 2]] * scale;
            if (glm::length(glm::cross(p1 - p0, p2 - p0)) <= 1e-10f) ++flat;
        }
        if (flat == indices.size() / 3) return refuse("its mesh is degenerate (no triangle has an area)");
        if (!mesh.Normals().empty() && mesh.Normals().size() != vertices.size())
            return refuse(fmt::format("its mesh has {} normals for {} vertices", mesh.Normals().size(), vertices.size()));
        // Vertices are stored with the scale applied, so the shape needs no scaling of its own.
        // FillHit has to multiply by part.scale when it goes back to the collider's own vertices.
        r.data.meshVertices.resize(vertices.size() * 3);
        for (size_t i = 0; i < vertices.size(); ++i)
            for (int k = 0; k < 3; ++k) r.data.meshVertices[i * 3 + k] = vertices[i][k] * scale[k];
        r.data.meshIndices.assign(indices.begin(), indices.end());
        // Bullet keeps pointers into meshVertices and meshIndices and copies neither. Both must be
        // at their final size before this line and live as long as the shape, which is why they
        // sit in the same data that `retired` holds on to.
        r.data.meshArray = std::make_unique<btTriangleIndexVertexArray>(
            static_cast<int>(indices.size() / 3), r.data.meshIndices.data(), 3 * static_cast<int>(sizeof(int)),
            static_cast<int>(vertices.size()), r.data.meshVertices.data(), 3 * static_cast<int>(sizeof(btScalar)));
        auto shape = std::make_unique<btBvhTriangleMeshShape>(r.data.meshArray.get(), true);
        // Records how neighbouring triangles meet at each edge, which OnContactAdded's adjustment
        // reads. The shape refers to this map, so it is kept beside the shape.
        r.data.edgeInfo = std::make_unique<btTriangleInfoMap>();
        btGenerateInternalEdgeInfo(shape.get(), r.data.edgeInfo.get());
        // Our own grid over the same triangles; it answers the rays of RayCaster and the nearness
        // test in ClearOfMesh.
        r.data.meshGrid = std::make_unique<MeshGrid>(r.data.meshVertices, r.data.meshIndices);
        r.data.shape = std::move(shape);
        break;
    }
    case Collider::Kind::HeightField: {
        const auto& field = static_cast<const HeightFieldCollider&>(c);
        const int columns = field.Columns(), rows = field.Rows();
        if (columns < 2 || rows < 2) return refuse(fmt::format("its grid is {}x{}; it needs at least 2x2", columns, rows));
        if (field.Heights().size() != static_cast<size_t>(columns) * rows)
            return refuse(fmt::format("it has {} heights for a {}x{} grid", field.Heights().size(), columns, rows));
        const glm::vec2 cell = field.CellSize();
        if (!std::isfinite(cell.x) || !std::isfinite(cell.y) || cell.x <= 0 || cell.y <= 0)
            return refuse("its cell size must be above zero and finite");
        float lo = field.Heights()[0], hi = lo;
        for (float h : field.Heights()) {
            if (!std::isfinite(h)) return refuse("a height is not finite");
            lo = std::min(lo, h), hi = std::max(hi, h);
        }
        if (hi - lo < 1e-3f) hi = lo + 1e-3f;  // Bullet needs a height range
        // Kept in the record because Bullet reads the samples through the pointer it is given, for
        // as long as the shape lives.
        r.data.heights = field.Heights();
        auto shape = std::make_unique<btHeightfieldTerrainShape>(columns, rows, r.data.heights.data(), lo, hi, 1, false);
        // Bullet spaces the samples one unit apart; the scaling brings them to the cell size.
        // Heights are scaled by the object's Y alone.
        shape->setLocalScaling(btVector3(cell.x * scale.x, scale.y, cell.y * scale.z));
        // Bullet centres the grid on its bounds; ours starts at the object's origin.
        const glm::vec3 middle((columns - 1) * cell.x * 0.5f, (lo + hi) * 0.5f, (rows - 1) * cell.y * 0.5f);
        // Replaces the offset set before the switch. A 5 x 5 grid with cells of 2 and heights from
        // 0 to 10 has its middle at (4, 5, 4), so the shape is moved there and its first corner
        // falls on the object's origin.
        r.shapeOffset = btTransform(btQuaternion::getIdentity(), Bt(middle * scale + center));
        r.data.heightMiddle = middle.y;
        r.data.shape = std::move(shape);
        break;
    }
    }
    // Done at the end, with the shape complete: RecordOf finds the collider through this pointer,
    // and clearing `failed` lets Flush use the record.
    r.data.shape->setUserPointer(&r);
    r.failed = false;
}

void PhysicsWorld::Impl::RebuildBody(BodyRecord& r) {
    Rigidbody& body = *r.body;
    const auto oldCompound = std::move(r.compound);  // the body still points at it until it has the new one
    // A body that is already simulated keeps its current velocities through the rebuild. The
    // component's values serve for its first join.
    btVector3 linear = Bt(body.velocity_), angular = Bt(body.angularVelocity_);
    if (r.inWorld) {
        linear = r.rb->getLinearVelocity();
        angular = r.rb->getAngularVelocity();
        // Out of the world while shape, mass and flags change: Bullet sorts a body by them on
        // joining and computes its bounds then.
        world.removeRigidBody(r.rb.get());
        r.inWorld = false;
    }
    const Pose pose = WorldPose(body.GetTransform());
    const btTransform com = r.ComFrame(pose);
    const btTransform comInverse = com.inverse();

    // The solid colliders of this body, in the order of the collider list. A child's index in the
    // compound equals its index in `parts`, and PartAt relies on that to name the part that was
    // hit.
    r.parts.clear();
    for (auto& c : colliders)
        if (c->collider && c->owner == &r && !c->trigger && c->Shape() && !c->failed) r.parts.push_back(c.get());
    r.compound = std::make_unique<btCompoundShape>(true, static_cast<int>(r.parts.size()));
    for (ColliderRecord* part : r.parts) {
        // The part's place relative to the centre of mass: back from that frame, out to the
        // collider's pose, then its shape offset. Sweeps and ray tests use the same value.
        part->local = comInverse * WorldPose(part->collider->GetTransform()).Bt() * part->shapeOffset;
        r.compound->addChildShape(part->local, part->Shape());
    }
    // A body without solid colliders still needs a shape in Bullet, so it gets the shared empty
    // one.
    btCollisionShape* shape = r.parts.empty() ? static_cast<btCollisionShape*>(&r.empty) : r.compound.get();

    btVector3 inertia(0, 0, 0);
    // Bullet takes a mass of 0 to mean that no force moves the body, which is what a kinematic one
    // needs.
    const float mass = body.IsKinematic() ? 0.0f : body.Mass();
    if (!body.IsKinematic()) {
        // A tensor of zero stands for none given, so it is worked out from the parts. Without
        // parts a cube of side 1 serves: m (1 + 1) / 12, so 6 kg gives 1 about each axis.
        if (body.InertiaTensor() != glm::vec3(0))
            inertia = Bt(body.InertiaTensor());
        else if (!r.parts.empty())
            r.compound->calculateLocalInertia(mass, inertia);
        else
            inertia = btVector3(1, 1, 1) * (mass / 6.0f);  // a 1 m cube's
    }
    r.sweepRadius = 0;
    r.leastDepth = 0;
    // The greatest value is the right one: a body passes through something only when its deepest
    // part does.
    for (ColliderRecord* part : r.parts) r.leastDepth = std::max(r.leastDepth, LeastDepth(*part->Shape()));
    if (!r.parts.empty()) {
        btVector3 lo, hi;
        r.compound->getAabb(btTransform::getIdentity(), lo, hi);
        const btVector3 extent = hi - lo;
        // Radius of the probe in ClampFastBodies. It stays under half the thinnest extent, so for
        // bounds of 2 x 1 x 4 it is 0.4 where half the width is 0.5, and a body sliding along the
        // floor does not sweep with its probe on the ground.
        r.sweepRadius = 0.4f * std::min({extent.x(), extent.y(), extent.z()});
    }

    // The btRigidBody is made once and then reused by later rebuilds, so its address holds. No
    // motion state is given; poses are read from and written to the body directly.
    if (!r.rb) {
        btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, inertia);
        r.rb = std::make_unique<btRigidBody>(info);
        r.rb->setUserIndex(detail::kBodyObject);
        r.rb->setUserPointer(&r);
    } else {
        r.rb->setCollisionShape(shape);
        r.rb->setMassProps(mass, inertia);
    }
    btRigidBody& rb = *r.rb;
    // Both flags are cleared first, because setMassProps marks a body of mass 0 as static, and a
    // kinematic one must count as a mover. The material flag makes Bullet call OnContactAdded.
    int flags = rb.getCollisionFlags() & ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
    flags |= btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
    if (body.IsKinematic()) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    rb.setCollisionFlags(flags);
    rb.setCenterOfMassTransform(com);
    // The world-space inertia depends on the rotation just set, so it is worked out again after
    // it.
    rb.updateInertiaTensor();
    const float dt = 1.0f / 120.0f;
    // PhysX's drag (v /= 1 + c·dt each step) in Bullet's damping (v *= (1 - d)^dt).
    auto damping = [dt](float c) { return std::clamp(1.0f - std::pow(1.0f + c * dt, -1.0f / dt), 0.0f, 1.0f); };
    // Bullet multiplies by (1 - d)^dt, which with this d comes to 1 / (1 + c dt). For c = 1 at 120
    // steps a second d is about 0.63, and each step keeps 1 / 1.00833 of the speed. At other step
    // lengths the match is close, not exact.
    rb.setDamping(damping(body.Drag()), damping(body.AngularDrag()));
    const uint8_t lock = body.Constraints();
    // A factor of 0 on an axis keeps impulses and forces from changing the velocity along it.
    rb.setLinearFactor(btVector3(lock & kFreezePositionX ? 0 : 1, lock & kFreezePositionY ? 0 : 1, lock & kFreezePositionZ ? 0 : 1));
    rb.setAngularFactor(btVector3(lock & kFreezeRotationX ? 0 : 1, lock & kFreezeRotationY ? 0 : 1, lock & kFreezeRotationZ ? 0 : 1));
    rb.setSleepingThresholds(body.sleepLinear_, body.sleepAngular_);
    // Group and mask do not decide who meets whom: with a filter callback set, Bullet's pair cache
    // asks the callback, which applies ShouldPair.
    world.addRigidBody(&rb, btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
    // addRigidBody sets the world's gravity on dynamic bodies; ours may not want it.
    rb.setGravity(body.UseGravity() ? Bt(self.gravity_) : btVector3(0, 0, 0));
    if (body.IsKinematic()) {
        // A kinematic body must not fall asleep, since saveKinematicState passes over sleepers and
        // its moves would then give no velocity to what stands on it.
        rb.forceActivationState(DISABLE_DEACTIVATION);
        rb.setLinearVelocity(btVector3(0, 0, 0));
        rb.setAngularVelocity(btVector3(0, 0, 0));
    } else {
        rb.forceActivationState(ACTIVE_TAG);
        rb.setDeactivationTime(0);
        // Multiplied by the factors, so speed the body had along an axis that is now locked does
        // not live on.
        rb.setLinearVelocity(linear * rb.getLinearFactor());
        rb.setAngularVelocity(angular * rb.getAngularFactor());
    }
    r.inWorld = true;
    r.dirty = false;
    // Notes the Transform as it stands, or the next SyncFromTransforms would take this pose for a
    // move by game code and teleport the body.
    r.written.Read(body.GetTransform());
    // The first build has no history to draw from. Later rebuilds keep the two poses, so adding a
    // collider does not make an interpolated body jump on screen.
    if (!r.hasGood) r.previous = r.current = pose;
    r.good = com;
    r.hasGood = true;
    // The body's frame may have moved with its centre of mass, so a sweep from the old start would
    // mean nothing; the next sync sets a new one.
    r.sweepFromSet = false;
    r.hasKinematicTarget = false;
    int depth = 0;
    // The number of ancestors. Flush sorts writeOrder by it, which puts parents before their
    // children.
    for (const Transform* t = body.GetTransform().Parent(); t; t = t->Parent()) ++depth;
    r.depth = depth;
    // Comes last, when the body is in the world and its record is complete.
    body.ReplayPending();
}

// The world has to let go of the constraint before it is deleted, as Bullet holds a plain pointer
// to it. Without a constraint nothing happens.
void PhysicsWorld::Impl::RemoveJointConstraint(JointRecord& j) {
    if (!j.constraint) return;
    world.removeConstraint(j.constraint.get());
    j.constraint.reset();
}

void PhysicsWorld::Impl::BuildJoint(JointRecord& j) {
    Joint& joint = *j.joint;
    const Object& object = joint.GetObject();
    Rigidbody* own = object.GetComponent<Rigidbody>();
    Rigidbody* other = joint.connectedBody.Get();
    // Flush passes over joints marked as failed, so the message is logged once and not at every
    // Flush.
    auto refuse = [&](const std::string& why) {
        Log::Error(fmt::format("Joint on \"{}\" is left out of the physics: {}.", object.Name(), why));
        j.failed = true;
    };
    // The joint needs a body on its own object; one on a parent does not count. It must be in this
    // world already, which is why Flush builds bodies before joints.
    if (!own || !own->record_ || own->record_->world != &self || !own->record_->inWorld)
        return refuse("its object has no rigid body in the world");
    if (other && (!other->record_ || other->record_->world != &self || !other->record_->inWorld))
        return refuse(fmt::format("its connected body \"{}\" is not in the same world", other->GetObject().Name()));
    if (other == own) return refuse("it is connected to its own body");
    if (!Finite(joint.anchor) || !Finite(joint.axis) || glm::length(joint.axis) == 0)
        return refuse("its anchor and axis must be finite and its axis not zero");
    j.a = own->record_;
    // Null ties the joint to the world itself, through Bullet's shared fixed body.
    j.b = other ? other->record_ : nullptr;
    // The frames are taken from the poses at the first build and kept. A rebuild, for instance
    // after a collider changed, then restores the relation the bodies started with and not the one
    // they have at that moment.
    if (!j.framesTaken) {
        const int column = joint.GetKind() == Joint::Kind::Hinge ? 2 : 0;  // Bullet's hinge turns about Z, cone twists about X
        btMatrix3x3 basis;
        BasisColumnFor(Bt(joint.axis), column, basis);
        const glm::vec3 scale = own->GetTransform().LossyScale();
        j.frameA = btTransform(basis, Bt(joint.anchor * scale));
        const btTransform worldFrame = WorldPose(own->GetTransform()).Bt() * j.frameA;
        // The same place and axes as frame A, seen from the other body, so the joint starts
        // without strain. With no other body the world frame itself serves.
        j.frameB = other ? WorldPose(other->GetTransform()).Bt().inverse() * worldFrame : worldFrame;
        j.framesTaken = true;
    }
    // Frames are stored relative to the object, while Bullet wants them relative to the centre of
    // mass. Converting at each build lets the centre of mass change without moving the joint.
    auto toCom = [](const BodyRecord& body, const btTransform& objectFrame) {
        return btTransform(btQuaternion::getIdentity(), Bt(body.body->CenterOfMass())).inverse() * objectFrame;
    };
    btRigidBody& rbA = *j.a->rb;
    btRigidBody& rbB = j.b ? *j.b->rb : btTypedConstraint::getFixedBody();
    const btTransform frameA = toCom(*j.a, j.frameA);
    const btTransform frameB = j.b ? toCom(*j.b, j.frameB) : j.frameB;
    switch (joint.GetKind()) {
    case Joint::Kind::Hinge: {
        auto hinge = std::make_unique<btHingeConstraint>(rbA, rbB, frameA, frameB);
        const auto& h = static_cast<const HingeJoint&>(joint);
        // The components hold degrees, Bullet wants radians. Without limits the hinge turns
        // freely.
        if (h.useLimits) hinge->setLimit(glm::radians(h.minAngle), glm::radians(h.maxAngle));
        j.constraint = std::move(hinge);
        break;
    }
    case Joint::Kind::ConeTwist: {
        auto cone = std::make_unique<btConeTwistConstraint>(rbA, rbB, frameA, frameB);
        const auto& c = static_cast<const ConeTwistJoint&>(joint);
        cone->setLimit(glm::radians(c.swingSpan1), glm::radians(c.swingSpan2), glm::radians(c.twistSpan));
        j.constraint = std::move(cone);
        break;
    }
    case Joint::Kind::Fixed:
        j.constraint = std::make_unique<btFixedConstraint>(rbA, rbB, frameA, frameB);
        break;
    }
    // Bullet's argument says whether to turn collisions between the two bodies off, the opposite
    // of enableCollision, hence the negation.
    world.addConstraint(j.constraint.get(), !joint.enableCollision);
    // A sleeping body would not react to its new joint until something else woke it.
    rbA.activate(true);
    if (j.b) rbB.activate(true);
}

// Brings Bullet in line with the records. The order matters: shapes and owners, then letting
// joints go, bodies, standalone colliders, joints, and at the end freeing what has left. Each
// stage relies on those before it. With nothing changed it returns at once, so queries can call it
// freely.
void PhysicsWorld::Impl::Flush() {
    if (!dirty) return;
    dirty = false;

    // Owners first: a collider belongs to the nearest body above it that is in this world.
    IndexOwners();
    for (auto& c : colliders) {
        // The collider is gone, so its former body must be rebuilt without the part. The record
        // itself stays until the end, when no compound points at its shape any more.
        if (!c->collider) {
            if (c->owner) c->owner->dirty = true;
            continue;
        }
        BodyRecord* owner = FindOwner(*c->collider);
        const bool trigger = c->collider->IsTrigger();
        if (c->shapeDirty) {
            // A trigger is no part of the compound, so a new shape for it does not concern its
            // body. The standalone object leaves the world before its shape is replaced.
            if (c->owner && !c->trigger) c->owner->dirty = true;
            if (c->inWorld) {
                world.removeCollisionObject(c->object.get());
                c->inWorld = false;
            }
            BuildShape(*c);
        }
        // When a collider changes hands both bodies are rebuilt, the one that loses the part and
        // the one that gains it. The standalone object is taken out as well; the pass below puts
        // it back, with fresh flags, if it still stands alone.
        if (owner != c->owner || trigger != c->trigger) {
            if (c->owner) c->owner->dirty = true;
            if (owner) owner->dirty = true;
            if (c->inWorld) {
                world.removeCollisionObject(c->object.get());
                c->inWorld = false;
            }
            c->owner = owner;
            c->trigger = trigger;
        }
        // Rests on the order of Collider::Kind: every kind declared from TriangleMesh on counts as
        // unable to move with a dynamic body. A trigger is exempt, being no part of the compound.
        if (!c->failed && owner && !trigger && (owner->body->IsKinematic() ? false : c->collider->GetKind() >= Collider::Kind::TriangleMesh)) {
            Log::Error(fmt::format("{} on \"{}\" is left out of the physics: a mesh or height field cannot move with a "
                                   "dynamic rigid body; use a convex hull.",
                                   KindName(c->collider->GetKind()), c->collider->GetObject().Name()));
            c->failed = true;
        }
    }
    // Joints let go of bodies about to be rebuilt or gone.
    for (auto& j : joints) {
        // A constraint must go before its body is taken out, rebuilt or freed. Clearing a and b
        // here keeps the joint from pointing at a record that is erased below; the joint is built
        // again further down.
        const bool bodyChanged = (j->a && (!j->a->body || j->a->dirty)) || (j->b && (!j->b->body || j->b->dirty));
        if (!j->joint || bodyChanged) {
            RemoveJointConstraint(*j);
            j->a = j->b = nullptr;
        }
    }
    for (auto& b : bodies) {
        if (!b->body) {
            // Gone from Bullet now, while the record stays until joints and colliders have let go
            // of it.
            if (b->inWorld) world.removeRigidBody(b->rb.get());
            b->inWorld = false;
            continue;
        }
        if (b->dirty) RebuildBody(*b);
    }
    for (auto& c : colliders) {
        if (!c->collider || c->failed || !c->Shape()) continue;
        // What is not a solid part of a body gets a collision object of its own: triggers, with or
        // without a body, and solid colliders with no body above them.
        const bool standalone = c->trigger || !c->owner;
        if (!standalone || c->inWorld) continue;
        if (!c->object) {
            c->object = std::make_unique<btCollisionObject>();
            c->object->setUserIndex(detail::kColliderObject);
            c->object->setUserPointer(c.get());
        }
        btCollisionObject& o = *c->object;
        o.setCollisionShape(c->Shape());
        // Triggers report contacts without pushing anything. Solid colliders take the material
        // callback in their place.
        int flags = c->trigger ? btCollisionObject::CF_NO_CONTACT_RESPONSE : btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
        // A trigger on a body moves with it and is kinematic, so it counts among the movers; what
        // has no body is static and can be parked and filed in cells.
        flags |= c->owner ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
        o.setCollisionFlags(flags);
        // SyncFromTransforms rereads placed colliders when a watched Transform has moved, so the
        // Transform is put under watch as its collider joins.
        c->collider->GetTransform().Watch();
        c->lastPose.Read(c->collider->GetTransform());
        if (c->owner) {
            // Relative to the body's centre of mass, which is why bodies are built before this
            // pass: the owner's transform must be in place already.
            c->local = c->owner->rb->getWorldTransform().inverse() * c->lastPose.pose.Bt() * c->shapeOffset;
            o.setWorldTransform(c->owner->rb->getWorldTransform() * c->local);
        } else {
            o.setWorldTransform(c->lastPose.pose.Bt() * c->shapeOffset);
        }
        if (c->trigger) {
            // Kept awake, so that bodies resting inside the trigger go on being reported.
            o.forceActivationState(DISABLE_DEACTIVATION);
            o.setCustomDebugColor(btVector3(1, 0.2f, 1));
        }
        // Comes after shape, flags and transform, since Bullet computes the first bounds and asks
        // the pair filter from these.
        world.addCollisionObject(&o, btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
        c->inWorld = true;
    }
    for (auto& j : joints)
        if (j->joint && !j->constraint && !j->failed) BuildJoint(*j);

    // What left goes now: nothing in Bullet points at it any more.
    std::erase_if(touching, [](const Pair& p) { return !p.a->Simulated() || !p.b->Simulated(); });
    // Pairs hold plain pointers to collider records, so those with a side no longer simulated must
    // go before the records are erased. Nothing is queued here, so such a pair ends without an
    // exit event.
    std::erase_if(swept, [](const Pair& p) { return !p.a->Simulated() || !p.b->Simulated(); });
    std::erase_if(joints, [](const std::unique_ptr<JointRecord>& j) { return !j->joint; });
    for (auto& c : colliders)
        if (!c->collider && c->inWorld) {
            world.removeCollisionObject(c->object.get());
            c->inWorld = false;
        }
    std::erase_if(colliders, [](const std::unique_ptr<ColliderRecord>& c) { return !c->collider; });
    std::erase_if(bodies, [](const std::unique_ptr<BodyRecord>& b) { return !b->body; });
    // Old shapes can be freed now: the bodies that used them have been rebuilt and the standalone
    // objects have been given their new ones.
    retired.clear();
    writeOrder.clear();
    for (auto& b : bodies)
        if (b->inWorld) writeOrder.push_back(b.get());
    triggers.clear();
    riding.clear();
    placed.clear();
    // Sorts the standalone colliders by what moves them: `riding` ones follow a body at every
    // sync, `placed` ones follow their own Transform. A trigger is listed in `triggers` in
    // addition.
    for (auto& c : colliders) {
        if (!c->inWorld) continue;
        if (c->trigger) triggers.push_back(c.get());
        (c->owner ? riding : placed).push_back(c.get());
    }
    // Set to a count the Transforms are not expected to be at, so the next sync looks at every
    // placed collider once, whatever happened before.
    watchedMovesSeen = ~0ull;
    // Stable, so bodies at the same depth keep the order in which they joined and steps stay
    // repeatable.
    std::stable_sort(writeOrder.begin(), writeOrder.end(), [](auto* x, auto* y) { return x->depth < y->depth; });
}

// ---------------------------------------------------------------- pairs

PhysicsWorld::Impl::Side PhysicsWorld::Impl::SideOf(const btCollisionObject* object) const {
    // Describes an object for ShouldPair. One with neither user index, such as Overlap's probe,
    // keeps Side's defaults. The component can be null between Remove and the next Flush, which
    // gives layer 0.
    Side side;
    if (object->getUserIndex() == detail::kBodyObject) {
        side.body = static_cast<BodyRecord*>(object->getUserPointer());
        side.dynamic = side.body->body && !side.body->body->IsKinematic();
        side.layer = side.body->body ? side.body->body->GetObject().Layer() : 0;
    } else if (object->getUserIndex() == detail::kColliderObject) {
        side.collider = static_cast<ColliderRecord*>(object->getUserPointer());
        // A trigger carries the body it rides on, so that ShouldPair can keep it from meeting that
        // body. `dynamic` is not set for standalone colliders.
        side.body = side.collider->owner;
        side.trigger = side.collider->trigger;
        side.layer = side.collider->collider ? side.collider->collider->GetObject().Layer() : 0;
    }
    return side;
}

// Decides whether two sides may meet, for the broadphase as well as for the sweeps. The answer is
// the same with a and b exchanged, since Bullet gives no fixed order.
bool PhysicsWorld::Impl::ShouldPair(const Side& a, const Side& b) const {
    if (a.body && a.body == b.body) return false;  // a trigger riding on its own body
    if (a.trigger && b.trigger) return false;
    if (a.trigger || b.trigger) {
        // Neither side has a body, so neither can move into the other by simulation. A trigger
        // riding on a kinematic body does meet a standalone solid collider.
        if (!a.body && !b.body) return false;  // the static world never triggers
    } else if (!a.dynamic && !b.dynamic) {
        // Solid sides need a dynamic one among them: a kinematic lift meets a crate but not the
        // floor, as no impulse could move either.
        return false;
    }
    return !self.LayerCollisionIgnored(a.layer, b.layer);
}

// Bullet asks this when two bounds begin to overlap. A refused pair gets no contact search at all.
bool PhysicsWorld::Impl::PairFilter::needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const {
    const auto* o0 = static_cast<const btCollisionObject*>(p0->m_clientObject);
    const auto* o1 = static_cast<const btCollisionObject*>(p1->m_clientObject);
    if (!o0 || !o1) return true;
    return impl->ShouldPair(impl->SideOf(o0), impl->SideOf(o1));
}

// Finds the collider behind a hit. For a standalone object the index may be that of a triangle and
// is not needed. For a body it is the child of the compound, which matches `parts`; an index
// outside that range falls back to the first part.
ColliderRecord* PhysicsWorld::Impl::PartAt(const btCollisionObject* object, int childIndex) const {
    if (object->getUserIndex() == detail::kColliderObject) return static_cast<ColliderRecord*>(object->getUserPointer());
    if (object->getUserIndex() != detail::kBodyObject) return nullptr;
    const auto* body = static_cast<const BodyRecord*>(object->getUserPointer());
    if (body->parts.empty()) return nullptr;
    if (childIndex >= 0 && childIndex < static_cast<int>(body->parts.size())) return body->parts[childIndex];
    return body->parts[0];
}

bool PhysicsWorld::Impl::PassesFilter(const ColliderRecord& part, const QueryFilter& filter) const {
    if (!part.collider) return false;
    if (part.trigger && !filter.hitTriggers) return false;
    // The owner is compared, not the collider, so ignoring a body covers its solid parts and the
    // triggers riding on it.
    if (filter.ignore && part.owner && part.owner->body == filter.ignore) return false;
    return (filter.layers & LayerBit(part.collider->GetObject().Layer())) != 0;
}

// ---------------------------------------------------------------- the step

void PhysicsWorld::Impl::SyncFromTransforms() {
    // Takes in what changed outside the simulation, in this order: teleports, then kinematic
    // targets, then the starting state of the step. A jump thus ends before the sweep's start is
    // noted and is not swept through the world.
    for (BodyRecord* b : writeOrder) {
        btRigidBody& rb = *b->rb;
        if (!b->written.Still(b->body->GetTransform())) Teleport(*b);  // its transform moved since the last step
        if (b->hasKinematicTarget) {
            rb.setWorldTransform(b->ComFrame(b->kinematicTarget));  // Bullet works the velocity out from the move
            b->hasKinematicTarget = false;
        }
        b->sweepFrom = rb.getWorldTransform();
        b->sweepFromSet = true;
        // The velocities before the solver acts. CollectContacts uses them for the speed with
        // which two colliders met, which after the step would already be braked.
        b->linearBefore = rb.getLinearVelocity();
        b->angularBefore = rb.getAngularVelocity();
    }
    // Triggers follow their bodies before the step, so during it they lie where the body stood at
    // its start.
    for (ColliderRecord* c : riding) {
        c->object->setWorldTransform(c->owner->rb->getWorldTransform() * c->local);
        world.UpdateBounds(c->object.get());
    }
    // The placed ones are read only when some watched transform moved since the last sync.
    if (Transform::WatchedMoves() == watchedMovesSeen) return;
    for (ColliderRecord* c : placed)
        if (const Transform& t = c->collider->GetTransform(); !c->lastPose.Still(t)) {
            c->lastPose.Read(t);
            c->object->setWorldTransform(c->lastPose.pose.Bt() * c->shapeOffset);
            world.UpdateBounds(c->object.get());
        }
    // Noted after the reading, so that the next sync returns early unless another watched
    // Transform moves.
    watchedMovesSeen = Transform::WatchedMoves();
}

// Puts a body where its Transform now is, without the jump counting as motion: it gives no
// velocity, no sweep and no interpolated slide.
void PhysicsWorld::Impl::Teleport(BodyRecord& b) {
    btRigidBody& rb = *b.rb;
    const Pose now = WorldPose(b.body->GetTransform());
    const btTransform com = b.ComFrame(now);
    rb.setCenterOfMassTransform(com);
    // Bullet gets a kinematic body's velocity from the distance between this transform and the
    // current one. Were it left at the old place, a jump of 10 m in one step would turn into a
    // huge speed.
    rb.setInterpolationWorldTransform(com);
    rb.activate(true);
    world.UpdateBounds(&rb);  // queries before the next step find it where it now is
    // Marks the move as taken in, or the next sync would see it again.
    b.written.Read(b.body->GetTransform());
    b.previous = b.current = now;
    b.showing = false;  // put while drawing: what it was put at stays
    b.good = com;
    b.sweepFromSet = false;
    for (auto& c : colliders)
        if (c->owner == &b && c->inWorld) {
            c->object->setWorldTransform(rb.getWorldTransform() * c->local);
            world.UpdateBounds(c->object.get());
        }
}

// Runs after the step and before poses are written, so a broken pose does not reach a Transform.
// Kinematic bodies are skipped, since they go where they are told.
void PhysicsWorld::Impl::Guard() {
    for (BodyRecord* b : writeOrder) {
        if (b->body->IsKinematic()) continue;
        btRigidBody& rb = *b->rb;
        const btTransform& t = rb.getWorldTransform();
        const glm::vec3 p = Glm(t.getOrigin()), v = Glm(rb.getLinearVelocity()), w = Glm(rb.getAngularVelocity());
        const btQuaternion q = t.getRotation();
        std::string reason;
        // The finite test comes first because comparisons with NaN are false: a lost body would
        // pass both the bounds and the speed test.
        if (!Finite(p) || !Finite(v) || !Finite(w) || !std::isfinite(q.w()) || !std::isfinite(q.x()) ||
            !std::isfinite(q.y()) || !std::isfinite(q.z()))
            reason = "got a pose or velocity that is not finite";
        else if (glm::any(glm::lessThan(p, boundsMin)) || glm::any(glm::greaterThan(p, boundsMax)))
            reason = fmt::format("left the world's bounds at ({:.1f}, {:.1f}, {:.1f})", p.x, p.y, p.z);
        else if (glm::length(v) > kMaxSpeed)
            reason = fmt::format("passed 1,000 km/h ({:.0f} km/h)", glm::length(v) * 3.6f);
        if (reason.empty()) {
            // Each step that passes moves the fallback forward, so a body is put back to about one
            // step before the trouble.
            b->good = t;
            continue;
        }
        Log::Error(fmt::format("Rigidbody \"{}\" {}: put back at rest at its last good pose.", b->body->GetObject().Name(), reason));
        // Pose, interpolation pose, velocities and gathered forces are all reset; any of them left
        // over could carry the bad value into the next step.
        rb.setCenterOfMassTransform(b->good);
        rb.setInterpolationWorldTransform(b->good);
        rb.setLinearVelocity(btVector3(0, 0, 0));
        rb.setAngularVelocity(btVector3(0, 0, 0));
        rb.clearForces();
        rb.activate(true);
        // Both drawn poses become the good one, so interpolation does not pass through the bad
        // place. Clearing sweepFromSet keeps SweepTriggers from sweeping this body along its false
        // path.
        b->previous = b->current = b->ObjectPose(b->good);
        b->sweepFromSet = false;
    }
}

void PhysicsWorld::Impl::WritePoses() {
    // Parents first, then read back once all are written: a child's pose depends on its parent's.
    for (BodyRecord* b : writeOrder) {
        // Bullet's transform is that of the centre of mass and is turned back into the object's
        // pose first.
        const Pose pose = b->ObjectPose(b->rb->getWorldTransform());
        Transform& t = b->body->GetTransform();
        t.SetPosition(pose.position);
        t.SetRotation(pose.rotation);
    }
    for (BodyRecord* b : writeOrder) {
        // Reads what the Transform really holds after the round trip through its parent, rounding
        // included. Comparing with the computed pose instead could look like a move by game code
        // at the next sync.
        b->written.Read(b->body->GetTransform());
        // The pair of poses ShowInterpolatedPoses blends: the one after the step before, and the
        // one after this step.
        b->previous = b->current;
        b->current = b->written.pose;
    }
}

void PhysicsWorld::Impl::ClampFastBodies() {
    // Bullet's own continuous collision skips compound shapes, and every body here is one. So, as
    // Bullet would: a sphere inside the body swept along the step's motion; the body stops where it
    // first meets something solid it is moving toward, and the next step's contact takes it from there.
    struct Sweep : btCollisionWorld::ClosestConvexResultCallback {
        const Impl* impl = nullptr;
        const btCollisionObject* me = nullptr;
        Side mover;
        Sweep(const btVector3& from, const btVector3& to) : ClosestConvexResultCallback(from, to) {}
        // Triggers have no contact response and do not stop a body. The rest follows the same
        // pairing rules as contacts, so ignored layers are passed through here too.
        bool needsCollision(btBroadphaseProxy* proxy) const override {
            const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
            return o != me && o->hasContactResponse() && impl->ShouldPair(mover, impl->SideOf(o));
        }
        btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result, bool normalInWorldSpace) override {
            // Bullet reports some normals in the world's frame and some in that of the object hit;
            // the test against the motion needs them in the world's.
            const btVector3 normal = normalInWorldSpace ? result.m_hitNormalLocal
                                                        : result.m_hitCollisionObject->getWorldTransform().getBasis() * result.m_hitNormalLocal;
            // Returning the fraction unchanged drops the hit and lets the search go on. Without
            // this a body leaving the surface it rests on would be held there.
            if (normal.dot(m_convexToWorld - m_convexFromWorld) >= 0) return m_closestHitFraction;  // moving away
            return ClosestConvexResultCallback::addSingleResult(result, true);
        }
    };
    for (BodyRecord* b : writeOrder) {
        if (!MovedPastItsSize(*b)) continue;
        btRigidBody& rb = *b->rb;
        const btTransform to = rb.getWorldTransform();
        const btVector3 motion = to.getOrigin() - b->sweepFrom.getOrigin();
        btSphereShape probe(b->sweepRadius);
        Sweep sweep(b->sweepFrom.getOrigin(), to.getOrigin());
        sweep.impl = this;
        sweep.me = &rb;
        sweep.mover = SideOf(&rb);
        // Start and end have the same rotation, which for a sphere changes nothing and keeps
        // Bullet from sweeping a turn.
        const btTransform from(to.getBasis(), b->sweepFrom.getOrigin());
        world.convexSweepTest(&probe, from, to, sweep);
        if (!sweep.hasHit()) continue;
        btTransform clamped = to;
        // A body that moved 10 m and met a wall at fraction 0.3 is put at 3 m. Its velocity stays,
        // so the next step presses it against the wall and the contact solver answers.
        clamped.setOrigin(b->sweepFrom.getOrigin() + motion * sweep.m_closestHitFraction);
        rb.setWorldTransform(clamped);
        rb.setInterpolationWorldTransform(clamped);
    }
}

// The order is part of the contract. Fast bodies are clamped before Guard judges them, Guard runs
// before poses go out, and contacts are collected from the step just made. Triggers are swept
// last, so what they find is reported by the next step's CollectContacts.
void PhysicsWorld::Impl::Step(float dt) {
    Flush();
    SyncFromTransforms();
    // One substep of exactly dt: Bullet neither splits the time nor leaves a remainder for later.
    world.stepSimulation(dt, 1, dt);
    ClampFastBodies();
    Guard();
    WritePoses();
    CollectContacts();
    SweepTriggers();
}

// ---------------------------------------------------------------- contacts

void PhysicsWorld::Impl::CollectContacts() {
    // Starts with one entry per contact point; sorting then brings the points of two colliders
    // together to be merged.
    std::vector<Pair> now;
    const int manifolds = dispatcher.getNumManifolds();
    for (int m = 0; m < manifolds; ++m) {
        const btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(m);
        const btCollisionObject* o0 = manifold->getBody0();
        const btCollisionObject* o1 = manifold->getBody1();
        const bool trigger = !o0->hasContactResponse() || !o1->hasContactResponse();
        for (int i = 0; i < manifold->getNumContacts(); ++i) {
            const btManifoldPoint& point = manifold->getContactPoint(i);
            // Bullet keeps points a little way before and after touching. A trigger needs real
            // overlap, a negative distance; a solid pair may be up to kPartGap apart, and the
            // narrower kTouchGap is applied below to new pairs.
            if (point.getDistance() >= (trigger ? 0 : kPartGap)) continue;
            ColliderRecord* c0 = PartAt(o0, point.m_index0);
            ColliderRecord* c1 = PartAt(o1, point.m_index1);
            if (!c0 || !c1 || !c0->collider || !c1->collider || c0 == c1) continue;
            // The collider with the lower serial is always `a`, whichever body Bullet put first.
            // Pairs from two steps can then be compared directly.
            const bool swap = c1->serial < c0->serial;
            Pair pair{swap ? c1 : c0, swap ? c0 : c1, trigger, {}, glm::vec3(0), glm::vec3(0)};
            // Bullet's normal points from body 1 toward body 0; ours toward `a`.
            const glm::vec3 normal = Glm(point.m_normalWorldOnB) * (swap ? -1.0f : 1.0f);
            // The contact point on the surface of `a`.
            const glm::vec3 at = Glm(swap ? point.getPositionWorldOnB() : point.getPositionWorldOnA());
            pair.contacts.push_back({at, normal, point.getDistance()});
            pair.nearest = point.getDistance();
            pair.impulseOnA = normal * point.getAppliedImpulse();
            // The velocities the two met with, before the step's solver changed them.
            auto velocityAt = [&](const btCollisionObject* o, const btVector3& p) {
                // A standalone collider counts as standing still.
                if (o->getUserIndex() != detail::kBodyObject) return glm::vec3(0);
                const auto* b = static_cast<const BodyRecord*>(o->getUserPointer());
                // The velocity of a point on a turning body: v + w x r, with r from the centre of
                // mass at the start of the step.
                return Glm(b->linearBefore + b->angularBefore.cross(p - b->sweepFrom.getOrigin()));
            };
            const btVector3 pw = point.getPositionWorldOnB();
            const glm::vec3 v0 = velocityAt(o0, pw), v1 = velocityAt(o1, pw);
            // The velocity of `b` as seen from `a`, in both cases: with `a` at rest and `b`
            // falling at 3, it is 3 downward.
            pair.relativeVelocity = swap ? v0 - v1 : v1 - v0;
            now.push_back(std::move(pair));
        }
    }
    std::sort(now.begin(), now.end());
    // One pair per two colliders: their points together.
    std::vector<Pair> merged;
    for (Pair& p : now) {
        if (!merged.empty() && merged.back().a == p.a && merged.back().b == p.b) {
            Pair& into = merged.back();
            into.contacts.insert(into.contacts.end(), p.contacts.begin(), p.contacts.end());
            // Impulses add up over the points, while the smallest distance decides whether the
            // pair counts as touching. The relative velocity stays that of the first point merged.
            into.impulseOnA += p.impulseOnA;
            into.nearest = std::min(into.nearest, p.nearest);
        } else {
            merged.push_back(std::move(p));
        }
    }
    // Enter, stay and exit by walking the two sorted lists; a trigger swept through in the last step
    // that neither list holds was entered and left between two steps.
    size_t i = 0, j = 0, k = 0;
    auto less = [](const Pair& x, const Pair& y) { return x < y; };
    auto same = [](const Pair& x, const Pair& y) { return x.a == y.a && x.b == y.b; };
    std::sort(swept.begin(), swept.end());
    std::vector<Pair> held;
    while (i < touching.size() || j < merged.size()) {
        // Both lists are sorted, so the smaller head is missing from the other list. With P1 and
        // P3 touching before and P2 and P3 now, this gives exit P1, enter P2, stay P3.
        if (j == merged.size() || (i < touching.size() && less(touching[i], merged[j]))) {
            AddEvent(kExit, touching[i++]);
        } else if (i == touching.size() || less(merged[j], touching[i])) {
            // A solid pair first seen at 0.015 is neither reported nor held, so the next step
            // treats it as new again and reports it once it is closer than 0.01.
            if (merged[j].trigger || merged[j].nearest < kTouchGap) {
                AddEvent(kEnter, merged[j]);
                held.push_back(std::move(merged[j]));
            }
            ++j;
        } else {
            // A pair already held is not measured against kTouchGap; having a point within
            // kPartGap is enough.
            AddEvent(kStay, merged[j]);
            held.push_back(std::move(merged[j]));
            ++i, ++j;
        }
    }
    merged = std::move(held);
    // `swept` comes from the step before. It had to wait for this step's contacts, which tell
    // whether the body came to rest inside the trigger or went through.
    for (; k < swept.size(); ++k) {
        const Pair& s = swept[k];
        // Sorted above, so equal pairs are neighbours and each gives one enter and one exit.
        if (k > 0 && same(swept[k - 1], s)) continue;
        // A pair in the last list or in the new one already gets its events from the walk above.
        // Here `touching` still holds the last step's pairs, so it may be replaced only after this
        // loop.
        const bool held = std::binary_search(touching.begin(), touching.end(), s, less) ||
                          std::binary_search(merged.begin(), merged.end(), s, less);
        if (held) continue;
        AddEvent(kEnter, s);
        AddEvent(kExit, s);
    }
    swept.clear();
    touching = std::move(merged);
}

// Tells whether a body moved so far in this step that contacts alone could have missed something.
// Both sweeps ask it, so slow bodies cost no sweep.
bool PhysicsWorld::Impl::MovedPastItsSize(const BodyRecord& b) const {
    // Without a noted start, as after Teleport or Guard, there is no path to speak of and the
    // answer is no.
    if (!b.body->ContinuousCollision() || b.body->IsKinematic() || !b.sweepFromSet || b.parts.empty()) return false;
    const btTransform& to = b.rb->getWorldTransform();
    const btVector3 motion = to.getOrigin() - b.sweepFrom.getOrigin();
    const btScalar length = motion.length();
    if (length <= SIMD_EPSILON) return false;
    // Shorter than half the least depth of its deepest part (a hair less, for rounding), it is
    // shorter than half its depth along any way: told without asking each part.
    if (length <= 0.4999f * b.leastDepth) return false;
    // A step shorter than half a part's depth along the way leaves that part overlapping what it
    // met, and the contacts push it back out on the side it came from: only a longer one can pass
    // through. A bike riding forward is long that way; falling, it is only as deep as it is tall.
    const btVector3 along = motion / length;
    btScalar widest = 0;
    for (const ColliderRecord* part : b.parts) {
        if (!part->Shape()->isConvex()) continue;
        const auto* shape = static_cast<const btConvexShape*>(part->Shape());
        const btMatrix3x3 basis = to.getBasis() * part->local.getBasis();
        const btVector3 local = along * basis;  // the motion in the part's frame
        // The spread between the farthest points ahead and behind, along the motion. A box 4 long
        // and 1 high has a depth of 4 driving forward and 1 falling, so it needs a sweep beyond 2
        // in the first case and beyond 0.5 in the second.
        const btScalar depth = (shape->localGetSupportingVertex(local) - shape->localGetSupportingVertex(-local)).dot(local);
        widest = std::max(widest, depth);
    }
    return length > 0.5f * widest;
}

// Finds triggers a fast body may have crossed between two steps without a contact in either. Hits
// wait in `swept` for the next CollectContacts.
void PhysicsWorld::Impl::SweepTriggers() {
    if (triggers.empty()) return;
    struct TriggerSweep : btCollisionWorld::ConvexResultCallback {
        bool hit = false;
        btScalar addSingleResult(btCollisionWorld::LocalConvexResult&, bool) override {
            hit = true;
            // Any hit will do, so the fraction is left as it is and just the fact is kept.
            return m_closestHitFraction;
        }
    };
    for (BodyRecord* b : writeOrder) {
        if (!MovedPastItsSize(*b)) continue;
        const btTransform& to = b->rb->getWorldTransform();
        // The bounds the body swept through, against each trigger's: only those it may have
        // crossed are swept for.
        btVector3 lo, hi, toLo, toHi;
        b->rb->getCollisionShape()->getAabb(b->sweepFrom, lo, hi);
        b->rb->getCollisionShape()->getAabb(to, toLo, toHi);
        // The union of the bounds at both ends of the path.
        lo.setMin(toLo);
        hi.setMax(toHi);
        const Side mover = SideOf(b->rb.get());
        for (ColliderRecord* trigger : triggers) {
            btCollisionObject* object = trigger->object.get();
            const btBroadphaseProxy* proxy = object->getBroadphaseHandle();
            if (!TestAabbAgainstAabb2(lo, hi, proxy->m_aabbMin, proxy->m_aabbMax) || !ShouldPair(mover, SideOf(object))) continue;
            for (ColliderRecord* part : b->parts) {
                if (!part->Shape()->isConvex()) continue;
                TriggerSweep sweep;
                // Each part is swept from its place at the start to its place at the end, turning
                // included, against this one trigger.
                btCollisionWorld::objectQuerySingle(static_cast<const btConvexShape*>(part->Shape()), b->sweepFrom * part->local,
                                                    to * part->local, object, trigger->Shape(), object->getWorldTransform(), sweep, 0);
                if (!sweep.hit) continue;
                // The same ordering by serial as in CollectContacts, without which the searches
                // there would not recognise the pair.
                const bool swap = trigger->serial < part->serial;
                swept.push_back({swap ? trigger : part, swap ? part : trigger, true, {}, glm::vec3(0), glm::vec3(0)});
            }
        }
    }
}

// Queues an event with Refs instead of record pointers, because it is delivered later, when a
// collider or its record may be gone.
void PhysicsWorld::Impl::AddEvent(int kind, const Pair& pair) {
    Event e{kind, pair.trigger, Ref<Collider>(pair.a->collider), Ref<Collider>(pair.b->collider), {}, {}};
    if (!pair.trigger) {
        auto bodyOf = [](const ColliderRecord* c) { return c->owner ? Ref<Rigidbody>(c->owner->body) : Ref<Rigidbody>(); };
        // Each side gets its own view: the other collider, the other body, and normals, impulse
        // and velocity as seen from itself. Trigger events carry none of this, and an exit has no
        // contacts left to tell of.
        e.forA.collider = e.b;
        e.forA.rigidbody = bodyOf(pair.b);
        e.forB.collider = e.a;
        e.forB.rigidbody = bodyOf(pair.a);
        if (kind != kExit) {
            e.forA.contacts = pair.contacts;
            e.forA.impulse = pair.impulseOnA;
            e.forA.relativeVelocity = pair.relativeVelocity;
            e.forB.contacts = pair.contacts;
            // The stored normals point toward `a`; turned round they point toward `b`. The contact
            // positions are the same for both.
            for (ContactPoint& p : e.forB.contacts) p.normal = -p.normal;
            e.forB.impulse = -pair.impulseOnA;
            e.forB.relativeVelocity = -pair.relativeVelocity;
        }
    }
    events.push_back(std::move(e));
}

void PhysicsWorld::DeliverTrigger(Behaviour& receiver, int kind, Collider& other) {
    switch (kind) {
    case Impl::kEnter: receiver.OnTriggerEnter(other); break;
    case Impl::kStay: receiver.OnTriggerStay(other); break;
    default: receiver.OnTriggerExit(other); break;
    }
}

void PhysicsWorld::DeliverCollision(Behaviour& receiver, int kind, const Collision& collision) {
    switch (kind) {
    case Impl::kEnter: receiver.OnCollisionEnter(collision); break;
    case Impl::kStay: receiver.OnCollisionStay(collision); break;
    default: receiver.OnCollisionExit(collision); break;
    }
}

void PhysicsWorld::DispatchContacts() {
    // Hooks may destroy anything (at once, too) or step queries: work on our own copy, and look every
    // receiver and the other side up again before each call.
    auto events = std::move(impl_->events);
    // A moved-from vector has no promised content, so it is cleared. Events queued while the hooks
    // run land in it and wait for the next dispatch.
    impl_->events.clear();
    auto deliver = [](const Ref<Collider>& self, const Ref<Collider>& other, const Impl::Event& e, const Collision& collision) {
        Collider* mine = self.Get();
        if (!mine || !other) return;
        // The collider's own object hears of the event first, then its body's object if that is
        // another one. The test keeps a collider on the body's own object from being told twice.
        std::vector<Ref<Object>> receivers{Ref<Object>(&mine->GetObject())};
        if (Rigidbody* body = mine->AttachedRigidbody(); body && &body->GetObject() != &mine->GetObject())
            receivers.emplace_back(&body->GetObject());
        for (const Ref<Object>& objectRef : receivers) {
            Object* object = objectRef.Get();
            if (!object) continue;
            // Listed as Refs before the first call, since a hook may add or remove components on
            // this very object.
            std::vector<Ref<Behaviour>> behaviours;
            for (Behaviour* b : object->GetComponents<Behaviour>()) behaviours.emplace_back(b);
            for (const Ref<Behaviour>& ref : behaviours) {
                // Looked up again for each call: an earlier hook may have destroyed the receiver
                // or the other collider, in which case the call is left out.
                Behaviour* b = ref.Get();
                Collider* otherCollider = other.Get();
                if (!b || !otherCollider || !b->IsActiveAndEnabled()) continue;
                if (e.trigger)
                    DeliverTrigger(*b, e.kind, *otherCollider);
                else
                    DeliverCollision(*b, e.kind, collision);
            }
        }
    };
    // Each event goes to both sides, with the roles exchanged and that side's view of the
    // collision.
    for (const Impl::Event& e : events) {
        deliver(e.a, e.b, e, e.forA);
        deliver(e.b, e.a, e, e.forB);
    }
}

// ---------------------------------------------------------------- drawing

void PhysicsWorld::ShowInterpolatedPoses(float fraction) {
    // Saves first and writes in a second pass. Moving a parent also moves its children in the
    // world, so a child checked after that would look as if game code had moved it.
    auto& order = impl_->writeOrder;
    for (BodyRecord* b : order) {
        b->showing = false;
        if (!b->body || !b->body->Interpolate() || b->previous == b->current) continue;
        const Transform& t = b->body->GetTransform();
        if (!b->written.Still(t)) continue;  // moved by game code since the step: show that
        // The local pose is kept, so that restoring brings back the exact bits rather than a world
        // pose converted twice.
        b->savedLocalPosition = t.LocalPosition();
        b->savedLocalRotation = t.LocalRotation();
        b->showing = true;
    }
    for (BodyRecord* b : order) {
        if (!b->showing) continue;
        Transform& t = b->body->GetTransform();
        // A fraction of 0 shows the pose of the step before, 1 that of the latest. Parents come
        // first in the order, so a child's world pose is set on top of its parent's shown one.
        t.SetPosition(glm::mix(b->previous.position, b->current.position, fraction));
        t.SetRotation(glm::slerp(b->previous.rotation, b->current.rotation, fraction));
    }
}

// Must run before the next step, which would otherwise take the shown poses for moves by game
// code. A body teleported while showing has had its flag cleared and keeps its new place.
void PhysicsWorld::RestoreStepPoses() {
    auto& order = impl_->writeOrder;
    for (BodyRecord* b : order) {
        if (!b->showing || !b->body) continue;
        Transform& t = b->body->GetTransform();
        t.SetLocalPosition(b->savedLocalPosition);
        t.SetLocalRotation(b->savedLocalRotation);
    }
    // A second pass, because a child's world pose is right again only when its parents have been
    // restored too.
    for (BodyRecord* b : order)
        if (b->showing && b->body) {
            b->written.Read(b->body->GetTransform());
            b->showing = false;
        }
}

std::vector<PhysicsWorld::DebugLine> PhysicsWorld::DebugLines() {
    impl_->Flush();
    std::vector<DebugLine> lines;
    DebugCollector drawer;
    drawer.out = &lines;
    impl_->world.setDebugDrawer(&drawer);
    impl_->world.debugDrawWorld();
    // The drawer lives on this function's stack, so the world must forget it before the return.
    impl_->world.setDebugDrawer(nullptr);
    return lines;
}

// ---------------------------------------------------------------- queries

namespace {

// Checks what the casts share. An infinite distance is allowed and a distance of 0 too; a zero
// direction is not, since it cannot be normalized.
bool CheckCast(const char* query, glm::vec3 origin, glm::vec3 direction, float maxDistance) {
    std::string why;
    if (!Finite(origin))
        why = "its origin is not finite";
    else if (!Finite(direction) || glm::length(direction) == 0)
        why = "its direction is zero or not finite";
    else if (std::isnan(maxDistance) || maxDistance < 0)
        why = "its distance is negative or not a number";
    if (why.empty()) return true;
    Log::Error(fmt::format("{} refused: {}.", query, why));
    return false;
}

std::unique_ptr<btConvexShape> MakeCastShape(const CastShape& s) {
    switch (s.kind) {
    case CastShape::Kind::Box: return std::make_unique<btBoxShape>(Bt(s.halfExtents));
    // Height includes the round ends, as for capsule colliders: height 2 and radius 0.5 leave a
    // straight part of 1. A height below two radii gives a sphere.
    case CastShape::Kind::Capsule: return std::make_unique<btCapsuleShape>(s.radius, std::max(0.0f, s.height - 2 * s.radius));
    case CastShape::Kind::Sphere: break;
    }
    return std::make_unique<btSphereShape>(s.radius);
}

bool ValidCastShape(const char* query, const CastShape& s) {
    // A box is judged by its half extents alone, the others by radius and height; a height that is
    // too small is accepted, as MakeCastShape raises the straight part to 0.
    const bool ok = s.kind == CastShape::Kind::Box ? Finite(s.halfExtents) && s.halfExtents.x > 0 && s.halfExtents.y > 0 && s.halfExtents.z > 0
                                                   : std::isfinite(s.radius) && s.radius > 0 && std::isfinite(s.height);
    if (!ok) Log::Error(fmt::format("{} refused: its shape's size must be above zero and finite.", query));
    return ok;
}

}  // namespace

void PhysicsWorld::Impl::FillHit(RaycastHit& hit, ColliderRecord& part, const btVector3& point, const btVector3& normal,
                                 float distance, int triangleIndex) const {
    // Fills in what a caller sees of a hit. `normal` is in the world's frame and need not be of
    // unit length.
    Collider& collider = *part.collider;
    hit.point = Glm(point);
    hit.normal = glm::normalize(Glm(normal));
    hit.distance = distance;
    hit.collider = &collider;
    hit.rigidbody = part.owner ? part.owner->body : nullptr;
    // An index is passed on for mesh colliders only, since for other kinds it may be a compound's
    // child. The material lookup below depends on it.
    hit.triangleIndex = collider.GetKind() == Collider::Kind::TriangleMesh ? triangleIndex : -1;
    hit.material = &collider.MaterialAt(hit.triangleIndex);
    // A mesh that is part of a body has no object of its own in the world, so its hit keeps the
    // flat normal.
    if (hit.triangleIndex < 0 || !part.inWorld) return;
    const auto& mesh = static_cast<const TriangleMeshCollider&>(collider);
    // Without vertex normals, or with an index beyond the collider's triangles, the flat normal
    // stands.
    if (mesh.Normals().empty() || static_cast<size_t>(hit.triangleIndex) * 3 + 2 >= mesh.Indices().size()) return;
    // Smooth normals: the vertex normals blended by where the hit lies in its triangle.
    const btTransform& frame = part.object->getWorldTransform();
    const uint32_t* tri = &mesh.Indices()[static_cast<size_t>(hit.triangleIndex) * 3];
    glm::vec3 p[3], n[3];
    for (int i = 0; i < 3; ++i) {
        p[i] = Glm(frame * Bt(mesh.Vertices()[tri[i]] * part.scale));
        // Normals are divided by the scale where positions are multiplied, which keeps them at
        // right angles to the stretched surface: at scale (2, 1, 1) a normal (1, 1, 0) becomes
        // (0.5, 1, 0).
        n[i] = Glm(frame.getBasis() * Bt(mesh.Normals()[tri[i]] / part.scale));
    }
    const glm::vec3 e0 = p[1] - p[0], e1 = p[2] - p[0], ep = hit.point - p[0];
    // Weights of the three corners at the hit point. For corners (0,0,0), (1,0,0), (0,1,0) and a
    // hit at (0.25, 0.5, 0), v is 0.25, w is 0.5 and u the remaining 0.25.
    const float d00 = glm::dot(e0, e0), d01 = glm::dot(e0, e1), d11 = glm::dot(e1, e1);
    const float d20 = glm::dot(ep, e0), d21 = glm::dot(ep, e1), denom = d00 * d11 - d01 * d01;
    // The denominator is the square of twice the triangle's area; a triangle without area has no
    // weights and keeps the flat normal.
    if (denom <= 0) return;
    const float v = (d11 * d20 - d01 * d21) / denom, w = (d00 * d21 - d01 * d20) / denom, u = 1 - v - w;
    glm::vec3 smooth = n[0] * u + n[1] * v + n[2] * w;
    // Opposite corner normals can cancel out, and what is left has no direction to normalize.
    if (glm::length(smooth) < 1e-6f) return;
    smooth = glm::normalize(smooth);
    hit.normal = glm::dot(smooth, hit.normal) < 0 ? -smooth : smooth;  // on the side the ray came from
}

namespace {

// Where a ray from `from` to `to` (in the shape's frame) enters a convex shape: the fraction along it
// and the outward normal there, worked out exactly. Bullet's own convex ray test stops within its
// margin and a tolerance that grows with the shape's size (decimetres off a ground box kilometres
// wide). A ray that starts inside the shape does not hit it.
bool EnterBox(const btVector3& half, const btVector3& from, const btVector3& to, btScalar& fraction, btVector3& normal) {
    const btVector3 d = to - from;
    // The ray is cut against three pairs of parallel planes. `enter` is the latest entry and
    // `exit` the earliest way out, which starts at 1, the end of the ray.
    btScalar enter = -BT_LARGE_FLOAT, exit = 1, side = 0;
    int axis = -1;
    for (int i = 0; i < 3; ++i) {
        // Parallel to this pair of faces, so there is no crossing to compute: the ray misses when
        // it runs outside them, and otherwise the pair sets no limit.
        if (btFabs(d[i]) < SIMD_EPSILON) {
            if (btFabs(from[i]) > half[i]) return false;
            continue;
        }
        // Starts from the negative face being met first, with normal -1; for a ray going the other
        // way the two are exchanged. From x = -3 to x = 1 against half size 1, t0 is 2 / 4 = 0.5
        // and t1 is 1, so it enters at 0.5 with normal -x.
        btScalar t0 = (-half[i] - from[i]) / d[i], t1 = (half[i] - from[i]) / d[i], sign = -1;
        if (t0 > t1) std::swap(t0, t1), sign = 1;
        if (t0 > enter) enter = t0, axis = i, side = sign;
        exit = std::min(exit, t1);
    }
    // A negative `enter` means that the ray starts inside or the box lies behind it; an `enter`
    // past `exit` means it left one pair of faces before reaching another.
    if (axis < 0 || enter < 0 || enter > exit) return false;
    fraction = enter;
    normal.setZero();
    normal[axis] = side;
    return true;
}

// Where a ray comes into a sphere from outside. Worked from the point of the ray nearest the centre,
// so that a ray from far away keeps its precision.
bool EnterSphere(const btVector3& centre, btScalar radius, const btVector3& from, const btVector3& to, btScalar& fraction,
                 btVector3& normal) {
    const btVector3 d = to - from, m = from - centre;
    const btScalar a = d.length2();
    if (a <= 0 || m.length2() <= radius * radius) return false;  // no ray, or it starts inside
    // The fraction at which the ray is nearest the centre, which may lie past its end. `miss` is
    // the squared distance there.
    const btScalar nearest = -m.dot(d) / a;
    const btScalar miss = (m + d * nearest).length2();
    if (nearest <= 0 || miss > radius * radius) return false;
    // Goes back from the nearest point by half the chord. For radius 1 and a ray from x = -3 to x
    // = 1 through the centre, nearest is 0.75 and the half chord 1 / 4, so the hit is at 0.5. The
    // start lies outside and the centre ahead, so t is not negative.
    const btScalar t = nearest - btSqrt((radius * radius - miss) / a);
    if (t > 1) return false;
    fraction = t;
    normal = (m + d * t).normalized();
    return true;
}

bool EnterCapsule(const btCapsuleShape& capsule, const btVector3& from, const btVector3& to, btScalar& fraction, btVector3& normal) {
    // Tries the straight side first and the round ends after it. All values are in the capsule's
    // own frame, centred on it.
    const int up = capsule.getUpAxis();
    const btScalar r = capsule.getRadius(), h = capsule.getHalfHeight();
    // The straight part: the cylinder about the axis, between its ends.
    const btVector3 d = to - from;
    const int u = (up + 1) % 3, v = (up + 2) % 3;
    // Across the axis the capsule is a circle, so the side is solved with the two other
    // coordinates. A ray along the axis has a = 0 and leaves the side out.
    const btScalar a = d[u] * d[u] + d[v] * d[v];
    const btScalar nearest = a > 0 ? -(from[u] * d[u] + from[v] * d[v]) / a : 0;
    const btScalar pu = from[u] + d[u] * nearest, pv = from[v] + d[v] * nearest, miss = pu * pu + pv * pv;
    bool found = false;
    if (from[u] * from[u] + from[v] * from[v] > r * r && a > 0 && nearest > 0) {
        if (miss <= r * r) {
            const btScalar t = nearest - btSqrt((r * r - miss) / a);
            // The height at which the ray meets the endless cylinder; beyond h there is no side to
            // hit, and a round end may still be met.
            const btScalar along = from[up] + d[up] * t;
            if (t <= 1 && btFabs(along) <= h) {
                fraction = t;
                normal.setValue(0, 0, 0);
                normal[u] = from[u] + d[u] * t;
                normal[v] = from[v] + d[v] * t;
                normal.normalize();
                found = true;
            }
        }
    }
    if (found) return true;
    // Or one of the round ends; a ray starting inside the capsule hits neither.
    btVector3 top(0, 0, 0), bottom(0, 0, 0);
    top[up] = h, bottom[up] = -h;
    // The point of the capsule's core nearest the start. When the start is within r of it, the ray
    // begins inside and reports nothing.
    const btScalar alongFrom = btClamped(from[up], -h, h);
    btVector3 onAxis(0, 0, 0);
    onAxis[up] = alongFrom;
    if ((from - onAxis).length2() <= r * r) return false;
    // Above every fraction EnterSphere can return, so the first end that is hit is taken and the
    // second replaces it only when nearer.
    btScalar best = 2;
    for (const btVector3& end : {top, bottom}) {
        btScalar t;
        btVector3 n;
        if (EnterSphere(end, r, from, to, t, n) && t < best) best = t, fraction = t, normal = n, found = true;
    }
    return found;
}

// Hull faces as planes (outward normal, offset: inside where normal·p <= offset).
bool EnterPlanes(const std::vector<btVector4>& planes, const btVector3& from, const btVector3& to, btScalar& fraction,
                 btVector3& normal) {
    const btVector3 d = to - from;
    // Starts below 0, so an entry behind the start can still be told apart; at the end a negative
    // `enter` means no hit from outside.
    btScalar enter = -1, exit = 1;
    const btVector4* entering = nullptr;
    for (const btVector4& p : planes) {
        const btVector3 n(p.x(), p.y(), p.z());
        // How far the start lies outside the plane, and how that distance changes over the whole
        // ray. For the face x = 1 and a ray from x = 3 to x = -1 these are 2 and -4, so it is
        // crossed at 0.5.
        const btScalar distance = n.dot(from) - p.w(), rate = n.dot(d);
        if (btFabs(rate) < SIMD_EPSILON) {
            if (distance > 0) return false;
            continue;
        }
        const btScalar t = -distance / rate;
        // A falling distance means the ray comes in through this plane, a rising one that it goes
        // out. The last plane entered gives the face that is hit.
        if (rate < 0) {
            if (t > enter) enter = t, entering = &p;
        } else {
            exit = std::min(exit, t);
        }
        if (enter > exit) return false;
    }
    // Without an entering plane, or with one behind the start, the ray begins inside, points away
    // or there are no planes at all.
    if (!entering || enter < 0) return false;
    fraction = enter;
    normal.setValue(entering->x(), entering->y(), entering->z());
    return true;
}

// The world's broadphase walked along a ray: each collider whose bounds it crosses and that passes
// the filter is tested exactly (convex shapes here, triangles by Bullet), before any cost is spent
// on what the filter turns away.
struct RayCaster : btBroadphaseRayCallback {
    struct Found {
        ColliderRecord* part;
        btScalar fraction;
        btVector3 normal;
        int triangle;
    };
    const PhysicsWorld::Impl* impl;
    const QueryFilter* filter;
    bool all;
    btVector3 from, to;
    std::vector<Found> found;
    // The fraction beyond which hits are of no interest. It shrinks with each hit when only the
    // nearest is wanted, and stays at 1 when all are.
    btScalar closest = 1;

    RayCaster(const PhysicsWorld::Impl* i, const QueryFilter* f, bool a, const btVector3& s, const btVector3& e)
        : impl(i), filter(f), all(a), from(s), to(e) {
        const btVector3 d = (e - s).normalized();
        // Zero components get a huge number in place of a division by zero, as Bullet's own ray
        // callbacks do.
        for (int k = 0; k < 3; ++k) m_rayDirectionInverse[k] = d[k] == 0 ? BT_LARGE_FLOAT : 1 / d[k];
        m_signs[0] = m_rayDirectionInverse[0] < 0;
        m_signs[1] = m_rayDirectionInverse[1] < 0;
        m_signs[2] = m_rayDirectionInverse[2] < 0;
        // The direction has unit length, so the broadphase measures along the ray in distance and
        // needs its full length here, unlike the fractions used for hits.
        m_lambda_max = d.dot(e - s);
    }

    // All hits pass through here. For the nearest hit the list holds at most one entry; of two at
    // the same fraction the later one stays.
    void Keep(ColliderRecord* part, btScalar fraction, const btVector3& normal, int triangle) {
        if (fraction > closest) return;
        if (!all) {
            found.clear();
            closest = fraction;
        }
        found.push_back({part, fraction, normal, triangle});
    }

    void TestConvex(ColliderRecord& part, const btTransform& frame) {
        const btCollisionShape* shape = part.Shape();
        // The ray is taken into the shape's frame, where the exact tests are simple. The frame has
        // no scale, so the fraction means the same there as in the world; the normal is turned
        // back.
        const btTransform inverse = frame.inverse();
        const btVector3 a = inverse * from, b = inverse * to;
        btScalar fraction = 0;
        btVector3 normal;
        bool hit = false;
        switch (shape->getShapeType()) {
        case BOX_SHAPE_PROXYTYPE:
            hit = EnterBox(static_cast<const btBoxShape*>(shape)->getHalfExtentsWithMargin(), a, b, fraction, normal);
            break;
        case SPHERE_SHAPE_PROXYTYPE:
            hit = EnterSphere(btVector3(0, 0, 0), static_cast<const btSphereShape*>(shape)->getRadius(), a, b, fraction, normal);
            break;
        case CAPSULE_SHAPE_PROXYTYPE: hit = EnterCapsule(*static_cast<const btCapsuleShape*>(shape), a, b, fraction, normal); break;
        // What is neither box, sphere nor capsule is tested against the hull planes made in
        // BuildShape.
        default: hit = EnterPlanes(part.data.hullPlanes, a, b, fraction, normal); break;
        }
        if (hit) Keep(&part, fraction, frame.getBasis() * normal, -1);
    }

    void TestTriangles(ColliderRecord& part, btCollisionObject* object) {
        // Meshes are searched with our own grid, which gets the nearest hit so far and need not
        // look past it.
        if (const MeshGrid* grid = part.data.meshGrid.get()) {
            const btTransform& frame = object->getWorldTransform();
            const btTransform inverse = frame.inverse();
            grid->Cast(inverse * from, inverse * to, closest, all, [&](const MeshGrid::Hit& hit) {
                Keep(&part, hit.fraction, frame.getBasis() * hit.normal, hit.triangle);
            });
            return;
        }
        struct Triangles : btCollisionWorld::RayResultCallback {
            RayCaster* caster;
            ColliderRecord* part;
            btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
                const btVector3 normal = normalInWorldSpace ? r.m_hitNormalLocal : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
                caster->Keep(part, r.m_hitFraction, normal, r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1);
                // The limit is lowered only for a nearest-hit search. When all hits are wanted it
                // stays, or Bullet would leave out the triangles behind the first one.
                if (!caster->all) m_closestHitFraction = r.m_hitFraction;
                return m_closestHitFraction;
            }
        } triangles;
        triangles.caster = this;
        triangles.part = &part;
        // Starts from the nearest hit of the objects tested before, so triangles beyond it are
        // skipped.
        triangles.m_closestHitFraction = closest;
        btTransform a = btTransform::getIdentity(), b = btTransform::getIdentity();
        a.setOrigin(from);
        b.setOrigin(to);
        btCollisionWorld::rayTestSingle(a, b, object, part.Shape(), object->getWorldTransform(), triangles);
    }

    bool process(const btBroadphaseProxy* proxy) override {
        auto* object = static_cast<btCollisionObject*>(proxy->m_clientObject);
        const PhysicsWorld::Impl::Side side = impl->SideOf(object);
        if (side.collider) {
            ColliderRecord& part = *side.collider;
            // The filter comes before the geometry, since it costs far less than an exact test.
            if (!impl->PassesFilter(part, *filter)) return true;
            if (part.Shape()->isConvex())
                TestConvex(part, object->getWorldTransform());
            else
                TestTriangles(part, object);
        } else if (side.body && !(filter->ignore && side.body->body == filter->ignore)) {
            // The body's frame is its centre of mass and `local` places a part in it. Each part is
            // filtered on its own, as parts may sit on objects of different layers.
            for (ColliderRecord* part : side.body->parts)
                if (impl->PassesFilter(*part, *filter)) TestConvex(*part, object->getWorldTransform() * part->local);
        }
        return true;
    }
};

}  // namespace

void PhysicsWorld::Impl::CastRay(glm::vec3 origin, glm::vec3 direction, float maxDistance, const QueryFilter& filter,
                                 bool all, std::vector<RaycastHit>& hits) {
    Flush();
    // No ray needs to be longer than the diagonal of the world's bounds. The direction is
    // normalized, so a fraction times `reach` is a true distance.
    const float reach = std::isinf(maxDistance) ? glm::length(boundsMax - boundsMin) : maxDistance;
    const btVector3 from = Bt(origin), to = Bt(origin + glm::normalize(direction) * reach);
    RayCaster ray(this, &filter, all, from, to);
    world.RayTest(from, to, ray);
    // Objects are met in the order of cells and movers, not by distance, so the hits are sorted.
    // Those at equal distance keep the order in which they were found.
    if (all) std::stable_sort(ray.found.begin(), ray.found.end(), [](auto& x, auto& y) { return x.fraction < y.fraction; });
    for (const auto& f : ray.found) {
        RaycastHit& hit = hits.emplace_back();
        FillHit(hit, *f.part, from.lerp(to, f.fraction), f.normal, f.fraction * reach, f.triangle);
    }
}

std::vector<RaycastHit> PhysicsWorld::RaycastAll(glm::vec3 origin, glm::vec3 direction, float maxDistance,
                                                 const QueryFilter& filter) {
    std::vector<RaycastHit> hits;
    if (CheckCast("Raycast", origin, direction, maxDistance)) impl_->CastRay(origin, direction, maxDistance, filter, true, hits);
    return hits;
}

bool PhysicsWorld::Raycast(glm::vec3 origin, glm::vec3 direction, float maxDistance, RaycastHit& hit,
                           const QueryFilter& filter) {
    if (!CheckCast("Raycast", origin, direction, maxDistance)) return false;
    auto& hits = impl_->rayHits;  // kept between casts: a wheel's cast allocates nothing
    // The buffer belongs to the world, so a cast must be finished with it before the next one
    // begins.
    hits.clear();
    impl_->CastRay(origin, direction, maxDistance, filter, false, hits);
    if (hits.empty()) return false;
    hit = hits.front();
    return true;
}

// Sweeps a shape along a line without turning it and reports the nearest collider that the filter
// lets through.
bool PhysicsWorld::ShapeCast(const CastShape& shape, glm::vec3 origin, glm::quat rotation, glm::vec3 direction,
                             float maxDistance, RaycastHit& hit, const QueryFilter& filter) {
    if (!CheckCast("Shape cast", origin, direction, maxDistance) || !ValidCastShape("Shape cast", shape)) return false;
    if (!Finite(rotation)) {
        Log::Error("Shape cast refused: its rotation is not finite.");
        return false;
    }
    impl_->Flush();
    struct Sweep : btCollisionWorld::ConvexResultCallback {
        const Impl* impl;
        const QueryFilter* filter;
        ColliderRecord* part = nullptr;
        btVector3 point, normal;
        int triangle = -1;
        bool needsCollision(btBroadphaseProxy* proxy) const override {
            // A first, coarse refusal per object. Layers belong to single parts and are checked in
            // addSingleResult, as are triggers that ride on the ignored body.
            const Impl::Side side = impl->SideOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
            if (side.trigger && !filter->hitTriggers) return false;
            return !(filter->ignore && side.body && side.body->body == filter->ignore && !side.collider);
        }
        btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
            // For a body Bullet puts the compound's child index in this field, for a mesh the
            // triangle's; PartAt and FillHit each use it where it applies.
            const int index = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
            ColliderRecord* found = impl->PartAt(r.m_hitCollisionObject, index);
            // A shape already touching at the start is not a hit.
            if (!found || r.m_hitFraction <= 0 || !impl->PassesFilter(*found, *filter)) return m_closestHitFraction;
            // Lowering the limit makes Bullet pass over anything farther away, so the last hit
            // accepted is the nearest.
            m_closestHitFraction = r.m_hitFraction;
            part = found;
            // Despite its name, Bullet gives this point in the world's frame.
            point = r.m_hitPointLocal;
            normal = normalInWorldSpace ? r.m_hitNormalLocal
                                        : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
            triangle = index;
            return r.m_hitFraction;
        }
    } sweep;
    sweep.impl = impl_.get();
    sweep.filter = &filter;
    const float reach = std::isinf(maxDistance) ? glm::length(impl_->boundsMax - impl_->boundsMin) : maxDistance;
    const auto cast = MakeCastShape(shape);
    const btQuaternion q = Bt(glm::normalize(rotation));
    const btTransform from(q, Bt(origin)), to(q, Bt(origin + glm::normalize(direction) * reach));
    impl_->world.convexSweepTest(cast.get(), from, to, sweep);
    if (!sweep.part) return false;
    impl_->FillHit(hit, *sweep.part, sweep.point, sweep.normal, sweep.m_closestHitFraction * reach, sweep.triangle);
    return true;
}

// Returns each collider the shape overlaps once, in the order in which they joined.
std::vector<Collider*> PhysicsWorld::Overlap(const CastShape& shape, glm::vec3 position, glm::quat rotation,
                                             const QueryFilter& filter) {
    if (!Finite(position) || !Finite(rotation)) {
        Log::Error("Overlap refused: its pose is not finite.");
        return {};
    }
    if (!ValidCastShape("Overlap", shape)) return {};
    impl_->Flush();
    const auto probeShape = MakeCastShape(shape);
    // The probe is not added to the world; it lives for this one test and has no record behind it.
    btCollisionObject probe;
    probe.setCollisionShape(probeShape.get());
    probe.setWorldTransform(btTransform(Bt(glm::normalize(rotation)), Bt(position)));
    struct Contacts : btCollisionWorld::ContactResultCallback {
        const Impl* impl;
        const QueryFilter* filter;
        const btCollisionObject* probe;
        std::vector<ColliderRecord*> found;
        bool needsCollision(btBroadphaseProxy* proxy) const override {
            const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
            if (o == probe) return false;
            const Impl::Side side = impl->SideOf(o);
            return !side.trigger || filter->hitTriggers;
        }
        btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                                 const btCollisionObjectWrapper* w1, int, int index1) override {
            // Bullet also reports points a little way apart; only a negative distance is an
            // overlap.
            if (cp.getDistance() >= 0) return 0;
            // The probe may be given as either side, and the child index has to be taken from the
            // other one.
            const bool probeFirst = w0->getCollisionObject() == probe;
            const btCollisionObject* other = probeFirst ? w1->getCollisionObject() : w0->getCollisionObject();
            ColliderRecord* part = impl->PartAt(other, probeFirst ? index1 : index0);
            if (part && impl->PassesFilter(*part, *filter)) found.push_back(part);
            return 0;
        }
    } contacts;
    contacts.impl = impl_.get();
    contacts.filter = &filter;
    contacts.probe = &probe;
    impl_->world.contactTest(&probe, contacts);
    // Many points can name the same collider. Sorting by serial brings them together for `unique`
    // and makes the order independent of Bullet's.
    std::sort(contacts.found.begin(), contacts.found.end(), [](auto* x, auto* y) { return x->serial < y->serial; });
    contacts.found.erase(std::unique(contacts.found.begin(), contacts.found.end()), contacts.found.end());
    std::vector<Collider*> out;
    for (ColliderRecord* c : contacts.found) out.push_back(c->collider);
    return out;
}

}  // namespace pm
