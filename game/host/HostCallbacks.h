#pragma once
// The host's calls into the game (the native callbacks of the host activity).
// They may be called from any thread: each one is recorded and posted to the
// engine's main thread, where it runs at the start of the next frame. The two
// setting getters answer at once (they only read build settings).
// A callback that comes again while the first still waits for its frame is one:
// for the banner (height or gone) and the volume (off or on) the latest wins.
//
// The JNI layer exports them under Java_<mangled activity class>_<name>; the
// simulated host calls them directly.

#include <string>

namespace HostCallbacks {

// The running rewarded video earned its reward.
void rewardAdSuccessCallback();
// The running rewarded video failed: the ad layer tries the next network.
void rewardAdFailedCallback();
// The host banner could not load: the ad layer tries the next network.
void failedToLoadBanner();
// A host banner is showing, `bannerHeightPixels` tall.
void resetviewscale(float bannerHeightPixels);
// The host banner is gone.
void resetviewscale1();
// Background-music and effects volumes to 0.
void volumeOff();
// Only when the music switch is on: music volume 1.0, effects 0.6.
void volumeOn();
// The share sheet is done: isShareRunning becomes false.
void saveShareCallback();

// The AppLovin SDK key (a secret setting; never logged).
std::string initScaleVal();
// The StartApp application id.
std::string initStartApp();

}  // namespace HostCallbacks
