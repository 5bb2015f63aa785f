#pragma once

namespace engine {
class App;
}

namespace Tavrin {

/// The game in a browser page: the platform services a page has, the frames run by the browser, and a few
/// read-only functions the page's scripts (and the browser test) call: the state and the interface as the
/// dump-state and dump-ui script commands write them, and the stored profile.
class BrowserGame {
  public:
    /// Before anything reads the clock or the store: no network time, the profile saved after every commit.
    static void Install();
    /// Hands the app to the browser's main loop; the app must live as long as the page.
    static void Start(engine::App& app);
};

}  // namespace Tavrin
