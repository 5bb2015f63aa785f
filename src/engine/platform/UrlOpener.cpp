/*
 * Tells web addresses from other strings and keeps the current opener in a ServiceSlot that
 * Current and SetCurrent share.
 */
#include "engine/platform/UrlOpener.h"

#include "engine/core/ServiceSlot.h"
#include "engine/platform/SdlUrlOpener.h"

namespace engine {
namespace {
bool StartsWith(const std::string& text, const char* prefix) {
    return text.rfind(prefix, 0) == 0;
}
}  // namespace

bool UrlOpener::IsWebAddress(const std::string& url) {
    const size_t schemeLength = StartsWith(url, "https://") ? 8 : StartsWith(url, "http://") ? 7 : 0;
    if (schemeLength == 0 || url.size() == schemeLength) return false;
    for (const char c : url) {
        // Without the cast, bytes from 0x80 up could be negative and count as blanks, so an
        // address with UTF-8 letters would be refused.
        const auto byte = static_cast<unsigned char>(c);
        if (byte <= 0x20 || byte == 0x7F) return false;
    }
    return true;
}

UrlOpener& UrlOpener::Current() {
    return ServiceSlot<UrlOpener, SdlUrlOpener>::Get();
}

void UrlOpener::SetCurrent(std::unique_ptr<UrlOpener> opener) {
    ServiceSlot<UrlOpener, SdlUrlOpener>::Set(std::move(opener));
}

}  // namespace engine
