/*
 * Builds a one-screen demo scene and the application that runs it. At launch the application fits
 * the design size to the device's frame, then runs a scene holding one layer, whose init() reads
 * the stored tap count, lays out its nodes by fractions of the visible size and listens for
 * touches. A tap on the button goes through onButtonTapped(), which updates the count, the
 * button's tag, the marker and the store together. The demo script computes the button's position
 * a second time, so the two layouts must change together.
 */
#include "platform/common/Showcase.h"

#include <sstream>
#include <string>
#include <vector>

#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/director/GLView.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListener.h"
#include "engine/input/Touch.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/services/AudioEngine.h"
#include "engine/services/FileUtils.h"
#include "engine/services/Store.h"

namespace zv {

namespace {

constexpr float kDesignWidth = 640.f;
constexpr float kDesignHeight = 1136.f;

bool assetExists(const std::string& name) { return !FileUtils::getInstance()->fullPathForFilename(name).empty(); }

// A picture from the built assets when it is there, else a coloured square of
// `size`: the showcase never asks for a picture that is missing.
Node* pictureOr(const std::vector<std::string>& candidates, const Color4B& colour, float size) {
    // The first name found wins, so the order is a preference: the hero uses lolly.png only when
    // Main_Candy_Box.png is absent.
    for (const std::string& name : candidates) {
        if (assetExists(name)) return Sprite::create(name);
    }
    LayerColor* square = LayerColor::create(colour, size, size);
    // With the anchor in the middle and taken into account, setPosition() puts the square's
    // centre, not a corner, at the given point.
    square->setIgnoreAnchorPointForPosition(false);
    square->setAnchorPoint(Vec2(0.5f, 0.5f));
    return square;
}

}  // namespace

Scene* Showcase::createScene() {
    Scene* scene = Scene::create();
    // If the layer cannot be made, the scene is still returned, just without it.
    if (Showcase* layer = Showcase::create()) scene->addChild(layer);
    return scene;
}

Showcase* Showcase::create() {
    auto* layer = new Showcase();
    // A layer whose init() fails has not been given to the autorelease pool yet, so it is deleted
    // directly; doing both would free it twice.
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

bool Showcase::init() {
    if (!Layer::init()) return false;
    Size visible = Director::getInstance()->getVisibleSize();
    // Read before the nodes are built, because the button's tag and the marker's visibility start
    // from it: with 3 taps stored, the tag begins at 3 and the marker shows at once.
    taps_ = Store::getInstance()->getIntegerForKey(kTapsKey, 0);

    LayerColor* background = LayerColor::create(Color4B(255, 214, 226, 255), visible.width, visible.height);
    background->setName("background");
    addChild(background, -10);

    Node* hero = pictureOr({"Main_Candy_Box.png", "lolly.png"}, Color4B(120, 200, 255, 255), 260.f);
    hero->setName("hero");
    hero->setPosition(visible.width * 0.5f, visible.height * 0.62f);
    addChild(hero, 0);

    Node* spinner = pictureOr({"lolly.png", "guang_show.png"}, Color4B(255, 190, 60, 255), 90.f);
    spinner->setName("spinner");
    spinner->setPosition(visible.width * 0.5f, visible.height * 0.88f);
    spinner->runAction(RepeatForever::create(RotateBy::create(2.f, 360.f)));
    addChild(spinner, 1);

    button_ = pictureOr({"mainscreen_Play.png"}, Color4B(90, 190, 110, 255), 200.f);
    button_->setName(kButtonName);
    button_->setTag(taps_);
    button_->setPosition(visible.width * 0.5f, visible.height * 0.25f);
    addChild(button_, 2);

    marker_ = LayerColor::create(Color4B(250, 250, 250, 255), 120.f, 40.f);
    marker_->setName(kMarkerName);
    marker_->setIgnoreAnchorPointForPosition(false);
    marker_->setAnchorPoint(Vec2(0.5f, 0.5f));
    // The offset clears the fallback button: at a visible height of 1136 the 200-unit square is
    // centred on 284 and reaches up to 384, while the 40-unit marker spans 414 to 454.
    marker_->setPosition(visible.width * 0.5f, visible.height * 0.25f + 150.f);
    marker_->setVisible(taps_ > 0);
    addChild(marker_, 3);

    auto* listener = EventListenerTouchAllAtOnce::create();
    listener->onTouchesEnded = [this](const std::vector<Touch*>& touches, Event*) {
        for (Touch* touch : touches) {
            // Both points are converted to this layer's space, which is also the space of the
            // bounding box, since the button is a child of the layer.
            Vec2 end = convertTouchToNodeSpace(touch);
            Vec2 start = convertToNodeSpace(touch->getStartLocation());
            Rect box = button_->getBoundingBox();
            // A tap: it began and ended on the button.
            if (box.containsPoint(end) && box.containsPoint(start)) {
                onButtonTapped();
                // One tap per event: further fingers lifted from the button in the same event add
                // nothing.
                return;
            }
        }
    };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
    return true;
}

void Showcase::onButtonTapped() {
    ++taps_;
    button_->setTag(taps_);
    marker_->setVisible(true);
    // A quick second tap can arrive during the 0.4 s bounce; dropping the old actions and
    // resetting the scale keeps two sequences from driving the same scale.
    button_->stopAllActions();
    button_->setScale(1.f);
    button_->runAction(Sequence::create(ScaleTo::create(0.2f, 0.9f), ScaleTo::create(0.2f, 1.f)));
    AudioEngine::getInstance()->playEffect(kTapSound);
    Store* store = Store::getInstance();
    store->setIntegerForKey(kTapsKey, taps_);
    store->flush();
}

std::string showcaseDemoScript(const std::string& pictureDir, const Size& visible) {
    std::ostringstream s;
    double x = visible.width * 0.5;
    double y = visible.height * 0.25;  // where init() puts the button
    // For a visible size of 640 x 1136 the touch lines read "down 320 284" and "up 320 284". The
    // press shot shows no tap yet, since only the end of a touch counts as one. The 0.6 s wait
    // after the release outlasts the 0.4 s bounce, so the last shot has the button back at full
    // scale.
    s << "wait 0.5\n"
      << "shot " << pictureDir << "/01-start.png\n"
      << "down " << x << " " << y << "\n"
      << "wait 0.1\n"
      << "shot " << pictureDir << "/02-press.png\n"
      << "up " << x << " " << y << "\n"
      << "wait 0.6\n"
      << "shot " << pictureDir << "/03-after-tap.png\n"
      << "quit\n";
    return s.str();
}

// --- application -------------------------------------------------------------

bool ShowcaseApplication::applicationDidFinishLaunching() {
    Director* director = Director::getInstance();
    GLView* view = director->getOpenGLView();
    // The host has to set the view before launching; without one there is no frame to fit and the
    // launch reports failure.
    if (!view) return false;
    Size frame = view->getFrameSize();
    // The game's own fitting: design width spans a tall screen, design height a wide one.
    bool wide = kDesignWidth / kDesignHeight < frame.width / frame.height;
    // A 768 x 1024 frame has a ratio of 0.75 against the design's 0.5634, so it is wide and keeps
    // the height of 1136; 1080 x 1920 gives 0.5625 and keeps the width of 640. This comes before
    // createScene(), because init() lays out from the visible size.
    view->setDesignResolutionSize(kDesignWidth, kDesignHeight,
                                  wide ? ResolutionPolicy::FIXED_HEIGHT : ResolutionPolicy::FIXED_WIDTH);
    director->setAnimationInterval(1.f / 60.f);
    director->runWithScene(Showcase::createScene());
    return true;
}

void ShowcaseApplication::applicationDidEnterBackground() {
    Director::getInstance()->stopAnimation();
    AudioEngine* audio = AudioEngine::getInstance();
    audio->setBackgroundMusicVolume(0.f);
    audio->setEffectsVolume(0.f);
}

void ShowcaseApplication::applicationWillEnterForeground() {
    Director::getInstance()->startAnimation();
    AudioEngine* audio = AudioEngine::getInstance();
    // Undoes the mute by setting both levels to 1, not to a remembered value.
    audio->setBackgroundMusicVolume(1.f);
    audio->setEffectsVolume(1.f);
}

}  // namespace zv
