#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/platform/Settings.h"
#include "game/promo/PromoSettings.h"

namespace pm::game {
namespace {

// docs/settings.md carries the table rendered from the registry, so it can never go stale.
TEST(PromoSettingsDocs, ThePromoTableListsExactlyTheRegisteredKeysWithTheirDefaults) {
    Settings settings;
    RegisterPromoSettings(settings);
    std::ifstream in(std::filesystem::path(PM_SOURCE_DIR) / "docs" / "settings.md");
    const std::string docs{std::istreambuf_iterator<char>(in), {}};
    const std::string begin = "<!-- promo keys: begin -->\n";
    const std::string end = "<!-- promo keys: end -->";
    const auto from = docs.find(begin);
    const auto to = docs.find(end);
    ASSERT_NE(from, std::string::npos) << "docs/settings.md lacks the marker " << begin;
    ASSERT_NE(to, std::string::npos) << "docs/settings.md lacks the marker " << end;
    EXPECT_EQ(docs.substr(from + begin.size(), to - from - begin.size()), settings.RenderTable())
        << "paste this table between the markers of docs/settings.md:\n"
        << settings.RenderTable();
}

}  // namespace
}  // namespace pm::game
