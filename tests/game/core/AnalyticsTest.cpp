/*
 * Checks the text and order of the analytics lines that the game's static Analytics calls produce.
 * BoundService binds a real service to a memory sink, so an event passes from Analytics through
 * the service into a line of JSON, which the cases parse and compare. Clock and session id are
 * fixed, which makes the lines repeatable. Binding and game mode are shared static state, so each
 * fixture sets both on entry and puts them back on exit. Apart from the refusal cases, a test must
 * call initialize before it sends anything.
 */
#include "game/core/Analytics.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/platform/Log.h"
#include "game/core/GameManager.h"
#include "packages/analytics/AnalyticsService.h"

namespace pm::game {
namespace {

using nlohmann::json;

// A bound service writing to memory; tests read back the lines after the session start.
struct BoundService {
    // The raw pointer is taken before the sink is moved into the service, because the service owns
    // it from then on and the tests still need to read its lines.
    BoundService() {
        auto owned = std::make_unique<analytics::MemorySink>();
        sink = owned.get();
        service = std::make_unique<analytics::AnalyticsService>(
            analytics::AnalyticsOptions{.clockMicros = [] { return std::int64_t{42}; },
                                        .newSessionId = [] { return std::string("session-1"); }},
            std::move(owned));
        // Analytics keeps only this pointer and does not own the service, so the binding has to
        // end before the service does.
        Analytics::Bind(service.get());
        // The mode lives in a process-wide object and decides which design event a level call
        // sends, so each test starts from the same one.
        GameManager::Instance().Mode = 1;
    }
    // This body runs before the members are destroyed, so Analytics lets go of the service while
    // it still exists.
    ~BoundService() {
        Analytics::Bind(nullptr);
        GameManager::Instance().Mode = 1;
    }
    std::vector<json> Events() const {
        std::vector<json> out;
        for (const std::string& line : sink->Lines()) {
            json parsed = json::parse(line);
            if (parsed["kind"] != "session_start") out.push_back(parsed);
        }
        return out;
    }
    // The lines with the fields every line carries taken out, so cases compare what is theirs.
    std::vector<json> Bodies() const {
        std::vector<json> out;
        // The loop copies each event on purpose: erase changes it, and the sink's own lines stay
        // as they were written.
        for (json e : Events()) {
            for (const char* common : {"time_us", "session", "seq"}) e.erase(common);
            out.push_back(e);
        }
        return out;
    }
    // Not owned: it points into the service below and is valid only as long as that service lives.
    analytics::MemorySink* sink = nullptr;
    std::unique_ptr<analytics::AnalyticsService> service;
};

// Test cases inherit the helper directly, so sink, Events() and Bodies() are at hand, and every
// case gets a new service with an empty sink.
struct AnalyticsTest : ::testing::Test, BoundService {};

TEST_F(AnalyticsTest, DesignEventTextsJoinTheirPartsWithColonsAndTheShortestValue) {
    struct Case {
        const char* category;
        const char* name;
        float value;
        const char* text;
    };
    // The value is printed with the fewest digits that still identify the float: 3.0f gives "3",
    // without a decimal point, and 1e20f switches to exponent form as "1e+20".
    const Case cases[] = {
        {"MainMenu", "PlayButtonClicked", 1.0f, "MainMenu:PlayButtonClicked:1"},
        {"BikeSelection", "BikeSelected", 3.0f, "BikeSelection:BikeSelected:3"},
        {"Gameplay", "Speed", 0.5f, "Gameplay:Speed:0.5"},
        {"Gameplay", "Speed", 0.1f, "Gameplay:Speed:0.1"},  // not 0.100000001
        {"Gameplay", "Speed", -2.25f, "Gameplay:Speed:-2.25"},
        {"Gameplay", "Big", 1e20f, "Gameplay:Big:1e+20"},
    };
    Analytics::initialize(0);
    for (const Case& c : cases) Analytics::LogEvent(c.category, c.name, c.value);
    Analytics::LogScreen("MainMenu");
    const auto events = Bodies();
    // The extra one is the LogScreen event, which comes last and has no value part.
    ASSERT_EQ(events.size(), std::size(cases) + 1);
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(events[i], (json{{"kind", "design"}, {"event_id", cases[i].text}})) << cases[i].text;
    EXPECT_EQ(events.back(), (json{{"kind", "design"}, {"event_id", "screenName:MainMenu"}}));
}

TEST_F(AnalyticsTest, LevelEventsSendTheProgressionThenTheDesignEventOfTheMode) {
    struct Case {
        int mode;
        void (*send)(int);
        const char* status;
        const char* designText;  // nullptr: the mode has no design event
    };
    const Case cases[] = {
        {2, Analytics::LogLevelStart, "start", "LevelStart:SnowModeLevelNumber:3"},
        {1, Analytics::LogLevelStart, "start", "LevelStart:DirtModeLevelNumber:3"},
        {1, Analytics::LogLevelComplete, "complete", "LevelComplete:DirtModeLevelNumber:3"},
        {2, Analytics::LogLevelFail, "fail", "LevelFail:SnowModeLevelNumber:3"},
        {3, Analytics::LogLevelFail, "fail", nullptr},
    };
    Analytics::initialize(0);
    for (const Case& c : cases) {
        // Lines pile up in one sink over all cases, so the count before the call marks where this
        // case's own lines begin.
        const size_t before = Bodies().size();
        GameManager::Instance().Mode = c.mode;
        c.send(3);
        auto events = Bodies();
        std::vector<json> added(events.begin() + static_cast<long>(before), events.end());
        // The progression line is expected in every mode, with the level number 3 as its score.
        // The comparison of whole vectors also fixes the order: progression first, design event
        // second.
        std::vector<json> expected = {
            {{"kind", "progression"}, {"status", c.status}, {"progression", {"GamePlay", "Level"}}, {"score", 3}}};
        // Mode 3 takes the other path: its list stays at one entry, so a stray design event would
        // fail the comparison.
        if (c.designText) expected.push_back({{"kind", "design"}, {"event_id", c.designText}});
        EXPECT_EQ(added, expected) << "mode " << c.mode << " " << c.status;
    }
}

TEST_F(AnalyticsTest, RewardedVideoEventsCarryTheSceneAsPlacementAndTheValueAsText) {
    Analytics::initialize(0);
    Analytics::rewardGivenToUser("Gameplay", 1);
    Analytics::rewardedVideoFailed("BikeSelection", 200);
    // The int argument is expected back as a string in "sdk": 200 becomes "200", not a JSON
    // number.
    EXPECT_EQ(Bodies(), (std::vector<json>{
                            {{"kind", "ad"}, {"action", "reward_received"}, {"ad_type", "rewarded_video"}, {"sdk", "1"},
                             {"placement", "Gameplay"}},
                            {{"kind", "ad"}, {"action", "failed_show"}, {"ad_type", "rewarded_video"}, {"sdk", "200"},
                             {"placement", "BikeSelection"}},
                        }));
}

TEST_F(AnalyticsTest, GameOverEndsTheSessionOnceAndEveryLineIsOfIt) {
    Analytics::initialize(7);
    Analytics::initialize(8);  // a later scene: still the same session
    Analytics::LogEvent("MainMenu", "QuitGame", 1);
    Analytics::GameOver();
    Analytics::GameOver();
    // Five calls leave three lines: the second initialize and the second GameOver write nothing.
    ASSERT_EQ(sink->Lines().size(), 3u);
    std::vector<std::string> kinds;
    for (const std::string& line : sink->Lines()) {
        const json parsed = json::parse(line);
        EXPECT_EQ(parsed["session"], "session-1");
        // kinds holds the lines read so far, so its size is the expected number of the current
        // one: 0, 1, then 2, without gaps.
        EXPECT_EQ(parsed["seq"], kinds.size());
        kinds.push_back(parsed["kind"]);
    }
    EXPECT_EQ(kinds, (std::vector<std::string>{"session_start", "design", "session_end"}));
}

TEST_F(AnalyticsTest, EventsThatCannotBeSentAreRefusedWithALineNamingThem) {
    struct Case {
        const char* name;
        void (*send)();
        const char* error;
    };
    const Case cases[] = {
        {"before initialize", [] { Analytics::LogEvent("MainMenu", "RateUs", 1); },
         "analytics: design event \"MainMenu:RateUs:1\" refused: it was sent before Initialize(); call Initialize() "
         "when the game starts"},
        {"not a number",
         [] {
             // Initialising first matters here, since otherwise the event would be refused for
             // being early and the check of the value would not be seen.
             Analytics::initialize(0);
             Analytics::LogEvent("Gameplay", "Speed", std::numeric_limits<float>::quiet_NaN());
         },
         "Analytics: design event Gameplay:Speed dropped: its value nan is not a finite number"},
        {"unbound",
         [] {
             Analytics::Bind(nullptr);
             Analytics::LogLevelStart(4);
         },
         "Analytics: LevelStart of level 4 dropped: no analytics service is bound; GameServices binds it at start-up"},
    };
    for (const Case& c : cases) {
        // Each case needs a service that has not been initialised, so this one replaces the
        // fixture's binding. Its destructor leaves nothing bound, and the next round binds again.
        BoundService fresh;
        LogCapture capture;
        c.send();
        EXPECT_EQ(capture.Errors(), std::vector<std::string>{c.error}) << c.name;
        // Events() leaves out the session start, so the second case, which does initialise, must
        // also come out empty.
        EXPECT_TRUE(fresh.Events().empty()) << c.name;
    }
}

}  // namespace
}  // namespace pm::game
