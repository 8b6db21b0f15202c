#pragma once

namespace quibo {

class Engine;

/// Spare lives that a run at difficulty `runningLevelPLAY` starts with (0 for a level outside 0 to 6).
int levelLives(int runningLevelPLAY);

/// Starts a run at the saved level as the play control does, without its 2.23 s delay: myScore = 0,
/// intHealth = the level's lives, then boolStart false, mainState GAME_PLAY, boolBOOM false, one more
/// intGamePlays, and "Main" loaded at the end of the frame (at once when called outside a frame).
void startRunDirectly(Engine& engine, bool now = false);

}  // namespace quibo
