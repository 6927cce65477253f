// pm_layer_check ROOT LIBRARIES: checks the includes of the source tree at ROOT against the layers
// and against the link lists in LIBRARIES (written by CMake). Exit 0 when all hold, 1 when one does
// not (each problem on its own line), 2 on a usage error.
#include <cstdio>
#include <exception>

#include <fmt/format.h>

#include "tests/layers/LayerCheck.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        fmt::print(stderr, "usage: {} ROOT LIBRARIES\n", argv[0]);
        return 2;
    }
    try {
        const auto libraries = pm::layers::ReadLibraries(argv[2]);
        if (libraries.empty()) {
            fmt::print(stderr, "{}: lists no library\n", argv[2]);
            return 2;
        }
        const pm::layers::Report report = pm::layers::Check(argv[1], libraries);
        if (report.files == 0) {
            fmt::print(stderr, "{}: holds no sources of the layers\n", argv[1]);
            return 2;
        }
        for (const std::string& problem : report.problems) fmt::print("{}\n", problem);
        fmt::print("{} includes in {} files of {} libraries: {} {}\n", report.includes, report.files, libraries.size(),
                   report.problems.size(), report.problems.size() == 1 ? "problem" : "problems");
        return report.problems.empty() ? 0 : 1;
    } catch (const std::exception& e) {
        fmt::print(stderr, "{}\n", e.what());
        return 2;
    }
}
