// Props on timers: what appears, vanishes or is destroyed when, and the cycles that run for ever.
#include <cmath>
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/render/Material.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "game/effects/ActiveBG.h"
#include "game/effects/ActiveSS.h"
#include "game/effects/DestroyObject.h"
#include "game/effects/DisableObject.h"
#include "game/effects/EmissionM.h"
#include "game/effects/EmissionSM.h"
#include "game/effects/FalseThis.h"
#include "game/effects/FireOnOff.h"
#include "game/effects/LightOnOff.h"
#include "game/effects/PlayNos.h"
#include "tests/game/effects/EffectsWorld.h"

namespace pm::game::testing {
namespace {

using TimedProps = EffectsWorld;

// The Ref turns null once its object is destroyed, which is what the condition watches; a plain
// pointer would dangle.
TEST_F(TimedProps, DestroyObjectWithItsDefaultTimeRemovesItsObjectTwoSecondsAfterCreation) {
    SetTimeScale(0.5f);  // two seconds of game time
    const int64_t start = NowMicros();
    Ref<Object> crate;
    Build([&] { crate = &Make("Crate").AddComponent<DestroyObject>().GetObject(); });
    EXPECT_FLOAT_EQ(crate->GetComponent<DestroyObject>()->time, 2);
    EXPECT_TRUE(HappensAt([&] { return !crate; }, start, 2));
    // The search takes in inactive objects too, so this tells a destroyed crate from one that was
    // merely hidden.
    EXPECT_EQ(engine.FindIncludingInactive("Crate"), nullptr);
}

// Each case builds its prop and returns a condition that holds the object by reference. That works
// because these props only show or hide objects, so the reference is still good when HappensAt
// asks.
TEST_F(TimedProps, EachActsOnceItsTimeHasPassed) {
    struct Case {
        const char* name;
        double seconds;
        // Builds the prop (and what it acts on); returns whether the act has happened.
        std::function<std::function<bool()>(EffectsWorld&)> make;
    };
    // The two DisableObject cases tell its default of 2 s from a time that was set. The target of
    // ActiveSS starts hidden, so seeing it active can only be the prop's doing.
    const Case cases[] = {
        {"DisableObject, default time", 2,
         [](EffectsWorld& w) {
             Object& sign = w.Make("Sign");
             sign.AddComponent<DisableObject>();
             return std::function<bool()>([&sign] { return !sign.ActiveSelf(); });
         }},
        {"DisableObject, 0.5 s", 0.5,
         [](EffectsWorld& w) {
             Object& sign = w.Make("Sign");
             sign.AddComponent<DisableObject>().time = 0.5f;
             return std::function<bool()>([&sign] { return !sign.ActiveSelf(); });
         }},
        {"ActiveSS shows its target", 1.25,
         [](EffectsWorld& w) {
             Object& target = w.Make("Start panel");
             target.SetActive(false);
             auto& show = w.Make("Shower").AddComponent<ActiveSS>();
             show.waitTime = 1.25f;
             show.Target = &target;
             return std::function<bool()>([&target] { return target.ActiveSelf(); });
         }},
        {"FalseThis hides its object after 8 s", 8,
         [](EffectsWorld& w) {
             Object& hint = w.Make("Hint");
             hint.AddComponent<FalseThis>();
             return std::function<bool()>([&hint] { return !hint.ActiveSelf(); });
         }},
    };
    // At half speed too: a wait on real time would end early.
    for (float scale : {1.0f, 0.5f}) {
        SetTimeScale(scale);
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            SCOPED_TRACE(scale);
            std::function<bool()> happened;
            // Read before Build, since the prop's wait begins when it is created.
            const int64_t start = NowMicros();
            Build([&] { happened = c.make(*this); });
            EXPECT_TRUE(HappensAt(happened, start, c.seconds));
            // One more second with the prop still in the scene, so that an error logged after its
            // act still reaches the check at the end.
            RunUntil(Now() + 1);
        }
    }
    EXPECT_TRUE(log.Errors().empty());
}

// The shower is hidden and shown again at 0.5 s. Neither the first wait, due at 1 s, nor a new one
// from the second showing, due at 1.5 s, may show the target, and the run to 3 s covers both.
TEST_F(TimedProps, ActiveSSHiddenBeforeItsTimeShowsNothing) {
    Object* target = nullptr;
    Object* shower = nullptr;
    Build([&] {
        target = &Make("Start panel");
        target->SetActive(false);
        shower = &Make("Shower");
        auto& show = shower->AddComponent<ActiveSS>();
        show.waitTime = 1;
        show.Target = target;
    });
    RunUntil(0.5);
    shower->SetActive(false);
    shower->SetActive(true);
    RunUntil(3);
    EXPECT_FALSE(target->ActiveSelf());
}

// NaN needs its own case because it compares false with everything, so a test for a time below 0
// alone would let it through. After either bad time the object must still be there.
TEST_F(TimedProps, ABadTimeOrAMissingTargetIsReported) {
    Object* target = nullptr;
    Build([&] {
        Make("Crate").AddComponent<DestroyObject>().time = std::nanf("");
        Make("Sign").AddComponent<DisableObject>().time = -1;
        Make("Shower").AddComponent<ActiveSS>().waitTime = 0.5f;
        target = &Make("Background");
        target->SetActive(false);
    });
    // Long enough for ActiveSS to reach its 0.5 s, which is when the absent target matters.
    RunUntil(1);
    EXPECT_NE(engine.Find("Crate"), nullptr);
    EXPECT_NE(engine.Find("Sign"), nullptr);
    EXPECT_TRUE(log.Contains("DestroyObject on \"Crate\": time nan is not a number of seconds of 0 or more; it does nothing"));
    EXPECT_TRUE(log.Contains("DisableObject on \"Sign\": time -1 is not a number of seconds of 0 or more; it does nothing"));
    EXPECT_TRUE(log.Contains("ActiveSS on \"Shower\" has no Target to show"));

    Object* pause = nullptr;
    Build([&] { pause = &Make("Pause"); });
    // Added with no `bg`, so the first call can only report it. The same component is then given
    // one and must work on the next call.
    auto& bg = pause->AddComponent<ActiveBG>();
    bg.ActiveBg();
    EXPECT_TRUE(log.Contains("ActiveBG on \"Pause\" has no bg to show"));
    bg.bg = target;
    bg.ActiveBg();
    EXPECT_TRUE(target->ActiveSelf());
}

// Each case states what should show as a function of the time since creation, and each frame is
// compared with it. This also catches a cycle that drifts or skips a turn, which a few spot checks
// could miss.
TEST_F(TimedProps, TimedCyclesOverTwentySeconds) {
    struct Case {
        const char* name;
        std::function<void(EffectsWorld&, Object&)> make;
        // What shows so many microseconds after creation: each child's state, or the object's.
        std::function<std::vector<bool>(int64_t)> expected;
    };
    // At 6.5 s the fire is 1.5 s into its second round of 5 s, which is under 2 s, so it is on; at
    // 3 s it is out.
    const Case cases[] = {
        {"FireOnOff: on for 2 s, out for 3 s",
         [](EffectsWorld&, Object& o) { o.AddComponent<FireOnOff>(); },
         [](int64_t micros) { return std::vector<bool>{micros % 5'000'000 < 2'000'000}; }},
        {"LightOnOff: child 0 and child 1 take turns every 0.8 s",
         [](EffectsWorld& w, Object& o) {
             w.Make("Red", &o);
             w.Make("Blue", &o);
             o.AddComponent<LightOnOff>();
         },
         [](int64_t micros) {
             // The whole-number division gives the turn: at 1 s it is 1, odd, so child 1 shows,
             // and at 2 s it is 2, even, so child 0 shows again.
             const bool red = micros / 800'000 % 2 == 0;
             return std::vector<bool>{red, !red};
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Object* prop = nullptr;
        Build([&] {
            prop = &Make("Prop");
            c.make(*this, *prop);
        });
        // Whole microseconds keep the switching moments exact; seconds in floating point could
        // land on either side of a boundary.
        const int64_t start = engine.GetTime().GameMicros();
        int mismatches = 0;
        // Twenty seconds at 60 frames a second, with both ends checked: 1201 comparisons.
        for (int frame = 0; frame <= 20 * 60; ++frame) {
            const int64_t t = engine.GetTime().GameMicros() - start;
            std::vector<bool> seen;
            // A prop without children switches itself, so its own state is the one to compare;
            // otherwise there is one entry for each child, in child order.
            if (prop->GetTransform().ChildCount() == 0)
                seen.push_back(prop->ActiveSelf());
            else
                for (size_t i = 0; i < prop->GetTransform().ChildCount(); ++i)
                    seen.push_back(prop->GetTransform().Child(i).GetObject().ActiveSelf());
            // Each wrong frame is counted but only the first three are reported, so a shifted
            // cycle does not flood the output. The order matters: the count goes up only when the
            // states differ.
            if (seen != c.expected(t) && ++mismatches <= 3) ADD_FAILURE() << "at " << MicrosToSeconds(t) << " s";
            Frames(1);
        }
        EXPECT_EQ(mismatches, 0);
        engine.DestroyImmediate(*prop);
    }
}

// Plays are due at 2, 6, 10 and 14 s; the next, at 18 s, lies beyond the 15 s watched, hence four.
TEST_F(TimedProps, PlayNosPlaysItsParticlesTwoSecondsAfterCreationThenEveryFour) {
    ParticleSystem* particles = nullptr;
    Build([&] {
        Object& exhaust = Make("Exhaust");
        particles = &exhaust.AddComponent<ParticleSystem>();
        // With no play on enable, no looping and no steady emission, particles can only come from
        // the burst of a play that PlayNos starts.
        particles->playOnEnable = false;
        particles->looping = false;
        particles->emissionRate = 0;
        particles->bursts = {{0, 5}};
        exhaust.AddComponent<PlayNos>();
    });
    std::vector<double> plays;
    bool was = false;
    while (Now() < 15) {
        Frames(1);
        const bool burst = particles->ParticleCount() > 0;
        // A play is noted when particles appear after a frame without any. This counts separate
        // plays only if each burst has died out before the next one starts.
        if (burst && !was) plays.push_back(Now());
        was = burst;
    }
    ASSERT_EQ(plays.size(), 4u);
    // The count is read once per frame, so a play may be seen up to one frame late.
    for (size_t i = 0; i < plays.size(); ++i) EXPECT_NEAR(plays[i], 2 + 4.0 * static_cast<double>(i), 1.0 / 60 + 1e-9);
}

// The glow's material: the renderer's own copy, not the one it shares.
struct Glow : EffectsWorld {
    std::shared_ptr<Material> shared = std::make_shared<Material>();
    Renderer* renderer = nullptr;
    Object* sign = nullptr;

    // True only if the glow is on in the material the renderer now uses and off in the one it was
    // given. Switching the shared material itself would light up everything else that uses it, and
    // makes this false.
    bool Glowing() const {
        return renderer->SharedMaterial()->IsKeywordEnabled("_EMISSION") && !shared->IsKeywordEnabled("_EMISSION");
    }
};

// The glow is on for firstDelay, 1 s, then off for secondDelay, 0.5 s: on from 0 to 1, off to 1.5,
// on to 2.5, off to 3, and so on.
TEST_F(Glow, EmissionMBlinksAndStartsOverEachTimeItIsShown) {
    Build([&] {
        sign = &Make("Sign");
        renderer = &sign->AddComponent<MeshRenderer>(Meshes::Box(), shared);
        auto& glow = sign->AddComponent<EmissionM>();
        glow.firstDelay = 1;
        glow.secondDelay = 0.5f;
    });
    // The test never sets `skin`: the component has found the renderer on its own object.
    EXPECT_EQ(sign->GetComponent<EmissionM>()->skin.Get(), renderer);
    const std::vector<std::pair<double, bool>> blink = {{0.5, true}, {1.0, false}, {1.4, false}, {1.5, true}, {2.4, true},
                                                        {2.5, false}};
    for (auto [t, on] : blink) {
        RunUntil(t);
        EXPECT_EQ(Glowing(), on) << t;
    }
    // At 2.7 s the glow is off. Had the cycle gone on while hidden, it would be on from 3 to 4 s,
    // so finding it dark at 3.5 s shows that hiding stopped it.
    RunUntil(2.7);
    sign->SetActive(false);
    RunUntil(3.5);
    EXPECT_FALSE(Glowing());
    sign->SetActive(true);  // starts over: on at once
    EXPECT_TRUE(Glowing());
    // Shown at 3.5 s, the new round stays lit until 4.5 s. The two checks stand one frame apart
    // around that moment.
    RunUntil(4.5 - 1.0 / 60);
    EXPECT_TRUE(Glowing());
    RunUntil(4.5);
    EXPECT_FALSE(Glowing());
}

// Unlike EmissionM, this cycle does not start again when its object is shown again. It is hidden
// at 2.5 s while lit, and must still be lit at 6 s.
TEST_F(Glow, EmissionSMBlinksFromCreationAndHidingEndsItForGood) {
    Build([&] {
        sign = &Make("Rider");
        renderer = &sign->AddComponent<SkinnedMeshRenderer>();
        renderer->SetSharedMaterial(shared);
        sign->AddComponent<EmissionSM>();
    });
    RunUntil(0.5);
    EXPECT_TRUE(Glowing());
    RunUntil(1);
    EXPECT_FALSE(Glowing());
    RunUntil(2.5);
    EXPECT_TRUE(Glowing());
    sign->SetActive(false);
    sign->SetActive(true);
    RunUntil(6);
    EXPECT_TRUE(Glowing());  // as it was when hidden: nothing switches it any more
}

// The sign does have a renderer, but a skinned one, which EmissionM does not accept; the rider has
// none at all. Both must lead to the same message.
TEST_F(Glow, WithoutItsKindOfRendererItSaysSo) {
    Build([&] {
        Object& sign = Make("Sign");
        sign.AddComponent<SkinnedMeshRenderer>();
        sign.AddComponent<EmissionM>();
        Make("Rider").AddComponent<EmissionSM>();
    });
    EXPECT_TRUE(log.Contains("EmissionM on \"Sign\" has no renderer of its kind on its object to glow"));
    EXPECT_TRUE(log.Contains("EmissionSM on \"Rider\" has no renderer of its kind on its object to glow"));
}

}  // namespace
}  // namespace pm::game::testing
