/*
 * Holds a source tree to the order of its layers and to the link lists of its libraries.
 * ReadLibraries parses the lists; Check then gathers the sources, resolves each quoted include to
 * a file below the root and compares the two files' layers and libraries. While it does so it
 * records which libraries each one really uses, and a last pass over the link lists reports the
 * links that no include called for. Broken rules are collected as text in the Report, whereas an
 * unreadable list throws.
 */
#include "tests/layers/LayerCheck.h"

#include <algorithm>
#include <array>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string_view>

#include <fmt/format.h>

namespace pm::layers {

namespace {

namespace fs = std::filesystem;

// Bottom to top: each layer may include its own and the ones before it.
constexpr std::array<std::string_view, 4> kLayers = {"engine", "packages", "game", "app"};

// The index in kLayers serves as the height, so a higher rank may include a lower one. -1 marks a
// folder outside the layers and must be tested before ranks are compared.
int RankOf(std::string_view topFolder) {
    const auto it = std::find(kLayers.begin(), kLayers.end(), topFolder);
    return it == kLayers.end() ? -1 : static_cast<int>(it - kLayers.begin());
}

// Needs a rank of 0 or more, as it indexes kLayers. For rank 2 the list grows from "engine" to
// "engine, packages" to "engine, packages and game".
std::string Allowed(int rank) {
    std::string list(kLayers[0]);
    for (int i = 1; i <= rank; ++i) list += fmt::format("{}{}", i == rank ? " and " : ", ", kLayers[i]);
    return fmt::format("{} may include only {}", kLayers[rank], list);
}

// The path must not be empty, since its first element is read. Check tests the result of Resolve
// for that before it calls this.
std::string TopFolder(const fs::path& relative) { return relative.begin()->generic_string(); }

// The quoted name of an `#include "..."` line, if the line is one.
std::optional<std::string> QuotedInclude(std::string_view line) {
    size_t i = line.find_first_not_of(" \t");
    // The first character that is not blank must be the #, so an include commented out with // is
    // passed over.
    if (i == std::string_view::npos || line[i] != '#') return std::nullopt;
    i = line.find_first_not_of(" \t", i + 1);
    if (i == std::string_view::npos || line.substr(i, 7) != "include") return std::nullopt;
    i = line.find_first_not_of(" \t", i + 7);
    // An include in angle brackets ends here and is neither counted nor checked.
    if (i == std::string_view::npos || line[i] != '"') return std::nullopt;
    const size_t end = line.find('"', i + 1);
    if (end == std::string_view::npos) return std::nullopt;
    return std::string(line.substr(i + 1, end - i - 1));
}

bool IsSource(const fs::path& p) {
    const std::string ext = p.extension().string();
    return ext == ".h" || ext == ".hpp" || ext == ".cpp" || ext == ".cc" || ext == ".inl";
}

// Where the compiler finds a quoted include: beside the including file first, then from the source
// root (the one include folder of every target). Relative to the root; empty when it is no file.
fs::path Resolve(const fs::path& root, const fs::path& includer, const std::string& name) {
    for (const fs::path& base : {(root / includer).parent_path(), root}) {
        // Folding the ".." steps shows the real layer: "../../game/g/G.h" in engine/b becomes
        // game/g/G.h. A path that climbs out of the root still starts with ".." after
        // lexically_relative, and so gets rank -1.
        const fs::path candidate = (base / name).lexically_normal();
        if (fs::is_regular_file(candidate)) return candidate.lexically_relative(root);
    }
    return {};
}

}  // namespace

std::vector<Library> ReadLibraries(const fs::path& file) {
    std::ifstream in(file);
    if (!in) throw std::runtime_error(fmt::format("{}: cannot be read", file.string()));
    std::vector<Library> libraries;
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        std::istringstream words(line);
        Library library;
        // Blank lines are skipped but still counted, so the numbers in errors match the file.
        if (!(words >> library.name)) continue;
        if (!(words >> library.folder))
            throw std::runtime_error(fmt::format("{}:{}: \"{}\" has no folder", file.string(), number, library.name));
        for (std::string dep; words >> dep;) library.deps.push_back(dep);
        libraries.push_back(std::move(library));
    }
    return libraries;
}

Report Check(const fs::path& rootIn, const std::vector<Library>& libraries) {
    fs::path root = fs::absolute(rootIn).lexically_normal();
    // A root such as "." or "src/" normalises to a path with a trailing slash, whose last element
    // is empty. Dropping it gives one form of root for the relative paths below.
    if (!root.has_filename()) root = root.parent_path();

    // The pointers lead into the caller's vector, which must not change while Check runs. If two
    // libraries share a folder or a name, the later one wins.
    std::map<std::string, const Library*> byFolder, byName;
    for (const Library& l : libraries) {
        byFolder[l.folder] = &l;
        byName[l.name] = &l;
    }

    std::vector<fs::path> files;
    for (std::string_view layer : kLayers) {
        const fs::path dir = root / layer;
        // A tree without one of the layers is accepted.
        if (!fs::is_directory(dir)) continue;
        for (const auto& entry : fs::recursive_directory_iterator(dir))
            if (entry.is_regular_file() && IsSource(entry.path())) files.push_back(entry.path().lexically_relative(root));
    }
    // Directory iteration has no fixed order; sorting gives the same report on each run.
    std::sort(files.begin(), files.end());

    Report report;
    std::map<const Library*, std::set<const Library*>> used;  // what each library's sources include
    std::set<std::string> folderless;
    for (const fs::path& file : files) {
        ++report.files;
        // A library owns just the files directly in its folder. A file in engine/net/x belongs to
        // engine/net/x, not to engine/net.
        const std::string folder = file.parent_path().generic_string();
        const int rank = RankOf(TopFolder(file));
        const auto own = byFolder.find(folder);
        // The insert succeeds once per folder, so a folder without a library is reported for its
        // first file alone. Its includes are still checked against the layers.
        if (own == byFolder.end() && folderless.insert(folder).second)
            report.problems.push_back(fmt::format("{}: no library is built from {}", file.generic_string(), folder));

        std::ifstream in(root / file);
        std::string line;
        for (int number = 1; std::getline(in, line); ++number) {
            const std::optional<std::string> name = QuotedInclude(line);
            if (!name) continue;
            ++report.includes;
            const std::string where = fmt::format("{}:{}: includes \"{}\"", file.generic_string(), number, *name);
            const fs::path target = Resolve(root, file, *name);
            if (target.empty()) {
                report.problems.push_back(where + ", which is no file of the tree");
                continue;
            }
            const int targetRank = RankOf(TopFolder(target));
            if (targetRank < 0) {
                report.problems.push_back(fmt::format("{}, which is outside the layers: {}", where, Allowed(rank)));
                continue;
            }
            // Each failed check moves on to the next line, so one include gives at most one
            // problem, and an include that breaks the layers does not count as use of a library.
            if (targetRank > rank) {
                report.problems.push_back(fmt::format("{}: {}", where, Allowed(rank)));
                continue;
            }
            const std::string targetFolder = target.parent_path().generic_string();
            if (own == byFolder.end() || targetFolder == folder) continue;
            const auto theirs = byFolder.find(targetFolder);
            if (theirs == byFolder.end()) {
                report.problems.push_back(fmt::format("{} from {}, which no library builds", where, targetFolder));
                continue;
            }
            // Recorded before the link is checked, and as a set, because many files may include
            // the same library.
            used[own->second].insert(theirs->second);
            const std::vector<std::string>& deps = own->second->deps;
            if (std::find(deps.begin(), deps.end(), theirs->second->name) == deps.end())
                report.problems.push_back(fmt::format("{} of {}, which {} does not link", where, theirs->second->name,
                                                      own->second->name));
        }
    }

    for (const Library& l : libraries)
        for (const std::string& dep : l.deps) {
            const auto it = byName.find(dep);
            // Names that are not in the list, such as fmt::fmt, are left alone, since their
            // headers are not tracked here. For a library that includes nothing from others,
            // used[&l] creates an empty set, and each of its listed links is reported.
            if (it != byName.end() && !used[&l].contains(it->second))
                report.problems.push_back(
                    fmt::format("{} ({}) links {} but includes none of its headers", l.name, l.folder, dep));
        }
    return report;
}

}  // namespace pm::layers
