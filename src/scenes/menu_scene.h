#pragma once

namespace quibo {

class Engine;
class UI;

/// Adds the menu's content to the main scene being built: the menu canvas with the top bar (sound,
/// music, leaderboard, share, community, network), the title, the last score, the level chooser,
/// the play panel, the customisation panel with the hero's preview, the extra-life and rating
/// controls, the run's running score and the cover `hidenGround`; and the object "UI" with the menu
/// controller wired to all of it. Call it from the main scene's builder.
///
/// The menus are shown while the scene is in menu mode (Playing::boolStart), the running score
/// during a run. Every control's object carries the name that `--input FRAME click NAME` uses:
/// PLAY, REPLAY, VOTE, LIVE, LEVEL, ADSButton, Slot0 to Slot2, SoundSwitch, MusicSwitch,
/// SkinButton (the play panel's customisation control, and the close control of the customisation
/// panel: only one of them is active at a time), NextPart, PrevSprite, NextSprite, NextColor,
/// Share, Leaderboard, Community, NetworkSettings. The panels are OptionPanel, GameOverPanel and
/// SettingPanel.
UI& buildMenuContent(Engine& engine);

}  // namespace quibo
