/*
 * Defines the game's shared state and can put it back to its starting values. One table,
 * ZV_GAME_GLOBALS, lists type, name and initial value and is expanded twice: first into the
 * definitions, then into the assignments of resetGlobalsToInitialValues. A new row therefore
 * reaches both at once. The constant pointers at the end stand outside the table, as a const
 * cannot be assigned again.
 */
#include "game/core/Globals.h"

#include "game/core/StoreKeys.h"
#include "game/host/HostSettings.h"

namespace {
using MoldInts = std::array<int, kMoldSlots>;
using Names = std::vector<std::string>;
}  // namespace

// Every global with the value it has when the library loads, written once for
// both the definitions and resetGlobalsToInitialValues.
#define ZV_GAME_GLOBALS(X)                                          \
    X(zv::Size, designResolutionSize, (zv::Size{640.f, 1136.f}))    \
    X(zv::Size, screenSize, (zv::Size{0.f, 0.f}))                   \
    X(zv::Size, deviceResolutionSize, (zv::Size{640.f, 1136.f}))    \
    X(zv::Size, CurscreenSize, (zv::Size{0.f, 0.f}))                \
    X(float, deviceResolutionScale, 0.f)                            \
    X(float, designResolutionScale, 0.f)                            \
    X(zv::Size, ViewResolutionSize, (zv::Size{640.f, 1136.f}))      \
    X(bool, isiPhoneX, false)                                       \
    X(bool, isPad, false)                                           \
    X(float, GameLayerPositionX, 0.f)                               \
    X(float, GameLayerPositionY, 0.f)                               \
    X(float, BackgroundScale, 1.0f)                                 \
    X(float, LongdeviceScaleXDiff, 0.f)                             \
    X(float, LongdeviceScaleYDiff, 0.f)                             \
    X(int, Which_Level, 1)                                          \
    X(int, Candy_1_flv, 1)                                          \
    X(int, Candy_1_Chock_Int, 1)                                    \
    X(MoldInts, Candy_1_selected_Frute, (MoldInts{0, 0, 0, 0, 0}))  \
    X(int, Candy_2_Shape, 1)                                        \
    X(int, Candy_3_Shape, 1)                                        \
    X(int, Candy_3_Stick, 1)                                        \
    X(int, Candy_3_Candy, 1)                                        \
    X(MoldInts, Candy_3_flv, (MoldInts{0, 1, 1, 1, 1}))             \
    X(int, Flover_Slecet_int, 1)                                    \
    X(int, Candy_4_Glass, 1)                                        \
    X(int, Candy_4_Stick, 1)                                        \
    X(bool, isPoppupOpen, false)                                    \
    X(bool, isReviewRunning, false)                                 \
    X(bool, isShareRunning, false)                                  \
    X(bool, isMusicOn, true)                                        \
    X(bool, isSoundOn, true)                                        \
    X(int, firstTimeAvalableNoOfChanceToViewVideo, 7)               \
    X(int, firstTimeAvalableNoOfChanceToViewVideoForSpin, 7)        \
    X(int, avalableNoOfChanceToViewVideo, 0)                        \
    X(int, avalableNoOfChanceToViewVideoForSpin, 0)                 \
    X(bool, isSpinEnable, false)                                    \
    X(bool, isSpinTimerStart, false)                                \
    X(int64_t, nextRewardAdSeconds, 0)                              \
    X(int64_t, nextRewardAdTime, 0)                                 \
    X(int64_t, nextSpinSeconds, 0)                                  \
    X(int64_t, nextSpinTime, 0)                                     \
    X(int, AD_SHOW_COUNTER, 25)                                     \
    X(Names, bannerAdSequence, (Names{}))                           \
    X(Names, intertialAdSequence, (Names{}))                        \
    X(Names, rewardAdSequence, (Names{}))                           \
    X(bool, IS_Admob_Reward_Check, false)

// The preprocessor splits macro arguments at each comma outside round brackets; braces and angle
// brackets do not protect one. So an initial value such as (MoldInts{0, 0, 0, 0, 0}) needs its
// outer brackets, and the array type needs the alias MoldInts: std::array<int, kMoldSlots> written
// in a row would count as two arguments.
#define ZV_DEFINE_GLOBAL(type, name, initial) type name = initial;
// For example, X(int, AD_SHOW_COUNTER, 25) becomes "int AD_SHOW_COUNTER = 25;" here and
// "AD_SHOW_COUNTER = 25;" in the reset.
ZV_GAME_GLOBALS(ZV_DEFINE_GLOBAL)
#undef ZV_DEFINE_GLOBAL

void resetGlobalsToInitialValues() {
// The type is left out on purpose: with it, each row would declare a local that hides the global,
// and nothing would be reset. Screen metrics are cleared too, so CurscreenSize goes back to 0 by 0
// until it is set again.
#define ZV_RESET_GLOBAL(type, name, initial) name = initial;
    ZV_GAME_GLOBALS(ZV_RESET_GLOBAL)
#undef ZV_RESET_GLOBAL
}

// These point at the text in host_settings and do not copy it, so that text must last as long as
// they are used.
const char* const AppActivityClassName = host_settings::kActivityClassJni;
const char* const AppActivityClassName1 = host_settings::kActivityClassJava;
const char* const AppActivityClassName10 = host_settings::kActivityClassMangled;

const char* const REWARD_AD = Keys::isRecievedVideoAd;
