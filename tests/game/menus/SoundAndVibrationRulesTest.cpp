// The switches every menu control obeys: an effect sound plays only with sound on, a haptic only with
// vibration on.
#include <string>

#include <gtest/gtest.h>

#include "engine/audio/AudioSource.h"
#include "game/core/PrefKeys.h"
#include "game/menus/BikeSelection.h"
#include "tests/game/menus/MenuWorld.h"

namespace pm::game {
namespace {

using testing::MenuWorld;

// One row of the table: in `scene`, tapping `control` must start the AudioSource on the object
// named `source`.
struct EffectCase {
    const char* scene;
    const char* control;  // tapped
    const char* source;   // the effect it plays
};

// GoogleTest finds this by argument lookup and uses it to describe a row in failure output.
void PrintTo(const EffectCase& c, std::ostream* os) { *os << c.scene << " " << c.control; }

struct EffectSounds : MenuWorld, ::testing::WithParamInterface<EffectCase> {};

// The scene is loaded afresh for both settings, so an effect left playing by the first pass cannot
// satisfy the second.
TEST_P(EffectSounds, AControlsEffectPlaysOnlyWithSoundOn) {
    const EffectCase& c = GetParam();
    for (bool soundOn : {true, false}) {
        SCOPED_TRACE(soundOn ? "sound on" : "sound off");
        // The stored switch is a number, 2 for on and 1 for off. It is written before Load, as are
        // the other two, so that the scene starts with the three in agreement.
        store.SetInt(keys::kSound, soundOn ? 2 : 1);  // what the main menu reads
        GameManager::Instance().isSound = soundOn;  // what the others were left
        listener.SetPaused(!soundOn);
        Load(c.scene);
        Frame();
        Tap(c.control);
        AudioSource* source = Find(c.source)->GetComponent<AudioSource>();
        // With sound off the source must not have started at all; playing unheard under the paused
        // listener would fail here.
        EXPECT_EQ(source->IsPlaying(), soundOn);
        EXPECT_EQ(source->Audible(), soundOn);
    }
}

INSTANTIATE_TEST_SUITE_P(Menus, EffectSounds,
                         ::testing::Values(EffectCase{"0_MainMenu", "BtnSetting", "Click"},
                                           EffectCase{"0_MainMenu", "BtnPlay", "Race"},
                                           EffectCase{"1_ModeSelection", "BtnMode 2", "MsButton"},
                                           EffectCase{"1_ModeSelection", "BtnBack", "Click"},
                                           EffectCase{"2_LevelSelection", "BtnLevel 1", "LsTap"},
                                           EffectCase{"2_LevelSelection", "BtnBack", "Click"},
                                           EffectCase{"3_GarageSelection", "BtnRight", "Selection"},
                                           EffectCase{"3_GarageSelection", "AdConfirmationPopup", "Click"}));

using GarageHaptics = MenuWorld;

// The recorder keeps its records for the whole test, so this is a running total and callers
// compare it before and after an action.
size_t MediumImpacts(const haptics::RecorderOutput& out) {
    size_t n = 0;
    for (const auto& r : out.Records())
        if (r.kind == haptics::RecorderOutput::Kind::Begin && r.pattern == haptics::MediumImpactPattern().name) ++n;
    return n;
}

TEST_F(GarageHaptics, AnArrowThatMovesVibratesOnlyWithVibrationOn) {
    struct Case {
        int from;
        bool right;
        int to;
    };
    // The bikes at the ends, 1 and 4, have nothing beyond them: the arrow leaves the counter alone
    // and must not vibrate in either setting.
    const Case cases[] = {{1, true, 2}, {3, true, 4}, {4, true, 4}, {2, false, 1}, {1, false, 1}};
    Load("3_GarageSelection");
    Frame();
    BikeSelection& garage = *engine.FindComponent<BikeSelection>();
    for (const Case& c : cases)
        for (bool vibrationOn : {true, false}) {
            SCOPED_TRACE(::testing::Message() << (c.right ? "right" : "left") << " from bike " << c.from
                                              << (vibrationOn ? ", vibration on" : ", vibration off"));
            GameManager::Instance().isVibrate = vibrationOn;
            // The counter is set directly, so a row does not depend on where the previous one
            // stopped.
            garage.bikeCounter = c.from;
            const size_t before = MediumImpacts(*haptic);
            c.right ? garage.BtnRight() : garage.BtnLeft();
            EXPECT_EQ(garage.bikeCounter, c.to);
            // Right from bike 3 with vibration on reaches 4 and adds one impact; right from 4
            // stays at 4 and adds none.
            EXPECT_EQ(MediumImpacts(*haptic), before + (c.to != c.from && vibrationOn ? 1 : 0));
        }
}

}  // namespace
}  // namespace pm::game
