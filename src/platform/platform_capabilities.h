#pragma once

namespace quibo {

/// What the platform can do, where the shared code must do a thing differently on it. A platform
/// builder in src/app/ states them in the context's parts; the platform's code reads them from
/// platform().capabilities(), so no shared file asks which build it is in.
struct PlatformCapabilities {
  /// How a window's audio device opens (headless runs always have SDL's dummy driver at once).
  enum class AudioOpening {
    /// On a thread of its own, so that a slow device never holds up the first frames.
    OnAThread,
    /// At once, on the frame thread: a platform without threads, whose device opens quickly.
    AtOnce,
  };

  AudioOpening audioOpening = AudioOpening::OnAThread;
  /// The software renderer may draw large prepared sizes in bands on worker threads, as many as the
  /// cores this process may run on allow; without, it draws them on the frame thread.
  bool bandWorkers = true;
  /// The host paces the frames (a page's animation frames): the frame loop never waits by itself, as
  /// a wait would block the host.
  bool hostPacesFrames = false;

  /// A platform without threads whose host paces the frames (a page built without threads).
  static constexpr PlatformCapabilities hostedWithoutThreads() {
    return {.audioOpening = AudioOpening::AtOnce, .bandWorkers = false, .hostPacesFrames = true};
  }
};

}  // namespace quibo
