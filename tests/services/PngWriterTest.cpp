// The PNG writer: what it writes decodes to the same pixels, in one strip and
// in the several strips a screen-sized picture is deflated in, with and without
// alpha; the bytes do not depend on how many threads ran.

#include <gtest/gtest.h>

#include <vector>

#include "engine/services/Image.h"
#include "engine/services/PngWriter.h"

using namespace zv;

namespace {

Image noisy(int w, int h) {
    Image img(w, h);
    unsigned seed = 7;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint8_t* p = img.pixel(x, y);
            seed = seed * 1103515245u + 12345u;
            // Flat bands with noise in them: runs and literals both.
            p[0] = uint8_t(x / 16 * 20);
            p[1] = uint8_t(seed >> 24);
            p[2] = uint8_t(y);
            p[3] = uint8_t((x + y) % 7 == 0 ? seed >> 16 : 255);
        }
    return img;
}

TEST(PngWriter, WhatItWritesDecodesToTheSamePixels) {
    struct Case {
        int w, h;
        bool alpha;
    };
    const Case cases[] = {{1, 1, true}, {37, 5, true}, {640, 1136, true}, {640, 1136, false}, {300, 3, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << (c.alpha ? " RGBA" : " RGB"));
        const Image img = noisy(c.w, c.h);
        const std::vector<uint8_t> png = img.encodePng(c.alpha);
        Image back;
        ASSERT_TRUE(back.initWithImageData(png.data(), png.size()));
        ASSERT_EQ(back.getWidth(), c.w);
        ASSERT_EQ(back.getHeight(), c.h);
        for (int y = 0; y < c.h; ++y)
            for (int x = 0; x < c.w; ++x)
                for (int k = 0; k < 4; ++k) {
                    const uint8_t want = k == 3 && !c.alpha ? 255 : img.pixel(x, y)[k];
                    ASSERT_EQ(back.pixel(x, y)[k], want) << "at " << x << "," << y << " channel " << k;
                }
    }
}

TEST(PngWriter, SameBytesEveryTimeAndNothingForNoPicture) {
    const Image img = noisy(640, 400);
    EXPECT_EQ(img.encodePng(true), img.encodePng(true));
    EXPECT_TRUE(encodePngFast(nullptr, 4, 4, true).empty());
    EXPECT_TRUE(Image().encodePng(true).empty());
}

}  // namespace
