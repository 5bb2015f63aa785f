#pragma once

namespace engine {

class App;

/// The browser's main loop: the page's animation frames run the app's frames, so nothing ever blocks, and
/// main returns while the game goes on.
class BrowserLoop {
  public:
    /// The app, and everything it draws and plays with, must live as long as the page.
    static void Start(App& app);
    /// The app the page runs; nullptr before Start and after it quit.
    static App* Running();
};

}  // namespace engine
