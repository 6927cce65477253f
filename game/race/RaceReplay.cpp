/*
 * Turns a RaceReplay into text and back. WriteReplay emits tagged header lines, then the counted
 * frames and checks, then a checksum of all the text before it. ReadReplay first settles that the
 * text is a replay, is whole and matches its checksum, and only then walks it with Lines, one line
 * at a time in the order written, with format and build ahead of the race itself. A change to a
 * line must be made in both functions. Each rejection is a ReplayError, and those raised through
 * Lines name the line.
 */
#include "game/race/RaceReplay.h"

#include <bit>
#include <charconv>
#include <cmath>
#include <limits>

#include <fmt/format.h>

namespace pm::game {
namespace {

constexpr std::string_view kMagic = "powdermud replay ";
constexpr int kFormat = 1;
constexpr std::string_view kChecksumTag = "checksum ";
constexpr float kMaxTimeScale = 100;  // far past any the game sets

// A replay's lines one by one, each error naming its line.
class Lines {
public:
    // Keeps only a view: the text must outlive this object and the words it hands out.
    explicit Lines(std::string_view text) : text_(text) {}

    // The next line, which must start with `tag` (and a space, where the tag has one); its rest.
    std::string_view Next(std::string_view tag) {
        std::string_view line = Take();
        if (line.substr(0, tag.size()) != tag) Fail(fmt::format("\"{}\" is expected", tag));
        return line.substr(tag.size());
    }
    // The next line's words, `count` of them.
    std::vector<std::string_view> Words(std::string_view tag, size_t count) {
        std::string_view rest = Next(tag);
        std::vector<std::string_view> words;
        // Each single space ends a word, so two in a row make an empty word: "5  7" counts as
        // three values and fails a count of two.
        while (!rest.empty()) {
            const size_t space = rest.find(' ');
            words.push_back(rest.substr(0, space));
            rest = space == std::string_view::npos ? std::string_view() : rest.substr(space + 1);
        }
        if (words.size() != count) Fail(fmt::format("{} values are expected", count));
        return words;
    }
    bool AtEnd() const { return at_ >= text_.size(); }
    // Nothing but the checksum line may follow.
    void End() {
        if (AtEnd()) return;
        // Take has not counted the surplus line yet, so it is counted here for the error to name
        // it.
        ++line_;
        Fail("the checksum line is expected");
    }

    // The whole word must be a number in range, so "12x" fails on its unread tail. The value is
    // parsed in Int itself, so for a std::uint8_t "300" is an overflow error and does not wrap to
    // 44.
    template <typename Int>
    Int Number(std::string_view word, Int low, Int high, const char* what, int base = 10) const {
        Int n{};
        const auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), n, base);
        if (word.empty() || ec != std::errc() || end != word.data() + word.size() || n < low || n > high)
            Fail(fmt::format("{} from {} to {} is expected, not \"{}\"", what, low, high, word));
        return n;
    }
    double Real(std::string_view word, double low, double high, const char* what) const {
        double x = NAN;
        const auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), x);
        // std::from_chars accepts "nan", and a NaN fails both comparisons; negating the range test
        // turns it away, where x < low || x > high would let it in.
        if (word.empty() || ec != std::errc() || end != word.data() + word.size() || !(x >= low && x <= high))
            Fail(fmt::format("{} from {} to {} is expected, not \"{}\"", what, low, high, word));
        return x;
    }
    // Parsed straight to float: fmt writes the shortest text that reads back as the same float, so
    // a playback gets the exact scale recorded.
    float Scale(std::string_view word) const {
        float x = NAN;
        const auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), x);
        if (word.empty() || ec != std::errc() || end != word.data() + word.size() || !(x >= 0 && x <= kMaxTimeScale))
            Fail(fmt::format("a time scale from 0 to {} is expected, not \"{}\"", kMaxTimeScale, word));
        return x;
    }
    [[noreturn]] void Fail(const std::string& what) const {
        throw ReplayError(fmt::format("line {}: {}", line_, what));
    }

private:
    std::string_view Take() {
        if (AtEnd()) {
            ++line_;
            Fail("the replay ends early");
        }
        const size_t end = text_.find('\n', at_);
        // Relies on the text ending in a newline, which the content ReadReplay passes does.
        // Without one, end would be npos and end + 1 would wrap to 0, starting the text over.
        const std::string_view line = text_.substr(at_, end - at_);
        at_ = end + 1;
        ++line_;
        return line;
    }

    std::string_view text_;
    size_t at_ = 0;
    int line_ = 0;
};

std::uint64_t Fnv1a(std::string_view text) {
    std::uint64_t hash = 0xcbf29ce484222325ull;
    for (const char c : text) {
        // The cast keeps bytes from 0x80 up from being sign-extended where char is signed, so the
        // hash is the same on every platform.
        hash ^= static_cast<unsigned char>(c);
        hash *= 0x100000001b3ull;
    }
    return hash;
}

}  // namespace

// Padded to 16 digits, the fixed width ReadReplay counts on when it measures the checksum line.
std::string ReplayContentChecksum(std::string_view content) { return fmt::format("{:016x}", Fnv1a(content)); }

std::string WriteReplay(const RaceReplay& r) {
    std::string out = fmt::format("{}{}\n", kMagic, kFormat);
    out += fmt::format("build {}\n", r.build);
    out += fmt::format("race {} {} {} {}\n", r.mode, r.level, r.bike, r.seed);
    out += r.laps ? fmt::format("laps {}\n", *r.laps) : "laps level\n";
    out += r.autopilotSkill ? fmt::format("autopilot {}\n", *r.autopilotSkill) : "autopilot off\n";
    out += fmt::format("quality {}\ntutorial {}\n", r.quality, r.tutorial ? 1 : 0);
    // The remainder is written as the bits of its double, so 0.5 becomes 3fe0000000000000 and
    // comes back exactly.
    out += fmt::format("clock {} {} {} {:016x}\n", r.start.realNow, r.start.gameNow, r.start.fixedAccumulator,
                       std::bit_cast<std::uint64_t>(r.start.gameRemainder));
    out += fmt::format("frames {}\n", r.frames.size());
    for (const ReplayFrame& f : r.frames)
        out += fmt::format("{} {} {} {}\n", f.realMicros, f.held, f.pressed, f.timeScale);
    out += fmt::format("checks {}\n", r.checks.size());
    for (const ReplayCheck& c : r.checks) out += fmt::format("{} {:016x}\n", c.frame, c.checksum);
    // The checksum is taken before this line is appended, so it covers all lines above with their
    // newlines.
    out += fmt::format("{}{}\n", kChecksumTag, ReplayContentChecksum(out));
    return out;
}

RaceReplay ReadReplay(std::string_view text, std::string_view build) {
    // Text that passes is at least as long as kMagic, so text.back() below has a character to
    // read.
    if (text.substr(0, kMagic.size()) != kMagic) throw ReplayError("this is not a Powder & Mud replay");
    // The checksum line is the last: without it whole, the file was cut short.
    const size_t lastLine = text.size() < 2 ? std::string_view::npos : text.rfind('\n', text.size() - 2);
    const std::string_view checksumLine = lastLine == std::string_view::npos ? std::string_view() : text.substr(lastLine + 1);
    // The line must be exactly 9 + 16 + 1 = 26 characters: the tag, the digits and the newline.
    if (text.back() != '\n' || checksumLine.substr(0, kChecksumTag.size()) != kChecksumTag ||
        checksumLine.size() != kChecksumTag.size() + 16 + 1)
        throw ReplayError("the replay is truncated: its checksum line at the end is missing");
    const std::string_view content = text.substr(0, lastLine + 1);
    if (checksumLine.substr(kChecksumTag.size(), 16) != ReplayContentChecksum(content))
        throw ReplayError("the replay was edited or damaged: its content does not match its checksum");

    Lines lines(content);
    RaceReplay r;
    const int format = lines.Number(lines.Next(kMagic), 1, std::numeric_limits<int>::max(), "a format version");
    if (format != kFormat)
        throw ReplayError(fmt::format("the replay has format {}; this build reads format {}", format, kFormat));
    r.build = lines.Next("build ");
    if (r.build != build)
        throw ReplayError(fmt::format("the replay was recorded by build {}; this is build {}, and a replay plays "
                                      "back only on the build that recorded it",
                                      r.build, build));
    const auto race = lines.Words("race ", 4);
    if (race[0] != "dirt" && race[0] != "snow") lines.Fail(fmt::format("dirt or snow is expected, not \"{}\"", race[0]));
    r.mode = race[0];
    r.level = lines.Number(race[1], 1, 12, "a level");
    r.bike = lines.Number(race[2], 1, 4, "a bike");
    r.seed = lines.Number(race[3], std::uint64_t{0}, std::numeric_limits<std::uint64_t>::max(), "a seed");
    // The word "level" leaves laps empty, which is how WriteReplay puts down a race without a lap
    // count of its own.
    if (const std::string_view laps = lines.Next("laps "); laps != "level") r.laps = lines.Number(laps, 1, 99, "a lap count");
    if (const std::string_view skill = lines.Next("autopilot "); skill != "off")
        r.autopilotSkill = lines.Real(skill, 0, 1, "an autopilot skill");
    r.quality = lines.Number(lines.Next("quality "), 0, 5, "a quality level");
    r.tutorial = lines.Number(lines.Next("tutorial "), 0, 1, "a tutorial flag") == 1;
    const auto clock = lines.Words("clock ", 4);
    constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
    r.start.realNow = lines.Number(clock[0], int64_t{0}, kMax, "a real time");
    r.start.gameNow = lines.Number(clock[1], int64_t{0}, kMax, "a game time");
    r.start.fixedAccumulator = lines.Number(clock[2], int64_t{0}, kMax, "a fixed-step phase");
    r.start.gameRemainder = std::bit_cast<double>(
        lines.Number(clock[3], std::uint64_t{0}, std::numeric_limits<std::uint64_t>::max(), "a remainder", 16));
    // Any 64 bits pass the parse above, NaN and infinities among them, so the double is checked
    // for its range here.
    if (!(r.start.gameRemainder >= 0 && r.start.gameRemainder < 1)) lines.Fail("a remainder from 0 to 1 is expected");

    // No memory is set aside for the count, so one that is too large fails at the first line that
    // is not a frame.
    const int64_t frames = lines.Number(lines.Next("frames "), int64_t{0}, kMax, "a frame count");
    for (int64_t i = 0; i < frames; ++i) {
        const auto f = lines.Words("", 4);
        r.frames.push_back({.realMicros = lines.Number(f[0], int64_t{0}, Time::kMaxFrameMicros, "a frame time"),
                            .held = lines.Number(f[1], std::uint8_t{0}, std::uint8_t{15}, "a set of buttons"),
                            .pressed = lines.Number(f[2], std::uint8_t{0}, std::uint8_t{3}, "a set of presses"),
                            .timeScale = lines.Scale(f[3])});
    }
    // Frame numbers below must rise, so there can be no more checks than frames; with no frames
    // the loop is skipped and frames - 1 is not used.
    const int64_t checks = lines.Number(lines.Next("checks "), int64_t{0}, frames, "a check count");
    for (int64_t i = 0; i < checks; ++i) {
        const auto c = lines.Words("", 2);
        // Each check must come after the one before: with 120 frames and a check at 59, the next
        // may be at 60 to 119. A playback walks the checks forward only, so one out of order would
        // hold up those after it.
        const int64_t after = r.checks.empty() ? 0 : r.checks.back().frame + 1;
        r.checks.push_back({.frame = lines.Number(c[0], after, frames - 1, "a frame"),
                            .checksum = lines.Number(c[1], std::uint64_t{0},
                                                     std::numeric_limits<std::uint64_t>::max(), "a checksum", 16)});
    }
    lines.End();
    return r;
}

}  // namespace pm::game
