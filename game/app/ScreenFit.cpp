#include "game/app/ScreenFit.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr float kDesignW = 640.f;
constexpr float kDesignH = 1136.f;
// Screens more than this many design units taller than 1136 move their top buttons down.
constexpr float kLongDeviceMargin = 45.f;
// The wide screens' x offset, as a share of the game layer's: what the 3:4
// tablet gets (42 of 106 units), the shape the wide layouts were tuned on.
constexpr float kWideXDiffShare = 42.f / 106.f;
}  // namespace

bool isUsableScreenSize(float width, float height) {
    return std::isfinite(width) && std::isfinite(height) && width >= 1.f && height >= 1.f;
}

zv::Rect computePlayArea(float width, float height) {
    float w = width, h = height;
    // Rounded down, so the area is never a hair wider (or taller) than the
    // bound and the figures stay inside the range.
    // Products, not quotients: exactly 3:4 or 9:21 keeps the whole screen.
    const PlayShape wide = kWidestPlayShape, tall = kTallestPlayShape;
    // A screen too small for a whole pixel keeps the exact shape.
    auto whole = [](float v) { return v >= 1.f ? std::floor(v) : v; };
    if (width * wide.height > height * wide.width)
        w = whole(height * wide.width / wide.height);
    else if (width * tall.height < height * tall.width)
        h = whole(width * tall.height / tall.width);
    return zv::Rect(std::floor((width - w) * 0.5f), std::floor((height - h) * 0.5f), w, h);
}

ScreenFit computeScreenFit(float width, float height) {
    if (!isUsableScreenSize(width, height)) {
        width = kDesignW;
        height = kDesignH;
    }
    ScreenFit fit;
    fit.screen = zv::Size(width, height);
    fit.playArea = computePlayArea(width, height);
    width = fit.playArea.size.width;
    height = fit.playArea.size.height;
    fit.device = zv::Size(width, height);
    fit.deviceResolutionScale = width / height;
    fit.designResolutionScale = kDesignW / kDesignH;
    // The comparison decides both the visible size and the policy; exactly
    // 640:1136 counts as tall.
    fit.tall = fit.designResolutionScale >= fit.deviceResolutionScale;
    if (fit.tall) {
        fit.view.width = kDesignW;
        fit.view.height = height * (kDesignW / width);
        fit.gameLayerY = (fit.view.height - kDesignH) * 0.5f;
        fit.backgroundScale = fit.view.height / kDesignH;
        if (fit.view.height > kDesignH + kLongDeviceMargin) fit.longYDiff = kLongDeviceMargin;
    } else {
        fit.view.width = width * (kDesignH / height);
        fit.view.height = kDesignH;
        fit.gameLayerX = (fit.view.width - kDesignW) * 0.5f;
        fit.backgroundScale = fit.view.width / kDesignW;
        // In design units, so the fruit and the chocolate pieces stand where
        // they stand on the 3:4 tablet on every screen between it and a phone
        // (a formula in device pixels put them 150-220 units right of the
        // middle on 800x1280 and 320x480, and off screen on large monitors).
        fit.longXDiff = fit.gameLayerX * kWideXDiffShare;
    }
    return fit;
}
