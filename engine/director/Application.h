#pragma once

namespace zv {

// What a host calls at launch and when the app changes between background and
// foreground. The game's GameApplication implements it; hosts own exactly one.
class Application {
public:
    virtual ~Application() = default;
    // Fits the screen, prepares state and runs the first scene. False aborts start-up.
    virtual bool applicationDidFinishLaunching() = 0;
    virtual void applicationDidEnterBackground() = 0;
    virtual void applicationWillEnterForeground() = 0;
};

}  // namespace zv
