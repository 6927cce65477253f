// Writes the kill stream into a store until killed, or for a given number of frames, printing each
// frame number once its commit has returned ("run" says "open" first). "hold" opens the store and
// waits to be killed.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/platform/Log.h"
#include "tests/engine/store/KillStream.h"

namespace {

void Say(const std::string& text) {
    const std::string line = text + "\n";
    // One write per line: a pipe never splits it, so the parent never reads half a number.
    if (::write(STDOUT_FILENO, line.data(), line.size()) != static_cast<ssize_t>(line.size())) std::exit(3);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s DATA_FOLDER run|hold|frames N\n", argv[0]);
        return 2;
    }
    const std::string mode = argv[2];
    try {
        pm::Store store(argv[1]);
        if (mode == "hold") {
            Say("ready");
            for (;;) ::pause();
        }
        if (mode == "run") Say("open");
        const int frames = mode == "frames" && argc > 3 ? std::atoi(argv[3]) : -1;
        std::string problem;
        const int start = pm::killstream::CheckedFrame(store, problem);
        if (!problem.empty()) {
            std::fprintf(stderr, "store holds a mix: %s\n", problem.c_str());
            return 4;
        }
        for (int n = start + 1; frames < 0 || n <= start + frames; ++n) {
            pm::killstream::WriteFrame(store, n);
            if (!store.CommitFrame()) return 5;
            Say(std::to_string(n));
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
