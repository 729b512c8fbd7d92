#include "engine/services/PngWriter.h"

#include <algorithm>
#include <cstring>

#include "engine/services/Image.h"

#if ZV_HAVE_ZLIB

#include <zlib.h>

#include <condition_variable>
#include <mutex>
#include <thread>

namespace zv {
namespace {

// Measured on shots of every scene at 640x1136 and 1536x2048: zlib's fastest
// level on unfiltered rows is both the quickest and, for these flat frames,
// within a few per cent of the smallest of the fast choices (Sub/Up filters,
// run-length or Huffman-only strategies, levels 2-3).
constexpr size_t kPixelsPerStrip = 48 * 1024;
constexpr int kMaxStrips = 16;
constexpr size_t kStageBytes = 64 * 1024;  // rows handed to deflate at a time

void put32(uint8_t* at, uint32_t v) {
    at[0] = uint8_t(v >> 24);
    at[1] = uint8_t(v >> 16);
    at[2] = uint8_t(v >> 8);
    at[3] = uint8_t(v);
}

void put32(std::vector<uint8_t>& out, uint32_t v) {
    uint8_t b[4];
    put32(b, v);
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

// Helper threads kept for the life of the program: waking one costs far less
// than starting one. One encoding uses them at a time; another that finds
// them busy works on its own thread alone.
class Helpers {
public:
    static Helpers& instance() {
        static Helpers* helpers = new Helpers();  // never destroyed: its threads sleep in it at exit
        return *helpers;
    }
    std::mutex inUse;

    // Runs `work` once on each of `n` helpers; finish() waits for them.
    void start(int n, const std::function<void()>& work) {
        std::lock_guard<std::mutex> lock(m_);
        while (threads_ < n) std::thread(&Helpers::loop, this, threads_++, generation_).detach();
        job_ = &work;
        wanted_ = running_ = n;
        ++generation_;
        wake_.notify_all();
    }
    void finish() {
        std::unique_lock<std::mutex> lock(m_);
        done_.wait(lock, [this] { return running_ == 0; });
        job_ = nullptr;
    }

private:
    void loop(int id, unsigned seen) {
        std::unique_lock<std::mutex> lock(m_);
        for (;;) {
            wake_.wait(lock, [&] { return generation_ != seen; });
            seen = generation_;
            if (id >= wanted_) continue;
            const std::function<void()>* work = job_;
            lock.unlock();
            (*work)();
            lock.lock();
            if (--running_ == 0) done_.notify_all();
        }
    }

    std::mutex m_;
    std::condition_variable wake_, done_;
    const std::function<void()>* job_ = nullptr;
    unsigned generation_ = 0;
    int wanted_ = 0, running_ = 0, threads_ = 0;
};

struct Strip {
    int y0 = 0, y1 = 0;
    std::vector<uint8_t> deflated;
    uLong adler = 1, crc = 0;
    size_t rawSize = 0;
    bool ok = false;
};

// One per thread and encoding: a stream reset between strips, and the rows
// staged for it (filter byte 0, then the row as the file stores it).
struct Deflater {
    z_stream z{};
    bool ready = false;
    std::vector<uint8_t> stage, straight;
    Deflater() = default;
    Deflater(const Deflater&) = delete;
    Deflater& operator=(const Deflater&) = delete;
    ~Deflater() {
        if (ready) deflateEnd(&z);
    }
    bool begin() {
        if (ready) return deflateReset(&z) == Z_OK;
        ready = deflateInit2(&z, Z_BEST_SPEED, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) == Z_OK;
        return ready;
    }
};

struct Frame {
    const PngSource& source;
    int w, h;
    bool alpha;
    const uint8_t* row(int y) const {
        const int at = source.bottomUp ? h - 1 - y : y;
        return source.pixels + size_t(at) * size_t(w) * 4;
    }
};

void stageRow(Deflater& d, const Frame& f, int y, uint8_t* dst) {
    const uint8_t* src = f.row(y);
    *dst++ = 0;  // filter: none
    const size_t w = size_t(f.w);
    if (f.alpha) {
        if (f.source.premultiplied) unpremultiplyPixels(src, dst, w);
        else std::memcpy(dst, src, w * 4);
        return;
    }
    if (f.source.premultiplied) {
        d.straight.resize(w * 4);
        unpremultiplyPixels(src, d.straight.data(), w);
        src = d.straight.data();
    }
    for (size_t x = 0; x < w; ++x, dst += 3, src += 4) std::memcpy(dst, src, 3);
}

// More room behind next_out, keeping what is written.
void grow(z_stream& z, std::vector<uint8_t>& out) {
    const size_t used = out.size() - z.avail_out;
    out.resize(out.size() * 2);
    z.next_out = out.data() + used;
    z.avail_out = uInt(out.size() - used);
}

// Raw deflate of rows [y0, y1), each behind its filter byte. A strip that is
// not the last ends with a full flush: on a byte boundary, with no back
// references out of it, so the next strip's stream can follow it directly.
void deflateStrip(Deflater& d, Strip& s, const Frame& f, bool last) {
    if (!d.begin()) return;
    const size_t rowBytes = size_t(f.w) * (f.alpha ? 4 : 3) + 1;
    const int rowsAtOnce = int(std::max<size_t>(1, kStageBytes / rowBytes));
    d.stage.resize(rowBytes * size_t(rowsAtOnce));
    s.rawSize = rowBytes * size_t(s.y1 - s.y0);
    s.deflated.resize(std::max<size_t>(4096, s.rawSize / 8));
    z_stream& z = d.z;
    z.next_out = s.deflated.data();
    z.avail_out = uInt(s.deflated.size());
    s.adler = adler32(0, nullptr, 0);
    for (int y = s.y0; y < s.y1; y += rowsAtOnce) {
        const int n = std::min(rowsAtOnce, s.y1 - y);
        for (int k = 0; k < n; ++k) stageRow(d, f, y + k, d.stage.data() + rowBytes * size_t(k));
        const size_t bytes = rowBytes * size_t(n);
        s.adler = adler32(s.adler, d.stage.data(), uInt(bytes));
        z.next_in = d.stage.data();
        z.avail_in = uInt(bytes);
        while (z.avail_in > 0) {
            if (z.avail_out == 0) grow(z, s.deflated);
            if (deflate(&z, Z_NO_FLUSH) == Z_STREAM_ERROR) return;
        }
    }
    const int flush = last ? Z_FINISH : Z_FULL_FLUSH;
    for (;;) {
        if (z.avail_out < 16) grow(z, s.deflated);
        const int r = deflate(&z, flush);
        if (r == Z_STREAM_ERROR) return;
        if (last ? r == Z_STREAM_END : z.avail_out > 0) break;
    }
    s.deflated.resize(s.deflated.size() - z.avail_out);
    s.crc = crc32(0, s.deflated.data(), uInt(s.deflated.size()));
    s.ok = true;
}

}  // namespace

int pngStripsFor(int w, int h) {
    if (w <= 0 || h <= 0) return 1;
    const size_t strips = (size_t(w) * size_t(h) + kPixelsPerStrip - 1) / kPixelsPerStrip;
    return int(std::clamp<size_t>(strips, 1, std::min<size_t>(kMaxStrips, size_t(h))));
}

std::vector<uint8_t> encodePng(const PngSource& source, int w, int h, bool withAlpha) {
    if (!source.pixels || w <= 0 || h <= 0) return {};
    const int strips = pngStripsFor(w, h);
    std::vector<Strip> parts(static_cast<size_t>(strips));
    for (int i = 0; i < strips; ++i) {
        parts[size_t(i)].y0 = int(int64_t(h) * i / strips);
        parts[size_t(i)].y1 = int(int64_t(h) * (i + 1) / strips);
    }
    const Frame frame{source, w, h, withAlpha};

    // Strips are taken in order by whoever is free, once the caller has filled them.
    std::mutex m;
    std::condition_variable filledMore;
    int filled = source.fill ? 0 : strips, next = 0;
    bool stopped = false;
    const std::function<void()> work = [&] {
        Deflater d;
        for (;;) {
            int i = 0;
            {
                std::unique_lock<std::mutex> lock(m);
                filledMore.wait(lock, [&] { return stopped || next < filled || next >= strips; });
                if (stopped || next >= strips) return;
                i = next++;
            }
            deflateStrip(d, parts[size_t(i)], frame, i == strips - 1);
        }
    };

    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    const int helpers = std::min(strips - 1, int(cores) - 1);
    Helpers& pool = Helpers::instance();
    std::unique_lock<std::mutex> usingPool(pool.inUse, std::defer_lock);
    const bool helped = helpers > 0 && usingPool.try_lock();
    if (helped) pool.start(helpers, work);
    if (source.fill) {
        for (int i = 0; i < strips; ++i) {
            const bool ok = source.fill(parts[size_t(i)].y0, parts[size_t(i)].y1);
            {
                std::lock_guard<std::mutex> lock(m);
                if (ok) filled = i + 1;
                else stopped = true;
            }
            filledMore.notify_all();
            if (!ok) break;
        }
    }
    work();
    if (helped) pool.finish();

    size_t idatSize = 2 + 4;
    for (const Strip& s : parts) {
        if (!s.ok) return {};
        idatSize += s.deflated.size();
    }
    const uint8_t zlibHeader[2] = {0x78, 0x01};  // deflate, 32K window, fastest
    uLong adler = adler32(0, nullptr, 0);
    uLong crc = crc32(0, reinterpret_cast<const Bytef*>("IDAT"), 4);
    crc = crc32(crc, zlibHeader, 2);
    for (const Strip& s : parts) {
        adler = adler32_combine(adler, s.adler, z_off_t(s.rawSize));
        crc = crc32_combine(crc, s.crc, z_off_t(s.deflated.size()));
    }
    uint8_t adlerBytes[4];
    put32(adlerBytes, uint32_t(adler));
    crc = crc32(crc, adlerBytes, 4);

    std::vector<uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    out.reserve(8 + 25 + 12 + idatSize + 12);
    uint8_t ihdr[13];
    put32(ihdr, uint32_t(w));
    put32(ihdr + 4, uint32_t(h));
    const uint8_t rest[5] = {8, uint8_t(withAlpha ? 6 : 2), 0, 0, 0};
    std::memcpy(ihdr + 8, rest, 5);
    chunk(out, "IHDR", ihdr, sizeof ihdr);
    // One IDAT: its CRC is joined from the strips' own, computed on their threads.
    put32(out, uint32_t(idatSize));
    out.insert(out.end(), {'I', 'D', 'A', 'T'});
    out.insert(out.end(), zlibHeader, zlibHeader + 2);
    for (const Strip& s : parts) out.insert(out.end(), s.deflated.begin(), s.deflated.end());
    out.insert(out.end(), adlerBytes, adlerBytes + 4);
    put32(out, uint32_t(crc));
    chunk(out, "IEND", nullptr, 0);
    return out;
}

}  // namespace zv

#else  // no zlib (the browser build): stb's single-threaded writer, slower, same pictures

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

namespace zv {

int pngStripsFor(int, int) { return 1; }

std::vector<uint8_t> encodePng(const PngSource& source, int w, int h, bool withAlpha) {
    if (!source.pixels || w <= 0 || h <= 0) return {};
    if (source.fill && !source.fill(0, h)) return {};
    // Straight rows top first, three or four channels, as the fast path writes them.
    const int channels = withAlpha ? 4 : 3;
    const size_t width = size_t(w);
    std::vector<uint8_t> rows(width * size_t(h) * size_t(channels)), straight(width * 4);
    for (int y = 0; y < h; ++y) {
        const uint8_t* src = source.pixels + size_t(source.bottomUp ? h - 1 - y : y) * width * 4;
        if (source.premultiplied) {
            unpremultiplyPixels(src, straight.data(), width);
            src = straight.data();
        }
        uint8_t* dst = &rows[size_t(y) * width * size_t(channels)];
        for (size_t x = 0; x < width; ++x) std::memcpy(dst + x * size_t(channels), src + x * 4, size_t(channels));
    }
    std::vector<uint8_t> out;
    auto append = [](void* context, void* data, int size) {
        auto* bytes = static_cast<std::vector<uint8_t>*>(context);
        const auto* begin = static_cast<const uint8_t*>(data);
        bytes->insert(bytes->end(), begin, begin + size);
    };
    if (!stbi_write_png_to_func(append, &out, w, h, channels, rows.data(), w * channels)) return {};
    return out;
}

}  // namespace zv

#endif

namespace zv {

std::vector<uint8_t> encodePngFast(const uint8_t* pixels, int w, int h, bool withAlpha) {
    PngSource source;
    source.pixels = pixels;
    return encodePng(source, w, h, withAlpha);
}

}  // namespace zv
