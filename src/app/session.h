#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/command_line.h"
#include "app/report.h"
#include "platform/engine/engine.h"
#include "platform/engine/input_script.h"
#include "platform/media/media.h"
#include "platform/platform_context.h"

namespace quibo {

/// One run of the program: builds the platform from the command line, the engine with its systems
/// and scenes, runs the frame loop until the frame limit or a quit, and writes the report.
/// The platform is made first and goes last.
class Session {
 public:
  /// Makes the platform the session runs on (desktop, headless, browser) from its command line.
  using PlatformBuilder = std::function<std::unique_ptr<PlatformContext>(const CommandLine&)>;

  Session(CommandLine commandLine, PlatformBuilder buildPlatform);
  ~Session();

  /// Prepares everything; on failure prints why and returns false (the program then exits with 2).
  bool setUp();
  /// Runs the frames, then finish(); returns the process's exit code.
  int run();
  /// One frame of the loop, for a host that drives the frames itself (the browser's animation
  /// frames); false, with nothing run, once the frame limit is reached or a quit was asked for.
  bool runFrame();
  /// Ends the session: runs the quit handlers (the store is flushed) and writes the report when the
  /// command line asks for one; false when it could not be written.
  bool finish();
  /// The report as it stands now, as JSON text.
  std::string reportText();

  Engine& engine() { return engine_; }

 private:
  /// Feeds the scripted input of each frame to the first tick that runs in or after it (a frame
  /// runs no tick when the display is faster than the ticks).
  class ScriptFeeder : public EngineSystem {
   public:
    InputScript script;
    void pumpEvents(Engine& engine) override {
      for (; fedThrough_ < engine.time().frameCount(); ++fedThrough_) script.feed(fedThrough_ + 1, engine.input());
    }

   private:
    std::uint64_t fedThrough_ = 0;
  };

  /// Advances the downloads and the platform services once per frame, in the event step, so that
  /// every completion is seen on this thread.
  class PlatformPump : public EngineSystem {
   public:
    void pumpEvents(Engine& engine) override;
  };

  // The steps of setUp(), in order; each returns false after saying what went wrong.
  void buildPlatform();
  /// With --record-runs: every finished run's replay goes into a file of the folder and the report.
  void recordRuns();
  bool readInputScript();
  bool openMedia();
  void addBot();
  bool enterFirstScene();

  /// The window's place from the last session, if one was kept.
  std::optional<WindowPlacement> savedWindowPlacement() const;
  void saveWindowPlacement();

  CommandLine commandLine_;
  PlatformBuilder makePlatform_;
  std::unique_ptr<PlatformContext> platform_;  // declared first: it goes last
  Engine engine_;
  ScriptFeeder feeder_;
  PlatformPump pump_;
  std::unique_ptr<Media> media_;  // declared after the engine: it goes first
  std::unique_ptr<EngineSystem> bot_;
  Report report_;
};

}  // namespace quibo
