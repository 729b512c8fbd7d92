// Pictures from outside go through checks before and after the decoder: a
// crafted file gets a message, never a crash, under the sanitizers too.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "ServicesTestSupport.h"
#include "engine/services/Image.h"

namespace {

using Bytes = std::vector<uint8_t>;

// The CRC-32 that PNG chunks carry, worked out bit by bit. The subtraction gives all ones when the
// low bit is set and zero otherwise, so the polynomial is applied without a branch. Empty input
// gives 0.
uint32_t crc32(const uint8_t* p, size_t n) {
    uint32_t c = 0xffffffffu;
    for (size_t i = 0; i < n; ++i) {
        c ^= p[i];
        for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xedb88320u & (0u - (c & 1u)));
    }
    return ~c;
}

// Most significant byte first, as PNG stores its numbers: 2 becomes 0, 0, 0, 2.
void put32(Bytes& b, uint32_t v) {
    for (int s = 24; s >= 0; s -= 8) b.push_back(uint8_t(v >> s));
}

// The length counts the body alone, while the checksum covers the type and the body. The type must
// have at least four characters, because exactly four are copied.
void chunk(Bytes& png, const char* type, const Bytes& body) {
    put32(png, uint32_t(body.size()));
    Bytes typed(type, type + 4);
    typed.insert(typed.end(), body.begin(), body.end());
    png.insert(png.end(), typed.begin(), typed.end());
    put32(png, crc32(typed.data(), typed.size()));
}

// Rows of RGBA pixels, filter byte 0, in one stored (uncompressed) deflate block.
Bytes zlibStored(const Bytes& raw) {
    // After the two zlib header bytes comes the mark of a final stored block, then the length and
    // its complement, low byte first. For the 18 bytes used here that is 12 00 ED FF in hex. Two
    // length bytes limit the input to 65535.
    Bytes z = {0x78, 0x01, 0x01, uint8_t(raw.size()), uint8_t(raw.size() >> 8), uint8_t(~raw.size()),
               uint8_t(~raw.size() >> 8)};
    z.insert(z.end(), raw.begin(), raw.end());
    // The Adler-32 checksum of the raw bytes, which ends a zlib stream. Unlike the block length,
    // it is written high byte first.
    uint32_t a = 1, b = 0;
    for (uint8_t v : raw) {
        a = (a + v) % 65521;
        b = (b + a) % 65521;
    }
    put32(z, b << 16 | a);
    return z;
}

// The defaults describe a valid picture, and a case changes only what it wants broken. Width and
// height go into the header alone; the pixel data stays 2 by 2.
struct Png {
    uint32_t width = 2, height = 2;
    bool emptyDataFirst = false;
    bool headerFirst = true;
    bool anyData = true;
    size_t cutTo = 0;  // keep only this many bytes (0: all)
};

Bytes makePng(const Png& p) {
    Bytes png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    Bytes header;
    put32(header, p.width);
    put32(header, p.height);
    header.insert(header.end(), {8, 6, 0, 0, 0});  // 8 bits, RGBA
    Bytes raw;
    // Each row is a filter byte and two pixels of four bytes, so the two rows take 18 bytes. Blue
    // is 0 on the left and 60 on the right, which lets a test tell the columns apart.
    for (int y = 0; y < 2; ++y) {
        raw.push_back(0);
        for (int x = 0; x < 2; ++x) raw.insert(raw.end(), {200, 40, uint8_t(60 * x), 255});
    }
    // This chunk is well formed; only its place ahead of the header is wrong.
    if (!p.headerFirst) chunk(png, "tEXt", {'a', 0, 'b'});
    chunk(png, "IHDR", header);
    if (p.emptyDataFirst) chunk(png, "IDAT", {});
    if (p.anyData) chunk(png, "IDAT", zlibStored(raw));
    chunk(png, "IEND", {});
    if (p.cutTo) png.resize(p.cutTo);
    return png;
}

}  // namespace

TEST(Image, PicturesFromOutsideAreCheckedAroundTheDecoder) {
    struct Case {
        const char* what;
        Png png;
        bool decodes;
        const char* message;
    };
    // The signature and header chunk fill bytes 0 to 32, and the data chunk's length and type fill
    // 33 to 40. A cut to 36 therefore ends in that head, and a cut to 50 ends in the body. 70000
    // by 2 is only 140000 pixels, so the side itself has to count. A height of 3 promises 27 bytes
    // of rows where 18 exist: the chunks are sound, and the mismatch appears only when the data is
    // unpacked.
    const Case cases[] = {
        {"a plain picture", {}, true, nullptr},
        {"an empty data chunk before the data", {.emptyDataFirst = true}, true, nullptr},
        {"no data at all", {.anyData = false}, false, "no picture data"},
        {"a chunk before the header", {.headerFirst = false}, false, "no header first"},
        {"cut inside a chunk", {.cutTo = 50}, false, "longer than the file"},
        {"cut in a chunk's head", {.cutTo = 36}, false, "cut off"},
        {"no pixels", {.width = 0}, false, "no pixels"},
        {"a side too long to hold", {.width = 70000, .height = 2}, false, "too large"},
        {"too many pixels to hold", {.width = 16000, .height = 16000}, false, "too large"},
        {"the header lies about the size", {.width = 2, .height = 3}, false, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Bytes png = makePng(c.png);
        zvtest::LogCapture log;
        zv::Image image;
        EXPECT_EQ(image.initWithImageData(png.data(), png.size()), c.decodes);
        if (c.decodes) {
            EXPECT_EQ(image.getWidth(), 2);
            EXPECT_EQ(image.getHeight(), 2);
            EXPECT_EQ(image.pixel(1, 1)[2], 60);
        } else {
            EXPECT_TRUE(image.isEmpty());
        }
        // Checked apart from the result, because the case with the wrong height must fail but is
        // not tied to any wording.
        if (c.message) {
            EXPECT_TRUE(log.contains(c.message)) << log.all();
        }
    }
}

// The game's pictures are PNG; other formats are refused, crafted ones included.
TEST(Image, OtherFormatsAreRefused) {
    const Bytes jpegWithBadTables = {0xff, 0xd8, 0xff, 0xc4, 0xc4, 0x10, 0x00, 0x16, 0xd9, 0xff, 0xc4};
    const Bytes gif = {'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0, 0, 0, ';'};
    for (const Bytes& bytes : {jpegWithBadTables, gif}) {
        zvtest::LogCapture quiet;
        zv::Image image;
        EXPECT_FALSE(image.initWithImageData(bytes.data(), bytes.size()));
        EXPECT_TRUE(image.isEmpty());
    }
}

// Tries each shorter length from 0 up, but not the whole picture. Either answer is allowed, since
// a cut near the end may leave all the pixel data in place; a picture that is accepted must still
// have its full width.
TEST(Image, EveryCutOfAPictureIsRefusedOrDecoded) {
    const Bytes png = makePng({.emptyDataFirst = true});
    for (size_t n = 0; n < png.size(); ++n) {
        zvtest::LogCapture quiet;
        zv::Image image;
        if (image.initWithImageData(png.data(), n)) {
            EXPECT_EQ(image.getWidth(), 2) << n;
        }
    }
}

namespace {

// Every colour with every alpha, in an odd number of pixels (the vector loop
// and its scalar tail both run).
zv::Image everyPair() {
    // One row of 65539 pixels: 65536 pairs and three more, whose alpha wraps round to 0.
    zv::Image img(256 * 256 + 3, 1);
    for (int i = 0; i < img.getWidth(); ++i) {
        uint8_t* p = img.pixel(i, 0);
        // Pixel 1000 gets colour 232 and alpha 3. Green and blue are reorderings of the same 256
        // values, so each channel meets every alpha with every value, while differing channels
        // would reveal a swap.
        const int c = i % 256, a = (i / 256) % 256;
        p[0] = uint8_t(c);
        p[1] = uint8_t(255 - c);
        p[2] = uint8_t(c ^ 0x5a);
        p[3] = uint8_t(a);
    }
    return img;
}

}  // namespace

TEST(Image, PremultiplyRoundsEveryColourAndAlphaExactly) {
    const zv::Image img = everyPair();
    const std::vector<uint8_t> pre = img.premultipliedData();
    ASSERT_EQ(pre.size(), img.getData().size());
    // Adding 127 before dividing by 255 rounds to the nearest value, and an odd divisor leaves no
    // ties. Colour 1 gives 254 / 255 = 0 at alpha 127 and 255 / 255 = 1 at alpha 128.
    for (size_t i = 0; i < pre.size(); i += 4) {
        const unsigned a = img.getData()[i + 3];
        for (int c = 0; c < 3; ++c)
            ASSERT_EQ(pre[i + c], (img.getData()[i + c] * a + 127) / 255) << "pixel " << i / 4 << " channel " << c;
        ASSERT_EQ(pre[i + 3], a);
    }
}

TEST(Image, AReadBackIsFlippedAndUnpremultipliedInOnePass) {
    // Two rows of premultiplied pixels, bottom row first as GL gives them.
    const int w = 300;
    std::vector<uint8_t> gl(size_t(w) * 2 * 4);
    // 300 pixels are enough to meet all 256 alphas. The colour is half the alpha, because a
    // premultiplied colour cannot exceed its alpha. The top row is solid white, so rows left
    // unflipped show at once.
    for (int x = 0; x < w; ++x) {
        const unsigned a = unsigned(x % 256), c = a / 2;
        uint8_t* bottom = &gl[size_t(x) * 4];
        uint8_t* top = &gl[(size_t(w) + x) * 4];
        bottom[0] = bottom[1] = bottom[2] = uint8_t(c);
        bottom[3] = uint8_t(a);
        top[0] = top[1] = top[2] = top[3] = 255;
    }
    zv::Image img;
    img.initWithReadBack(w, 2, gl.data());
    ASSERT_EQ(img.getWidth(), w);
    ASSERT_EQ(img.getHeight(), 2);
    for (int x = 0; x < w; ++x) {
        const unsigned a = unsigned(x % 256), c = a / 2;
        // Alpha 0 has no colour to recover and would divide by zero, so 0 is expected. Otherwise
        // half the alpha is added to round to nearest: alpha 100 with colour 50 gives 12800 / 100
        // = 128.
        const unsigned straight = a == 0 ? 0 : std::min(255u, (c * 255 + a / 2) / a);
        EXPECT_EQ(img.pixel(x, 0)[0], 255) << x;  // the top row came last
        EXPECT_EQ(img.pixel(x, 1)[0], straight) << x;
        EXPECT_EQ(img.pixel(x, 1)[2], straight) << x;
        EXPECT_EQ(img.pixel(x, 1)[3], a) << x;
    }
}
