#pragma once
// The game's application object: the launch sequence (screen fitting,
// first-launch defaults, the daily relock, stored timers, sound switches, the
// first scene) and the reaction to background and foreground. One per process.

#include <cstdint>

#include "engine/base/Clock.h"
#include "engine/base/Color.h"
#include "engine/director/Application.h"
#include "game/core/SoundSwitches.h"

namespace zv {
class Scene;
}

class GameApplication : public zv::Application {
public:
    GameApplication();
    ~GameApplication() override;

    // The instance the native entry created (null before).
    static GameApplication* getInstance();

    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;

    // The two sound switches (main menu, settings panel), always called with 0 or 1.
    static void setMusicStatus(float on);
    static void setSoundStatus(float on);

    // --- the launch steps, in order; public so each can be checked alone ------------
    // Measures the view's frame and fits the design space to it (creating a view
    // named "zuvirazov" when the host installed none).
    static void fitScreen();
    static void writeFirstLaunchDefaults();
    static void resetDeclinedReview();
    static void copyLevelTable();
    // The relock runs when today's key reads 0; returns true when it ran.
    static bool dailyCheck(const zv::LocalDate& today);
    static void relockItems();
    static void restoreTimers(int64_t nowMillis);
    static void restoreSoundSwitches();
    // The first scene: the splash screen once the menus provide it.
    static zv::Scene* createFirstScene();

    // The rendering surface the game asks its host for (the desktop and headless
    // hosts make exactly this; the phone's glue passes it to its EGL config).
    struct SurfaceRequest {
        int red, green, blue, alpha, depth, stencil;
    };
    static constexpr SurfaceRequest kSurface{8, 8, 8, 8, 24, 8};

    // The bars beside (or above and below) the play area: the soft cream of
    // the scenes' backgrounds, quiet enough not to draw the eye.
    static constexpr zv::Color4F kBarColour{0.98f, 0.93f, 0.86f, 1.f};

    static constexpr const char* kLevelTable = "LevelInfo.plist";
    static constexpr float kMusicOnVolume = sound_switches::kMusicOnVolume;
    static constexpr float kEffectsOnVolume = sound_switches::kEffectsOnVolume;
    static constexpr float kForegroundVolume = 1.0f;

private:
    // The relock's writes, left for the caller's flush.
    static void writeRelock();
};
