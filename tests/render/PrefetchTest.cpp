// Pictures decoded ahead on a helper thread: the first use of a prefetched
// picture draws exactly what decoding it then would have drawn, on an atlas
// page or standing alone, even across the cache being cleared (a host's launch
// clears it after the game asked for its first picture); a picture that is
// missing or broken is still reported when it is asked for.

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "RenderHarness.h"
#include "engine/base/Ref.h"
#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"
#include "engine/services/Image.h"
#include "engine/services/TextureCache.h"
#include "tests/support/WarningsAbout.h"

using namespace zv;

namespace {

// A picture whose pixels say where they are, with a soft left edge.
std::string writePicture(const std::string& dir, const std::string& name, int w, int h) {
    Image img(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint8_t* p = img.pixel(x, y);
            p[0] = uint8_t(x * 7);
            p[1] = uint8_t(y * 3);
            p[2] = uint8_t(x ^ y);
            p[3] = uint8_t(std::min(255, 40 + x * 16));
        }
    const std::string path = dir + "/" + name;
    EXPECT_TRUE(img.saveToFile(path));
    return path;
}

Image drawn(Texture2D* picture) {
    RefPtr<Node> root = Node::create();
    Sprite* s = Sprite::createWithTexture(picture);
    s->setAnchorPoint(Vec2(0, 0));
    s->setPosition(3.f, 5.f);
    root->addChild(s);
    return zvtest::renderToImage(*root);
}

bool samePixels(const Image& a, const Image& b) {
    return a.getWidth() == b.getWidth() && a.getHeight() == b.getHeight() && a.getData() == b.getData();
}

struct Shape {
    const char* what;
    int w, h;
    bool onAPage;
};

TEST(Prefetch, APrefetchedPictureDrawsAsTheOneDecodedWhenAskedFor) {
    ASSERT_NE(zvtest::renderer(), nullptr);
    TextureCache& cache = TextureCache::getInstance();
    const std::string dir = zvtest::tempDir();
    for (const Shape& shape : {Shape{"small, on an atlas page", 40, 30, true},
                               Shape{"too wide for a page, alone", 600, 20, false}}) {
        SCOPED_TRACE(shape.what);
        const std::string path = writePicture(dir, std::to_string(shape.w) + ".png", shape.w, shape.h);
        cache.removeAllTextures();
        RefPtr<Texture2D> direct(cache.addImage(path));
        const Image expected = drawn(direct.get());

        cache.removeAllTextures();
        cache.prefetch(path);
        cache.removeAllTextures();
        bool found = false;
        RefPtr<Texture2D> ahead(cache.addImage(path, &found));
        EXPECT_TRUE(found);
        EXPECT_NE(ahead.get(), direct.get());
        EXPECT_EQ(ahead->getPixelsWide(), shape.w);
        EXPECT_EQ(ahead->getPixelsHigh(), shape.h);
        EXPECT_EQ(ahead->isRegion(), shape.onAPage);
        EXPECT_EQ(ahead->isOpaque(), direct->isOpaque());
        EXPECT_TRUE(samePixels(drawn(ahead.get()), expected));
        // Taken once: the cache holds it from now on.
        EXPECT_EQ(cache.addImage(path), ahead.get());
    }
    cache.removeAllTextures();
}

// Reported as without the prefetch: the same warnings, once, on the game's thread.
TEST(Prefetch, AMissingOrBrokenPictureIsReportedWhenAskedFor) {
    TextureCache& cache = TextureCache::getInstance();
    const std::string dir = zvtest::tempDir();
    const std::string broken = dir + "/broken.png";
    std::ofstream(broken, std::ios::binary) << "\x89PNG\r\n\x1a\n not really a picture";
    for (const std::string& name : {dir + "/no such picture.png", broken}) {
        SCOPED_TRACE(name);
        std::vector<std::string> warned[2];
        for (const bool ahead : {false, true}) {
            cache.removeAllTextures();
            cache.clearMissingNames();
            const zvtest::WarningsAbout warnings("");
            if (ahead) cache.prefetch(name);
            bool found = true;
            EXPECT_EQ(cache.addImage(name, &found), cache.getPlaceholder());
            EXPECT_FALSE(found);
            EXPECT_TRUE(cache.isMissing(name));
            warned[ahead] = warnings.lines;
        }
        EXPECT_FALSE(warned[0].empty());
        EXPECT_EQ(warned[1], warned[0]);
    }
    cache.removeAllTextures();
    cache.clearMissingNames();
}

}  // namespace
