#pragma once

namespace engine {
class App;
}

namespace Tavrin {

/// The game in a browser page: the platform services a page has, the frames run by the browser, and a few
/// functions the page's scripts (and the browser test) call: the state and the interface as the dump-state
/// and dump-ui script commands write them, the stored profile, whether a match is on; and the page's safe
/// area and its being hidden or shown.
class BrowserGame {
  public:
    /// Before anything reads the clock or the store: no network time, the profile saved after every commit,
    /// the phone's motor through the page.
    static void Install();
    /// Hands the app to the browser's main loop; the app must live as long as the page.
    static void Start(engine::App& app);
};

}  // namespace Tavrin
