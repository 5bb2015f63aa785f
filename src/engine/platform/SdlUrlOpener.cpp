/*
 * Passes an address to SDL only after IsWebAddress accepts it. True means SDL took the request,
 * not that a page has loaded.
 */
#include "engine/platform/SdlUrlOpener.h"

#include <SDL.h>

#include "engine/core/Log.h"

namespace engine {

bool SdlUrlOpener::Open(const std::string& url) {
    if (!IsWebAddress(url)) {
        Log::Warning("url: refused to open \"", url, "\": not a web address");
        return false;
    }
    if (SDL_OpenURL(url.c_str()) != 0) {
        Log::Warning("url: could not open ", url, ": ", SDL_GetError());
        return false;
    }
    Log::Info("url: opened ", url);
    return true;
}

}  // namespace engine
