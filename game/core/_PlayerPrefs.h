#pragma once
#include <cstdint>

namespace pm::game {

// The current flow's only way to the store: one typed getter and setter per key. Getters read the
// key as an integer with the default 0.
class _PlayerPrefs {
public:
    _PlayerPrefs() = delete;

    static int GetLevelNumber();
    static void SetLevelNumber(int x);
    static int GetCurrentLevelNumber();
    static void SetCurrentLevelNumber(int x);
    static int GetLevelNumberSnow();
    static void SetLevelNumberSnow(int x);
    static int GetCurrentLevelNumberSnow();
    static void SetCurrentLevelNumberSnow(int x);
    static int GetCoins();
    static void SetCoins(int x);
    // GetCoins() + n, written back; a sum past the 32-bit range saturates.
    static void AddCoins(int64_t n);
    static int GetCar1();
    static void SetCar1(int x);
    static int GetCar2();
    static void SetCar2(int x);
    static int GetCar3();
    static void SetCar3(int x);
    static int GetCar4();
    static void SetCar4(int x);
    static int GetVibration();
    static void SetVibration(int x);
    static int GetSound();
    static void SetSound(int x);
    static int GetMusic();
    static void SetMusic(int x);
    static int GetRateUs();
    static void SetRateUs(int x);
    static void SetPolicy(int x);
    static int GetTutorial();
    static void SetTutorial(int x);
    static int GetQualityOnce();
    static void SetQualityOnce(int x);
    static int GetQuality();
    static void SetQuality(int x);
};

}  // namespace pm::game
