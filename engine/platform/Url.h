#pragma once
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pm {

// Every byte outside A-Za-z0-9-._~ as %XX: for a part (a package name, a query value) put into a URL.
std::string PercentEncode(std::string_view text);

// A Java-style package name: "com.studio.game".
bool IsPackageName(std::string_view name);

// The URL to hand to the system, or nullopt with the reason in `why`. Only http://, https:// and
// market://details?id=PACKAGE addresses pass; the host must be a plain name, the package a package
// name; spaces, quotes and other bytes that have no place in a URL are percent-encoded, control
// characters are refused. The result never starts with '-', so no launcher can read it as an option.
std::optional<std::string> CheckUrl(std::string_view url, std::string& why);

// Starts a program with an argument array (never a shell). Returns false with the reason in `error`.
using Launcher = std::function<bool(const std::vector<std::string>& argv, std::string& error)>;
// posix_spawnp of argv[0]; the child is reaped in the background.
Launcher SpawnLauncher();

}  // namespace pm
