#pragma once
// Every persisted key of the game, written once. Plain keys are constants named
// as the key; numbered keys are formats ending in _fmt, filled with keyFor():
//
//   store.setBool(Keys::isMusicOn, true);
//   store.getBool(keyFor(Keys::Choco_Ad_fmt, 3));        // "Choco_Ad_3"
//   keyFor(Keys::Last_Date_fmt, 124, 2, 5, 0);            // "Last_Date_12425_0"
//
// A missing key reads as false, 0, 0.0 or "" (the first-launch and daily checks
// rely on it).

#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>

namespace Keys {

// Start-up.
inline constexpr const char* isGameLaunchFirstTime = "isGameLaunchFirstTime";  // bool
inline constexpr const char* isMusicOn = "isMusicOn";                          // bool
inline constexpr const char* isSoundOn = "isSoundOn";                          // bool
inline constexpr const char* isReviewCancle = "isReviewCancle";  // int: 0 may offer the rate popup, 1 rated or wrote
inline constexpr const char* AdScaleRatio = "AdScaleRatio";      // float: y-scale that leaves room for a banner
inline constexpr const char* Prv_Day = "Prv_Day";                // int
inline constexpr const char* Start_Day = "Start_Day";            // int
inline constexpr const char* Total_spin = "Total_spin";          // int
inline constexpr const char* Level_Number = "Level_Number";      // int
inline constexpr const char* Total_Score = "Total_Score";        // int
inline constexpr const char* Coin_Total = "Coin_Total";          // int
inline constexpr const char* level_complate_fmt = "level_complate_%d";  // int, level 1..8
inline constexpr const char* level_Star_fmt = "level_Star_%d_%d";       // int, level 1..8, star 1..10
// Daily check: year since 1900, month 0..11, day 1..31 and a suffix 0..3, run
// together without separators (so a few dates share a key, which is kept).
inline constexpr const char* Last_Date_fmt = "Last_Date_%d%d%d_%d";  // int

// Counters and timers (the timers are strings holding a decimal integer).
inline constexpr const char* avalableNoOfChanceToViewVideo = "avalableNoOfChanceToViewVideo";  // int
inline constexpr const char* avalableNoOfChanceToViewVideoForSpin = "avalableNoOfChanceToViewVideoForSpin";  // int
inline constexpr const char* isSpinEnable = "isSpinEnable";                // bool
inline constexpr const char* nextRewardAdSeconds = "nextRewardAdSeconds";  // string
inline constexpr const char* nextRewardAdTime = "nextRewardAdTime";        // string
inline constexpr const char* nextSpinSeconds = "nextSpinSeconds";          // string
inline constexpr const char* nextSpinTime = "nextSpinTime";                // string

// Item locks: bool, true = locked behind a rewarded video.
inline constexpr const char* Candy_Spray_Ad_fmt = "Candy_Spray_Ad_%d";  // flavour bottles
inline constexpr const char* Frute_Ad_fmt = "Frute_Ad_%d";              // fruits
inline constexpr const char* Choco_Ad_fmt = "Choco_Ad_%d";              // chocolates
inline constexpr const char* Stick_Ad_fmt = "Stick_Ad_%d";              // sticks
inline constexpr const char* Decoration_fmt = "Decoration_%d_%d";       // sticker tab, item
inline constexpr const char* Flower_fmt = "Flower_%d_%d";               // group, item
inline constexpr const char* isRecievedVideoAd = "isRecievedVideoAd";   // int, reset to 0 after each video

// Ad layer.
inline constexpr const char* AD_SHOW_COUNTER = "AD_SHOW_COUNTER";  // int seconds
inline constexpr const char* bannerAdSequence_counter = "bannerAdSequence_counter";        // int
inline constexpr const char* bannerAdSequence_fmt = "bannerAdSequence_%d";                 // string, from 1
inline constexpr const char* intertialAdSequence_counter = "intertialAdSequence_counter";  // int
inline constexpr const char* intertialAdSequence_fmt = "intertialAdSequence_%d";           // string, from 1
inline constexpr const char* rewardAdSequence_counter = "rewardAdSequence_counter";        // int
inline constexpr const char* rewardAdSequence_fmt = "rewardAdSequence_%d";                 // string, from 1

}  // namespace Keys

// Fills each "%d" of `format` with the next number, in order; "%%" is a percent
// sign. Missing numbers leave "%d" as it stands and extra numbers are ignored, so
// a wrong call gives a visibly wrong key and never undefined behaviour.
std::string keyForList(std::string_view format, std::initializer_list<long long> numbers);

template <typename... Ints>
std::string keyFor(std::string_view format, Ints... numbers) {
    return keyForList(format, {static_cast<long long>(numbers)...});
}
