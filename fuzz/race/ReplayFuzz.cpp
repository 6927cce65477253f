/*
 * Runs the replay check on the fuzzer's bytes, viewed as text without a copy, and traps when a
 * rule is broken.
 */
#include "fuzz/race/RaceFuzzChecks.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (!pm::fuzz::CheckReplay(text).broken.empty()) __builtin_trap();
    return 0;
}
