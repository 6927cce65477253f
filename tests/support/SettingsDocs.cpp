/*
 * Compares the table in the settings documentation, cut out between two markers, with the one the
 * settings render, and reports the fresh table on a mismatch.
 */
#include "tests/support/SettingsDocs.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/platform/Settings.h"

namespace pm::testing {

::testing::AssertionResult DocumentedTableMatches(const Settings& settings, std::string_view section) {
    const auto file = std::filesystem::path(PM_SOURCE_DIR) / "docs" / "settings.md";
    std::ifstream in(file);
    // A file that cannot be opened reads as empty text and so fails below as lacking its markers.
    const std::string docs{std::istreambuf_iterator<char>(in), {}};
    const std::string begin = "<!-- " + std::string(section) + " keys: begin -->\n";
    const std::string end = "<!-- " + std::string(section) + " keys: end -->";
    const auto from = docs.find(begin);
    const auto to = docs.find(end);
    if (from == std::string::npos || to == std::string::npos || to < from)
        return ::testing::AssertionFailure() << file.string() << " lacks the markers " << begin << " and " << end;
    const std::string table = settings.RenderTable();
    // The begin marker includes its line break and the end marker does not, so the rendered table
    // must match up to its own last line break.
    if (docs.substr(from + begin.size(), to - from - begin.size()) != table)
        return ::testing::AssertionFailure() << "paste this table between the " << section << " markers of "
                                             << file.string() << ":\n"
                                             << table;
    return ::testing::AssertionSuccess();
}

}  // namespace pm::testing
