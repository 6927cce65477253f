/*
 * Runs ServerIconAD against a loopback server, from asking for the list to the finished textures.
 * A fetcher asks about the network, requests the list, fills `fetchedAds` and then downloads the
 * pictures, each record becoming ready by itself. Without a network, or after a failed answer, it
 * waits 1, 2, 3 seconds and so on before trying again. Game time moves only with the frames the
 * tests step, so they advance frames until the transfers are done and then check counters. The
 * last tests cover a second fetcher and unusable addresses.
 */
#include "tests/game/promo/PromoFixture.h"

#include <algorithm>

namespace pm::game {
namespace {

using testing::PromoFixture;
using testing::PromoWorld;
using ServerIconADTest = PromoFixture;

// Keeps the list's order, so comparing ids also checks that records are not sorted: 7 stays before
// 3.
std::vector<int> Ids(const ServerIconAD& fetcher) {
    std::vector<int> ids;
    for (const IconAd& ad : fetcher.fetchedAds) ids.push_back(ad.id);
    return ids;
}

// `body` is a function because its records hold addresses of the running server, which exist once
// the case's world does.
struct ListCase {
    const char* name;
    std::function<std::string(const PromoWorld&)> body;
    std::vector<int> ids;
    bool adsFetched;
    int pictures;
};

// The list as it arrives over HTTP, through to the picture downloads it starts.
TEST(ServerIconADLists, ListBodiesGiveTheirRecordsAndDownloads) {
    const std::vector<ListCase> cases = {
        {"two records", [](const PromoWorld& f) { return "[" + f.Record(7, "/icon/8x4.png") + "," + f.Record(3, "/icon/5x6.png") + "]"; },
         {7, 3}, true, 2},
        {"empty array", [](const PromoWorld&) { return std::string("[]"); }, {}, true, 0},
        {"trailing line break", [](const PromoWorld& f) { return "[" + f.Record(4, "/icon/8x4.png") + "]\n"; }, {4}, true, 1},
        {"a value holding }",
         [](const PromoWorld& f) {
             // Reading breaks at record 2. Record 1 stays in `fetchedAds`, but the list does not
             // count as fetched and not even record 1's picture is requested.
             return "[" + f.Record(1, "/icon/8x4.png") + ",{\"id\":2,\"bundle_id\":\"a}b\"}," + f.Record(3, "/icon/8x4.png") + "]";
         },
         {1}, false, 0},
    };
    for (const ListCase& c : cases) {
        SCOPED_TRACE(c.name);
        PromoWorld f;  // each case its own engine, server and fetcher
        f.listBody = c.body(f);
        ServerIconAD& fetcher = f.MakeFetcher(f.Url("/list"));
        // Nothing is in flight before the first request either, so the hit count is needed to tell
        // finished from not yet started.
        ASSERT_TRUE(f.FramesUntil([&] { return f.listHits == 1 && f.web.InFlight() == 0 && f.GameTime() > 0.2; }));
        f.PlayFor(0.5);  // no late downloads or second list request
        EXPECT_EQ(Ids(fetcher), c.ids);
        EXPECT_EQ(fetcher.adsFetched, c.adsFetched);
        EXPECT_EQ(f.pictureHits, c.pictures);
        EXPECT_EQ(f.listHits, 1);
        // Records kept from a broken list must stay not ready, because no picture was fetched for
        // them.
        for (const IconAd& ad : fetcher.fetchedAds) EXPECT_EQ(ad.ready, c.pictures > 0) << ad.id;
    }
}

TEST_F(ServerIconADTest, ADownloadedRecordHoldsAnExactCopyOfItsPictureAndACentredSprite) {
    listBody = "[" + Record(5, "/icon/6x3.png", false) + "]";
    ServerIconAD& fetcher = MakeFetcher(Url("/list"));
    EXPECT_FALSE(fetcher.adsFetched);
    // `adsFetched` is tested first: until the list has arrived there may be no element 0 to look
    // at.
    ASSERT_TRUE(FramesUntil([&] { return fetcher.adsFetched && fetcher.fetchedAds[0].ready; }));
    const IconAd& ad = fetcher.fetchedAds[0];
    EXPECT_EQ(ad.bundle_id, "com.studio.app5");
    EXPECT_FALSE(ad.active);  // inactive records are downloaded too
    ASSERT_TRUE(ad.myTexture);
    EXPECT_EQ(ad.myTexture->Width(), 6);
    EXPECT_EQ(ad.myTexture->Height(), 3);
    // The server encodes this same pattern, so equality means that no row was flipped and no pixel
    // changed between PNG and texture.
    EXPECT_EQ(ad.myTexture->Pixels(), testing::PatternRgba(6, 3));
    EXPECT_EQ(ad.spriteRunTime.texture, ad.myTexture);
    EXPECT_FLOAT_EQ(ad.spriteRunTime.rect.width, 6);
    EXPECT_FLOAT_EQ(ad.spriteRunTime.rect.height, 3);
    EXPECT_EQ(ad.spriteRunTime.pivot, glm::vec2(0.5f, 0.5f));
    EXPECT_FLOAT_EQ(ad.spriteRunTime.pixelsPerUnit, 100.0f);
}

TEST_F(ServerIconADTest, AMissingPictureLeavesOnlyItsRecordNotReady) {
    listBody = "[" + Record(1, "/icon/8x4.png") + "," + Record(2, "/icon/missing.png") + "," + Record(3, "/icon/4x4.png") + "]";
    ServerIconAD& fetcher = MakeFetcher(Url("/list"));
    // The server counts a hit while still answering, so the last answer may be under way when the
    // count reaches 3; hence the second condition.
    ASSERT_TRUE(FramesUntil([&] { return pictureHits == 3 && web.InFlight() == 0; }));
    // Gives the fetcher frames to act on the finished transfers before its records are checked.
    Frames(2);
    ASSERT_EQ(Ids(fetcher), (std::vector<int>{1, 2, 3}));
    EXPECT_TRUE(fetcher.fetchedAds[0].ready);
    EXPECT_FALSE(fetcher.fetchedAds[1].ready);
    EXPECT_FALSE(fetcher.fetchedAds[1].myTexture);
    EXPECT_TRUE(fetcher.fetchedAds[2].ready);
    EXPECT_TRUE(Logged("promo icon 2: its picture was not downloaded"));
}

// The waits are game time: at half speed they come at the same game times.
class ServerIconADSpeeds : public ServerIconADTest, public ::testing::WithParamInterface<float> {};

// The waits add up: 0, then 0 + 1 = 1, 1 + 2 = 3 and 3 + 3 = 6. The wait grows by one each time,
// which leaves `waitTime` at 4.
TEST_P(ServerIconADSpeeds, WithoutANetworkTheListWaitsOneTwoThreeSecondsThenIsAskedFor) {
    listBody = "[]";
    network = Reachability::None;
    engine.GetTime().SetTimeScale(GetParam());
    ServerIconAD& fetcher = MakeFetcher(Url("/list"));
    while (GameTime() < 5.0) Frame();
    // The network returns in the middle of the third wait, at 5 s, and that must not cut the wait
    // short: the next question still comes at 6 s.
    network = Reachability::LocalArea;
    ASSERT_TRUE(FramesUntil([&] { return fetcher.adsFetched; }));
    // Asked at creation, after 1 s, after 3 s in total, then at 6 s, when the list is requested.
    const std::vector<double> expected{0.0, 1.0, 3.0, 6.0};
    // Later questions are allowed; the first four are compared, with a tolerance of one frame at
    // full speed.
    ASSERT_GE(reachabilityAsked.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_NEAR(reachabilityAsked[i], expected[i], 1.0 / 60 + 1e-6) << i;
    EXPECT_EQ(listHits, 1);
    EXPECT_EQ(fetcher.waitTime, 4);
}

INSTANTIATE_TEST_SUITE_P(Speeds, ServerIconADSpeeds, ::testing::Values(1.0f, 0.5f));

TEST_F(ServerIconADTest, AFailingListIsAskedForAgainAfterTheGrowingWaitNotAtOnce) {
    ServerIconAD& fetcher = MakeFetcher(Url("/failing-list"));
    std::vector<double> hitAt;
    // The end lies between the fourth request, near 6 s, and the next one, due about 4 s after it.
    while (GameTime() < 6.5) {
        const int before = listHits;
        Frame();
        // Game time stands still while a request is in flight, so a slow machine cannot stretch the gaps.
        while (web.InFlight() > 0) {
            web.Poll();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        // The loop above has let the request finish, so its hit is counted in the frame that sent
        // it.
        if (listHits > before) hitAt.push_back(GameTime());
    }
    // Requests near 0, 1, 3 and 6 s: each after a wait of 1, 2 and 3 s from the previous answer.
    ASSERT_EQ(hitAt.size(), 4u) << "hits: " << listHits;
    // Gap i must last at least i seconds and less than 0.1 s more: the third, from about 3 s to 6
    // s, lies between 3 and 3.1 s.
    for (std::size_t i = 1; i < hitAt.size(); ++i) {
        EXPECT_GE(hitAt[i] - hitAt[i - 1], static_cast<double>(i)) << i;
        EXPECT_LT(hitAt[i] - hitAt[i - 1], static_cast<double>(i) + 0.1) << i;
    }
    EXPECT_FALSE(fetcher.adsFetched);
    EXPECT_TRUE(Logged("asking again in 1 s"));
}

// The first fetcher keeps its list and its place as the instance; the copy brings nothing but the
// new scene's icon objects.
TEST_F(ServerIconADTest, ASecondFetcherIsDestroyedAtOnceAndHandsOverItsPlacements) {
    listBody = "[" + Record(1, "/icon/8x4.png") + "]";
    ServerIconAD& first = MakeFetcher(Url("/list"));
    ASSERT_TRUE(FramesUntil([&] { return first.adsFetched && web.InFlight() == 0; }));
    EXPECT_EQ(ServerIconAD::serverAdInstance, &first);

    // The menu opened again: its own fetcher copy with the placements now on screen.
    Object* menuIcon = nullptr;
    // A Ref turns empty when its object is destroyed, so it can be tested afterwards where a plain
    // pointer would dangle.
    Ref<Object> second;
    engine.BuildObjects([&] {
        menuIcon = &engine.CreateObject("IconAd 1");
        Object& o = engine.CreateObject("ServerIconAD");
        auto& copy = o.AddComponent<ServerIconAD>();
        copy.fetchURL = Url("/list");
        copy.iconsPlacements[0] = menuIcon;
        second = &o;
    });
    EXPECT_FALSE(second) << "the copy must be gone before the builder's caller goes on";
    EXPECT_EQ(ServerIconAD::serverAdInstance, &first);
    PlayFor(1.0);
    EXPECT_EQ(listHits, 1);
    // The icon was given to the copy alone, so switching it through `first` proves that the
    // placement was handed over.
    first.DisableMenuIconAd();
    EXPECT_FALSE(menuIcon->ActiveSelf());
    first.EnableMenuIconAd();
    EXPECT_TRUE(menuIcon->ActiveSelf());
}

struct AddressCase {
    const char* url;
    const char* logged;
};

TEST(ServerIconADAddress, AnUnsetOrNonWebListAddressFetchesNothingAndSaysWhy) {
    const std::vector<AddressCase> cases = {
        {"", "promo.url is not set: no promotion list is fetched and the icons stay hidden"},
        {"file:///etc/passwd", "promo.url \"file:///etc/passwd\" is not an http:// or https:// address"},
        {"-x", "promo.url \"-x\" is not an http:// or https:// address"},
    };
    for (const AddressCase& c : cases) {
        SCOPED_TRACE(c.url);
        PromoWorld f;
        ServerIconAD& fetcher = f.MakeFetcher(c.url);
        f.PlayFor(0.2);
        EXPECT_TRUE(f.Logged(c.logged));
        // The address is judged before the network is asked about, so a bad one does not start the
        // cycle of waits either.
        EXPECT_TRUE(f.reachabilityAsked.empty());
        EXPECT_EQ(f.listHits, 0);
        EXPECT_FALSE(fetcher.adsFetched);
    }
}

}  // namespace
}  // namespace pm::game
