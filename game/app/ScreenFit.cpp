#include "game/app/ScreenFit.h"

#include <cmath>

namespace {
constexpr float kDesignW = 640.f;
constexpr float kDesignH = 1136.f;
// Screens more than this many design units taller than 1136 move their top buttons down.
constexpr float kLongDeviceMargin = 45.f;
// Above this pixel width the wide-screen x offset halves the device width.
constexpr float kWideDeviceWidth = 768.f;
}  // namespace

bool isUsableScreenSize(float width, float height) {
    return std::isfinite(width) && std::isfinite(height) && width >= 1.f && height >= 1.f;
}

ScreenFit computeScreenFit(float width, float height) {
    if (!isUsableScreenSize(width, height)) {
        width = kDesignW;
        height = kDesignH;
    }
    ScreenFit fit;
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
        // Mixes design units and pixels; the scenes' wide layouts are tuned to it.
        if (width > kWideDeviceWidth)
            fit.longXDiff = (fit.view.width - width * 0.5f) * 0.5f;
        else
            fit.longXDiff = (fit.view.width - width) * 0.5f;
    }
    return fit;
}
