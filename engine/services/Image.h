#pragma once
// A decoded picture on the CPU: RGBA8, rows top first, straight (not
// premultiplied) alpha. PNG in (stb_image, checked around it), PNG out (stb_image_write).

#include <cstdint>
#include <string>
#include <vector>

namespace zv {

class Image {
public:
    Image() = default;
    Image(int w, int h);  // transparent black

    // Decodes a file by full path. False (and an empty image) when it cannot.
    bool initWithImageFile(const std::string& fullPath);
    bool initWithImageData(const uint8_t* data, size_t size);
    // The size a picture file says it has, read from its header without
    // decoding it. False when the file cannot be read or is no picture.
    static bool readSize(const std::string& fullPath, int& width, int& height);
    void initWithRawData(int w, int h, std::vector<uint8_t> rgba);

    int getWidth() const { return width_; }
    int getHeight() const { return height_; }
    bool isEmpty() const { return width_ <= 0 || height_ <= 0; }
    const std::vector<uint8_t>& getData() const { return data_; }
    std::vector<uint8_t>& getData() { return data_; }

    // Pixel access (x from the left, y from the top); no bounds checks.
    uint8_t* pixel(int x, int y) { return &data_[(size_t(y) * width_ + x) * 4]; }
    const uint8_t* pixel(int x, int y) const { return &data_[(size_t(y) * width_ + x) * 4]; }

    void flipVertical();
    // Colour channels multiplied by alpha (what GL textures want).
    std::vector<uint8_t> premultipliedData() const;
    // The same made in place and handed over, leaving this image empty: a
    // picture on its way to the GPU needs no second copy.
    std::vector<uint8_t> takePremultipliedData();
    // The inverse, for pixels read back from a premultiplied framebuffer.
    void unpremultiply();
    // Takes GL read-back pixels (rows bottom first, premultiplied, `w` * 4 bytes
    // a row) as this image (rows top first, straight alpha) in one pass.
    void initWithReadBack(int w, int h, const uint8_t* bottomUpPremultiplied);

    // PNG bytes; withAlpha = false writes RGB only.
    std::vector<uint8_t> encodePng(bool withAlpha = true) const;
    // Writes a PNG to a full path (atomically: temporary file, then rename).
    bool saveToFile(const std::string& fullPath, bool withAlpha = true) const;

private:
    int width_ = 0;
    int height_ = 0;
    std::vector<uint8_t> data_;
};

// Premultiplied RGBA to straight, `pixels` of them; src may be dst.
void unpremultiplyPixels(const uint8_t* src, uint8_t* dst, size_t pixels);

}  // namespace zv
