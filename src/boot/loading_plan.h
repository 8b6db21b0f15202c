#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "platform/io/json.h"

namespace quibo {

/// What the loading pass does with one catalogue entry, decided as the pass begins.
struct PlannedEntry {
  enum class Step {
    Count,  // cached, or skipped for good (a key that is no plain file name): processed at once
    Fetch,  // missing from the cache: downloaded
    End,    // nothing can be cached (no data directory): the pass ends here
  };
  Step step = Step::Count;
  std::string fileName;  // for Fetch: key + ".png"
  bool downErr = false;  // for Fetch: an HTTP error status counts as done
};

/// The steps of the catalogue's entries, in its order, up to the first End. Looks at each cache file
/// once: a file that is there but is no skin is removed (keepCachedSkin), so its entry is fetched.
std::vector<PlannedEntry> planLoadingPass(const JsonValue& catalogue, const std::filesystem::path& dataDir);

}  // namespace quibo
