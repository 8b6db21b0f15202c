#include "boot/loading_plan.h"

#include <algorithm>

#include "boot/sprite_catalogue.h"
#include "platform/io/http_client.h"
#include "platform/media/skin_file.h"

namespace quibo {

std::vector<PlannedEntry> planLoadingPass(const JsonValue& catalogue, const std::filesystem::path& dataDir) {
  std::vector<PlannedEntry> plan;
  for (const JsonMember& entry : catalogue.members()) {
    const std::optional<std::string> fileName = spriteFileName(entry.key);
    if (!fileName) {
      plan.push_back({PlannedEntry::Step::Count, {}, false});  // skipped for good, but processed: the bar still fills
      continue;
    }
    const std::optional<std::filesystem::path> cached = dataFile(dataDir, *fileName);
    if (!cached) {
      plan.push_back({PlannedEntry::Step::End, {}, false});
      break;
    }
    if (keepCachedSkin(*cached))
      plan.push_back({PlannedEntry::Step::Count, {}, false});
    else
      plan.push_back({PlannedEntry::Step::Fetch, *fileName, isOptionalSprite(entry.value)});
  }
  return plan;
}

void FetchesAhead::startUpTo(const std::vector<PlannedEntry>& plan, std::size_t from, std::size_t width) {
  width = std::min(width, kMostInFlight);
  for (next_ = std::max(next_, from); fetches_.size() < width && next_ < plan.size(); ++next_) {
    const PlannedEntry& entry = plan[next_];
    if (entry.step == PlannedEntry::Step::End) break;
    if (entry.step == PlannedEntry::Step::Fetch) fetches_.push_back({next_, http_.get(base_ + entry.fileName)});
  }
}

std::shared_ptr<const HttpRequest> FetchesAhead::take(std::size_t entry) {
  if (fetches_.empty() || fetches_.front().entry != entry) return nullptr;
  std::shared_ptr<const HttpRequest> request = std::move(fetches_.front().request);
  fetches_.pop_front();
  return request;
}

}  // namespace quibo
