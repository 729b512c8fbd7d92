#pragma once
// The game's process-wide state: every global a scene leaves for the scenes
// after it, under its own name and with the value it holds when the library
// loads. Nothing here is ever reset; a choice stays until the scene that owns
// it writes it again. Screen metrics are filled in once by GameApplication.
//
// The persisted keys live in game/core/StoreKeys.h; the dump providers that
// list all of this by name in game/core/GameDump.h.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"

// --- screen metrics (written once at start-up) ---------------------------------
extern zv::Size designResolutionSize;  // 640 x 1136, the design space
extern zv::Size screenSize;            // 0 x 0, then 640 x 1136: every layout divides by it
extern zv::Size deviceResolutionSize;  // 640 x 1136, then the frame in pixels
extern zv::Size CurscreenSize;         // 0 x 0, then the frame in pixels (ad layer reads it)
extern float deviceResolutionScale;    // device width / height
extern float designResolutionScale;    // 640 / 1136
extern zv::Size ViewResolutionSize;    // the visible area in design units
extern bool isiPhoneX;                 // at least as tall as 640:1136
extern bool isPad;                     // wider than 640:1136
extern float GameLayerPositionX;       // (visible width - 640) / 2 on wide screens
extern float GameLayerPositionY;       // (visible height - 1136) / 2 on tall screens
extern float BackgroundScale;          // makes a 640 x 1136 picture fill the visible area
extern float LongdeviceScaleXDiff;     // extra x offset on wide screens
extern float LongdeviceScaleYDiff;     // 45 on screens more than 45 units taller, else 0

// --- the player's choices, carried from scene to scene --------------------------
inline constexpr int kMoldSlots = 5;
extern int Which_Level;        // 1..4: the recipe being played
extern int Candy_1_flv;        // 1..12: the flavour bottle of recipe 1
extern int Candy_1_Chock_Int;  // 1..10: the chocolate
extern std::array<int, kMoldSlots> Candy_1_selected_Frute;  // fruit per mold slot, 0 = empty
extern int Candy_2_Shape;      // 1..4: stick and ice shape of recipe 2
extern int Candy_3_Shape;      // 1..3: the mold of recipe 4
extern int Candy_3_Stick;      // 1..10
extern int Candy_3_Candy;      // 1..10
extern std::array<int, kMoldSlots> Candy_3_flv;  // flavour per layer of the recipe-4 mold
extern int Flover_Slecet_int;  // 1..10: the flower of recipe 4
extern int Candy_4_Glass;      // 1..11: the glass of recipe 3
extern int Candy_4_Stick;      // 1..10: the stick of recipe 3

// --- flags ----------------------------------------------------------------------
extern bool isPoppupOpen;     // a reward-video popup is open
extern bool isReviewRunning;  // the rate popup is up (or was, 0.3 s ago)
extern bool isShareRunning;   // a screenshot share waits for the host
extern bool isMusicOn;
extern bool isSoundOn;

// --- counters and timers kept in step with the store at start-up ----------------
extern int firstTimeAvalableNoOfChanceToViewVideo;         // 7
extern int firstTimeAvalableNoOfChanceToViewVideoForSpin;  // 7
extern int avalableNoOfChanceToViewVideo;
extern int avalableNoOfChanceToViewVideoForSpin;
extern bool isSpinEnable;
extern bool isSpinTimerStart;
extern int64_t nextRewardAdSeconds;  // milliseconds
extern int64_t nextRewardAdTime;
extern int64_t nextSpinSeconds;
extern int64_t nextSpinTime;

// --- ad and host state ------------------------------------------------------------
extern int AD_SHOW_COUNTER;  // least seconds between two interstitials; 25 until the ad layer reads the store
extern std::vector<std::string> bannerAdSequence;
extern std::vector<std::string> intertialAdSequence;
extern std::vector<std::string> rewardAdSequence;
extern bool IS_Admob_Reward_Check;  // AdMob reported the reward of the running video

// The host activity's class, from the build settings (config/host.ini):
extern const char* const AppActivityClassName;    // JNI form, "com/example/zuvirazov/AppActivity"
extern const char* const AppActivityClassName1;   // Java form, "com.example.zuvirazov.AppActivity"
extern const char* const AppActivityClassName10;  // mangled for native names, "com_example_zuvirazov_AppActivity"

// The key every reward poll resets to 0 after a rewarded video.
extern const char* const REWARD_AD;  // "isRecievedVideoAd"

// Puts every global above back to the value it has when the library loads. A
// process runs start-up once; tests that run many start-ups in one process
// call this before each.
void resetGlobalsToInitialValues();
