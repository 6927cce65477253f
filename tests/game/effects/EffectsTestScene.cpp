/*
 * Builds a scene that puts the game's small effect behaviours to work on simple shapes and panels.
 * The helpers make the objects, with Lit supplying a material to each Prop, and Element making
 * flat interface images. One half fills the 3D world and the other a screen canvas, along with a
 * marker arrow in the world. Behaviours that act on other objects receive plain pointers, so those
 * objects are created first, and references are kept while more objects are added.
 */
#include "tests/game/effects/EffectsTestScene.h"

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/object/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Procedural.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/effects/ActiveBG.h"
#include "game/effects/ActiveSS.h"
#include "game/effects/AssignLayer.h"
#include "game/effects/AssignTag.h"
#include "game/effects/AssignTexture.h"
#include "game/effects/BillboardBar.h"
#include "game/effects/DestroyObject.h"
#include "game/effects/DisableObject.h"
#include "game/effects/DownArrowEffect.h"
#include "game/effects/EmissionM.h"
#include "game/effects/EmissionSM.h"
#include "game/effects/FalseThis.h"
#include "game/effects/FireOnOff.h"
#include "game/effects/LightOnOff.h"
#include "game/effects/Look_At.h"
#include "game/effects/Look_AtEffect.h"
#include "game/effects/Look_AtForward.h"
#include "game/effects/PlayNos.h"
#include "game/effects/RandSkybox.h"
#include "game/effects/RepeatTexture.h"
#include "game/effects/Rotation.h"
#include "game/effects/ScaleIt.h"
#include "game/effects/ScrollScript.h"
#include "game/effects/ShowCongrats.h"
#include "game/effects/TextEffect.h"
#include "game/effects/UIButtons.h"
#include "game/effects/UIText.h"
#include "game/effects/UnlockText.h"

namespace pm::game::testing {
namespace {

using glm::vec3;
using glm::vec4;

// Every call makes a new material, so an effect that changes one object's colour or glow does not
// reach another's. Without a glow argument the emission is zero.
std::shared_ptr<Material> Lit(vec4 colour, vec4 glow = vec4(0)) {
    auto m = std::make_shared<Material>(Shader::Standard());
    m->SetColor(colour);
    m->SetColor("_EmissionColor", glow);
    return m;
}

// The position is local: with a parent it is an offset from it, without one it is a place in the
// world. The returned object lets the caller chain the behaviour under test.
Object& Prop(Engine& engine, const std::string& name, vec3 at, std::shared_ptr<Mesh> mesh, vec4 colour,
             vec4 glow = vec4(0), Transform* parent = nullptr) {
    Object& o = engine.CreateObject(name, parent);
    o.GetTransform().SetLocalPosition(at);
    o.AddComponent<MeshRenderer>(std::move(mesh), Lit(colour, glow));
    return o;
}

// Makes a plain coloured rectangle under a parent. It returns the image, not the object, so
// callers go through GetObject() to add a behaviour or switch it off.
ui::Image& Element(Engine& engine, const std::string& name, Object& parent, glm::vec2 at, glm::vec2 size, vec4 colour) {
    Object& o = engine.CreateObject(name, &parent.GetTransform());
    o.AddComponent<ui::RectTransform>().At(at).Size(size);
    auto& image = o.AddComponent<ui::Image>();
    image.color = colour;
    // These images are only for show, so they do not take part in pointer hits.
    image.raycastTarget = false;
    return image;
}

void BuildTrackProps(Engine& engine) {
    Object& camera = engine.CreateObject("Main Camera");
    camera.SetTag("MainCamera");
    camera.GetTransform().SetPosition({0, 4, -14});
    camera.GetTransform().LookAt({0, 1, 0});
    camera.AddComponent<Camera>();
    auto& sky = engine.CreateObject("Sky").AddComponent<RandSkybox>();
    sky.skyBoxes = RandSkybox::MakeSkies();

    Prop(engine, "Ground", {0, 0, 0}, Meshes::Plane({30, 30}), {0.4f, 0.33f, 0.25f, 1});
    Prop(engine, "Fire", {-5, 0.6f, 0}, Meshes::Box({0.8f, 1.2f, 0.8f}), {1, 0.45f, 0.1f, 1}, {1, 0.4f, 0, 1})
        .AddComponent<FireOnOff>();
    // The beacon has no mesh of its own. Its two lamps are children at offsets of 0.3 to either
    // side, so Red ends up at x 4.7 and Blue at 5.3, and both exist before LightOnOff is added.
    Object& beacon = engine.CreateObject("Beacon");
    beacon.GetTransform().SetPosition({5, 2.5f, 0});
    Prop(engine, "Red", {-0.3f, 0, 0}, Meshes::Sphere(0.25f), {1, 0, 0, 1}, {1, 0, 0, 1}, &beacon.GetTransform());
    Prop(engine, "Blue", {0.3f, 0, 0}, Meshes::Sphere(0.25f), {0, 0.3f, 1, 1}, {0, 0.3f, 1, 1}, &beacon.GetTransform());
    beacon.AddComponent<LightOnOff>();
    Prop(engine, "Sign", {0, 3, 4}, Meshes::Box({3, 1, 0.2f}), {0.2f, 0.2f, 0.25f, 1}, {0.9f, 0.8f, 0.2f, 1})
        .AddComponent<EmissionM>();

    Object& rider = engine.CreateObject("Rider");
    rider.GetTransform().SetPosition({-2, 1, 2});
    // The mesh is skinned to a single bone, the rider's own transform. The bones are set and the
    // rider is placed before BindCurrentPose, since it takes the pose they have at that moment.
    auto& suit = rider.AddComponent<SkinnedMeshRenderer>();
    suit.mesh = Meshes::Capsule(0.3f, 1.6f);
    suit.bones = {&rider.GetTransform()};
    suit.BindCurrentPose();
    // Two material slots, of which only the second glows, so the two can be told apart when
    // EmissionSM acts.
    suit.SetSharedMaterials({Lit({0.9f, 0.9f, 0.9f, 1}), Lit({0.1f, 0.5f, 0.9f, 1}, {0.1f, 0.5f, 0.9f, 1})});
    rider.AddComponent<EmissionSM>();

    Object& exhaust = engine.CreateObject("Exhaust");
    exhaust.GetTransform().SetPosition({2, 0.4f, -2});
    auto& puffs = exhaust.AddComponent<ParticleSystem>();
    // Nothing comes out by itself: the system does not start on enable and has no steady rate.
    // Once played, it releases a single burst of 12 particles at time 0 and does not repeat.
    puffs.playOnEnable = false;
    puffs.looping = false;
    puffs.emissionRate = 0;
    puffs.bursts = {{0, 12}};
    exhaust.AddComponent<PlayNos>();

    Prop(engine, "Cloud", {8, 7, 10}, Meshes::Sphere(1.2f), {1, 1, 1, 1}).AddComponent<ScrollScript>();
    // The tower is the common target of the drone, the bird and the seeker, so it has to be
    // created before them and stay alive as long as they use it.
    Object& tower = Prop(engine, "Tower", {0, 1.5f, 8}, Meshes::Cylinder(0.4f, 3), {0.5f, 0.5f, 0.55f, 1});
    Prop(engine, "Drone", {0, 4, 2}, Meshes::Box({0.6f, 0.2f, 0.6f}), {0.2f, 0.2f, 0.2f, 1})
        .AddComponent<Look_At>()
        .mainTarget = &tower.GetTransform();
    auto& bird = Prop(engine, "Bird", {3, 5, 8}, Meshes::Box({0.3f, 0.1f, 0.5f}), {0.1f, 0.1f, 0.1f, 1})
                     .AddComponent<Look_AtEffect>();
    bird.mainTarget = &tower.GetTransform();
    bird.rightSpeed = 2;
    Prop(engine, "Seeker", {-6, 1, 8}, Meshes::Sphere(0.3f), {0.8f, 0.8f, 0.2f, 1})
        .AddComponent<Look_AtForward>()
        .mainTarget = &tower.GetTransform();

    Object& banner = Prop(engine, "Banner", {0, 1, 6}, Meshes::Box({6, 1, 0.1f}), {1, 1, 1, 1});
    // Setting the texture on the shared material is harmless to other props, because Prop gave the
    // banner a material of its own.
    banner.GetComponent<MeshRenderer>()->SharedMaterial()->SetMainTexture(
        CheckerTexture(64, 8, {1, 0.5f, 0, 1}, {0.1f, 0.1f, 0.1f, 1}));
    auto& scroll = banner.AddComponent<RepeatTexture>();
    // The scroll speed is set here explicitly, with movement at zero, so the banner does not
    // depend on the defaults of RepeatTexture.
    scroll.movement = 0;
    scroll.scrollSpeed = 0.5f;

    // The bar stands at the rider's x and z, 1.4 above its position, but is not its child, so it
    // would not follow if the rider moved.
    Object& bar = engine.CreateObject("Name bar");
    bar.GetTransform().SetPosition({-2, 2.4f, 2});
    auto& barCanvas = bar.AddComponent<ui::Canvas>();
    // World space gives the canvas a place in the scene; its size of 1.2 by 0.25 is then in world
    // units, not pixels.
    barCanvas.mode = ui::CanvasMode::WorldSpace;
    bar.AddComponent<ui::RectTransform>().Size({1.2f, 0.25f});
    bar.AddComponent<BillboardBar>();
    Element(engine, "Fill", bar, {0, 0}, {1.2f, 0.25f}, {0.1f, 0.6f, 0.2f, 0.9f});

    Object& bike = engine.CreateObject("AI bike");
    bike.GetTransform().SetPosition({2, 0, 2});
    // The livery collects pointers to renderers that belong to other objects. It owns none of
    // them, so the parts must live as long as it does.
    auto& livery = bike.AddComponent<AssignTexture>();
    for (const char* part : {"Tank", "Fender"})
        livery.bikeObjects.push_back(Prop(engine, part, {0, 0.8f, 0}, Meshes::Box({0.5f, 0.3f, 1}), {1, 1, 1, 1}, vec4(0),
                                           &bike.GetTransform())
                                          .GetComponent<MeshRenderer>());
    auto& rear = *Prop(engine, "Rear", {0, 0.5f, -0.6f}, Meshes::Box({0.3f, 0.3f, 0.6f}), {1, 1, 1, 1}, vec4(0),
                      &bike.GetTransform())
                     .GetComponent<MeshRenderer>();
    // The rear part has three material slots where the other parts have one, which is why it is
    // handed over separately from bikeObjects.
    rear.SetSharedMaterials({Lit({0.1f, 0.1f, 0.1f, 1}), Lit({0.6f, 0.6f, 0.6f, 1}), Lit({1, 1, 1, 1})});
    livery.rear = &rear;
    // The suit is the renderer of the separate Rider object, so whatever the livery assigns to its
    // biker appears on that figure.
    livery.biker = &suit;
    for (vec4 paint : {vec4(0.9f, 0.1f, 0.1f, 1), vec4(0.1f, 0.3f, 0.9f, 1), vec4(0.1f, 0.7f, 0.2f, 1)})
        livery.bikeMaterials.push_back(Lit(paint));
    // Each pass adds one entry to both lists, which keeps rider and helmet materials paired by
    // index. The helmet is the same colour at 0.7 strength: (1, 0.8, 0) becomes (0.7, 0.56, 0).
    for (vec4 kit : {vec4(1, 0.8f, 0, 1), vec4(0.9f, 0.9f, 0.9f, 1)}) {
        livery.bikermaterials.push_back(Lit(kit));
        livery.helmatMaterials.push_back(Lit(kit * 0.7f));
    }

    // An object without a mesh is enough here, as layer and tag belong to the object and not to
    // anything drawn.
    Object& marker = engine.CreateObject("Marker");
    marker.AddComponent<AssignLayer>().layer = 8;
    marker.AddComponent<AssignTag>().tag = "Finish";

    Prop(engine, "Crate", {-3, 0.4f, -3}, Meshes::Box(vec3(0.8f)), {0.6f, 0.4f, 0.2f, 1}).AddComponent<DestroyObject>();
    Prop(engine, "Flag", {3, 1, -3}, Meshes::Box({0.1f, 2, 0.1f}), {1, 1, 1, 1}).AddComponent<DisableObject>().time = 3;
}

void BuildPanels(Engine& engine) {
    Object& canvas = engine.CreateObject("Canvas");
    canvas.AddComponent<ui::Canvas>().match = 1;
    canvas.AddComponent<ui::RectTransform>();

    ui::Image& start = Element(engine, "Start panel", canvas, {0, 300}, {600, 120}, {0.1f, 0.1f, 0.1f, 0.8f});
    // The panel starts switched off. The behaviour that refers to it therefore sits on a separate,
    // active element, since one on the hidden panel itself would not run.
    start.GetObject().SetActive(false);
    // One unit wide and fully transparent, this element exists only to carry the behaviour.
    auto& starter = Element(engine, "Starter", canvas, {0, 0}, {1, 1}, vec4(0)).GetObject().AddComponent<ActiveSS>();
    starter.waitTime = 1.5f;
    starter.Target = &start.GetObject();
    ui::Image& pauseBackground = Element(engine, "Pause background", canvas, {0, 0}, {1920, 1080}, {0, 0, 0, 0.5f});
    // Same arrangement as the start panel: the hidden background is the target, and the active
    // Pause element next to it holds the reference.
    pauseBackground.GetObject().SetActive(false);
    Element(engine, "Pause", canvas, {0, 0}, {1, 1}, vec4(0)).GetObject().AddComponent<ActiveBG>().bg =
        &pauseBackground.GetObject();
    Element(engine, "Hint", canvas, {0, -400}, {700, 80}, {1, 1, 1, 0.6f}).GetObject().AddComponent<FalseThis>();

    Object& panel = Element(engine, "Panel", canvas, {-600, 0}, {400, 500}, {0.15f, 0.15f, 0.2f, 0.9f}).GetObject();
    auto& buttons = panel.AddComponent<UIButtons>();
    for (int i = 0; i < 3; ++i)
        buttons.bt.push_back(&Element(engine, "Button " + std::to_string(i + 1), panel, {0, 150 - i * 150.0f},
                                      {300, 110}, {1, 0.55f, 0.1f, 1})
                                  .GetObject());
    // From here the elements share the column at x 600, each with one behaviour, so several
    // animations can be watched side by side.
    Element(engine, "Badge", canvas, {600, 300}, {160, 160}, {1, 0.8f, 0.2f, 1}).GetObject().AddComponent<Rotation>();
    Element(engine, "Pop-up", canvas, {600, 100}, {400, 90}, {1, 1, 1, 1}).GetObject().AddComponent<ScaleIt>();
    Element(engine, "Congrats", canvas, {600, 0}, {400, 90}, {1, 0.8f, 0, 1}).GetObject().AddComponent<ShowCongrats>();
    Element(engine, "Note", canvas, {600, -100}, {400, 90}, {0.8f, 0.8f, 1, 1}).GetObject().AddComponent<UIText>();
    Element(engine, "Unlocked", canvas, {600, -200}, {400, 90}, {0.3f, 1, 0.4f, 1}).GetObject().AddComponent<UnlockText>();
    Element(engine, "Upgrade", canvas, {600, -300}, {400, 90}, {0.4f, 0.8f, 1, 1}).GetObject().AddComponent<TextEffect>();
    auto& upgrade = engine.CreateObject("UpgradeSound").AddComponent<AudioSource>();
    // An engine without an audio listener is allowed: the source is still created, but has no
    // clip.
    if (const auto* listener = engine.FindService<AudioListener>()) {
        // A quarter of the rate gives a quarter of a second of sound; at 48000 Hz that is 12000
        // samples, all at 0.2. Taking the rate from the mixer keeps that length the same for any
        // output format.
        const std::vector<float> chime(static_cast<size_t>(listener->GetMixer().Format().frequency / 4), 0.2f);
        upgrade.SetClip(AudioClip::FromMono("Upgrade chime", chime, listener->GetMixer().Format()));
    }

    // A down arrow over the start line, in the world.
    Object& arrow = engine.CreateObject("Marker arrow");
    arrow.GetTransform().SetPosition({0, 2, 0});
    auto& arrowCanvas = arrow.AddComponent<ui::Canvas>();
    arrowCanvas.mode = ui::CanvasMode::WorldSpace;
    arrow.AddComponent<ui::RectTransform>().Size({0.5f, 0.5f});
    // BillboardBar and DownArrowEffect share this object, so both act on one transform, and the
    // icon below follows as its child.
    arrow.AddComponent<BillboardBar>();
    arrow.AddComponent<DownArrowEffect>();
    Element(engine, "Icon", arrow, {0, 0}, {0.5f, 0.5f}, {1, 0.8f, 0.1f, 1});
}

}  // namespace

// The only entry point. It adds to the engine it is given without clearing it first, so the caller
// should pass one whose current scene is empty.
void BuildEffectsTestScene(Engine& engine) {
    BuildTrackProps(engine);
    BuildPanels(engine);
}

}  // namespace pm::game::testing
