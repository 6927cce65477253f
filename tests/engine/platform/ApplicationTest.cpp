/*
 * Checks how the application gets its facts about the machine and how it answers bad values.
 * Folder and memory helpers are tried alone first, against temporary files and a changed
 * environment, and then the application is built from options, either filled from settings or set
 * by hand. Refused input takes two forms here: the helpers that read or create files throw an
 * error naming the path, while the application's setters return false and keep the value they had.
 */
#include <filesystem>
#include <fstream>
#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/platform/Application.h"
#include "engine/platform/Log.h"
#include "engine/platform/Settings.h"
#include "tests/support/TempDir.h"

namespace pm {
namespace {

using ::testing::HasSubstr;

TEST(DataFolder, IsCreatedAndWritable) {
    testing::TempDir dir;
    // Neither level exists yet, so the parent has to be created as well.
    const auto folder = dir / "a" / "powdermud";
    PrepareDataFolder(folder);
    EXPECT_TRUE(std::filesystem::is_directory(folder));
    EXPECT_TRUE(std::filesystem::is_empty(folder)) << "the write check leaves nothing behind";
}

TEST(DataFolder, OneThatCannotBeCreatedIsAClearErrorNamingIt) {
    testing::TempDir dir;
    std::ofstream(dir / "file") << "x";
    // Two ways to fail: the path is itself a regular file, or its parent is one.
    for (const auto& folder : {dir / "file", dir / "file" / "powdermud"}) {
        SCOPED_TRACE(folder.string());
        EXPECT_THAT([&] { PrepareDataFolder(folder); },
                    ::testing::ThrowsMessage<DataFolderError>(
                        HasSubstr("cannot create the data folder " + folder.string() + ": ")));
    }
}

TEST(DataFolder, DefaultsToTheXdgDataHome) {
    const char* saved = std::getenv("XDG_DATA_HOME");
    // A copy is needed because setenv may invalidate the pointer from getenv. After this, saved
    // only tells whether the variable was set.
    const std::string keep = saved ? saved : "";
    setenv("XDG_DATA_HOME", "/var/tmp/xdg", 1);
    EXPECT_EQ(DefaultDataFolder(), std::filesystem::path("/var/tmp/xdg/powdermud"));
    setenv("XDG_DATA_HOME", "", 1);
    // Makes sure HOME has a value, since the expected path is built from it.
    setenv("HOME", std::getenv("HOME") ? std::getenv("HOME") : "/root", 1);
    EXPECT_EQ(DefaultDataFolder(), std::filesystem::path(std::getenv("HOME")) / ".local/share/powdermud");
    // The environment belongs to the whole process, so later tests must find it as it was,
    // including the difference between set and unset.
    if (saved) {
        setenv("XDG_DATA_HOME", keep.c_str(), 1);
    } else {
        unsetenv("XDG_DATA_HOME");
    }
}

TEST(SystemMemory, IsReadFromMeminfoOrRefusedNamingTheFile) {
    testing::TempDir dir;
    // MemTotal is on the second line, so it has to be found by name and not by position. 16318412
    // / 1024 is about 15935.95, which rounding to nearest would turn into 15936.
    std::ofstream(dir / "meminfo") << "MemFree:  100 kB\nMemTotal:       16318412 kB\n";
    EXPECT_EQ(ReadSystemMemoryMB(dir / "meminfo"), 15935);  // rounded down
    EXPECT_GT(ReadSystemMemoryMB(), 0);
    // The key is there but has no number, which must end in an error and not in a figure of 0.
    std::ofstream(dir / "broken") << "MemTotal: lots\n";
    EXPECT_THAT([&] { ReadSystemMemoryMB(dir / "broken"); },
                ::testing::ThrowsMessage<std::runtime_error>(HasSubstr((dir / "broken").string())));
}

TEST(Application, TakesItsFactsFromTheSettingsAndLetsTestsChangeThem) {
    testing::TempDir dir;
    Settings settings;
    RegisterEngineSettings(settings);
    // Overrides must come before OptionsFrom, which hands the values on to the application.
    // Orientation isn't overridden, so its expectation below covers a default.
    settings.ApplyOverrides({"device.memory_mb=1536", "device.network=carrier", "app.target_frame_rate=30"});
    Application app(Application::OptionsFrom(settings, dir.Path()));
    EXPECT_EQ(app.PersistentDataPath(), dir.Path());
    EXPECT_EQ(app.SystemMemoryMB(), 1536);
    EXPECT_EQ(app.InternetReachability(), NetworkReachability::Carrier);
    EXPECT_EQ(app.TargetFrameRate(), 30);
    EXPECT_EQ(app.Orientation(), ScreenOrientation::Landscape);

    app.SetSystemMemoryMB(512);
    app.SetInternetReachability(NetworkReachability::None);
    app.SetNeverSleep(true);
    EXPECT_FALSE(app.QuitRequested());
    // Quit records a request that can be read back; the application object stays usable after it.
    app.Quit();
    EXPECT_EQ(app.SystemMemoryMB(), 512);
    EXPECT_EQ(app.InternetReachability(), NetworkReachability::None);
    EXPECT_TRUE(app.NeverSleep());
    EXPECT_TRUE(app.QuitRequested());
}

TEST(Application, MemoryZeroMeansTheOperatingSystemsFigure) {
    testing::TempDir dir;
    std::ofstream(dir / "meminfo") << "MemTotal: 2097152 kB\n";
    Application::Options options;
    options.dataFolder = dir.Path();
    options.meminfo = dir / "meminfo";
    // memoryMB is left at its default, so the figure comes from the given file: 2097152 / 1024 =
    // 2048.
    EXPECT_EQ(Application(options).SystemMemoryMB(), 2048);
}

TEST(Application, QualityLevelsIndexSixNamedPresetsAndRefuseOthers) {
    testing::TempDir dir;
    Application::Options options;
    options.dataFolder = dir.Path();
    options.memoryMB = 1024;
    Application app(options);
    const char* names[] = {"Very Low", "Low", "Medium", "High", "Very High", "Ultra"};
    // The loop ends on level 5, which is the level the refusals below must leave in place.
    for (int level = 0; level < 6; ++level) {
        EXPECT_TRUE(app.SetQualityLevel(level));
        EXPECT_EQ(app.Quality().name, names[level]);
    }
    // Neighbouring presets may share a shadow map size, but a higher level must not have a smaller
    // one.
    for (int level = 1; level < 6; ++level)
        EXPECT_GE(kQualityPresets[level].shadowMapSize, kQualityPresets[level - 1].shadowMapSize) << level;
    LogCapture log;
    EXPECT_FALSE(app.SetQualityLevel(6));
    EXPECT_FALSE(app.SetQualityLevel(-1));
    EXPECT_EQ(app.QualityLevel(), 5);
    EXPECT_TRUE(log.Contains("quality level 6 refused: it must be 0..5; keeping 5 (Ultra)"));
    // Zero is refused in the same way, so the default of 60 stays.
    EXPECT_FALSE(app.SetTargetFrameRate(0));
    EXPECT_EQ(app.TargetFrameRate(), 60);
}

TEST(NetworkReachability, ParsesTheWordsOfSettingsAndScripts) {
    EXPECT_EQ(ParseNetworkReachability("none"), NetworkReachability::None);
    EXPECT_EQ(ParseNetworkReachability("carrier"), NetworkReachability::Carrier);
    EXPECT_EQ(ParseNetworkReachability("lan"), NetworkReachability::LocalArea);
    // An unknown word gives no value instead of some default, which leaves the decision to the
    // caller.
    EXPECT_EQ(ParseNetworkReachability("wifi"), std::nullopt);
}

}  // namespace
}  // namespace pm
