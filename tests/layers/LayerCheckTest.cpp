/*
 * Builds small source trees on disk and runs the layer check over them. The Tree fixture starts
 * out correct; a test changes its files or libraries in memory and then calls Run, which writes
 * the files and checks them. As the starting tree gives no problems, whatever is reported comes
 * from the one change. The last test reads library lists from files of their own.
 */
#include "tests/layers/LayerCheck.h"

#include <fstream>
#include <map>
#include <string>

#include <gtest/gtest.h>

#include "tests/support/TempDir.h"

namespace pm::layers {
namespace {

// A tree of one library per layer (and two in the engine) whose includes and links all agree.
struct Tree {
    testing::TempDir dir;
    std::map<std::string, std::string> files = {
        {"engine/a/A.h", "#pragma once\n#include \"engine/b/B.h\"\n"},
        {"engine/a/A.cpp", "#include \"engine/a/A.h\"\n#include <vector>\n"},
        {"engine/b/B.h", "#pragma once\n// #include \"game/g/G.h\" is only a comment\n"},
        {"engine/c/C.h", "#pragma once\n"},
        {"packages/p/P.h", "#pragma once\n#  include \"engine/a/A.h\"\n"},
        {"game/g/G.h", "#pragma once\n#include \"P.h\"\n"},
        {"game/g/P.h", "#pragma once\n#include \"packages/p/P.h\"\n"},
        {"app/main.cpp", "#include \"game/g/G.h\"\n#include \"engine/c/C.h\"\n"},
        {"tests/support/Helper.h", "#pragma once\n"},
    };
    // Tests pick entries by position, so the order matters. fmt::fmt stands for a target outside
    // the list, which must not be reported as an unused link.
    std::vector<Library> libraries = {
        {"pm_a", "engine/a", {"pm_b", "fmt::fmt"}}, {"pm_b", "engine/b", {}}, {"pm_c", "engine/c", {}},
        {"pm_p", "packages/p", {"pm_a"}},         {"pm_g", "game/g", {"pm_p"}}, {"pm_app", "app", {"pm_g", "pm_c"}},
    };

    Report Run() {
        for (const auto& [name, text] : files) {
            std::filesystem::create_directories((dir / name).parent_path());
            // The stream is a temporary that closes at the end of the statement, so the text is on
            // disk before Check reads it.
            std::ofstream(dir / name) << text;
        }
        return Check(dir.Path(), libraries);
    }
};

TEST(LayerCheck, ATreeWhoseIncludesKeepTheLayersAndMatchTheLinksPasses) {
    Tree tree;
    const Report report = tree.Run();
    // The message is evaluated only on failure, so front() is not called on an empty list.
    EXPECT_TRUE(report.problems.empty()) << report.problems.front();
    // Nine files are written, but the one under tests/ is outside the layers. Of the includes, the
    // commented one and <vector> do not count, and main.cpp adds two.
    EXPECT_EQ(report.files, 8);
    EXPECT_EQ(report.includes, 7);
}

TEST(LayerCheck, EachBrokenRuleIsNamedWithItsFileAndLine) {
    const struct {
        const char* file;
        const char* line;
        const char* problem;
    } cases[] = {
        {"engine/b/B.h", "#include \"packages/p/P.h\"", "engine/b/B.h:3: includes \"packages/p/P.h\": engine may include only engine"},
        {"engine/b/B.h", "#include \"../../game/g/G.h\"", "engine/b/B.h:3: includes \"../../game/g/G.h\": engine may include only engine"},
        {"packages/p/P.h", "#include \"game/g/G.h\"", "packages/p/P.h:3: includes \"game/g/G.h\": packages may include only engine and packages"},
        {"game/g/G.h", "#include \"app/main.cpp\"", "game/g/G.h:3: includes \"app/main.cpp\": game may include only engine, packages and game"},
        {"app/main.cpp", "#include \"tests/support/Helper.h\"",
         "app/main.cpp:3: includes \"tests/support/Helper.h\", which is outside the layers: app may include only engine, packages, game and app"},
        {"engine/a/A.cpp", "#include \"engine/c/C.h\"", "engine/a/A.cpp:3: includes \"engine/c/C.h\" of pm_c, which pm_a does not link"},
        {"engine/a/A.cpp", "#include \"engine/a/Missing.h\"", "engine/a/A.cpp:3: includes \"engine/a/Missing.h\", which is no file of the tree"},
        {"engine/d/D.h", "#pragma once", "engine/d/D.h: no library is built from engine/d"},
    };
    for (const auto& c : cases) {
        Tree tree;
        // Appends to a file of the tree, or creates it when the name is new, as with engine/d/D.h.
        tree.files[c.file] += std::string(c.line) + "\n";
        const Report report = tree.Run();
        // Exactly one problem shows that a broken rule does not set off others, and the assert
        // protects the index below.
        ASSERT_EQ(report.problems.size(), 1u) << c.line;
        EXPECT_EQ(report.problems[0], c.problem);
    }
}

TEST(LayerCheck, ALinkThatNoIncludeNeedsIsNamed) {
    Tree tree;
    // Entry 3 is pm_p. Its layer may use the engine, so the link is at fault only because P.h
    // includes nothing from engine/c.
    tree.libraries[3].deps.push_back("pm_c");
    const Report report = tree.Run();
    ASSERT_EQ(report.problems.size(), 1u);
    EXPECT_EQ(report.problems[0], "pm_p (packages/p) links pm_c but includes none of its headers");
}

TEST(LayerCheck, ALibraryListThatCannotBeReadNamesTheFileAndLine) {
    testing::TempDir dir;
    std::ofstream(dir / "libraries.txt") << "pm_a engine/a pm_b\n\npm_b\n";
    try {
        ReadLibraries(dir / "libraries.txt");
        FAIL() << "a line without a folder was read";
    } catch (const std::runtime_error& e) {
        EXPECT_EQ(std::string(e.what()), (dir / "libraries.txt").string() + ":3: \"pm_b\" has no folder");
    }
    std::ofstream(dir / "good.txt") << "pm_a engine/a pm_b fmt::fmt\npm_b engine/b\n";
    const std::vector<Library> libraries = ReadLibraries(dir / "good.txt");
    ASSERT_EQ(libraries.size(), 2u);
    // Dependencies keep their order, and targets outside the list stay in it.
    EXPECT_EQ(libraries[0].deps, (std::vector<std::string>{"pm_b", "fmt::fmt"}));
    EXPECT_EQ(libraries[1].folder, "engine/b");
}

}  // namespace
}  // namespace pm::layers
