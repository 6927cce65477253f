#pragma once
#include <filesystem>
#include <string>
#include <vector>

// The check that keeps the layers honest: engine <- packages <- game <- app. Engine code includes
// only engine headers, packages include engine and packages, game code includes engine, packages and
// game, the app anything of the layers; and each folder library links exactly the libraries whose
// headers it includes.
namespace pm::layers {

struct Library {
    std::string name;
    std::string folder;  // from the source root, e.g. "engine/net"
    std::vector<std::string> deps;  // its link list as CMake holds it, other targets included
};

// Reads the list CMake writes: one library a line, "NAME FOLDER DEP...". Throws std::runtime_error
// naming the file (and the line) when it cannot be read.
std::vector<Library> ReadLibraries(const std::filesystem::path& file);

struct Report {
    std::vector<std::string> problems;  // "FILE:LINE: what is wrong", then the links no include needs
    int files = 0;
    int includes = 0;
};

// Reads every `#include "..."` of the sources under engine/, packages/, game/ and app/ of `root`.
Report Check(const std::filesystem::path& root, const std::vector<Library>& libraries);

}  // namespace pm::layers
