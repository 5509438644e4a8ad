#pragma once

// Every key the game keeps in the preference store. Integers unless noted; 0 when missing.
namespace PrefKeys {
inline constexpr const char* Coins = "Coins";
inline constexpr const char* Diamonds = "Diamonds";
inline constexpr const char* Gems = "Gems";
inline constexpr const char* Unlocked = "Unlocked";        // highest unlocked level index
inline constexpr const char* Pressed = "Pressed";          // 1 once the infrared button was used
inline constexpr const char* CurrentMission = "CurrentMission";
inline constexpr const char* Selection = "Selection";      // player rig 0 or 1
inline constexpr const char* ConsentAd = "ConsentAd";
inline constexpr const char* GameId = "GameId";            // text
}  // namespace PrefKeys

// The scenes the game loads by name.
namespace SceneNames {
inline constexpr const char* MainMenu = "KQ_MYMainMenu";
inline constexpr const char* Hunt = "KQ_MYGame_Play";
inline constexpr const char* AfterLastLevel = "MainMenu";
}  // namespace SceneNames
