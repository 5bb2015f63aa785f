#pragma once

#include <string>
#include <vector>

#include "engine/platform/UrlOpener.h"

namespace engine {

/// For tests and headless runs: keeps every address it was asked to open and opens nothing.
class RecordingUrlOpener : public UrlOpener {
  public:
    bool Open(const std::string& url) override;

    std::vector<std::string> opened;  ///< the addresses accepted
    int refused = 0;                  ///< the addresses that were not web addresses
};

}  // namespace engine
