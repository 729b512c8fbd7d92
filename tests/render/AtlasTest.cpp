// Atlas pages: pictures of mixed sizes fill a page instead of opening shelves
// (and pages) for every taller picture, each picture keeps its own pixels, and
// sprites of all of them draw in one call. Once on the GPU a page drops its CPU
// pixels, and a new GL context gets the same pictures back from the files;
// pictures nothing uses are released.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "RenderHarness.h"
#include "engine/base/Ref.h"
#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"
#include "engine/services/FileUtils.h"
#include "engine/services/Image.h"
#include "engine/services/TextureCache.h"

using namespace zv;

namespace {

// A picture whose every pixel says which picture it is and where it is.
Image picture(int index, int w, int h) {
    Image img(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint8_t* p = img.pixel(x, y);
            p[0] = uint8_t(index);
            p[1] = uint8_t(x);
            p[2] = uint8_t(y);
            p[3] = 255;
        }
    return img;
}

struct Size2 {
    int w, h;
};

// Fifty pictures between 24 and 300 pixels a side, heights rising and falling
// so a shelf packer opens a shelf for almost every one: about a fifth of a page.
std::vector<Size2> mixedSizes() {
    std::vector<Size2> sizes;
    for (int i = 0; i < 50; ++i) sizes.push_back({24 + (i * 97) % 277, 24 + (i * 61) % 277});
    return sizes;
}

TEST(Atlas, MixedPicturesShareOnePageAndKeepTheirPixels) {
    TextureCache& cache = TextureCache::getInstance();
    cache.removeAllTextures();
    const std::vector<Size2> sizes = mixedSizes();
    std::vector<RefPtr<Texture2D>> textures;
    for (size_t i = 0; i < sizes.size(); ++i)
        textures.emplace_back(cache.addImage(picture(int(i), sizes[i].w, sizes[i].h), "mixed " + std::to_string(i)));
    EXPECT_EQ(cache.getAtlasPageCount(), 1u);

    Texture2D* page = textures.front()->getPage();
    const int pw = page->getPixelsWide(), ph = page->getPixelsHigh();
    // The page starts blank on the GPU: its pictures wait as patches, and no
    // CPU copy of the whole page exists.
    EXPECT_TRUE(page->pixels().empty());
    std::vector<uint8_t> pixels(size_t(pw) * ph * 4, 0);
    for (const Texture2D::Patch& patch : page->pendingPatches())
        for (int y = 0; y < patch.h; ++y)
            std::copy_n(&patch.pixels[size_t(y) * patch.w * 4], size_t(patch.w) * 4,
                        &pixels[(size_t(patch.y + y) * pw + size_t(patch.x)) * 4]);
    for (size_t i = 0; i < textures.size(); ++i) {
        const Texture2D* t = textures[i].get();
        ASSERT_EQ(t->getPage(), page);
        ASSERT_EQ(t->getPixelsWide(), sizes[i].w);
        const int x0 = int(t->u0() * pw + 0.5f), y0 = int(t->v0() * ph + 0.5f);
        // Corners and centre hold this picture's own pixels: no neighbour overlaps it.
        for (auto [x, y] : {std::pair{0, 0}, {sizes[i].w - 1, 0}, {0, sizes[i].h - 1},
                            {sizes[i].w - 1, sizes[i].h - 1}, {sizes[i].w / 2, sizes[i].h / 2}}) {
            const uint8_t* p = &pixels[(size_t(y0 + y) * pw + size_t(x0 + x)) * 4];
            ASSERT_EQ(p[0], uint8_t(i)) << "picture " << i << " at " << x << "," << y;
            ASSERT_EQ(p[1], uint8_t(x));
            ASSERT_EQ(p[2], uint8_t(y));
        }
    }

    GLRenderer* r = zvtest::renderer();
    ASSERT_NE(r, nullptr);
    RefPtr<Node> root = Node::create();
    for (size_t i = 0; i < textures.size(); ++i) {
        Sprite* s = Sprite::createWithTexture(textures[i].get());
        s->setPosition(float(i * 3 % 160), float(i * 7 % 160));
        root->addChild(s);
    }
    zvtest::renderToImage(*root);
    EXPECT_EQ(r->getDrawCallsLastFrame(), 1u);
}

TEST(Atlas, AFullPageOpensTheNextAndLargePicturesStandAlone) {
    TextureCache& cache = TextureCache::getInstance();
    cache.removeAllTextures();
    // 512-pixel squares with their padding: 3 x 3 fit in a 2048 page, the tenth does not.
    std::vector<RefPtr<Texture2D>> textures;
    for (int i = 0; i < 10; ++i) textures.emplace_back(cache.addImage(picture(i, 512, 512), "big " + std::to_string(i)));
    EXPECT_EQ(cache.getAtlasPageCount(), 2u);
    EXPECT_NE(textures[0]->getPage(), textures[9]->getPage());
    RefPtr<Texture2D> huge(cache.addImage(picture(0, 600, 20), "wide"));
    EXPECT_FALSE(huge->isRegion());
    EXPECT_EQ(cache.getAtlasPageCount(), 2u);
}

Node* spritesOf(const std::vector<std::string>& names) {
    Node* root = Node::create();
    for (size_t i = 0; i < names.size(); ++i) {
        Sprite* s = Sprite::create(zvtest::fixture(names[i]));
        s->setAnchorPoint(Vec2(0, 0));
        s->setPosition(float(i) * 50.f, 10.f);
        root->addChild(s);
    }
    return root;
}

bool samePixels(const Image& a, const Image& b) {
    if (a.getWidth() != b.getWidth() || a.getHeight() != b.getHeight()) return false;
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
            for (int c = 0; c < 4; ++c)
                if (a.pixel(x, y)[c] != b.pixel(x, y)[c]) return false;
    return true;
}

TEST(Atlas, UploadedPagesDropTheirPixelsAndComeBackInANewContext) {
    TextureCache::getInstance().removeAllTextures();
    RefPtr<Node> first(spritesOf({"card.png", "disc.png"}));
    const Image before = zvtest::renderToImage(*first);
    Sprite* card = static_cast<Sprite*>(first->getChildren()[0]);
    const Texture2D* page = card->getTexture()->getPage();
    EXPECT_TRUE(page->pixels().empty()) << "the page kept its CPU pixels after the upload";

    // A picture packed into the uploaded page goes up as a patch and draws.
    RefPtr<Node> both(spritesOf({"card.png", "disc.png", "stripes.png"}));
    const Image withStripes = zvtest::renderToImage(*both);
    EXPECT_EQ(static_cast<Sprite*>(both->getChildren()[2])->getTexture()->getPage(), page);
    EXPECT_FALSE(samePixels(before, withStripes));

    // The GL context goes and another comes: the page is rebuilt from the files.
    TextureCache::getInstance().forgetGpu();
    Texture2D::startGpuGeneration();
    EXPECT_TRUE(samePixels(zvtest::renderToImage(*both), withStripes));
    EXPECT_TRUE(page->pixels().empty());
}

TEST(Atlas, PagesAreAsTallAsTheirPicturesAndLaterPicturesGoUpAtOnce) {
    // A blank page costs the driver its whole size, so a page is only as tall
    // as its pictures; once on the GPU, a picture packed later goes up at once
    // (the page grows there by a GPU copy) and no decoded copy waits for a frame.
    ASSERT_NE(zvtest::renderer(), nullptr);
    TextureCache& cache = TextureCache::getInstance();
    cache.removeAllTextures();
    RefPtr<Texture2D> small(cache.addImage(picture(1, 40, 120), "small"));
    Texture2D* page = small->getPage();
    EXPECT_EQ(page->getPixelsHigh(), 128);
    EXPECT_EQ(page->getGpuName(), 0u) << "a new page waits for the frame that first draws from it";

    RefPtr<Node> root = Node::create();
    Sprite* a = Sprite::createWithTexture(small.get());
    a->setPosition(40, 80);
    root->addChild(a);
    EXPECT_EQ(zvtest::renderToImage(*root).pixel(40, 80)[0], 1);
    EXPECT_EQ(page->getGpuRows(), 128);

    RefPtr<Texture2D> tall(cache.addImage(picture(2, 300, 400), "tall"));
    ASSERT_EQ(tall->getPage(), page);
    EXPECT_EQ(page->getPixelsHigh(), 512);
    EXPECT_EQ(page->getGpuRows(), 512) << "grown on the GPU as the picture was packed";
    EXPECT_TRUE(page->pendingPatches().empty());
    EXPECT_TRUE(page->pixels().empty());
    Sprite* b = Sprite::createWithTexture(tall.get());
    b->setScale(0.2f);
    b->setPosition(120, 80);
    root->addChild(b);
    const Image shot = zvtest::renderToImage(*root);
    // The small picture's top rows and its bottom ones (near the page's old last row).
    EXPECT_EQ(shot.pixel(40, 30)[0], 1) << "the rows from before the growth were kept";
    EXPECT_EQ(shot.pixel(40, 130)[0], 1) << "the rows from before the growth were kept";
    EXPECT_EQ(shot.pixel(120, 80)[0], 2);
    EXPECT_EQ(shot.pixel(120, 80)[3], 255);

    RefPtr<Texture2D> large(cache.addImage(picture(3, 600, 20), "large"));
    EXPECT_NE(large->getGpuName(), 0u);
    EXPECT_TRUE(large->pixels().empty()) << "its CPU copy goes once the GPU has it";
}

TEST(Atlas, UnusedPicturesAreReleasedAndUsedOrRegisteredOnesStay) {
    TextureCache& cache = TextureCache::getInstance();
    cache.removeAllTextures();
    RefPtr<Node> kept(spritesOf({"card.png"}));
    { RefPtr<Node> dropped(spritesOf({"disc.png", "stripes.png"})); }
    AutoreleasePool::instance().drain();
    Image drawn(4, 4);
    cache.addImage(drawn, "a drawing");  // no file: it must stay
    AutoreleasePool::instance().drain();

    EXPECT_EQ(cache.removeUnusedTextures(), 2u);
    EXPECT_NE(cache.getTextureForKey(zvtest::fixture("card.png")), nullptr);
    EXPECT_EQ(cache.getTextureForKey(zvtest::fixture("disc.png")), nullptr);
    EXPECT_NE(cache.getTextureForKey("a drawing"), nullptr);
    EXPECT_EQ(cache.getAtlasPageCount(), 1u);
    // Asked for again, a released picture is read again.
    bool found = false;
    EXPECT_EQ(cache.addImage(zvtest::fixture("disc.png"), &found)->getPixelsWide(), 48);
    EXPECT_TRUE(found);
}

// A scene whose pictures landed on the end of one page and the start of the
// next (the page was left partly full by the scene before) gets them back on
// one page once the old pictures are gone; sprites follow and draw the same.
TEST(Atlas, ScatteredPicturesMoveToAFreshPageAndDrawTheSame) {
    TextureCache& cache = TextureCache::getInstance();
    cache.removeAllTextures();
    // 512-pixel squares with their padding: nine fit a page.
    for (int i = 0; i < 8; ++i) cache.addImage(picture(i, 512, 512), "old " + std::to_string(i));
    RefPtr<Node> scene = Node::create();
    for (int i = 0; i < 3; ++i) {
        Sprite* s = Sprite::createWithTexture(cache.addImage(picture(20 + i, 512, 512), "new " + std::to_string(i)));
        s->setAnchorPoint(Vec2(0, 0));
        s->setPosition(float(i) * 100.f, float(i) * 60.f);
        scene->addChild(s);
    }
    const auto* firstPage = static_cast<Sprite*>(scene->getChildren()[0])->getTexture()->getPage();
    EXPECT_NE(firstPage, static_cast<Sprite*>(scene->getChildren()[1])->getTexture()->getPage());
    GLRenderer* r = zvtest::renderer();
    ASSERT_NE(r, nullptr);
    const Image before = zvtest::renderToImage(*scene);
    EXPECT_EQ(r->getDrawCallsLastFrame(), 2u);

    for (int i = 0; i < 8; ++i) cache.removeTextureForKey("old " + std::to_string(i));
    AutoreleasePool::instance().drain();
    cache.removeUnusedTextures();
    EXPECT_EQ(cache.getAtlasPageCount(), 2u);
    EXPECT_TRUE(cache.repackScatteredPages());
    EXPECT_EQ(cache.getAtlasPageCount(), 1u);
    const auto* page = static_cast<Sprite*>(scene->getChildren()[0])->getTexture()->getPage();
    for (Node* n : scene->getChildren()) EXPECT_EQ(static_cast<Sprite*>(n)->getTexture()->getPage(), page);
    EXPECT_TRUE(samePixels(zvtest::renderToImage(*scene), before));
    EXPECT_EQ(r->getDrawCallsLastFrame(), 1u);
    // Already as tight as it gets: nothing moves again.
    EXPECT_FALSE(cache.repackScatteredPages());
}

// A new scene's pictures start a page of their own; once the old scene is
// gone, the one old picture the new scene still shows moves over to it, so the
// old page (16 MiB in the driver) goes instead of a third page being made.
TEST(Atlas, ANewScenesPicturesStartAPageAndTheOldPageGoesAfterTheChange) {
    TextureCache& cache = TextureCache::getInstance();
    cache.removeAllTextures();
    for (int i = 0; i < 4; ++i) cache.addImage(picture(i, 300, 300), "old " + std::to_string(i));
    RefPtr<Node> scene = Node::create();
    auto add = [&](const std::string& key, int index) {
        Sprite* s = Sprite::createWithTexture(cache.addImage(picture(index, 300, 300), key));
        s->setAnchorPoint(Vec2(0, 0));
        s->setPosition(float(scene->getChildren().size()) * 50.f, 0.f);
        scene->addChild(s);
        return s->getTexture()->getPage();
    };
    const Texture2D* oldPage = add("old 0", 0);  // cached already: shared with the new scene
    cache.beginScenePictures();
    const Texture2D* newPage = add("new 0", 10);
    EXPECT_NE(newPage, oldPage);
    EXPECT_EQ(add("new 1", 11), newPage) << "the rest of the scene follows its first picture";
    EXPECT_EQ(cache.getAtlasPageCount(), 2u);
    GLRenderer* r = zvtest::renderer();
    ASSERT_NE(r, nullptr);
    const Image before = zvtest::renderToImage(*scene);

    for (int i = 1; i < 4; ++i) cache.removeTextureForKey("old " + std::to_string(i));
    AutoreleasePool::instance().drain();
    cache.removeUnusedTextures();
    EXPECT_TRUE(cache.repackScatteredPages());
    EXPECT_EQ(cache.getAtlasPageCount(), 1u);
    for (Node* n : scene->getChildren()) EXPECT_EQ(static_cast<Sprite*>(n)->getTexture()->getPage(), newPage);
    EXPECT_TRUE(samePixels(zvtest::renderToImage(*scene), before));
    EXPECT_EQ(r->getDrawCallsLastFrame(), 1u);
    // After the change a late picture of the same scene joins its page.
    EXPECT_EQ(add("late", 12), newPage);
}

// Puts the search paths back and forgets the pictures found through them, so
// the blank picture this test adds in front hides no fixture from later tests
// of the same process.
struct RestoreSearchPaths {
    std::vector<std::string> saved = FileUtils::getInstance()->getSearchPaths();
    ~RestoreSearchPaths() {
        FileUtils::getInstance()->setSearchPaths(saved);
        TextureCache::getInstance().removeAllTextures();
    }
};

// A name is resolved once; a change of search paths resolves it afresh.
TEST(Atlas, ANewSearchPathFindsTheNewPictureOfAName) {
    TextureCache& cache = TextureCache::getInstance();
    cache.removeAllTextures();
    const std::string name = zvtest::fixture("card.png");  // sets up the fixture search path
    const RestoreSearchPaths restore;
    const int oldWidth = cache.addImage(name)->getPixelsWide();
    const std::string dir = zvtest::tempDir();
    ASSERT_TRUE(Image(oldWidth + 7, 5).saveToFile(dir + "/" + name));
    EXPECT_EQ(cache.addImage(name)->getPixelsWide(), oldWidth);
    FileUtils::getInstance()->addSearchPath(dir, true);
    EXPECT_EQ(cache.addImage(name)->getPixelsWide(), oldWidth + 7);
}

}  // namespace
