// Skeletons built in code, their joint objects, and skinned meshes made of parts set on the joints.
#include <stdexcept>
#include <string>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

#include "engine/anim/Skeleton.h"
#include "engine/object/Engine.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/Renderer.h"
#include "tests/engine/anim/Figure.h"

namespace pm::anim {
namespace {

using testing::AboutX;
using testing::AboutY;
using testing::AboutZ;

// Hips at 0.9 m, a spine, and a left leg whose thigh turns 10 degrees outward.
Skeleton Rider() {
    Skeleton s;
    // Joints are numbered in the order they are added: Hips 0, Spine 1, ThighL 2, ShinL 3, FootL
    // 4. The tests below use these numbers directly, so a joint inserted in the middle breaks
    // them. A child needs the index its parent got, which forces parents first; -1 marks a root.
    const int hips = s.AddJoint("Hips", -1, {0, 0.9f, 0});
    s.AddJoint("Spine", hips, {0, 0.2f, 0});
    const int thigh = s.AddJoint("ThighL", hips, {-0.1f, 0, 0}, AboutZ(-10));
    const int shin = s.AddJoint("ShinL", thigh, {0, -0.42f, 0});
    s.AddJoint("FootL", shin, {0, -0.42f, 0.05f});
    return s;
}

TEST(Skeleton, JointsHaveNamesParentsPathsAndBindPoses) {
    const Skeleton s = Rider();
    EXPECT_EQ(s.Size(), 5u);
    EXPECT_EQ(s.Find("ShinL"), 3);
    EXPECT_EQ(s.Find("Tail"), -1);
    EXPECT_EQ(s.Path(s.Find("FootL")), "Hips/ThighL/ShinL/FootL");
    EXPECT_EQ(s.Path(0), "Hips");
    // The shin hangs 0.42 m below the thigh's joint along the thigh, which turns 10 degrees outward.
    const glm::vec3 knee = glm::vec3(s.BindMatrix(s.Find("ShinL"))[3]);
    // Turning (0, -0.42, 0) by -10 degrees about Z gives about (-0.073, -0.414, 0), so the knee
    // lies near (-0.173, 0.486, 0). The hips carry no rotation, so the thigh's offset simply adds
    // to their position.
    const glm::vec3 expected = glm::vec3(-0.1f, 0.9f, 0) + AboutZ(-10) * glm::vec3(0, -0.42f, 0);
    EXPECT_LT(glm::length(knee - expected), 1e-6f);

    struct Case {
        std::string name;
        int parent;
        glm::vec3 position;
        std::string error;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Rider has five joints, 0 to 4, so the nameless joint would be number 5 and parent 7 does not
    // exist. Each case breaks one rule and is valid otherwise, which ties each message to its own
    // check.
    for (const Case& c : {Case{"", -1, {}, "Skeleton: joint 5 has no name"},
                          {"Spine", 0, {}, "Skeleton: a second joint named \"Spine\""},
                          {"Tail", 7, {}, "Skeleton: joint \"Tail\" hangs below joint 7, which is not an earlier joint"},
                          {"Tail", 0, {nan, 0, 0}, "Skeleton: joint \"Tail\" has a bind pose that is not finite"}}) {
        // A fresh skeleton for each case keeps a joint that was wrongly accepted from changing the
        // next case's result.
        Skeleton bad = Rider();
        try {
            bad.AddJoint(c.name, c.parent, c.position);
            ADD_FAILURE() << "accepted " << c.error;
        } catch (const std::invalid_argument& e) {
            EXPECT_EQ(e.what(), c.error);
        }
        EXPECT_EQ(bad.Size(), 5u) << "nothing added";
    }
}

TEST(Skeleton, JointObjectsTakeTheBindPoseAndASkinOfPartsFollowsThem) {
    StepClock clock;
    Engine engine(clock);
    const Skeleton s = Rider();
    std::vector<Transform*> joints;
    SkinnedMeshRenderer* skin = nullptr;
    Object* figure = nullptr;

    // A box on the shin, and a band of the thigh blending into the shin by height.
    SkinBuilder builder(s, "RiderSkin");
    // Centred at -0.21, the 0.4 m tall box spans -0.01 to -0.41 along the shin, just below the
    // knee. It is added first, so its vertices come first in the mesh, which the loops over 0 to
    // 23 rely on.
    builder.Add(*Meshes::Box({0.1f, 0.4f, 0.1f}), s.Find("ShinL"), glm::translate(glm::mat4(1.0f), {0, -0.21f, 0}));
    const int thigh = s.Find("ThighL"), shin = s.Find("ShinL");
    builder.Add(*Meshes::Box({0.12f, 0.1f, 0.12f}), glm::translate(glm::mat4(1.0f), {-0.1f, 0.48f, 0}), [&](glm::vec3 p) {
        // The band is centred at height 0.48 and 0.1 m tall, so t runs from 0 at its top, 0.53, to
        // 1 at its bottom, 0.43. The clamp absorbs rounding that would otherwise give a slightly
        // negative weight, which the builder refuses.
        const float t = std::clamp((0.53f - p.y) / 0.1f, 0.0f, 1.0f);
        // The weights add up to 2 on purpose, so the builder has to scale them: at t = 0.25 they
        // are 1.5 and 0.5, which become 0.75 and 0.25. The zero weight for joint 0 must be
        // accepted beside the real ones.
        return std::vector<std::pair<int, float>>{{thigh, 2 * (1 - t)}, {shin, 2 * t}, {0, 0}};
    });
    const auto mesh = builder.Build();
    ASSERT_EQ(mesh->Skin().size(), mesh->Vertices().size());
    for (size_t v = 0; v < 24; ++v) EXPECT_EQ(mesh->Skin()[v].joints.x, shin);
    for (size_t v = 24; v < mesh->Vertices().size(); ++v) {
        const SkinWeights& w = mesh->Skin()[v];
        EXPECT_NEAR(w.weights.x + w.weights.y + w.weights.z + w.weights.w, 1, 1e-6f) << "weights scaled to a sum of 1";
    }

    engine.BuildObjects([&] {
        figure = &engine.CreateObject("Rider");
        // A figure that is moved and turned makes a mix-up of mesh space and world space show up
        // as a wrong position.
        figure->GetTransform().SetPosition({3, 0, 7});
        figure->GetTransform().SetRotation(AboutY(40));
        joints = s.CreateJoints(engine, figure->GetTransform());
        skin = &figure->AddComponent<SkinnedMeshRenderer>();
        skin->mesh = mesh;
        // Bind matches transforms to joints by position in the list, so it needs the list in the
        // order CreateJoints returned it.
        s.Bind(*skin, joints);
    });
    ASSERT_EQ(joints.size(), s.Size());
    EXPECT_EQ(joints[3]->GetObject().Name(), "ShinL");
    EXPECT_EQ(joints[3]->Parent(), joints[2]);
    for (size_t j = 0; j < joints.size(); ++j) {
        const glm::mat4 expected = figure->GetTransform().LocalToWorldMatrix() * s.BindMatrix(static_cast<int>(j));
        EXPECT_LT(glm::length(joints[j]->Position() - glm::vec3(expected[3])), 1e-5f) << s.Joints()[j].name;
    }

    // In the bind pose the skin sits where the parts were put; with the knee bent the shin's box turns
    // about the knee and the blended band turns part of the way.
    auto skinned = [&](size_t v) { return SkinnedMeshRenderer::SkinPoint(skin->BoneMatrices(), mesh->Skin()[v], mesh->Vertices()[v].position); };
    // With no joint moved, skinning must cancel out to the figure's own transform, also for the
    // blended vertices.
    for (size_t v = 0; v < mesh->Vertices().size(); ++v)
        EXPECT_LT(glm::length(skinned(v) - figure->GetTransform().TransformPoint(mesh->Vertices()[v].position)), 1e-5f);
    joints[3]->SetLocalRotation(AboutX(-90));
    for (size_t v = 0; v < 24; ++v) {
        // The inverse bind matrix takes the vertex from mesh space into the shin's own space.
        // Sending that point through the bent joint gives the expected place, because these
        // vertices hang on the shin alone.
        const glm::vec3 local = glm::vec3(glm::inverse(s.BindMatrix(shin)) * glm::vec4(mesh->Vertices()[v].position, 1));
        EXPECT_LT(glm::length(skinned(v) - joints[3]->TransformPoint(local)), 1e-5f) << "vertex " << v;
    }
    glm::vec3 lo, hi;
    // The bounds are asked for after the knee has bent, so they have to cover the present pose and
    // not just the bind pose.
    ASSERT_TRUE(skin->WorldBounds(lo, hi));
    for (size_t v = 0; v < mesh->Vertices().size(); ++v) {
        const glm::vec3 p = skinned(v);
        EXPECT_TRUE(glm::all(glm::greaterThanEqual(p, lo - 1e-5f)) && glm::all(glm::lessThanEqual(p, hi + 1e-5f))) << "vertex " << v << " inside the bounds";
    }

    // Joints that hang elsewhere, or too few, are refused.
    EXPECT_THROW(s.Bind(*skin, {joints.begin(), joints.end() - 1}), std::invalid_argument);
    // The count is right again here, but the thigh now stands where the spine belongs, so only a
    // check of the order or the parents can refuse it.
    std::swap(joints[1], joints[2]);
    EXPECT_THROW(s.Bind(*skin, joints), std::invalid_argument);
}

TEST(SkinBuilder, WeightsKeepTheFourHeaviestAndRefuseWhatCannotBe) {
    const Skeleton s = Rider();
    const auto box = Meshes::Box(glm::vec3(0.1f));
    SkinBuilder builder(s, "Mixed");
    // Five joints compete for four slots. Joint 0 with weight 1 drops out, and the rest are stored
    // heaviest first: joint 1 with 5, joint 3 with 4, joint 4 with 3, joint 2 with 2. Scaling uses
    // the sum of those kept, 14, not 15.
    builder.Add(*box, glm::mat4(1.0f), [](glm::vec3) { return std::vector<std::pair<int, float>>{{0, 1}, {1, 5}, {2, 2}, {3, 4}, {4, 3}}; });
    const SkinWeights& w = builder.Build()->Skin()[0];
    EXPECT_EQ(w.joints, glm::u8vec4(1, 3, 4, 2));
    EXPECT_LT(glm::length(w.weights - glm::vec4(5, 4, 3, 2) / 14.0f), 1e-6f);

    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        std::vector<std::pair<int, float>> weights;
        std::string error;
    };
    // The negative weight comes with a larger positive one, so the sum of 0.5 looks fine and each
    // weight must be checked by itself. NaN compares false with everything, so a plain test for
    // below zero would let it through.
    for (const Case& c : {Case{{{9, 1}}, "Skin \"Mixed\": a vertex weighted to joint 9, which the skeleton lacks"},
                          {{{1, -0.5f}, {2, 1}}, "Skin \"Mixed\": a weight of -0.5 for joint \"Spine\""},
                          {{{1, nan}}, "Skin \"Mixed\": a weight of nan for joint \"Spine\""},
                          {{{1, 0}}, "Skin \"Mixed\": a vertex with no weight on any joint"}}) {
        // The cases share one builder, so a part left half added by a refused call would show in
        // this count, and building must leave the builder usable.
        const size_t before = builder.Build()->Vertices().size();
        try {
            builder.Add(*box, glm::mat4(1.0f), [&](glm::vec3) { return c.weights; });
            ADD_FAILURE() << "accepted " << c.error;
        } catch (const std::invalid_argument& e) {
            EXPECT_EQ(e.what(), c.error);
        }
        EXPECT_EQ(builder.Build()->Vertices().size(), before) << "the mesh is as it was";
    }
}

}  // namespace
}  // namespace pm::anim
