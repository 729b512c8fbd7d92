// Node logic of the drawing nodes that needs no GL: sizes, progress geometry,
// menus and scroll views fed with touches, frame animation, progress actions.

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

#include "RenderHarness.h"
#include "engine/actions/Animate.h"
#include "engine/actions/ProgressActions.h"
#include "engine/input/Touch.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemImage.h"
#include "engine/scene/ProgressTimer.h"
#include "engine/scene/ScrollView.h"
#include "engine/scene/Sprite.h"
#include "engine/services/FileUtils.h"
#include "engine/services/TextureCache.h"

using namespace zv;
using zvtest::fixture;

namespace {

// Checks the nodes by calling them directly: touches go straight into menus and scroll views,
// actions are stepped by hand, and progress shapes are read as triangles and measured. The texture
// cache and the file search paths are shared by the whole process, so what one test loads, misses
// or removes is there for the next. The measuring helper here adds up triangle areas without sign,
// so the winding does not matter, but overlapping triangles count twice and a shape drawn over
// itself comes out too large.
float area(const std::vector<Vec2>& tris) {
    float sum = 0.f;
    // Takes whole triples only; an empty list gives 0, which is what a dial at 0 percent is
    // expected to have.
    for (size_t i = 0; i + 2 < tris.size(); i += 3) {
        const Vec2 a = tris[i], b = tris[i + 1], c = tris[i + 2];
        sum += std::fabs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) * 0.5f;
    }
    return sum;
}

// Needs at least one point, since an empty list would give a huge negative size. Each bar case
// shows more than 0 percent for that reason.
Rect bounds(const std::vector<Vec2>& pts) {
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (const Vec2& p : pts) {
        x0 = std::min(x0, p.x);
        y0 = std::min(y0, p.y);
        x1 = std::max(x1, p.x);
        y1 = std::max(y1, p.y);
    }
    return Rect(x0, y0, x1 - x0, y1 - y0);
}

// Touches fed straight into the nodes (the dispatcher's delivery is the core's).
struct Finger {
    RefPtr<Touch> touch{new Touch()};
    Finger(int id, Vec2 p) {
        touch->release();  // RefPtr took its own reference
        touch->setTouchInfo(id, p);
    }
    // The list holds a bare pointer, so the Finger must outlive every call it is passed to.
    std::vector<Touch*> list() { return {touch.get()}; }
};

TEST(SpriteNode, SizeFollowsThePictureAndMissingOnesGetThePlaceholder) {
    Sprite* s = Sprite::create(fixture("card.png"));
    EXPECT_EQ(s->getContentSize(), Size(40, 28));
    EXPECT_EQ(s->getAnchorPoint(), Vec2(0.5f, 0.5f));
    EXPECT_EQ(s->getPictureName(), fixture("card.png"));
    s->setTexture(fixture("stripes.png"));
    EXPECT_EQ(s->getContentSize(), Size(64, 64));
    s->setTexture("missing-one.png");
    // The placeholder is 64 x 64, the same as the stripes before it, so the size alone would not
    // show that the swap happened.
    EXPECT_TRUE(s->isPlaceholder());
    EXPECT_EQ(s->getContentSize(), Size(64, 64));
    // The sprite keeps the name it was asked for, not one belonging to the placeholder.
    EXPECT_EQ(s->getPictureName(), "missing-one.png");
    Sprite::create("missing-one.png");
    const auto& missing = TextureCache::getInstance().getMissingNames();
    EXPECT_EQ(std::count(missing.begin(), missing.end(), "missing-one.png"), 1)
        << "listed once however often it is asked for";
}

TEST(SpriteNode, ACorruptPictureIsShownAsThePlaceholder) {
    fixture("card.png");  // makes the search path
    const std::string dir = FileUtils::getInstance()->getSearchPaths().front();
    // The first four bytes are those of a real PNG and the rest is not, so the load has to fail in
    // reading the contents. The stream is a temporary that closes at the end of the statement, so
    // the file is complete before a sprite asks for it.
    std::ofstream(dir + "/corrupt.png") << "\x89PNG this is not a picture";
    std::ofstream(dir + "/empty.png");
    for (const char* name : {"corrupt.png", "empty.png"}) {
        Sprite* s = Sprite::create(name);
        ASSERT_NE(s, nullptr) << name;
        EXPECT_TRUE(s->isPlaceholder()) << name;
        EXPECT_EQ(s->getContentSize(), Size(64, 64)) << name;
        // A file that exists but cannot be read is listed just like one that is not there.
        EXPECT_TRUE(TextureCache::getInstance().isMissing(name)) << name;
    }
}

TEST(MenuNode, AnItemScaledToNothingCannotBeHit) {
    RefPtr<Menu> menu = Menu::create();
    int presses = 0;
    MenuItemImage* item =
        MenuItemImage::create(fixture("card.png"), fixture("card.png"), [&](Ref*) { ++presses; });
    item->setPosition(100, 100);
    // A zero scale has no inverse, so the touch cannot be turned into the item's own space. The
    // finger is put exactly on the item's position, the one point a careless test might still
    // accept.
    item->setScale(0.f);
    menu->addChild(item);
    Finger f(1, Vec2(100, 100));
    menu->onTouchesBegan(f.list());
    menu->onTouchesEnded(f.list());
    EXPECT_EQ(presses, 0);
}

TEST(ProgressTimerNode, SizeFollowsAPictureSwappedThroughItsSprite) {
    RefPtr<ProgressTimer> p = ProgressTimer::create(Sprite::create(fixture("card.png")));
    // The inner sprite is changed behind the timer's back, so the timer can catch up only when it
    // is next visited. Its own setTexture, further down, has to update the size at once.
    p->getSprite()->setTexture(fixture("stripes.png"));
    zvtest::NullRenderer null;
    p->visit(null, AffineTransform::identity(), 255);
    EXPECT_EQ(p->getContentSize(), Size(64, 64));
    p->setTexture(fixture("hole.png"));
    EXPECT_EQ(p->getContentSize(), Size(20, 20));
    EXPECT_EQ(p->getPictureName(), fixture("hole.png"));
}

TEST(TextureCacheAtlas, SmallPicturesShareOnePageAndSurviveRemoval) {
    Texture2D* a = TextureCache::getInstance().addImage(fixture("card.png"));
    Texture2D* b = TextureCache::getInstance().addImage(fixture("disc.png"));
    // Page is the shared surface, while a and b stay separate textures with their own sizes.
    EXPECT_EQ(a->getPage(), b->getPage());
    EXPECT_EQ(TextureCache::getInstance().addImage(fixture("card.png")), a) << "cached by name";
    // This sprite is the owner that carries the card through the removal. Nothing here holds the
    // disc, so b must not be used after it.
    RefPtr<Sprite> s = Sprite::create(fixture("card.png"));
    TextureCache::getInstance().removeAllTextures();
    // The lookup by key does not load anything, so null shows that the entry is gone. Calling
    // addImage here would simply bring it back.
    EXPECT_EQ(TextureCache::getInstance().getTextureForKey(fixture("card.png")), nullptr);
    ASSERT_NE(s->getTexture(), nullptr);
    EXPECT_EQ(s->getTexture()->getPixelsWide(), 40) << "a sprite keeps its picture alive";
}

// One bar setting with the part of the picture it should leave visible. The rectangle is in
// fractions, so the card's real size of 40 x 28 does not enter into it.
struct BarCase {
    Vec2 midpoint, rate;
    bool reverse;
    float percent;
    Rect shown;  // in the picture's unit square
};

// Along an axis with rate 1 the visible length is the percentage and the start is midpoint x (1 -
// length). Midpoint 1 at 25 percent starts at 0.75, and midpoint 0.5 at 50 percent starts at 0.25.
// An axis with rate 0 stays whole.
TEST(ProgressTimerGeometry, BarsGrowFromTheMidpointAlongTheirRate) {
    const BarCase cases[] = {
        {{0.f, 0.5f}, {1.f, 0.f}, false, 37.f, Rect(0.f, 0.f, 0.37f, 1.f)},  // left to right
        {{0.f, 0.f}, {0.f, 1.f}, false, 37.f, Rect(0.f, 0.f, 1.f, 0.37f)},   // upwards
        {{0.f, 1.f}, {0.f, 1.f}, false, 25.f, Rect(0.f, 0.75f, 1.f, 0.25f)}, // down from the top
        {{0.5f, 0.5f}, {1.f, 1.f}, false, 50.f, Rect(0.25f, 0.25f, 0.5f, 0.5f)},
        {{0.f, 0.5f}, {1.f, 0.f}, true, 37.f, Rect(0.63f, 0.f, 0.37f, 1.f)},  // right to left
        {{0.f, 0.5f}, {1.f, 0.f}, false, 100.f, Rect(0.f, 0.f, 1.f, 1.f)},
    };
    for (const BarCase& c : cases) {
        RefPtr<ProgressTimer> p = ProgressTimer::create(Sprite::create(fixture("card.png")));
        p->setType(ProgressTimer::Type::BAR);
        p->setMidpoint(c.midpoint);
        p->setBarChangeRate(c.rate);
        // Reversing mirrors the midpoint: 0 acts as 1, so 37 percent starts at 1 - 0.37 = 0.63 and
        // ends at the right edge.
        p->setReverseDirection(c.reverse);
        p->setPercentage(c.percent);
        // The box says where the bar lies but not whether the triangles fill it.
        const Rect r = bounds(p->shownTriangles());
        SCOPED_TRACE(testing::Message() << "midpoint " << c.midpoint.x << "," << c.midpoint.y
                                        << " percent " << c.percent);
        EXPECT_NEAR(r.origin.x, c.shown.origin.x, 1e-5f);
        EXPECT_NEAR(r.origin.y, c.shown.origin.y, 1e-5f);
        EXPECT_NEAR(r.size.width, c.shown.size.width, 1e-5f);
        EXPECT_NEAR(r.size.height, c.shown.size.height, 1e-5f);
    }
}

TEST(ProgressTimerGeometry, RadialSweepsClockwiseFromTwelve) {
    // A point left at (0, 0) means there is none to check, so that corner itself cannot serve as
    // an outside point.
    struct Case {
        float percent;
        bool reverse;
        float area;
        Vec2 inside, outside;
    };
    const Case cases[] = {
        {0.f, false, 0.f, {}, {}},
        {25.f, false, 0.25f, {0.75f, 0.75f}, {0.25f, 0.75f}},  // top-right quarter first
        {25.f, true, 0.25f, {0.25f, 0.75f}, {0.75f, 0.75f}},   // reversed: top-left first
        {50.f, false, 0.5f, {0.75f, 0.25f}, {0.25f, 0.25f}},
        {100.f, false, 1.f, {0.1f, 0.9f}, {}},
    };
    for (const Case& c : cases) {
        RefPtr<ProgressTimer> p = ProgressTimer::create(Sprite::create(fixture("stripes.png")));
        p->setType(ProgressTimer::Type::RADIAL);
        p->setReverseDirection(c.reverse);
        p->setPercentage(c.percent);
        const auto tris = p->shownTriangles();
        SCOPED_TRACE(testing::Message() << c.percent << "% reverse " << c.reverse);
        // The area proves how much is shown, and the points below prove which part it is. A
        // quarter sweep the wrong way round would pass on area alone.
        EXPECT_NEAR(area(tris), c.area, 1e-4f);
        // At 0 percent there is no triangle that could hold a point.
        if (c.area == 0.f) continue;
        // A point is in a triangle when the three triangles it forms with the sides add up to the
        // whole. For (0,0), (1,0), (0,1) with area 0.5, the point (0.25, 0.25) gives 0.125 + 0.25
        // + 0.125 = 0.5, while (1, 1) gives 1.5. Points on an edge count as inside, which matters
        // for those on the line from the centre to a corner.
        auto contains = [&tris](const Vec2& q) {
            for (size_t i = 0; i + 2 < tris.size(); i += 3) {
                const float a = area({tris[i], tris[i + 1], q}) + area({tris[i + 1], tris[i + 2], q}) +
                                area({tris[i + 2], tris[i], q});
                if (std::fabs(a - area({tris[i], tris[i + 1], tris[i + 2]})) < 1e-5f) return true;
            }
            return false;
        };
        EXPECT_TRUE(contains(c.inside));
        if (c.outside != Vec2()) {
            EXPECT_FALSE(contains(c.outside));
        }
    }
}

TEST(ProgressTimerNode, PercentageIsClampedAndActionsEndExactly) {
    RefPtr<ProgressTimer> p = ProgressTimer::create(Sprite::create(fixture("card.png")));
    p->setPercentage(150.f);
    EXPECT_EQ(p->getPercentage(), 100.f);
    p->setPercentage(-3.f);
    EXPECT_EQ(p->getPercentage(), 0.f);
    // NaN compares false with both limits, so a plain pair of comparisons would let it through
    // into the geometry.
    p->setPercentage(NAN);
    EXPECT_EQ(p->getPercentage(), 0.f);

    RefPtr<ProgressFromTo> fromTo = ProgressFromTo::create(3.f, 0.f, 100.f);
    fromTo->startWithTarget(p.get());
    // A step of zero starts the action first, so that the next step counts in full: 1.5 of 3
    // seconds is 50 percent.
    fromTo->step(0.f);
    fromTo->step(1.5f);
    EXPECT_NEAR(p->getPercentage(), 50.f, 1e-3f);
    // About 90 steps remain. The limit of 100 leaves room for rounding and keeps an action that
    // never finishes from hanging the test.
    for (int i = 0; i < 100 && !fromTo->isDone(); ++i) fromTo->step(1.f / 60.f);
    // Compared exactly, because the end value must not carry the rounding of the many small steps.
    EXPECT_EQ(p->getPercentage(), 100.f);

    // Set before the action starts, since ProgressTo works from the value it finds: half the way
    // from 40 to 50 is 45.
    p->setPercentage(40.f);
    RefPtr<ProgressTo> to = ProgressTo::create(1.f, 50.f);
    to->startWithTarget(p.get());
    to->step(0.f);
    to->step(0.5f);
    EXPECT_NEAR(p->getPercentage(), 45.f, 1e-3f) << "from where it stands";
}

TEST(AnimateAction, SwapsPicturesFramePerDelayAndRestartsWhenCloned) {
    RefPtr<Sprite> s = Sprite::create(fixture("card.png"));
    Animation* anim = Animation::createWithSpriteFileNames(
        {fixture("stripes.png"), fixture("disc.png"), fixture("hole.png")}, 0.2f);
    RefPtr<Animate> a = Animate::create(anim);
    EXPECT_NEAR(a->getDuration(), 0.6f, 1e-6f);
    a->startWithTarget(s.get());
    struct Step {
        float dt;
        const char* picture;
    };
    // The steps add up to 0, 0.19, 0.21, 0.41 and 0.71 seconds. With 0.2 seconds a frame the
    // picture changes at 0.2 and 0.4, and the last one stays on after the end at 0.6.
    const Step steps[] = {{0.f, "stripes.png"}, {0.19f, "stripes.png"}, {0.02f, "disc.png"},
                          {0.2f, "hole.png"}, {0.3f, "hole.png"}};
    for (const Step& st : steps) {
        a->step(st.dt);
        EXPECT_EQ(s->getPictureName(), fixture(st.picture)) << "after +" << st.dt;
    }
    EXPECT_TRUE(a->isDone());
    EXPECT_EQ(s->getContentSize(), Size(20, 20)) << "size follows the frame";
    // The copy is taken from an action that has already finished, and must still report the full
    // length.
    RefPtr<Animate> copy = a->clone();
    ASSERT_TRUE(copy);
    EXPECT_NEAR(copy->getDuration(), 0.6f, 1e-6f);
    // No animation gives no action, so callers have to be ready for null.
    EXPECT_EQ(Animate::create(nullptr), nullptr);
}

// A press needs both the touch's start and its release on an enabled item. The table breaks one
// condition at a time, and its last row touches the very corner of the box, which counts as
// inside.
TEST(MenuNode, ReleaseOnTheItemPressesItAndNothingElseDoes) {
    struct Case {
        const char* what;
        Vec2 down, up;
        bool enabled;
        int presses;
    };
    const Case cases[] = {
        {"tap on the item", {100, 100}, {102, 101}, true, 1},
        {"released outside", {100, 100}, {300, 300}, true, 0},
        {"down outside, up inside", {300, 300}, {100, 100}, true, 0},
        {"disabled item", {100, 100}, {100, 100}, false, 0},
        {"on the edge", {120, 114}, {120, 114}, true, 1},
    };
    for (const Case& c : cases) {
        RefPtr<Menu> menu = Menu::create();
        int presses = 0;
        Ref* sender = nullptr;
        MenuItemImage* item = MenuItemImage::create(fixture("card.png"), fixture("stripes.png"),
                                                    [&](Ref* who) {
                                                        ++presses;
                                                        sender = who;
                                                    });
        item->setPosition(100, 100);  // box (80, 86) - (120, 114)
        item->setTag(7);
        item->setEnabled(c.enabled);
        menu->addChild(item);
        Finger f(1, c.down);
        menu->onTouchesBegan(f.list());
        // The same touch object is moved and handed in again, so the menu can tell that it is the
        // finger it saw go down.
        f.touch->moveTo(c.up);
        menu->onTouchesMoved(f.list());
        menu->onTouchesEnded(f.list());
        EXPECT_EQ(presses, c.presses) << c.what;
        if (c.presses) {
            // The callback must receive the item itself, not the menu that heard the touch.
            EXPECT_EQ(sender, item) << c.what;
        }
        // The pressed look has to go away even when the finger left the item and no press was
        // counted.
        EXPECT_FALSE(item->isSelected()) << c.what;
    }
}

TEST(MenuItemImageNode, ShowsTheSelectedPictureWhilePressedAndSwapsByName) {
    RefPtr<MenuItemImage> item = MenuItemImage::create(fixture("card.png"), fixture("stripes.png"));
    EXPECT_EQ(item->getPictureName(), fixture("card.png"));
    EXPECT_EQ(item->getContentSize(), Size(40, 28));
    item->selected();
    EXPECT_EQ(item->getPictureName(), fixture("stripes.png"));
    // Back to the normal state first, so that the new normal picture shows at once. The selected
    // picture set below stays hidden until the item is selected.
    item->unselected();
    item->setNormalImage(fixture("disc.png"));
    EXPECT_EQ(item->getPictureName(), fixture("disc.png"));
    EXPECT_EQ(item->getContentSize(), Size(48, 48));
    item->setSelectedImage("gone.png");
    item->selected();
    EXPECT_EQ(item->getPictureName(), "gone.png") << "a missing picture shows, it does not crash";
}

// A drag counts only if it starts in the view and covers at least 10 units. It then applies in
// full, not just the part beyond 10, and the result is held between 100 - 300 = -200 and 0. So -50
// - 10 gives -60, 90 to the right stops at 0, and 500 to the left stops at -200. Movement across
// the direction is dropped.
TEST(ScrollViewNode, DraggingScrollsAlongItsDirectionWithinTheContent) {
    // The move is relative to where the finger goes down, while the offset is the final position
    // of the content.
    struct Case {
        const char* what;
        ScrollView::Direction dir;
        bool touchEnabled;
        Vec2 down, move;
        Vec2 offset;
    };
    // View 100 x 40 at (50, 50), content 300 x 40, offset starting at (-50, 0).
    const Case cases[] = {
        {"drag left", ScrollView::Direction::HORIZONTAL, true, {100, 70}, {-30, 5}, {-80, 0}},
        {"a tap's small move does not scroll", ScrollView::Direction::HORIZONTAL, true, {100, 70}, {-9.9f, 0}, {-50, 0}},
        {"ten points do", ScrollView::Direction::HORIZONTAL, true, {100, 70}, {-10, 0}, {-60, 0}},
        {"drag right to the start", ScrollView::Direction::HORIZONTAL, true, {100, 70}, {90, 0}, {0, 0}},
        {"drag past the end", ScrollView::Direction::HORIZONTAL, true, {100, 70}, {-500, 0}, {-200, 0}},
        {"touch off", ScrollView::Direction::HORIZONTAL, false, {100, 70}, {-30, 0}, {-50, 0}},
        {"starts outside", ScrollView::Direction::HORIZONTAL, true, {10, 10}, {-30, 0}, {-50, 0}},
    };
    for (const Case& c : cases) {
        RefPtr<ScrollView> sv = ScrollView::create(Size(100, 40));
        sv->setDirection(c.dir);
        sv->setContentSize(Size(300, 40));
        sv->setPosition(50, 50);
        // Starting away from both ends leaves room to scroll either way, so an unchanged -50 means
        // that nothing moved.
        sv->setContentOffset(Vec2(-50, 0));
        sv->setTouchEnabled(c.touchEnabled);
        // The view keeps its own size and place, although the content is three times as wide and
        // already shifted.
        EXPECT_EQ(sv->getViewRect(), Rect(50, 50, 100, 40));
        Finger f(3, c.down);
        sv->onTouchesBegan(f.list());
        f.touch->moveTo(c.down + c.move);
        sv->onTouchesMoved(f.list());
        sv->onTouchesEnded(f.list());
        EXPECT_EQ(sv->getContentOffset(), c.offset) << c.what;
    }
}

TEST(ScrollViewNode, ChildrenGoIntoTheContainerAndOffsetsFromCodeAreKept) {
    RefPtr<ScrollView> sv = ScrollView::create(Size(100, 40));
    Sprite* s = Sprite::create(fixture("card.png"));
    sv->addChild(s, 2, 55);
    // The child hangs from the container that moves and not from the view itself, so code that
    // walks up from it meets the container first. Its tag is passed along.
    EXPECT_EQ(s->getParent(), sv->getContainer());
    EXPECT_EQ(s->getTag(), 55);
    // The content size is that of the scrolled area, and the visible part keeps the 100 x 40 given
    // at creation.
    sv->setContentSize(Size(500, 40));
    EXPECT_EQ(sv->getContentSize(), Size(500, 40));
    EXPECT_EQ(sv->getViewSize(), Size(100, 40));
    sv->setContentOffset(Vec2(-400, 0));
    EXPECT_EQ(sv->getContentOffset(), Vec2(-400, 0));
    // The furthest a drag could reach here is 100 - 500 = -400. That limit belongs to dragging,
    // and an offset set from code is kept as given.
    sv->setContentOffset(Vec2(-9000, 0));
    EXPECT_EQ(sv->getContentOffset(), Vec2(-9000, 0)) << "code may park it anywhere";
}

}  // namespace
