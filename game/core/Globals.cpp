#include "game/core/Globals.h"

#include "game/core/StoreKeys.h"
#include "game/host/HostSettings.h"

zv::Size designResolutionSize{640.f, 1136.f};
zv::Size screenSize{0.f, 0.f};
zv::Size deviceResolutionSize{640.f, 1136.f};
zv::Size CurscreenSize{0.f, 0.f};
float deviceResolutionScale = 0.f;
float designResolutionScale = 0.f;
zv::Size ViewResolutionSize{640.f, 1136.f};
bool isiPhoneX = false;
bool isPad = false;
float GameLayerPositionX = 0.f;
float GameLayerPositionY = 0.f;
float BackgroundScale = 1.0f;
float LongdeviceScaleXDiff = 0.f;
float LongdeviceScaleYDiff = 0.f;

int Which_Level = 1;
int Candy_1_flv = 1;
int Candy_1_Chock_Int = 1;
std::array<int, kMoldSlots> Candy_1_selected_Frute{0, 0, 0, 0, 0};
int Candy_2_Shape = 1;
int Candy_3_Shape = 1;
int Candy_3_Stick = 1;
int Candy_3_Candy = 1;
std::array<int, kMoldSlots> Candy_3_flv{0, 1, 1, 1, 1};
int Flover_Slecet_int = 1;
int Candy_4_Glass = 1;
int Candy_4_Stick = 1;

bool isPoppupOpen = false;
bool isReviewRunning = false;
bool isShareRunning = false;
bool isMusicOn = true;
bool isSoundOn = true;

int firstTimeAvalableNoOfChanceToViewVideo = 7;
int firstTimeAvalableNoOfChanceToViewVideoForSpin = 7;
int avalableNoOfChanceToViewVideo = 0;
int avalableNoOfChanceToViewVideoForSpin = 0;
bool isSpinEnable = false;
bool isSpinTimerStart = false;
int64_t nextRewardAdSeconds = 0;
int64_t nextRewardAdTime = 0;
int64_t nextSpinSeconds = 0;
int64_t nextSpinTime = 0;

int AD_SHOW_COUNTER = 25;
std::vector<std::string> bannerAdSequence;
std::vector<std::string> intertialAdSequence;
std::vector<std::string> rewardAdSequence;
bool IS_Admob_Reward_Check = false;

const char* const AppActivityClassName = host_settings::kActivityClassJni;
const char* const AppActivityClassName1 = host_settings::kActivityClassJava;
const char* const AppActivityClassName10 = host_settings::kActivityClassMangled;

const char* const REWARD_AD = Keys::isRecievedVideoAd;
