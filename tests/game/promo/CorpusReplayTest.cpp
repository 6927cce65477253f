#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "fuzz/promo/PromoFuzzChecks.h"

namespace pm::game {
namespace {

namespace fs = std::filesystem;

// Every committed fuzz input is replayed: none may break the checks. Inputs named "ok-..." must be
// read whole and "bad-..." stopped at a bad record; others (found by the fuzzer) may go either way.
TEST(PromoFuzzCorpus, ListsAreReadWholeOrStoppedCleanly) {
    int ok = 0, bad = 0;
    for (const auto& entry : fs::directory_iterator(PM_PROMO_CORPUS_DIR)) {
        const std::string name = entry.path().filename().string();
        std::ifstream in(entry.path(), std::ios::binary);
        const std::string text{std::istreambuf_iterator<char>(in), {}};
        const fuzz::ListOutcome outcome = fuzz::CheckIconAdList(text);
        EXPECT_EQ(outcome.broken, "") << name;
        if (name.starts_with("ok-")) {
            ++ok;
            EXPECT_TRUE(outcome.accepted) << name << " should be read whole";
        } else if (name.starts_with("bad-")) {
            ++bad;
            EXPECT_FALSE(outcome.accepted) << name << " should be stopped";
        }
    }
    // An empty or misplaced corpus would make this test pass without replaying anything.
    EXPECT_GT(ok, 0) << PM_PROMO_CORPUS_DIR;
    EXPECT_GT(bad, 0) << PM_PROMO_CORPUS_DIR;
}

}  // namespace
}  // namespace pm::game
