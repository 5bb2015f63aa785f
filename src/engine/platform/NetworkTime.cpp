/*
 * Both accessors name the same ServiceSlot pair of interface and fallback, so Current returns what
 * SetCurrent stored.
 */
#include "engine/platform/NetworkTime.h"

#include "engine/core/ServiceSlot.h"
#include "engine/platform/NtpClient.h"

namespace engine {

NetworkTime& NetworkTime::Current() {
    return ServiceSlot<NetworkTime, NtpClient>::Get();
}

void NetworkTime::SetCurrent(std::unique_ptr<NetworkTime> service) {
    ServiceSlot<NetworkTime, NtpClient>::Set(std::move(service));
}

}  // namespace engine
