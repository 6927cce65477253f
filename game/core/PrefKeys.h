#pragma once

// Every key the game keeps in the store. The three scene flows share some keys, sometimes with
// another meaning (see the notes): a key is written once here and used by name everywhere.
namespace pm::game::keys {

// The current flow (menus, garage, race), reached through _PlayerPrefs.
inline constexpr const char* kLevels = "levels";                      // dirt levels open, 1..12
inline constexpr const char* kLevelConditions = "levelConditions";    // dirt level chosen, 1..12
inline constexpr const char* kLevelsSnow = "levelsSnow";              // snow levels open, 1..12
inline constexpr const char* kLevelConditionsSnow = "levelConditionsSnow";
inline constexpr const char* kCoins = "Coins";                        // coin balance
inline constexpr const char* kLock1 = "lock1";                        // garage bike 1..4 open: 1
inline constexpr const char* kLock2 = "lock2";
inline constexpr const char* kLock3 = "lock3";
inline constexpr const char* kLock4 = "lock4";
inline constexpr const char* kVibration = "Vibration";                // 2 on, 1 off, 0 never set
inline constexpr const char* kSound = "Sound";
inline constexpr const char* kMusic = "Music";
inline constexpr const char* kRate = "Rate";                          // 1 once a rate button was pressed
inline constexpr const char* kPolicy = "Policy";                      // 1 once the privacy notice was accepted
inline constexpr const char* kTutorial = "Tutorial";                  // 1 once the first-race hint ran
inline constexpr const char* kQualityOnce = "QualityOnce";            // 1 once quality was chosen automatically
inline constexpr const char* kQuality = "Quality";                    // quality level index
inline constexpr const char* kConsent = "Consent";                    // 0 after a failed consent request

// The flow with a garage and a level screen.
namespace garage_flow {
inline constexpr const char* kCoins = "coins";  // a balance apart from "Coins"
inline constexpr const char* kBuy100 = "buy100";
inline constexpr const char* kBuy250 = "buy250";
inline constexpr const char* kBuy400 = "buy400";
inline constexpr const char* kBuyWatch = "buywatch";
inline constexpr const char* kThatBike = "thatbike";
inline constexpr const char* kLevels = "levels";  // highest level won, 0..9: the same key as the open-level count
inline constexpr const char* kRateUs = "rateus";
inline constexpr const char* kRateUsPref = "rateuspref";
inline constexpr const char* kControl = "Control";  // 1 steering wheel, 0 left/right buttons
inline constexpr const char* kMusic = "music";
inline constexpr const char* kSounds = "sounds";
inline constexpr const char* kBanner = "banner";
}  // namespace garage_flow

// The flow built on a 2D camera.
namespace flow2d {
inline constexpr const char* kLevel = "Level";                      // levels open, 1..10
inline constexpr const char* kLevelConditions = "levelConditions";  // shared with the dirt level chosen
inline constexpr const char* kCoins = "Coins";                      // shared with the current flow
inline constexpr const char* kCurrentBike = "currentBike";
inline constexpr const char* kRateUs = "rateUs";
}  // namespace flow2d

}  // namespace pm::game::keys
