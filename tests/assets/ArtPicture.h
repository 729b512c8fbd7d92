#pragma once
// A built picture read back for the fit tests: its size and the alpha at a
// point in node space (origin at the lower left, y up), as the scenes place
// children in it.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/services/Image.h"

namespace arttest {

struct Picture {
    int w = 0, h = 0;
    zv::Image image;
    // Alpha at (x, y) in node space: origin at the lower left, y up.
    int alpha(int x, int y) const {
        if (x < 0 || y < 0 || x >= w || y >= h) return 0;
        return image.pixel(x, h - 1 - y)[3];
    }
    explicit operator bool() const { return !image.isEmpty(); }
};

// Reads `name` from the built asset folder; a picture that cannot be read fails the test.
inline Picture load(const std::string& name) {
    Picture p;
    if (p.image.initWithImageFile((std::filesystem::path(ZV_ASSET_DIR) / name).string())) {
        p.w = p.image.getWidth();
        p.h = p.image.getHeight();
    } else {
        ADD_FAILURE() << name << " could not be loaded";
    }
    return p;
}

}  // namespace arttest
