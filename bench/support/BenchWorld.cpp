/*
 * Starts a game world for a benchmark in a new temporary folder and removes the folder once the
 * world is gone.
 */
#include "bench/support/BenchWorld.h"

#include <cstdlib>
#include <string>

#include "engine/platform/Log.h"
#include "packages/analytics/EventSink.h"

namespace pm::bench {

DrawnWorld::DrawnWorld(WorldSetup setup) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    Log::SetStderr(false);
    // A string of its own, because mkdtemp writes the folder's name over the X's.
    std::string pattern = (std::filesystem::temp_directory_path() / "pm-bench-XXXXXX").string();
    folder_ = mkdtemp(pattern.data());
    game::WorldOptions options;
    options.dataFolder = folder_;
    options.screen = setup.screen;
    options.settings = {"window.width=1280", "window.height=720", "device.memory_mb=4096"};
    options.settings.insert(options.settings.end(), setup.settings.begin(), setup.settings.end());
    options.beforeServices = std::move(setup.beforeServices);
    options.analytics = std::make_unique<analytics::MemorySink>();
    world_ = std::make_unique<game::World>(std::move(options));
}

DrawnWorld::~DrawnWorld() {
    // Goes first, so the world is closed before its files are deleted.
    world_.reset();
    std::filesystem::remove_all(folder_);
}

}  // namespace pm::bench
