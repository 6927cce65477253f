// Skinned meshes on the GPU against the vertex transform computed on the CPU: boxes following one,
// two and four bones, on two figures in different poses, drawn offscreen on Mesa.
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <glm/gtc/matrix_transform.hpp>

#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>

#include "engine/object/Transform.h"
#include "engine/platform/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/Renderer.h"
#include "tests/engine/render/PixelCompare.h"
#include "tests/engine/render/RenderFixture.h"

namespace pm {
namespace {

using testing::At;
using testing::RenderFixture;

constexpr int kParts = 3;
const glm::vec4 kColours[kParts] = {{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}};

// Three boxes in a row: the first follows bone 2; the second bones 1 and 2 half and half; the third
// all four bones by 0.1, 0.2, 0.3 and 0.4. Submesh i is box i.
std::shared_ptr<Mesh> Boxes() {
    auto mesh = std::make_shared<Mesh>("Boxes");
    const SkinWeights weights[kParts] = {{{2, 0, 0, 0}, {1, 0, 0, 0}}, {{1, 2, 0, 0}, {0.5f, 0.5f, 0, 0}}, {{0, 1, 2, 3}, {0.1f, 0.2f, 0.3f, 0.4f}}};
    for (int i = 0; i < kParts; ++i) {
        const auto first = static_cast<std::ptrdiff_t>(mesh->Vertices().size());
        mesh->Append(*Meshes::Box(glm::vec3(0.6f)), glm::translate(glm::mat4(1.0f), {-3.0f + 3.0f * i, 0, 0}), static_cast<size_t>(i));
        mesh->Skin().resize(mesh->Vertices().size());
        std::fill(mesh->Skin().begin() + first, mesh->Skin().end(), weights[i]);
    }
    return mesh;
}

// A figure at `at` with four bones: 0 at its origin, 1 and 2 below 0, 3 below 1.
struct Figure {
    Object* root = nullptr;
    Transform* bones[4] = {};
    SkinnedMeshRenderer* skin = nullptr;

    Figure(Engine& engine, glm::vec3 at, const std::shared_ptr<Mesh>& mesh) {
        root = &engine.CreateObject("Figure");
        root->GetTransform().SetPosition(at);
        bones[0] = &engine.CreateObject("Bone0", &root->GetTransform()).GetTransform();
        bones[1] = &engine.CreateObject("Bone1", bones[0]).GetTransform();
        bones[1]->SetLocalPosition({1, 0, 0});
        bones[2] = &engine.CreateObject("Bone2", bones[0]).GetTransform();
        bones[2]->SetLocalPosition({-1, 1, 0});
        bones[3] = &engine.CreateObject("Bone3", bones[1]).GetTransform();
        bones[3]->SetLocalPosition({0, 1, 0});
        skin = &root->AddComponent<SkinnedMeshRenderer>();
        skin->mesh = mesh;
        for (Transform* b : bones) skin->bones.push_back(b);
        std::vector<std::shared_ptr<Material>> materials;
        for (const glm::vec4& c : kColours) {
            materials.push_back(std::make_shared<Material>(Shader::Unlit()));
            materials.back()->SetColor(c);
        }
        skin->SetSharedMaterials(materials);
        skin->BindCurrentPose();
    }
    void Pose(float amount) {
        bones[0]->SetLocalRotation(glm::angleAxis(glm::radians(10 * amount), glm::vec3(0, 0, 1)));
        bones[1]->SetLocalRotation(glm::angleAxis(glm::radians(-35 * amount), glm::vec3(0, 0, 1)));
        bones[2]->SetLocalPosition(glm::vec3(-1, 1, 0) + glm::vec3(0.6f, -0.5f, 0) * amount);
        bones[3]->SetLocalPosition(glm::vec3(0, 1, 0) + glm::vec3(1.2f, -1.0f, 0.3f) * amount);
        bones[3]->SetLocalRotation(glm::angleAxis(glm::radians(50 * amount), glm::vec3(0, 1, 0)));
    }
};

// Pixel rectangle (x0, y0, x1, y1 from the bottom-left, exclusive ends) of what `camera` shows of
// part `part`, its vertices moved by `palette` with `skin` (by default the mesh's own weights).
glm::vec4 ExpectedRect(const Camera& camera, const Mesh& mesh, int part, const std::vector<glm::mat4>& palette, const SkinWeights* skin = nullptr) {
    glm::vec2 lo(1e9f), hi(-1e9f);
    for (uint32_t v : mesh.Submesh(static_cast<size_t>(part))) {
        const glm::vec3 world = SkinnedMeshRenderer::SkinPoint(palette, skin ? *skin : mesh.Skin()[v], mesh.Vertices()[v].position);
        const glm::vec2 s = glm::vec2(camera.WorldToScreenPoint(world));
        lo = glm::min(lo, s);
        hi = glm::max(hi, s);
    }
    return {lo, hi};
}

// The rectangle of pixels of one colour in rows [rowFrom, rowTo).
glm::vec4 DrawnRect(const Texture& shot, glm::vec4 colour, int rowFrom, int rowTo) {
    glm::ivec4 b(shot.Width(), shot.Height(), -1, -1);
    for (int y = rowFrom; y < rowTo; ++y)
        for (int x = 0; x < shot.Width(); ++x) {
            const glm::ivec4 p = At(shot, x, y);
            bool match = true;
            for (int c = 0; c < 3; ++c) match = match && ((colour[c] > 0.5f) == (p[c] > 128));
            if (match && p.r + p.g + p.b > 128) b = {std::min(b.x, x), std::min(b.y, y), std::max(b.z, x), std::max(b.w, y)};
        }
    return {b.x, b.y, b.z + 1, b.w + 1};
}

// The largest difference of any coordinate.
float Distance(glm::vec4 a, glm::vec4 b) {
    const glm::vec4 d = glm::abs(a - b);
    return std::max(std::max(d.x, d.y), std::max(d.z, d.w));
}

std::string Text(glm::vec4 r) { return fmt::format("({:.1f}, {:.1f}) to ({:.1f}, {:.1f})", r.x, r.y, r.z, r.w); }

TEST(Skinning, TheShaderMovesEachVertexWhereTheCpuTransformPutsIt) {
    RenderFixture f(320, 240);
    LogCapture log;
    Camera* camera = nullptr;
    std::vector<Figure> figures;
    const auto mesh = Boxes();
    f.engine->BuildObjects([&] {
        Object& c = f.engine->CreateObject("Camera");
        c.SetTag("MainCamera");
        c.GetTransform().SetPosition({0, 0, -10});
        camera = &c.AddComponent<Camera>();
        camera->orthographic = true;
        camera->orthographicSize = 5;
        camera->clearFlags = ClearFlags::SolidColor;
        camera->backgroundColor = {0, 0, 0, 1};
        figures.emplace_back(*f.engine, glm::vec3(0, -2.5f, 0), mesh);  // the lower half of the screen
        figures.emplace_back(*f.engine, glm::vec3(0, 1.5f, 0), mesh);   // the upper half
    });

    for (float amount : {0.0f, 0.5f, 1.0f}) {
        figures[0].Pose(amount);
        figures[1].Pose(-amount);
        const auto shot = f.Frame();
        for (int fig = 0; fig < 2; ++fig) {
            const auto palette = figures[static_cast<size_t>(fig)].skin->BoneMatrices();
            for (int part = 0; part < kParts; ++part) {
                SCOPED_TRACE(::testing::Message() << "pose " << amount << ", figure " << fig << ", part " << part);
                const glm::vec4 drawn = DrawnRect(*shot, kColours[part], fig == 0 ? 0 : 120, fig == 0 ? 120 : 240);
                const glm::vec4 expected = ExpectedRect(*camera, *mesh, part, palette);
                EXPECT_LE(Distance(drawn, expected), 1.5f) << "drawn " << Text(drawn) << ", expected " << Text(expected);
                // The check sees a shader that would follow the first bone only.
                const SkinWeights& own = mesh->Skin()[mesh->Submesh(static_cast<size_t>(part))[0]];
                const SkinWeights firstOnly{own.joints, {1, 0, 0, 0}};
                if (amount == 1 && part > 0) {
                    EXPECT_GT(Distance(drawn, ExpectedRect(*camera, *mesh, part, palette, &firstOnly)), 5.0f);
                }
            }
        }
    }

    // The shadow pass draws skinned meshes with its own program.
    f.engine->BuildObjects([&] { f.engine->CreateObject("Sun").AddComponent<DirectionalLight>().shadows = true; });
    RenderQuality shadowed;
    shadowed.shadowMapSize = 512;
    shadowed.msaaSamples = 1;
    f.render->SetQuality(shadowed);
    f.Frame();
    EXPECT_EQ(log.Errors(), std::vector<std::string>{});
}

TEST(Skinning, TheJointPaletteTakesTheMeshThroughEachBoneFromItsBindPose) {
    StepClock clock;
    Engine engine(clock);
    std::unique_ptr<Figure> figure;
    const auto mesh = Boxes();
    engine.BuildObjects([&] {
        // Bind away from the origin, turned: the bind poses hold the figure's own place.
        figure = std::make_unique<Figure>(engine, glm::vec3(4, -1, 2), mesh);
    });
    figure->root->GetTransform().SetRotation(glm::angleAxis(glm::radians(30.0f), glm::vec3(0, 1, 0)));
    figure->skin->BindCurrentPose();
    figure->Pose(1);
    // Bones listed children first take the slow path up the tree: the palette is the same either way.
    const auto palette = figure->skin->BoneMatrices();
    for (int b = 0; b < 4; ++b) {
        const glm::mat4 expected = figure->bones[b]->LocalToWorldMatrix() * figure->skin->bindPoses[static_cast<size_t>(b)];
        EXPECT_LT(Distance(glm::vec4(palette[static_cast<size_t>(b)][3]), glm::vec4(expected[3])), 1e-5f) << "bone " << b;
        EXPECT_LT(Distance(glm::vec4(palette[static_cast<size_t>(b)][0]), glm::vec4(expected[0])), 1e-5f) << "bone " << b;
    }
    std::reverse(figure->skin->bones.begin(), figure->skin->bones.end());
    std::reverse(figure->skin->bindPoses.begin(), figure->skin->bindPoses.end());
    const auto reversed = figure->skin->BoneMatrices();
    for (int b = 0; b < 4; ++b)
        EXPECT_LT(Distance(glm::vec4(reversed[static_cast<size_t>(3 - b)][3]), glm::vec4(palette[static_cast<size_t>(b)][3])), 1e-5f);

    // A destroyed bone holds its part where the bind pose put it on the figure.
    std::reverse(figure->skin->bones.begin(), figure->skin->bones.end());
    std::reverse(figure->skin->bindPoses.begin(), figure->skin->bindPoses.end());
    engine.DestroyImmediate(figure->bones[3]->GetObject());
    const glm::vec3 p = mesh->Vertices()[0].position;
    EXPECT_LT(glm::length(SkinnedMeshRenderer::SkinPoint(figure->skin->BoneMatrices(), {{3, 0, 0, 0}, {1, 0, 0, 0}}, p) -
                          figure->root->GetTransform().TransformPoint(p)),
              1e-5f);
}

TEST(Skinning, AMeshTheBonesCannotMoveIsNotDrawnAndSaysWhyOnce) {
    StepClock clock;
    Engine engine(clock);
    LogCapture log;
    std::unique_ptr<Figure> figure;
    engine.BuildObjects([&] { figure = std::make_unique<Figure>(engine, glm::vec3(0), Boxes()); });
    glm::vec3 lo, hi;
    ASSERT_TRUE(figure->skin->WorldBounds(lo, hi));

    struct Case {
        std::function<void(Mesh&)> spoil;
        std::string line;
    };
    const Case cases[] = {
        {[](Mesh& m) { m.Skin().pop_back(); }, "Skinned renderer on \"Figure\": mesh \"Boxes\" has 72 vertices and 71 joint weights; it is not drawn"},
        {[](Mesh& m) { m.Skin()[5].joints.y = 4; m.Skin()[5].weights = {0.5f, 0.5f, 0, 0}; },
         "Skinned renderer on \"Figure\": mesh \"Boxes\" moves vertex 5 with bone 4 of 4; it is not drawn"},
    };
    for (const Case& c : cases) {
        log.Clear();
        auto spoilt = Boxes();
        c.spoil(*spoilt);
        spoilt->Changed();
        figure->skin->mesh = spoilt;
        EXPECT_FALSE(figure->skin->WorldBounds(lo, hi));
        EXPECT_FALSE(figure->skin->WorldBounds(lo, hi));
        EXPECT_EQ(log.Errors(), std::vector<std::string>{c.line});
    }
    figure->skin->mesh = Boxes();
    EXPECT_TRUE(figure->skin->WorldBounds(lo, hi)) << "a sound mesh draws again";
}

}  // namespace
}  // namespace pm
