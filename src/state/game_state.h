#pragma once

#include <cstdint>

namespace quibo {

/// The states of a run; the values are stable.
enum class GAME_STATE : std::int32_t {
  GAME_INIT = 0,     // no run: the main scene is in menu mode
  GAME_PLAY = 1,     // the hero stands on its row
  GAME_OVER = 2,     // just lost: the ending shows on the next frame tick
  GAME_UP = 3,       // jumping to the row above
  GAME_DOWN = 4,     // falling to the row below
  GAME_BACK = 5,     // pushed back by a wall
  GAME_WATER = 6,    // sinking into the water
  GAME_RESTART = 7,  // over: the menu comes back after a delay
  GAME_RESET = 8,    // set by nothing; the menu treats it like GAME_RESTART
};

/// "GAME_PLAY" for GAME_STATE::GAME_PLAY; "GAME_STATE(n)" for a value outside the enumeration.
const char* gameStateName(GAME_STATE state);

}  // namespace quibo
