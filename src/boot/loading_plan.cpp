/*
 * Turns the catalogue into an ordered list of steps, so cache lookups are settled before the first
 * download starts.
 */
#include "boot/loading_plan.h"

#include "boot/sprite_catalogue.h"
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
    // The name has already passed spriteFileName, so only an empty data directory lands here, and
    // it would stop every later usable entry too.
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

}  // namespace quibo
