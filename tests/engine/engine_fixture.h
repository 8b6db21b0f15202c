/*
 * Gives engine tests a component that logs the hooks it receives and a way to step the engine by a
 * fixed time, so that the order of hooks can be compared exactly.
 */
#pragma once

#include <string>
#include <vector>

#include "platform/engine/engine.h"

namespace quibo::testing {

/// Records every hook it receives as "name:hook" into a shared log.
class Recorder : public Component {
 public:
  // Keeps a reference to the log, so the vector must outlive the component, including its last
  // hook.
  explicit Recorder(std::vector<std::string>& log, std::string name) : log_(log), name_(std::move(name)) {}
  void created() override { note("created"); }
  void enabled() override { note("enabled"); }
  void started() override { note("started"); }
  void frameTick() override { note("frameTick"); }
  void physicsTick() override { note("physicsTick"); }
  void disabled() override { note("disabled"); }
  void destroyed() override { note("destroyed"); }
  void contact(GameObject& other) override { note("contact " + other.name()); }

 private:
  void note(const std::string& hook) { log_.push_back(name_ + ":" + hook); }
  std::vector<std::string>& log_;
  std::string name_;
};

constexpr float kFrame = 1.0f / 60.0f;

// Passes the same dt each time, so 60 frames at the default make one second.
inline void runFrames(Engine& engine, int count, float dt = kFrame) {
  for (int i = 0; i < count; ++i) engine.runFrame(dt);
}

}  // namespace quibo::testing
