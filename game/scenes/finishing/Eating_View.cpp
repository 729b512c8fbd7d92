#include "game/scenes/finishing/Eating_View.h"

#include <string>

#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/scene/ClippingNode.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/RenderTexture.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/services/AudioEngine.h"
#include "engine/services/FileUtils.h"
#include "engine/services/Image.h"
#include "engine/services/TextureCache.h"
#include "game/core/Globals.h"
#include "game/core/mechanics/Pictures.h"
#include "game/gallery/TreatGallery.h"
#include "game/scenes/finishing/Coco_Layer_Treat.h"
#include "game/scenes/finishing/Decoration.h"
#include "game/scenes/watermelon/Candy_View_4_Layout.h"

namespace {

using K = Eating_View_Layout;
using T = Eating_View_Timing;

// Where the watermelon scene's glass stick stood on the screen when the
// glass was saved: the glass (turned over, at rest at its place in the game
// layer) holds the stick at its place inside it.
zv::Vec2 glassStickWhenSaved() {
    using namespace candy_view_4;
    const zv::Size glass = zv::Sprite::create("Plastic_Glass_back_1.png")->getContentSize();
    const zv::Vec2 gameLayer(GameLayerPositionX * layout::sx(), GameLayerPositionY * layout::sy());
    const zv::Vec2 inGlass(Stick::kInGlass.x - glass.width * 0.5f, Stick::kInGlass.y - glass.height * 0.5f);
    // Turned 180 degrees: the stick's offset from the glass's middle points the other way.
    return gameLayer + layout::S(Fridge::kTreatAt.x, Fridge::kTreatAt.y).point() -
           zv::Vec2(inGlass.x * layout::sx(), inGlass.y * layout::sy());
}

// A uniform number in [0, 1) from one call of the game's rand() (0 .. 2^31 − 1).
float unitRandom() { return static_cast<float>(static_cast<double>(zv::rand()) / 2147483648.0); }

}  // namespace

zv::Sprite* Eating_View::makeStick() const {
    zv::Sprite* s = nullptr;
    if (Which_Level == 4) {
        s = zv::Sprite::create(mech::picture("Level_3_Stick_%d.png", Candy_4_Stick));
        s->setPosition(glassStickWhenSaved());
        s->setRotation(K::kStickTurned);
        s->setLocalZOrder(K::kStickZ);
    } else if (Which_Level >= 1 && Which_Level <= 3) {
        // Recipes 1, 2 and 4: where the decoration scene stood it.
        const DecorationPlacement p = decorationPlacement();
        s = zv::Sprite::create(p.holder);
        s->setPosition(p.holderPos);
        s->setRotation(p.holderRotation);
        s->setLocalZOrder(p.holderZ);
    } else {
        ZV_LOG_WARN("Eating_View: Which_Level is %d, not 1 to 4; the treat has no stick", Which_Level);
        return nullptr;
    }
    s->setScale(layout::baseScale());
    return s;
}

zv::Sprite* Eating_View::loadSavedPicture() {
    zv::FileUtils* files = zv::FileUtils::getInstance();
    const std::string path = files->getWritablePath() + K::kSavedPicture;
    // The picture is made at the screen's size: a larger one was not made here
    // (and decoding it could take all the memory there is).
    const int maxW = int(ViewResolutionSize.width), maxH = int(ViewResolutionSize.height);
    int w = 0, h = 0;
    zv::Image image;
    if (!files->isFileExist(path)) {
        ZV_LOG_WARN("Eating_View: no treat picture \"%s\"; the treat's place stays empty", path.c_str());
    } else if (!zv::Image::readSize(path, w, h)) {
        ZV_LOG_WARN("Eating_View: the treat picture \"%s\" cannot be read; the treat's place stays empty",
                    path.c_str());
    } else if (w > maxW || h > maxH) {
        ZV_LOG_WARN("Eating_View: the treat picture \"%s\" is %d x %d, larger than the screen's %d x %d; it is "
                    "not shown",
                    path.c_str(), w, h, maxW, maxH);
    } else if (!image.initWithImageFile(path) || image.isEmpty()) {
        ZV_LOG_WARN("Eating_View: the treat picture \"%s\" cannot be read; the treat's place stays empty",
                    path.c_str());
    } else {
        // Decoded afresh every time: the file is rewritten by every recipe.
        zv::Texture2D* texture = zv::TextureCache::getInstance().addImage(image, path);
        hasPicture_ = true;
        return zv::Sprite::createWithTexture(texture, path);
    }
    if (zv::Sprite* redrawn = redrawTreat()) return redrawn;
    return zv::Sprite::create();
}

zv::Sprite* Eating_View::redrawTreat() {
    // Recipe 1's treat can be built again from the choices: flavour, fruit
    // and coat, where the decoration scene would have saved them (on the
    // cap, which is the scene's own). They are laid straight into an empty
    // picture of the screen's size, which the bite mask takes as it takes a
    // saved one: nothing is drawn off screen, read back or cached for it.
    if (Which_Level != 1 || !stick_) return nullptr;
    const zv::Size size(float(int(ViewResolutionSize.width)), float(int(ViewResolutionSize.height)));
    zv::Sprite* picture = zv::Sprite::create();
    picture->setContentSize(size);
    // The picture goes where the mask lays it: centred on the scene layer.
    const zv::Vec2 origin = zv::Vec2(getContentSize().width, getContentSize().height) * 0.5f -
                            zv::Vec2(size.width, size.height) * 0.5f;
    zv::RefPtr<zv::Node> holder(zv::Node::create());
    const zv::Vec2 at = stick_->getPosition() - origin;
    const CocoTreat treat = buildCocoTreat(holder.get(), 1, layout::Raw(at.x, at.y));
    if (!treat.treat || !treat.coat) return nullptr;
    treat.treat->setRotation(0);
    treat.treat->setScale(stick_->getScaleX(), stick_->getScaleY());
    setCocoCoat(treat.coat, 1, Candy_1_Chock_Int);
    treat.coat->setOpacity(255);
    // The cap's children move into the picture where they stood on the cap.
    const zv::AffineTransform toPicture = treat.treat->getNodeToParentTransform();
    const std::vector<zv::Node*> parts(treat.treat->getChildren().begin(), treat.treat->getChildren().end());
    for (zv::Node* part : parts) {
        zv::RefPtr<zv::Node> keep(part);
        const int z = part->getLocalZOrder();
        part->removeFromParentAndCleanup(false);
        part->setPosition(toPicture.apply(part->getPosition()));
        part->setScale(part->getScaleX() * treat.treat->getScaleX(), part->getScaleY() * treat.treat->getScaleY());
        picture->addChild(part, z);
    }
    ZV_LOG_INFO("Eating_View: the treat is drawn again from the player's choices");
    hasPicture_ = true;
    return picture;
}

bool Eating_View::buildScene() {
    setName(frameRow().scene);
    if ((stick_ = makeStick())) addChild(stick_, stick_->getLocalZOrder());
    keepFinishedTreat(K::kSavedPicture, Which_Level);  // whole, before the first bite
    mask_ = BiteMask::build(this, loadSavedPicture(), zv::Vec2(getContentSize().width, getContentSize().height) * 0.5f,
                            K::kMaskZ);
    return mask_.isBuilt();
}

void Eating_View::startScene() {
    using namespace layout;
    if (zv::Sprite* hand = hintHand()) {
        hand->setPosition(K::kHand);
        hand->setTag(K::kHandTag);
        hand->setVisible(false);
        reorderChild(hand, K::kTopZ);
        // The endless blink is started from a callback because a sequence needs steps that end.
        hand->runAction(zv::Sequence::create(zv::DelayTime::create(T::kHandWait), zv::CallFunc::create([hand] {
                                                 hand->runAction(zv::RepeatForever::create(
                                                     zv::Blink::create(T::kBlink, 1)));
                                             }),
                                             nullptr));
    }

    banner_ = mech::buildNodes(this, kEatingViewNodes).sprite("tap-to-eat banner");
    // Can_Eat turns true after 0.5 s of waiting and 1 s of dropping, so earlier taps are ignored.
    banner_->runAction(zv::Sequence::create(
        zv::DelayTime::create(T::kBannerWait),
        zv::EaseBounceIn::create(zv::MoveTo::create(T::kBannerDrop, K::kBannerLow.point())),
        zv::CallFunc::create([this] { Can_Eat = true; }), nullptr));
}

zv::ParticleSystem* Eating_View::nextCrumbBurst() {
    zv::ParticleSystem*& burst = bursts_[size_t(nextBurst_)];
    nextBurst_ = (nextBurst_ + 1) % K::kCrumbBursts;
    if (!burst) {
        burst = zv::ParticleSystem::create(K::kCrumbs);
        burst->setScale(layout::baseScale());
        burst->setGlobalZOrder(K::kParticleGlobalZ);
        addChild(burst, 0);
    }
    burst->setPosition(K::kParticle.point());
    burst->stopSystem();
    return burst;
}

void Eating_View::pokeHoleAtPoint(const zv::Vec2& p) {
    // Scale first, then the turn: one rand() each.
    const float s = unitRandom() * K::kBiteScaleSpan + K::kBiteScaleFrom;
    const float r = unitRandom() * K::kBiteTurnSpan;
    mask_.addBite(K::kBiteShape, p, r, s);
    biteParticle_ = nextCrumbBurst();
}

void Eating_View::touchBegan(const TouchPoint& touch) {
    if (!Can_Eat) return;
    const zv::Vec2& point = touch.layer;
    if (zv::Sprite* hand = hintHand()) {
        hand->stopAllActions();
        layout::park(hand);
    }
    if (!bannerLeaving_) {
        // It leaves once; later taps would only send it where it already went.
        bannerLeaving_ = true;
        banner_->runAction(zv::Sequence::create(
            zv::DelayTime::create(T::kBannerLeaveWait),
            zv::EaseBounceOut::create(zv::MoveTo::create(T::kBannerLeave, K::kBannerHigh.point())), nullptr));
    }
    zv::AudioEngine::getInstance()->stopAllEffects();
    zv::AudioEngine::getInstance()->playEffect("eat.mp3");

    if (!hasPicture_) {
        // Nothing to bite: the tap still counts, so the scene can end.
        ++Bite_Count;
        return;
    }
    const zv::Vec2 q = mask_.outer()->convertToNodeSpace(convertToWorldSpace(point));
    if (!mask_.contains(q)) return;
    pokeHoleAtPoint(q);
    // The crumbs burst where the bite is on the screen.
    biteParticle_->setPosition(convertToNodeSpace(mask_.outer()->convertToWorldSpace(q)));
    biteParticle_->resetSystem();
    ++Bite_Count;
}

void Eating_View::touchEnded(const TouchPoint&) {
    zv::Sprite* hand = hintHand();
    // 30 bites still return here and the 31st passes. Changing the hand's tag from 10 to 20 makes
    // this happen once, however many bites follow.
    if (Bite_Count <= K::kBitesBeforePanel || !hand || hand->getTag() != K::kHandTag) return;
    hand->setTag(K::kHandTagDone);
    zv::AudioEngine::getInstance()->stopAllEffects();
    zv::AudioEngine::getInstance()->playEffect("start.mp3");
    if (recipeFrameWiring().openSettingPanel) recipeFrameWiring().openSettingPanel(settingPanel());
}
