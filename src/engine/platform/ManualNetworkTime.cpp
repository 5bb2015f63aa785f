/*
 * Counts each question and remembers its host, then gives the set answer or one computed from the
 * clock.
 */
#include "engine/platform/ManualNetworkTime.h"

#include "engine/platform/Clock.h"

namespace engine {

double ManualNetworkTime::NtpMilliseconds(const std::string& host) {
    ++calls_;
    lastHost_ = host;
    return followsClock_ ? FromUtcSeconds(Clock::Current().UtcSeconds()) : milliseconds_;
}

}  // namespace engine
