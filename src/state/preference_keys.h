#pragma once

#include <string>

namespace quibo::prefkeys {

// The keys of the preference store. Players' prefs.db files hold values under these exact texts:
// changing one loses what every player saved under it.

/// The best score of any run.
inline constexpr const char* kBestScore = "bestScore";
/// Sound effects and music switches: a stored 0 is off, anything else on.
inline constexpr const char* kSound = "SOUND";
inline constexpr const char* kMusic = "MUSIC";
/// The level window of the level chooser (levelPLAY) and the difficulty played (runningLevelPLAY).
inline constexpr const char* kLevel = "QuiboLevel";
inline constexpr const char* kRunningLevel = "QuiboRunningLevel";

/// The skin: sprite index and tint index of the body, the two eyes and the mouth.
inline constexpr const char* kBodySprite = "spriteBodyIndex";
inline constexpr const char* kEyeLeftSprite = "spriteEyeLIndex";
inline constexpr const char* kEyeRightSprite = "spriteEyeRIndex";
inline constexpr const char* kMouthSprite = "spriteMouthIndex";
inline constexpr const char* kBodyColor = "spriteBodyColorIndex";
inline constexpr const char* kEyeLeftColor = "spriteEyeLColorIndex";
inline constexpr const char* kEyeRightColor = "spriteEyeRColorIndex";
inline constexpr const char* kMouthColor = "spriteMouthColorIndex";
/// Sprite index and tint index of brick `brick` (0 to 9) of a hero built of bricks.
inline std::string brickSprite(int brick) { return "QuiboBrick" + std::to_string(brick); }
inline std::string brickColor(int brick) { return "spriteBrickColorIndex" + std::to_string(brick); }

/// The review prompts' day counter, the number of days the game was started on, and the last of them.
inline constexpr const char* kDays = "QuiboDays";
inline constexpr const char* kPlays = "QuiboPlays";
inline constexpr const char* kNow = "QuiboNow";

/// Where a desktop window was left: x, y, width and height, kept between sessions.
inline constexpr const char* kWindowPlacement[] = {"desktopWindowX", "desktopWindowY", "desktopWindowWidth",
                                                  "desktopWindowHeight"};

}  // namespace quibo::prefkeys
