#pragma once
#include <array>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "engine/platform/Url.h"

namespace pm {

class Settings;

enum class NetworkReachability { None, Carrier, LocalArea };
// "none", "carrier", "lan": the words of the settings file and of scripts.
std::optional<NetworkReachability> ParseNetworkReachability(std::string_view word);

enum class ScreenOrientation { Landscape, Portrait };

// What the renderer reads for one quality level.
struct QualityPreset {
    std::string_view name;
    int pixelLights;        // per-pixel lights per object
    int shadowMapSize;      // 0: no shadows
    float shadowDistance;   // metres
    int msaaSamples;        // 1: no multisampling
    int anisotropy;         // texture filtering, 1: off
    float lodBias;          // mesh detail distance scale
    float renderScale;      // of the screen's resolution
    bool softParticles;
};

inline constexpr std::array<QualityPreset, 6> kQualityPresets{{
    {"Very Low", 0, 0, 0.0f, 1, 1, 0.3f, 0.6f, false},
    {"Low", 0, 0, 0.0f, 1, 1, 0.4f, 0.75f, false},
    {"Medium", 1, 512, 20.0f, 1, 2, 0.7f, 0.85f, false},
    {"High", 2, 1024, 40.0f, 2, 4, 1.0f, 1.0f, true},
    {"Very High", 3, 2048, 70.0f, 4, 8, 1.5f, 1.0f, true},
    {"Ultra", 4, 4096, 150.0f, 8, 16, 2.0f, 1.0f, true},
}};

// A data folder that cannot be made or written; the message names it and the way out.
class DataFolderError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// $XDG_DATA_HOME/powdermud, else ~/.local/share/powdermud.
std::filesystem::path DefaultDataFolder();
// Creates the folder if need be and checks that a file can be written in it.
void PrepareDataFolder(const std::filesystem::path& folder);

// MemTotal of a /proc/meminfo-format file, in MB. Throws std::runtime_error naming the file.
int ReadSystemMemoryMB(const std::filesystem::path& meminfo = "/proc/meminfo");

// The application facilities the game reaches through the engine. Every fact (memory, network, ...)
// can be set, so that tests and scripts play any device.
class Application {
public:
    struct Options {
        std::filesystem::path dataFolder;  // prepared by the caller (PrepareDataFolder)
        Launcher launcher = SpawnLauncher();
        int memoryMB = 0;  // 0: read from `meminfo`
        std::filesystem::path meminfo = "/proc/meminfo";
        NetworkReachability network = NetworkReachability::LocalArea;
        int targetFrameRate = 60;
    };
    // The options the engine's settings ask for ("device.*", "app.*").
    static Options OptionsFrom(const Settings& settings, std::filesystem::path dataFolder);

    explicit Application(Options options);

    void Quit() { quitRequested_ = true; }
    bool QuitRequested() const { return quitRequested_; }

    // Opens an http, https or market address with the system's handler (see CheckUrl). A refused or
    // failed address writes an error line and returns false.
    bool OpenURL(std::string_view url);

    NetworkReachability InternetReachability() const { return network_; }
    void SetInternetReachability(NetworkReachability network) { network_ = network; }

    const std::filesystem::path& PersistentDataPath() const { return dataFolder_; }

    int TargetFrameRate() const { return targetFrameRate_; }
    // 1..1000; anything else is refused with an error line.
    bool SetTargetFrameRate(int framesPerSecond);

    ScreenOrientation Orientation() const { return orientation_; }
    void SetOrientation(ScreenOrientation orientation) { orientation_ = orientation; }

    // While set, the screen never dims or locks.
    bool NeverSleep() const { return neverSleep_; }
    void SetNeverSleep(bool on) { neverSleep_ = on; }

    int QualityLevel() const { return qualityLevel_; }
    const QualityPreset& Quality() const { return kQualityPresets[static_cast<std::size_t>(qualityLevel_)]; }
    // 0..5; anything else is refused with an error line and the level stays.
    bool SetQualityLevel(int level);

    // The mouse cursor is shown over the window (a drag may hide it while it holds an object).
    bool CursorVisible() const { return cursorVisible_; }
    void SetCursorVisible(bool visible) { cursorVisible_ = visible; }

    int SystemMemoryMB() const { return memoryMB_; }
    void SetSystemMemoryMB(int megabytes) { memoryMB_ = megabytes; }

private:
    std::filesystem::path dataFolder_;
    Launcher launcher_;
    int memoryMB_;
    NetworkReachability network_;
    int targetFrameRate_ = 60;
    ScreenOrientation orientation_ = ScreenOrientation::Landscape;
    bool neverSleep_ = false;
    bool cursorVisible_ = true;
    int qualityLevel_ = 3;
    bool quitRequested_ = false;
};

}  // namespace pm
