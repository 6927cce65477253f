/*
 * Fills the engine's active scene with fixed demo content: sky, ambient light and fog first, then
 * camera, sun, terrain, track, props and dust. TrackX is the curve that ties it together: the
 * terrain's flat strip, the track, the fence, the banner, the camera and the props all take their
 * x from it, so changing it moves them as one. Make places a mesh with its material, and Lit
 * builds a material that Make can take.
 */
#include "examples/render_demo/DemoScene.h"

#include <algorithm>
#include <cmath>

#include "engine/object/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Procedural.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Renderer.h"

namespace pm {
namespace {

// The x of the track's centre line at a given z: a sine that swings 6 units to either side and
// repeats about every 88 units of z (2 pi times 14).
float TrackX(float z) { return 6.0f * std::sin(z / 14.0f); }

// Rolling hills that flatten out beside the track.
float TerrainHeight(float x, float z) {
    const float hills = 2.2f * std::sin(x * 0.11f) * std::cos(z * 0.07f) + 1.4f * std::sin(x * 0.23f + z * 0.17f) + 1.6f;
    // The distance is measured along x only, not at right angles to the curve. Up to 5 units from
    // the centre line t is 0 and the ground is flat; from 17 units on the hills have their full
    // height. At 11 units t is 0.5, and squaring it leaves a quarter of the height, so the slope
    // starts gently.
    const float away = std::abs(x - TrackX(z));
    const float t = std::clamp((away - 5.0f) / 12.0f, 0.0f, 1.0f);
    // The small drop puts the flat strip at -0.05, just under the track's outer edges at y 0, so
    // the two surfaces do not coincide.
    return hills * t * t - 0.05f;
}

// Mesh and material come as shared pointers, so one pair can serve many objects, as it does for
// the fence posts.
Object& Make(Engine& engine, const char* name, glm::vec3 position, std::shared_ptr<Mesh> mesh,
             std::shared_ptr<Material> material) {
    Object& o = engine.CreateObject(name);
    o.GetTransform().SetPosition(position);
    o.AddComponent<MeshRenderer>(std::move(mesh), std::move(material));
    return o;
}

// Each call makes a new material, so the banner's texture scale and the marker's glow stay on
// their own objects.
std::shared_ptr<Material> Lit(glm::vec4 color, std::shared_ptr<Texture> texture = nullptr) {
    auto m = std::make_shared<Material>(Shader::Standard());
    m->SetColor(color);
    if (texture) m->SetMainTexture(std::move(texture));
    return m;
}

}  // namespace

void BuildRenderDemo(Engine& engine) {
    if (auto* render = engine.FindService<RenderSystem>()) {
        RenderSettings& s = render->Settings();
        s.skybox = MakeGradientSky({0.22f, 0.45f, 0.85f, 1}, {0.78f, 0.84f, 0.9f, 1}, {0.45f, 0.42f, 0.38f, 1});
        s.ambientLight = {0.42f, 0.45f, 0.52f};
        s.fog = true;
        s.fogMode = FogMode::Linear;
        // The same colour as the second sky colour above; change the two together, or distant
        // ground fades to a tint the sky does not have. Linear fog starts at 25, is half strength
        // at 82.5 and full at 140, well before the camera's far plane at 400.
        s.fogColor = {0.78f, 0.84f, 0.9f, 1};
        s.fogStartDistance = 25.0f;
        s.fogEndDistance = 140.0f;
    }
    engine.BuildObjects([&] {
        Object& cam = engine.CreateObject("Main Camera");
        cam.SetTag("MainCamera");
        cam.GetTransform().SetPosition({TrackX(-6) + 1.5f, 4.0f, -8.0f});
        // Aiming depends on where the camera stands, so the position is set first.
        cam.GetTransform().LookAt({TrackX(14), 0.8f, 14.0f});
        Camera& camera = cam.AddComponent<Camera>();
        camera.fieldOfView = 55.0f;
        camera.farClipPlane = 400.0f;

        Object& sun = engine.CreateObject("Sun");
        sun.GetTransform().SetEulerAngles({50.0f, 15.0f, 0.0f});
        sun.AddComponent<DirectionalLight>().intensity = 1.05f;

        // Terrain: 121 x 121 heights, a metre apart, centred on the track.
        const int n = 121;
        const float cell = 1.5f;
        // Half the width is 121 * 1.5 / 2 = 90.75, so x runs from -90.75 to 89.25 and z from -30
        // to 150, which covers the whole track.
        const glm::vec3 origin(-n * cell * 0.5f, 0.0f, -30.0f);
        std::vector<float> heights(static_cast<size_t>(n) * n);
        // Rows run along z and columns along x. Heights are sampled at world positions, so the
        // terrain object must stand at this same origin, or the flat strip would not lie under the
        // track.
        for (int r = 0; r < n; ++r)
            for (int c = 0; c < n; ++c) heights[r * n + c] = TerrainHeight(origin.x + c * cell, origin.z + r * cell);
        auto grass = NoiseTexture(128, 8, 4, {0.22f, 0.36f, 0.14f, 1}, {0.42f, 0.58f, 0.24f, 1}, 7);
        Make(engine, "Terrain", origin, Meshes::HeightField(heights, n, n, cell, 24.0f), Lit(glm::vec4(1), grass));

        // The track: a muddy surface with low kerbs, swept along a curve.
        std::vector<glm::vec3> path;
        // Steps of 2 from -20 to 110 give 66 points, already in world coordinates; that is why the
        // track and the rail are placed at the zero position.
        for (float z = -20.0f; z <= 110.0f; z += 2.0f) path.push_back({TrackX(z), 0.0f, z});
        const std::vector<glm::vec2> road{{-4.2f, 0.0f}, {-4.0f, 0.25f}, {-3.6f, 0.3f}, {-3.4f, 0.08f},
                                          {3.4f, 0.08f},  {3.6f, 0.3f},  {4.0f, 0.25f}, {4.2f, 0.0f}};
        auto mud = NoiseTexture(128, 6, 4, {0.32f, 0.22f, 0.14f, 1}, {0.55f, 0.42f, 0.3f, 1}, 3);
        Meshes::ExtrudeOptions along;
        along.metresPerV = 8.0f;
        Make(engine, "Track", {}, Meshes::Extrude(road, path, along), Lit(glm::vec4(1), mud));

        // A fence along the left side, and a banner across the track.
        std::vector<glm::vec3> fencePath;
        // The track's profile ends 4.2 units from the centre line, so a shift of 5.5 leaves 1.3
        // units between its edge and the fence.
        for (const glm::vec3& p : path) fencePath.push_back(p + glm::vec3(-5.5f, 0, 0));
        const std::vector<glm::vec2> rail{{-0.06f, 0.9f}, {0.06f, 0.9f}, {0.06f, 1.05f}, {-0.06f, 1.05f}};
        Meshes::ExtrudeOptions closed;
        // The four corners outline a bar, and closing the profile adds the side from the last
        // corner back to the first.
        closed.closedProfile = true;
        Make(engine, "Fence rail", {}, Meshes::Extrude(rail, fencePath, closed), Lit({0.9f, 0.9f, 0.88f, 1}));
        auto post = Meshes::Cylinder(0.07f, 1.1f, 8);
        auto postMaterial = Lit({0.5f, 0.34f, 0.2f, 1});
        // Every second of the 66 points gets a post: 33 posts, 4 units apart in z. Half of the 1.1
        // height is added to y so that a post stands on the ground, and the other props are lifted
        // in the same way.
        for (size_t i = 0; i < fencePath.size(); i += 2)
            Make(engine, "Fence post", fencePath[i] + glm::vec3(0, 0.55f, 0), post, postMaterial);

        auto stripes = CheckerTexture(64, 16, {0.95f, 0.2f, 0.15f, 1}, {0.98f, 0.98f, 0.95f, 1});
        auto bannerMaterial = Lit(glm::vec4(1), stripes);
        bannerMaterial->SetMainTextureScale({8.0f, 1.0f});
        const float bz = 30.0f;
        Make(engine, "Banner", {TrackX(bz), 4.2f, bz}, Meshes::Box({10.0f, 1.0f, 0.15f}), bannerMaterial);
        auto poleMaterial = Lit({0.25f, 0.25f, 0.28f, 1});
        Make(engine, "Banner pole L", {TrackX(bz) - 5.0f, 2.3f, bz}, Meshes::Cylinder(0.12f, 4.6f, 12), poleMaterial);
        Make(engine, "Banner pole R", {TrackX(bz) + 5.0f, 2.3f, bz}, Meshes::Cylinder(0.12f, 4.6f, 12), poleMaterial);

        // Lit primitives beside the start.
        Make(engine, "Crate", {TrackX(8) + 6.5f, 0.6f, 8.0f}, Meshes::Box({1.2f, 1.2f, 1.2f}), Lit({0.85f, 0.6f, 0.25f, 1}));
        Make(engine, "Barrel", {TrackX(10) - 6.8f, 0.6f, 10.0f}, Meshes::Cylinder(0.45f, 1.2f, 20), Lit({0.2f, 0.45f, 0.8f, 1}));
        Make(engine, "Ball", {TrackX(16) + 6.2f, 0.8f, 16.0f}, Meshes::Sphere(0.8f, 28, 18), Lit({0.9f, 0.9f, 0.2f, 1}));
        auto glow = Lit({0.2f, 0.8f, 0.3f, 1});
        glow->EnableKeyword("_EMISSION");
        glow->SetColor("_EmissionColor", {0.1f, 0.35f, 0.12f, 1});
        Make(engine, "Marker", {TrackX(4) - 5.0f, 1.0f, 4.0f}, Meshes::Capsule(0.35f, 2.0f, 20), glow);

        // Dust kicked up behind a bike on the track.
        Object& dust = engine.CreateObject("Dust");
        dust.GetTransform().SetPosition({TrackX(5) + 0.8f, 0.3f, 5.0f});
        dust.GetTransform().SetEulerAngles({-60.0f, 180.0f, 0.0f});
        auto& ps = dust.AddComponent<ParticleSystem>();
        // At 90 particles a second, each living 1.6 seconds, about 144 are alive at once. The end
        // colour's zero alpha lets them fade out instead of vanishing suddenly.
        ps.emissionRate = 90.0f;
        ps.startLifetime = 1.6f;
        ps.startSpeed = 2.5f;
        ps.startSize = 0.6f;
        ps.endSize = 2.4f;
        ps.spreadDegrees = 35.0f;
        ps.gravity = {0, -0.6f, 0};
        ps.startColor = {0.5f, 0.38f, 0.26f, 0.95f};
        ps.endColor = {0.7f, 0.62f, 0.52f, 0.0f};
    });
}

}  // namespace pm
