/*
 * Drives an AnalyticsService through a fake clock, predictable session ids and an in-memory sink,
 * then checks the exact JSON lines it writes and the errors it logs. A Rig hands the sink to the
 * service but keeps a pointer to it, so a test sends events through the service and reads the
 * result back from the sink. Initialize() has to succeed before events are accepted, and it writes
 * the session_start line that takes seq 0. That is why the first event a test sends is found at
 * index 1 with seq 1.
 */
#include "packages/analytics/AnalyticsService.h"

#include <functional>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <regex>
#include <set>

#include "engine/platform/Log.h"

namespace pm::analytics {
namespace {

using nlohmann::json;

// A memory sink that also counts the service's requests to make the log durable.
class CountingSink final : public EventSink {
public:
    void Append(std::string_view line) override { memory.Append(line); }
    // Counts the call and does nothing else, so a test can tell how often the service asked for
    // durability without touching a disk.
    void Sync() override { ++syncs; }
    MemorySink memory;
    int syncs = 0;
};

// Holds one service with everything it depends on. The clock and the default id maker capture
// this, so a Rig must stay where it was built: a copy or move would leave them pointing at the old
// object.
struct Rig {
    std::int64_t now = 1'000'000;
    int idsMade = 0;
    // Not owned: the service holds the sink, so this pointer is good only while the service lives.
    CountingSink* sink = nullptr;
    std::unique_ptr<AnalyticsService> service;

    // With no argument, ids come out as session-1, session-2 and so on, and idsMade counts them. A
    // test that passes its own function replaces that counter, and idsMade then stays 0.
    explicit Rig(std::function<std::string()> ids = {}) {
        auto owned = std::make_unique<CountingSink>();
        // The pointer has to be taken before the move into the service below, which leaves owned
        // null.
        sink = owned.get();
        // Each reading moves time on by 250 microseconds, so a timestamp also shows how many
        // readings came before it.
        AnalyticsOptions options{.clockMicros = [this] { return now += 250; }};
        options.newSessionId = ids ? std::move(ids) : std::function<std::string()>([this] {
            ++idsMade;
            return "session-" + std::to_string(idsMade);
        });
        service = std::make_unique<AnalyticsService>(std::move(options), std::move(owned));
    }
    const std::vector<std::string>& Lines() const { return sink->memory.Lines(); }
    // A missing line or text that is not JSON throws here, which fails the test instead of
    // returning an empty value.
    json Line(std::size_t i) const { return json::parse(Lines().at(i)); }
};

TEST(AnalyticsService, EachEventIsOneJsonLineWithHeaderAndFields) {
    struct Case {
        const char* name;
        std::function<bool(AnalyticsService&)> send;
        const char* kind;
        json fields;
    };
    // Exactly at the limit, so it must be accepted. The test of refused events uses one byte more.
    const std::string longest(AnalyticsService::kMaxEventIdBytes, 'a');
    const Case cases[] = {
        {"design with value", [](auto& a) { return a.AddDesignEvent("MainMenu:PlayButtonClicked:1", 1.0); },
         "design", {{"event_id", "MainMenu:PlayButtonClicked:1"}, {"value", 1.0}}},
        {"design without value", [](auto& a) { return a.AddDesignEvent("screenName:MainMenu"); }, "design",
         {{"event_id", "screenName:MainMenu"}}},
        {"design at the length limit", [&](auto& a) { return a.AddDesignEvent(longest, -2.5); }, "design",
         {{"event_id", longest}, {"value", -2.5}}},
        {"design with non-ASCII text", [](auto& a) { return a.AddDesignEvent("Niveau·Étape:1"); }, "design",
         {{"event_id", "Niveau·Étape:1"}}},
        {"progression with score",
         [](auto& a) { return a.AddProgressionEvent(ProgressionStatus::Start, "GamePlay", "Level", {}, 3); },
         "progression", {{"status", "start"}, {"progression", {"GamePlay", "Level"}}, {"score", 3}}},
        {"progression with three names",
         [](auto& a) { return a.AddProgressionEvent(ProgressionStatus::Complete, "World", "Zone", "Stage"); },
         "progression", {{"status", "complete"}, {"progression", {"World", "Zone", "Stage"}}}},
        {"progression fail, one name",
         [](auto& a) { return a.AddProgressionEvent(ProgressionStatus::Fail, "GamePlay", {}, {}, 0); },
         "progression", {{"status", "fail"}, {"progression", {"GamePlay"}}, {"score", 0}}},
        {"ad failed show",
         [](auto& a) { return a.AddAdEvent(AdAction::FailedShow, AdType::RewardedVideo, "1", "BikeSelection"); },
         "ad", {{"action", "failed_show"}, {"ad_type", "rewarded_video"}, {"sdk", "1"}, {"placement", "BikeSelection"}}},
        {"ad reward received",
         [](auto& a) { return a.AddAdEvent(AdAction::RewardReceived, AdType::RewardedVideo, "2", "Gameplay"); },
         "ad", {{"action", "reward_received"}, {"ad_type", "rewarded_video"}, {"sdk", "2"}, {"placement", "Gameplay"}}},
        {"ad app open shown", [](auto& a) { return a.AddAdEvent(AdAction::Show, AdType::AppOpen, "admob", "Boot"); },
         "ad", {{"action", "show"}, {"ad_type", "app_open"}, {"sdk", "admob"}, {"placement", "Boot"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LogCapture log;
        // A fresh Rig for each case restarts the clock, the ids and the sequence, so the same
        // header values hold for every case.
        Rig rig;
        ASSERT_TRUE(rig.service->Initialize());
        ASSERT_TRUE(c.send(*rig.service));
        // One line is the session start and the other is the event. This must be an ASSERT because
        // the next line indexes the second entry.
        ASSERT_EQ(rig.Lines().size(), 2u);
        const std::string& text = rig.Lines()[1];
        ASSERT_EQ(text.back(), '\n');
        // The first newline found must also be the last byte, so a newline inside the event would
        // show up as an earlier position.
        EXPECT_EQ(text.find('\n'), text.size() - 1) << "one event, one line";
        json line = json::parse(text);
        // The clock starts at 1,000,000. The session start reads 1,000,250 and the event
        // 1,000,500, so this also checks that one reading is taken per line.
        EXPECT_EQ(line["time_us"], 1'000'500);
        EXPECT_EQ(line["session"], "session-1");
        EXPECT_EQ(line["seq"], 1);
        EXPECT_EQ(line["kind"], c.kind);
        // With the four header keys removed, the comparison below covers the whole remainder: an
        // extra field fails as surely as a missing one. A design event sent without a value must
        // therefore have no value key at all.
        for (const char* key : {"time_us", "session", "seq", "kind"}) line.erase(key);
        EXPECT_EQ(line, c.fields);
        EXPECT_TRUE(log.Errors().empty());
    }
}

// Repeated Initialize() and EndSession() calls succeed or pass quietly but write nothing more. An
// event sent after the end is still recorded under the same session, so the four lines carry seq 0
// to 3.
TEST(AnalyticsService, OneSessionPerRunHoweverOftenInitializeIsCalled) {
    Rig rig;
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(rig.service->Initialize());
    EXPECT_EQ(rig.idsMade, 1);
    rig.service->AddDesignEvent("MainMenu:RateUs:1", 1);
    rig.service->Initialize();
    rig.service->EndSession();
    rig.service->EndSession();
    rig.service->AddDesignEvent("MainMenu:QuitGame:1", 1);
    // Only the first EndSession() syncs; neither the second one nor the event after it adds to the
    // count.
    EXPECT_EQ(rig.sink->syncs, 1);

    std::vector<std::string> kinds;
    for (std::size_t i = 0; i < rig.Lines().size(); ++i) {
        json line = rig.Line(i);
        EXPECT_EQ(line["session"], "session-1");
        EXPECT_EQ(line["seq"], i);
        kinds.push_back(line["kind"]);
    }
    EXPECT_EQ(kinds, (std::vector<std::string>{"session_start", "design", "session_end", "design"}));
    EXPECT_TRUE(rig.service->Ended());
}

TEST(AnalyticsService, RandomSessionIdsAreVersion4UuidsAndDiffer) {
    // The 4 that opens the third group is the UUID version, and the 8, 9, a or b that opens the
    // fourth is the variant. regex_match must cover the whole string, so stray characters at
    // either end fail too.
    const std::regex uuid4("[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}");
    std::set<std::string> seen;
    for (int i = 0; i < 50; ++i) {
        std::string id = RandomSessionId();
        EXPECT_TRUE(std::regex_match(id, uuid4)) << id;
        seen.insert(id);
    }
    // The set drops duplicates, so a repeated id would leave fewer than 50 entries.
    EXPECT_EQ(seen.size(), 50u);
}

// Each refusal must return false, write nothing and log exactly one error that says which part was
// wrong.
TEST(AnalyticsService, InvalidEventsAreRefusedWithAnErrorNamingThem) {
    struct Case {
        const char* name;
        std::function<bool(AnalyticsService&)> send;
        const char* errorPart;
    };
    // One byte past each limit, the smallest length that must be refused.
    const std::string tooLong(AnalyticsService::kMaxEventIdBytes + 1, 'a');
    const std::string longName(AnalyticsService::kMaxNameBytes + 1, 'b');
    // Positions in the messages count bytes from 0: in "Main\nMenu" the letters of Main fill bytes
    // 0 to 3, so the newline is reported at byte 4.
    const Case cases[] = {
        {"empty event id", [](auto& a) { return a.AddDesignEvent(""); }, "the event id \"\" is empty"},
        {"event id too long", [&](auto& a) { return a.AddDesignEvent(tooLong); }, "is 129 bytes long, more than 128"},
        {"newline in event id", [](auto& a) { return a.AddDesignEvent("Main\nMenu"); },
         "holds the control character 0x0a at byte 4"},
        {"delete character", [](auto& a) { return a.AddDesignEvent("Menu\x7f"); }, "control character 0x7f"},
        {"broken UTF-8", [](auto& a) { return a.AddDesignEvent("Menu\xff:1"); }, "is not valid UTF-8"},
        {"NaN value", [](auto& a) { return a.AddDesignEvent("MainMenu:X", std::nan("")); }, "is not a finite number"},
        {"infinite value", [](auto& a) { return a.AddDesignEvent("MainMenu:X", 1.0 / 0.0); }, "is not a finite number"},
        {"empty first progression",
         [](auto& a) { return a.AddProgressionEvent(ProgressionStatus::Start, ""); }, "first progression name"},
        {"third without second",
         [](auto& a) { return a.AddProgressionEvent(ProgressionStatus::Start, "A", "", "C"); },
         "a third progression name \"C\" without a second"},
        {"second too long",
         [&](auto& a) { return a.AddProgressionEvent(ProgressionStatus::Fail, "A", longName); },
         "second progression name"},
        {"unknown status",
         [](auto& a) { return a.AddProgressionEvent(static_cast<ProgressionStatus>(7), "A"); }, "the status 7"},
        {"empty placement", [](auto& a) { return a.AddAdEvent(AdAction::Show, AdType::Banner, "admob", ""); },
         "the placement \"\" is empty"},
        {"tab in network name",
         [](auto& a) { return a.AddAdEvent(AdAction::Show, AdType::Banner, "ad\tmob", "Menu"); }, "ad network name"},
        {"unknown ad type",
         [](auto& a) { return a.AddAdEvent(AdAction::Show, static_cast<AdType>(42), "admob", "Menu"); },
         "the ad type 42"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Rig rig;
        rig.service->Initialize();
        // Capture starts after Initialize(), so the single error counted below can only come from
        // the event being sent.
        LogCapture log;
        EXPECT_FALSE(c.send(*rig.service));
        EXPECT_EQ(rig.Lines().size(), 1u) << "nothing but the session start was written";
        ASSERT_EQ(log.Errors().size(), 1u);
        EXPECT_NE(log.Errors()[0].find(c.errorPart), std::string::npos) << log.Errors()[0];
        // rfind with position 0 can match only at the very start, so this is a prefix check.
        EXPECT_EQ(log.Errors()[0].rfind("analytics: ", 0), 0u) << log.Errors()[0];
        // The rejected text is shown escaped, never raw, so the log itself stays one line per entry.
        EXPECT_EQ(log.Errors()[0].find('\n'), std::string::npos);
        // A refused event takes no sequence number.
        ASSERT_TRUE(rig.service->AddDesignEvent("After:1"));
        // The session start holds 0 and the next accepted event must hold 1. A gap would read as a
        // lost event, which is how the kill test detects missing lines.
        EXPECT_EQ(rig.Line(1)["seq"], 1);
    }
}

// A failed Initialize() leaves the service without a session but able to try again, and each
// attempt asks for a new id.
TEST(AnalyticsService, NothingIsWrittenUntilASessionRuns) {
    std::vector<std::string> ids{"", "bad\nid", "good-id"};
    std::size_t next = 0;
    // The ids and the index are captured by reference and declared before the Rig, so they outlive
    // the service that calls this. A fourth request would throw from at().
    Rig rig([&] { return ids.at(next++); });
    LogCapture log;

    EXPECT_FALSE(rig.service->AddDesignEvent("MainMenu:PlayButtonClicked:1", 1));
    EXPECT_FALSE(rig.service->AddProgressionEvent(ProgressionStatus::Start, "GamePlay"));
    EXPECT_FALSE(rig.service->AddAdEvent(AdAction::Show, AdType::Banner, "admob", "Menu"));
    rig.service->EndSession();
    EXPECT_FALSE(rig.service->Initialize()) << "an empty session id";
    EXPECT_FALSE(rig.service->Initialize()) << "a session id with a newline";
    EXPECT_TRUE(rig.Lines().empty());
    // Three refused events, one early EndSession() and two failed Initialize() calls, in that
    // order. The indexes 0, 3 and 5 below rely on it.
    ASSERT_EQ(log.Errors().size(), 6u);
    EXPECT_NE(log.Errors()[0].find("design event \"MainMenu:PlayButtonClicked:1\" refused: it was sent before Initialize()"),
              std::string::npos);
    EXPECT_NE(log.Errors()[3].find("EndSession() called before Initialize()"), std::string::npos);
    // The doubled backslash means the log shows a backslash and an n, not a real line break.
    EXPECT_NE(log.Errors()[5].find("the session id \"bad\\nid\" holds the control character"), std::string::npos);

    EXPECT_TRUE(rig.service->Initialize());
    EXPECT_EQ(rig.service->SessionId(), "good-id");
    EXPECT_TRUE(rig.service->AddDesignEvent("MainMenu:PlayButtonClicked:1", 1));
    EXPECT_EQ(rig.Line(0)["kind"], "session_start");
    // The refused events and failed starts used up no sequence numbers, so the session still
    // begins at 0.
    EXPECT_EQ(rig.Line(0)["seq"], 0);
}

TEST(AnalyticsService, MissingDependenciesAreRefusedAtConstruction) {
    auto clock = [] { return std::int64_t{0}; };
    EXPECT_THROW(AnalyticsService({}, std::make_unique<MemorySink>()), std::invalid_argument);
    // Naming newSessionId with empty braces clears it explicitly, which is refused, whereas
    // leaving it out, as the last case does, is ordinary use.
    EXPECT_THROW(AnalyticsService({.clockMicros = clock, .newSessionId = {}}, std::make_unique<MemorySink>()),
                 std::invalid_argument);
    EXPECT_THROW(AnalyticsService({.clockMicros = clock}, nullptr), std::invalid_argument);
}

}  // namespace
}  // namespace pm::analytics
