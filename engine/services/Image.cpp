#include "engine/services/Image.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "engine/base/Log.h"
#include "engine/services/SafeFile.h"
#include "engine/services/PngWriter.h"

// The one place the stb implementations are compiled.
#define STB_IMAGE_IMPLEMENTATION
// PNG only: the game has no other kind of picture, and the packaged decoder's
// JPEG reader writes out of bounds on crafted files.
#define STBI_ONLY_PNG
#define STBI_NO_STDIO
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#include <stb_image.h>
#pragma GCC diagnostic pop

namespace zv {

Image::Image(int w, int h) {
    if (w > 0 && h > 0) {
        width_ = w;
        height_ = h;
        data_.assign(size_t(w) * size_t(h) * 4, 0);
    }
}

bool Image::initWithImageFile(const std::string& fullPath) {
    std::ifstream in(fullPath, std::ios::binary);
    if (!in) {
        *this = Image();
        return false;
    }
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return initWithImageData(bytes.data(), bytes.size());
}

bool Image::readSize(const std::string& fullPath, int& width, int& height) {
    width = height = 0;
    // A PNG's size is in its first chunk, right after the signature.
    std::ifstream in(fullPath, std::ios::binary);
    if (!in) return false;
    uint8_t head[64];
    in.read(reinterpret_cast<char*>(head), sizeof head);
    const auto got = in.gcount();
    int channels = 0;
    return got > 0 && stbi_info_from_memory(head, int(got), &width, &height, &channels) == 1 && width > 0 &&
           height > 0;
}

namespace {

// The largest picture decoded: any side, and pixels in all (a 256 MB RGBA buffer).
constexpr int kMaxSide = 16384;
constexpr uint64_t kMaxPixels = uint64_t(8192) * 8192;

uint32_t be32(const uint8_t* p) {
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | uint32_t(p[3]);
}

// Walks a PNG's chunks before the decoder sees them: every chunk inside the file,
// the header first with a size we can hold, some picture data. Empty data chunks
// carry nothing and the decoder copies them into a buffer it has not made yet, so
// they are left out of `cleaned` (filled only when something was left out).
// Returns why the bytes are refused; empty when they may be decoded.
std::string checkPng(const uint8_t* data, size_t size, std::vector<uint8_t>& cleaned) {
    static const uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (size < 8 || std::memcmp(data, kSignature, 8) != 0) return "not a PNG";
    size_t pos = 8;
    bool header = false, pictureData = false, dropped = false;
    std::vector<uint8_t> kept(data, data + 8);
    while (pos < size) {
        if (size - pos < 12) return "a chunk is cut off";
        const uint32_t length = be32(data + pos);
        if (length > size - pos - 12) return "a chunk is longer than the file";
        const uint8_t* type = data + pos + 4;
        for (int i = 0; i < 4; ++i)
            if (!std::isalpha(type[i])) return "a chunk has no name";
        const bool isHeader = std::memcmp(type, "IHDR", 4) == 0;
        if (isHeader != !header) return header ? "a second header" : "no header first";
        if (isHeader) {
            if (length != 13) return "a header of the wrong size";
            const uint32_t w = be32(data + pos + 8), h = be32(data + pos + 12);
            if (w == 0 || h == 0) return "no pixels";
            if (w > uint32_t(kMaxSide) || h > uint32_t(kMaxSide) || uint64_t(w) * h > kMaxPixels)
                return "too large (" + std::to_string(w) + "x" + std::to_string(h) + ")";
            header = true;
        }
        const bool isData = std::memcmp(type, "IDAT", 4) == 0;
        if (isData && length > 0) pictureData = true;
        const size_t next = pos + 12 + length;
        if (isData && length == 0) {
            dropped = true;
        } else {
            kept.insert(kept.end(), data + pos, data + next);
        }
        if (std::memcmp(type, "IEND", 4) == 0) break;
        pos = next;
    }
    if (!header) return "no header";
    if (!pictureData) return "no picture data";
    if (dropped) cleaned = std::move(kept);
    return {};
}

}  // namespace

bool Image::initWithImageData(const uint8_t* data, size_t size) {
    *this = Image();
    if (!data || size == 0 || size > size_t(1) << 30) return false;
    std::vector<uint8_t> cleaned;
    if (size >= 8 && data[0] == 0x89) {
        std::string why = checkPng(data, size, cleaned);
        if (!why.empty()) {
            ZV_LOG_WARN("image: PNG refused: %s", why.c_str());
            return false;
        }
        if (!cleaned.empty()) {
            data = cleaned.data();
            size = cleaned.size();
        }
    }
    // Any format: the size the file claims, before a buffer is made for it.
    int w = 0, h = 0, channels = 0;
    if (!stbi_info_from_memory(data, int(size), &w, &h, &channels)) return false;
    if (w <= 0 || h <= 0 || w > kMaxSide || h > kMaxSide || uint64_t(w) * uint64_t(h) > kMaxPixels) {
        ZV_LOG_WARN("image: refused: %dx%d is no size for a picture", w, h);
        return false;
    }
    const int claimedW = w, claimedH = h;
    stbi_uc* pixels = stbi_load_from_memory(data, int(size), &w, &h, &channels, 4);
    if (!pixels) return false;
    // The decoder's result must be the picture the header promised.
    if (w != claimedW || h != claimedH) {
        stbi_image_free(pixels);
        ZV_LOG_WARN("image: refused: decoded %dx%d where the header said %dx%d", w, h, claimedW, claimedH);
        return false;
    }
    width_ = w;
    height_ = h;
    data_.assign(pixels, pixels + size_t(w) * size_t(h) * 4);
    stbi_image_free(pixels);
    return true;
}

void Image::initWithRawData(int w, int h, std::vector<uint8_t> rgba) {
    if (w <= 0 || h <= 0 || rgba.size() != size_t(w) * size_t(h) * 4) {
        *this = Image();
        return;
    }
    width_ = w;
    height_ = h;
    data_ = std::move(rgba);
}

void Image::flipVertical() {
    const size_t row = size_t(width_) * 4;
    std::vector<uint8_t> tmp(row);
    for (int y = 0; y < height_ / 2; ++y) {
        uint8_t* a = &data_[size_t(y) * row];
        uint8_t* b = &data_[size_t(height_ - 1 - y) * row];
        std::memcpy(tmp.data(), a, row);
        std::memcpy(a, b, row);
        std::memcpy(b, tmp.data(), row);
    }
}

namespace {

// round(c * a / 255) for 16-bit lanes holding at most 255 * 255, exactly as
// (c * a + 127) / 255: t = c * a + 128, (t + (t >> 8)) >> 8.
inline void premultiplyScalar(const uint8_t* src, uint8_t* dst, size_t pixels) {
    for (size_t i = 0; i < pixels; ++i, src += 4, dst += 4) {
        const unsigned a = src[3];
        for (int c = 0; c < 3; ++c) {
            const unsigned t = src[c] * a + 128u;
            dst[c] = uint8_t((t + (t >> 8)) >> 8);
        }
        dst[3] = uint8_t(a);
    }
}

// Straight from premultiplied, by table: kUnpremultiply[a][c] is
// min(255, (c * 255 + a / 2) / a), 0 for a = 0 (64 KiB, made once).
const uint8_t* unpremultiplyTable() {
    static const std::vector<uint8_t> table = [] {
        std::vector<uint8_t> t(256 * 256, 0);
        for (unsigned a = 1; a < 256; ++a)
            for (unsigned c = 0; c < 256; ++c) {
                const unsigned v = (c * 255u + a / 2) / a;
                t[a * 256 + c] = uint8_t(v > 255 ? 255 : v);
            }
        return t;
    }();
    return table.data();
}

}  // namespace

void unpremultiplyPixels(const uint8_t* src, uint8_t* dst, size_t pixels) {
    const uint8_t* table = unpremultiplyTable();
#if defined(__SSE2__)
    const __m128i opaque = _mm_set1_epi32(int(0xff000000u));
#endif
    size_t i = 0;
    while (i < pixels) {
#if defined(__SSE2__)
        // Frames are mostly opaque: four opaque pixels at a time are copied as they are.
        for (; i + 4 <= pixels; i += 4) {
            const __m128i px = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i * 4));
            if (_mm_movemask_epi8(_mm_cmpeq_epi32(_mm_and_si128(px, opaque), opaque)) != 0xffff) break;
            _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i * 4), px);
        }
#endif
        for (const size_t stop = std::min(pixels, i + 4); i < stop; ++i) {
            const uint8_t* s = src + i * 4;
            uint8_t* d = dst + i * 4;
            const unsigned a = s[3];
            if (a == 255) {
                std::memmove(d, s, 4);
                continue;
            }
            const uint8_t* row = table + a * 256;
            d[0] = row[s[0]];
            d[1] = row[s[1]];
            d[2] = row[s[2]];
            d[3] = uint8_t(a);
        }
    }
}

namespace {
// Works in place too (src == dst): each pixel is read before it is written.
void premultiply(const uint8_t* src, uint8_t* dst, size_t n) {
    size_t i = 0;
#if defined(__SSE2__)
    // Four pixels at a time in 16-bit lanes; the alpha lane is multiplied by
    // 255, which the rounding gives back unchanged.
    const __m128i zero = _mm_setzero_si128();
    const __m128i alphaLane = _mm_set_epi16(255, 0, 0, 0, 255, 0, 0, 0);
    const __m128i colourLanes = _mm_set_epi16(0, -1, -1, -1, 0, -1, -1, -1);
    const __m128i half = _mm_set1_epi16(128);
    auto two = [&](__m128i px) {
        __m128i a = _mm_shufflelo_epi16(px, _MM_SHUFFLE(3, 3, 3, 3));
        a = _mm_shufflehi_epi16(a, _MM_SHUFFLE(3, 3, 3, 3));
        a = _mm_or_si128(_mm_and_si128(a, colourLanes), alphaLane);
        __m128i t = _mm_add_epi16(_mm_mullo_epi16(px, a), half);
        return _mm_srli_epi16(_mm_add_epi16(t, _mm_srli_epi16(t, 8)), 8);
    };
    for (; i + 4 <= n; i += 4) {
        const __m128i px = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i * 4));
        const __m128i lo = two(_mm_unpacklo_epi8(px, zero)), hi = two(_mm_unpackhi_epi8(px, zero));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i * 4), _mm_packus_epi16(lo, hi));
    }
#endif
    premultiplyScalar(src + i * 4, dst + i * 4, n - i);
}
}  // namespace

std::vector<uint8_t> Image::premultipliedData() const {
    std::vector<uint8_t> out(data_.size());
    premultiply(data_.data(), out.data(), data_.size() / 4);
    return out;
}

std::vector<uint8_t> Image::takePremultipliedData() {
    premultiply(data_.data(), data_.data(), data_.size() / 4);
    std::vector<uint8_t> out = std::move(data_);
    *this = Image();
    return out;
}

void Image::unpremultiply() { unpremultiplyPixels(data_.data(), data_.data(), data_.size() / 4); }

void Image::initWithReadBack(int w, int h, const uint8_t* rows) {
    if (w <= 0 || h <= 0 || !rows) {
        *this = Image();
        return;
    }
    width_ = w;
    height_ = h;
    data_.resize(size_t(w) * h * 4);
    const size_t row = size_t(w) * 4;
    for (int y = 0; y < h; ++y) unpremultiplyPixels(rows + size_t(h - 1 - y) * row, &data_[size_t(y) * row], size_t(w));
}

std::vector<uint8_t> Image::encodePng(bool withAlpha) const {
    if (isEmpty()) return {};
    return encodePngFast(data_.data(), width_, height_, withAlpha);
}

bool Image::saveToFile(const std::string& fullPath, bool withAlpha) const {
    if (isEmpty()) {
        ZV_LOG_WARN("Image: nothing to save to %s", fullPath.c_str());
        return false;
    }
    const std::vector<uint8_t> png = encodePng(withAlpha);
    if (png.empty()) return false;
    std::string why;
    if (!writeFileSafely(fullPath, png.data(), png.size(), &why)) {
        ZV_LOG_WARN("Image: cannot write %s: %s", fullPath.c_str(), why.c_str());
        return false;
    }
    return true;
}

}  // namespace zv
