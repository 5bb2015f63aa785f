#pragma once

namespace engine {

/// Keeps the stores' files in the browser's persistent storage: after every commit the page saves them.
class BrowserStorage {
  public:
    static void SaveAfterEveryCommit();
};

}  // namespace engine
