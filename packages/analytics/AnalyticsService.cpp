/*
 * Checks game events and writes each accepted one to the sink as a single line of JSON. Initialize
 * must succeed first, since it obtains the session id that every line carries. Each Add method
 * then follows the same path: refuse if uninitialised, validate, build a line with Header, add its
 * own fields, and pass it to Write. A rejected event is logged, returns false and uses up no
 * sequence number. Text is validated before it enters a line, so serialising the line later does
 * not fail on bad bytes.
 */
#include "packages/analytics/AnalyticsService.h"

#include <cmath>
#include <fmt/format.h>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "engine/platform/Log.h"

namespace pm::analytics {

namespace {

// Quoted and escaped for a log line, whatever bytes the caller passed.
std::string Shown(std::string_view text) {
    constexpr std::size_t kShownBytes = 80;
    std::string cut(text.substr(0, kShownBytes));
    // The cut counts bytes and may split a multi-byte character, and the input may be invalid
    // anyway. The replace handler substitutes such bytes, where the default would throw while an
    // error is being reported.
    std::string shown = nlohmann::json(cut).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    return text.size() > kShownBytes ? shown + "..." : shown;
}

// Why `text` cannot go into the log, or nothing when it can.
std::optional<std::string> Problem(std::string_view text, std::size_t maxBytes) {
    // The returned phrase continues a sentence that already names the text, such as: the placement
    // "" is empty.
    if (text.empty()) return "is empty";
    if (text.size() > maxBytes) return fmt::format("is {} bytes long, more than {}", text.size(), maxBytes);
    bool ascii = true;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Plain char may be signed, and then bytes from 0x80 up would be negative and be taken for
        // control characters.
        auto c = static_cast<unsigned char>(text[i]);
        // Tabs and newlines are refused too: a tab between "a" and "b" is reported as 0x09 at byte
        // 1.
        if (c < 0x20 || c == 0x7F) return fmt::format("holds the control character 0x{:02x} at byte {}", c, i);
        ascii = ascii && c < 0x80;
    }
    // Pure ASCII is valid UTF-8, so the common case skips the trial serialisation below.
    if (ascii) return std::nullopt;
    // With its default error handler, dump throws type_error on invalid UTF-8, which makes it
    // serve as the validator here.
    try {
        (void)nlohmann::json(std::string(text)).dump();
    } catch (const nlohmann::json::type_error&) {
        return std::string("is not valid UTF-8");
    }
    return std::nullopt;
}

// `what` names the event for the error line; it is only built when there is an error to report.
template <class What>
bool Check(const What& what, std::string_view field, std::string_view text, std::size_t maxBytes) {
    auto problem = Problem(text, maxBytes);
    if (!problem) return true;
    Log::Error(fmt::format("analytics: {} rejected: the {} {} {}; use 1 to {} bytes of printable UTF-8 text", what(),
                           field, Shown(text), *problem, maxBytes));
    return false;
}

bool RefuseBeforeInitialize(std::string_view what) {
    Log::Error(fmt::format("analytics: {} refused: it was sent before Initialize(); call Initialize() when the game starts",
                           what));
    // Returns false so that callers can log and refuse in one return statement.
    return false;
}

}  // namespace

AnalyticsService::AnalyticsService(AnalyticsOptions options, std::unique_ptr<EventSink> sink)
    : options_(std::move(options)), sink_(std::move(sink)) {
    // The checks read the members because the parameters have already been moved from. Throwing
    // here lets the other methods use the clock, id source and sink without testing them.
    if (!options_.clockMicros) throw std::invalid_argument("analytics: AnalyticsOptions::clockMicros is not set; pass the engine's clock");
    if (!options_.newSessionId) throw std::invalid_argument("analytics: AnalyticsOptions::newSessionId is not set; leave the default or pass a source");
    if (!sink_) throw std::invalid_argument("analytics: no event sink; open the event log or pass a MemorySink");
}

bool AnalyticsService::Initialize() {
    // A repeated call succeeds without starting another session or writing a second session_start.
    if (Initialized()) return true;
    std::string id = options_.newSessionId();
    if (auto problem = Problem(id, kMaxNameBytes)) {
        Log::Error(fmt::format("analytics: the session id {} {}; no session started and events are refused until Initialize() succeeds",
                               Shown(id), *problem));
        // Nothing has been stored yet, so a later call asks the id source for a new id and tries
        // again.
        return false;
    }
    // Must be set before Header, which copies it into the line.
    sessionId_ = std::move(id);
    Write(Header("session_start"));
    return true;
}

bool AnalyticsService::AddDesignEvent(std::string_view eventId, std::optional<double> value) {
    // Built as a lambda so that the escaped name costs nothing for accepted events.
    auto what = [&] { return "design event " + Shown(eventId); };
    if (!Initialized()) return RefuseBeforeInitialize(what());
    if (!Check(what, "event id", eventId, kMaxEventIdBytes)) return false;
    // JSON has no form for NaN or infinity, and the library would write null in their place. A
    // missing value is fine and leaves the field out, while 0 is written as a real value.
    if (value && !std::isfinite(*value)) {
        Log::Error(fmt::format("analytics: {} rejected: its value {} is not a finite number", what(), *value));
        return false;
    }
    auto line = Header("design");
    line["event_id"] = eventId;
    if (value) line["value"] = *value;
    Write(line);
    return true;
}

bool AnalyticsService::AddProgressionEvent(ProgressionStatus status, std::string_view progression1,
                                           std::string_view progression2, std::string_view progression3,
                                           std::optional<std::int64_t> score) {
    std::string_view statusText = ToText(status);
    auto what = [&] {
        return fmt::format("progression event {} {}", statusText.empty() ? "(unknown status)" : statusText,
                           Shown(progression1));
    };
    if (!Initialized()) return RefuseBeforeInitialize(what());
    // An empty text means the enum holds a number outside its named values, for instance from a
    // cast, so the number itself goes into the log.
    if (statusText.empty()) {
        Log::Error(fmt::format("analytics: {} rejected: the status {} is not start, complete or fail", what(),
                               static_cast<int>(status)));
        return false;
    }
    if (!Check(what, "first progression name", progression1, kMaxNameBytes)) return false;
    // Names are stored by position. Without this test, "world", "" and "boss" would be written as
    // ["world","boss"], making the third name look like the second.
    if (progression2.empty() && !progression3.empty()) {
        Log::Error(fmt::format("analytics: {} rejected: a third progression name {} without a second; pass the second name",
                               what(), Shown(progression3)));
        return false;
    }
    // Check rejects empty text, so the optional names are tested only when they are given.
    if (!progression2.empty() && !Check(what, "second progression name", progression2, kMaxNameBytes)) return false;
    if (!progression3.empty() && !Check(what, "third progression name", progression3, kMaxNameBytes)) return false;
    auto line = Header("progression");
    line["status"] = statusText;
    // This reference points into line. Adding another key to an ordered_json object can move its
    // elements, so the names must be finished before the score is added.
    auto& names = line["progression"] = nlohmann::ordered_json::array({progression1});
    if (!progression2.empty()) names.push_back(progression2);
    if (!progression3.empty()) names.push_back(progression3);
    if (score) line["score"] = *score;
    Write(line);
    return true;
}

bool AnalyticsService::AddAdEvent(AdAction action, AdType type, std::string_view sdkName, std::string_view placement) {
    std::string_view actionText = ToText(action);
    std::string_view typeText = ToText(type);
    auto what = [&] {
        return fmt::format("ad event {} {} at {}", actionText.empty() ? "(unknown action)" : actionText,
                           typeText.empty() ? "(unknown type)" : typeText, Shown(placement));
    };
    if (!Initialized()) return RefuseBeforeInitialize(what());
    if (actionText.empty() || typeText.empty()) {
        // When both values are unknown, the message reports the action and its number, not the
        // type.
        Log::Error(fmt::format("analytics: {} rejected: the ad {} {} is not one of the known values", what(),
                               actionText.empty() ? "action" : "type",
                               actionText.empty() ? static_cast<int>(action) : static_cast<int>(type)));
        return false;
    }
    // Both names are required here; an empty network name or placement rejects the event.
    if (!Check(what, "ad network name", sdkName, kMaxNameBytes)) return false;
    if (!Check(what, "placement", placement, kMaxNameBytes)) return false;
    auto line = Header("ad");
    line["action"] = actionText;
    line["ad_type"] = typeText;
    line["sdk"] = sdkName;
    line["placement"] = placement;
    Write(line);
    return true;
}

void AnalyticsService::EndSession() {
    if (!Initialized()) {
        Log::Error("analytics: EndSession() called before Initialize(); there is no session to end");
        return;
    }
    // A second call writes nothing, so the session gets one session_end line.
    if (ended_) return;
    Write(Header("session_end"));
    ended_ = true;
    // Sync comes after the last write so that it covers the session_end line too.
    sink_->Sync();
}

// ordered_json keeps the fields in the order written: time, session, seq and kind lead every line.
nlohmann::ordered_json AnalyticsService::Header(std::string_view kind) const {
    nlohmann::ordered_json line;
    line["time_us"] = options_.clockMicros();
    line["session"] = sessionId_;
    // Header reads the next number without advancing it; Write does that. Each Header must
    // therefore be followed by one Write before the next, or two lines would share a number.
    line["seq"] = nextSeq_;
    line["kind"] = kind;
    return line;
}

void AnalyticsService::Write(const nlohmann::ordered_json& line) {
    // Without an indent argument dump stays on one line, and newlines inside strings are escaped,
    // so the added newline is the only one and marks the end of the record.
    std::string text = line.dump();
    text.push_back('\n');
    sink_->Append(text);
    // Advanced after Append, so an exception thrown there leaves the number free for the next
    // line.
    ++nextSeq_;
}

}  // namespace pm::analytics
