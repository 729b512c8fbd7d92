/*
 * Turns the game's process-wide state into value trees for the automation dump. The functions take
 * no arguments and write no global: they read the globals, the view and the host's records as they
 * stand at the call, so two dumps taken at different moments may differ. Small helpers turn sizes,
 * int arrays and string lists into plain vectors, and a macro files a global under its own
 * identifier.
 */
#include "game/core/GameDump.h"

#include "engine/director/Director.h"
#include "engine/director/GLView.h"
#include "game/core/Globals.h"
#include "game/host/HostActivity.h"

namespace {

// A size becomes the pair [width, height], so readers go by position, not by key.
zv::Value size(const zv::Size& s) { return zv::ValueVector{zv::Value(s.width), zv::Value(s.height)}; }

// Zeros are kept, so an entry's index is still its slot: {3, 0, 5, 0, 0} comes out as [3, 0, 5, 0,
// 0].
template <size_t N>
zv::Value array(const std::array<int, N>& a) {
    zv::ValueVector v;
    for (int x : a) v.emplace_back(x);
    return v;
}

zv::Value list(const std::vector<std::string>& names) {
    zv::ValueVector v;
    for (const auto& n : names) v.emplace_back(n);
    return v;
}

}  // namespace

// Needs a local map called m. The key is the identifier's own spelling, so renaming a global also
// renames its key in the dump.
#define ZV_ENTRY(name) m[#name] = zv::Value(name)

zv::Value metricsDumpSection() {
    zv::ValueMap m;
    m["designResolutionSize"] = size(designResolutionSize);
    m["screenSize"] = size(screenSize);
    m["deviceResolutionSize"] = size(deviceResolutionSize);
    m["CurscreenSize"] = size(CurscreenSize);
    m["ViewResolutionSize"] = size(ViewResolutionSize);
    ZV_ENTRY(deviceResolutionScale);
    ZV_ENTRY(designResolutionScale);
    ZV_ENTRY(isiPhoneX);
    ZV_ENTRY(isPad);
    ZV_ENTRY(GameLayerPositionX);
    ZV_ENTRY(GameLayerPositionY);
    ZV_ENTRY(BackgroundScale);
    ZV_ENTRY(LongdeviceScaleXDiff);
    ZV_ENTRY(LongdeviceScaleYDiff);
    // Where the game shows on the screen, in pixels from the top-left corner
    // (as in a shot): [x, y, w, h]; the rest of the screen is bars.
    if (zv::GLView* view = zv::Director::getInstance()->getOpenGLView()) {
        const zv::Rect a = view->getPlayArea();
        // The play area's y runs up from the bottom, the dump's down from the top: in a frame 1000
        // high, an area from y 20 to 920 gets top 80. Without a view, both playArea and screen are
        // absent.
        const float top = view->getFrameSize().height - a.getMaxY();
        m["playArea"] = zv::ValueVector{zv::Value(a.origin.x), zv::Value(top), zv::Value(a.size.width),
                                        zv::Value(a.size.height)};
        m["screen"] = size(view->getFrameSize());
    }
    return m;
}

zv::Value globalsDumpSection() {
    zv::ValueMap m;
    ZV_ENTRY(Which_Level);
    ZV_ENTRY(Candy_1_flv);
    ZV_ENTRY(Candy_1_Chock_Int);
    m["Candy_1_selected_Frute"] = array(Candy_1_selected_Frute);
    ZV_ENTRY(Candy_2_Shape);
    ZV_ENTRY(Candy_3_Shape);
    ZV_ENTRY(Candy_3_Stick);
    ZV_ENTRY(Candy_3_Candy);
    m["Candy_3_flv"] = array(Candy_3_flv);
    ZV_ENTRY(Flover_Slecet_int);
    ZV_ENTRY(Candy_4_Glass);
    ZV_ENTRY(Candy_4_Stick);

    ZV_ENTRY(isPoppupOpen);
    ZV_ENTRY(isReviewRunning);
    ZV_ENTRY(isShareRunning);
    ZV_ENTRY(isMusicOn);
    ZV_ENTRY(isSoundOn);

    ZV_ENTRY(firstTimeAvalableNoOfChanceToViewVideo);
    ZV_ENTRY(firstTimeAvalableNoOfChanceToViewVideoForSpin);
    ZV_ENTRY(avalableNoOfChanceToViewVideo);
    ZV_ENTRY(avalableNoOfChanceToViewVideoForSpin);
    ZV_ENTRY(isSpinEnable);
    ZV_ENTRY(isSpinTimerStart);
    ZV_ENTRY(nextRewardAdSeconds);
    ZV_ENTRY(nextRewardAdTime);
    ZV_ENTRY(nextSpinSeconds);
    ZV_ENTRY(nextSpinTime);

    ZV_ENTRY(AD_SHOW_COUNTER);
    m["bannerAdSequence"] = list(bannerAdSequence);
    m["intertialAdSequence"] = list(intertialAdSequence);
    m["rewardAdSequence"] = list(rewardAdSequence);
    ZV_ENTRY(IS_Admob_Reward_Check);
    ZV_ENTRY(AppActivityClassName);
    ZV_ENTRY(AppActivityClassName1);
    ZV_ENTRY(AppActivityClassName10);
    ZV_ENTRY(REWARD_AD);
    return m;
}

#undef ZV_ENTRY

// With dropped at 0, a call absent from the host section was not recorded; above 0, it may have
// been dropped.
zv::Value hostRecordsDumpSection() {
    zv::ValueMap m;
    m["window"] = zv::Value(static_cast<int64_t>(Host::kRecordWindow));
    m["dropped"] = zv::Value(static_cast<int64_t>(Host::droppedRecords()));
    return m;
}

zv::Value hostDumpSection() {
    zv::ValueVector out;
    for (const HostRecord& r : Host::records()) {
        zv::ValueMap entry;
        entry["t"] = zv::Value(r.t);
        entry["call"] = zv::Value(r.call);
        zv::ValueVector args;
        for (const auto& a : r.args) args.emplace_back(a);
        entry["args"] = zv::Value(std::move(args));
        // An empty result leaves the key out, which differs from false; any text other than "true"
        // is written as false.
        if (!r.result.empty()) entry["result"] = zv::Value(r.result == "true");
        out.emplace_back(std::move(entry));
    }
    return out;
}
