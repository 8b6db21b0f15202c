#pragma once

namespace quibo {

class Engine;

/// Registers the scene "Showcase", the visual check of the media layer: tinted and sorted sprites, a
/// sprite animation and tweens, a button that plays a sound and counts its presses (its object is named
/// "ShowcaseButton", for `--input` clicks), a sound at start, and one label in each of the game's 22
/// languages. Every picture and sound is made in code, once per process.
void registerShowcaseScene(Engine& engine);

}  // namespace quibo
