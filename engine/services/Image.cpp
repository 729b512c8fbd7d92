#include "engine/services/Image.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "engine/base/Log.h"
#include "engine/services/PngWriter.h"

// The one place the stb implementations are compiled.
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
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

bool Image::initWithImageData(const uint8_t* data, size_t size) {
    *this = Image();
    if (!data || size == 0 || size > size_t(1) << 30) return false;
    int w = 0, h = 0, channels = 0;
    stbi_uc* pixels = stbi_load_from_memory(data, int(size), &w, &h, &channels, 4);
    if (!pixels) return false;
    if (w <= 0 || h <= 0) {
        stbi_image_free(pixels);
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

std::vector<uint8_t> Image::premultipliedData() const {
    std::vector<uint8_t> out(data_.size());
    const uint8_t* src = data_.data();
    uint8_t* dst = out.data();
    const size_t n = data_.size() / 4;
    // round(c * a / 255) without a division, exactly as (c * a + 127) / 255,
    // and without branches, so the compiler vectorises the loop.
    for (size_t i = 0; i < n; ++i, src += 4, dst += 4) {
        const unsigned a = src[3];
        for (int c = 0; c < 3; ++c) {
            const unsigned t = src[c] * a + 128u;
            dst[c] = uint8_t((t + (t >> 8)) >> 8);
        }
        dst[3] = uint8_t(a);
    }
    return out;
}

void Image::unpremultiply() {
    for (size_t i = 0; i + 3 < data_.size(); i += 4) {
        const unsigned a = data_[i + 3];
        if (a == 0) {
            data_[i] = data_[i + 1] = data_[i + 2] = 0;
            continue;
        }
        if (a == 255) continue;
        for (int c = 0; c < 3; ++c) {
            const unsigned v = (data_[i + c] * 255u + a / 2) / a;
            data_[i + c] = uint8_t(v > 255 ? 255 : v);
        }
    }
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
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path target(fullPath);
    const fs::path temp = target.string() + ".tmp";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        if (!out) {
            ZV_LOG_WARN("Image: cannot write %s", fullPath.c_str());
            return false;
        }
        out.write(reinterpret_cast<const char*>(png.data()), std::streamsize(png.size()));
        if (!out) {
            out.close();
            fs::remove(temp, ec);
            ZV_LOG_WARN("Image: cannot write %s", fullPath.c_str());
            return false;
        }
    }
    fs::rename(temp, target, ec);
    if (ec) {
        fs::remove(temp, ec);
        ZV_LOG_WARN("Image: cannot write %s", fullPath.c_str());
        return false;
    }
    return true;
}

}  // namespace zv
