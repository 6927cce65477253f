/*
 * Runs the picture check on each fuzzer input and traps when a rule is broken.
 */
#include "fuzz/net/NetFuzzChecks.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (!pm::fuzz::CheckPicture({data, size}).broken.empty()) __builtin_trap();
    return 0;
}
