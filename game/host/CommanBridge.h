#pragma once
// The single place game code calls the host from: exit dialog, loading bar,
// share sheet, network state, store and mail links, and the rate popup's
// opening and closing. A process-wide layer that is never added to a scene.

#include <string>

#include "engine/scene/Layer.h"

class CommanBridge : public zv::Layer {
public:
    static CommanBridge* getInstance();

    // The rate popup on the running scene: found by this name, above everything.
    static constexpr const char* kRatePopupName = "RatePopup";
    static constexpr int kRatePopupZ = 5000;

    // Forward to AdNetwork; the splash screen calls them once, in this order.
    void initAdPlugins();
    void loadAdPlugins();

    void showExitDialog();
    void showLoadingBar();
    void openShareSheet(const char* path);
    bool isInternetConnected();

    // The maker's developer page when online, else the host's network message.
    void showMoreApps();
    // The app's store page; when it opens, the rate popup goes and the review counts as done.
    void giveRate();
    // A mail to the makers (the store page when no mail app takes it); as giveRate after.
    void contactUs();
    // Removes the rate popup at once and clears isReviewRunning 0.3 s later.
    void Remove_ReviewPopUP();

    // Opens the rate popup on the running scene when "isReviewCancle" is 0 and
    // the device is online.
    void showReviewPopUp();
    // How the rate popup is made: handed in by the application at launch, so
    // the bridge (which the ad layer calls) needs no menu code.
    using PopupMaker = zv::Layer* (*)();
    void setReviewPopupMaker(PopupMaker maker) { makeReviewPopup_ = maker; }

    // The mail URL contactUs opens (percent-encoded address and display name).
    static std::string contactMailURL();

private:
    CommanBridge() = default;
    // The three things a successful rate or contact does.
    void reviewDone();
    void removeRatePopup();

    PopupMaker makeReviewPopup_ = nullptr;
};
