#pragma once

#include <cstdint>

#include "platform/engine/component.h"
#include "replay/replay_document.h"

namespace quibo {

class mainCam;

/// Records the run that its scene plays, beside the game controller on the camera (after it, so it
/// sees each tick's outcome): at its creation, before anything draws, it takes the run's identity
/// and seeds the run generator with the run's seed, and notes the state the run starts from; every
/// tick it notes a tap and a pause or resume, every ReplayDocument::kHashEvery ticks the state's
/// hash; when the run has ended it completes the replay, hands it to the session's recorded runs
/// and tells the games service. In menu mode it does nothing.
class RunRecorder : public Component {
 public:
  void created() override;
  void frameTick() override;

  /// The controller whose run is recorded; set by the scene.
  mainCam* controller = nullptr;

  /// The replay so far.
  const ReplayDocument& replay() const { return replay_; }
  bool isRecording() const { return recording_; }

 private:
  void finish();

  ReplayDocument replay_;
  bool recording_ = false;
  bool wasPaused_ = false;
  std::uint64_t tick_ = 0;
};

}  // namespace quibo
