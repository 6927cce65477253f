/*
 * Checks how an address travels from the application to an external program. The application
 * checks and encodes the address, then hands an argument list to a launcher function, which the
 * tests replace with a recorder or with one that fails. The real launcher is tried separately with
 * harmless programs, and the encoding and package name helpers are checked on their own at the
 * end.
 */
#include <chrono>
#include <thread>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/platform/Application.h"
#include "engine/platform/Log.h"
#include "tests/support/TempDir.h"

namespace pm {
namespace {

using ::testing::HasSubstr;

// Stands in for the launcher and keeps each argument list it is given. The returned function holds
// a pointer to this object, so the recorder must outlive the application that uses it.
struct Recorder {
    std::vector<std::vector<std::string>> calls;
    Launcher Launch() {
        return [this](const std::vector<std::string>& argv, std::string&) {
            calls.push_back(argv);
            return true;
        };
    }
};

Application MakeApp(Launcher launcher, const std::filesystem::path& folder) {
    Application::Options options;
    options.dataFolder = folder;
    options.launcher = std::move(launcher);
    // A fixed figure, so these tests don't depend on the memory of the machine they run on.
    options.memoryMB = 4096;
    return Application(std::move(options));
}

// Each address reaches xdg-open as exactly one argument, checked and encoded, or not at all.
TEST(OpenURL, PassesCheckedAddressesAsOneArgumentAndRefusesTheRest) {
    struct Case {
        const char* url;
        const char* launched;  // nullptr: refused
    };
    // Characters such as a space or a quote are encoded, and é becomes its two UTF-8 bytes, C3 and
    // A9. An escape that is already valid, %41, is kept, while the percent sign of %zz turns into
    // %25. The semicolon, dollar sign and brackets pass unchanged, since the address is one
    // argument and no shell reads it. Refused are other schemes, an upper-case scheme, a user name
    // before the host, a host starting with a dash, a line break, and market addresses without a
    // proper package name.
    const Case cases[] = {
        {"https://example.com/promo?id=3&x=y#top", "https://example.com/promo?id=3&x=y#top"},
        {"http://example.com:8080/a/b", "http://example.com:8080/a/b"},
        {"market://details?id=com.studio.powdermud", "market://details?id=com.studio.powdermud"},
        {"market://details?id=com.studio.game&referrer=a b", "market://details?id=com.studio.game&referrer=a%20b"},
        {"https://example.com/a b", "https://example.com/a%20b"},
        {"https://example.com/\"quoted\"", "https://example.com/%22quoted%22"},
        {"https://example.com/it's", "https://example.com/it%27s"},
        {"https://example.com/%41%zz", "https://example.com/%41%25zz"},
        {"https://example.com/é", "https://example.com/%C3%A9"},
        {"https://example.com/`id`;$(x)|<y>", "https://example.com/%60id%60;$(x)%7C%3Cy%3E"},
        {"-https://example.com", nullptr},
        {"--help", nullptr},
        {"file:///etc/passwd", nullptr},
        {"javascript:alert(1)", nullptr},
        {"HTTPS://example.com", nullptr},
        {"ftp://example.com", nullptr},
        {"https://user@evil.com/", nullptr},
        {"https://-oProxy=x/", nullptr},
        {"https://exa mple.com/", nullptr},
        {"https://example.com/\nsecond line", nullptr},
        {"https://", nullptr},
        {"market://details?id=-x", nullptr},
        {"market://details?id=com.studio;rm", nullptr},
        {"market://search?q=bikes", nullptr},
        {"", nullptr},
    };
    testing::TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        // Recorder and log are new for each case, so the counts below belong to one address. The
        // recorder is declared before the application and is therefore destroyed after it.
        Recorder recorder;
        LogCapture log;
        Application app = MakeApp(recorder.Launch(), dir.Path());
        EXPECT_EQ(app.OpenURL(c.url), c.launched != nullptr);
        if (c.launched) {
            ASSERT_EQ(recorder.calls.size(), 1u);
            EXPECT_EQ(recorder.calls[0], (std::vector<std::string>{"xdg-open", c.launched}));
            EXPECT_TRUE(log.Errors().empty());
        } else {
            // A refusal must happen before the launcher is called, and it must leave exactly one
            // error.
            EXPECT_TRUE(recorder.calls.empty());
            ASSERT_EQ(log.Errors().size(), 1u);
            EXPECT_THAT(log.Errors()[0], HasSubstr("OpenURL refused \""));
            EXPECT_EQ(log.Errors()[0].find('\n'), std::string::npos) << "an address must not forge a log line";
        }
    }
}

TEST(OpenURL, ALauncherThatFailsIsReported) {
    testing::TempDir dir;
    LogCapture log;
    Application app = MakeApp(
        [](const std::vector<std::string>&, std::string& error) {
            // The launcher explains its failure through this parameter, and the text has to reach
            // the log together with the address.
            error = "cannot start xdg-open: No such file or directory";
            return false;
        },
        dir.Path());
    EXPECT_FALSE(app.OpenURL("https://example.com/"));
    EXPECT_TRUE(log.Contains("OpenURL could not open https://example.com/: cannot start xdg-open: No such file or directory"));
}

TEST(OpenURL, TheSpawnLauncherRunsAProgramWithAnArgumentArray) {
    testing::TempDir dir;
    const auto marker = dir / "a b;touch x";
    std::string error;
    // `touch` with one argument that a shell would split in three.
    ASSERT_TRUE(SpawnLauncher()({"touch", marker.string()}, error)) << error;
    // The launcher may return before the program has created the file, so this waits up to 200
    // times 10 ms, about 2 s, and stops as soon as the file appears.
    for (int i = 0; i < 200 && !std::filesystem::exists(marker); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_TRUE(std::filesystem::exists(marker));
    EXPECT_FALSE(std::filesystem::exists(dir / "x"));
    // A program that can't be started must be reported by the call itself, with its name in the
    // error.
    EXPECT_FALSE(SpawnLauncher()({"no-such-program-pm", "x"}, error));
    EXPECT_THAT(error, HasSubstr("cannot start no-such-program-pm"));
}

TEST(Url, PercentEncodeLeavesOnlyUnreservedBytes) {
    EXPECT_EQ(PercentEncode("com.studio_game-1~"), "com.studio_game-1~");
    // Stricter than the encoding of whole addresses above: &, = and / are encoded as well, so the
    // result can stand as a single value inside a query.
    EXPECT_EQ(PercentEncode("a b&c=d/é"), "a%20b%26c%3Dd%2F%C3%A9");
    // A package name needs at least two parts joined by dots, with no part empty and none starting
    // with a digit.
    EXPECT_TRUE(IsPackageName("com.studio.powdermud"));
    EXPECT_FALSE(IsPackageName("powdermud"));
    EXPECT_FALSE(IsPackageName("com..studio"));
    EXPECT_FALSE(IsPackageName("com.1studio"));
}

}  // namespace
}  // namespace pm
