/*
 * Turns each typed accessor into one integer read or write in the store, through the two helpers
 * Get and Set. Values pass through as given: there is no range check and no copy kept here, so a
 * getter asks the store on each call. AddCoins is the exception that computes, built from the coin
 * getter and setter.
 */
#include "game/core/_PlayerPrefs.h"

#include "engine/store/Store.h"
#include "game/core/PrefKeys.h"
#include "game/core/Prefs.h"

namespace pm::game {
namespace {
// The fallback 0 means a caller cannot tell a key that was never set from one stored as 0.
int Get(const char* key) { return Prefs().GetInt(key, 0); }
void Set(const char* key, int value) { Prefs().SetInt(key, value); }
}  // namespace

int _PlayerPrefs::GetLevelNumber() { return Get(keys::kLevels); }
void _PlayerPrefs::SetLevelNumber(int x) { Set(keys::kLevels, x); }
// The current level number lives under kLevelConditions, not under kLevels, so moving one does not
// move the other; the snow pair below is split the same way.
int _PlayerPrefs::GetCurrentLevelNumber() { return Get(keys::kLevelConditions); }
void _PlayerPrefs::SetCurrentLevelNumber(int x) { Set(keys::kLevelConditions, x); }
int _PlayerPrefs::GetLevelNumberSnow() { return Get(keys::kLevelsSnow); }
void _PlayerPrefs::SetLevelNumberSnow(int x) { Set(keys::kLevelsSnow, x); }
int _PlayerPrefs::GetCurrentLevelNumberSnow() { return Get(keys::kLevelConditionsSnow); }
void _PlayerPrefs::SetCurrentLevelNumberSnow(int x) { Set(keys::kLevelConditionsSnow, x); }
int _PlayerPrefs::GetCoins() { return Get(keys::kCoins); }
void _PlayerPrefs::SetCoins(int x) { Set(keys::kCoins, x); }
// The amount is 64-bit so that a large sum reaches SaturatingAdd whole: 2147483600 coins plus 100
// stores 2147483647 instead of wrapping negative. A negative n takes coins away, and nothing here
// stops the balance at 0.
void _PlayerPrefs::AddCoins(int64_t n) { SetCoins(SaturatingAdd(GetCoins(), n)); }
// The four car accessors are stored under kLock1 to kLock4, number for number.
int _PlayerPrefs::GetCar1() { return Get(keys::kLock1); }
void _PlayerPrefs::SetCar1(int x) { Set(keys::kLock1, x); }
int _PlayerPrefs::GetCar2() { return Get(keys::kLock2); }
void _PlayerPrefs::SetCar2(int x) { Set(keys::kLock2, x); }
int _PlayerPrefs::GetCar3() { return Get(keys::kLock3); }
void _PlayerPrefs::SetCar3(int x) { Set(keys::kLock3, x); }
int _PlayerPrefs::GetCar4() { return Get(keys::kLock4); }
void _PlayerPrefs::SetCar4(int x) { Set(keys::kLock4, x); }
int _PlayerPrefs::GetVibration() { return Get(keys::kVibration); }
void _PlayerPrefs::SetVibration(int x) { Set(keys::kVibration, x); }
int _PlayerPrefs::GetSound() { return Get(keys::kSound); }
void _PlayerPrefs::SetSound(int x) { Set(keys::kSound, x); }
int _PlayerPrefs::GetMusic() { return Get(keys::kMusic); }
void _PlayerPrefs::SetMusic(int x) { Set(keys::kMusic, x); }
int _PlayerPrefs::GetRateUs() { return Get(keys::kRate); }
void _PlayerPrefs::SetRateUs(int x) { Set(keys::kRate, x); }
void _PlayerPrefs::SetPolicy(int x) { Set(keys::kPolicy, x); }
int _PlayerPrefs::GetTutorial() { return Get(keys::kTutorial); }
void _PlayerPrefs::SetTutorial(int x) { Set(keys::kTutorial, x); }
int _PlayerPrefs::GetQualityOnce() { return Get(keys::kQualityOnce); }
void _PlayerPrefs::SetQualityOnce(int x) { Set(keys::kQualityOnce, x); }
int _PlayerPrefs::GetQuality() { return Get(keys::kQuality); }
void _PlayerPrefs::SetQuality(int x) { Set(keys::kQuality, x); }

}  // namespace pm::game
