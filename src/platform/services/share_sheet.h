#pragma once

#include <string>
#include <vector>

#include "platform/services/platform_service.h"

namespace quibo {

/// What the system share sheet is given.
struct ShareRequest {
  std::string body;
  std::string filePath;  // the attached file
  std::string linkText;
  std::string subject;
  std::string mimeType;
  bool showChooser = true;
  std::string chooserTitle;
};

/// The system share sheet. No result is read. Main thread only.
class ShareSheet : public PlatformService {
 public:
  void share(const ShareRequest& request);
  const std::vector<ShareRequest>& shares() const { return shares_; }


 protected:
  virtual void present(const ShareRequest& request) = 0;

 private:
  std::vector<ShareRequest> shares_;
};

}  // namespace quibo
