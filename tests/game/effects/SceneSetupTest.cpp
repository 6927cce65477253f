// Props that set the scene up when it opens: a random sky, a layer, a tag, a random livery.
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "engine/render/Material.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/Renderer.h"
#include "engine/render/Shader.h"
#include "game/effects/AssignLayer.h"
#include "game/effects/AssignTag.h"
#include "game/effects/AssignTexture.h"
#include "game/effects/EffectRandom.h"
#include "game/effects/RandSkybox.h"
#include "tests/game/effects/EffectsWorld.h"

namespace pm::game::testing {
namespace {

using SceneSetup = EffectsWorld;

// Each name ends in the material's index, as in "Sky 0" and "Sky 1". The livery test relies on
// that to tell which helmet belongs to which suit.
std::vector<std::shared_ptr<Material>> Named(const std::string& prefix, int count) {
    std::vector<std::shared_ptr<Material>> out;
    for (int i = 0; i < count; ++i) {
        out.push_back(std::make_shared<Material>());
        out.back()->SetName(fmt::format("{} {}", prefix, i));
    }
    return out;
}

// Eight skies are offered but only indices 0 to 4 may come up. The seed makes the 200 draws the
// same on each run of the test, and the set at the end shows that each of the five was drawn at
// least once.
TEST_F(SceneSetup, RandSkyboxPicksOneOfTheFirstFiveSkiesAndNeverOneBeyond) {
    SeedEffectRandom(7);
    const auto skies = Named("Sky", 8);
    std::set<int> picked;
    for (int run = 0; run < 200; ++run) {
        RandSkybox* sky = nullptr;
        Build([&] {
            sky = &Make("Sky").AddComponent<RandSkybox>();
            sky->skyBoxes = skies;
        });
        ASSERT_GE(sky->r, 0);
        ASSERT_LE(sky->r, 4);
        // This compares pointers: the scene must hold the very material that `r` points to, not
        // one that looks like it.
        EXPECT_EQ(render.Settings().skybox, skies[static_cast<size_t>(sky->r)]);
        picked.insert(sky->r);
        engine.DestroyImmediate(sky->GetObject());
    }
    EXPECT_EQ(picked, (std::set<int>{0, 1, 2, 3, 4}));
    EXPECT_TRUE(log.Errors().empty());
}

// The pick still runs from 0 to 4 when there are fewer skies, so with three of them 0, 1 and 2 are
// applied while 3 and 4 point at nothing and are refused.
TEST_F(SceneSetup, RandSkyboxWithTooFewSkiesKeepsTheSkyAndSaysWhichItPicked) {
    SeedEffectRandom(7);
    const auto skies = Named("Sky", 3);
    const auto before = std::make_shared<Material>();
    int refused = 0;
    for (int run = 0; run < 50; ++run) {
        // Set again for each run, because a pick that fits replaces it and the next refusal would
        // then be compared with the wrong sky.
        render.Settings().skybox = before;
        RandSkybox* sky = nullptr;
        Build([&] {
            sky = &Make("Sky").AddComponent<RandSkybox>();
            sky->skyBoxes = skies;
        });
        if (sky->r >= 3) {
            ++refused;
            EXPECT_EQ(render.Settings().skybox, before);
            EXPECT_TRUE(log.Contains(fmt::format(
                "RandSkybox on \"Sky\" picked sky {} but has 3 skies; the sky stays as it is", sky->r)));
        }
        engine.DestroyImmediate(sky->GetObject());
    }
    // The checks on a refusal run only when one happens, so this makes sure that the seed led to
    // at least one.
    EXPECT_GT(refused, 0);
}

TEST_F(SceneSetup, TheFiveSkiesDrawnInCodeAreFiveDifferentGradientSkies) {
    const auto skies = RandSkybox::MakeSkies();
    ASSERT_EQ(skies.size(), 5u);
    std::set<std::string> names;
    // A look is the red, green and blue of the top and horizon colours. Two skies with the same
    // six numbers would fall together in the set and leave fewer than five.
    std::set<std::vector<float>> looks;
    for (const auto& sky : skies) {
        EXPECT_EQ(sky->GetShader(), Shader::SkyGradient());
        names.insert(sky->Name());
        const glm::vec4 top = sky->GetColor("_SkyColor"), horizon = sky->GetColor("_HorizonColor");
        looks.insert({top.r, top.g, top.b, horizon.r, horizon.g, horizon.b});
    }
    EXPECT_EQ(names.size(), 5u);
    EXPECT_EQ(looks.size(), 5u);
}

// The fields are set after AddComponent but still inside Build, and the components act on them by
// the time Build returns: no frame is run before the checks.
TEST_F(SceneSetup, AssignLayerAndAssignTagSetTheirObjectUpWhenItIsCreated) {
    Object* prop = nullptr;
    Build([&] {
        prop = &Make("Prop");
        prop->AddComponent<AssignLayer>().layer = 9;
        prop->AddComponent<AssignTag>().tag = "Finish";
    });
    EXPECT_EQ(prop->Layer(), 9);
    EXPECT_EQ(prop->Tag(), "Finish");
    // The tag must also work for the engine's lookup, not just read back from the object.
    EXPECT_EQ(engine.FindWithTag("Finish"), prop);
}

// The two values lie just outside the valid range of 0 to 31, one at each end.
TEST_F(SceneSetup, AssignLayerOutsideTheThirtyTwoLayersIsRefused) {
    for (int layer : {-1, 32}) {
        Object* prop = nullptr;
        Build([&] {
            prop = &Make("Prop");
            // A layer given beforehand shows that the refusal keeps what the object had, rather
            // than putting it on some default layer.
            prop->SetLayer(4);
            prop->AddComponent<AssignLayer>().layer = layer;
        });
        EXPECT_EQ(prop->Layer(), 4);
        EXPECT_TRUE(log.Contains(fmt::format(
            "AssignLayer on \"Prop\": layer {} is not one of 0 to 31; the object stays on layer 4", layer)));
        engine.DestroyImmediate(*prop);
    }
}

// A bike with two painted parts, a rear and a biker, all wearing the one material `plain`. A slot
// has been changed exactly when it no longer points to `plain`, which is how the tests tell
// painted from untouched.
struct Livery : EffectsWorld {
    std::vector<MeshRenderer*> parts;
    MeshRenderer* rear = nullptr;
    SkinnedMeshRenderer* biker = nullptr;
    AssignTexture* livery = nullptr;
    const std::shared_ptr<Material> plain = std::make_shared<Material>();

    // Builds a rider whose livery fits, then hands it to `configure`, still inside Build, so that
    // a test can spoil one thing before the livery is put on. Each call replaces the pointers kept
    // here, so destroy the earlier rider through `livery` before calling it again.
    void MakeRider(const std::function<void(AssignTexture&)>& configure) {
        // The old entries point to the parts of the previous rider, and the livery takes its bike
        // objects from the first two places.
        parts.clear();
        Build([&] {
            Object& bike = Make("AI bike");
            for (const char* name : {"Tank", "Fender"}) {
                Object& part = Make(name, &bike);
                parts.push_back(&part.AddComponent<MeshRenderer>(Meshes::Box(), plain));
            }
            rear = &Make("Rear", &bike).AddComponent<MeshRenderer>(Meshes::Box(), plain);
            rear->SetSharedMaterials({plain, plain, plain});
            biker = &Make("Biker", &bike).AddComponent<SkinnedMeshRenderer>();
            biker->SetSharedMaterials({plain, plain, plain});
            livery = &bike.AddComponent<AssignTexture>();
            livery->bikeObjects = {parts[0], parts[1]};
            livery->rear = rear;
            livery->biker = biker;
            livery->bikeMaterials = Named("Paint", 3);
            livery->bikermaterials = Named("Suit", 4);
            livery->helmatMaterials = Named("Helmet", 4);
            configure(*livery);
        });
    }
};

// Sixty riders are made one after another. Each must be consistent in itself, and together they
// must show all three paints and all four suits, so that a draw stuck on one choice fails too.
TEST_F(Livery, OnePaintForTheWholeBikeAndAHelmetThatMatchesTheSuit) {
    SeedEffectRandom(11);
    std::set<std::string> paints, kits;
    for (int run = 0; run < 60; ++run) {
        MakeRider([](AssignTexture&) {});
        const std::shared_ptr<Material> paint = parts[0]->SharedMaterial();
        EXPECT_NE(paint, plain);
        EXPECT_EQ(parts[1]->SharedMaterial(), paint);
        // On the rear only the last of the three slots takes the paint; the first two keep their
        // material.
        EXPECT_EQ(rear->SharedMaterials()[2], paint);
        EXPECT_EQ(rear->SharedMaterials()[0], plain);
        EXPECT_EQ(rear->SharedMaterials()[1], plain);
        paints.insert(paint->Name());

        const auto& kit = biker->SharedMaterials();
        const std::string suit = kit[1]->Name();
        // "Suit " is five characters long, so "Suit 2" leaves "2" and the helmet must be "Helmet
        // 2". The helmet goes in slot 0 and the suit in slot 1, while slot 2 is left alone.
        EXPECT_EQ(kit[0]->Name(), "Helmet " + suit.substr(5));
        EXPECT_EQ(kit[2], plain);
        kits.insert(suit);
        engine.DestroyImmediate(livery->GetObject());
    }
    EXPECT_EQ(paints, (std::set<std::string>{"Paint 0", "Paint 1", "Paint 2"}));
    EXPECT_EQ(kits.size(), 4u);
    EXPECT_TRUE(log.Errors().empty());
}

// The bike and its rider are handled apart: when one of them cannot be dressed, the other still
// is. Each case spoils one side, expects the other side done, and allows exactly one error.
TEST_F(Livery, ALiveryThatDoesNotFitIsRefusedAndTheRiderKeepsWhatItHas) {
    struct Case {
        const char* name;
        std::function<void(AssignTexture&, Livery&)> configure;
        bool bikePainted, riderDressed;
        const char* error;
    };
    // The helmet is chosen by the suit's index, so with four suits and three helmets "Suit 3"
    // would have no match. The whole kit is refused then, whichever suit would have been drawn.
    const Case cases[] = {
        {"a rear of two slots",
         [](AssignTexture&, Livery& l) { l.rear->SetSharedMaterials({l.plain, l.plain}); }, false, true,
         "AssignTexture on \"AI bike\" needs a rear with at least 3 material slots; the bike keeps its paint"},
        {"no paints", [](AssignTexture& a, Livery&) { a.bikeMaterials.clear(); }, false, true,
         "AssignTexture on \"AI bike\" has no bikeMaterials; the bike keeps its paint"},
        {"fewer helmets than suits", [](AssignTexture& a, Livery&) { a.helmatMaterials.pop_back(); }, true, false,
         "AssignTexture on \"AI bike\" needs rider suits (bikermaterials, 4) and at least as many helmets "
         "(helmatMaterials, 3); the rider keeps the kit"},
        {"a biker of one slot", [](AssignTexture&, Livery& l) { l.biker->SetSharedMaterials({l.plain}); }, true,
         false, "AssignTexture on \"AI bike\" needs a biker with at least 2 material slots; the rider keeps the kit"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The check below compares the complete list of errors, so those of the case before must
        // be gone.
        log.Clear();
        MakeRider([&](AssignTexture& a) { c.configure(a, *this); });
        EXPECT_EQ(parts[0]->SharedMaterial() != plain, c.bikePainted);
        // Slot 0 holds the helmet, so it tells whether the kit was put on.
        EXPECT_EQ(biker->SharedMaterials()[0] != plain, c.riderDressed);
        EXPECT_EQ(log.Errors(), std::vector<std::string>{c.error});
        engine.DestroyImmediate(livery->GetObject());
    }
}

}  // namespace
}  // namespace pm::game::testing
