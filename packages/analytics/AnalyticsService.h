#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "packages/analytics/EventSink.h"
#include "packages/analytics/Events.h"
#include "packages/analytics/SessionId.h"

namespace pm::analytics {

struct AnalyticsOptions {
    // The engine's clock in microseconds; every line carries its reading.
    std::function<std::int64_t()> clockMicros;
    // Asked once per service, at the first Initialize().
    std::function<std::string()> newSessionId = RandomSessionId;
};

// Design, progression and ad events, encoded as one JSON object per line and handed to a sink. One
// service stands for one run of the game: the first Initialize() starts its session, later calls
// keep it. Events before Initialize() and events with invalid texts are refused with an error log
// line and never written. Single-threaded, like the rest of the game.
class AnalyticsService {
public:
    static constexpr std::size_t kMaxEventIdBytes = 128;
    static constexpr std::size_t kMaxNameBytes = 64;

    AnalyticsService(AnalyticsOptions options, std::unique_ptr<EventSink> sink);

    // Starts the session on the first call and writes its "session_start" line; true once a session
    // runs. Later calls do nothing.
    bool Initialize();
    bool Initialized() const { return !sessionId_.empty(); }
    const std::string& SessionId() const { return sessionId_; }

    // `eventId` is the whole event text (the game joins its parts with ':'); `value` must be finite.
    bool AddDesignEvent(std::string_view eventId, std::optional<double> value = std::nullopt);
    // Up to three progression names, outermost first; a later one needs the ones before it.
    bool AddProgressionEvent(ProgressionStatus status, std::string_view progression1,
                             std::string_view progression2 = {}, std::string_view progression3 = {},
                             std::optional<std::int64_t> score = std::nullopt);
    // `sdkName` names the ad network that served (or failed) the ad, `placement` where it showed.
    bool AddAdEvent(AdAction action, AdType type, std::string_view sdkName, std::string_view placement);

    // The end of the tracking period, on quit: writes a "session_end" line and asks the sink to make
    // the log durable. Once per session; events sent after it are still written.
    void EndSession();
    bool Ended() const { return ended_; }

private:
    nlohmann::ordered_json Header(std::string_view kind) const;
    void Write(const nlohmann::ordered_json& line);

    AnalyticsOptions options_;
    std::unique_ptr<EventSink> sink_;
    std::string sessionId_;
    std::int64_t nextSeq_ = 0;
    bool ended_ = false;
};

}  // namespace pm::analytics
