// The effects with no menu place yet, running side by side in their test scene.
#include "tests/game/effects/EffectsTestScene.h"

#include <algorithm>
#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/render/Renderer.h"
#include "game/core/GameManager.h"
#include "game/effects/ActiveBG.h"
#include "game/effects/RandSkybox.h"
#include "game/effects/UnlockText.h"
#include "tests/game/effects/EffectsWorld.h"

namespace pm::game::testing {
namespace {

// Loads the whole effects yard and walks it through eight seconds of game time, checking at chosen
// moments what has appeared, gone or changed. The fixture registers the scene by name and turns
// sound on before the test loads it. The checks follow the clock forward, because RunUntil counts
// from the first frame and cannot go back. The last steps call into props directly, and an empty
// error log closes the run.
struct EffectsScene : EffectsWorld {
    EffectsScene() {
        engine.MutableScenes().Add("Effects test", BuildEffectsTestScene);
        GameManager::Instance().isSound = true;
    }
    Object* Any(const std::string& name) { return engine.FindIncludingInactive(name); }
    bool Shown(const std::string& name) { return engine.Find(name) != nullptr; }
};

TEST_F(EffectsScene, EveryPropDoesItsPartAndNoneComplains) {
    ASSERT_TRUE(engine.LoadSceneNow("Effects test"));
    const auto& sky = engine.FindIncludingInactive("Sky")->GetComponent<RandSkybox>()->skyBoxes;
    // The random pick has to be one of the first five entries; a find that ends at begin() + 5
    // means no match.
    EXPECT_NE(std::find(sky.begin(), sky.begin() + 5, render.Settings().skybox), sky.begin() + 5);
    Object* bike = Any("AI bike");
    auto* tank = bike->GetTransform().Find("Tank")->GetObject().GetComponent<MeshRenderer>();
    auto* rear = bike->GetTransform().Find("Rear")->GetObject().GetComponent<MeshRenderer>();
    EXPECT_EQ(rear->SharedMaterials()[2], tank->SharedMaterial());
    EXPECT_EQ(Any("Marker")->Layer(), 8);
    EXPECT_EQ(Any("Marker")->Tag(), "Finish");

    RunUntil(1);
    EXPECT_TRUE(Any("UpgradeSound")->GetComponent<AudioSource>()->IsPlaying());
    RunUntil(2);
    EXPECT_TRUE(Shown("Start panel"));
    // Any also sees inactive objects, so null here means the crate is destroyed and not merely
    // hidden.
    EXPECT_EQ(Any("Crate"), nullptr);
    EXPECT_FALSE(Shown("Congrats"));
    RunUntil(3.5);
    EXPECT_FALSE(Shown("Flag"));
    EXPECT_FALSE(Shown("Pop-up"));
    EXPECT_EQ(Any("Pop-up")->GetTransform().LocalScale(), glm::vec3(0));
    EXPECT_FALSE(Shown("Fire"));  // out from 2 s to 5 s
    EXPECT_TRUE(Shown("Note"));
    RunUntil(6);
    EXPECT_TRUE(Shown("Fire"));
    EXPECT_TRUE(Shown("Hint"));
    RunUntil(8);
    EXPECT_FALSE(Shown("Hint"));

    Any("Unlocked")->GetComponent<UnlockText>()->FalseThis();
    Any("Pause")->GetComponent<ActiveBG>()->ActiveBg();
    EXPECT_FALSE(Shown("Unlocked"));
    EXPECT_TRUE(Shown("Pause background"));
    Any("Panel")->SetActive(false);
    EXPECT_FLOAT_EQ(Any("Button 1")->GetTransform().LocalPosition().x, 6);
    // The streamed message is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();
}

}  // namespace
}  // namespace pm::game::testing
