/*
 * Ignores the server name and gives 0 without blocking or logging.
 */
#include "engine/platform/OfflineNetworkTime.h"

namespace engine {

double OfflineNetworkTime::NtpMilliseconds(const std::string&) {
    return 0.0;
}

}  // namespace engine
