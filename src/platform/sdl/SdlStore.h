#pragma once
// The store on a desktop: links open in the system browser (a link no browser
// can be started for is counted as failed); there is no in-app review, so the
// review flow reports failure.
#include "platform/Services.h"

namespace kagura {

class SdlStore : public StoreService {
 public:
  void RequestReviewFlow(std::function<void(bool ok)> done) override;
  void LaunchReviewFlow(std::function<void(bool ok)> done) override;
  void OpenURL(const std::string& url) override;
};

}  // namespace kagura
