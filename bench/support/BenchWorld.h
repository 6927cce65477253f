#pragma once
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/world/World.h"

namespace pm {
class Store;
}

namespace pm::bench {

// What a benchmark changes in the world it starts.
struct WorldSetup {
    game::Screen screen = game::Screen::Offscreen;  // None: the game logic alone, nothing drawn
    std::vector<std::string> settings;              // KEY=VALUE, over the benchmark's own
    std::function<void(Store&)> beforeServices;     // store writes before the game reads the store
};

// The game as the headless host starts it (game/world), drawing every frame offscreen at a phone's
// 1280x720 on the software renderer (unless the setup asks for no screen), in a fresh data folder that goes with it; analytics lines stay
// in memory and the logs stay off standard error.
class DrawnWorld {
public:
    explicit DrawnWorld(WorldSetup setup = {});
    ~DrawnWorld();
    DrawnWorld(const DrawnWorld&) = delete;
    DrawnWorld& operator=(const DrawnWorld&) = delete;

    game::World& Get() const { return *world_; }

private:
    std::filesystem::path folder_;
    std::unique_ptr<game::World> world_;
};

}  // namespace pm::bench
