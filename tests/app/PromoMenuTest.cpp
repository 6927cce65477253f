// The game as a player starts it, with the promotion list served by a loopback server: the main menu
// shows the two icons the list names. The screenshot stays in the test's folder (PM_PROMO_SHOT copies
// it elsewhere, to look at).
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "app/GameHost.h"
#include "tests/engine/net/LoopbackServer.h"
#include "tests/engine/net/TestPictures.h"
#include "tests/support/TempDir.h"

namespace pm::app {
namespace {

std::string Record(const pm::testing::LoopbackServer& server, int id, const std::string& picture) {
    return "{\"id\":" + std::to_string(id) + ",\"bundle_id\":\"com.studio.ridge" + std::to_string(id) +
           "\",\"image_url\":\"\",\"active\":true,\"image_link\":\"" + server.Url(picture) + "\",\"hit_link\":\"" +
           server.Url("/hit") + "\"}";
}

std::string SolidPng(uint8_t r, uint8_t g, uint8_t b) {
    std::vector<uint8_t> rgba;
    for (int i = 0; i < 128 * 128; ++i) rgba.insert(rgba.end(), {r, g, b, 255});
    const auto png = pm::testing::EncodePng(128, 128, rgba);
    return {png.begin(), png.end()};
}

TEST(PromoInTheMainMenu, TheMenuShowsTheTwoIconsTheListNames) {
    pm::testing::LoopbackServer server;
    const std::string orange = SolidPng(255, 140, 0), green = SolidPng(40, 200, 80);
    server.Routes().Get("/list", [&](const httplib::Request&, httplib::Response& res) {
        res.set_content("[" + Record(server, 1, "/one.png") + "," + Record(server, 2, "/two.png") + "]",
                        "application/json");
    });
    server.Routes().Get("/one.png", [&](const httplib::Request&, httplib::Response& res) {
        res.set_content(orange, "image/png");
    });
    server.Routes().Get("/two.png", [&](const httplib::Request&, httplib::Response& res) {
        res.set_content(green, "image/png");
    });
    server.Start();

    pm::testing::TempDir dir;
    const auto shot = dir / "menu.png";
    // Headless time is stepped, while the downloads take wall time: the waits for the icons allow many
    // stepped seconds, which pass in a few seconds of wall time at most.
    std::ofstream(dir / "icons.pms") << "wait-scene 0_MainMenu 20\n"
                                        "tap Close ad\n"
                                        "wait-active \"IconAd 1 Badge\" 3000\n"
                                        "wait-active \"IconAd 2 Badge\" 3000\n"
                                        "screenshot " << shot.string() << "\n";
    LaunchOptions options;
    options.headless = true;
    options.script = dir / "icons.pms";
    options.dataDir = dir / "data";
    options.settings = {"consent.region=other", "promo.url=" + server.Url("/list"), "log.stderr=false"};
    ASSERT_EQ(RunGame(options), kExitOk);
    EXPECT_TRUE(std::filesystem::file_size(shot) > 0);
    if (const char* copy = std::getenv("PM_PROMO_SHOT"))
        std::filesystem::copy_file(shot, copy, std::filesystem::copy_options::overwrite_existing);
}

}  // namespace
}  // namespace pm::app
