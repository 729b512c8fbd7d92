// Picture decoding: any bytes give a picture of a size we can hold, or none; a
// small one saved as PNG decodes back to the same pixels.
#include <cstdint>

#include "engine/services/Image.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    zvfuzz::quiet();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    zv::Image image;
    if (!image.initWithImageData(data, size)) {
        zvfuzz::require(image.isEmpty(), "a refused picture is empty");
        return 0;
    }
    const size_t w = size_t(image.getWidth()), h = size_t(image.getHeight());
    zvfuzz::require(w > 0 && h > 0 && w <= 16384 && h <= 16384, "a decoded size is sane");
    zvfuzz::require(image.getData().size() == w * h * 4, "the pixels fill the size");
    if (w * h <= 4096) {
        const std::vector<uint8_t> png = image.encodePng(true);
        zv::Image again;
        zvfuzz::require(again.initWithImageData(png.data(), png.size()), "our own PNG decodes");
        zvfuzz::require(again.getData() == image.getData(), "and gives the same pixels");
    }
    return 0;
}
