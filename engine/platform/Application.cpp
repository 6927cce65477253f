/*
 * Settles what the game needs from its machine at startup, and holds the few values that can
 * change while it runs. The free functions choose and test the data folder and read the memory
 * size; OptionsFrom turns settings into the options the constructor takes. Problems at startup
 * throw, since there is no earlier value to fall back on. Later calls log a refusal, return false
 * and leave the state as it was.
 */
#include "engine/platform/Application.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <system_error>

#include <fmt/format.h>

#include "engine/platform/Log.h"
#include "engine/platform/Settings.h"

namespace pm {
namespace {

// For log lines about addresses we refused: nothing an address carries may forge a line.
std::string Printable(std::string_view text) {
    std::string out;
    for (const char ch : text) {
        // Plain char may be signed, which would make the bytes of UTF-8 text negative and so below
        // 0x20. As unsigned they pass through unchanged, while a newline comes out as the four
        // characters \x0a.
        const auto c = static_cast<unsigned char>(ch);
        out += c < 0x20 || c == 0x7f ? fmt::format("\\x{:02x}", c) : std::string(1, ch);
    }
    return out;
}

}  // namespace

// The match is exact, case included; any other word gives an empty result, which the caller must
// check for.
std::optional<NetworkReachability> ParseNetworkReachability(std::string_view word) {
    if (word == "none") return NetworkReachability::None;
    if (word == "carrier") return NetworkReachability::Carrier;
    if (word == "lan") return NetworkReachability::LocalArea;
    return std::nullopt;
}

std::filesystem::path DefaultDataFolder() {
    // Only an absolute path counts, so an unset, empty or relative value falls through to HOME.
    // With HOME=/home/user the result is /home/user/.local/share/powdermud. Nothing is created
    // here.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg == '/') return std::filesystem::path(xdg) / "powdermud";
    if (const char* home = std::getenv("HOME"); home && *home == '/')
        return std::filesystem::path(home) / ".local" / "share" / "powdermud";
    throw DataFolderError("neither XDG_DATA_HOME nor HOME names a folder for the game's data; pass --data-dir FOLDER");
}

void PrepareDataFolder(const std::filesystem::path& folder) {
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    // A folder that already exists is no error. The second test catches something other than a
    // folder at that path, in which case ec may hold no message.
    if (ec || !std::filesystem::is_directory(folder)) {
        throw DataFolderError(fmt::format("cannot create the data folder {}: {}; pass --data-dir with a folder you can "
                                          "write",
                                          folder.string(), ec ? ec.message() : "a file of that name is in the way"));
    }
    // The process id keeps two running copies from using, and deleting, each other's probe file.
    const auto probe = folder / fmt::format(".write-check-{}", ::getpid());
    // Really writing a byte also finds a read-only mount or a full disk, which permission bits
    // would not show.
    const int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    const bool wrote = fd >= 0 && ::write(fd, "x", 1) == 1;
    // Saved at once, because close and unlink may overwrite errno before the message is built.
    const int err = errno;
    if (fd >= 0) ::close(fd);
    ::unlink(probe.c_str());
    if (!wrote) {
        throw DataFolderError(fmt::format("cannot write in the data folder {}: {}; pass --data-dir with a folder you "
                                          "can write",
                                          folder.string(), std::strerror(err)));
    }
}

// Looks for a line such as "MemTotal: 16384000 kB", which gives 16000 after whole-number division.
// Lines of another form are skipped, and a file that cannot be opened yields no lines, so it ends
// in the same error.
int ReadSystemMemoryMB(const std::filesystem::path& meminfo) {
    std::ifstream in(meminfo);
    for (std::string line; std::getline(in, line);) {
        std::istringstream fields(line);
        std::string name, unit;
        long long kilobytes = 0;
        if (fields >> name >> kilobytes >> unit && name == "MemTotal:" && unit == "kB" && kilobytes > 0)
            return static_cast<int>(kilobytes / 1024);
    }
    throw std::runtime_error(fmt::format("cannot read the memory size (MemTotal) from {}; set device.memory_mb in "
                                         "settings.toml or with --set",
                                         meminfo.string()));
}

Application::Options Application::OptionsFrom(const Settings& settings, std::filesystem::path dataFolder) {
    // The launcher and the meminfo path are not settings, so they keep the defaults of Options.
    Options options;
    options.dataFolder = std::move(dataFolder);
    options.memoryMB = static_cast<int>(settings.GetInt("device.memory_mb"));
    // The setting admits only the three words.
    options.network = *ParseNetworkReachability(settings.GetString("device.network"));
    options.targetFrameRate = static_cast<int>(settings.GetInt("app.target_frame_rate"));
    return options;
}

// A memory size above zero is taken as given and meminfo is not read; zero or less means measure
// it, which can throw.
Application::Application(Options options)
    : dataFolder_(std::move(options.dataFolder)),
      launcher_(std::move(options.launcher)),
      memoryMB_(options.memoryMB > 0 ? options.memoryMB : ReadSystemMemoryMB(options.meminfo)),
      network_(options.network),
      targetFrameRate_(options.targetFrameRate) {
    if (targetFrameRate_ < 1 || targetFrameRate_ > 1000)
        throw std::invalid_argument(fmt::format("target frame rate {} is outside 1..1000", targetFrameRate_));
}

bool Application::OpenURL(std::string_view url) {
    std::string why;
    const auto checked = CheckUrl(url, why);
    if (!checked) {
        // The refused address is still raw text from the caller, so it goes through Printable
        // before it reaches the log.
        Log::Error(fmt::format("OpenURL refused \"{}\": {}", Printable(url), why));
        return false;
    }
    // From here on only the address CheckUrl returned is used, handed over as an argument of its
    // own. True means that the launcher reported success.
    if (!launcher_({"xdg-open", *checked}, why)) {
        Log::Error(fmt::format("OpenURL could not open {}: {}", *checked, why));
        return false;
    }
    return true;
}

bool Application::SetTargetFrameRate(int framesPerSecond) {
    if (framesPerSecond < 1 || framesPerSecond > 1000) {
        Log::Error(fmt::format("target frame rate {} refused: it must be 1..1000; keeping {}", framesPerSecond,
                               targetFrameRate_));
        return false;
    }
    targetFrameRate_ = framesPerSecond;
    return true;
}

bool Application::SetQualityLevel(int level) {
    // The level is an index into kQualityPresets, so a level equal to its size is already out of
    // range. The size is cast to int to keep the comparison signed.
    if (level < 0 || level >= static_cast<int>(kQualityPresets.size())) {
        Log::Error(fmt::format("quality level {} refused: it must be 0..{}; keeping {} ({})", level,
                               kQualityPresets.size() - 1, qualityLevel_, Quality().name));
        return false;
    }
    qualityLevel_ = level;
    return true;
}

}  // namespace pm
