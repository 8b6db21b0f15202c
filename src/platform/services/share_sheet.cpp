#include "platform/services/share_sheet.h"

namespace quibo {

void ShareSheet::share(const ShareRequest& request) {
  shares_.push_back(request);
  present(request);
}

void ShareSheet::addToReport(nlohmann::ordered_json& services) const {
  auto shares = nlohmann::ordered_json::array();
  for (const auto& s : shares_)
    shares.push_back({{"text", s.body}, {"subject", s.subject}, {"file", s.filePath}, {"mimeType", s.mimeType},
                      {"title", s.chooserTitle}});
  services["shares"] = std::move(shares);
}

}  // namespace quibo
