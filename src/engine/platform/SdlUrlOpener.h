#pragma once

#include "engine/platform/UrlOpener.h"

namespace engine {

/// The desktop browser, through SDL_OpenURL (xdg-open on Linux).
class SdlUrlOpener : public UrlOpener {
  public:
    bool Open(const std::string& url) override;
};

}  // namespace engine
