/*
 * Builds the garage: a 3D workshop with the bikes on a turning stand, and the canvas of panels,
 * buttons and pop-ups over it. BuildGarage creates one BikeSelection first, and the builders then
 * store pointers to their objects in its fields and bind the buttons to its methods, so it can
 * drive the scene afterwards. The camera has to exist before the two bobbing arrows, whose world
 * positions are found by casting canvas points through it. The caller supplies the function that
 * makes the canvas and may adjust the returned BikeSelection, which is how one garage serves two
 * flows.
 */
#include "game/scenes/GarageScene.h"

#include <cmath>
#include <string>

#include <fmt/format.h>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/audio/AudioSource.h"
#include "engine/object/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Procedural.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Shapes.h"
#include "engine/ui/Text.h"
#include "game/core/SoundBank.h"
#include "game/effects/BillboardBar.h"
#include "game/effects/ButtonEffect.h"
#include "game/effects/LeftArrowEffect.h"
#include "game/effects/LoopRotate.h"
#include "game/effects/ScaleBtnEffect.h"
#include "game/menus/BackKey.h"
#include "game/menus/BikeSelection.h"
#include "game/menus/MenuStart.h"
#include "game/menus/StandTurner.h"
#include "game/scenes/BikeModels.h"
#include "game/scenes/MenuKit.h"
#include "game/scenes/RiderFigure.h"
#include "game/race/TyreRotater.h"

namespace pm::game {
namespace {

namespace mk = uikit;
using glm::vec2;
using glm::vec3;
using glm::vec4;

constexpr vec4 kGold{1.0f, 0.78f, 0.18f, 1};
// In the order BuildBikePanels uses them: speed, power, handling.
const vec4 kStatColours[3] = {{1.0f, 0.55f, 0.08f, 1}, {0.30f, 0.78f, 0.35f, 1}, {0.30f, 0.62f, 1.0f, 1}};

glm::mat4 At(vec3 p) { return glm::translate(glm::mat4(1.0f), p); }

// Without a texture the material keeps its default one and shows the plain colour.
std::shared_ptr<Material> Lit(vec4 colour, std::shared_ptr<Texture> texture = nullptr) {
    auto m = std::make_shared<Material>(Shader::Standard());
    m->SetColor(colour);
    if (texture) m->SetMainTexture(std::move(texture));
    return m;
}

// A null parent puts the object at the top of the scene, where `at` is a world position; under a
// parent it is an offset from that parent.
Object& MeshObject(Engine& engine, const std::string& name, Transform* parent, std::shared_ptr<Mesh> mesh,
                   std::shared_ptr<Material> material, vec3 at = vec3(0)) {
    Object& o = engine.CreateObject(name, parent);
    o.GetTransform().SetLocalPosition(at);
    o.AddComponent<MeshRenderer>(std::move(mesh), std::move(material));
    return o;
}

// The workshop around the stand: floor, back wall with a roller door, a tool chest, tyre stacks,
// barrels and strip lights. One mesh in vertex colours, the floor on its own with a concrete texture.
void BuildWorkshop(Engine& engine) {
    // The floor has its own object because it needs a texture, while the rest of the workshop is
    // coloured by vertex. The texture scale of 6 repeats the concrete along both axes, so 256
    // pixels are not stretched over 30 metres.
    auto concrete = NoiseTexture(256, 8, 4, {0.30f, 0.30f, 0.32f, 1}, {0.46f, 0.46f, 0.48f, 1}, 7);
    Object& floor = MeshObject(engine, "Floor", nullptr, Meshes::Plane({30, 30}, 1), Lit(vec4(1), concrete));
    floor.GetComponent<MeshRenderer>()->GetMaterial().SetMainTextureScale({6, 6});

    ShapeBuilder b("Workshop");
    const vec4 wall{0.36f, 0.37f, 0.42f, 1}, trim{0.22f, 0.22f, 0.25f, 1}, door{0.55f, 0.57f, 0.6f, 1},
        slat{0.45f, 0.47f, 0.5f, 1}, stripe{1.0f, 0.62f, 0.12f, 1}, dark{0.1f, 0.1f, 0.11f, 1};
    // The camera looks towards +Z, so a smaller z is nearer to it. The back wall is 0.3 thick
    // around z 5.2, which puts its face at 5.05; whatever decorates it needs a front face below
    // that. The door's face is at 4.95, and its slats reach 4.92.
    b.Box(At({0, 3.5f, 5.2f}), {30, 7, 0.3f}, wall);
    b.Box(At({-7.5f, 3.5f, 0}), {0.3f, 7, 30}, wall);
    b.Box(At({7.5f, 3.5f, 0}), {0.3f, 7, 30}, wall);
    // The roller door behind the stand, with its slats and frame.
    b.Box(At({0.8f, 2.0f, 5.0f}), {5.6f, 4.0f, 0.1f}, door);
    // Twelve slats from y 0.18 to 3.81 (0.18 + 11 * 0.33), inside the door's height of 4.
    for (int i = 0; i < 12; ++i) b.Box(At({0.8f, 0.18f + i * 0.33f, 4.94f}), {5.5f, 0.05f, 0.04f}, slat);
    b.Box(At({0.8f, 4.1f, 4.95f}), {6.0f, 0.25f, 0.2f}, trim);
    b.Box(At({-2.1f, 2.0f, 4.95f}), {0.2f, 4.2f, 0.2f}, trim);
    b.Box(At({3.7f, 2.0f, 4.95f}), {0.2f, 4.2f, 0.2f}, trim);
    // Hazard stripe along the foot of the walls.
    b.Box(At({0, 0.25f, 5.03f}), {30, 0.5f, 0.05f}, dark);
    // The slanted bars run from x -14.5 to 14.75 and stand 2.5 cm in front of the dark band, with
    // their faces at z 4.98. The door's face at 4.95 is nearer still, so it hides the band and the
    // bars between x -2 and 3.6.
    for (int i = 0; i < 40; ++i)
        b.Box(glm::rotate(At({-14.5f + i * 0.75f, 0.25f, 5.0f}), glm::radians(40.0f), vec3(0, 0, 1)), {0.18f, 0.62f, 0.04f},
              stripe);
    // Tool chest on the left: red drawers with handles.
    const vec4 red{0.75f, 0.12f, 0.12f, 1};
    // Centred at half its height, so the chest stands on the floor. Its front is at z 4.2 - 0.4 =
    // 3.8, which is why the drawer lines and handles below sit at 3.79 and 3.78.
    b.Box(At({-4.6f, 0.65f, 4.2f}), {1.6f, 1.3f, 0.8f}, red);
    for (int i = 0; i < 5; ++i) {
        // Each dark line marks a drawer's edge, and its handle lies 8 cm above it, so changing the
        // 0.24 spacing in one means changing it in both.
        b.Box(At({-4.6f, 0.22f + i * 0.24f, 3.79f}), {1.5f, 0.015f, 0.02f}, dark);
        b.Box(At({-4.6f, 0.3f + i * 0.24f, 3.78f}), {0.5f, 0.03f, 0.03f}, {0.8f, 0.8f, 0.82f, 1});
    }
    b.Box(At({-4.6f, 1.9f, 5.0f}), {2.2f, 1.2f, 0.05f}, {0.55f, 0.42f, 0.25f, 1});  // pegboard
    // Five hanging tools from x -5.4 to -3.8, within the pegboard's -5.7 to -3.5. Their backs meet
    // the board's face at z 4.975.
    for (int i = 0; i < 5; ++i) b.Box(At({-5.4f + i * 0.4f, 1.9f, 4.95f}), {0.06f, 0.5f, 0.05f}, {0.7f, 0.72f, 0.75f, 1});
    // Tyre stacks and barrels on the right.
    for (int s = 0; s < 2; ++s)
        for (int i = 0; i < 4 - s; ++i)
            b.Torus(glm::rotate(At({4.6f + s * 1.1f, 0.12f + i * 0.24f, 3.9f - s * 0.6f}), glm::radians(90.0f), vec3(0, 0, 1)),
                    0.36f, 0.12f, {0.09f, 0.09f, 0.1f, 1});
    const vec4 barrel{0.15f, 0.35f, 0.7f, 1};
    for (int i = 0; i < 2; ++i) {
        const vec3 at{-6.2f + i * 0.8f, 0, 2.6f};
        b.Tube(at, at + vec3(0, 1.1f, 0), 0.36f, barrel);
        // The bands are 1 cm wider in radius than the barrel; at an equal radius the two surfaces
        // would coincide and flicker.
        b.Tube(at + vec3(0, 0.3f, 0), at + vec3(0, 0.34f, 0), 0.37f, trim);
        b.Tube(at + vec3(0, 0.76f, 0), at + vec3(0, 0.8f, 0), 0.37f, trim);
    }
    // Finish empties the builder, so every solid has to be added before this point.
    MeshObject(engine, "Workshop", nullptr, b.Finish(), BikeMaterial());

    // Strip lights glow whatever the lighting.
    auto glow = std::make_shared<Material>(Shader::Unlit());
    // One material serves all three strips. They carry no light component: the room is lit by the
    // ambient colour and the directional light that BuildCameraAndLights sets up.
    glow->SetColor({1.0f, 0.97f, 0.88f, 1});
    for (float x : {-3.5f, 0.8f, 5.0f}) MeshObject(engine, "Strip light", nullptr, Meshes::Box({2.4f, 0.08f, 0.2f}), glow, {x, 5.2f, 4.9f});
}

// The turning stand and the four bikes on it, the camera and the lights. Returns the stand.
Object& BuildStand(Engine& engine, BikeSelection& garage) {
    Object& stand = engine.CreateObject("Stand");
    // At 18 degrees per second a full turn takes 20 seconds. Whatever is parented to the stand
    // turns with it, and the -60 below is only the angle it starts from.
    stand.AddComponent<StandTurner>().degreesPerSecond = 18.0f;
    stand.GetTransform().SetLocalEulerAngles({0, -60, 0});
    // The parts stack from the floor up, each centred at half its height: the platform fills y 0
    // to 0.16, and the tread plate 0.16 to 0.18. The rim is 5 cm wider in radius, so it shows as a
    // ring around the platform's foot.
    MeshObject(engine, "Platform", &stand.GetTransform(), Meshes::Cylinder(1.55f, 0.16f, 64),
               Lit({0.18f, 0.19f, 0.22f, 1}), {0, 0.08f, 0});
    MeshObject(engine, "Platform rim", &stand.GetTransform(), Meshes::Cylinder(1.6f, 0.06f, 64),
               Lit({1.0f, 0.55f, 0.08f, 1}), {0, 0.03f, 0});
    // A tread plate so the turning shows.
    MeshObject(engine, "Tread", &stand.GetTransform(), Meshes::Box({2.6f, 0.02f, 0.5f}), Lit({0.32f, 0.33f, 0.36f, 1}),
               {0, 0.17f, 0});
    // Array index i stands for bike i + 1 throughout, since bikes count from 1 and BikeTraitsOf
    // throws for 0. All four are built at the same spot and left active here, so showing one at a
    // time is up to the holder of garage.bikes.
    for (int i = 0; i < kBikeCount; ++i) {
        Object& bike = BuildBikeModel(engine, i + 1, &stand.GetTransform());
        // 0.18 is the height of the tread plate's top; change it together with the platform's
        // dimensions.
        bike.GetTransform().SetLocalPosition({0, 0.18f, 0});
        // Off the ground on the stand, the wheels turn slowly forward, as a showroom's do.
        for (const char* wheel : {"FrontWheel", "RearWheel"})
            bike.GetTransform().Find(wheel)->GetObject().AddComponent<TyreRotater>().RotateAxis = TyreRotater::Axis::X;
        // A rider in the bike's colours sits on each bike, hands on the grips, feet on the pegs.
        const BikeTraits& model = BikeTraitsOf(i + 1);
        SeatRiderOnBike(engine, bike, i + 1,
                        {model.paint, {0.06f, 0.07f, 0.09f, 1}, {0.16f, 0.17f, 0.2f, 1}, model.accent, {0.1f, 0.1f, 0.11f, 1},
                         {0.22f, 0.22f, 0.24f, 1}});
        garage.bikes[i] = &bike;
    }
    return stand;
}

Camera& BuildCameraAndLights(Engine& engine) {
    // These settings belong to the render system and not to an object of this scene, so each value
    // the garage relies on is set outright.
    RenderSettings& s = engine.Service<RenderSystem>()->Settings();
    s.ambientLight = {0.46f, 0.45f, 0.5f};
    s.fog = false;
    s.skybox = nullptr;
    Object& cam = engine.CreateObject("Main Camera");
    cam.SetTag("MainCamera");
    // Aimed right of the stand, so the bike stands left of the panel on the right.
    cam.GetTransform().SetPosition({1.05f, 1.55f, -4.7f});
    // The position and the target share their x, so the view has pitch but no yaw: it drops 0.8
    // over a run of 5.1, about 9 degrees. The stand at x 0 therefore appears left of the centre.
    cam.GetTransform().LookAt({1.05f, 0.75f, 0.4f});
    Camera& camera = cam.AddComponent<Camera>();
    // OnStandPlane reads this angle as the vertical one, so it must be set before the arrows are
    // placed.
    camera.fieldOfView = 38.0f;
    camera.clearFlags = ClearFlags::SolidColor;
    camera.backgroundColor = {0.08f, 0.08f, 0.1f, 1};
    camera.farClipPlane = 60.0f;

    Object& sun = engine.CreateObject("Ceiling light");
    sun.GetTransform().SetEulerAngles({55.0f, 25.0f, 0.0f});
    sun.AddComponent<DirectionalLight>().intensity = 0.9f;
    return camera;
}

// The point of the stand's plane (z = 0) that the camera shows at `at` (canvas units from the centre
// of the canvas, 1080 high on every screen, as the camera's view is).
vec3 OnStandPlane(const Camera& camera, vec2 at) {
    // Turns a canvas offset into a slope of the view: half the canvas height corresponds to the
    // tangent of half the field of view. At 38 degrees that is 0.344 / 540, about 0.00064 per
    // unit. For x -715 and y -10 the local ray is roughly (-0.456, -0.006, 1).
    const Transform& eye = camera.GetTransform();
    const float perUnit = std::tan(glm::radians(camera.fieldOfView) / 2) / (ui::Canvas::kReferenceResolution.y / 2);
    const vec3 ray = eye.TransformDirection({at.x * perUnit, at.y * perUnit, 1});
    // Stretches the ray until its z has covered the distance from the eye to z = 0. In the example
    // the camera's pitch makes ray.z about 0.987, so the factor is 4.7 / 0.987 = 4.76 and the
    // point is near (-1.12, 0.78, 0). The ray must not run parallel to the plane, because ray.z
    // would then be 0; the garage's camera looks well towards +Z.
    return eye.Position() + ray * (-eye.Position().z / ray.z);
}

// A gold chevron in the workshop beside one of the bike buttons, bobbing sideways: a world-space
// canvas on the stand's plane that faces the camera.
void BobbingArrow(Engine& engine, const Camera& camera, const std::string& name, vec2 at, bool pointsRight) {
    // On the stand's plane, about 4.76 from the eye, this appears some 86 canvas units wide.
    constexpr float kSize = 0.26f;  // metres
    Object& arrow = engine.CreateObject(name);
    arrow.GetTransform().SetPosition(OnStandPlane(camera, at));
    arrow.GetTransform().SetRotation(camera.GetTransform().Rotation());
    auto& canvas = arrow.AddComponent<ui::Canvas>();
    canvas.mode = ui::CanvasMode::WorldSpace;
    canvas.sortOrder = -1;  // under the garage's panels and pop-ups
    // In a world-space canvas the size is in metres, so the icon inside it uses the same small
    // numbers and not canvas units.
    arrow.AddComponent<ui::RectTransform>().Size({kSize, kSize});
    ui::Image& icon = mk::Picture(arrow, "Icon", mk::IconSprite(mk::Icon::Back), {0, 0}, {kSize, kSize}, kGold);
    // The chevron is only decoration and must not take touches; the button beside it does the
    // work.
    icon.raycastTarget = false;
    // The Back icon points left, so half a turn makes it point right. The icon is turned and not
    // the arrow object, whose own rotation is what faces the camera.
    if (pointsRight) icon.GetObject().GetTransform().SetLocalEulerAngles({0, 0, 180});
    arrow.AddComponent<BillboardBar>();
    arrow.AddComponent<LeftArrowEffect>();
}

// A grinder's sparks at the foot of the stand; BikeSelection swells and calms their rate.
void BuildSparks(Engine& engine, BikeSelection& garage) {
    Object& spark = engine.CreateObject("Spark");
    spark.GetTransform().SetPosition({-0.95f, 0.2f, -1.25f});
    spark.GetTransform().SetEulerAngles({-55.0f, 35.0f, 0});
    auto& sparks = spark.AddComponent<ParticleSystem>();
    // No sparks fly until BikeSelection raises the rate through the object stored in garage.spark.
    sparks.emissionRate = 0;
    sparks.startLifetime = 0.7f;
    sparks.startSpeed = 3.2f;
    sparks.startSize = 0.13f;
    sparks.endSize = 0.03f;
    sparks.startColor = {1.0f, 0.9f, 0.5f, 1};
    sparks.endColor = {1.0f, 0.35f, 0.05f, 0};
    sparks.gravity = {0, -6.0f, 0};
    sparks.spreadDegrees = 28.0f;
    // With a lifetime of 0.7 s the cap is reached at about 171 particles a second (120 / 0.7), so
    // a higher rate adds nothing lasting.
    sparks.maxParticles = 120;
    garage.spark = &spark;
}

// A gold coin: a disc with a darker rim and a lighter face.
void Coin(Object& parent, vec2 at, float size) {
    // A corner radius of half the bitmap's side makes the rounded square a disc. The rim comes
    // first so that the smaller face lies over it: at size 74 the face is about 58 across, which
    // leaves a rim of 8 on each side.
    mk::Picture(parent, "Coin rim", mk::SpriteOf(ui::RoundedRectBitmap(96, 96, 48, 0)), at, {size, size},
                {0.72f, 0.48f, 0.05f, 1});
    mk::Picture(parent, "Coin", mk::SpriteOf(ui::RoundedRectBitmap(96, 96, 48, 0)), at, {size * 0.78f, size * 0.78f}, kGold);
}

void BuildTopBar(Object& canvas, BikeSelection& garage, BackKey& backKey) {
    mk::Title(canvas, "GARAGE", {-400, 462}, 96);
    ui::Button& back = mk::IconButton(canvas, "BtnBack", mk::Icon::Back, {-850, 462}, 120, mk::colour::kNeutral);
    mk::Bind(back, garage, &BikeSelection::BtnBack);
    // The back key needs the button itself here; BuildPopups gives it the pop-ups, each with its
    // own closing button.
    backKey.back = &back;

    Object& coins = mk::Group(canvas, "CoinsDisplay");
    mk::Panel(coins, "CoinsPanel", {700, 462}, {380, 110});
    // A gold star turning slowly behind the coin.
    ui::Image& shine = mk::Picture(coins, "CoinShine", mk::IconSprite(mk::Icon::Star), {565, 462}, {112, 112},
                                   {1.0f, 0.86f, 0.35f, 0.9f});
    shine.raycastTarget = false;
    auto& turn = shine.GetObject().AddComponent<LoopRotate>();
    turn.movement = 2;
    turn.speed = 40;
    // Added after the star so that the coin covers its middle and only the points, 112 across
    // against 74, show around it.
    Coin(coins, {565, 462}, 74);
    ui::Text& coinsText = mk::Label(coins, "CoinsText", "0", {735, 464}, {260, 90}, 60, mk::colour::kText,
                                    ui::TextAnchor::MiddleLeft);
    garage.coins = &coins;
    garage.coinsText = &coinsText;

    // The button sits in a group of its own, and garage.watchAd points to that group, so the whole
    // offer can be switched on or off at once. The "+200" is plain text, as are the amounts in
    // BuildPopups' messages; keep them in step with what BikeSelection pays out.
    Object& watch = mk::Group(canvas, "WatchAd");
    mk::Bind(mk::TextButton(watch, "AdConfirmationPopup", "+200", {330, 462}, {280, 110}, mk::colour::kOn, mk::Icon::Play),
             garage, &BikeSelection::AdConfirmationPopup);
    garage.watchAd = &watch;
}

// `value` is a share from 0 to 1, as the stats in BikeTraits are. The track and the bar have the
// same shape, place and size, and only the bar's fill differs: a value of 0.8 colours the left 240
// of its 300 units.
void StatRow(Object& panel, const std::string& name, float value, float y, vec4 colour) {
    mk::Label(panel, name + " label", name, {-170, y}, {260, 56}, 36, mk::colour::kTextDim, ui::TextAnchor::MiddleLeft);
    mk::Picture(panel, name + " track", mk::SpriteOf(ui::RoundedRectBitmap(300, 30, 15, 0)), {130, y}, {300, 30},
                {1, 1, 1, 0.14f});
    ui::Image& fill = mk::Picture(panel, name + " bar", mk::SpriteOf(ui::RoundedRectBitmap(300, 30, 15, 0)), {130, y},
                                  {300, 30}, colour);
    fill.fillMethod = ui::FillMethod::Horizontal;
    fill.fillOrigin = ui::FillOrigin::Left;
    fill.fillAmount = value;
}

// One panel per bike: its number, name, line and stats. Only the shown bike's panel is active.
void BuildBikePanels(Object& canvas, BikeSelection& garage) {
    // The panels span x 250 to 890, clear of the right arrow button, whose edge is at 180. They
    // all share this one place, so two active panels would overlap.
    const vec2 at{570, 95}, size{640, 540};
    for (int i = 0; i < kBikeCount; ++i) {
        const BikeTraits& model = BikeTraitsOf(i + 1);
        Object& panel = mk::Panel(canvas, fmt::format("BikePanel {}", i + 1), at, size);
        mk::Label(panel, "Number", fmt::format("BIKE {} OF {}", i + 1, kBikeCount), {0, 220}, {560, 50}, 32,
                  mk::colour::kTextDim);
        ui::Text& name = mk::Label(panel, "Name", model.name, {0, 162}, {580, 90}, 66, mk::colour::kText);
        name.effect = ui::TextEffect::Outline;
        name.effectColor = {0.35f, 0.12f, 0.02f, 1};
        // A strip in the bike's own paint under its name.
        mk::Picture(panel, "Paint", mk::SpriteOf(ui::RoundedRectBitmap(200, 12, 6, 0)), {0, 112}, {240, 12}, model.paint);
        ui::Text& line = mk::Label(panel, "Tagline", model.tagline, {0, 52}, {560, 100}, 32, mk::colour::kTextDim);
        line.wrap = true;
        StatRow(panel, "SPEED", model.speed, -45, kStatColours[0]);
        StatRow(panel, "POWER", model.acceleration, -117, kStatColours[1]);
        StatRow(panel, "HANDLING", model.handling, -189, kStatColours[2]);
        // Stored at the same index as the bike in garage.bikes, so one index picks both.
        garage.bikesUI[i] = &panel;
    }
}

// The open bike's badge, and per locked bike its overlay: a padlock over the stand and the buy
// button with the price. Bike 1 is never sold, so its overlay has no buy button.
void BuildLocks(Object& canvas, BikeSelection& garage) {
    // Occupies the same place as the buy buttons below, so the badge and a lock overlay are meant
    // to be shown in turn and never together.
    Object& select = mk::Panel(canvas, "Select", {570, -262}, {420, 96}, {0.16f, 0.42f, 0.2f, 0.96f});
    mk::Picture(select, "Tick", mk::IconSprite(mk::Icon::Check), {-150, 0}, {60, 60});
    mk::Label(select, "Label", "OWNED", {30, 0}, {320, 80}, 44);
    // The badge only informs, so touches pass through it.
    select.GetComponent<ui::Image>()->raycastTarget = false;
    garage.select = &select;

    for (int i = 0; i < kBikeCount; ++i) {
        const int bike = i + 1;
        Object& lock = mk::Group(canvas, fmt::format("Lock {}", bike));
        mk::Picture(lock, "Padlock shade", mk::SpriteOf(ui::RoundedRectBitmap(128, 128, 64, 0)), {-420, 30}, {260, 260},
                    {0, 0, 0, 0.7f});
        mk::Picture(lock, "Padlock", mk::IconSprite(mk::Icon::Lock), {-420, 70}, {120, 120}, kGold);
        mk::Label(lock, "Locked", "LOCKED", {-420, -30}, {400, 70}, 44, mk::colour::kText);
        if (bike >= 2) {
            // The label reads its price from BikeSelection, so there is no second copy of the
            // number to keep up to date.
            const int price = BikeSelection::PriceOf(bike);
            ui::Button& buy = mk::TextButton(lock, fmt::format("UnlockBike {}", bike), fmt::format("BUY   {}", price),
                                             {570, -262}, {420, 100}, mk::colour::kSecondary);
            Coin(buy.GetObject(), {150, 0}, 56);
            // The bike's number, counted from 1, travels with the binding, so one method serves
            // every buy button.
            mk::Bind(buy, garage, &BikeSelection::UnlockBike, bike);
            buy.GetObject().AddComponent<ButtonEffect>();
        }
        // Overlays start hidden; BikeSelection reaches them through bikesLock, where index i again
        // means bike i + 1.
        lock.SetActive(false);
        garage.bikesLock[i] = &lock;
    }
}

void BuildControls(Object& canvas, BikeSelection& garage) {
    ui::Button& left = mk::IconButton(canvas, "BtnLeft", mk::Icon::Back, {-860, -10}, 140, mk::colour::kAccent);
    mk::Bind(left, garage, &BikeSelection::BtnLeft);
    ui::Button& right = mk::IconButton(canvas, "BtnRight", mk::Icon::Back, {110, -10}, 140, mk::colour::kAccent);
    // Both arrow buttons use the left-pointing Back icon, and this one is turned half round. The
    // lookup depends on IconButton naming its picture "Icon", because the result is used directly.
    right.GetObject().GetTransform().Find("Icon")->SetLocalEulerAngles({0, 0, 180});
    mk::Bind(right, garage, &BikeSelection::BtnRight);
    garage.leftBike = &left;
    garage.rightBike = &right;

    ui::Button& start = mk::TextButton(canvas, "BtnStart", "START", {570, -420}, {520, 124}, mk::colour::kAccent,
                                       mk::Icon::Play);
    mk::Bind(start, garage, &BikeSelection::BtnStart);
    start.GetObject().AddComponent<ScaleBtnEffect>();
}

// Builds the four dialogs, then the two loading panels. Each dialog's root goes to BikeSelection,
// which shows and hides it, while the slide is put on the panel inside. The button that closes
// each dialog is kept in a local, since the back key's list pairs it with the root at the end.
void BuildPopups(Object& canvas, BikeSelection& garage, BackKey& backKey) {
    const vec2 size{980, 560};
    // Three dialogs share this text block. The success dialog lays out its own, because a badge
    // fills the upper part: the badge spans y 40 to 150 and the message -100 to 20.
    auto body = [](Object& panel, const std::string& text) {
        ui::Text& t = mk::Label(panel, "Message", text, {0, 30}, {820, 190}, 42, mk::colour::kText);
        t.wrap = true;
    };

    mk::Dialog success = mk::MakeDialog(canvas, "SuccessPopup", "BIKE UNLOCKED!", size);
    menukit::SlidesIn(success.panel, SlideType::FromTop);
    mk::Picture(success.panel, "Badge", mk::IconSprite(mk::Icon::Check), {0, 95}, {110, 110}, mk::colour::kOn);
    ui::Text& successText = mk::Label(success.panel, "Message", "It is yours. Press START and ride it.", {0, -40},
                                      {820, 120}, 42, mk::colour::kText);
    successText.wrap = true;
    ui::Button& great = mk::TextButton(success.panel, "BtnOk", "GREAT", {0, -180}, {360, 110}, mk::colour::kOn);
    mk::Bind(great, garage, &BikeSelection::BtnOk);
    garage.successPopup = &success.root;

    mk::Dialog poor = mk::MakeDialog(canvas, "NotEnoughCoinsPopup", "NOT ENOUGH COINS", size);
    menukit::SlidesIn(poor.panel, SlideType::FromTop);
    body(poor.panel, "Win races to earn coins, or watch a short video for 200 free coins.");
    ui::Button& poorOk = mk::TextButton(poor.panel, "BtnOk", "OK", {0, -180}, {360, 110}, mk::colour::kAccent);
    // The same method closes the success dialog, so BtnOk has to deal with either of the two being
    // open.
    mk::Bind(poorOk, garage, &BikeSelection::BtnOk);
    garage.notEnoughCoinsPopup = &poor.root;

    mk::Dialog confirm = mk::MakeDialog(canvas, "ConfirmationPopup", "FREE COINS", size);
    menukit::SlidesIn(confirm.panel, SlideType::FromTop);
    body(confirm.panel, "Watch a short video and get 200 coins?");
    mk::Bind(mk::TextButton(confirm.panel, "ShowRewardedAd", "WATCH", {-210, -180}, {360, 110}, mk::colour::kOn, mk::Icon::Play),
             garage, &BikeSelection::ShowRewardedAd);
    // This is the button the back key presses for this dialog, so going back declines the offer
    // and does not start the video.
    ui::Button& noAd = mk::TextButton(confirm.panel, "NoAd", "NO THANKS", {210, -180}, {360, 110}, mk::colour::kNeutral);
    mk::Bind(noAd, garage, &BikeSelection::NoAd);
    garage.confirmationPopup = &confirm.root;

    mk::Dialog offline = mk::MakeDialog(canvas, "NoInternetConnection", "NO CONNECTION", size);
    menukit::SlidesIn(offline.panel, SlideType::FromTop);
    body(offline.panel, "The video could not be played. Check your connection and try again.");
    ui::Button& offlineOk = mk::TextButton(offline.panel, "BtnNoAdOk", "OK", {0, -180}, {360, 110}, mk::colour::kAccent);
    mk::Bind(offlineOk, garage, &BikeSelection::BtnNoAdOk);
    garage.noInternetConnection = &offline.root;
    // The back key closes an open pop-up through the control that closes it.
    backKey.popups = {{&success.root, &great}, {&poor.root, &poorOk}, {&confirm.root, &noAd}, {&offline.root, &offlineOk}};

    // Two separate panels, one for loading a scene and one for waiting on an ad; the last argument
    // tells them apart.
    garage.loading = &menukit::MakeLoadingPanelFor(canvas, garage, false);
    garage.loadingAd = &menukit::MakeLoadingPanelFor(canvas, garage, true);
}

}  // namespace

// The lambda captures nothing, which lets it convert to the plain function pointer that
// BuildGarage takes. The returned BikeSelection is left as it is, so this scene runs with the
// component's default scenes and key.
void BuildGarageScene(Engine& engine) {
    BuildGarage(engine, [](Engine& e) -> Object& { return mk::MakeCanvas(e, "Canvas"); });
}

BikeSelection& BuildGarage(Engine& engine, Object& (*makeUi)(Engine&)) {
    // These two components come first because the builders below write into them.
    Object& controller = engine.CreateObject("BikeSelection");
    BikeSelection& garage = controller.AddComponent<BikeSelection>();
    BackKey& backKey = controller.AddComponent<BackKey>();

    const Camera& camera = BuildCameraAndLights(engine);
    BuildWorkshop(engine);
    BuildStand(engine, garage);
    BuildSparks(engine, garage);

    Object& sounds = engine.CreateObject("Sounds");
    // The music loops and starts by itself. The click and the swish do neither, and BikeSelection
    // holds pointers to them so it can play them when needed.
    menukit::SoundSource(sounds, std::string(kMusicSourceName), Sound::MenuMusic, true).SetPlayOnAwake(true);
    garage.click = &menukit::SoundSource(sounds, "Click", Sound::ButtonClick);
    garage.selection = &menukit::SoundSource(sounds, "Selection", Sound::ArrowSwish);

    Object& canvas = makeUi(engine);
    BuildBikePanels(canvas, garage);
    BuildLocks(canvas, garage);
    BuildControls(canvas, garage);
    // The chevrons sit just inside the arrow buttons: the left button ends at x -790 and the right
    // one begins at 40. Moving a button in BuildControls means moving its chevron here as well.
    BobbingArrow(engine, camera, "ArrowLeft", {-715, -10}, false);
    BobbingArrow(engine, camera, "ArrowRight", {-60, -10}, true);
    BuildTopBar(canvas, garage, backKey);
    BuildPopups(canvas, garage, backKey);
    return garage;
}

}  // namespace pm::game
