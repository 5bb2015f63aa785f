#pragma once

#include <memory>
#include <string>

namespace engine {

/// Opens a web address in the system browser.
class UrlOpener {
  public:
    virtual ~UrlOpener() = default;
    /// True when the browser was asked to open url; addresses that are not web addresses are refused.
    virtual bool Open(const std::string& url) = 0;

    /// An http or https address without blanks or control characters: nothing else goes to the browser's
    /// command line.
    static bool IsWebAddress(const std::string& url);

    /// The service the game uses; the SDL desktop one unless another was set.
    static UrlOpener& Current();
    /// Replaces the current service; nullptr restores the desktop one.
    static void SetCurrent(std::unique_ptr<UrlOpener> opener);
};

}  // namespace engine
