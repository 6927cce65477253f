#include "fuzz/net/NetFuzzChecks.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace pm {
namespace {

namespace fs = std::filesystem;

std::string Slurp(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Every committed fuzz input is replayed: none may break the checks. Inputs named "ok-..." must be
// accepted and "bad-..." refused; others (found by the fuzzer) may go either way.
template <typename Check>
void Replay(const char* folder, Check check) {
    const fs::path dir = fs::path(PM_NET_CORPUS_DIR) / folder;
    int ok = 0, bad = 0;
    for (const auto& entry : fs::directory_iterator(dir)) {
        const std::string name = entry.path().filename().string();
        const fuzz::Outcome outcome = check(Slurp(entry.path()));
        EXPECT_EQ(outcome.broken, "") << name;
        if (name.starts_with("ok-")) {
            ++ok;
            EXPECT_TRUE(outcome.accepted) << name << " should be accepted";
        } else if (name.starts_with("bad-")) {
            ++bad;
            EXPECT_FALSE(outcome.accepted) << name << " should be refused";
        }
    }
    // An empty or misplaced corpus would make this test pass without replaying anything.
    EXPECT_GT(ok, 0) << dir;
    EXPECT_GT(bad, 0) << dir;
}

TEST(NetFuzzCorpus, PicturesDecodeOrAreRefusedCleanly) {
    Replay("picture", [](const std::string& bytes) {
        return fuzz::CheckPicture({reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()});
    });
}

TEST(NetFuzzCorpus, JsonParsesOrIsRefusedCleanly) {
    Replay("json", [](const std::string& text) { return fuzz::CheckJson(text); });
}

}  // namespace
}  // namespace pm
