// The sample promotion list that scripts/promo-server.sh serves, for trying the icons: the game reads
// it whole, it fills the main menu's and the exit dialog's placements, and every address it names is
// a file of the sample on that server (pictures the game's decoder accepts).
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>

#include <gtest/gtest.h>

#include "engine/net/Picture.h"
#include "engine/platform/Url.h"
#include "game/promo/IconAd.h"
#include "game/scenes/PromoPlacements.h"

namespace pm::game {
namespace {

namespace fs = std::filesystem;

const fs::path kSample = fs::path(PM_SOURCE_DIR) / "scripts" / "promo-sample";
constexpr std::string_view kServer = "http://127.0.0.1:8765/";

std::string Read(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// The sample's file that an address of the server names (the query left out), or an empty path.
fs::path FileOf(const std::string& address) {
    if (!address.starts_with(kServer)) return {};
    const std::string path = address.substr(kServer.size(), address.find('?') - kServer.size());
    return fs::is_regular_file(kSample / path) ? kSample / path : fs::path();
}

TEST(PromoSample, TheServedListFillsEveryPlacementWithPicturesOfItsOwn) {
    const IconAdList list = ParseIconAdList(Read(kSample / "list.json"));
    ASSERT_TRUE(list.complete) << list.error;
    EXPECT_TRUE(list.notes.empty()) << ::testing::PrintToString(list.notes);
    std::set<int> shown;
    for (const IconAd& ad : list.records) {
        SCOPED_TRACE("record " + std::to_string(ad.id));
        EXPECT_TRUE(ad.active);
        if (ad.active) shown.insert(ad.id);
        EXPECT_TRUE(IsPackageName(ad.bundle_id)) << ad.bundle_id;
        EXPECT_FALSE(FileOf(ad.hit_link).empty()) << ad.hit_link;
        const fs::path picture = FileOf(ad.image_link);
        ASSERT_FALSE(picture.empty()) << ad.image_link;
        const std::string bytes = Read(picture);
        const DecodedPicture decoded =
            DecodePicture({reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()});
        EXPECT_TRUE(decoded) << decoded.error;
    }
    EXPECT_EQ(shown, (std::set<int>{kMenuIconIds[0], kMenuIconIds[1], kPopupIconId}));
}

}  // namespace
}  // namespace pm::game
