#pragma once

#include <array>
#include <string_view>

namespace quibo {

/// The seven difficulty levels, EASY (0) to SUPERMAN (6).
inline constexpr int kLevelCount = 7;
/// The first level of the chooser's window of three slots runs from 0 to this.
inline constexpr int kLastWindow = kLevelCount - 3;

/// Keys of the level names in the translation table.
inline constexpr std::array<std::string_view, kLevelCount> kLevelNameKeys = {
    "EASY", "NORMAL", "HARD", "STAR", "COMBATANT", "KNIGHT", "SUPERMAN"};

/// The number that replaces "+1" in a slot's lives text (before the extra lives collected in the menu
/// are added to it). For levels 0 to 3 it is one more than the spare lives a run of the level starts
/// with (levelLives); for 4 to 6 it equals them.
inline constexpr std::array<int, kLevelCount> kLivesShown = {1, 2, 3, 4, 5, 10, 20};

}  // namespace quibo
