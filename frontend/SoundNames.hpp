#pragma once
// The named sounds the game asks for through Settings, and so the rows the
// sound bank (assets/sounds/bank.json) must hold: requests name their sound
// from here, and a test holds the shipped bank to this table both ways.
#include <string>
#include <vector>

namespace sound_names {

// Music: obeys the music switch (the outcome jingles too).
inline constexpr const char* kMenuBG = "MenuBG";
inline constexpr const char* kBikeSelection = "BikeSelection";
inline constexpr const char* kGhostSelection = "GhostSelection";
inline constexpr const char* kLevelComplete = "LevelComplete";
inline constexpr const char* kLevelFailedBG = "LevelFailedBG";
inline constexpr const char* kLevelFailedFX = "LevelFailedFX";

// Effects: obey the sound switch.
inline constexpr const char* kButton = "Button";
inline constexpr const char* kItemBuy = "ItemBuy";
inline constexpr const char* kDailyClaim = "DailyClaim";
inline constexpr const char* kStartPoint = "StartPoint";
inline constexpr const char* kCheckpoint = "Checkpoint";
inline constexpr const char* kBodyFall = "BodyFall";
inline constexpr const char* kHeadChop = "HeadChop";
// The engine's note is a loop the level run starts and stops, but heard
// whenever sound is on: a rider with the music off still hears the bike.
inline constexpr const char* kEngineSound = "EngineSound";
inline constexpr const char* kFlip = "Flip";              // a flip that scored
inline constexpr const char* kLanding = "Landing";        // touch-down after a flight
inline constexpr const char* kFinishLine = "FinishLine";  // the finish line crossed

// Numbered sounds: the name followed by the number.
inline constexpr int kInGameTracks = 4;  // level music "InGame1" to "InGame4"
inline constexpr int kGhostDeaths = 2;   // crash cries "GhostDeath1" and "GhostDeath2"
inline std::string InGame(int track) { return "InGame" + std::to_string(track); }
inline std::string GhostDeath(int n) { return "GhostDeath" + std::to_string(n); }
inline std::string Bike(int bikeNumber) { return "Bike" + std::to_string(bikeNumber); }  // garage engine

// Every name the game can ask for when `bikeCount` bikes are for sale.
std::vector<std::string> All(int bikeCount);
// Whether a bank row of this name is one the game asks for; any bike number
// counts, so a bank may hold engines for bikes still to come.
bool IsAsked(const std::string& name);

}  // namespace sound_names
