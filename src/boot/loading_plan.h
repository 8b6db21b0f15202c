#pragma once

#include <cstddef>
#include <deque>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/io/json.h"

namespace quibo {

class HttpClient;
class HttpRequest;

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

/// The downloads of one loading pass, started ahead of their entries' turns and taken over in the
/// catalogue's order, so that a quick repository's answers arrive together instead of one a frame.
/// Downloads start in catalogue order and never past an entry that ends the pass.
class FetchesAhead {
 public:
  /// At most this many downloads are in flight at once: the client advances them once a frame, so a
  /// quick repository's seventy sprites arrive in five frames instead of seventy; few enough for any
  /// web server.
  static constexpr std::size_t kMostInFlight = 16;

  FetchesAhead(HttpClient& http, std::string base) : http_(http), base_(std::move(base)) {}

  /// Starts the downloads of the Fetch entries of `plan` from `from` on, in order, until `width`
  /// (at most kMostInFlight) are in flight or the plan has no more.
  void startUpTo(const std::vector<PlannedEntry>& plan, std::size_t from, std::size_t width);
  /// The download of entry `entry`, the oldest in flight, handed over; nothing when it did not start.
  /// Downloads left in flight when the pass ends are never used: whatever they answer is not written.
  std::shared_ptr<const HttpRequest> take(std::size_t entry);
  std::size_t inFlight() const { return fetches_.size(); }

 private:
  struct Fetch {
    std::size_t entry;
    std::shared_ptr<const HttpRequest> request;
  };
  HttpClient& http_;
  std::string base_;
  std::deque<Fetch> fetches_;  // in catalogue order
  std::size_t next_ = 0;       // the first entry not yet looked at for a download
};

}  // namespace quibo
