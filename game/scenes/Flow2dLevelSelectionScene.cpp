#include "game/scenes/Flow2dLevelSelectionScene.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include <glm/glm.hpp>

#include "engine/audio/AudioSource.h"
#include "engine/object/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/ui/Image.h"
#include "engine/ui/Shapes.h"
#include "game/core/SoundBank.h"
#include "game/flow2d/LevelController.h"
#include "game/flow2d/bgScrollling.h"
#include "game/scenes/MenuKit.h"

namespace pm::game {

using namespace uikit;
using namespace menukit;

namespace {

using glm::vec2;
using glm::vec3;
using glm::vec4;

constexpr float kPi = std::numbers::pi_v<float>;
// The camera shows 10 m of height; 24 m of width covers the widest phones (2.4:1).
constexpr float kViewHeight = 10.0f;
constexpr vec2 kBackgroundSize{24.0f, kViewHeight};
constexpr vec2 kTileSize{250, 250};

// A landscape that repeats across its width, so it scrolls without a seam: dusk sky, snowy peaks,
// brown hills and a dirt track along the bottom. Its sizes are in fractions of the height.
std::shared_ptr<Texture> LandscapeTexture() {
    const int w = 1536, h = 640;
    auto texture = std::make_shared<Texture>(w, h, "Landscape");
    const vec4 skyTop{0.10f, 0.16f, 0.30f, 1}, skyLow{0.93f, 0.48f, 0.20f, 1};
    const vec4 peaks{0.30f, 0.27f, 0.38f, 1}, snow{0.92f, 0.93f, 0.97f, 1};
    const vec4 hills{0.34f, 0.21f, 0.12f, 1}, track{0.45f, 0.29f, 0.15f, 1}, rut{0.30f, 0.19f, 0.10f, 1};
    // Whole periods over the width keep each ridge seamless.
    auto ridge = [w](int x, float base, std::initializer_list<std::pair<float, float>> waves) {
        const float t = static_cast<float>(x) / w * 2 * kPi;
        float y = base;
        int k = 0;
        for (auto [frequency, amplitude] : waves) y += amplitude * std::sin(t * frequency + 1.7f * static_cast<float>(++k));
        return y;
    };
    for (int x = 0; x < w; ++x) {
        const float peak = ridge(x, 0.55f, {{3, 0.10f}, {7, 0.05f}, {13, 0.02f}});
        const float hill = ridge(x, 0.33f, {{2, 0.05f}, {5, 0.03f}, {11, 0.01f}});
        for (int y = 0; y < h; ++y) {
            const float up = 1.0f - static_cast<float>(y) / h;  // 0 at the bottom row
            vec4 c = glm::mix(skyLow, skyTop, std::clamp((up - 0.3f) / 0.7f, 0.0f, 1.0f));
            if (up < peak) c = up > 0.6f ? snow : peaks;  // snow above the snow line
            if (up < hill) c = hills;
            if (up < 0.12f) c = std::fmod(static_cast<float>(x) + 6 * up * h, 48.0f) < 6 ? rut : track;
            texture->SetPixel(x, y, c);
        }
    }
    texture->Apply();
    return texture;
}

// A plane facing the camera at depth `z`, with an unlit material.
Object& Backplane(Engine& engine, const std::string& name, vec2 size, float z, std::shared_ptr<Material> material) {
    Object& o = engine.CreateObject(name);
    o.GetTransform().SetPosition({0, 0, z});
    o.GetTransform().SetEulerAngles({-90, 0, 0});
    o.AddComponent<MeshRenderer>(Meshes::Plane(size, 1), std::move(material));
    return o;
}

// The camera, the scrolling landscape with the shade over it ("Depth") and the two particle effects
// that the scroller starts.
void BuildBackground(Engine& engine) {
    RenderSettings& settings = engine.Service<RenderSystem>()->Settings();
    settings.fog = false;
    settings.skybox = nullptr;
    Object& eye = engine.CreateObject("Main Camera");
    eye.SetTag("MainCamera");
    eye.GetTransform().SetPosition({0, 0, -10});
    Camera& camera = eye.AddComponent<Camera>();
    camera.orthographic = true;
    camera.orthographicSize = kViewHeight / 2;
    camera.clearFlags = ClearFlags::SolidColor;
    camera.backgroundColor = {0.06f, 0.07f, 0.11f, 1};
    camera.farClipPlane = 30.0f;

    auto landscape = std::make_shared<Material>(Shader::Unlit(), "Landscape");
    landscape->SetMainTexture(LandscapeTexture());
    Object& background = Backplane(engine, "Background", kBackgroundSize, 5, landscape);
    background.AddComponent<bgScrollling>().speed = 0.02f;

    // Darkens the landscape so the buttons stand out; it goes when the race starts loading.
    auto shade = std::make_shared<Material>(Shader::Unlit(), "Depth");
    shade->SetColor({0.02f, 0.02f, 0.05f, 0.3f});
    shade->SetMode(RenderMode::Transparent);
    Backplane(engine, "Depth", kBackgroundSize, 4, shade);

    // Dust kicked up along the track, and snow drifting down from high above, its cone as wide as the
    // view by the time it comes in.
    Object& dust = engine.CreateObject("collision");
    dust.GetTransform().SetPosition({-7, -kViewHeight / 2 + 0.6f, 0});
    dust.GetTransform().SetEulerAngles({-70, 20, 0});
    auto& puffs = dust.AddComponent<ParticleSystem>();
    puffs.playOnEnable = false;
    puffs.emissionRate = 14;
    puffs.startLifetime = 2.2f;
    puffs.startSpeed = 1.6f;
    puffs.startSize = 0.35f;
    puffs.endSize = 1.4f;
    puffs.startColor = {0.62f, 0.45f, 0.28f, 0.55f};
    puffs.endColor = {0.62f, 0.45f, 0.28f, 0};
    puffs.gravity = {0.6f, -0.2f, 0};
    puffs.spreadDegrees = 35;

    Object& flakes = engine.CreateObject("partical1");
    flakes.GetTransform().SetPosition({0, kViewHeight / 2 + 4, 0});
    flakes.GetTransform().SetEulerAngles({90, 0, 0});
    auto& snow = flakes.AddComponent<ParticleSystem>();
    snow.playOnEnable = false;
    snow.emissionRate = 40;
    snow.maxParticles = 800;
    snow.startLifetime = 16;
    snow.startSpeed = 2.0f;
    snow.startSize = 0.12f;
    snow.endSize = 0.08f;
    snow.startColor = {1, 1, 1, 0.85f};
    snow.endColor = {1, 1, 1, 0.2f};
    snow.gravity = {-0.15f, -0.05f, 0};
    snow.spreadDegrees = 65;
}

// Level `level`'s button: its number, a lock over it while the level is closed (no target of
// touches: the tap reaches the button, which ignores it) and a ring while it is the chosen one.
void LevelTile(Object& grid, LevelController& controller, int level, vec2 at) {
    ui::Button& button =
        TextButton(grid, "OnButtonClick " + std::to_string(level), "", at, kTileSize, colour::kSecondary);
    Bind(button, controller, &LevelController::OnButtonClick, level);
    Object& face = button.GetObject();
    Label(face, "Caption", "LEVEL", {0, 72}, {220, 56}, 38, colour::kTextDim);
    Label(face, "Number", std::to_string(level), {0, -18}, {220, 150}, 120);

    const vec2 ringSize = kTileSize + vec2(40);
    const glm::ivec2 px = glm::ivec2(ringSize * kArtScale);
    Object& highlight = Picture(face, "Highlight", SpriteOf(ui::RingBitmap(px.x, px.y, 40 * kArtScale, 12 * kArtScale)),
                                {0, 0}, ringSize, colour::kPanelBorder)
                            .GetObject();
    highlight.SetActive(false);
    controller.levelsHighliter[static_cast<size_t>(level - 1)] = &highlight;

    Object& lock = FullScreen(face, "Lock", {0.11f, 0.12f, 0.17f, 1});
    auto& shade = *lock.GetComponent<ui::Image>();
    shade.sprite = RoundedPanelSprite(20, 0);
    shade.raycastTarget = false;
    Picture(lock, "Padlock", IconSprite(Icon::Lock), {0, 18}, {110, 110}, colour::kTextDim);
    Label(lock, "Number", std::to_string(level), {0, -78}, {200, 60}, 44, colour::kNeutral);
    controller.levelsLock[static_cast<size_t>(level - 1)] = &lock;
}

}  // namespace

void BuildFlow2dLevelSelectionScene(Engine& engine) {
    Object& root = engine.CreateObject("LevelController");
    LevelController& controller = root.AddComponent<LevelController>();
    SoundSource(root, "BgSound", Sound::MenuMusic, true).SetPlayOnAwake(true);

    BuildBackground(engine);

    Object& ui = MakeFlow2dUi(engine);
    Title(ui, "CHOOSE A LEVEL", {0, 410}, 100);
    Object& grid = Group(ui, "Levels");
    for (int level = 1; level <= LevelController::kLevels; ++level) {
        const int row = (level - 1) / 5, column = (level - 1) % 5;
        LevelTile(grid, controller, level, {(column - 2) * 310.0f, 140 - row * 310.0f});
    }
    Bind(TextButton(ui, "PlayButton", "PLAY", {0, -400}, {520, 140}, colour::kAccent, Icon::Play), controller,
         &LevelController::PlayButton);
    Bind(IconButton(Anchor(ui, "TopLeft", {0, 1}), "GotoMenu", Icon::Back, {120, -120}, 130), controller,
         &LevelController::GotoMenu);
    controller.loadingMenu = &MakeLoadingPanelFor(ui, controller, false);
}

}  // namespace pm::game
