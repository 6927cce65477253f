#pragma once
#include <cstdint>

namespace pm {
class Store;
}

namespace pm::game {

// The store the game's static helpers (_PlayerPrefs, GameManager's users) read and write: the
// engine's, bound once at start-up. Using it unbound is a programming mistake and stops the game
// with a message saying so.
void BindPrefs(Store* store);
Store& Prefs();

// a + b held in a 32-bit integer: a sum past the range stops at its end instead of wrapping.
int32_t SaturatingAdd(int32_t a, int64_t b);

}  // namespace pm::game
