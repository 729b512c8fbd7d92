#pragma once
// The single place game code calls the host from: exit dialog, loading bar,
// share sheet, network state, store and mail links, and the rate popup's
// opening and closing. A process-wide layer that is never added to a scene.
//
// Nothing leaves the game without a grown-up: the store and mail links ask the
// parental gate first (game/core/gate/), and every link, mail and share is
// refused unless its place holds a pass of a passed gate.

#include <string>

#include "engine/scene/Layer.h"
#include "game/core/gate/GatePlaces.h"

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
    // Shares the picture at `path`; refused unless the gate of `place` was passed
    // (the caller asks it before it even takes the picture).
    void openShareSheet(const char* path, GatePlace place = GatePlace::ShareScreenshot);
    bool isInternetConnected();

    // The maker's developer page when online (behind the gate), else the host's network message.
    void showMoreApps();
    // Behind the gate, the app's store page; when it opens, the rate popup goes
    // and the review counts as done.
    void giveRate();
    // Behind the gate, a mail to the makers (the store page when no mail app
    // takes it); as giveRate after.
    void contactUs();
    // Behind the gate, any other web page.
    void openWebLink(const std::string& url);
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
    // The URL through the host, if the gate of `place` was passed.
    bool openOutside(GatePlace place, const std::string& url);
    void giveRatePassed();
    void contactUsPassed();

    PopupMaker makeReviewPopup_ = nullptr;
};
