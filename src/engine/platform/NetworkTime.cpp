#include "engine/platform/NetworkTime.h"

#include "engine/platform/NtpClient.h"

namespace engine {
namespace {
std::unique_ptr<NetworkTime>& CurrentService() {
    static std::unique_ptr<NetworkTime> service;
    return service;
}
}  // namespace

NetworkTime& NetworkTime::Current() {
    if (!CurrentService()) CurrentService() = std::make_unique<NtpClient>();
    return *CurrentService();
}

void NetworkTime::SetCurrent(std::unique_ptr<NetworkTime> service) {
    CurrentService() = std::move(service);
}

}  // namespace engine
