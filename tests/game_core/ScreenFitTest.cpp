// Fitting the 640 x 1136 design space to screens of every shape.

#include <cmath>
#include <limits>

#include "engine/director/GLView.h"
#include "game/app/ScreenFit.h"
#include "platform/headless/HeadlessGLView.h"
#include "tests/game_core/GameCoreFixture.h"

namespace {

struct FitCase {
    float w, h;
    zv::Rect area;  // the play area in screen pixels (origin bottom-left)
    bool tall;
    float viewW, viewH;
    float layerX, layerY;
    float background;
    float xDiff, yDiff;
};

// Figures as the scenes' layouts expect them (to the precision they are quoted).
// The wide x offset is 42/106 of the game layer's x on every wide screen: 42 on
// the 3:4 tablets as ever, but no longer 155 on 800x1280 or 218 on 320x480,
// where the pixel formula put the fruit far right of the middle.
// A screen wider than 3:4 or taller than 9:21 is fitted as its centred play
// area, so the visible size never leaves 640..852 x 1136..1493.
const FitCase kCases[] = {
    // w     h     play area                  tall   view w    view h    layer x  layer y  bg scale  x diff   y diff
    {640, 1136, {0, 0, 640, 1136}, true, 640, 1136, 0, 0, 1.0f, 0, 0},
    {1080, 2340, {0, 0, 1080, 2340}, true, 640, 1386.67f, 0, 125.33f, 1.2207f, 0, 45},
    {720, 1280, {0, 0, 720, 1280}, true, 640, 1137.78f, 0, 0.89f, 1.0016f, 0, 0},
    {1080, 1920, {0, 0, 1080, 1920}, true, 640, 1137.78f, 0, 0.89f, 1.0016f, 0, 0},
    {1536, 2048, {0, 0, 1536, 2048}, false, 852, 1136, 106, 0, 1.33125f, 42, 0},
    {768, 1024, {0, 0, 768, 1024}, false, 852, 1136, 106, 0, 1.33125f, 42, 0},
    {800, 1280, {0, 0, 800, 1280}, false, 710, 1136, 35, 0, 1.109375f, 13.87f, 0},
    {600, 1024, {0, 0, 600, 1024}, false, 665.625f, 1136, 12.8125f, 0, 1.04004f, 5.08f, 0},
    // just over the 45-unit margin, exactly on it
    {640, 1182, {0, 0, 640, 1182}, true, 640, 1182, 0, 23, 1.04049f, 0, 45},
    {640, 1181, {0, 0, 640, 1181}, true, 640, 1181, 0, 22.5f, 1.03961f, 0, 0},
    {1440, 3200, {0, 0, 1440, 3200}, true, 640, 1422.22f, 0, 143.11f, 1.25196f, 0, 45},
    // between a phone and 3:4: no bars
    {320, 480, {0, 0, 320, 480}, false, 757.33f, 1136, 58.67f, 0, 1.18333f, 23.25f, 0},
    {1200, 1920, {0, 0, 1200, 1920}, false, 710, 1136, 35, 0, 1.109375f, 13.87f, 0},
    // exactly 9:21, the tallest phones: no bars
    {1080, 2520, {0, 0, 1080, 2520}, true, 640, 1493.33f, 0, 178.67f, 1.31455f, 0, 45},
    // wider than 3:4: a centred 3:4 area, fitted as the 3:4 tablet
    {2340, 1080, {765, 0, 810, 1080}, false, 852, 1136, 106, 0, 1.33125f, 42, 0},
    {2048, 1536, {448, 0, 1152, 1536}, false, 852, 1136, 106, 0, 1.33125f, 42, 0},
    {1080, 1080, {135, 0, 810, 1080}, false, 852, 1136, 106, 0, 1.33125f, 42, 0},
    {1000, 1000, {125, 0, 750, 1000}, false, 852, 1136, 106, 0, 1.33125f, 42, 0},
    {1280, 720, {370, 0, 540, 720}, false, 852, 1136, 106, 0, 1.33125f, 42, 0},
    {1920, 1080, {555, 0, 810, 1080}, false, 852, 1136, 106, 0, 1.33125f, 42, 0},
    {8192, 8192, {1024, 0, 6144, 8192}, false, 852, 1136, 106, 0, 1.33125f, 42, 0},
    {16, 16, {2, 0, 12, 16}, false, 852, 1136, 106, 0, 1.33125f, 42, 0},
    // 3:4 is rounded down to whole pixels: never a hair wider than 852
    {1367, 1023, {300, 0, 767, 1023}, false, 851.72f, 1136, 105.86f, 0, 1.33082f, 41.95f, 0},
    // taller than 9:21: a centred 9:21 area
    {1080, 2880, {0, 180, 1080, 2520}, true, 640, 1493.33f, 0, 178.67f, 1.31455f, 0, 45},
    {100, 4000, {0, 1883, 100, 233}, true, 640, 1491.2f, 0, 177.6f, 1.31268f, 0, 45},
    // too small for a whole pixel of bars: the exact shape
    {1, 1, {0, 0, 0.75f, 1}, false, 852, 1136, 106, 0, 1.33125f, 42, 0},
};

class ScreenFitTable : public ::testing::TestWithParam<FitCase> {};

TEST_P(ScreenFitTable, GivesTheLayoutFigures) {
    const FitCase& c = GetParam();
    ScreenFit fit = computeScreenFit(c.w, c.h);
    EXPECT_EQ(fit.screen, zv::Size(c.w, c.h));
    EXPECT_EQ(fit.playArea, c.area);
    EXPECT_EQ(fit.device, c.area.size);
    EXPECT_EQ(fit.tall, c.tall);
    EXPECT_NEAR(fit.view.width, c.viewW, 0.01);
    EXPECT_NEAR(fit.view.height, c.viewH, 0.01);
    EXPECT_NEAR(fit.gameLayerX, c.layerX, 0.01);
    EXPECT_NEAR(fit.gameLayerY, c.layerY, 0.01);
    EXPECT_NEAR(fit.backgroundScale, c.background, 0.0001);
    EXPECT_NEAR(fit.longXDiff, c.xDiff, 0.01);
    EXPECT_NEAR(fit.longYDiff, c.yDiff, 0.0001);
    // The range the layouts were made for.
    EXPECT_GE(fit.view.width, 640.f);
    EXPECT_LE(fit.view.width, 852.f);
    EXPECT_GE(fit.view.height, 1136.f);
    EXPECT_LE(fit.view.height, 1493.34f);
}

// The size becomes the test's name, such as 1080x2340, so two rows must not share one: names
// within a suite have to be unique.
INSTANTIATE_TEST_SUITE_P(Devices, ScreenFitTable, ::testing::ValuesIn(kCases), [](const auto& p) {
    return std::to_string(static_cast<int>(p.param.w)) + "x" + std::to_string(static_cast<int>(p.param.h));
});

TEST(ScreenFit, UnusableSizesAreFittedAsTheDesign) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // The last pair is finite and positive, yet under one pixel, and counts as unusable too.
    const float sizes[][2] = {{0, 0}, {-640, 1136}, {640, 0}, {nan, 1136}, {640, inf}, {0.5f, 0.5f}};
    for (const auto& s : sizes) {
        ScreenFit fit = computeScreenFit(s[0], s[1]);
        EXPECT_TRUE(fit.tall);
        EXPECT_EQ(fit.device, zv::Size(640, 1136));
        EXPECT_EQ(fit.view, zv::Size(640, 1136));
        EXPECT_FLOAT_EQ(fit.backgroundScale, 1.0f);
    }
}

// The fit lands in the globals and the view's policy: the visible area in
// design units is ViewResolutionSize.
class FitScreen : public coretest::EngineOnly {};

TEST_F(FitScreen, PublishesTheMetricsAndSetsThePolicy) {
    struct Case {
        int w, h;
        zv::ResolutionPolicy policy;
    };
    const Case cases[] = {{1080, 2340, zv::ResolutionPolicy::FIXED_WIDTH},
                          {640, 1136, zv::ResolutionPolicy::FIXED_WIDTH},
                          {1536, 2048, zv::ResolutionPolicy::FIXED_HEIGHT},
                          {2340, 1080, zv::ResolutionPolicy::FIXED_HEIGHT},
                          {1080, 2880, zv::ResolutionPolicy::FIXED_WIDTH}};
    for (const Case& c : cases) {
        resetGlobalsToInitialValues();
        zv::Director::getInstance()->setOpenGLView(zv::HeadlessGLView::create("zuvirazov", c.w, c.h));
        GameApplication::fitScreen();
        ScreenFit fit = computeScreenFit(static_cast<float>(c.w), static_cast<float>(c.h));
        auto* view = zv::Director::getInstance()->getOpenGLView();
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        EXPECT_EQ(view->getResolutionPolicy(), c.policy);
        EXPECT_NEAR(view->getVisibleSize().width, ViewResolutionSize.width, 0.01);
        EXPECT_NEAR(view->getVisibleSize().height, ViewResolutionSize.height, 0.01);
        EXPECT_EQ(ViewResolutionSize, fit.view);
        // The formulas saw the play area as the device; the view shows the game there.
        EXPECT_EQ(CurscreenSize, fit.playArea.size);
        EXPECT_EQ(deviceResolutionSize, fit.playArea.size);
        EXPECT_EQ(view->getPlayArea(), fit.playArea);
        EXPECT_EQ(view->getFrameSize(), zv::Size(c.w, c.h));
        const zv::Rect port = view->getViewPortRect();
        EXPECT_NEAR(port.origin.x, fit.playArea.origin.x, 0.01);
        EXPECT_NEAR(port.origin.y, fit.playArea.origin.y, 0.01);
        EXPECT_NEAR(port.size.width, fit.playArea.size.width, 0.01);
        EXPECT_NEAR(port.size.height, fit.playArea.size.height, 0.01);
        EXPECT_EQ(screenSize, zv::Size(640, 1136));
        EXPECT_FLOAT_EQ(designResolutionScale, 640.f / 1136.f);
        EXPECT_FLOAT_EQ(deviceResolutionScale, fit.playArea.size.width / fit.playArea.size.height);
        EXPECT_EQ(isiPhoneX, fit.tall);
        EXPECT_EQ(isPad, !fit.tall);
        EXPECT_FLOAT_EQ(GameLayerPositionX, fit.gameLayerX);
        EXPECT_FLOAT_EQ(GameLayerPositionY, fit.gameLayerY);
        EXPECT_FLOAT_EQ(BackgroundScale, fit.backgroundScale);
        EXPECT_FLOAT_EQ(LongdeviceScaleXDiff, fit.longXDiff);
        EXPECT_FLOAT_EQ(LongdeviceScaleYDiff, fit.longYDiff);
        EXPECT_FLOAT_EQ(zv::Director::getInstance()->getAnimationInterval(), 1.f / 60.f);
    }
}

}  // namespace
