// Rendering logic that needs no GPU: meshes, materials, cameras, particles, quality, sprites.
#include <functional>
#include <vector>

#include <gtest/gtest.h>

#include "engine/object/Engine.h"
#include "engine/object/Transform.h"
#include "engine/platform/Application.h"
#include "engine/platform/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Procedural.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"

namespace pm {
namespace {

// Every triangle faces the way its normals say (front faces are clockwise in a left-handed world),
// and for closed shapes the normals point away from the centre.
void ExpectOutwardFacing(const Mesh& mesh, bool closed) {
    // The check relies on vertex normals being set. An ASSERT here ends this function only, so the
    // calling test carries on with its next shape.
    const auto& v = mesh.Vertices();
    const glm::vec3 centre = (mesh.BoundsMin() + mesh.BoundsMax()) * 0.5f;
    for (size_t s = 0; s < mesh.SubmeshCount(); ++s)
        for (size_t i = 0; i + 2 < mesh.Submesh(s).size(); i += 3) {
            const auto& t = mesh.Submesh(s);
            const glm::vec3 a = v[t[i]].position, b = v[t[i + 1]].position, c = v[t[i + 2]].position;
            // For (0,0,0), (1,0,0), (0,0,1) the cross product is (0,-1,0). With normals pointing
            // up the dot product is negative, which is the winding wanted; swapping two corners
            // turns it positive.
            const glm::vec3 cross = glm::cross(b - a, c - a);
            // A triangle without area has no facing: its dot product would be about 0 and fail the
            // strict comparison.
            if (glm::length(cross) < 1e-9f) continue;
            const glm::vec3 n = v[t[i]].normal + v[t[i + 1]].normal + v[t[i + 2]].normal;
            ASSERT_LT(glm::dot(cross, n), 0.0f) << mesh.Name() << " triangle " << i / 3;
            // Compares the direction from the middle of the bounds to the triangle with its
            // normals, leaving a little room for rounding. This suits convex shapes; a hollow in a
            // closed mesh could fail although it is built correctly.
            if (closed) ASSERT_GT(glm::dot((a + b + c) / 3.0f - centre, n), -1e-4f) << mesh.Name() << " triangle " << i / 3;
        }
}

TEST(Meshes, BuiltShapesHaveTheirSizeAndFaceOutwards) {
    struct Case {
        std::shared_ptr<Mesh> mesh;
        glm::vec3 size;
        bool closed;
    };
    // Radii become diameters in the expected size, and the capsule's height of 3 includes its
    // round ends. Segment counts divisible by 4 let a ring that starts on one axis also reach the
    // other, so the bounds come out at the full diameter.
    const Case cases[] = {
        {Meshes::Box({2, 3, 4}), {2, 3, 4}, true},
        {Meshes::Cylinder(0.5f, 2.0f, 16), {1, 2, 1}, true},
        {Meshes::Sphere(1.5f, 24, 12), {3, 3, 3}, true},
        {Meshes::Capsule(0.5f, 3.0f, 16), {1, 3, 1}, true},
        {Meshes::Plane({4, 6}, 3), {4, 0, 6}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mesh->Name());
        const glm::vec3 size = c.mesh->BoundsMax() - c.mesh->BoundsMin();
        EXPECT_NEAR(size.x, c.size.x, 1e-3f);
        EXPECT_NEAR(size.y, c.size.y, 1e-3f);
        EXPECT_NEAR(size.z, c.size.z, 1e-3f);
        EXPECT_GT(c.mesh->TriangleCount(), 0u);
        ExpectOutwardFacing(*c.mesh, c.closed);
    }
}

TEST(Meshes, ExtrusionOfARoadFacesUpAndRunsAlongItsPath) {
    // A flat 6 m road listed left to right along a path that turns from +Z towards +X.
    const std::vector<glm::vec3> path{{0, 0, 0}, {0, 0, 10}, {5, 0, 18}, {12, 0, 22}};
    // Profile points are pairs of sideways and upward distance. Listing them left to right is what
    // makes the surface face up.
    auto road = Meshes::Extrude({{-3, 0}, {3, 0}}, path, {.metresPerV = 2.0f});
    ExpectOutwardFacing(*road, false);
    for (const Vertex& v : road->Vertices()) EXPECT_NEAR(v.normal.y, 1.0f, 1e-5f);
    // The first ring is across the start: x from -3 to 3 at z = 0 (right of +Z is +X).
    EXPECT_NEAR(road->Vertices()[0].position.x, -3.0f, 1e-4f);
    EXPECT_NEAR(road->Vertices()[1].position.x, 3.0f, 1e-4f);
    // v counts metres along the path over metresPerV.
    const float length = 10 + glm::length(glm::vec3(5, 0, 8)) + glm::length(glm::vec3(7, 0, 4));
    // The path is 10 + 9.43 + 8.06 = 27.5 m long, so v ends at about 13.75 with 2 m for each unit.
    EXPECT_NEAR(road->Vertices().back().uv.y, length / 2.0f, 1e-3f);

    // A closed square profile makes a closed tube.
    auto rail = Meshes::Extrude({{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}}, {{0, 0, 0}, {0, 0, 5}},
                                {.closedProfile = true});
    // Four sides along one path segment, two triangles each, make 8. The tube's ends are therefore
    // left open.
    EXPECT_EQ(rail->TriangleCount(), 8u);
    ExpectOutwardFacing(*rail, true);
}

TEST(Meshes, HeightFieldFollowsItsHeightsAndSlopes) {
    // A ramp rising 1 m per metre along +X.
    std::vector<float> heights;
    // Heights are listed row by row: the column runs along X and the row along Z, so index 3 is
    // column 3 of row 0, at (3, 3, 0).
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 4; ++c) heights.push_back(float(c));
    auto terrain = Meshes::HeightField(heights, 4, 3, 1.0f);
    // A grid of 4x3 points has 3x2 cells of two triangles each.
    EXPECT_EQ(terrain->TriangleCount(), 3u * 2u * 2u);
    EXPECT_EQ(terrain->Vertices()[3].position, glm::vec3(3, 3, 0));
    const glm::vec3 n = terrain->Vertices()[5].normal;  // an inner vertex
    // A slope of 1 along X has the normal (-1, 1, 0), scaled to length 1. Vertex 5 is row 1,
    // column 1, with neighbours on all four sides.
    EXPECT_NEAR(n.x, -std::sqrt(0.5f), 1e-4f);
    EXPECT_NEAR(n.y, std::sqrt(0.5f), 1e-4f);
    ExpectOutwardFacing(*terrain, false);
}

TEST(Meshes, BadInputIsRefusedWithItsName) {
    struct Case {
        std::function<void()> build;
        const char* names;
    };
    // Each builder gets one bad argument, and the text beside it must occur in the error, so the
    // message has to name the problem and not just report failure. A path going straight up is
    // refused because it leaves no sideways direction for the profile.
    const Case cases[] = {
        {[] { Meshes::Box({1, -1, 1}); }, "Box height"},
        {[] { Meshes::Sphere(1, 2, 8); }, "Sphere segments"},
        {[] { Meshes::Capsule(1, 1); }, "diameter"},
        {[] { Meshes::HeightField({0, 0, 0}, 2, 2, 1); }, "needs 4 heights"},
        {[] { Meshes::HeightField({0, 0, 0, NAN}, 2, 2, 1); }, "finite"},
        {[] { Meshes::Extrude({{0, 0}, {1, 0}}, {{0, 0, 0}, {0, 0, 0}}); }, "repeats"},
        {[] { Meshes::Extrude({{0, 0}, {1, 0}}, {{0, 0, 0}, {0, 5, 0}}); }, "up direction"},
        {[] {
             // The vertices are sized before the indices are set, so that 7 can be checked against
             // a count of 3.
             Mesh m("Hand-made");
             m.Vertices().resize(3);
             m.SetSubmesh(0, {0, 1, 7});
         },
         "\"Hand-made\": submesh 0 uses vertex 7"},
    };
    for (const Case& c : cases) {
        try {
            c.build();
            // Records a failure without stopping, so the remaining cases still run.
            ADD_FAILURE() << "accepted: " << c.names;
        } catch (const RenderError& e) {
            EXPECT_NE(std::string(e.what()).find(c.names), std::string::npos) << e.what();
        }
    }
}

// An engine without window or GPU. The order of the members matters: the engine takes the clock
// and the render system takes the engine, and they are destroyed in reverse.
struct LogicScene {
    StepClock clock;
    Engine engine{clock};
    RenderSystem render{engine, nullptr};  // the null renderer
    void Frame() {
        // The clock moves first, so the engine's frame sees the new time.
        clock.Step();
        engine.Frame();
    }
};

TEST(Materials, OwnCopiesChangeOneRendererAndSharedOnesChangeAll) {
    LogicScene s;
    auto shared = std::make_shared<Material>(Shader::Standard(), "Paint");
    auto& a = s.engine.CreateObject("A").AddComponent<MeshRenderer>(Meshes::Box(), shared);
    auto& b = s.engine.CreateObject("B").AddComponent<MeshRenderer>(Meshes::Box(), shared);

    shared->SetColor({1, 0, 0, 1});  // a shared change shows on both
    EXPECT_EQ(a.SharedMaterial()->Color(), glm::vec4(1, 0, 0, 1));
    EXPECT_EQ(b.SharedMaterial()->Color(), glm::vec4(1, 0, 0, 1));

    // The first GetMaterial() call gives A its own copy, and later calls return that same copy.
    // From then on SharedMaterial() on A returns the copy too, which is why its colour is green
    // below.
    a.GetMaterial().SetColor({0, 1, 0, 1});  // an own copy: only A
    a.GetMaterial().EnableKeyword("_EMISSION");
    a.GetMaterial().SetMainTextureOffset({0.25f, 0.5f});
    EXPECT_EQ(a.SharedMaterial()->Color(), glm::vec4(0, 1, 0, 1));
    EXPECT_EQ(b.SharedMaterial()->Color(), glm::vec4(1, 0, 0, 1));
    EXPECT_EQ(shared->Color(), glm::vec4(1, 0, 0, 1));
    // The keyword and the offset were set on A's copy, so the original must show neither.
    EXPECT_FALSE(shared->IsKeywordEnabled("_EMISSION"));
    EXPECT_EQ(shared->MainTextureOffset(), glm::vec2(0));
    EXPECT_EQ(a.SharedMaterial()->Name(), "Paint (Instance)");
    EXPECT_EQ(&a.GetMaterial(), a.SharedMaterial().get());  // made once, then kept

    // Checks the other direction: B still holds the original, so only B turns blue.
    shared->SetColor({0, 0, 1, 1});  // A no longer follows the shared one
    EXPECT_EQ(a.SharedMaterial()->Color(), glm::vec4(0, 1, 0, 1));
    EXPECT_EQ(b.SharedMaterial()->Color(), glm::vec4(0, 0, 1, 1));
    EXPECT_EQ(shared->GetTextureScale("_MainTex"), glm::vec2(1));
}

TEST(Cameras, ScreenPointsAndRaysRoundTripThroughTheWorld) {
    for (bool ortho : {false, true}) {
        SCOPED_TRACE(ortho ? "orthographic" : "perspective");
        LogicScene s;
        s.render.SetScreenSize({1280, 720});
        Object& o = s.engine.CreateObject("Cam");
        o.SetTag("MainCamera");
        o.GetTransform().SetPosition({2, 3, -10});
        // Turned about two axes and moved off the origin, so that a mistake in the order of the
        // view transform cannot cancel out.
        o.GetTransform().SetEulerAngles({10, 20, 0});
        Camera& cam = o.AddComponent<Camera>();
        cam.orthographic = ortho;
        ASSERT_EQ(Camera::Main(s.engine), &cam);

        // The third value is the distance in front of the camera, in world units. The points cover
        // the centre, a corner and a spot near the right edge.
        for (glm::vec3 screen : {glm::vec3(640, 360, 10), glm::vec3(0, 0, 5), glm::vec3(1279, 100, 50)}) {
            const glm::vec3 world = cam.ScreenToWorldPoint(screen);
            const glm::vec3 back = cam.WorldToScreenPoint(world);
            EXPECT_NEAR(back.x, screen.x, 1e-2f);
            EXPECT_NEAR(back.y, screen.y, 1e-2f);
            EXPECT_NEAR(back.z, screen.z, 1e-3f);
            const ScreenRay ray = cam.ScreenPointToRay(glm::vec2(screen));
            const glm::vec3 onRay = world - ray.origin;
            // With a direction of length 1, the length of the cross product is the distance of the
            // point from the ray. The tolerance grows with the distance from the origin, as
            // rounding errors do.
            EXPECT_NEAR(glm::length(glm::cross(onRay, ray.direction)), 0.0f, 1e-3f * glm::length(onRay) + 1e-4f);
        }
        // Half of 1280x720 is the middle of the view, where the ray must run straight ahead.
        const ScreenRay centre = cam.ScreenPointToRay({640, 360});
        EXPECT_NEAR(glm::dot(centre.direction, o.GetTransform().Forward()), 1.0f, 1e-5f);

        // A disabled camera is not offered as the main one, even though it keeps its tag.
        cam.SetEnabled(false);
        EXPECT_EQ(Camera::Main(s.engine), nullptr);
    }
}

TEST(Cameras, OrthographicSizeIsHalfTheViewHeight) {
    LogicScene s;
    s.render.SetScreenSize({800, 400});
    Camera& cam = s.engine.CreateObject("Cam").AddComponent<Camera>();
    cam.orthographic = true;
    cam.orthographicSize = 4;
    // The rectangle is in fractions of the screen: half of 800 gives a view 400 pixels wide,
    // starting at 400.
    cam.rect = {0.5f, 0, 0.5f, 1};  // the right half of the screen
    EXPECT_EQ(cam.PixelRect(), glm::ivec4(400, 0, 400, 400));
    // x = 600 is the middle of that view, and y runs over its full height, so the two points lie 2
    // * 4 units apart.
    const glm::vec3 top = cam.ScreenToWorldPoint({600, 400, 1});
    const glm::vec3 bottom = cam.ScreenToWorldPoint({600, 0, 1});
    EXPECT_NEAR(top.y - bottom.y, 8.0f, 1e-4f);
    // The right edge of the screen is the right edge of the view. The view is square, so its half
    // width is also 4; using the whole screen's aspect of 2 would give 8.
    EXPECT_NEAR(cam.ScreenToWorldPoint({800, 200, 1}).x, 4.0f, 1e-4f);
}

TEST(Particles, EmitAtTheirRateWithBurstsAndStopOnRequest) {
    LogicScene s;
    auto& ps = s.engine.CreateObject("Dust").AddComponent<ParticleSystem>();
    ps.emissionRate = 30;
    ps.startLifetime = 100;  // none expire in this test
    ps.bursts = {{0.5f, 20}};
    // Longer than the time simulated, so the burst at 0.5 s cannot come round a second time.
    ps.duration = 10;
    for (int i = 0; i < 30; ++i) s.Frame();  // 0.5 s
    // 30 a second for 0.5 s makes 15, plus the burst of 20. The tolerance of 1 allows for a
    // particle falling on either side of the last frame.
    EXPECT_NEAR(double(ps.ParticleCount()), 15 + 20, 1.0);
    for (int i = 0; i < 30; ++i) s.Frame();
    EXPECT_NEAR(double(ps.ParticleCount()), 30 + 20, 1.0);
    ps.Stop();
    for (int i = 0; i < 30; ++i) s.Frame();
    EXPECT_NEAR(double(ps.ParticleCount()), 30 + 20, 1.0);  // no new ones, the old ones live on
    // Passing true also removes the living particles, which plain Stop() leaves alone.
    ps.Stop(true);
    EXPECT_EQ(ps.ParticleCount(), 0u);

    // Set before Play(), with no old particles left, so none with the lifetime of 100 can upset
    // the count.
    ps.startLifetime = 0.2f;
    ps.Play();
    for (int i = 0; i < 60; ++i) s.Frame();
    // 30 a second living 0.2 s is about 6 at a time; the margin raises the limit to 9. After one
    // second a burst fired at 0.5 s has long expired.
    EXPECT_LE(ps.ParticleCount(), size_t(30 * 0.2 * 1.2 + 2));  // old ones expire
    for (const auto& p : ps.Particles()) EXPECT_LT(p.age, p.lifetime);
}

TEST(Particles, TheQualityBudgetCapsAllSystemsTogether) {
    LogicScene s;
    RenderQuality q = RenderQualityFor(0);
    s.render.SetQuality(q);
    auto& a = s.engine.CreateObject("A").AddComponent<ParticleSystem>();
    auto& b = s.engine.CreateObject("B").AddComponent<ParticleSystem>();
    // No frame is run in this test, so all particles come from the Emit() calls. The high limit of
    // 10000 leaves the shared budget as the only cap.
    for (ParticleSystem* p : {&a, &b}) {
        p->startLifetime = 100;
        p->maxParticles = 10000;
        p->playOnEnable = false;
    }
    a.Emit(100);
    b.Emit(1000);
    EXPECT_EQ(a.ParticleCount(), 100u);
    // A keeps its 100 and B gets what is left of the budget, not the 1000 asked for. The equality
    // needs a budget between 100 and 1100 at level 0.
    EXPECT_EQ(a.ParticleCount() + b.ParticleCount(), size_t(q.particleBudget));
    a.maxParticles = 50;  // a system's own cap holds too
    // Clearing A also gives its share of the budget back, so its own limit of 50 is now what
    // holds.
    a.Stop(true);
    a.Emit(500);
    EXPECT_LE(a.ParticleCount(), 50u);
}

TEST(Quality, SixPresetsMapToRenderSettings) {
    struct Case {
        int level;
        bool shadows;
        int samples;
        float scale;
    };
    // Levels 0 and 1 have no shadows, which is a shadow map size of 0. The scale stays at 1 from
    // level 3 on, where only the sample count still rises.
    const Case cases[] = {{0, false, 1, 0.6f}, {1, false, 1, 0.75f}, {2, true, 1, 0.85f},
                          {3, true, 2, 1.0f},  {4, true, 4, 1.0f},   {5, true, 8, 1.0f}};
    int previousBudget = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(kQualityPresets[c.level].name);
        const RenderQuality q = RenderQualityFor(c.level);
        EXPECT_EQ(q.shadowMapSize > 0, c.shadows);
        EXPECT_EQ(q.shadowMapSize, kQualityPresets[c.level].shadowMapSize);
        EXPECT_EQ(q.msaaSamples, c.samples);
        EXPECT_FLOAT_EQ(q.resolutionScale, c.scale);
        // The budget must grow strictly from level to level, and the lowest must be above 0.
        EXPECT_GT(q.particleBudget, previousBudget);
        previousBudget = q.particleBudget;
    }
    // The nearest values outside the valid range of 0 to 5.
    for (int bad : {-1, 6}) EXPECT_THROW(RenderQualityFor(bad), RenderError);
}

TEST(NullRenderer, RunsOverlaysAndRefusesScreenshotsClearly) {
    LogicScene s;
    int calls = 0;
    glm::ivec2 seen{};
    s.render.SetScreenSize({640, 360});
    // The callback writes to locals by reference, so it has to be removed, or the scene must stop
    // running frames, before they go away.
    const int id = s.render.AddOverlay(5, [&](ScreenQuads& q, glm::ivec2 size) {
        ++calls;
        seen = size;
        q.Draw({0, 0, 10, 10}, glm::vec4(1));
    });
    s.Frame();
    s.Frame();
    // Once for each frame, even though nothing is drawn without a device.
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(seen, glm::ivec2(640, 360));
    s.render.RemoveOverlay(id);
    s.Frame();
    EXPECT_EQ(calls, 2);
    LogCapture log;
    // Without a device a capture returns null and logs one error; it does not throw.
    EXPECT_EQ(s.render.CaptureScreen(), nullptr);
    ASSERT_EQ(log.Errors().size(), 1u);
    EXPECT_NE(log.Errors()[0].find("null renderer"), std::string::npos);
}

TEST(Sprites, RectanglePivotAndPixelsPerUnitPlaceTheCorners) {
    LogicScene s;
    auto sheet = std::make_shared<Texture>(256, 128, "Sheet");
    // The right half of the top row of 64-pixel cells.
    const Sprite sprite = Sprite::Create(sheet, {128, 0, 128, 64}, {0, 0}, 64);
    EXPECT_EQ(sprite.WorldSize(), glm::vec2(2, 1));
    const PixelRect uv = sprite.Uv();
    // 128 / 256 = 0.5 across. Since v runs upwards, y is 1 - (0 + 64) / 128 = 0.5.
    EXPECT_FLOAT_EQ(uv.x, 0.5f);
    EXPECT_FLOAT_EQ(uv.y, 0.5f);  // the top half of the picture is the upper half of v
    EXPECT_FLOAT_EQ(uv.width, 0.5f);
    EXPECT_FLOAT_EQ(uv.height, 0.5f);
    auto& r = s.engine.CreateObject("S").AddComponent<SpriteRenderer>();
    r.sprite = sprite;
    r.GetTransform().SetPosition({10, 0, 0});
    // A pivot of (0, 0) is the lower left corner, so corner 0 sits at the object's position and
    // corner 2 lies diagonally opposite.
    EXPECT_EQ(r.WorldCorners()[0], glm::vec3(10, 0, 0));
    EXPECT_EQ(r.WorldCorners()[2], glm::vec3(12, 1, 0));
    r.sprite.pivot = {0.5f, 0.5f};
    // With the pivot in the middle the corner moves back by half the size, 1 and 0.5 units.
    EXPECT_EQ(r.WorldCorners()[0], glm::vec3(9, -0.5f, 0));
    // 200 + 100 reaches past the sheet's width of 256.
    EXPECT_THROW(Sprite::Create(sheet, {200, 0, 100, 10}, {0, 0}, 100), RenderError);
    EXPECT_THROW(Sprite::Create(sheet, 0), RenderError);
}

TEST(Textures, PixelsAreCheckedAndProceduralOnesAreDrawn) {
    Texture t(4, 2, "Small");
    t.SetPixel(3, 1, glm::vec4(1, 0.5f, 0, 1));
    // 0.5 * 255 = 127.5, which is rounded up to 128 and not cut off.
    EXPECT_EQ(t.GetPixel(3, 1), glm::u8vec4(255, 128, 0, 255));
    EXPECT_THROW(t.GetPixel(4, 0), RenderError);
    try {
        t.SetPixels(std::vector<uint8_t>(5));
        ADD_FAILURE();
    } catch (const RenderError& e) {
        // 4 * 2 pixels of 4 bytes each. The message has to give the name, the size and the bytes
        // needed.
        EXPECT_NE(std::string(e.what()).find("\"Small\" of 4x2 needs 32 bytes"), std::string::npos) << e.what();
    }
    EXPECT_THROW(Texture(0, 5), RenderError);
    // Pixels may go only once the GPU holds them.
    EXPECT_THROW(t.ReleasePixels(), RenderError);
    // The refused SetPixels() and ReleasePixels() calls must leave the picture as it was.
    EXPECT_EQ(t.GetPixel(3, 1), glm::u8vec4(255, 128, 0, 255));

    // A render target's colour lives on the GPU only: its pixels are refused by name, not read as zeros.
    RenderTexture target(64, 32, true, 1, "Probe");
    const Texture& colour = *target.ColorTexture();
    EXPECT_FALSE(colour.HasPixels());
    EXPECT_TRUE(colour.Pixels().empty());
    // Reading, writing, filling, replacing and encoding must all be refused. SetPixels() gets
    // exactly the right number of bytes, so its error cannot be about the size.
    for (const auto& use : std::vector<std::function<void()>>{
             [&] { colour.GetPixel(0, 0); },
             [&] { target.ColorTexture()->SetPixel(0, 0, glm::u8vec4(0)); },
             [&] { target.ColorTexture()->Fill(glm::u8vec4(0)); },
             [&] { target.ColorTexture()->SetPixels(std::vector<uint8_t>(64 * 32 * 4)); },
             [&] { EncodePng(colour); }}) {
        try {
            use();
            ADD_FAILURE() << "a GPU-only texture's pixels were used";
        } catch (const RenderError& e) {
            EXPECT_NE(std::string(e.what()).find("\"Probe colour\""), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find("GPU only"), std::string::npos) << e.what();
        }
    }

    auto gradient = LinearGradientTexture(1, 3, {1, 1, 1, 1}, {0, 0, 0, 1});
    // Three rows put the middle one at exactly half: 127.5, rounded to 128. Row 0 has the first
    // colour.
    EXPECT_EQ(gradient->GetPixel(0, 0).r, 255);
    EXPECT_EQ(gradient->GetPixel(0, 1).r, 128);
    EXPECT_EQ(gradient->GetPixel(0, 2).r, 0);
    auto panel = RoundedPanelTexture(40, 20, 8, {0, 0, 1, 1});
    EXPECT_EQ(panel->GetPixel(0, 0).a, 0);      // the rounded corner is cut away
    EXPECT_EQ(panel->GetPixel(20, 10).a, 255);  // the middle is filled
    EXPECT_EQ(panel->GetPixel(20, 0).a, 255);   // the straight edge reaches the border
    // Equal arguments must give equal pixels, while changing just the last one from 9 to 10 must
    // change the picture.
    EXPECT_EQ(NoiseTexture(32, 4, 3, glm::vec4(0), glm::vec4(1), 9)->Pixels(),
              NoiseTexture(32, 4, 3, glm::vec4(0), glm::vec4(1), 9)->Pixels());
    EXPECT_NE(NoiseTexture(32, 4, 3, glm::vec4(0), glm::vec4(1), 9)->Pixels(),
              NoiseTexture(32, 4, 3, glm::vec4(0), glm::vec4(1), 10)->Pixels());
    // Each icon covers part of its square and leaves the corners clear.
    for (int i = 0; i <= static_cast<int>(Icon::Retry); ++i) {
        // The loop ends at Retry, so an icon is covered here only if it comes no later than that
        // in the enum.
        auto icon = IconTexture(static_cast<Icon>(i), 48);
        int covered = 0;
        // Alpha is the fourth byte of each pixel, so the count starts at 3 and steps by 4.
        for (size_t p = 3; p < icon->Pixels().size(); p += 4) covered += icon->Pixels()[p] > 128;
        // Of 2304 pixels more than 115 and fewer than 1728 must be covered, which rules out both
        // an empty icon and a filled square.
        EXPECT_GT(covered, 48 * 48 / 20) << IconName(static_cast<Icon>(i));
        EXPECT_LT(covered, 48 * 48 * 3 / 4) << IconName(static_cast<Icon>(i));
        EXPECT_EQ(icon->GetPixel(0, 0).a, 0) << IconName(static_cast<Icon>(i));
    }
}

}  // namespace
}  // namespace pm
