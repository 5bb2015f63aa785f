/*
 * Applies the IsWebAddress test first, so a refused address is counted but neither logged nor
 * kept.
 */
#include "engine/platform/RecordingUrlOpener.h"

#include "engine/core/Log.h"

namespace engine {

bool RecordingUrlOpener::Open(const std::string& url) {
    if (!IsWebAddress(url)) {
        ++refused;
        return false;
    }
    Log::Info("url: would open ", url);
    opened.push_back(url);
    return true;
}

}  // namespace engine
