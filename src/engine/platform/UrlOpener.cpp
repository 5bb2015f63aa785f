#include "engine/platform/UrlOpener.h"

#include "engine/platform/SdlUrlOpener.h"

namespace engine {
namespace {
std::unique_ptr<UrlOpener>& CurrentOpener() {
    static std::unique_ptr<UrlOpener> opener;
    return opener;
}

bool StartsWith(const std::string& text, const char* prefix) {
    return text.rfind(prefix, 0) == 0;
}
}  // namespace

bool UrlOpener::IsWebAddress(const std::string& url) {
    const size_t schemeLength = StartsWith(url, "https://") ? 8 : StartsWith(url, "http://") ? 7 : 0;
    if (schemeLength == 0 || url.size() == schemeLength) return false;
    for (const char c : url) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte <= 0x20 || byte == 0x7F) return false;
    }
    return true;
}

UrlOpener& UrlOpener::Current() {
    if (!CurrentOpener()) CurrentOpener() = std::make_unique<SdlUrlOpener>();
    return *CurrentOpener();
}

void UrlOpener::SetCurrent(std::unique_ptr<UrlOpener> opener) {
    CurrentOpener() = std::move(opener);
}

}  // namespace engine
