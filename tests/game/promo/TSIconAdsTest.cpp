/*
 * Builds icon placements under a canvas, feeds them a hand-written record list through the
 * fetcher, and checks when they show, what they draw and what a click opens. The path is the same
 * in most tests: fill the fetcher's list, build the placement, then step frames until its
 * showingAd turns true or a game-time limit passes. The outcome is read back from the placement's
 * image, button and first child, and from the recorded launches. The last tests build a camera and
 * a holder instead, and check the scale and position the holder takes from that camera.
 */
#include "tests/game/promo/PromoFixture.h"

#include <cmath>

#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/promo/ScaleIcons.h"
#include "game/promo/TSIconAds.h"
#include "game/scenes/PromoPlacements.h"

namespace pm::game {
namespace {

// A world with a fetcher whose list the test writes by hand (no address: nothing is downloaded).
struct PlacementWorld : testing::PromoWorld {
    ServerIconAD& fetcher = MakeFetcher("");
    Object* canvas = nullptr;

    PlacementWorld() {
        engine.BuildObjects([&] {
            canvas = &engine.CreateObject("Canvas");
            canvas->AddComponent<ui::RectTransform>();
            canvas->AddComponent<ui::Canvas>();
        });
    }

    // A ready record carries a 2x1 picture (2 x 1 x 4 = 8 bytes), its sprite and the ready flag
    // together; otherwise all three are left as a new IconAd has them. The hit link names the
    // local machine, so counting a hit reaches no outside server.
    static IconAd Record(int id, bool active, bool ready, std::string bundle = "com.studio.app") {
        IconAd ad;
        ad.id = id;
        ad.active = active;
        ad.bundle_id = std::move(bundle);
        ad.hit_link = "http://127.0.0.1:1/hit";
        if (ready) {
            ad.myTexture = std::make_shared<Texture>(2, 1, std::vector<std::uint8_t>{1, 2, 3, 4, 5, 6, 7, 8});
            ad.spriteRunTime = Sprite::Create(ad.myTexture);
            ad.ready = true;
        }
        return ad;
    }

    // The object is created inside BuildObjects and handed out through the captured pointer. The
    // reference is good only as long as the object lives, which matters to tests that destroy it.
    Object& Placement(int indexOfAd) {
        Object* icon = nullptr;
        engine.BuildObjects([&] {
            icon = &BuildIconPlacement(engine, canvas->GetTransform(), "IconAd", indexOfAd, {0, 0.5f}, {130, 0}, {180, 180});
        });
        return *icon;
    }

    // Frames until the placement shows, or `limit` game seconds; the game time it showed at, or -1.
    double ShownAt(const TSIconAds& placement, double limit, const std::function<void()>& eachFrame = {}) {
        // The limit is a point in game time, not a duration, so callers that start late add their
        // own start time. eachFrame runs before the frame, so a change it makes to the list is
        // there for a scan in that same frame. At least one frame is played even if the placement
        // already shows, unless the limit has passed.
        while (GameTime() < limit) {
            if (eachFrame) eachFrame();
            Frame();
            if (placement.showingAd) return GameTime();
        }
        return -1;
    }
};

struct TSIconAdsTest : ::testing::Test, PlacementWorld {};

struct Visible {
    bool image, button, badge;
};
Visible Looks(const Object& icon) {
    // The badge is the placement's first child, so a placement built with its children in another
    // order would break this. ActiveSelf reads the badge's own switch, while the image and button
    // are switched as components.
    return {icon.GetComponent<ui::Image>()->Enabled(), icon.GetComponent<ui::Button>()->Enabled(),
            icon.GetTransform().Child(0).GetObject().ActiveSelf()};
}

struct ScanCase {
    double readyAt;  // game time at which the record's picture arrives (0: before the enable)
    // Counted from the enable, like readyAt, and not from the start of the world.
    double shownAt;
};

// Scans 0.5 s after the enable, then once a second, in game time (the same at half speed); a record
// shows at the first scan after it is ready.
TEST(TSIconAdsScans, ARecordShowsAtTheFirstScanAfterItIsReady) {
    // The rows sit on both sides of a scan: a picture arriving at 0.4 s is caught by the scan at
    // 0.5 s, while one arriving at 0.51 s has just missed it and waits for 1.5 s.
    const std::vector<ScanCase> cases = {{0.0, 0.5}, {0.4, 0.5}, {0.51, 1.5}, {0.7, 1.5}, {1.6, 2.5}, {3.2, 3.5}};
    for (float speed : {1.0f, 0.5f}) {
        for (const ScanCase& c : cases) {
            SCOPED_TRACE(::testing::Message() << "ready at " << c.readyAt << ", speed " << speed);
            // A new world for each case keeps the scan times and the list of one case out of the
            // next.
            PlacementWorld f;
            f.engine.GetTime().SetTimeScale(speed);
            f.Frame();  // from here on at that speed
            const double enabledAt = f.GameTime();
            f.fetcher.adsFetched = true;
            // The match is second in the list, behind a record with another number, so the
            // placement has to search past the first entry to find it.
            f.fetcher.fetchedAds = {PlacementWorld::Record(5, true, false), PlacementWorld::Record(1, true, false)};
            IconAd ready = PlacementWorld::Record(1, true, true);
            Object& icon = f.Placement(1);
            auto& placement = *icon.GetComponent<TSIconAds>();
            EXPECT_FALSE(Looks(icon).image || Looks(icon).button || Looks(icon).badge);
            const double shown = f.ShownAt(placement, enabledAt + 5.0, [&] {
                // The small tolerance lets a frame count as on time when the summed game time
                // lands a hair below readyAt. The whole record is replaced at once, so a scan
                // cannot meet a ready flag without its picture, and the ready check makes the swap
                // happen once.
                if (!f.fetcher.fetchedAds[1].ready && f.GameTime() - enabledAt >= c.readyAt - 1e-9)
                    f.fetcher.fetchedAds[1] = ready;
            });
            // A placement that never showed returns -1, which makes the difference negative and
            // fails here too.
            EXPECT_NEAR(shown - enabledAt, c.shownAt, 1e-6);
            EXPECT_EQ(placement.tempIndex, 1);
            const Visible v = Looks(icon);
            EXPECT_TRUE(v.image && v.button && v.badge);
            EXPECT_EQ(icon.GetComponent<ui::Image>()->sprite.bitmap, f.fetcher.fetchedAds[1].UiSprite().bitmap);
        }
    }
}

TEST_F(TSIconAdsTest, ThePictureShownIsTheRecordsPictureTheRightWayUp) {
    fetcher.adsFetched = true;
    fetcher.fetchedAds = {Record(1, true, true)};
    Object& icon = Placement(1);
    // Stops the test if nothing showed, because the next line dereferences the bitmap of the shown
    // sprite.
    ASSERT_GT(ShownAt(*icon.GetComponent<TSIconAds>(), 1.0), 0);
    const auto& bitmap = *icon.GetComponent<ui::Image>()->sprite.bitmap;
    EXPECT_EQ(bitmap.width, 2);
    EXPECT_EQ(bitmap.height, 1);
    EXPECT_EQ(bitmap.rgba, (std::vector<std::uint8_t>{1, 2, 3, 4, 5, 6, 7, 8}));

    // A picture one row high looks the same when flipped, so the row order needs a second record,
    // two rows high with different bytes in each. It is given a texture but no sprite, and
    // UiSprite is called on it directly, without a placement.
    IconAd tall = Record(2, true, false);
    tall.myTexture = std::make_shared<Texture>(1, 2, std::vector<std::uint8_t>{1, 1, 1, 1, 9, 9, 9, 9});
    tall.ready = true;
    // UI bitmaps keep the bottom row first.
    EXPECT_EQ(tall.UiSprite().bitmap->rgba, (std::vector<std::uint8_t>{9, 9, 9, 9, 1, 1, 1, 1}));
}

// Each row spoils one condition for showing and leaves the others met, so a failure points at the
// check that was lost.
struct HiddenCase {
    const char* name;
    std::function<void(ServerIconAD&)> setUp;
};

TEST(TSIconAdsHidden, APlacementWithoutAnActiveReadyMatchStaysHiddenAndUnclickable) {
    const std::vector<HiddenCase> cases = {
        {"inactive record", [](ServerIconAD& s) { s.adsFetched = true; s.fetchedAds = {PlacementWorld::Record(1, false, true)}; }},
        {"other number", [](ServerIconAD& s) { s.adsFetched = true; s.fetchedAds = {PlacementWorld::Record(2, true, true)}; }},
        {"picture failed", [](ServerIconAD& s) { s.adsFetched = true; s.fetchedAds = {PlacementWorld::Record(1, true, false)}; }},
        {"list not fetched", [](ServerIconAD& s) { s.fetchedAds = {PlacementWorld::Record(1, true, true)}; }},
        {"no fetcher", [](ServerIconAD& s) { s.GetEngine().DestroyImmediate(s.GetObject()); }},
    };
    for (const HiddenCase& c : cases) {
        SCOPED_TRACE(c.name);
        PlacementWorld f;
        // This must come before the placement is built, so that its first scan already meets the
        // spoiled state. After the "no fetcher" row the fetcher reference is dead and must not be
        // used again in the loop.
        c.setUp(f.fetcher);
        Object& icon = f.Placement(1);
        auto& placement = *icon.GetComponent<TSIconAds>();
        // Three seconds cover the scans at about 0.5, 1.5 and 2.5 s, so the placement has refused
        // more than once.
        EXPECT_EQ(f.ShownAt(placement, 3.0), -1);
        const Visible v = Looks(icon);
        EXPECT_FALSE(v.image || v.button || v.badge);
        // The button is off, and the handler itself refuses too.
        EXPECT_FALSE(icon.GetComponent<ui::Button>()->IsInteractable());
        icon.GetComponent<ui::Button>()->onClick.Invoke();
        placement.onclick();
        EXPECT_TRUE(f.launched.empty());
        // Still polling, once a second.
        EXPECT_GT(f.engine.Routines().WaitingCount(), 0u);
    }
}

TEST_F(TSIconAdsTest, AShownPlacementKeepsItsPictureAndClickAcrossDisableAndEnable) {
    fetcher.storeURL = "https://store.example/";
    fetcher.adsFetched = true;
    // Both records match the placement's number and differ in their bundle, so the page opened at
    // the end tells which one was used.
    fetcher.fetchedAds = {Record(1, true, true, "com.first.app"), Record(1, true, true, "com.second.app")};
    Object& icon = Placement(1);
    auto& placement = *icon.GetComponent<TSIconAds>();
    ASSERT_GT(ShownAt(placement, 1.0), 0);
    EXPECT_EQ(placement.tempIndex, 1);  // the last match stays
    // Longer than the one second between scans, so a wait still pending from before has run out by
    // the time the count is read.
    PlayFor(1.5);
    EXPECT_EQ(engine.Routines().WaitingCount(), 0u) << "polling ends once a record shows";
    const auto bitmap = icon.GetComponent<ui::Image>()->sprite.bitmap;

    // Nothing in the list changes meanwhile: the picture compared below is the same bitmap object,
    // not an equal copy.
    icon.SetActive(false);
    Frames(3);
    icon.SetActive(true);
    Frames(3);
    EXPECT_EQ(engine.Routines().WaitingCount(), 0u) << "no new polling";
    const Visible v = Looks(icon);
    EXPECT_TRUE(v.image && v.button && v.badge);
    EXPECT_EQ(icon.GetComponent<ui::Image>()->sprite.bitmap, bitmap);

    auto& button = *icon.GetComponent<ui::Button>();
    EXPECT_TRUE(button.IsInteractable());
    button.onClick.Invoke();
    ASSERT_EQ(launched.size(), 1u) << "two matching records, one click: one page";
    EXPECT_EQ(launched[0], (std::vector<std::string>{"xdg-open", "https://store.example/store/apps/details?id=com.second.app"}));
}

TEST_F(TSIconAdsTest, AClickOnAPlacementMarkedForDestructionOpensNothing) {
    fetcher.storeURL = "https://store.example/";
    fetcher.adsFetched = true;
    fetcher.fetchedAds = {Record(1, true, true)};
    Object& icon = Placement(1);
    ASSERT_GT(ShownAt(*icon.GetComponent<TSIconAds>(), 1.0), 0);
    auto& button = *icon.GetComponent<ui::Button>();
    // Destroy only marks the object, and no frame runs before the click, so the button reference
    // can still be used and its handler still gets called.
    engine.Destroy(icon);
    button.onClick.Invoke();
    EXPECT_TRUE(launched.empty());
}

TEST_F(TSIconAdsTest, DisablingAPlacementBeforeItShowsStopsItsPollingAndAnEnableStartsItAnew) {
    fetcher.adsFetched = true;
    fetcher.fetchedAds = {Record(1, true, true)};
    Object& icon = Placement(1);
    auto& placement = *icon.GetComponent<TSIconAds>();
    // Well short of the first scan at 0.5 s, so the placement is stopped while it is still
    // waiting.
    Frames(12);  // 0.2 s
    placement.SetEnabled(false);
    // Runs past the moment the interrupted scan was due, which would have shown the ready record
    // had it survived the disable.
    PlayFor(1.0);
    EXPECT_FALSE(placement.showingAd);
    placement.SetEnabled(true);
    const double enabledAt = GameTime();
    // The wait starts over in full: 0.5 s after the enable, not the 0.3 s that were left when it
    // was disabled.
    EXPECT_NEAR(ShownAt(placement, 5.0), enabledAt + 0.5, 1e-6);
}

TEST_F(TSIconAdsTest, MenuAndPopupPlacementsCarryTheirNumbersAndTheFetcherTurnsThemOnAndOff) {
    std::array<Object*, 2> menu{};
    Object* popup = nullptr;
    engine.BuildObjects([&] {
        menu = BuildMenuIconPlacements(engine, canvas->GetTransform());
        popup = &BuildPopupIconPlacement(engine, canvas->GetTransform());
    });
    EXPECT_EQ(menu[0]->GetComponent<TSIconAds>()->indexOfAd, kMenuIconIds[0]);
    EXPECT_EQ(menu[1]->GetComponent<TSIconAds>()->indexOfAd, kMenuIconIds[1]);
    EXPECT_EQ(popup->GetComponent<TSIconAds>()->indexOfAd, kPopupIconId);
    // Menu and popup placements share one list, so each switch below is also checked for leaving
    // the other kind alone.
    fetcher.iconsPlacements = {menu[0], menu[1], popup};
    fetcher.DisableMenuIconAd();
    EXPECT_FALSE(menu[0]->ActiveSelf() || menu[1]->ActiveSelf());
    EXPECT_TRUE(popup->ActiveSelf());
    fetcher.DisablePopupIconAd();
    EXPECT_FALSE(popup->ActiveSelf());
    fetcher.EnableMenuIconAd();
    EXPECT_TRUE(menu[0]->ActiveSelf() && menu[1]->ActiveSelf());
    EXPECT_FALSE(popup->ActiveSelf());
    fetcher.EnablePopupIconAd();
    EXPECT_TRUE(popup->ActiveSelf());
    // A placement destroyed with its scene is skipped, not touched.
    engine.DestroyImmediate(*popup);
    fetcher.DisablePopupIconAd();
}

struct ScaleCase {
    float orthographicSize;
    glm::vec3 cameraAt;
};

TEST(ScaleIconsOnEnable, TheHolderTakesTheCamerasSizeAndTheScreensLeftEdge) {
    // Size 5 at x = 0 gives a scale of 900 and a left edge at 0 - 5 x 1280 / 720 = -8.89. Size 2.5
    // at x = 3 gives 450 and 3 - 4.44 = -1.44, which shows that the camera's own position counts.
    for (const ScaleCase& c : {ScaleCase{5.0f, {0, 0, -10}}, ScaleCase{2.5f, {3, 1, -10}}}) {
        SCOPED_TRACE(c.orthographicSize);
        testing::PromoWorld f;
        Object* holder = nullptr;
        f.engine.BuildObjects([&] {
            Object& cam = f.engine.CreateObject("Main Camera");
            cam.SetTag("MainCamera");
            cam.GetTransform().SetPosition(c.cameraAt);
            auto& camera = cam.AddComponent<Camera>();
            camera.orthographic = true;
            camera.orthographicSize = c.orthographicSize;
            holder = &f.engine.CreateObject("Icons");
            // None of these match a camera coordinate, so the checks on y and z below prove that
            // only x is moved.
            holder->GetTransform().SetPosition({7, 2, 4});
            holder->AddComponent<ScaleIcons>();
        });
        const float s = c.orthographicSize * 180.0f;
        EXPECT_EQ(holder->GetTransform().LocalScale(), glm::vec3(s, s, 1));
        // The screen is 1280x720 without a renderer: the left edge is the orthographic half-width away.
        const glm::vec3 at = holder->GetTransform().Position();
        EXPECT_NEAR(at.x, c.cameraAt.x - c.orthographicSize * 1280.0f / 720.0f, 1e-4);
        EXPECT_FLOAT_EQ(at.y, 2);
        EXPECT_FLOAT_EQ(at.z, 4);
    }
}

TEST(ScaleIconsOnEnable, WithoutAMainCameraTheHolderStaysAsItIsAndTheLogSaysWhy) {
    testing::PromoWorld f;
    Object* holder = nullptr;
    f.engine.BuildObjects([&] {
        holder = &f.engine.CreateObject("Icons");
        holder->AddComponent<ScaleIcons>();
    });
    // The scale is still the one a new transform has, so nothing was applied before the missing
    // camera was noticed.
    EXPECT_EQ(holder->GetTransform().LocalScale(), glm::vec3(1));
    EXPECT_TRUE(f.Logged("ScaleIcons on \"Icons\": no main camera"));
}

}  // namespace
}  // namespace pm::game
