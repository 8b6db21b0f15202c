#pragma once

#include <memory>
#include <optional>

#include "app/command_line.h"
#include "app/report.h"
#include "platform/engine/engine.h"
#include "platform/engine/input_script.h"
#include "platform/io/app_paths.h"
#include "platform/media/media.h"

namespace quibo {

/// One run of the program: sets up the paths, the preference store, the engine with its systems and
/// scenes from the command line, runs the frame loop until the frame limit or a quit, and writes the
/// report.
class Session {
 public:
  explicit Session(CommandLine commandLine);
  ~Session();

  /// Prepares everything; on failure prints why and returns false (the program then exits with 2).
  bool setUp();
  /// Runs the frames; returns the process's exit code.
  int run();

  Engine& engine() { return engine_; }

 private:
  /// Feeds the scripted input of each frame.
  class ScriptFeeder : public EngineSystem {
   public:
    InputScript script;
    void pumpEvents(Engine& engine) override { script.feed(engine.time().frameCount(), engine.input()); }
  };

  /// Advances the downloads and the platform services once per frame, in the event step, so that
  /// every completion is seen on this thread.
  class ServicePump : public EngineSystem {
   public:
    void pumpEvents(Engine& engine) override;
  };

  void connectServices(const AppPaths& paths);
  /// The window's place from the last session, if one was kept.
  std::optional<WindowPlacement> savedWindowPlacement() const;
  void saveWindowPlacement();

  bool finish();

  CommandLine commandLine_;
  Engine engine_;
  ScriptFeeder feeder_;
  ServicePump services_;
  std::unique_ptr<Media> media_;  // declared after the engine: it goes first
  std::unique_ptr<EngineSystem> bot_;
  Report report_;
};

}  // namespace quibo
