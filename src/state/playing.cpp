/*
 * Keeps the values that outlive a scene in one struct per session and generates the accessors of
 * Playing over it. Every accessor goes through values(), whose first call in a session builds the
 * struct: the list defaults first, then what the preference store holds. Setting a value changes
 * memory only; Score() is the one function here that writes to the preference store. The macro
 * lists in playing.h drive the fields, the accessors and assignNumber alike, so a scalar added
 * there appears in all three.
 */
#include "state/playing.h"

#include <string>
#include <type_traits>

#include "platform/io/preference_store.h"
#include "platform/platform_context.h"
#include "state/build_settings.h"
#include "state/preference_keys.h"

namespace quibo {

namespace {

struct Values {
#define QUIBO_FIELD(name, type, init) type name = init;
  QUIBO_PLAYING_SCALARS(QUIBO_FIELD)
#undef QUIBO_FIELD
#define QUIBO_FIELD(name, type) type name{};
  QUIBO_PLAYING_ARRAYS(QUIBO_FIELD)
#undef QUIBO_FIELD
};

constexpr int kFewNames = 33;    // bodies, eyes, mouths
constexpr int kManyNames = 133;  // each kind of brick

Values initialValues() {
  Values v;  // the defaults
  v.facebook = settings::kCommunityPageUrl;
  const PreferenceStore& prefs = platform().preferences();
  v.spriteBodyIndex = prefs.getInt(prefkeys::kBodySprite, 0);
  v.spriteEyeLIndex = prefs.getInt(prefkeys::kEyeLeftSprite, 0);
  v.spriteEyeRIndex = prefs.getInt(prefkeys::kEyeRightSprite, 0);
  v.spriteMouthIndex = prefs.getInt(prefkeys::kMouthSprite, 0);
  v.spriteBodyColorIndex = prefs.getInt(prefkeys::kBodyColor, 0);
  v.spriteEyeRColorIndex = prefs.getInt(prefkeys::kEyeRightColor, 0);
  v.spriteEyeLColorIndex = prefs.getInt(prefkeys::kEyeLeftColor, 0);
  v.spriteMouthColorIndex = prefs.getInt(prefkeys::kMouthColor, 0);
  // Only a stored 0 switches sound or music off; any other value leaves it on.
  if (prefs.hasKey(prefkeys::kSound) && prefs.getInt(prefkeys::kSound, 1) == 0) v.boolSOUND = false;
  if (prefs.hasKey(prefkeys::kMusic) && prefs.getInt(prefkeys::kMusic, 1) == 0) v.boolMUSIC = false;
  v.bestScore = prefs.getInt(prefkeys::kBestScore, 0);
  // Brick 7 is a half brick, so its stored index goes to spriteBrick1Index[7], while
  // spriteBrick0Index[7] keeps its 0.
  for (int i = 0; i < 10; ++i) {
    v.spriteBrickColorIndex[i] = prefs.getInt(prefkeys::brickColor(i), 0);
    // One key per brick: the brick's number decides which of the two lists it indexes.
    (isHalfBrick(i) ? v.spriteBrick1Index : v.spriteBrick0Index)[i] = prefs.getInt(prefkeys::brickSprite(i), 0);
  }
  // Filled with empty names up front, so that indices 0 to 32 (0 to 132 for bricks) exist before a
  // real name is written.
  v.spriteBodyName.assign(kFewNames, std::string());
  v.spriteEyeName.assign(kFewNames, std::string());
  v.spriteMouthName.assign(kFewNames, std::string());
  v.spriteBrick0Name.assign(kManyNames, std::string());
  v.spriteBrick1Name.assign(kManyNames, std::string());
  v.levelPLAY = prefs.getInt(prefkeys::kLevel, 0);
  v.runningLevelPLAY = prefs.getInt(prefkeys::kRunningLevel, 0);
  return v;
}

// The store of one session: initialised from the defaults and the preference store on its first use.
struct SessionValues {
  Values values = initialValues();
};

// Looked up anew on each call, because a new platform context brings its own values; do not keep
// the reference across sessions.
Values& values() { return platform().sessionState<SessionValues>().values; }

}  // namespace

#define QUIBO_DEFINE_SCALAR(name, type, init)          \
  type Playing::name() { return values().name; }       \
  void Playing::name(type value) { values().name = std::move(value); }
QUIBO_PLAYING_SCALARS(QUIBO_DEFINE_SCALAR)
#undef QUIBO_DEFINE_SCALAR

#define QUIBO_DEFINE_ARRAY(name, type)                 \
  type& Playing::name() { return values().name; }      \
  void Playing::name(type value) { values().name = std::move(value); }
QUIBO_PLAYING_ARRAYS(QUIBO_DEFINE_ARRAY)
#undef QUIBO_DEFINE_ARRAY

bool Playing::assignNumber(std::string_view name, double value) {
  Values& v = values();
  bool found = false;
  // Instantiated for each scalar's type, with the branch chosen at compile time; a std::string
  // field matches none of them, so `facebook` yields false.
  auto assign = [&](auto& field) {
    using T = std::decay_t<decltype(field)>;
    if constexpr (std::is_same_v<T, GAME_STATE>) {
      field = static_cast<GAME_STATE>(static_cast<int>(value));
      found = true;
    } else if constexpr (std::is_same_v<T, bool>) {
      field = value != 0.0;
      found = true;
    } else if constexpr (std::is_arithmetic_v<T>) {
      // An int field drops the fraction, 2.7 becoming 2; timeBrickDown, a float, keeps it.
      field = static_cast<T>(value);
      found = true;
    }
  };
// The macro parameter must not be called `name`: it would replace the function's own `name` in the
// comparison.
#define QUIBO_ASSIGN(field, ...) \
  if (name == #field) assign(v.field);
  QUIBO_PLAYING_SCALARS(QUIBO_ASSIGN)
#undef QUIBO_ASSIGN
  return found;
}

void Playing::Score() {
  Values& v = values();
  v.myScore = v.myScore + 1;
  // A tie writes nothing: with a best of 42, the 42nd point leaves the store alone and the 43rd
  // saves 43.
  if (v.bestScore < v.myScore) {
    v.bestScore = v.myScore;
    platform().preferences().setInt(prefkeys::kBestScore, v.bestScore);
  }
  v.boolScore = true;
}

// No default label, so that a compiler can warn when a new state lacks its case here.
const char* gameStateName(GAME_STATE state) {
  switch (state) {
    case GAME_STATE::GAME_INIT: return "GAME_INIT";
    case GAME_STATE::GAME_PLAY: return "GAME_PLAY";
    case GAME_STATE::GAME_OVER: return "GAME_OVER";
    case GAME_STATE::GAME_UP: return "GAME_UP";
    case GAME_STATE::GAME_DOWN: return "GAME_DOWN";
    case GAME_STATE::GAME_BACK: return "GAME_BACK";
    case GAME_STATE::GAME_WATER: return "GAME_WATER";
    case GAME_STATE::GAME_RESTART: return "GAME_RESTART";
    case GAME_STATE::GAME_RESET: return "GAME_RESET";
  }
  return "GAME_STATE(?)";
}

}  // namespace quibo
