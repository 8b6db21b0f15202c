#pragma once

#include <functional>
#include <string>

#include "replay/replay_document.h"

namespace quibo {

/// Where a session's finished runs go: told of each one, with its document and its JSON text, as
/// the run ends. Kept for the session (the platform context's session state).
struct RecordedRuns {
  std::function<void(const ReplayDocument& run, const std::string& json)> onRecorded;
};

/// The current session's.
RecordedRuns& recordedRuns();

}  // namespace quibo
