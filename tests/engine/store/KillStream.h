#pragma once
#include <string>

#include <fmt/format.h>

#include "engine/store/Store.h"

// A stream of related writes, one frame each, shared by the kill child that writes it and the test
// that checks what survived: every value is derived from "frame", so a half-landed frame shows.
namespace pm::killstream {

constexpr int kStartCoins = 1'000'000;
constexpr int kPrice = 7;
constexpr int kLocks = 16;

inline void WriteFrame(Store& store, int n) {
    store.SetInt("frame", n);
    store.SetInt("Coins", kStartCoins - kPrice * n);
    store.SetInt(fmt::format("lock{}", n % kLocks), n);
    store.SetFloat("distance", static_cast<float>(n) * 0.5f);
    store.SetString("last", fmt::format("frame {}", n));
    if (n % 3 == 0) {
        store.Delete("odd");
    } else {
        store.SetInt("odd", n);
    }
}

// The frame the store holds, or a description of the mix it holds instead (as a negative frame and
// `problem`).
inline int CheckedFrame(const Store& store, std::string& problem) {
    if (!store.Has("frame")) {
        if (store.Has("Coins") || store.Has("last") || store.Has("odd")) problem = "values without a frame";
        return 0;
    }
    const int f = store.GetInt("frame");
    auto fail = [&](std::string what) {
        problem = fmt::format("frame {}: {}", f, what);
        return -1;
    };
    if (store.GetInt("Coins", -1) != kStartCoins - kPrice * f) return fail(fmt::format("Coins {}", store.GetInt("Coins")));
    if (store.GetFloat("distance", -1.0f) != static_cast<float>(f) * 0.5f) return fail("distance");
    if (store.GetString("last") != fmt::format("frame {}", f)) return fail("last " + store.GetString("last"));
    if ((f % 3 == 0) == store.Has("odd")) return fail("odd present or missing");
    if (f % 3 != 0 && store.GetInt("odd") != f) return fail("odd holds another frame");
    for (int j = f; j > 0 && j > f - kLocks; --j)
        if (store.GetInt(fmt::format("lock{}", j % kLocks), -1) != j) return fail(fmt::format("lock of frame {}", j));
    return f;
}

}  // namespace pm::killstream
