/*
 * Checks the answers of the physics world's rays, shape casts and overlaps against values worked
 * out by hand and, for a large mesh, against a search of every triangle. A typical test builds
 * objects in the fixture's engine, gives them colliders, queries the world and compares the hit's
 * point, distance, normal and collider. Refused queries and shapes left out must also show up in
 * the fixture's log as exact lines. Tables of shapes destroy each case's object before the next
 * one, while the cases of the moved shelf build on each other and must run in order.
 */
#include <cmath>
#include <functional>

#include "tests/engine/physics/PhysicsFixture.h"

namespace pm::testing {
namespace {

using QueryTest = PhysicsFixture;

const auto kIce = std::make_shared<const PhysicsMaterial>(PhysicsMaterial{"Ice", 0.2f, 0.0f});
const auto kDirt = std::make_shared<const PhysicsMaterial>(PhysicsMaterial{"Dirt", 1.0f, 0.1f});

TEST_F(QueryTest, ARayReportsPointNormalDistanceColliderBodyAndMaterial) {
    Object& ground = Ground(0);
    ground.GetComponent<Collider>()->SetMaterial(kDirt);
    Object& box = BoxBody("Box", {5, 2, 0});
    RaycastHit hit;
    // The direction has length 2 on purpose: the distance must still come out as 10 metres, not as
    // 5 lengths of the direction vector.
    ASSERT_TRUE(World().Raycast({0, 10, 0}, {0, -2, 0}, 100, hit));
    EXPECT_NEAR(hit.point.y, 0, 1e-4f);
    EXPECT_NEAR(hit.distance, 10, 1e-4f);
    EXPECT_NEAR(hit.normal.y, 1, 1e-5f);
    EXPECT_EQ(hit.collider, ground.GetComponent<Collider>());
    EXPECT_EQ(hit.rigidbody, nullptr);
    EXPECT_EQ(hit.material->name, "Dirt");

    // An infinite reach is a valid query, unlike the NAN reach that BadQueriesAreRefusedWithALine
    // expects to be refused.
    ASSERT_TRUE(World().Raycast({5, 10, 0}, {0, -1, 0}, INFINITY, hit));
    EXPECT_EQ(hit.collider, box.GetComponent<Collider>());
    EXPECT_EQ(hit.rigidbody, box.GetComponent<Rigidbody>());
    // The box was given no material, so the hit must carry the shared default itself; the pointers
    // are compared, not the names.
    EXPECT_EQ(hit.material, DefaultPhysicsMaterial().get());
    EXPECT_NEAR(hit.point.y, 2.5f, 1e-4f);

    EXPECT_FALSE(World().Raycast({0, 10, 0}, {0, -1, 0}, 9.5f, hit));  // too short
}

// Static colliders are read from their transforms only when those moved: a move of the collider's
// own object or of one above it is found by the next step, by rays and by falling bodies.
TEST_F(QueryTest, AStaticColliderMovedByItsOwnOrItsParentsTransformIsFoundWhereItNowIs) {
    // The shelf hangs under the stand, so its world place depends on both transforms. At local
    // height 1 and 0.2 thick, its top starts at 1 + 0.1 = 1.1.
    Object& stand = engine.CreateObject("Stand");
    Object& shelf = engine.CreateObject("Shelf", &stand.GetTransform());
    shelf.GetTransform().SetLocalPosition({0, 1, 0});
    shelf.AddComponent<BoxCollider>(glm::vec3(2, 0.2f, 2));
    // A post far off spreads the static world over many of the ray casts' cells.
    Object& post = engine.CreateObject("Post");
    post.GetTransform().SetPosition({80, -5, 90});
    post.AddComponent<BoxCollider>(glm::vec3(1));
    // Steps run before the first move, so that each case tests a collider that changes place after
    // the world has already stepped with it.
    FixedSteps(2);
    struct Case {
        const char* what;
        std::function<void()> move;
        glm::vec3 top;  // the shelf's top centre after the move
    };
    // The moves add up, so their order matters. The shelf goes to x = 10, then the stand's move to
    // (0, 3, 20) carries its top to (10, 4.1, 20), and last the stand's quarter turn about Y
    // swings the local +X offset of 10 onto -Z, giving z = 20 - 10 = 10 and x = 0.
    const Case cases[] = {
        {"its own object moved", [&] { shelf.GetTransform().SetLocalPosition({10, 1, 0}); }, {10, 1.1f, 0}},
        {"its parent moved", [&] { stand.GetTransform().SetPosition({0, 3, 20}); }, {10, 4.1f, 20}},
        {"its parent turned", [&] { stand.GetTransform().SetEulerAngles({0, 90, 0}); }, {0, 4.1f, 10}},
    };
    // Holds the top's place before the current move; the second ray of each case goes down there
    // and must find nothing.
    glm::vec3 was{0, 1.1f, 0};
    RaycastHit hit;
    for (const Case& c : cases) {
        c.move();
        FixedSteps(1);
        ASSERT_TRUE(World().Raycast(c.top + glm::vec3(0, 5, 0), {0, -1, 0}, 10, hit)) << c.what;
        EXPECT_EQ(hit.collider, shelf.GetComponent<Collider>()) << c.what;
        EXPECT_NEAR(hit.point.y, c.top.y, 1e-4f) << c.what;
        EXPECT_FALSE(World().Raycast(was + glm::vec3(0, 5, 0), {0, -1, 0}, 10, hit)) << c.what << ": still where it was";
        was = c.top;
    }
    World().SetGravity({0, -9.81f, 0});
    // The box is 0.5 m wide and its centre starts 2 m above the shelf's top, so it falls 1.75 m
    // and comes to rest with its centre 0.25 m above that top.
    auto& box = *BoxBody("Box", was + glm::vec3(0, 2, 0), 1, glm::vec3(0.5f)).GetComponent<Rigidbody>();
    FixedSteps(240);
    EXPECT_NEAR(box.Position().y, was.y + 0.25f, 0.02f) << "a box dropped on the moved shelf rests on it";
}

// One ray down the Y axis meets the sensor at 5.5, the chassis at 2.5 and the ground at 0, so the
// name of the first hit tells which colliders a filter let through.
TEST_F(QueryTest, FiltersSkipLayersTriggersAndTheCastersOwnBody) {
    Ground(0);
    Object& chassis = BoxBody("Chassis", {0, 2, 0});
    Object& sensor = engine.CreateObject("Sensor");
    sensor.GetTransform().SetPosition({0, 5, 0});
    sensor.AddComponent<SphereCollider>(0.5f).SetTrigger(true);
    chassis.SetLayer(8);
    RaycastHit hit;
    // Gives the name of the nearest object that passes the filter, or "none" when the ray meets
    // nothing. The filter's values are, in order, the layer mask, whether triggers count, and a
    // body to ignore.
    auto firstHit = [&](const QueryFilter& filter) {
        return World().Raycast({0, 10, 0}, {0, -1, 0}, 100, hit, filter) ? hit.collider->GetObject().Name() : std::string("none");
    };
    // An empty filter takes the chassis on layer 8 but passes through the trigger above it.
    EXPECT_EQ(firstHit({}), "Chassis");
    EXPECT_EQ(firstHit({kAllLayers, true, nullptr}), "Sensor");
    EXPECT_EQ(firstHit({kAllLayers & ~LayerBit(8), false, nullptr}), "Ground");
    EXPECT_EQ(firstHit({kAllLayers, false, chassis.GetComponent<Rigidbody>()}), "Ground");
    // None of the objects was put on layer 4, so a mask of that layer alone leaves nothing to hit.
    EXPECT_EQ(firstHit({LayerBit(4), false, nullptr}), "none");

    const auto all = World().RaycastAll({0, 10, 0}, {0, -1, 0}, 100, {kAllLayers, true, nullptr});
    std::vector<std::string> names;
    for (const auto& h : all) names.push_back(h.collider->GetObject().Name());
    // Hits must come nearest first. The objects were created in the opposite order, so a list in
    // order of creation would fail here.
    EXPECT_EQ(names, (std::vector<std::string>{"Sensor", "Chassis", "Ground"}));
}

TEST_F(QueryTest, EveryShapeIsHitWhereItsSurfaceIs) {
    struct Case {
        const char* name;
        std::function<void(Object&)> add;
        float top;  // the surface's height under (0, y, 0) for an object at the origin
        // The Y part of the unit normal at the hit: 1 on a level surface, and 2 / sqrt(5) = 0.8944
        // on the height field's slope of 1 in 2.
        float normalY = 1;
    };
    // A frustum: flat faces keep their place exactly (only sharp corners round off by Bullet's margin).
    const std::vector<glm::vec3> hull{{-1, 0, -1}, {1, 0, -1}, {1, 0, 1}, {-1, 0, 1},
                                      {-0.5f, 1.5f, -0.5f}, {0.5f, 1.5f, -0.5f}, {0.5f, 1.5f, 0.5f}, {-0.5f, 1.5f, 0.5f}};
    // Upright shapes centred on the origin have their top at half their height. The capsule's 3 m
    // include its round ends, so its top is at 1.5; lying along X, only its radius of 0.5 counts.
    const Case cases[] = {
        {"box", [](Object& o) { o.AddComponent<BoxCollider>(glm::vec3(2, 3, 2)); }, 1.5f},
        {"sphere", [](Object& o) { o.AddComponent<SphereCollider>(0.75f); }, 0.75f},
        {"capsule", [](Object& o) { o.AddComponent<CapsuleCollider>(0.5f, 3.0f); }, 1.5f},
        {"lying capsule", [](Object& o) { o.AddComponent<CapsuleCollider>(0.5f, 3.0f, 0); }, 0.5f},
        {"hull", [&](Object& o) { o.AddComponent<ConvexHullCollider>(hull); }, 1.5f},
        {"mesh", [](Object& o) {
             // The index order 0, 2, 1 winds the triangle so that its normal points up, as the
             // expected normal of +1 needs.
             o.AddComponent<TriangleMeshCollider>(std::vector<glm::vec3>{{-5, 0.25f, -5}, {5, 0.25f, -5}, {5, 0.25f, 5}, {-5, 0.25f, 5}},
                                                  std::vector<uint32_t>{0, 2, 1, 0, 3, 2});
         }, 0.25f},
        {"height field", [](Object& o) {
             // A slope rising 0.5 m a metre along +X, from x = -2: at x = 0 it stands 1 m high.
             o.GetTransform().SetPosition({-2, 0, -2});
             // The field begins at its object's position and has 1 m cells, so the shift of -2
             // puts its third column, of height 1, at x = 0.
             o.AddComponent<HeightFieldCollider>(5, 5, std::vector<float>{0, 0.5f, 1, 1.5f, 2, 0, 0.5f, 1, 1.5f, 2, 0, 0.5f, 1, 1.5f, 2,
                                                                         0, 0.5f, 1, 1.5f, 2, 0, 0.5f, 1, 1.5f, 2},
                                                 glm::vec2(1, 1));
         }, 1.005f, 0.8944f},  // under x = 0.01, on a slope of 1 in 2
        {"scaled box", [](Object& o) {
             // The scale acts on the collider's centre as well as its size: the top is 4 * (0.25 +
             // 0.5) = 3.
             o.GetTransform().SetLocalScale({1, 4, 1});
             o.AddComponent<BoxCollider>().SetCenter({0, 0.25f, 0});
         }, 3.0f},
        {"turned box", [](Object& o) {
             o.GetTransform().SetRotation(glm::angleAxis(glm::radians(30.0f), glm::vec3(0, 1, 0)));
             o.AddComponent<BoxCollider>(glm::vec3(2, 1, 2));
         }, 0.5f},
        {"4 km ground box", [](Object& o) {
             o.GetTransform().SetPosition({0, -1, 0});
             o.AddComponent<BoxCollider>(glm::vec3(4000, 2, 4000));
         }, 0.0f},
        {"thin 4 km ground box", [](Object& o) {
             // The centre is 300 m and 200 m off to the sides, so the ray lands away from the
             // box's middle, yet well inside its 2000 m half width. The top is at -0.05 + 0.05 =
             // 0.
             o.GetTransform().SetPosition({300, -0.05f, -200});
             o.AddComponent<BoxCollider>(glm::vec3(4000, 0.1f, 4000));
         }, 0.0f},
        {"500 m sphere", [](Object& o) {
             o.GetTransform().SetPosition({0, -500, 0});
             o.AddComponent<SphereCollider>(500.0f);
         }, 0.0f},
        {"200 m capsule", [](Object& o) {
             o.GetTransform().SetPosition({0, -20, 0});
             o.AddComponent<CapsuleCollider>(20.0f, 200.0f, 0);
         }, 0.0f},
        {"2 km mesh", [](Object& o) {
             o.AddComponent<TriangleMeshCollider>(std::vector<glm::vec3>{{-1000, 0, -1000}, {1000, 0, -1000}, {1000, 0, 1000}, {-1000, 0, 1000}},
                                                  std::vector<uint32_t>{0, 2, 1, 0, 3, 2});
         }, 0.0f},
        {"box on a body", [](Object& o) {
             o.GetTransform().SetPosition({0, 0.5f, 0});
             o.AddComponent<BoxCollider>(glm::vec3(3, 1, 1));
             o.AddComponent<Rigidbody>().SetKinematic(true);
         }, 1.0f},
        {"sphere on a body", [](Object& o) {
             // The collider's own offset must survive being attached to a body: 0.2 + 0.4 = 0.6.
             o.AddComponent<SphereCollider>(0.4f).SetCenter({0, 0.2f, 0});
             o.AddComponent<Rigidbody>().SetKinematic(true);
         }, 0.6f},
        {"hull on a body", [&](Object& o) {
             o.AddComponent<ConvexHullCollider>(hull);
             o.AddComponent<Rigidbody>().SetKinematic(true);
         }, 1.5f},
    };
    for (const Case& c : cases) {
        Object& o = engine.CreateObject(c.name);
        c.add(o);
        // From just above and from a kilometre up: the hit lies on the surface either way.
        for (float from : {20.0f, 1000.0f}) {
            RaycastHit hit;
            // The ray stands 0.01 off the axis in X and Z, which keeps it off the grid lines of
            // the height field. On the round shapes this lowers the surface by far less than the
            // tolerance; for the 0.4 m sphere it is about 0.00025.
            ASSERT_TRUE(World().Raycast({0.01f, from, 0.01f}, {0, -1, 0}, 2000, hit)) << c.name << " from " << from;
            EXPECT_NEAR(hit.point.y, c.top, 1e-3f) << c.name << " from " << from;
            // The distance may be off in proportion to the ray's start, 0.02 from 20 m and 1 from
            // 1000 m, while the hit point above is held to a millimetre from both heights.
            EXPECT_NEAR(hit.distance, from - c.top, 1e-3f * from) << c.name << " from " << from;
            EXPECT_NEAR(hit.normal.y, c.normalY, 1e-3f) << c.name << " from " << from;
            EXPECT_EQ(&hit.collider->GetObject(), &o) << c.name;
        }
        // Every case stands at or around the origin, so the object must be gone before the next
        // ray is cast or it could be hit instead.
        engine.DestroyImmediate(o);
    }
}

TEST_F(QueryTest, MeshTrianglesCarryTheirOwnMaterialAndSmoothNormals) {
    // Two triangles of a road: the second is ice. Vertex normals lean outward so the blended normal
    // changes across a triangle.
    Object& road = engine.CreateObject("Road");
    auto& mesh = road.AddComponent<TriangleMeshCollider>();
    mesh.SetMesh({{-1, 0, -1}, {1, 0, -1}, {1, 0, 1}, {-1, 0, 1}}, {0, 2, 1, 0, 3, 2},
                 {glm::normalize(glm::vec3(-1, 2, 0)), glm::normalize(glm::vec3(1, 2, 0)), glm::normalize(glm::vec3(1, 2, 0)),
                  glm::normalize(glm::vec3(-1, 2, 0))});
    mesh.SetMaterial(kDirt);
    // The second list gives one id per triangle, and each id picks from the first list: triangle 0
    // falls back to dirt and triangle 1 gets ice.
    mesh.SetTriangleMaterials({kIce}, {7, 0});  // id 7 is past the list: the collider's own
    RaycastHit hit;
    // The square is split along the line x = z. Triangle 0 covers the side where x is greater than
    // z, and triangle 1 the other, so these two rays land one on each.
    ASSERT_TRUE(World().Raycast({0.5f, 5, -0.6f}, {0, -1, 0}, 10, hit));
    EXPECT_EQ(hit.triangleIndex, 0);
    EXPECT_EQ(hit.material->name, "Dirt");
    ASSERT_TRUE(World().Raycast({-0.5f, 5, 0.6f}, {0, -1, 0}, 10, hit));
    EXPECT_EQ(hit.triangleIndex, 1);
    EXPECT_EQ(hit.material->name, "Ice");
    // At x = -0.5 the normal is three quarters of the way to the left vertices' lean.
    EXPECT_LT(hit.normal.x, -0.2f);
    // Blending unit normals shortens them, so the result has to be normalised again. At x = -0.5
    // the blend is about (-0.224, 0.894, 0), of length 0.922, which becomes -0.243 in X.
    EXPECT_NEAR(glm::length(hit.normal), 1, 1e-5f);
    ASSERT_TRUE(World().Raycast({0.9f, 5, 0}, {0, -1, 0}, 10, hit));
    EXPECT_GT(hit.normal.x, 0.35f);
}

// The nearest triangle along a ray, by testing every one (Möller–Trumbore): what a cast through a
// mesh must find, however the mesh files its triangles.
struct NearestTriangle {
    float distance = -1;  // -1: none
    int triangle = -1;
};
// Takes three corners per triangle in world space. The direction must have unit length for the
// distance to be in metres and comparable with the reach and with a hit's distance. Triangles
// count from both sides, since only the size of the determinant is tested.
NearestTriangle TestEveryTriangle(const std::vector<glm::vec3>& corners, glm::vec3 origin, glm::vec3 direction, float reach) {
    NearestTriangle nearest;
    // Comparing t + 2 with the size, rather than subtracting from it, keeps the unsigned
    // arithmetic right for an empty list, which gives no triangle.
    for (size_t t = 0; t + 2 < corners.size(); t += 3) {
        const glm::vec3 e1 = corners[t + 1] - corners[t], e2 = corners[t + 2] - corners[t];
        const glm::vec3 p = glm::cross(direction, e2);
        const float det = glm::dot(e1, p);
        // A determinant near zero means that the ray runs along the triangle's plane or that the
        // triangle has no area; dividing by it would give useless numbers.
        if (std::abs(det) < 1e-9f) continue;
        const glm::vec3 s = origin - corners[t];
        const float u = glm::dot(s, p) / det;
        const glm::vec3 q = glm::cross(s, e1);
        const float v = glm::dot(direction, q) / det;
        const float d = glm::dot(e2, q) / det;
        // u and v are the hit's weights along the two edges. Points exactly on an edge count as
        // inside, and so does a hit exactly at the reach.
        if (u < 0 || v < 0 || u + v > 1 || d < 0 || d > reach) continue;
        // On a tie the earlier triangle stays, because only a smaller distance replaces it. The
        // mesh may name the other one, which the caller has to allow for.
        if (nearest.distance < 0 || d < nearest.distance) nearest = {d, static_cast<int>(t / 3)};
    }
    return nearest;
}

TEST_F(QueryTest, RaysThroughAMeshOfManyTrianglesFindTheNearestOneAsTestingEachWould) {
    // A rolling sheet of 60 × 40 cells of 1.5 m, and over part of it a ramp: two layers that the
    // same ray crosses. The mesh's object is turned and moved, so casts go through its own frame.
    std::vector<glm::vec3> vertices;
    std::vector<uint32_t> indices;
    const int across = 60, along = 40;
    for (int z = 0; z <= along; ++z)
        for (int x = 0; x <= across; ++x)
            vertices.push_back({x * 1.5f - 45, std::sin(x * 0.4f) * std::cos(z * 0.3f), z * 1.5f - 30});
    for (int z = 0; z < along; ++z)
        for (int x = 0; x < across; ++x) {
            // Vertices lie in rows of 61, one more than the cells, so i + row is the neighbour one
            // step along Z. Each cell gives two triangles wound to face up.
            const auto i = static_cast<uint32_t>(z * (across + 1) + x), row = static_cast<uint32_t>(across + 1);
            indices.insert(indices.end(), {i, i + row, i + 1, i + 1, i + row, i + row + 1});
        }
    // Read before the ramp's vertices are added, so it is the index of the first of them: 61 * 41
    // = 2501.
    const auto ramp = static_cast<uint32_t>(vertices.size());
    vertices.insert(vertices.end(), {{-10, 0.5f, -10}, {10, 0.5f, -10}, {10, 6, 10}, {-10, 6, 10}});
    indices.insert(indices.end(), {ramp, ramp + 2, ramp + 1, ramp, ramp + 3, ramp + 2});
    Object& ground = engine.CreateObject("Ground");
    ground.GetTransform().SetPosition({3, -2, 7});
    ground.GetTransform().SetRotation(glm::angleAxis(0.7f, glm::normalize(glm::vec3(0.2f, 1, 0.1f))));
    ground.AddComponent<TriangleMeshCollider>(vertices, indices);
    std::vector<glm::vec3> corners;
    // Corners follow the index list, so triangle t here has the same number as the mesh's triangle
    // t. Position and rotation are enough, as the object is not scaled.
    for (uint32_t i : indices) corners.push_back(ground.GetTransform().Position() + ground.GetTransform().Rotation() * vertices[i]);

    uint32_t seed = 12345;
    const auto next = [&] {
        // A fixed seed repeats the same sequence on each run. The unsigned product wraps around at
        // 32 bits, which is well defined and part of how the sequence is made.
        seed = seed * 1664525u + 1013904223u;
        // Dropping the low 8 bits leaves 24, which a float holds exactly, so the result is at
        // least 0 and stays below 1.
        return static_cast<float>(seed >> 8) / static_cast<float>(1u << 24);
    };
    int hits = 0;
    for (int i = 0; i < 400; ++i) {
        // Short casts down as wheels make, and long ones at every slant, some from outside the mesh.
        const bool wheel = i % 2 == 0;
        // Starts spread over 110 by 80 m, while the sheet covers 90 by 60. The point is in the
        // mesh's frame and is then carried to the world by the same pose as the corners.
        const glm::vec3 local(next() * 110 - 55, wheel ? 1.5f + 3 * next() : next() * 16 - 4, next() * 80 - 40);
        const glm::vec3 origin = ground.GetTransform().Position() + ground.GetTransform().Rotation() * local;
        const glm::vec3 direction = ground.GetTransform().Rotation() *
                                    (wheel ? glm::vec3(0.1f * next() - 0.05f, -1, 0.1f * next() - 0.05f)
                                           : glm::vec3(next() * 2 - 1, next() * 2 - 1.5f, next() * 2 - 1));
        const float reach = wheel ? 1 + 9 * next() : 10 + 150 * next();
        // The search by hand needs a unit direction, while the world is given the raw one and has
        // to normalise it itself for the distances to agree.
        const glm::vec3 unit = glm::normalize(direction);
        const NearestTriangle expected = TestEveryTriangle(corners, origin, unit, reach);
        RaycastHit hit;
        const bool found = World().Raycast(origin, direction, reach, hit);
        SCOPED_TRACE(::testing::Message() << "ray " << i);
        // Stops the test at the first ray where the two disagree on whether there is a hit at all.
        ASSERT_EQ(found, expected.distance >= 0);
        if (!found) continue;
        ++hits;
        EXPECT_NEAR(hit.distance, expected.distance, 1e-3f);
        // On a shared edge either triangle is the nearest.
        if (std::abs(hit.distance - expected.distance) < 1e-5f && hit.triangleIndex != expected.triangle) {
            // Tests only the triangle the mesh named, cut out as its three corners: for index 7
            // these are corners 21 to 23. If the ray misses it, the distance is -1 and the check
            // below fails.
            const NearestTriangle other = TestEveryTriangle(
                {corners.begin() + 3 * hit.triangleIndex, corners.begin() + 3 * hit.triangleIndex + 3}, origin, unit, reach);
            EXPECT_NEAR(other.distance, expected.distance, 1e-3f);
        } else {
            EXPECT_EQ(hit.triangleIndex, expected.triangle);
        }
    }
    EXPECT_GT(hits, 150);  // a table mostly of rays that meet the mesh
}

TEST_F(QueryTest, ShapeCastsStopWhereTheShapeTouchesAndOverlapFindsWhatIsThere) {
    Ground(0);
    Object& box = BoxBody("Box", {4, 0.5f, 0});
    RaycastHit hit;
    ASSERT_TRUE(World().SphereCast({0, 5, 0}, 0.5f, {0, -1, 0}, 20, hit));
    // The distance is how far the sphere's centre travels: from 5 down to 0.5, where its underside
    // touches the ground.
    EXPECT_NEAR(hit.distance, 4.5f, 0.02f);
    EXPECT_NEAR(hit.point.y, 0, 0.02f);
    // The cast box takes half sizes, unlike BoxCollider. Its underside is at 0.6 - 0.5 = 0.1,
    // clear of the ground, and its front has 3.5 - 0.5 = 3 m to go to the other box's side.
    ASSERT_TRUE(World().ShapeCast(CastShape::Box(glm::vec3(0.5f)), {0, 0.5f + 0.1f, 0}, glm::quat(1, 0, 0, 0), {1, 0, 0}, 20, hit));
    EXPECT_EQ(hit.collider, box.GetComponent<Collider>());
    EXPECT_NEAR(hit.distance, 3.0f, 0.02f);
    EXPECT_NEAR(hit.normal.x, -1, 0.01f);

    // The sphere reaches from -0.5 to 1.5 in height, so it cuts both the ground and the box. The
    // order of the result is checked too.
    const auto found = World().Overlap(CastShape::Sphere(1), {4, 0.5f, 0}, glm::quat(1, 0, 0, 0));
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0]->GetObject().Name(), "Ground");
    EXPECT_EQ(found[1]->GetObject().Name(), "Box");
    EXPECT_TRUE(World().Overlap(CastShape::Sphere(1), {0, 5, 0}, glm::quat(1, 0, 0, 0)).empty());
}

TEST_F(QueryTest, BadQueriesAreRefusedWithALine) {
    Ground(0);
    RaycastHit hit;
    EXPECT_FALSE(World().Raycast({0, 1, 0}, {0, 0, 0}, 10, hit));
    EXPECT_FALSE(World().Raycast({NAN, 1, 0}, {0, -1, 0}, 10, hit));
    EXPECT_FALSE(World().Raycast({0, 1, 0}, {0, -1, 0}, NAN, hit));
    EXPECT_FALSE(World().SphereCast({0, 1, 0}, -1, {0, -1, 0}, 10, hit));
    // Each refused query adds exactly one line, in the order of the calls, as well as returning
    // false. The sphere cast reports under the name of shape casts.
    EXPECT_EQ(log.Errors(), (std::vector<std::string>{"Raycast refused: its direction is zero or not finite.",
                                                      "Raycast refused: its origin is not finite.",
                                                      "Raycast refused: its distance is negative or not a number.",
                                                      "Shape cast refused: its shape's size must be above zero and finite."}));
}

TEST_F(QueryTest, DegenerateShapesAreLeftOutWithAnErrorNamingTheObject) {
    struct Case {
        std::function<void(Object&)> add;
        const char* line;
    };
    // Each row breaks one rule. The flat hull has the 4 points a hull needs, so it fails for lying
    // in one plane, while the hull of 3 points must be turned down for its count, although three
    // points share a plane as well.
    const Case cases[] = {
        {[](Object& o) { o.AddComponent<TriangleMeshCollider>(std::vector<glm::vec3>{{0, 0, 0}, {1, 0, 0}, {2, 0, 0}}, std::vector<uint32_t>{0, 1, 2}); },
         "TriangleMeshCollider on \"Bad\" is left out of the physics: its mesh is degenerate (no triangle has an area)."},
        {[](Object& o) { o.AddComponent<TriangleMeshCollider>(std::vector<glm::vec3>{{0, 0, 0}, {1, 0, 0}}, std::vector<uint32_t>{0, 1, 5}); },
         "TriangleMeshCollider on \"Bad\" is left out of the physics: its mesh has an index 5 past its 2 vertices."},
        {[](Object& o) { o.AddComponent<TriangleMeshCollider>(std::vector<glm::vec3>{}, std::vector<uint32_t>{}); },
         "TriangleMeshCollider on \"Bad\" is left out of the physics: its mesh has 0 indices; it needs three per triangle."},
        {[](Object& o) { o.AddComponent<TriangleMeshCollider>(std::vector<glm::vec3>{{0, 0, 0}, {NAN, 0, 0}, {0, 0, 1}}, std::vector<uint32_t>{0, 1, 2}); },
         "TriangleMeshCollider on \"Bad\" is left out of the physics: a vertex of its mesh is not finite."},
        {[](Object& o) { o.AddComponent<ConvexHullCollider>(std::vector<glm::vec3>{{0, 0, 0}, {1, 0, 0}, {0, 0, 1}, {1, 0, 1}}); },
         "ConvexHullCollider on \"Bad\" is left out of the physics: its points are degenerate (they lie on one plane, line or point)."},
        {[](Object& o) { o.AddComponent<ConvexHullCollider>(std::vector<glm::vec3>{{0, 0, 0}, {1, 0, 0}, {0, 1, 1}}); },
         "ConvexHullCollider on \"Bad\" is left out of the physics: its hull has 3 points; it needs at least 4."},
        {[](Object& o) { o.AddComponent<HeightFieldCollider>(3, 3, std::vector<float>(8, 0.0f), glm::vec2(1)); },
         "HeightFieldCollider on \"Bad\" is left out of the physics: it has 8 heights for a 3x3 grid."},
        {[](Object& o) { o.AddComponent<BoxCollider>(glm::vec3(1, 0, 1)); },
         "BoxCollider on \"Bad\" is left out of the physics: its size must be above zero and finite."},
        {[](Object& o) {
             // This mesh is sound by itself; it is refused only because the body added after it is
             // dynamic.
             o.AddComponent<TriangleMeshCollider>(std::vector<glm::vec3>{{0, 0, 0}, {1, 0, 0}, {0, 0, 1}}, std::vector<uint32_t>{0, 1, 2});
             o.AddComponent<Rigidbody>();
         },
         "TriangleMeshCollider on \"Bad\" is left out of the physics: a mesh or height field cannot move with a dynamic "
         "rigid body; use a convex hull."},
    };
    for (const Case& c : cases) {
        Object& o = engine.CreateObject("Bad");
        o.GetTransform().SetPosition({0, -0.5f, 0});
        c.add(o);
        // Cleared after the collider is added, so the line compared below must come from the ray
        // cast: that is when the new collider is examined.
        log.Clear();
        RaycastHit hit;
        EXPECT_FALSE(World().Raycast({0.2f, 5, 0.2f}, {0, -1, 0}, 10, hit)) << c.line;
        // The whole log must be this one line, so a second report of the same shape during the
        // query would fail too.
        EXPECT_EQ(log.Errors(), std::vector<std::string>{c.line});
        FixedSteps(2);  // and the world goes on
        engine.DestroyImmediate(o);
    }
}

}  // namespace
}  // namespace pm::testing
