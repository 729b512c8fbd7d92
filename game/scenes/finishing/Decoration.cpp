/*
 * Lets the player stamp stickers on the treat picture left by the chocolate scene and saves the
 * result as a new picture. decorationPlacement turns the choice globals into pictures and places,
 * and buildScene makes the nodes from them. A touch then goes through three states: a tab is open,
 * an icon tapped in its row sets Item_No and Stamp_Mode, and touches on the treat area add
 * stickers. Stickers are children of treat_, so the clipping and the saving take them along with
 * it.
 */
#include "game/scenes/finishing/Decoration.h"

#include <cstdio>
#include <string>

#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/services/TextureCache.h"
#include "engine/scene/ClippingNode.h"
#include "engine/scene/RenderTexture.h"
#include "engine/scene/Scene.h"
#include "engine/scene/ScrollView.h"
#include "engine/scene/Sprite.h"
#include "engine/services/AudioEngine.h"
#include "engine/services/FileUtils.h"
#include "game/core/Globals.h"
#include "game/core/RowNudge.h"
#include "game/core/mechanics/Layout.h"
#include "game/core/mechanics/NodeTable.h"
#include "game/core/mechanics/Pictures.h"
#include "game/scenes/finishing/Coco_Layer_Treat.h"

namespace {

using K = Decoration_Layout;
using layout::L;

// A point given as L(x, y) + d/2: half the long screen's extra height.
zv::Vec2 LHalfD(float x, float y) { return L(x, y).point() + zv::Vec2(0, layout::d() * 0.5f); }

bool isLongScreen() { return LongdeviceScaleYDiff > 1.f; }

zv::Vec2 pick(const K::ScreenPair& p, bool longScreen) {
    return longScreen ? zv::Vec2(p.longX, p.longY) : zv::Vec2(p.normalX, p.normalY);
}

zv::Vec2 pick(const K::ScreenTriple& p, bool longScreen, bool pad) {
    // The long screen is tested first, so a device that is both long and a pad gets the long
    // values.
    if (longScreen) return {p.longX, p.longY};
    if (pad) return {p.padX, p.padY};
    return {p.normalX, p.normalY};
}

int clampShape(int s, int count, const char* global) {
    if (s >= 1 && s <= count) return s;
    ZV_LOG_WARN("Decoration: %s is %d, not 1 to %d; shape 1 is shown", global, s, count);
    // Any bad value gives 1, not the nearest end, which keeps s - 1 inside the shape tables.
    return 1;
}

// Where the stick or cap goes: the treat picture at `treatPos` holds the
// chocolate scene's screen, whose stick stood at cocoStickWhenSaved.
zv::Vec2 stickUnderTreat(const zv::Vec2& treatPos) {
    const zv::Vec2 savedCentre(float(int(ViewResolutionSize.width)) * 0.5f, float(int(ViewResolutionSize.height)) * 0.5f);
    // The picture is centred on treatPos, so the stick keeps the offset it had from the middle of
    // the saved screen. With a 640 by 960 view and a stick saved at (312, 800) the offset is (-8,
    // 320); a treat at (320, 500) puts the stick at (312, 820).
    return treatPos + (cocoStickWhenSaved(Which_Level) - savedCentre);
}

// Gives an offset from the mask's centre, which buildTreat adds to the middle of the cover. Only
// rows 1 and 2 are asked for, as the cap recipe works its hole out from the treat's place.
zv::Vec2 holeFromCentre(int row) {
    const K::HoleNumerators& h = K::kHole[row];
    const zv::Vec2 hole(h.x / designResolutionSize.width, h.y / designResolutionSize.height);
    return hole - zv::Vec2(K::kHoleFrameX, K::kHoleFrameY);
}

// The scene's creation table, in creation order (the frame makes the
// background, settings panel, Next button and hint hand).
constexpr mech::NodeRow kPanelRows[] = {
    {.role = "panel", .picture = "Frute_Penal.png", .at = L(K::kPanelX, K::kPanelStartY), .z = K::kPanelZ},
    {.role = "tab 1", .picture = "Penal_Btn_%d.png", .number = 1, .at = L(K::kTabX[0], K::kTabStartY), .z = K::kTabZ},
    {.role = "tab 2", .picture = "Penal_Btn_%d.png", .number = 2, .at = L(K::kTabX[1], K::kTabStartY), .z = K::kTabZ},
    {.role = "tab 3", .picture = "Penal_Btn_%d.png", .number = 3, .at = L(K::kTabX[2], K::kTabStartY), .z = K::kTabZ},
};

// The icon row of one tab, in its scroll view at (30, 1500) in the panel.
constexpr ItemPanelLayout tabRow(const char* iconFormat) {
    // The rows differ only in their icons. They all start at the parking place, out of use until
    // startScene or switchTab moves one into the panel.
    return ItemPanelLayout{
        "Frute_Penal.png", nullptr,
        zv::Vec2(K::kScrollParkX, K::kScrollParkY), /*fullWidthView*/ false, /*viewHeight*/ 0,
        iconFormat, K::kItemsPerTab,
        K::kIconFirstX, K::kIconGap, K::kIconY, /*itemScale*/ 1, /*contentTrim*/ 50,
    };
}
constexpr ItemPanelLayout kTabRows[3] = {tabRow("Penal_Icon_1_%d.png"), tabRow("Penal_Icon_2_%d.png"),
                                         tabRow("Penal_Icon_3_%d.png")};

}  // namespace

DecorationRecipe decorationRecipeFor(int whichLevel) {
    switch (whichLevel) {
        case 1: return DecorationRecipe::Cap;
        case 2: return DecorationRecipe::IceShape;
        // Which_Level 3 is the layered mold, called recipe 4 in the chocolate scene's comments.
        case 3: return DecorationRecipe::Layered;
        default:
            ZV_LOG_WARN("Decoration: Which_Level %d has no sticker step; shown as recipe 1", whichLevel);
            // cocoTreatRecipe falls back to recipe 1 as well, so the holder picture and the place
            // from stickUnderTreat belong to the same treat.
            return DecorationRecipe::Cap;
    }
}

DecorationPlacement decorationPlacement() {
    DecorationPlacement p;
    p.recipe = decorationRecipeFor(Which_Level);
    const bool longScreen = isLongScreen();
    const float halfD = layout::d() * 0.5f;
    switch (p.recipe) {
        case DecorationRecipe::Cap:
            p.holder = "Candy_cap_up.png";
            p.holderZ = K::kCapZ;
            // treatPos has to be set before holderPos in each case, since the stick is placed
            // relative to it.
            p.treatPos = LHalfD(K::kTreat1X, K::kTreat1Y);
            p.holderPos = stickUnderTreat(p.treatPos);
            // The treat's own saved picture is the shape of the hole. If that file is missing,
            // buildTreat returns before it makes the mask, so this path is not used.
            p.holeShape = zv::FileUtils::getInstance()->getWritablePath() + kDecorationTreatFile;
            p.holeFromMaskCentre = p.treatPos - L(K::kMaskX, K::kMaskY).point();
            break;
        case DecorationRecipe::IceShape: {
            const int s = clampShape(Candy_2_Shape, 4, "Candy_2_Shape");
            const zv::Vec2 t = pick(K::kT2[s - 1], longScreen);
            p.holder = mech::picture("Stick_%d.png", s);
            p.holderZ = K::kStickZ;
            p.treatPos = L(t.x, t.y).point() + zv::Vec2(0, halfD);
            p.holderPos = stickUnderTreat(p.treatPos);
            p.holeShape = mech::picture("Mask_Shape_%d.png", s);
            p.holeFromMaskCentre = holeFromCentre(1);
            break;
        }
        case DecorationRecipe::Layered: {
            const int s = clampShape(Candy_3_Shape, 3, "Candy_3_Shape");
            const zv::Vec2 t = pick(K::kT4[s - 1], longScreen, isPad);
            p.holder = mech::picture("Level_3_Stick_%d.png", Candy_3_Stick);
            // Only this recipe turns its holder: the mold, and the stick with it, ended the dip
            // turned by 180 degrees.
            p.holderRotation = K::kLevel3StickRotation;
            p.holderZ = K::kStickZ;
            p.treatPos = L(t.x, t.y).point();
            p.holderPos = stickUnderTreat(p.treatPos);
            p.holeShape = mech::picture("Mask_Shape_3_%d.png", s);
            p.holeFromMaskCentre = holeFromCentre(2);
            break;
        }
    }
    return p;
}

zv::Scene* Decoration::createScene(const RecipeFrameRow& row) { return createRecipeScene<Decoration>(row); }

Decoration::Decoration(const RecipeFrameRow& row) : RecipeSceneLayer(row) {}

// Stickers are the only children treat_ is given, so counting its children is enough.
int Decoration::stickerCount() const { return treat_ ? int(treat_->getChildrenCount()) : 0; }

bool Decoration::buildScene() {
    // Must come first: buildTreat takes its pictures and places from placement_.
    placement_ = decorationPlacement();
    if (!buildPanel()) return false;
    return buildTreat();
}

bool Decoration::buildPanel() {
    mech::NodeSet nodes = mech::buildNodes(this, kPanelRows);
    panel_ = nodes.sprite("panel");
    if (!panel_) return false;
    // Tabs are numbered 1 to 3, as in Tab_No and the picture names, while the arrays count from 0.
    for (int t = 1; t <= 3; ++t) tabButtons_[size_t(t - 1)] = nodes.sprite(mech::picture("tab %d", t));

    for (int t = 1; t <= 3; ++t) {
        ItemPanel& row = tabs_[size_t(t - 1)];
        // The tab number goes in with the lock scheme; pickSticker passes the same number when it
        // offers a locked icon.
        row = ItemPanel::buildInPanel(kTabRows[t - 1], panel_, &lock_schemes::kSticker, t);
        if (!row.isBuilt()) return false;
        Tab_Item_Count[size_t(t - 1)] = row.itemCount();
        locks().addScrollView(row.scrollView());
    }
    return true;
}

bool Decoration::buildTreat() {
    // A reference to the member, so the name borrowed by holderRow below stays valid while the
    // node is made.
    const DecorationPlacement& p = placement_;
    // The stick or cap's row of the creation table, filled in by recipe.
    const mech::NodeRow holderRow{.role = "stick or cap", .picture = p.holder.c_str(),
                                  .at = layout::Raw(p.holderPos.x, p.holderPos.y), .z = p.holderZ};
    holder_ = dynamic_cast<zv::Sprite*>(mech::makeNode(holderRow));
    if (!holder_) return false;
    holder_->setRotation(p.holderRotation);
    addChild(holder_, holderRow.z);

    // The chocolate scene always leaves the treat; if it is missing, empty or
    // unreadable the scene goes on with an empty place of the screen's size
    // (stickers still land and are saved) and no mask.
    auto* files = zv::FileUtils::getInstance();
    const std::string path = files->getWritablePath() + kDecorationTreatFile;
    treat_ = nullptr;
    treatLoaded_ = false;
    if (files->isFileExist(path)) {
        zv::Sprite* picture = zv::Sprite::create(path);
        // An existing file can still fail to load. The placeholder is then not used and
        // treatLoaded_ stays false, as for a missing file.
        if (!picture->isPlaceholder()) {
            treat_ = picture;
            treatLoaded_ = true;
        }
    }
    if (!treatLoaded_) {
        ZV_LOG_WARN("Decoration: the treat picture \"%s\" is missing or unreadable; showing the stick alone",
                    kDecorationTreatFile);
        treat_ = zv::Sprite::create();
        treat_->setContentSize(layout::visibleSize());
    }
    // Place and scale are set before the outline copies them; set later, the stencil would no
    // longer lie on the picture.
    treat_->setPosition(p.treatPos);
    treat_->setScale(layout::sx(), layout::sy());
    if (!treatLoaded_) {
        addChild(treat_, K::kTreatZ);
        return true;  // no mask without the treat
    }
    // The treat's own picture is the stencil of what is kept of its stickers.
    zv::Sprite* outline = zv::Sprite::createWithTexture(treat_->getTexture(), "treat outline");
    outline->setPosition(treat_->getPosition());
    outline->setScale(treat_->getScaleX(), treat_->getScaleY());
    zv::ClippingNode* clip = zv::ClippingNode::create(outline);
    // Where the outline's alpha is not above this threshold nothing is drawn, so a sticker hanging
    // over the treat's edge is cut off there.
    clip->setAlphaThreshold(K::kOnTreatAlpha);
    clip->addChild(treat_);
    addChild(clip, K::kTreatZ);
    // saveResult draws this node, so the saved picture is cut like the one on the screen. It stays
    // unset without a treat, and treat_ is drawn instead.
    treatClip_ = clip;

    // The cover is laid exactly where the background is, at its scale, so it
    // cannot be told from it; the hole keeps its own size.
    zv::Sprite* bg = background();
    MaskSpriteSetup setup;
    setup.shape = p.holeShape;
    setup.cover = frameRow().background;
    setup.maskPos = bg ? bg->getPosition() : L(K::kMaskX, K::kMaskY).point();
    setup.coverScale = bg ? zv::Vec2(bg->getScaleX(), bg->getScaleY()) : zv::Vec2(layout::sx(), layout::sy());
    // Inverted: the cover is kept everywhere except in the shape.
    setup.inverted = true;
    setup.z = K::kMaskZ;
    const zv::Size coverSize = bg ? bg->getContentSize() : layout::visibleSize();
    // The middle of the scaled cover plus the recipe's offset: a cover of 768 by 1024 at scale 1
    // with offset (0, 40) puts the hole at (384, 552).
    setup.shapePos = zv::Vec2(coverSize.width * setup.coverScale.x * 0.5f, coverSize.height * setup.coverScale.y * 0.5f) +
                    p.holeFromMaskCentre;
    mask_ = Mask_Sprite(this, setup);
    return true;
}

void Decoration::startScene() {
    // The frame makes the hint hand after the scene's nodes: it waits over the treat.
    if (zv::Sprite* hand = hintHand()) {
        hand->setPosition(L(K::kHandX, K::kHandY));
        hand->setLocalZOrder(K::kPanelZ);
        hand->setVisible(false);
    }
    panel_->runAction(zv::Sequence::create(zv::DelayTime::create(K::kPanelWait),
                                           zv::MoveTo::create(K::kPanelSlide, L(K::kPanelX, K::kPanelY)),
                                           nullptr));
    for (int t = 1; t <= 3; ++t) {
        zv::Sprite* b = tabButtons_[size_t(t - 1)];
        // The wait grows with t, so the tabs come in one after the other from tab 1, each keeping
        // its x.
        b->runAction(zv::Sequence::create(
            zv::DelayTime::create(K::kTabWait + K::kTabStagger * float(t)),
            zv::MoveTo::create(K::kTabSlide, zv::Vec2(b->getPositionX(), K::kTabY * layout::ry())), nullptr));
    }
    // Tab 1 is selected: its row comes up and slides past once.
    ItemPanel& first = tabs_[0];
    first.scrollView()->setPosition(K::kScrollX, K::kScrollY);
    first.runOpeningScroll(0.f, K::kOpeningScroll);
    // Waits as long as the opening scroll lasts, so the two do not move the row at the same time.
    row_nudge::nudgeAfter(first, K::kOpeningScroll);
    pulseTab(1, K::kFirstTabPulseScale, K::kFirstTabPulseWait);
    // The frame closes the gate for 2.2 s.
}

void Decoration::pulseTab(int tab, float scale, float wait) {
    zv::Sprite* b = tabButton(tab);
    const float base = layout::baseScale();
    // Captured by value, as the lambda may run after this function has returned. Both ScaleTo
    // targets are multiples of the base scale, so the button does not grow from one pulse to the
    // next: base 0.5 and scale 1.1 go to 0.55 and back to 0.5.
    auto pulse = [b, scale, base] {
        b->runAction(zv::RepeatForever::create(zv::Sequence::create(
            zv::ScaleTo::create(K::kTabPulse, scale * base), zv::ScaleTo::create(K::kTabPulse, base), nullptr)));
    };
    if (wait > 0.f) {
        // An endless action cannot be a step of a Sequence, so the delay ends in a call that
        // starts it on its own.
        b->runAction(zv::Sequence::create(zv::DelayTime::create(wait), zv::CallFunc::create(pulse), nullptr));
    } else {
        pulse();
    }
}

void Decoration::touchBegan(const TouchPoint& touch) {
    const zv::Vec2& p = touch.layer;
    // The row's cue gives way to the child: a tap picks the sticker where it rests.
    row_nudge::stop(tabs_[0]);
    if (nextButtonHit(p)) {
        pressNext();
    } else if (Stamp_Mode) {
        placeSticker(p);
    }
    for (int t = 1; t <= 3; ++t) {
        // The open tab is skipped, so touching it keeps the sticker in hand.
        if (t == Tab_No) continue;
        zv::Sprite* b = tabButton(t);
        if (b && b->getBoundingBox().containsPoint(p)) {
            switchTab(t);
            // switchTab has changed Tab_No, so the loop must end here; one touch switches once at
            // most.
            break;
        }
    }
}

void Decoration::touchEnded(const TouchPoint& touch) {
    if (!isTap(touch.layer)) return;  // a longer move scrolled the row
    // Picking waits for the end of the touch, when a tap can be told from a scroll; stickers are
    // placed at its beginning.
    pickSticker(touch.layer);
}

void Decoration::pickSticker(const zv::Vec2& layerPoint) {
    ItemPanel& row = tabs_[size_t(Tab_No - 1)];
    const zv::Vec2 world = toWorld(layerPoint);
    // Icons scrolled out of view still have places in the row, so a point outside the window must
    // not reach them.
    if (!row.windowContains(world)) return;
    for (int j : row.itemsAt(world)) {
        if (j == Item_No) continue;  // the sticker already in hand
        if (row.isLocked(j)) {
            // Item_No and Stamp_Mode are left alone, so a sticker picked earlier stays in hand.
            locks().offer(lock_schemes::kSticker, Tab_No, j, row.badge(j));
            continue;
        }
        zv::AudioEngine::getInstance()->playEffect("color tap.mp3");
        Item_No = j;
        // Stays on after a sticker lands, so one pick can be stamped many times, until another tab
        // is opened or Next is pressed.
        Stamp_Mode = true;
        if (zv::Sprite* hand = hintHand()) {
            // Stopped first, or a second pick would run two blinks on the hand at once.
            hand->stopAllActions();
            hand->runAction(zv::RepeatForever::create(zv::Blink::create(K::kHandBlink, 1)));
        }
        Tab_Used[size_t(Tab_No - 1)] = true;
        zv::Sprite* icon = row.item(j);
        icon->runAction(layout::bounce(icon->getScaleX(), K::kIconBounce));
        set_touch_off();
        scheduleTouchOn(K::kPickGate);
    }
}

bool Decoration::placeSticker(const zv::Vec2& p) {
    const float rx = layout::rx(), ry = layout::ry();
    const bool inside = p.x > K::kStickLeft * rx && p.x < K::kStickRight * rx && p.y > K::kStickBottom * ry &&
                        p.y < K::kStickTop * ry;
    // The limits themselves count as outside. Nothing has changed yet, so the touch leaves no
    // trace here.
    if (!inside) return false;
    zv::AudioEngine::getInstance()->playEffect("Color fill tap.mp3");
    if (zv::Sprite* hand = hintHand()) {
        hand->stopAllActions();
        hand->setVisible(false);
    }
    zv::Sprite* sticker = zv::Sprite::create(mech::picture("Decoration_Use_item_%d_%d.png", Tab_No, Item_No));
    sticker->setScale(layout::baseScale());
    // The treat is scaled and lies away from the origin, so the touch is converted into its own
    // space; the sticker then appears under the finger.
    sticker->setPosition(treat_->convertToNodeSpace(toWorld(p)));
    treat_->addChild(sticker);
    // Tab_Used is set by picking, not by placing. Next therefore appears with the first sticker
    // that lands after an icon has been picked in all three tabs.
    if (Tab_Used[0] && Tab_Used[1] && Tab_Used[2] && nextButton()) nextButton()->setVisible(true);
    return true;
}

void Decoration::switchTab(int tab) {
    zv::AudioEngine::getInstance()->playEffect("leaves drag.mp3");
    Stamp_Mode = false;
    // Tab_No still names the old tab: its pulse has to be stopped and its row moved away before
    // the new number is stored below.
    zv::Sprite* old = tabButton(Tab_No);
    old->stopAllActions();
    // Stopped mid-pulse it would stay a little big.
    old->setScale(layout::baseScale());
    pulseTab(tab, K::kSwitchedTabPulseScale, 0.f);
    tabs_[size_t(Tab_No - 1)].scrollView()->setPosition(K::kScrollX, K::kScrollAwayY);
    Tab_No = tab;
    // No icon has number 0, so pickSticker accepts any icon of the new row, even one with the
    // number used last in the old row.
    Item_No = 0;
    ItemPanel& row = tabs_[size_t(tab - 1)];
    row.runOpeningScroll(0.f, K::kOpeningScroll);
    row.scrollView()->setPosition(K::kScrollX, K::kScrollY);
    set_touch_off();
    scheduleTouchOn(K::kSwitchGate);
}

void Decoration::onNext(int) {
    set_touch_off();
    scheduleTouchOn(K::kFinishGate);
    // No sticker can land while the panel leaves, so the picture saved by beforeNextView is the
    // one the player finished.
    Stamp_Mode = false;
    for (int k = 1; k <= 3; ++k) {
        zv::Sprite* b = tabButton(k);
        b->runAction(zv::Sequence::create(
            zv::DelayTime::create(K::kFinishTabWait + K::kFinishTabStagger * float(k)),
            zv::MoveTo::create(K::kFinishTabSlide, zv::Vec2(b->getPositionX(), K::kTabStartY)), nullptr));
    }
    panel_->runAction(zv::Sequence::create(zv::DelayTime::create(K::kFinishPanelWait),
                                           zv::MoveTo::create(K::kFinishPanelSlide,
                                                              zv::Vec2(K::kFinishPanelX, K::kFinishPanelY)),
                                           nullptr));
    tabs_[size_t(Tab_No - 1)].scrollView()->setPosition(K::kScrollX, K::kScrollAwayY);
    leaveAfter(RecipeFrameLayout::kNextDelay);
}

void Decoration::beforeNextView() {
    if (!saveResult()) {
        // An older treat's picture must not stand in for this one.
        const std::string old = zv::FileUtils::getInstance()->getWritablePath() + kDecorationResultFile;
        // The result of remove is ignored: it fails when there is no earlier picture, and then
        // nothing is left to delete.
        std::remove(old.c_str());
        ZV_LOG_WARN("Decoration: \"%s\" could not be saved", kDecorationResultFile);
    }
}

bool Decoration::saveResult() {
    zv::TextureCache::getInstance().removeAllTextures();
    const zv::Size v = ViewResolutionSize;
    zv::RenderTexture* target = zv::RenderTexture::create(int(v.width), int(v.height));
    // Returns before the scene's scale is touched, so there is nothing to put back.
    if (!target) return false;
    target->setPosition(float(int(v.width)) * 0.5f, float(int(v.height)) * 0.5f);
    zv::Scene* running = zv::Director::getInstance()->getRunningScene();
    // The treat is drawn as it stands on the screen, so a vertical scale on the scene would
    // stretch the saved picture.
    if (running) running->setScaleY(1.f);
    // Cleared to full transparency, so the file has pixels only where the treat and its stickers
    // are.
    target->beginWithClear(0, 0, 0, 0);
    // The stick, the cover and the background are not below this node and so stay out of the file.
    target->drawNodeAsOnScreen(treatClip_ ? treatClip_ : treat_);
    target->end();
    scale_Change();
    return target->saveToFile(kDecorationResultFile, true);
}
