#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace pm::analytics {

// Where encoded events go. Each call carries one whole line, newline included; a sink keeps it
// whole or not at all.
class EventSink {
public:
    virtual ~EventSink() = default;
    virtual void Append(std::string_view line) = 0;
    // Makes what was appended durable where the sink can; called when a session ends.
    virtual void Sync() {}
};

// Keeps the lines in memory: for tests, and for a run whose data folder cannot take the log.
class MemorySink final : public EventSink {
public:
    void Append(std::string_view line) override { lines_.emplace_back(line); }
    const std::vector<std::string>& Lines() const { return lines_; }

private:
    std::vector<std::string> lines_;
};

}  // namespace pm::analytics
