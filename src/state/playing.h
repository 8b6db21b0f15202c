#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "state/game_state.h"

namespace quibo {

using BrickArray = std::array<int, 10>;

/// Bricks 2, 4, 7 and 9 of the hero are the half bricks at the ends of its second and fourth courses.
/// Their sprite indices are kept in spriteBrick1Index and index the second brick list; the other six
/// are kept in spriteBrick0Index and index the first.
constexpr bool isHalfBrick(int brick) { return brick == 2 || brick == 4 || brick == 7 || brick == 9; }
using NameList = std::vector<std::string>;

// Every value that outlives a scene: name, type, and the default set at initialisation (the values
// that come from the preference store are loaded over these defaults, see Playing::initialise).
#define QUIBO_PLAYING_SCALARS(X)            \
  X(mainState, GAME_STATE, GAME_STATE::GAME_INIT) \
  X(boolStart, bool, true)                  \
  X(boolInit, bool, true)                   \
  X(intHealth, int, 0)                      \
  X(boolBOOM, bool, false)                  \
  X(boolDROP, bool, false)                  \
  X(timeBrickDown, float, 0.0f)             \
  X(myScore, int, 0)                        \
  X(bestScore, int, 0)                      \
  X(boolScore, bool, false)                 \
  X(intGamePlays, int, 0)                   \
  X(levelPLAY, int, 0)                      \
  X(runningLevelPLAY, int, 0)               \
  X(spriteBodyIndex, int, 0)                \
  X(spriteBodyColorIndex, int, 0)           \
  X(spriteEyeLIndex, int, 0)                \
  X(spriteEyeLColorIndex, int, 0)           \
  X(spriteEyeRIndex, int, 0)                \
  X(spriteEyeRColorIndex, int, 0)           \
  X(spriteMouthIndex, int, 0)               \
  X(spriteMouthColorIndex, int, 0)          \
  X(spriteBodyCount, int, 0)                \
  X(spriteEyeCount, int, 0)                 \
  X(spriteMouthCount, int, 0)               \
  X(spriteBrick0Count, int, 0)              \
  X(spriteBrick1Count, int, 0)              \
  X(intWallSelect, int, 0)                  \
  X(boolWALL, bool, false)                  \
  X(boolSOUND, bool, true)                  \
  X(boolMUSIC, bool, true)                  \
  X(facebook, std::string, std::string())

#define QUIBO_PLAYING_ARRAYS(X)         \
  X(spriteBrick0Index, BrickArray)      \
  X(spriteBrick1Index, BrickArray)      \
  X(spriteBrickColorIndex, BrickArray)  \
  X(spriteBodyName, NameList)           \
  X(spriteEyeName, NameList)            \
  X(spriteMouthName, NameList)          \
  X(spriteBrick0Name, NameList)         \
  X(spriteBrick1Name, NameList)

/// The game state store: static values shared by every component and kept across scene loads.
/// Each value has a plain read `Playing::name()` and write `Playing::name(value)` with no side effect;
/// arrays are handed out by reference and changed in place. The store initialises itself before the
/// first use of any value, from its defaults and the preference store, once per session: a new
/// platform context (a new session) starts it afresh from its own store.
class Playing {
 public:
  Playing() = delete;

#define QUIBO_DECLARE_SCALAR(name, type, init) \
  static type name();                          \
  static void name(type value);
  QUIBO_PLAYING_SCALARS(QUIBO_DECLARE_SCALAR)
#undef QUIBO_DECLARE_SCALAR

#define QUIBO_DECLARE_ARRAY(name, type) \
  static type& name();                  \
  static void name(type value);
  QUIBO_PLAYING_ARRAYS(QUIBO_DECLARE_ARRAY)
#undef QUIBO_DECLARE_ARRAY

  /// One more point for the current run; a new best score is saved under "bestScore" (not flushed).
  static void Score();

  /// Sets the number, flag or state named `name` to `value` (a flag from 0 or not, a state from its
  /// code); false, with nothing changed, for a name of no such value. For a replayed run's start.
  static bool assignNumber(std::string_view name, double value);

  /// Calls `visit(name, value)` for every value, in declaration order (for reports).
  template <typename Visitor>
  static void visitAll(Visitor&& visit) {
#define QUIBO_VISIT(name, ...) visit(#name, name());
    QUIBO_PLAYING_SCALARS(QUIBO_VISIT)
    QUIBO_PLAYING_ARRAYS(QUIBO_VISIT)
#undef QUIBO_VISIT
  }
};

}  // namespace quibo
