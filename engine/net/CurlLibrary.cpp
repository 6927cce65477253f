/*
 * Opens libcurl at run time, fills a table with its function pointers and starts the library. Load
 * stops at the first step that fails, leaving a message in Loaded and started false. LoadCurl runs
 * it once and answers from that stored result, which it keeps ownership of.
 */
#include "engine/net/CurlLibrary.h"

#include "engine/platform/Log.h"

#include <dlfcn.h>
#include <fmt/format.h>

#include <mutex>

namespace pm {
namespace {

// libcurl's ABI name since 7.16.
constexpr const char* kLibraryName = "libcurl.so.4";

struct Loaded {
    CurlLibrary functions;
    bool started = false;
    std::string problem;
};

Loaded Load() {
    Loaded loaded;
    // RTLD_NOW resolves the library's symbols here, so a missing one fails this call and not a
    // later request. The handle is not closed: the table's pointers need the library to stay
    // loaded.
    void* library = dlopen(kLibraryName, RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        loaded.problem = fmt::format("libcurl could not be loaded ({}); install libcurl4", dlerror());
        return loaded;
    }
    CurlLibrary& curl = loaded.functions;
#define PM_CURL_FIND(name)                                                                                   \
    curl.name = reinterpret_cast<decltype(curl.name)>(dlsym(library, "curl_" #name));                         \
    if (!curl.name) {                                                                                        \
        loaded.problem = fmt::format("{} lacks curl_" #name "; install libcurl 7.85 or newer", kLibraryName); \
        return loaded;                                                                                       \
    }
    // For global_init this looks up curl_global_init and casts it to the member's own type; a name
    // not found returns from Load itself.
    PM_CURL_FUNCTIONS(PM_CURL_FIND)
#undef PM_CURL_FIND
    // By now other threads run (audio, the GL driver's). curl 7.84 and later built "threadsafe", as
    // Debian's is, may start then, and none of those threads touches curl or its TLS libraries.
    if (const CURLcode failed = curl.global_init(CURL_GLOBAL_DEFAULT); failed != CURLE_OK) {
        loaded.problem = fmt::format("libcurl could not be started ({})", curl.easy_strerror(failed));
        return loaded;
    }
    if (!(curl.version_info(CURLVERSION_NOW)->features & CURL_VERSION_ASYNCHDNS)) {
        Log::Error("web requests: this libcurl looks up names synchronously, so a slow name server "
                   "stalls frames; install a libcurl built with the threaded resolver");
    }
    loaded.started = true;
    return loaded;
}

}  // namespace

const CurlLibrary* LoadCurl(std::string& problem) {
    static std::once_flag once;
    static Loaded loaded;
    std::call_once(once, [] { loaded = Load(); });
    // Overwritten on success too, with an empty string.
    problem = loaded.problem;
    return loaded.started ? &loaded.functions : nullptr;
}

}  // namespace pm
