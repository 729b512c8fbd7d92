#pragma once
// A writable folder and a store file of its own for each gallery test, and
// treat pictures to keep: screen-sized, clear but for a coloured block.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/services/FileUtils.h"
#include "engine/services/Image.h"
#include "engine/services/Store.h"
#include "game/gallery/TreatGallery.h"

namespace gallerytest {

inline std::filesystem::path freshDir(const char* what) {
    static int counter = 0;
    auto dir = std::filesystem::temp_directory_path() /
               (std::string("zv_gallery_") + what + "_" + std::to_string(getpid()) + "_" + std::to_string(counter++));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

// Points the writable folder and the shared store at `dir`.
inline void useFolder(const std::filesystem::path& dir) {
    zv::FileUtils::getInstance()->setWritablePath(dir.string());
    zv::Store::getInstance()->open((dir / zv::Store::kFileName).string());
}

inline std::string writeTreat(const std::filesystem::path& dir, int shade, int w = 640, int h = 1136,
                              const char* name = "Eting_ToSave_2.png") {
    zv::Image image(w, h);
    for (int y = h / 3; y < 2 * h / 3; ++y)
        for (int x = w / 3; x < 2 * w / 3; ++x) {
            uint8_t* p = image.pixel(x, y);
            p[0] = uint8_t(shade), p[1] = 90, p[2] = 60, p[3] = 255;
        }
    const std::string path = (dir / name).string();
    EXPECT_TRUE(image.saveToFile(path));
    return path;
}

inline constexpr zv::LocalDate kDay{124, 2, 5};

class GalleryTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = freshDir("keep");
        useFolder(dir_);
        TreatGallery::instance().reconcile();
    }
    void TearDown() override {
        zv::Store::destroyInstance();
        std::filesystem::remove_all(dir_);
    }
    std::filesystem::path galleryDir() const { return dir_ / TreatGallery::kFolder; }
    std::filesystem::path dir_;
};

}  // namespace gallerytest
