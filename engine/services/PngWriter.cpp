/*
 * Encodes RGBA pixels as a PNG held in memory, in one of two ways chosen at build time. With zlib,
 * encodePngFast cuts the picture into horizontal strips, deflates them on separate threads with
 * the calling thread taking the first, then joins the pieces in order under one zlib header and
 * one combined checksum. Without zlib, stb does the whole job on the calling thread. Both ways
 * give an empty vector on bad arguments or a failed encode.
 */
#include "engine/services/PngWriter.h"

#if ZV_HAVE_ZLIB

#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <thread>

namespace zv {
namespace {

constexpr int kStrips = 4;
constexpr size_t kSmall = 256 * 256;  // below this many pixels one strip, no threads

// Appends v with its high byte first, the order PNG and the zlib trailer require: 258 becomes 0,
// 0, 1, 2.
void put32(std::vector<uint8_t>& out, uint32_t v) {
    const uint8_t b[4] = {uint8_t(v >> 24), uint8_t(v >> 16), uint8_t(v >> 8), uint8_t(v)};
    out.insert(out.end(), b, b + 4);
}

void chunk(std::vector<uint8_t>& out, const char type[4], const uint8_t* data, size_t size) {
    put32(out, uint32_t(size));
    // The length field counts the data alone, but the CRC covers type and data, so the position is
    // taken after the length is written.
    const size_t at = out.size();
    out.insert(out.end(), type, type + 4);
    if (size) out.insert(out.end(), data, data + size);
    put32(out, uint32_t(crc32(0, out.data() + at, uInt(size + 4))));
}

struct Strip {
    int y0 = 0, y1 = 0;
    std::vector<uint8_t> deflated;
    uLong adler = 1;
    size_t rawSize = 0;
    bool ok = false;
};

// Raw deflate of rows [y0, y1), each behind its filter byte (0: none).
void deflateStrip(Strip& s, const uint8_t* pixels, int w, bool alpha, bool last) {
    const int channels = alpha ? 4 : 3;
    // One extra byte per row for the filter: an RGB row 100 pixels wide takes 301 bytes.
    const size_t rowBytes = size_t(w) * channels + 1;
    std::vector<uint8_t> raw(rowBytes * size_t(s.y1 - s.y0));
    for (int y = s.y0; y < s.y1; ++y) {
        uint8_t* d = &raw[rowBytes * size_t(y - s.y0)];
        const uint8_t* src = pixels + size_t(y) * w * 4;
        *d++ = 0;
        if (alpha) {
            std::memcpy(d, src, size_t(w) * 4);
        } else {
            for (int x = 0; x < w; ++x, d += 3, src += 4) std::memcpy(d, src, 3);
        }
    }
    s.rawSize = raw.size();
    // Each strip's checksum starts from 1 as if it stood alone; adler32_combine later joins them
    // without reading the pixels again.
    s.adler = adler32(1, raw.data(), uInt(raw.size()));
    z_stream z{};
    // Negative window bits give raw deflate with no header or trailer, since encodePngFast writes
    // a single pair for all strips.
    if (deflateInit2(&z, Z_BEST_SPEED, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) != Z_OK) return;
    s.deflated.resize(deflateBound(&z, uLong(raw.size())) + 16);
    z.next_in = raw.data();
    z.avail_in = uInt(raw.size());
    z.next_out = s.deflated.data();
    z.avail_out = uInt(s.deflated.size());
    // A full flush ends the strip on a byte boundary with no back references
    // out of it: the next strip's stream can follow it directly.
    const int r = deflate(&z, last ? Z_FINISH : Z_FULL_FLUSH);
    s.ok = last ? r == Z_STREAM_END : (r == Z_OK && z.avail_in == 0);
    s.deflated.resize(s.deflated.size() - z.avail_out);
    deflateEnd(&z);
}

}  // namespace

std::vector<uint8_t> encodePngFast(const uint8_t* pixels, int w, int h, bool withAlpha) {
    if (!pixels || w <= 0 || h <= 0) return {};
    const int strips = size_t(w) * h < kSmall ? 1 : std::min(kStrips, h);
    std::vector<Strip> parts(static_cast<size_t>(strips));
    for (int i = 0; i < strips; ++i) {
        // Integer division leaves no gaps or overlaps: 10 rows in 4 strips give 0-2, 2-5, 5-7 and
        // 7-10.
        parts[size_t(i)].y0 = h * i / strips;
        parts[size_t(i)].y1 = h * (i + 1) / strips;
    }
    std::vector<std::thread> helpers;
    for (int i = 1; i < strips; ++i)
        helpers.emplace_back(deflateStrip, std::ref(parts[size_t(i)]), pixels, w, withAlpha, i == strips - 1);
    deflateStrip(parts[0], pixels, w, withAlpha, strips == 1);
    // The helpers write into parts by reference, so it must neither be resized nor read before
    // they have all joined.
    for (auto& t : helpers) t.join();

    std::vector<uint8_t> idat = {0x78, 0x01};  // zlib header: deflate, 32K window, fastest
    uLong adler = 1;
    for (const Strip& s : parts) {
        if (!s.ok) return {};
        idat.insert(idat.end(), s.deflated.begin(), s.deflated.end());
        // Order matters here: the strips go top to bottom, and the length is that of the raw
        // bytes, not the deflated ones.
        adler = adler32_combine(adler, s.adler, z_off_t(s.rawSize));
    }
    put32(idat, uint32_t(adler));

    std::vector<uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    std::vector<uint8_t> ihdr;
    put32(ihdr, uint32_t(w));
    put32(ihdr, uint32_t(h));
    // Eight bits per channel, colour type 6 (RGBA) or 2 (RGB), then the standard compression and
    // filter methods and no interlacing.
    ihdr.insert(ihdr.end(), {8, uint8_t(withAlpha ? 6 : 2), 0, 0, 0});
    chunk(out, "IHDR", ihdr.data(), ihdr.size());
    chunk(out, "IDAT", idat.data(), idat.size());
    chunk(out, "IEND", nullptr, 0);
    return out;
}

}  // namespace zv

#else  // no zlib (the browser build): stb's single-threaded writer, slower, same pictures

#include <cstring>

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

namespace zv {

std::vector<uint8_t> encodePngFast(const uint8_t* pixels, int w, int h, bool withAlpha) {
    if (!pixels || w <= 0 || h <= 0) return {};
    std::vector<uint8_t> rgb;
    const uint8_t* rows = pixels;
    int stride = w * 4;
    if (!withAlpha) {  // the opaque picture has three channels, as the fast path writes it
        rgb.resize(size_t(w) * h * 3);
        for (size_t i = 0, n = size_t(w) * h; i < n; ++i) std::memcpy(&rgb[i * 3], pixels + i * 4, 3);
        rows = rgb.data();
        stride = w * 3;
    }
    std::vector<uint8_t> out;
    // Captures nothing, so it converts to the plain function pointer stb expects; the output
    // vector travels through context.
    auto append = [](void* context, void* data, int size) {
        auto* bytes = static_cast<std::vector<uint8_t>*>(context);
        const auto* begin = static_cast<const uint8_t*>(data);
        bytes->insert(bytes->end(), begin, begin + size);
    };
    if (!stbi_write_png_to_func(append, &out, w, h, withAlpha ? 4 : 3, rows, stride)) return {};
    return out;
}

}  // namespace zv

#endif
