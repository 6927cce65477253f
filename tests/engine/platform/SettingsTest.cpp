/*
 * Checks settings from registration to reading: keys are registered with a type, a default and
 * limits, a file may then replace defaults, and overrides may replace both. The fixture registers
 * the engine's keys plus one of its own, and its helpers write a file and turn a refusal into text
 * that can be compared. Bad input from a file or an override is a SettingsError and must change
 * nothing, while misuse by the program itself is a logic_error. The last test compares the
 * registered keys with their documentation.
 */
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/platform/Settings.h"
#include "tests/support/SettingsDocs.h"
#include "tests/support/TempDir.h"

namespace pm {
namespace {

using ::testing::HasSubstr;

class SettingsTest : public ::testing::Test {
protected:
    SettingsTest() {
        RegisterEngineSettings(settings);
        // A float key owned by the tests, so the float cases don't depend on which keys the engine
        // registers. Its range of 0.5 to 2 is what the refusal messages below quote.
        settings.Register(SettingKey::Float("test.scale", 1.0, 0.5, 2.0, "A float for the tests."));
    }
    // Replaces any earlier file. The stream is a temporary that closes at the end of its
    // statement, so the text is on disk before the path is returned.
    std::filesystem::path WriteFile(const std::string& text) {
        const auto path = dir / Settings::kFileName;
        std::ofstream(path) << text;
        return path;
    }
    // Gives the message of the refusal, or a text that matches no expected message, so a wrongly
    // accepted file shows up as a readable mismatch. Other exception types pass through and fail
    // the test.
    std::string Refusal(const std::string& text) {
        try {
            settings.LoadFile(WriteFile(text));
        } catch (const SettingsError& e) {
            return e.what();
        }
        return "(accepted)";
    }
    testing::TempDir dir;
    Settings settings;
};

TEST_F(SettingsTest, AMissingFileKeepsTheDefaults) {
    // Nothing has been written to the folder yet, so this path names no file, and that must not be
    // an error.
    settings.LoadFile(dir / Settings::kFileName);
    EXPECT_EQ(settings.GetInt("log.max_bytes"), 1 << 20);
    EXPECT_EQ(settings.GetInt("device.memory_mb"), 0);
    EXPECT_EQ(settings.GetString("device.network"), "lan");
    EXPECT_EQ(settings.GetInt("app.target_frame_rate"), 60);
    EXPECT_TRUE(settings.GetBool("log.stderr"));
}

TEST_F(SettingsTest, TheFileSetsKeysThroughTablesOrDottedNames) {
    // The dotted name stands before the first table header, because a line below a header belongs
    // to that table.
    settings.LoadFile(WriteFile("app.target_frame_rate = 30\n"
                                "[device]\nnetwork = \"carrier\"\nmemory_mb = 2048\n"
                                "[log]\nstderr = false\n"
                                "[test]\nscale = 2\n"));
    EXPECT_EQ(settings.GetInt("app.target_frame_rate"), 30);
    EXPECT_EQ(settings.GetString("device.network"), "carrier");
    EXPECT_EQ(settings.GetInt("device.memory_mb"), 2048);
    EXPECT_FALSE(settings.GetBool("log.stderr"));
    EXPECT_EQ(settings.GetFloat("test.scale"), 2.0);  // an integer is a fine number
}

TEST_F(SettingsTest, BadEntriesOfTheFileAreRefusedNamingTheKeyAndLine) {
    // Messages start with the full path and then the line, so the expected texts are built from
    // this test's own folder.
    const std::string file = (dir / Settings::kFileName).string();
    struct Case {
        const char* text;
        std::string message;
    };
    const Case cases[] = {
        {"[log]\nmax_bytez = 5000\n", file + ":2: unknown key \"log.max_bytez\""},
        {"[nothing]\nx = 1\n", file + ":1: unknown key \"nothing\""},
        {"[device]\nmemory_mb = \"lots\"\n", file + ":2: \"device.memory_mb\" must be an integer, not a string"},
        {"app.target_frame_rate = 60.5\n", file + ":1: \"app.target_frame_rate\" must be an integer, not a float"},
        {"[log]\nstderr = 1\n", file + ":2: \"log.stderr\" must be a boolean (true or false), not an integer"},
        {"[log]\n\nmax_bytes = 10\n", file + ":3: \"log.max_bytes\" must be in 4096..1073741824 (found 10)"},
        {"[device]\nnetwork = \"wifi\"\n", file + ":2: \"device.network\" must be one of none, carrier, lan (found \"wifi\")"},
        {"test.scale = nan\n", file + ":1: \"test.scale\" must be in 0.5..2 (found nan)"},
        {"[log.max_bytes]\nx = 1\n", file + ":1: \"log.max_bytes\" must be an integer, not a table"},
        {"[device\nnetwork = 1\n", file + ":1: "},
    };
    // One settings object serves all cases, which works because a refused file leaves it as it
    // was.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_THAT(Refusal(c.text), HasSubstr(c.message));
    }
}

TEST_F(SettingsTest, AFileWithABadEntryChangesNothingAndListsEveryBadEntry) {
    // The first entry is valid and comes before the bad ones. It must still not be applied, so the
    // frame rate stays at 60, and both bad entries must appear in a single message.
    const std::string refusal = Refusal("app.target_frame_rate = 30\n[device]\nnetwork = \"wifi\"\nmemory_mb = -1\n");
    EXPECT_THAT(refusal, HasSubstr(":3: \"device.network\""));
    EXPECT_THAT(refusal, HasSubstr(":4: \"device.memory_mb\" must be in 0..1048576 (found -1)"));
    EXPECT_EQ(settings.GetInt("app.target_frame_rate"), 60);
}

TEST_F(SettingsTest, OverridesWinOverTheFileAndAreReadByTheKeysType) {
    settings.LoadFile(WriteFile("[device]\nnetwork = \"carrier\"\n"));
    // Each text is read by the type of its key, so false becomes a boolean and 0.75 a float.
    // Values are applied from left to right, and 1024 replaces the 512 given before it.
    settings.ApplyOverrides({"device.network=none", "log.stderr=false", "test.scale=0.75", "device.memory_mb=512",
                             "device.memory_mb=1024"});
    EXPECT_EQ(settings.GetString("device.network"), "none");
    EXPECT_FALSE(settings.GetBool("log.stderr"));
    // Exact comparison is fine here, since 0.75 has an exact binary form.
    EXPECT_EQ(settings.GetFloat("test.scale"), 0.75);
    EXPECT_EQ(settings.GetInt("device.memory_mb"), 1024);  // the last one wins
}

TEST_F(SettingsTest, BadOverridesAreRefusedNamingTheKeyAndChangeNothing) {
    struct Case {
        const char* assignment;
        const char* message;
    };
    // Covers a missing equals sign, an unknown key, a number with text after it, values out of
    // range and words that aren't allowed. Words are compared with their case, so LAN isn't lan.
    const Case cases[] = {
        {"log.max_bytes", "--set log.max_bytes: expected KEY=VALUE"},
        {"log.maxbytes=5000", "--set log.maxbytes=5000: unknown key \"log.maxbytes\""},
        {"log.max_bytes=12x", "--set log.max_bytes=12x: \"log.max_bytes\" must be an integer"},
        {"log.max_bytes=", "--set log.max_bytes=: \"log.max_bytes\" must be an integer"},
        {"log.max_bytes=100", "--set log.max_bytes=100: \"log.max_bytes\" must be in 4096..1073741824 (found 100)"},
        {"log.stderr=yes", "--set log.stderr=yes: \"log.stderr\" must be a boolean (true or false)"},
        {"test.scale=3", "--set test.scale=3: \"test.scale\" must be in 0.5..2 (found 3)"},
        {"device.network=LAN", "--set device.network=LAN: \"device.network\" must be one of none, carrier, lan"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.assignment);
        // A valid assignment goes first in each list, so the check below would catch an
        // implementation that applies entries one by one until it meets the bad one.
        EXPECT_THAT([&] { settings.ApplyOverrides({"app.target_frame_rate=30", c.assignment}); },
                    ::testing::ThrowsMessage<SettingsError>(HasSubstr(c.message)));
        EXPECT_EQ(settings.GetInt("app.target_frame_rate"), 60);
    }
}

TEST_F(SettingsTest, RegistrationMistakesAndWrongGettersAreProgrammingErrors) {
    EXPECT_THROW(settings.Register(SettingKey::Int("log.max_bytes", 1, 0, 10, "again")), std::logic_error);
    // A name is either a key or a table of keys. log already holds log.max_bytes and can't become
    // a key, and device.network is a key and can't hold another below it.
    EXPECT_THROW(settings.Register(SettingKey::Int("log", 1, 0, 10, "a table of others")), std::logic_error);
    EXPECT_THROW(settings.Register(SettingKey::Int("device.network.kind", 1, 0, 10, "inside a key")), std::logic_error);
    // Defaults must obey their own limits: 11 is outside 0..10, and x isn't among the allowed
    // words.
    EXPECT_THROW(settings.Register(SettingKey::Int("new.key", 11, 0, 10, "default out of range")), std::logic_error);
    EXPECT_THROW(settings.Register(SettingKey::String("new.word", "x", {"a", "b"}, "default not allowed")),
                 std::logic_error);
    // A getter of the wrong type or for an unknown name throws too, so a mistyped name can't pass
    // as a default value.
    EXPECT_THROW(settings.GetInt("device.network"), std::logic_error);
    EXPECT_THROW(settings.GetInt("no.such"), std::logic_error);
}

TEST(SettingsDocs, TheEngineTableListsExactlyTheRegisteredKeysWithTheirDefaults) {
    // Uses fresh settings instead of the fixture's, whose extra test key has no place in the
    // engine's table.
    Settings settings;
    RegisterEngineSettings(settings);
    EXPECT_TRUE(testing::DocumentedTableMatches(settings, "engine"));
}

}  // namespace
}  // namespace pm
