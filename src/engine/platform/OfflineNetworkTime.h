#pragma once

#include "engine/platform/NetworkTime.h"

namespace engine {

/// No network time at all, as on a device without a network (a browser page has no UDP): every question is
/// answered with 0, and the game falls back to the device clock.
class OfflineNetworkTime : public NetworkTime {
  public:
    double NtpMilliseconds(const std::string& host) override;
};

}  // namespace engine
