/*
 * Stands in for the phone's host activity: it draws test ads over the running scene and reports
 * their outcome to the game through HostCallbacks. An ad request passes through the configured
 * fill mode to TestAdOverlay, which builds nodes with test_ad_look, puts them into the scene and
 * times their end on the engine scheduler. The overlay is one process-wide state, so a second card
 * replaces the first, while banners are kept by network name. A per-frame update moves card and
 * banners to whichever scene is running, and two input listeners hold touches and keys back while
 * a card is up.
 */
#include "game/host/SimulatedHost.h"

#include <filesystem>
#include <climits>
#include <cmath>
#include <map>
#include <set>

#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/director/GLView.h"
#include "engine/director/Scheduler.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListener.h"
#include "engine/input/Touch.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scene.h"
#include "engine/services/FileUtils.h"
#include "engine/services/System.h"
#include "game/core/Globals.h"
#include "game/host/HostCallbacks.h"
#include "game/host/TestAdLook.h"

namespace {

// The overlay's scheduled calls belong to this anchor.
int g_anchor = 0;
// Numbers the keys made in after(), so two calls waiting at once under the one anchor do not share
// a key.
unsigned long long g_serial = 0;

// What is on screen now. A null card means no card is showing, and a network has a banner exactly
// while the map has its entry, so taking a banner away must erase the entry too.
struct Overlay {
    zv::RefPtr<zv::Node> card;
    unsigned long long cardSerial = 0;  // which showCard the card on screen belongs to
    std::map<std::string, zv::RefPtr<zv::Node>> banners;
    // A full-screen ad takes every touch and key while it shows, as a phone's ad
    // activity does; fingers that went down on it stay its own until they lift.
    zv::RefPtr<zv::EventListenerTouchAllAtOnce> touchBlock;
    zv::RefPtr<zv::EventListenerKeyboard> keyBlock;
    // Touch ids that went down while a card was up. They stay after the card closes, until the
    // finger lifts or reset() clears them.
    std::set<int> fingersOnCard;
};

// Allocated once and not destroyed, so its node and listener references are not released during
// static destruction, when the engine may already be gone.
Overlay& overlay() {
    static Overlay* o = new Overlay();  // lives for the process
    return *o;
}

zv::Scheduler* scheduler() { return zv::Director::getInstance()->getScheduler(); }

// The design units a pixel height takes on this screen.
float pixelsToDesign(float pixels) {
    // While the screen size is not yet known the pixels pass through unchanged, which also avoids
    // a division by zero. Example: 100 pixels on a screen 1600 high with 800 design units give 50.
    if (!(CurscreenSize.height > 0.f)) return pixels;
    return pixels * ViewResolutionSize.height / CurscreenSize.height;
}

// Moves a node into the running scene, or does nothing when it is there already, so it is cheap
// enough to call in every frame. With no running scene the node ends up without a parent and waits
// for the next call.
void attach(zv::Node* node) {
    zv::Scene* scene = zv::Director::getInstance()->getRunningScene();
    if (!node || node->getParent() == scene) return;
    // The old parent may hold the last reference, so the node is kept alive across the move.
    node->retain();
    // No cleanup here: the node is changing scenes, not ending, and keeps its running actions and
    // schedules.
    if (node->getParent()) node->removeFromParentAndCleanup(false);
    if (scene) scene->addChild(node, TestAdOverlay::kZ);
    node->release();
}

// A bar sits along the bottom of the screen at its real height, in the strip
// the squashed game leaves free. It is a child of the scene, so undo the squash
// about the scene's pivot.
void placeBar(zv::LayerColor* bar) {
    // A bar that is not in a scene yet has nothing to be measured against; the frame update places
    // it once it is attached.
    zv::Node* scene = bar ? bar->getParent() : nullptr;
    if (!scene) return;
    float ratio = scene->getScaleY();
    if (!(ratio > 0.f)) return;
    // The scene draws a child's y at pivot + (y - pivot) * ratio, and the bar must land at 0,
    // which gives y = pivot - pivot / ratio. Example: pivot 400 and ratio 0.8 give 400 - 500 =
    // -100, drawn at 400 - 500 * 0.8 = 0. The height is divided by the ratio for the same reason.
    float pivot = ViewResolutionSize.height * scene->getAnchorPoint().y;
    bar->changeWidthAndHeight(ViewResolutionSize.width, pixelsToDesign(TestAdOverlay::bannerHeightPixels()) / ratio);
    bar->setPosition(0.f, pivot - pivot / ratio);
    test_ad_look::placeBannerMarks(bar, ratio);
}

// Every frame: the test ads follow the running scene.
void keepAttached() {
    // One update serves the card and the banners together, so later calls find it running and
    // leave it alone.
    if (scheduler()->isUpdateScheduled(&g_anchor)) return;
    scheduler()->scheduleUpdate(
        [](float) {
            Overlay& o = overlay();
            if (o.card) attach(o.card.get());
            for (auto& [name, bar] : o.banners) {
                // Attach before placing: placeBar reads scale and anchor from the bar's parent,
                // which has to be the running scene by then.
                attach(bar.get());
                placeBar(static_cast<zv::LayerColor*>(bar.get()));
            }
        },
        &g_anchor, false);
}

// Before every listener of the game.
constexpr int kBlockPriority = INT_MIN / 2;

// Creates the two listeners once and makes sure they are registered. They are not removed when a
// card closes; their handlers look at the overlay's state at the time of the event and let input
// through when no card is up.
void blockInputUnderTheCard() {
    Overlay& o = overlay();
    if (!o.touchBlock) {
        auto* touches = zv::EventListenerTouchAllAtOnce::create();
        touches->onTouchesBegan = [](const std::vector<zv::Touch*>& ts, zv::Event* e) {
            if (!overlay().card) return;
            // Remembered so that the rest of this touch is kept from the game even if the card
            // closes while the finger is still down.
            for (zv::Touch* t : ts) overlay().fingersOnCard.insert(t->getId());
            e->stopPropagation();
        };
        // Asks the set of fingers and not the card, so the answer still holds after the card has
        // gone.
        auto ownsAny = [](const std::vector<zv::Touch*>& ts) {
            for (zv::Touch* t : ts)
                if (overlay().fingersOnCard.count(t->getId())) return true;
            return false;
        };
        // While a card is up moves are stopped whoever owns the finger; afterwards the fingers
        // that began on the card are still held back. Otherwise the game would get moves for a
        // touch whose beginning it did not hear.
        touches->onTouchesMoved = [ownsAny](const std::vector<zv::Touch*>& ts, zv::Event* e) {
            if (overlay().card || ownsAny(ts)) e->stopPropagation();
        };
        auto lift = [ownsAny](const std::vector<zv::Touch*>& ts, zv::Event* e) {
            // A finger that was down before the card may lift under it: the game
            // hears that, or it would wait for that finger for ever.
            if (!ownsAny(ts)) return;
            for (zv::Touch* t : ts) overlay().fingersOnCard.erase(t->getId());
            e->stopPropagation();
        };
        touches->onTouchesEnded = lift;
        touches->onTouchesCancelled = lift;
        o.touchBlock = touches;
        auto* keys = zv::EventListenerKeyboard::create();
        keys->onKeyPressed = [](zv::KeyCode, zv::Event* e) {
            if (overlay().card) e->stopPropagation();
        };
        keys->onKeyReleased = keys->onKeyPressed;
        o.keyBlock = keys;
    }
    // Registered again after a dispatcher reset (tests start clean).
    zv::EventDispatcher* events = zv::Director::getInstance()->getEventDispatcher();
    // The overlay's own references keep the listeners alive when the dispatcher drops them, so the
    // same objects can be added again. The test avoids adding one twice.
    if (!o.touchBlock->isRegistered()) events->addEventListenerWithFixedPriority(o.touchBlock.get(), kBlockPriority);
    if (!o.keyBlock->isRegistered()) events->addEventListenerWithFixedPriority(o.keyBlock.get(), kBlockPriority);
}

// Takes the reference itself, so that the caller's field is null afterwards. Unlike attach() it
// cleans the node up, because the node is finished. A null reference or a node without a parent is
// fine.
void detach(zv::RefPtr<zv::Node>& node) {
    if (node && node->getParent()) node->removeFromParentAndCleanup(true);
    node = nullptr;
}

}  // namespace

const char* simulatedFillName(SimulatedFill fill) {
    switch (fill) {
        case SimulatedFill::Fill: return "fill";
        case SimulatedFill::None: return "none";
        case SimulatedFill::Fail: return "fail";
    }
    // Reached for a value outside the enumeration, which a cast could produce.
    return "none";
}

// --- the overlay -----------------------------------------------------------------------

void TestAdOverlay::after(float seconds, std::function<void()> fn) {
    // The call hangs on the anchor, so reset() can cancel it together with the others. `fn` is run
    // without a test for emptiness and must therefore be callable.
    std::string key = "simulatedHost" + std::to_string(++g_serial);
    scheduler()->scheduleOnce([fn = std::move(fn)](float) { fn(); }, &g_anchor, seconds, false, key);
}

// Replaces whatever card is up and schedules the new one's countdown and end. The replaced card's
// `done` is not cancelled: it still runs at its own time, so a caller waiting for a reward gets
// its answer. `seconds` is rounded up for the first number shown.
void TestAdOverlay::showCard(const std::string& network, const std::string& kind, float seconds,
                             std::function<void()> done) {
    Overlay& o = overlay();
    detach(o.card);
    zv::Size visible = ViewResolutionSize;
    const int whole = int(std::ceil(seconds));
    auto* card = test_ad_look::makeCard(network, kind, visible.width, visible.height, whole);
    card->setLeftOutOfCaptures(true);
    o.card = card;
    blockInputUnderTheCard();
    attach(card);
    keepAttached();
    zv::logAt(zv::LogLevel::Info, "test ad: %s %s for %g s", network.c_str(), kind.c_str(),
              static_cast<double>(seconds));
    // The delayed calls below carry this number and compare it with the current one, so calls left
    // over from an earlier card do not touch a later card.
    unsigned long long shown = ++o.cardSerial;
    // The opening number is already on the card, so the steps start one below it. For 3 seconds, 2
    // appears after 1 second and 1 after 2 seconds; for 2.5 seconds the card opens with 3 and the
    // steps come at 0.5 and 1.5. A card of 1 second has no steps.
    for (int left = whole - 1; left >= 1; --left)
        after(seconds - float(left), [shown, left] {
            if (overlay().cardSerial == shown && overlay().card) test_ad_look::setCountdown(overlay().card.get(), left);
        });
    after(seconds, [shown, done = std::move(done)] {
        // A newer card may have taken this one's place; it keeps its own time.
        if (overlay().cardSerial == shown) detach(overlay().card);
        // Runs after the card is taken down, so `done` may itself show another card without having
        // it removed here. An empty `done` is allowed.
        if (done) done();
    });
}

bool TestAdOverlay::isCardShowing() { return static_cast<bool>(overlay().card); }

float TestAdOverlay::bannerHeightPixels() {
    // Before the screen width is known 640 stands in, which gives about 88.9 pixels; a screen 1080
    // wide gives 150. The result is in real pixels, so layout code passes it through
    // pixelsToDesign().
    float width = CurscreenSize.width > 0.f ? CurscreenSize.width : 640.f;
    return 50.f * width / 360.f;
}

void TestAdOverlay::showBanner(const std::string& network) {
    Overlay& o = overlay();
    // A second load for the same network replaces its bar. The lookup may create an empty entry,
    // which is filled a few lines further down.
    detach(o.banners[network]);
    auto* bar = test_ad_look::makeBanner(network, ViewResolutionSize.width, pixelsToDesign(bannerHeightPixels()));
    bar->setLeftOutOfCaptures(true);
    o.banners[network] = bar;
    attach(bar);
    // Placed at once, so the first frame already shows the bar at its proper size and position in
    // a squashed scene.
    placeBar(bar);
    keepAttached();
}

bool TestAdOverlay::hideBanner(const std::string& network) {
    Overlay& o = overlay();
    auto it = o.banners.find(network);
    if (it == o.banners.end()) return false;
    detach(it->second);
    o.banners.erase(it);
    return true;
}

bool TestAdOverlay::isBannerShowing(const std::string& network) { return overlay().banners.count(network) != 0; }

// Cancelled calls do not run, so a pending `done` is dropped without an answer. The input
// listeners stay registered but let everything through, as there is no card and no remembered
// finger. The next card or banner starts the frame update again.
void TestAdOverlay::reset() {
    Overlay& o = overlay();
    detach(o.card);
    for (auto& [name, bar] : o.banners) detach(bar);
    o.banners.clear();
    o.fingersOnCard.clear();
    scheduler()->unscheduleAllForTarget(&g_anchor);
    scheduler()->unscheduleUpdate(&g_anchor);
}

// --- the host -----------------------------------------------------------------------------

SimulatedHost::SimulatedHost(SimulatedHostConfig config) : config_(std::move(config)) {}

void SimulatedHost::showExitPop() {
    // A real question on the desktop; headless, the question is recorded and answered no.
    if (zv::System::confirm("Exit", "Do you want to leave the game?")) {
        if (auto* view = zv::Director::getInstance()->getOpenGLView()) view->end();
    }
}

// Lies one layer above the test ads and goes away by itself after a second. Without a running
// scene nothing is shown or scheduled.
void SimulatedHost::showLoadingBar() {
    auto* bar = zv::LayerColor::create(zv::Color4B(0, 0, 0, 120));
    bar->setName("HostLoadingBar");
    bar->setLeftOutOfCaptures(true);
    if (auto* scene = zv::Director::getInstance()->getRunningScene()) {
        scene->addChild(bar, TestAdOverlay::kZ + 1);
        // The delayed call owns a reference, so the pointer stays valid if the scene is destroyed
        // first; the parent test then skips the removal.
        zv::RefPtr<zv::Node> keep(bar);
        TestAdOverlay::after(1.0f, [keep] {
            if (keep->getParent()) keep->removeFromParentAndCleanup(true);
        });
    }
}

void SimulatedHost::sharePhoto(const std::string& path) {
    namespace fs = std::filesystem;
    // With an error code passed in, these file system calls report failure through it and do not
    // throw for file errors.
    std::error_code ec;
    fs::path dir = config_.sharedDir.empty()
                       ? fs::path(zv::FileUtils::getInstance()->getWritablePath()) / "shared"
                       : fs::path(config_.sharedDir);
    fs::path source(path);
    if (!fs::is_regular_file(source, ec)) {
        zv::logAt(zv::LogLevel::Warn, "share: %s is not a picture file; nothing shared",
                  zv::FileUtils::shownPath(path).c_str());
    } else {
        // Its result needs no test of its own: if the folder could not be made, the copy below
        // fails and sets `ec` again.
        fs::create_directories(dir, ec);
        // Only the file's own name is used in the shared folder.
        fs::path target = dir / source.filename();
        // A picture shared again under the same name replaces the earlier copy.
        fs::copy_file(source, target, fs::copy_options::overwrite_existing, ec);
        if (ec)
            zv::logAt(zv::LogLevel::Warn, "share: could not copy %s: %s", zv::FileUtils::shownPath(path).c_str(),
                      ec.message().c_str());
        else
            zv::FileUtils::getInstance()->recordWrittenFile(target.string());
    }
    // The sheet closes either way; sharing must not stay blocked.
    HostCallbacks::saveShareCallback();
}

bool SimulatedHost::isConnected() { return !config_.offline; }

void SimulatedHost::showNetworkErrorMessage() {
    zv::System::showMessageBox("No Internet", "Please check your internet connection");
}

// A banner has two outcomes, so None and Fail both report a failed load. On success the bar is put
// up first, then the game is told the height in real pixels, not design units, so it can make
// room.
void SimulatedHost::bannerLoad(const std::string& network, SimulatedFill fill) {
    if (fill != SimulatedFill::Fill) {
        HostCallbacks::failedToLoadBanner();
        return;
    }
    TestAdOverlay::showBanner(network);
    HostCallbacks::resetviewscale(TestAdOverlay::bannerHeightPixels());
}

void SimulatedHost::bannerUnload(const std::string& network) {
    // The view is told to go back only if a bar was really showing, so a repeated unload has no
    // effect.
    if (TestAdOverlay::hideBanner(network)) HostCallbacks::resetviewscale1();
}

// The name is the key of the banner map, so load and unload of a network must pass the same
// string.
void SimulatedHost::startAppBannerLoad() { bannerLoad("STARTAPP", config_.startapp); }
void SimulatedHost::startAppBannerUnLoad() { bannerUnload("STARTAPP"); }
void SimulatedHost::appLovinBannerLoad() { bannerLoad("APPLOVIN", config_.applovin); }
void SimulatedHost::appLovinBannerUnLoad() { bannerUnload("APPLOVIN"); }

// There is no callback for a full-screen ad: the return value alone says whether a card came up,
// and Fail counts as no ad.
bool SimulatedHost::fullAd(const std::string& network, SimulatedFill fill) {
    if (fill != SimulatedFill::Fill) return false;
    TestAdOverlay::showCard(network, "interstitial", TestAdOverlay::kCardSeconds, nullptr);
    return true;
}

// False means no card was started and no callback will come. True means a card is up and its
// outcome follows by callback, so Fail returns true as well: the video starts, and the failure is
// reported after kFailSeconds.
bool SimulatedHost::rewardAd(const std::string& network, SimulatedFill fill) {
    switch (fill) {
        case SimulatedFill::None: return false;
        case SimulatedFill::Fill:
            TestAdOverlay::showCard(network, "rewarded", TestAdOverlay::kCardSeconds,
                                    [] { HostCallbacks::rewardAdSuccessCallback(); });
            return true;
        case SimulatedFill::Fail:
            TestAdOverlay::showCard(network, "rewarded", TestAdOverlay::kFailSeconds,
                                    [] { HostCallbacks::rewardAdFailedCallback(); });
            return true;
    }
    return false;
}

bool SimulatedHost::showStartAppFullAd() { return fullAd("STARTAPP", config_.startapp); }
bool SimulatedHost::showApplovinFullAd() { return fullAd("APPLOVIN", config_.applovin); }
bool SimulatedHost::showStartAppRewardAd() { return rewardAd("STARTAPP", config_.startapp); }
bool SimulatedHost::showApplovinRewardAd() { return rewardAd("APPLOVIN", config_.applovin); }
