// The PNG writer: what it writes decodes to the same pixels, in one strip and
// in the several strips a screen-sized picture is deflated in, with and without
// alpha; the bytes do not depend on how many threads ran. A GL read-back
// (bottom row first, premultiplied) is encoded where it lies, filled strip by
// strip while earlier strips deflate.

#include <gtest/gtest.h>

#include <cstring>
#include <thread>
#include <utility>
#include <vector>

#include "engine/services/Image.h"
#include "engine/services/PngWriter.h"

using namespace zv;

namespace {

// The seed is fixed, so two calls with the same size give the same picture. The tests rely on this
// when they call it again instead of keeping a copy.
Image noisy(int w, int h) {
    Image img(w, h);
    unsigned seed = 7;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint8_t* p = img.pixel(x, y);
            seed = seed * 1103515245u + 12345u;
            // Flat bands with noise in them: runs and literals both.
            p[0] = uint8_t(x / 16 * 20);
            // The top byte is taken because the low bits of a generator like this one repeat after
            // short periods and would compress too well.
            p[1] = uint8_t(seed >> 24);
            p[2] = uint8_t(y);
            // One diagonal in seven gets a noisy alpha and the rest are opaque, so both kinds of
            // pixel stand in nearly any row.
            p[3] = uint8_t((x + y) % 7 == 0 ? seed >> 16 : 255);
        }
    return img;
}

TEST(PngWriter, WhatItWritesDecodesToTheSamePixels) {
    struct Case {
        int w, h;
        bool alpha;
    };
    // From a single pixel up to a screen-sized picture. The 640x1136 size takes more than one
    // strip, as the filled-source test below asserts.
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
                    // Without alpha in the file the decoder has to give 255, while the colours
                    // must still equal the source even where its own alpha was lower.
                    const uint8_t want = k == 3 && !c.alpha ? 255 : img.pixel(x, y)[k];
                    ASSERT_EQ(back.pixel(x, y)[k], want) << "at " << x << "," << y << " channel " << k;
                }
    }
}

TEST(PngWriter, SameBytesEveryTimeAndNothingForNoPicture) {
    const Image img = noisy(640, 400);
    EXPECT_EQ(img.encodePng(true), img.encodePng(true));
    // Both calls must give an empty vector: a null pixel pointer with a real size here, and a
    // default image without pixels below.
    EXPECT_TRUE(encodePngFast(nullptr, 4, 4, true).empty());
    EXPECT_TRUE(Image().encodePng(true).empty());
}

// A failed ASSERT in here leaves only this helper, and the calling test runs on to its next line.
void expectDecodesTo(const std::vector<uint8_t>& png, const Image& want, bool alpha) {
    Image back;
    ASSERT_TRUE(back.initWithImageData(png.data(), png.size()));
    ASSERT_EQ(back.getWidth(), want.getWidth());
    ASSERT_EQ(back.getHeight(), want.getHeight());
    for (int y = 0; y < want.getHeight(); ++y)
        for (int x = 0; x < want.getWidth(); ++x)
            for (int k = 0; k < 4; ++k) {
                const uint8_t expected = k == 3 && !alpha ? 255 : want.pixel(x, y)[k];
                ASSERT_EQ(back.pixel(x, y)[k], expected) << "at " << x << "," << y << " channel " << k;
            }
}

// What GL hands back for a picture: premultiplied, the bottom row first.
std::vector<uint8_t> asReadBack(const Image& img) {
    const std::vector<uint8_t> pre = img.premultipliedData();
    const size_t row = size_t(img.getWidth()) * 4;
    std::vector<uint8_t> gl(pre.size());
    // Row y lands at height - 1 - y: in a picture 5 rows high, row 0 is copied to row 4 and row 4
    // to row 0.
    for (int y = 0; y < img.getHeight(); ++y)
        std::memcpy(&gl[size_t(img.getHeight() - 1 - y) * row], &pre[size_t(y) * row], row);
    return gl;
}

TEST(PngWriter, AReadBackIsEncodedWhereItLiesAsTheImageOfItWouldBe) {
    struct Case {
        int w, h;
        bool alpha;
    };
    const Case cases[] = {{37, 5, true}, {640, 1136, true}, {640, 1136, false}, {300, 700, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << (c.alpha ? " RGBA" : " RGB"));
        const std::vector<uint8_t> gl = asReadBack(noisy(c.w, c.h));
        Image want;
        // The expected image is made from the read-back and not from the noisy original, because
        // premultiplying rounds colours under partial alpha and the original values cannot all be
        // recovered.
        want.initWithReadBack(c.w, c.h, gl.data());
        PngSource source;
        source.pixels = gl.data();
        source.bottomUp = true;
        source.premultiplied = true;
        const std::vector<uint8_t> png = encodePng(source, c.w, c.h, c.alpha);
        expectDecodesTo(png, want, c.alpha);
        // Stricter than equal pixels: turning rows over and undoing the premultiply inside the
        // encoder must leave the deflated stream the same too.
        EXPECT_EQ(png, want.encodePng(c.alpha)) << "the same bytes as the image's own";
    }
}

TEST(PngWriter, AFilledSourceIsAskedForEveryRowOnceInOrderBeforeItIsRead) {
    const int w = 640, h = 1136;
    const std::vector<uint8_t> gl = asReadBack(noisy(w, h));
    std::vector<uint8_t> buffer(gl.size(), 0);  // nothing there until filled
    std::vector<std::pair<int, int>> asked;
    PngSource source;
    source.pixels = buffer.data();
    source.bottomUp = true;
    source.premultiplied = true;
    // y0 and y1 count picture rows from the top, y1 excluded, while the buffer starts with the
    // bottom row. Rows 0 to 99 of 1136 therefore lie at buffer rows 1036 to 1135, which is where h
    // - y1 points.
    source.fill = [&](int y0, int y1) {
        asked.emplace_back(y0, y1);
        const size_t row = size_t(w) * 4;
        std::memcpy(&buffer[size_t(h - y1) * row], &gl[size_t(h - y1) * row], size_t(y1 - y0) * row);
        return true;
    };
    const std::vector<uint8_t> png = encodePng(source, w, h, true);
    ASSERT_EQ(int(asked.size()), pngStripsFor(w, h));
    // With a single strip the order checks below would prove nothing.
    ASSERT_GT(asked.size(), 1u);
    // Each range must start where the one before it ended, and the last must end at h, so no row
    // is skipped or asked for twice.
    int next = 0;
    for (const auto& [y0, y1] : asked) {
        EXPECT_EQ(y0, next);
        EXPECT_GT(y1, y0);
        next = y1;
    }
    EXPECT_EQ(next, h);
    Image want;
    want.initWithReadBack(w, h, gl.data());
    // The buffer started as zeros, so a strip encoded before its fill call would show up here as
    // wrong pixels.
    expectDecodesTo(png, want, true);

    int calls = 0;
    source.fill = [&](int, int) { return ++calls < 3; };  // the read-back fails on the third strip
    // A failed fill must give an empty result and no further calls: the count stops at 3 although
    // source.fill could be asked again.
    EXPECT_TRUE(encodePng(source, w, h, true).empty());
    EXPECT_EQ(calls, 3);
}

TEST(PngWriter, EncodingsAtOnceOnTwoThreadsWriteWhatEachWritesAlone) {
    // One of them finds the helper threads busy and works alone.
    const Image a = noisy(640, 1136), b = noisy(500, 900);
    // The expected bytes are made before the second thread exists, so nothing competes with these
    // two calls.
    const std::vector<uint8_t> wantA = a.encodePng(true), wantB = b.encodePng(false);
    for (int round = 0; round < 5; ++round) {
        std::vector<uint8_t> gotB;
        std::thread other([&] { gotB = b.encodePng(false); });
        const std::vector<uint8_t> gotA = a.encodePng(true);
        // gotB is written by the other thread and may be read only after the join.
        other.join();
        ASSERT_EQ(gotA, wantA);
        ASSERT_EQ(gotB, wantB);
    }
}

}  // namespace
