#pragma once
// What must hold for any replay file at all, shared by the fuzz target and the corpus replay test: it
// is read or refused with a ReplayError, never anything else; and what is read survives being written
// out and read again. The input is read as it is, and again sealed with its own checksum line so that
// the reader's checks past the checksum get explored.
#include <string>
#include <string_view>

#include "game/race/RaceReplay.h"

namespace pm::fuzz {

inline constexpr std::string_view kFuzzBuild = "fuzz";

struct ReplayOutcome {
    bool accepted = false;  // the sealed input was read
    std::string broken;     // empty when the result was consistent
};

inline ReplayOutcome CheckReplay(std::string_view text) {
    try {
        game::ReadReplay(text, kFuzzBuild);
    } catch (const game::ReplayError&) {
    }
    const std::string sealed = std::string(text) + "checksum " + game::ReplayContentChecksum(text) + "\n";
    game::RaceReplay replay;
    try {
        replay = game::ReadReplay(sealed, kFuzzBuild);
    } catch (const game::ReplayError&) {
        return {false, ""};
    }
    try {
        if (game::ReadReplay(game::WriteReplay(replay), kFuzzBuild) != replay) return {true, "a replay reads back changed"};
    } catch (const game::ReplayError& e) {
        return {true, std::string("a written replay is refused: ") + e.what()};
    }
    return {true, ""};
}

}  // namespace pm::fuzz
