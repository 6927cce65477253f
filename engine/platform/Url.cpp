/*
 * Vets a URL, rebuilds it in encoded form, and supplies the function that starts an external
 * program. CheckUrl takes the address apart: the host or package name must match a strict pattern
 * and is copied unchanged, while whatever follows it goes through EncodeTail. PercentEncode is the
 * stricter encoder, since it also encodes delimiters and '%', so it fits a single part and would
 * break a whole URL. CheckUrl starts nothing itself and shares no state with the launcher.
 */
#include "engine/platform/Url.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cctype>
#include <cstring>
#include <regex>
#include <thread>

#include <fmt/format.h>

extern char** environ;

namespace pm {
namespace {

bool IsUnreserved(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
           c == '_' || c == '~';
}

// The cast matters: isxdigit is undefined for negative values, which a plain char can hold for
// bytes from 0x80 up.
bool IsHex(char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; }

void AppendEncoded(std::string& out, unsigned char c) { out += fmt::format("%{:02X}", c); }

// Path, query and fragment: the delimiters stay (they give the URL its structure), so does a valid
// %XX; the rest is encoded. Quotes are encoded too, though RFC 3986 allows the single one.
std::string EncodeTail(std::string_view tail) {
    static constexpr std::string_view kKept = ":/?#[]@!$&()*+,;=";
    std::string out;
    for (std::size_t i = 0; i < tail.size(); ++i) {
        const auto c = static_cast<unsigned char>(tail[i]);
        // Only the '%' is decided here; its two digits pass as unreserved on the next turns. "a
        // b%20%zz" becomes "a%20b%20%25zz": the valid escape is not encoded twice, the broken one
        // is.
        const bool validEscape = c == '%' && i + 2 < tail.size() && IsHex(tail[i + 1]) && IsHex(tail[i + 2]);
        if (IsUnreserved(c) || kKept.find(static_cast<char>(c)) != std::string_view::npos || validEscape) {
            out += static_cast<char>(c);
        } else {
            AppendEncoded(out, c);
        }
    }
    return out;
}

bool IsHostName(std::string_view host) {
    // Dot-separated labels that neither start nor end with '-', then an optional port of one to
    // five digits. "localhost:8080" passes; an empty host, "user@host" and a bracketed IPv6
    // address do not.
    static const std::regex kHost(R"(^[A-Za-z0-9]([A-Za-z0-9-]*[A-Za-z0-9])?(\.[A-Za-z0-9]([A-Za-z0-9-]*[A-Za-z0-9])?)*(:[0-9]{1,5})?$)");
    return std::regex_match(host.begin(), host.end(), kHost);
}

}  // namespace

std::string PercentEncode(std::string_view text) {
    std::string out;
    for (const char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        if (IsUnreserved(c)) {
            out += ch;
        } else {
            AppendEncoded(out, c);
        }
    }
    return out;
}

bool IsPackageName(std::string_view name) {
    static const std::regex kPackage(R"(^[A-Za-z][A-Za-z0-9_]*(\.[A-Za-z][A-Za-z0-9_]*)+$)");
    return std::regex_match(name.begin(), name.end(), kPackage);
}

std::optional<std::string> CheckUrl(std::string_view url, std::string& why) {
    for (const char ch : url) {
        // Unsigned, or UTF-8 bytes from 0x80 up could turn negative and be refused as control
        // characters.
        const auto c = static_cast<unsigned char>(ch);
        if (c < 0x20 || c == 0x7f) {
            why = "it holds a control character";
            return std::nullopt;
        }
    }
    const auto schemeEnd = url.find("://");
    const std::string_view scheme = schemeEnd == std::string_view::npos ? std::string_view{} : url.substr(0, schemeEnd);
    const std::string_view rest = schemeEnd == std::string_view::npos ? std::string_view{} : url.substr(schemeEnd + 3);
    if (scheme == "http" || scheme == "https") {
        const std::string_view host = rest.substr(0, rest.find_first_of("/?#"));
        if (!IsHostName(host)) {
            why = fmt::format("\"{}\" is not a plain host name", host);
            return std::nullopt;
        }
        // The tail starts right where the host ended, so its '/', '?' or '#' is kept.
        return fmt::format("{}://{}{}", scheme, host, EncodeTail(rest.substr(host.size())));
    }
    if (scheme == "market") {
        constexpr std::string_view kDetails = "details?id=";
        if (!rest.starts_with(kDetails)) {
            why = "a market address must read market://details?id=PACKAGE";
            return std::nullopt;
        }
        const std::string_view query = rest.substr(kDetails.size());
        // Further parameters may follow the package: in "com.studio.game&ref=a b" the name ends at
        // '&' and the rest becomes "&ref=a%20b".
        const std::string_view package = query.substr(0, query.find('&'));
        if (!IsPackageName(package)) {
            why = fmt::format("\"{}\" is not a package name", package);
            return std::nullopt;
        }
        return fmt::format("market://{}{}{}", kDetails, package, EncodeTail(query.substr(package.size())));
    }
    why = "only http://, https:// and market:// addresses are opened";
    return std::nullopt;
}

Launcher SpawnLauncher() {
    return [](const std::vector<std::string>& args, std::string& error) {
        // These pointers borrow from `args`, which outlives the spawn call; the array must end in
        // a null pointer.
        std::vector<char*> argv;
        for (const auto& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
        argv.push_back(nullptr);
        pid_t pid = 0;
        const int rc = ::posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ);
        if (rc != 0) {
            // posix_spawnp returns the error number itself, so the text comes from rc and not from
            // errno.
            error = fmt::format("cannot start {}: {}", args.front(), std::strerror(rc));
            return false;
        }
        // xdg-open hands the address over and ends; reap it without holding up the frame.
        std::thread([pid] { ::waitpid(pid, nullptr, 0); }).detach();
        return true;
    };
}

}  // namespace pm
