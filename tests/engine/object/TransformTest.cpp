// Transforms: the axes and Euler order of the contract, parenting with and without keeping the world
// pose, look-at, point and direction transforms.
#include <functional>

#include <gtest/gtest.h>

#include <glm/gtc/epsilon.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "tests/engine/object/EngineFixture.h"

namespace pm::testing {
namespace {

// Each component may differ by up to 1e-4, which allows for rounding. A miss does not stop the
// test, so the label has to tell the cases of a loop apart.
void ExpectNear(glm::vec3 actual, glm::vec3 expected, const char* what) {
    EXPECT_TRUE(glm::all(glm::epsilonEqual(actual, expected, 1e-4f)))
        << what << ": (" << actual.x << ", " << actual.y << ", " << actual.z << ") instead of (" << expected.x << ", "
        << expected.y << ", " << expected.z << ")";
}

struct Transforms : EngineFixture {};

// The world matrix composed afresh from the local values up the chain.
glm::mat4 Composed(const Transform& t) {
    // Scale acts first, then rotation, then translation, as the product is read from the right.
    // Only local values and the parent link are read, so a stale world pose kept by the transform
    // cannot slip into this reference result.
    const glm::mat4 local = glm::translate(glm::mat4(1), t.LocalPosition()) * glm::mat4_cast(t.LocalRotation()) *
                            glm::scale(glm::mat4(1), t.LocalScale());
    return t.Parent() ? Composed(*t.Parent()) * local : local;
}

TEST_F(Transforms, EulerAnglesTurnTheAxesAsTheContractSays) {
    struct Case {
        glm::vec3 euler;
        glm::vec3 forward, up;
        const char* what;
    };
    // The last case fixes the order. Roll 90 takes +Y to -X, then heading 90 takes -X to +Z, the
    // expected up; with heading first, +Y would stay put and roll would leave it at -X.
    const Case cases[] = {
        {{0, 90, 0}, {1, 0, 0}, {0, 1, 0}, "a positive heading turns +Z toward +X"},
        {{90, 0, 0}, {0, -1, 0}, {0, 0, 1}, "a positive pitch turns forward down"},
        {{0, 0, 90}, {0, 0, 1}, {-1, 0, 0}, "a positive roll turns +X toward +Y"},
        // Z first, then X, then Y: roll 90 then heading 90 leaves up along -Z... (Ry * Rz applied to +Y)
        {{0, 90, 90}, {1, 0, 0}, {0, 0, 1}, "roll is applied before heading"},
    };
    for (const Case& c : cases) {
        Transform& t = engine.CreateObject("t").GetTransform();
        t.SetEulerAngles(c.euler);
        ExpectNear(t.Forward(), c.forward, c.what);
        ExpectNear(t.Up(), c.up, c.what);
    }
}

TEST_F(Transforms, EulerAnglesReadBackAsSet) {
    // The angles are compared as plain numbers, not as rotations, so the getter must answer in the
    // form used here: a pitch of 350 must not come back as -10, nor a heading of 270 as -90.
    const glm::vec3 angles[] = {{10, 20, 30}, {0, 270, 0}, {350, 45, 5}, {80, 190, 300}};
    for (glm::vec3 a : angles) {
        Transform& t = engine.CreateObject("t").GetTransform();
        t.SetLocalEulerAngles(a);
        ExpectNear(t.LocalEulerAngles(), a, "round trip");
    }
}

TEST_F(Transforms, ChildrenFollowTheirParentAndReparentingKeepsTheWorldPoseWhenAsked) {
    Transform& parent = engine.CreateObject("parent").GetTransform();
    parent.SetPosition({10, 0, 0});
    parent.SetEulerAngles({0, 90, 0});
    parent.SetLocalScale({2, 2, 2});
    Transform& child = engine.CreateObject("child", &parent).GetTransform();
    child.SetLocalPosition({0, 0, 1});
    // From the child outwards: (0, 0, 1) doubled is (0, 0, 2), the heading turns it to (2, 0, 0),
    // and the parent's position moves it to (12, 0, 0).
    ExpectNear(child.Position(), {12, 0, 0}, "local +Z of a parent turned 90 is world +X, scaled");
    ExpectNear(parent.InverseTransformPoint(child.Position()), {0, 0, 1}, "inverse");
    ExpectNear(parent.TransformDirection({0, 0, 1}), {1, 0, 0}, "direction ignores position and scale");

    Transform& other = engine.CreateObject("other").GetTransform();
    other.SetPosition({0, 5, 0});
    // Keeping the world pose means new local values: under a parent at (0, 5, 0) with no turn or
    // scale, world (12, 0, 0) becomes local (12, -5, 0).
    child.SetParent(&other, /*keepWorldPose=*/true);
    ExpectNear(child.Position(), {12, 0, 0}, "kept world position");
    ExpectNear(child.LossyScale(), {2, 2, 2}, "kept world scale");
    ExpectNear(child.Forward(), {1, 0, 0}, "kept world rotation");
    // Now the local values stay and the world pose jumps, the reverse of the call above.
    child.SetParent(&parent, /*keepWorldPose=*/false);
    ExpectNear(child.LocalPosition(), {12, -5, 0}, "local values kept as they were under the other parent");
    EXPECT_EQ(&parent.Root(), &parent);
    EXPECT_EQ(parent.Find("child"), &child);
    child.SetParent(nullptr);
    EXPECT_EQ(parent.ChildCount(), 0u);
}

// The world pose is kept between moves: every kind of move, on the transform or above it, must reach
// it and count in its pose version, even when something between was read in the meantime.
TEST_F(Transforms, EveryMoveOnOrAboveATransformReachesItsWorldPoseAndItsVersionReadsAloneDoNot) {
    struct Case {
        const char* what;
        std::function<void(Transform& top, Transform& middle, Transform& leaf, Transform& other)> move;
    };
    const Case cases[] = {
        {"the top moved", [](Transform& top, Transform&, Transform&, Transform&) { top.SetPosition({1, 2, 3}); }},
        {"the top turned", [](Transform& top, Transform&, Transform&, Transform&) { top.SetEulerAngles({0, 90, 0}); }},
        {"the top scaled", [](Transform& top, Transform&, Transform&, Transform&) { top.SetLocalScale({2, 2, 2}); }},
        {"the middle moved locally", [](Transform&, Transform& m, Transform&, Transform&) { m.SetLocalPosition({0, 4, 0}); }},
        {"the middle turned locally", [](Transform&, Transform& m, Transform&, Transform&) { m.SetLocalRotation(glm::angleAxis(1.0f, glm::vec3(1, 0, 0))); }},
        {"the middle rotated", [](Transform&, Transform& m, Transform&, Transform&) { m.Rotate({0, 0, 45}); }},
        {"the leaf moved", [](Transform&, Transform&, Transform& leaf, Transform&) { leaf.Translate({1, 0, 0}); }},
        {"the leaf turned by Euler angles", [](Transform&, Transform&, Transform& leaf, Transform&) { leaf.SetLocalEulerAngles({30, 0, 0}); }},
        {"the leaf looked away", [](Transform&, Transform&, Transform& leaf, Transform&) { leaf.LookAt({-9, 0, 0}); }},
        {"the leaf re-parented as it was", [](Transform&, Transform&, Transform& leaf, Transform& o) { leaf.SetParent(&o, false); }},
        {"the middle re-parented", [](Transform&, Transform& m, Transform&, Transform& o) { m.SetParent(&o, false); }},
    };
    // Each case builds its own four objects, since a move left over from an earlier case would
    // change the starting pose.
    for (const Case& c : cases) {
        Transform& top = engine.CreateObject("top").GetTransform();
        top.SetPosition({5, 0, 0});
        Transform& middle = engine.CreateObject("middle", &top).GetTransform();
        middle.SetLocalPosition({0, 0, 2});
        middle.SetLocalEulerAngles({0, 30, 0});
        Transform& leaf = engine.CreateObject("leaf", &middle).GetTransform();
        leaf.SetLocalPosition({0, 1, 1});
        Transform& other = engine.CreateObject("other").GetTransform();
        // With an offset and a turn of its own, this parent gives the leaf a different world pose
        // even when its local values are kept, so a pose left from the old parent would show.
        other.SetPosition({-3, 7, 1});
        other.SetEulerAngles({10, 20, 30});

        const glm::vec3 before = leaf.Position();
        // Taken after a first read, so the repeated reads below are checked against a pose that
        // has already been worked out once.
        const uint32_t version = leaf.PoseVersion();
        EXPECT_EQ(leaf.Position(), before) << c.what;
        EXPECT_EQ(leaf.Rotation(), leaf.Rotation()) << c.what;
        EXPECT_EQ(leaf.PoseVersion(), version) << c.what << ": reads are no moves";
        (void)middle.Position();  // read above the leaf: the leaf's own pose is still the one kept
        c.move(top, middle, leaf, other);
        EXPECT_NE(leaf.PoseVersion(), version) << c.what;
        const glm::mat4 fresh = Composed(leaf);
        ExpectNear(leaf.Position(), glm::vec3(fresh[3]), c.what);
        // A w of 0 leaves out the translation, and normalizing takes out the scale, which is 2 in
        // the case that scales the top.
        ExpectNear(leaf.Forward(), glm::normalize(glm::vec3(fresh * glm::vec4(0, 0, 1, 0))), c.what);
        ExpectNear(leaf.Up(), glm::normalize(glm::vec3(fresh * glm::vec4(0, 1, 0, 0))), c.what);
        // This column is not normalized, so scale is compared too: with the top doubled its length
        // is 2.
        ExpectNear(leaf.LocalToWorldMatrix()[0], fresh[0], c.what);
    }
}

TEST_F(Transforms, ReparentingUnderOwnChildIsRefused) {
    Transform& a = engine.CreateObject("a").GetTransform();
    Transform& b = engine.CreateObject("b", &a).GetTransform();
    // Accepting this would close a loop of parents, and a walk up the chain, as in Composed, would
    // not end. The refused call must leave both links as they were.
    a.SetParent(&b);
    EXPECT_EQ(a.Parent(), nullptr);
    EXPECT_EQ(b.Parent(), &a);
}

TEST_F(Transforms, LookAtPointsForwardAtTheTargetAndTranslateAndRotateUseTheirSpace) {
    Transform& t = engine.CreateObject("t").GetTransform();
    // The steps share one transform, so each expectation rests on the ones before: from (1, 0, 1),
    // 2 along its own forward gives (3, 0, 1), then 2 along world +Z gives (3, 0, 3).
    t.SetPosition({1, 0, 1});
    t.LookAt({1, 0, 5});
    ExpectNear(t.Forward(), {0, 0, 1}, "looking along +Z");
    t.LookAt({5, 0, 1});
    ExpectNear(t.Forward(), {1, 0, 0}, "looking along +X");
    ExpectNear(t.Up(), {0, 1, 0}, "up kept");
    t.Translate({0, 0, 2});  // own space: along its forward, +X
    ExpectNear(t.Position(), {3, 0, 1}, "translate in own space");
    t.Translate({0, 0, 2}, Space::World);
    ExpectNear(t.Position(), {3, 0, 3}, "translate in world space");
    t.Rotate({0, 90, 0});
    ExpectNear(t.Forward(), {0, 0, -1}, "a further quarter turn to the right");
}

}  // namespace
}  // namespace pm::testing
