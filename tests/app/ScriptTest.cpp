// The play-script language: every step's form, names quoted or running to the end of the line, and
// the usage errors that name the line; what the autopilot step does.
#include <sstream>

#include <gtest/gtest.h>

#include "app/Script.h"
#include "app/ScriptPlayer.h"
#include "engine/platform/Settings.h"
#include "game/race/RaceAutopilot.h"
#include "game/world/World.h"
#include "tests/support/TempDir.h"

namespace pm::app {
namespace {

// Parses script text from memory; the name given here is what the messages' "play.pms:LINE:"
// prefix is made of. A bad line leaves as the ScriptError that Parse throws, so callers that
// expect one must catch it.
Script ParseText(const std::string& text) {
    std::istringstream in(text);
    return Script::Parse(in, "play.pms");
}

TEST(ScriptLanguage, EveryStepParsesInItsForm) {
    // One line of script and the whole step it must become. The fields a verb does not use are
    // expected empty or 0, so a word that lands in the wrong field fails the case too.
    struct Case {
        const char* line;
        Verb verb;
        const char* name;
        double number;
        const char* text;
    };
    // Where a step takes only a name, the name runs to the end of the line, so "tap BtnMode 2"
    // needs no quotes and its 2 is no number. Where a number or text follows, an unquoted name
    // ends at the first space: "expect-text CoinText 1,500 coins" splits into "CoinText" and
    // "1,500 coins", and a name with a space in it has to be quoted, as in "Close ad". A device
    // step keeps its value as text, and a numeric one as a number as well.
    const Case cases[] = {
        {"wait 1.5", Verb::Wait, "", 1.5, ""},
        {"wait-real 2", Verb::WaitReal, "", 2, ""},
        {"frames 10", Verb::Frames, "", 10, ""},
        {"wait-scene 0_MainMenu", Verb::WaitScene, "0_MainMenu", 0, ""},
        {"wait-scene 0_MainMenu 12", Verb::WaitScene, "0_MainMenu", 12, ""},
        {"wait-active \"Close ad\" 20", Verb::WaitActive, "Close ad", 20, ""},
        {"tap BtnMode 2", Verb::Tap, "BtnMode 2", 0, ""},
        {"tap \"BtnMode 2\"", Verb::Tap, "BtnMode 2", 0, ""},
        {"press Throttle", Verb::Press, "Throttle", 0, ""},
        {"release Throttle", Verb::Release, "Throttle", 0, ""},
        {"hold \"Throttle\" 3", Verb::Hold, "Throttle", 3, ""},
        {"key Space", Verb::Key, "Space", 0, ""},
        {"key-down Left", Verb::KeyDown, "Left", 0, ""},
        {"key-up Left", Verb::KeyUp, "Left", 0, ""},
        {"escape", Verb::Escape, "", 0, ""},
        {"expect-scene 2_LevelSelection", Verb::ExpectScene, "2_LevelSelection", 0, ""},
        {"expect-active Loading Panel", Verb::ExpectActive, "Loading Panel", 0, ""},
        {"expect-inactive Dailog", Verb::ExpectInactive, "Dailog", 0, ""},
        {"expect-text CoinText 1,500 coins", Verb::ExpectText, "CoinText", 0, "1,500 coins"},
        {"expect-text \"Coin Text\" \"500\"", Verb::ExpectText, "Coin Text", 0, "500"},
        {"expect-pref Coins 500", Verb::ExpectPref, "Coins", 0, "500"},
        {"expect-playing AudioSource", Verb::ExpectPlaying, "AudioSource", 0, ""},
        {"expect-silent \"Race Music\"", Verb::ExpectSilent, "Race Music", 0, ""},
        {"set-pref Name \"A B\"", Verb::SetPref, "Name", 0, "A B"},
        {"device memory 3072", Verb::Device, "memory", 3072, "3072"},
        {"device network none", Verb::Device, "network", 0, "none"},
        {"app pause", Verb::App, "pause", 0, ""},
        {"autopilot on", Verb::Autopilot, "on", 0, ""},
        {"autopilot off", Verb::Autopilot, "off", 0, ""},
        {"screenshot shots/menu.png", Verb::Screenshot, "shots/menu.png", 0, ""},
        {"quit", Verb::Quit, "", 0, ""},
    };
    for (const Case& c : cases) {
        // The comment, the blank line, the indent and the CRLF ending must all leave the step
        // unchanged. A carriage return that was not dropped would end up in the names and texts
        // that run to the end of the line.
        Script script = ParseText(std::string("# a comment\n\n   ") + c.line + "\r\n");
        ASSERT_EQ(script.steps.size(), 1u) << c.line;
        const ScriptStep& step = script.steps[0];
        // Lines are counted as they stand in the file, so the comment and the blank line count
        // although they give no step.
        EXPECT_EQ(step.line, 3) << c.line;
        EXPECT_EQ(step.verb, c.verb) << c.line;
        EXPECT_EQ(step.name, c.name) << c.line;
        EXPECT_EQ(step.number, c.number) << c.line;
        EXPECT_EQ(step.text, c.text) << c.line;
    }
}

TEST(ScriptLanguage, ABadLineIsAUsageErrorNamingTheLine) {
    // The message is the complete one, prefix and expected form included, so rewording an error or
    // a step's usage text in the parser means changing it here too.
    struct Case {
        const char* line;
        const char* message;
    };
    const Case cases[] = {
        {"jump 3", "play.pms:2: unknown step \"jump\""},
        {"wait", "play.pms:2: a number is missing; expected: wait SECONDS"},
        {"wait soon", "play.pms:2: the seconds must be a number of 0 or more, not \"soon\"; expected: wait SECONDS"},
        {"wait -1", "play.pms:2: the seconds must be a number of 0 or more, not \"-1\"; expected: wait SECONDS"},
        {"frames 2.5", "play.pms:2: frames takes a whole number; expected: frames N"},
        {"tap", "play.pms:2: a name is missing; expected: tap NAME"},
        {"tap \"Close ad", "play.pms:2: a quoted name is not closed"},
        {"hold Throttle", "play.pms:2: the seconds are missing; expected: hold NAME SECONDS"},
        {"wait-scene A B C", "play.pms:2: the timeout must be a number of 0 or more, not \"B\"; expected: wait-scene NAME [TIMEOUT]"},
        {"expect-pref Coins", "play.pms:2: the value is missing; expected: expect-pref KEY VALUE"},
        {"expect-silent", "play.pms:2: a name is missing; expected: expect-silent NAME"},
        {"device network wifi", "play.pms:2: unknown network; expected: device memory MB | device network none|carrier|lan"},
        {"device battery 5", "play.pms:2: unknown device fact; expected: device memory MB | device network none|carrier|lan"},
        {"app sleep", "play.pms:2: unknown app event; expected: app pause | app resume"},
        {"autopilot", "play.pms:2: unexpected words; expected: autopilot on | autopilot off"},
        {"autopilot fast", "play.pms:2: the autopilot is on or off; expected: autopilot on | autopilot off"},
        {"autopilot on now", "play.pms:2: the autopilot is on or off; expected: autopilot on | autopilot off"},
        {"quit now", "play.pms:2: this step takes nothing after it; expected: quit"},
    };
    // The bad line stands between two good ones, so the 2 in the message must come from counting
    // lines, not from the start or the end of the text.
    for (const Case& c : cases) {
        try {
            ParseText(std::string("frames 1\n") + c.line + "\nframes 1\n");
            // Reached only if Parse accepted the line. The failure is recorded without throwing,
            // so the remaining cases still run.
            ADD_FAILURE() << "accepted: " << c.line;
        } catch (const ScriptError& e) {
            EXPECT_EQ(std::string(e.what()), c.message) << c.line;
            // The line number is also kept apart from the message, for callers that want it
            // without reading the text.
            EXPECT_EQ(e.Line(), 2);
        }
    }
}

// The step switches the autopilot's setting, which the race reads each frame: on for this race and
// the ones after it, until switched off.
TEST(ScriptPlay, TheAutopilotStepSwitchesTheAutopilotSetting) {
    // Declared before the world, whose data folder lies inside it, so that it is destroyed after
    // the world.
    pm::testing::TempDir dir;
    game::World world(game::WorldOptions{.dataFolder = dir / "data"});
    // Both passes share one world, and on comes first: the second pass then starts with the
    // setting on, and finding it off shows that the step changed it.
    for (const bool on : {true, false}) {
        ScriptPlayer player(ParseText(on ? "autopilot on\n" : "autopilot off\n"), world);
        // A single call carries out the only step and already reports the end of the script, so no
        // frame has to run before the setting is read.
        EXPECT_EQ(player.BeforeFrame(), ScriptPlayer::Status::Passed);
        EXPECT_EQ(world.GetSettings().GetBool(game::kAutopilotKey), on);
    }
}

}  // namespace
}  // namespace pm::app
