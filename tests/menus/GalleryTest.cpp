// The gallery screen: the empty shelf with the hand at the way back, pages of
// six newest first turned by a swipe, the large view in front of the recipe's
// background, back (button and key), damaged files skipped with one warning,
// and delete and share only for a grown-up.

#include <fstream>

#include "MenuFixture.h"

#include "engine/base/Log.h"
#include "engine/scene/Sprite.h"
#include "engine/services/FileUtils.h"
#include "engine/services/Image.h"
#include "game/core/gate/ParentalGate.h"
#include "game/gallery/TreatGallery.h"
#include "game/menus/Gallery.h"
#include "game/menus/Main_Scrren.h"
#include "tests/support/WarningsAbout.h"

using namespace menutest;

namespace {

// Drives the gallery screen through the menu host. A test first puts treats in the shared
// TreatGallery store with keep(), then calls open(), since the cards are expected to reflect what
// the store holds at that moment. Cards are named after the treat's id, which counts up from 1 in
// the order of keeping, so cardNames() shows both which treats are on the page and their order.
// Damage is done by overwriting a stored file in place with spoil(), before opening for a
// thumbnail or before the tap for a large picture.
class GalleryScreenTest : public MenuTest {
protected:
    void SetUp() override {
        // This override replaces the base set-up, so that has to be called by hand, and before the
        // launch.
        MenuTest::SetUp();
        launch();
    }
    // `n` treats, recipe 1, 2, 3, 4, 1, ... oldest first.
    void keep(int n) {
        const std::string source = zv::FileUtils::getInstance()->getWritablePath() + "source.png";
        zv::Image treat(60, 90);
        // Paints x 10 to 49 and y 10 to 79, a 40 x 70 block with a margin of 10 pixels on each
        // side.
        for (int y = 10; y < 80; ++y)
            for (int x = 10; x < 50; ++x) treat.pixel(x, y)[0] = 220, treat.pixel(x, y)[3] = 255;
        ASSERT_TRUE(treat.saveToFile(source));
        // One source picture serves every treat, so they differ by id and recipe: with n = 8 the
        // last has i = 7, id 8 and recipe 1 + 7 % 4 = 4.
        for (int i = 0; i < n; ++i) ASSERT_TRUE(TreatGallery::instance().keep(source, 1 + i % 4, {124, 2, 5}));
    }
    Gallery* open() {
        show(Gallery::createScene());
        until(1.0);
        return layer<Gallery>();
    }
    std::vector<std::string> cardNames(Gallery* g) const {
        std::vector<std::string> names;
        for (const zv::Sprite* c : g->cards()) names.push_back(c->getName());
        return names;
    }
    // A picture file that starts and ends as a PNG but holds nothing readable.
    static void spoil(const std::string& relative) {
        static const unsigned char kPng[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 'x', 'x', 'x', 'x',
                                             0,    0,   0,   0,   'I',  'E',  'N',  'D', 0xae, 0x42, 0x60, 0x82};
        // Opening the stream empties the old file, and the temporary closes at the end of the
        // statement, so the bytes are written out before the gallery reads them.
        std::ofstream(TreatGallery::fullPath(relative), std::ios::binary)
            .write(reinterpret_cast<const char*>(kPng), sizeof kPng);
    }
};

}  // namespace

TEST_F(GalleryScreenTest, AnEmptyGalleryShowsTheShelfAndTheHandAtTheWayBack) {
    Gallery* g = open();
    ASSERT_NE(g, nullptr);
    EXPECT_TRUE(g->cards().empty());
    // The page is found by its place among the layer's children, so adding a child before it in
    // Gallery breaks this lookup.
    const zv::Node* page = g->getChildren()[1];
    ASSERT_NE(page->getChildByName("empty shelf"), nullptr);
    const zv::Node* hand = page->getChildByName("hint hand");
    ASSERT_NE(hand, nullptr);
    until(1.8);
    EXPECT_TRUE(hand->isVisible()) << "it blinks from 1 s on";
    until(2.6);
    // The two boxes are compared without conversion, which needs the parents of the button and the
    // hand to share one coordinate space.
    const zv::Rect button = g->backButton()->getBoundingBox(), h = hand->getBoundingBox();
    EXPECT_LT(h.getMaxY(), button.getMaxY()) << "the hand is under the button";
    // With a button from y 100 to 160, the hand's top edge would have to lie above 80 and below
    // 160.
    EXPECT_GT(h.getMaxY(), button.getMinY() - 20) << "its finger reaches it";
    EXPECT_TRUE(button.getMinX() < h.getMidX() && h.getMidX() < button.getMaxX());
    back();
    wait(0.6);
    EXPECT_NE(layer<Main_Scrren>(), nullptr) << "back leads to the menu, the way to the carts";
}

TEST_F(GalleryScreenTest, PagesOfSixNewestFirstTurnedByASwipe) {
    keep(8);
    Gallery* g = open();
    EXPECT_EQ(g->pageCount(), 2);
    EXPECT_EQ(cardNames(g), (std::vector<std::string>{"treat 8", "treat 7", "treat 6", "treat 5", "treat 4",
                                                      "treat 3"}));
    // A swipe to the left goes forward; pages count from 0, so page 1 holds the 8 - 6 = 2 oldest
    // treats.
    drag({500, 600}, {150, 600}, 0.3);
    EXPECT_EQ(g->page(), 1);
    EXPECT_EQ(cardNames(g), (std::vector<std::string>{"treat 2", "treat 1"}));
    drag({500, 600}, {150, 600}, 0.3);
    EXPECT_EQ(g->page(), 1) << "no page after the last";
    drag({150, 600}, {500, 600}, 0.3);
    EXPECT_EQ(g->page(), 0);
}

TEST_F(GalleryScreenTest, ATapShowsTheTreatLargeAndBackReturnsStepByStep) {
    keep(3);
    Gallery* g = open();
    tap(worldCentre(g->cards()[0]));
    ASSERT_TRUE(g->isLargeOpen());
    EXPECT_EQ(g->largeEntry()->id, 3);
    const zv::Node* large = g->getChildByName("large view");
    ASSERT_NE(large, nullptr);
    // Treat 3 is of recipe 3 (Which_Level 3): the layered mold's background.
    EXPECT_EQ(static_cast<const zv::Sprite*>(large->getChildren()[0])->getPictureName(), "Play_Bg_1.png");
    back();
    EXPECT_FALSE(g->isLargeOpen());
    EXPECT_EQ(layer<Gallery>(), g) << "the first back only closes the large view";
    // The last of the three cards is the oldest treat, hence id 1.
    tap(worldCentre(g->cards()[2]));
    EXPECT_EQ(g->largeEntry()->id, 1);
    tap(worldCentre(g->backButton()));
    EXPECT_FALSE(g->isLargeOpen());
    tap(worldCentre(g->backButton()));
    wait(0.6);
    EXPECT_NE(layer<Main_Scrren>(), nullptr);
}

TEST_F(GalleryScreenTest, ADamagedThumbnailOrPictureIsSkippedWithOneWarningAndItsTreatRemoved) {
    keep(3);
    // This list is taken before any removal, so its indexes keep their meaning: 0 is treat 3 and 1
    // is treat 2, even after treat 2 has gone from the store.
    auto entries = TreatGallery::instance().entries();
    spoil(entries[1].thumbnail);
    // Must exist before the gallery opens, because the bad thumbnail is met during opening.
    zvtest::WarningsAbout warnings("gallery");
    Gallery* g = open();
    EXPECT_EQ(cardNames(g), (std::vector<std::string>{"treat 3", "treat 1"}));
    EXPECT_EQ(TreatGallery::instance().count(), 2);
    EXPECT_EQ(warnings.lines.size(), 1u);

    // The thumbnail of treat 3 is intact, so its card is still there; the bad picture only shows
    // up when the tap asks for the large view.
    spoil(entries[0].picture);
    // Emptied so that the next count covers the second damaged file alone.
    warnings.lines.clear();
    tap(worldCentre(g->cards()[0]));
    EXPECT_FALSE(g->isLargeOpen());
    EXPECT_EQ(cardNames(g), (std::vector<std::string>{"treat 1"}));
    EXPECT_EQ(warnings.lines.size(), 1u);
}

TEST_F(GalleryScreenTest, DeleteAndShareWaitForAGrownUp) {
    keep(2);
    Gallery* g = open();
    tap(worldCentre(g->cards()[0]));
    ASSERT_TRUE(g->isLargeOpen());
    const zv::Node* large = g->getChildByName("large view");
    // Both points are worked out once and reused for later taps, which relies on the large view
    // staying open and in place until the delete.
    const zv::Vec2 deleteAt = worldCentre(large->getChildByName("delete"));
    const zv::Vec2 shareAt = worldCentre(large->getChildByName("share"));

    tap(shareAt);
    ASSERT_TRUE(ParentalGate::isOpen());
    ASSERT_TRUE(answerGate(false));
    tap(deleteAt);
    ASSERT_TRUE(ParentalGate::isOpen());
    back();  // closes the gate only
    EXPECT_FALSE(ParentalGate::isOpen());
    EXPECT_TRUE(g->isLargeOpen());
    EXPECT_EQ(TreatGallery::instance().count(), 2) << "no grown-up answered";
    EXPECT_EQ(hostCalls("sharePhoto"), 0);

    tap(shareAt);
    ASSERT_TRUE(answerGate(true));
    EXPECT_EQ(hostCalls("sharePhoto"), 1);
    wait(1.0);
    tap(deleteAt);
    ASSERT_TRUE(answerGate(true));
    EXPECT_EQ(TreatGallery::instance().count(), 1);
    EXPECT_FALSE(g->isLargeOpen());
    // The large view showed card 0, the newest, so treat 2 is the one deleted.
    EXPECT_EQ(cardNames(g), (std::vector<std::string>{"treat 1"}));
}
