// The pop-up texts: how long each stays, what hiding does to it, and the upgrade text's sound.
#include <functional>
#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "game/core/GameManager.h"
#include "game/effects/ScaleIt.h"
#include "game/effects/ShowCongrats.h"
#include "game/effects/TextEffect.h"
#include "game/effects/UIText.h"
#include "game/effects/UnlockText.h"
#include "tests/game/effects/EffectsWorld.h"

namespace pm::game::testing {
namespace {

using PopupTexts = EffectsWorld;

// Each case has two showings, timed from the moment the object became active. A text that hides
// itself is caught by HappensAt, and one that stays is given 10 s and then hidden by hand, so the
// scale check covers both ways of hiding.
TEST_F(PopupTexts, EachShowingLastsItsTimeAndHidingShrinksTheTextToNothing) {
    struct Case {
        const char* name;
        std::function<void(Object&)> attach;
        double showSeconds;  // 0: stays
    };
    const Case cases[] = {
        {"ScaleIt", [](Object& o) { o.AddComponent<ScaleIt>(); }, 3},
        {"ShowCongrats", [](Object& o) { o.AddComponent<ShowCongrats>(); }, 1.5},
        {"UIText", [](Object& o) { o.AddComponent<UIText>(); }, 0},
    };
    SetTimeScale(0.5f);  // the showing times are game time
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Object* text = nullptr;
        // Taken before Build, because the text is active as soon as it is built and its time
        // counts from there.
        int64_t shown = NowMicros();
        Build([&] {
            text = &Make(c.name);
            c.attach(*text);
        });
        const auto hidden = [&] { return !text->ActiveSelf(); };
        if (c.showSeconds > 0) {
            EXPECT_TRUE(HappensAt(hidden, shown, c.showSeconds));
        } else {
            RunUntil(Now() + 10);
            EXPECT_TRUE(text->ActiveSelf());
            text->SetActive(false);
        }
        EXPECT_EQ(text->GetTransform().LocalScale(), glm::vec3(0));

        // Shown again (grown back by the scene's animation), it stays its whole time again.
        text->GetTransform().SetLocalScale(glm::vec3(1));
        shown = NowMicros();
        text->SetActive(true);
        if (c.showSeconds > 0) EXPECT_TRUE(HappensAt(hidden, shown, c.showSeconds));
        engine.DestroyImmediate(*text);
    }
}

// A timer left over from the first showing would hide the text at 1.5 s, only half a second into
// the second one. The right moment is 1 + 1.5 = 2.5 s.
TEST_F(PopupTexts, AShowingCutShortDoesNotShortenTheNextOne) {
    Object* text = nullptr;
    Build([&] {
        text = &Make("Congrats");
        text->AddComponent<ShowCongrats>();
    });
    RunUntil(1);
    text->SetActive(false);
    const int64_t shown = NowMicros();
    text->SetActive(true);  // at 1 s: the first showing would have ended at 1.5 s
    EXPECT_TRUE(HappensAt([&] { return !text->ActiveSelf(); }, shown, 1.5));
}

// This text has no time of its own: after 5 s it still shows, and it goes at the call itself, with
// no frame run in between.
TEST_F(PopupTexts, UnlockTextHidesItsObjectWhenAsked) {
    Object* text = nullptr;
    Build([&] {
        text = &Make("Unlocked");
        text->AddComponent<UnlockText>();
    });
    RunUntil(5);
    EXPECT_TRUE(text->ActiveSelf());
    text->GetComponent<UnlockText>()->FalseThis();
    EXPECT_FALSE(text->ActiveSelf());
}

struct UpgradeText : EffectsWorld {
    AudioSource* sound = nullptr;
    Object* text = nullptr;
    TextEffect* effect = nullptr;

    // This Make hides the base class's Make, hence the qualified calls inside. Without sound, no
    // "UpgradeSound" object exists and `sound` stays null, so a test that passes false must not
    // use it.
    void Make(bool withSound) {
        Build([&] {
            if (withSound) {
                sound = &EffectsWorld::Make("UpgradeSound").AddComponent<AudioSource>();
                // As many mono samples as the mixer's frequency make a clip of exactly one second,
                // already in the mixer's format.
                const std::vector<float> samples(static_cast<size_t>(mixer.Format().frequency), 0.1f);
                sound->SetClip(AudioClip::FromMono("Upgrade", samples, mixer.Format()));
            }
            text = &EffectsWorld::Make("Upgrade");
            effect = &text->AddComponent<TextEffect>();
        });
    }
};

TEST_F(UpgradeText, PlaysTheUpgradeSoundASecondAfterEachShowingWhileSoundIsOn) {
    GameManager::Instance().isSound = true;
    Make(true);
    EXPECT_TRUE(HappensAt([&] { return sound->IsPlaying(); }, 0, 1));

    // The clip from the first showing may still be playing, and would then be taken for the second
    // showing's sound.
    sound->Stop();
    // Sound goes off before the text is shown again, so the whole second showing runs without it,
    // up to the moment at which the first one played.
    GameManager::Instance().isSound = false;
    text->SetActive(false);
    text->SetActive(true);
    RunUntil(Now() + 1);
    EXPECT_FALSE(sound->IsPlaying());
    // The flag sits on the shared GameManager instance, so it is put back on.
    GameManager::Instance().isSound = true;
}

// Only the component is switched off; its object stays active. Running to 2 s first puts Revert
// after the sound's moment at 1 s.
TEST_F(UpgradeText, RevertSwitchesTheEffectOffAfterSixTenthsOfASecondAndTheTextStays) {
    Make(true);
    RunUntil(2);
    effect->Revert();
    EXPECT_TRUE(HappensAt([&] { return !effect->Enabled(); }, NowMicros(), 0.6));
    EXPECT_TRUE(text->ActiveSelf());
}

TEST_F(UpgradeText, WithoutTheUpgradeSoundItSaysSo) {
    Make(false);
    // The sound is due at 1 s, so by then the message must be in the log.
    RunUntil(1);
    EXPECT_TRUE(log.Contains("TextEffect: the scene has no active \"UpgradeSound\" with an audio source to play"));
}

}  // namespace
}  // namespace pm::game::testing
