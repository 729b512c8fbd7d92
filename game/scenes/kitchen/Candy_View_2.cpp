// The kitchen's frame: its node table, the touch dispatch, the Next button's
// phases, the hint hand and the snap-backs. The steps are in the
// Candy_View_2_*.cpp files beside it.
#include "game/scenes/kitchen/Candy_View_2.h"

#include <span>
#include <string_view>

#include "engine/actions/Actions.h"
#include "engine/actions/Animate.h"
#include "engine/base/Log.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/ProgressTimer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/services/AudioEngine.h"
#include "game/core/Globals.h"
#include "game/core/mechanics/Drag.h"
#include "game/core/mechanics/FruitCut.h"
#include "game/core/mechanics/Layout.h"
#include "game/core/mechanics/NodeTable.h"
#include "game/core/mechanics/Pictures.h"
#include "game/core/mechanics/Progress.h"
#include "game/scenes/SceneTable.h"

using namespace kitchen_layout;
using namespace kitchen_phase;
using namespace kitchen_drag;
using layout::Parked;
using layout::S;
using mech::NodeKind;

namespace {

// The scene's nodes in creation order, as the kitchen's table lists them (the
// background, game layer, completion particle, settings panel, Next button and
// hint hand are the frame's). Particles, the clock and the stick panel are
// made in buildNodes() after the row they follow.
// clang-format off
constexpr mech::NodeRow kKitchenRows[] = {
    {.role = "cutLine", .picture = "cut_line.png", .at = Parked(), .z = 10},
    {.role = "knife", .picture = "knife.png", .at = Parked(), .z = 10},
    {.role = "tub", .picture = "Woter_Tub.png", .at = S(325, 375), .hidden = true},
    {.role = "tubButton", .picture = "Woter_Tub_Btn_1.png", .at = S(325, 375), .hidden = true},
    {.role = "burner", .picture = "burner.png", .at = S(326, 303), .hidden = true},
    {.role = "burnerButton", .picture = "burner_btn_1.png", .at = S(327, 250), .hidden = true, .tag = 0},
    {.role = "juiceBowl", .picture = "Level_2_Bowl.png", .at = S(-300, 340), .tag = 0},
    {.role = "bowlCarrots", .picture = "bowl_carrot.png", .parent = "juiceBowl", .at = S(135, 115)},
    {.role = "bowlLiquid", .picture = "Level_2_Bowl_Woter.png", .parent = "juiceBowl", .at = S(130, 108),
     .kind = NodeKind::BarUp},
    {.role = "blendLayer", .picture = "bowl_blender_layer_%d.png", .parent = "juiceBowl", .at = S(128, 100),
     .opacity = 0, .tag = 0, .count = 5},
    {.role = "blender", .picture = "blender_1.png", .parent = "juiceBowl", .at = Parked(), .hidden = true},
    {.role = "blade", .picture = "Blander_Down_Part.png", .parent = "blender", .at = S(70, 32)},
    {.role = "bowlRim", .picture = "Level_2_Bowl_up.png", .parent = "juiceBowl", .at = S(128, 100)},
    {.role = "blenderPanel", .picture = "Penal_blender.png", .at = S(1000, 779)},
    {.role = "kettle", .picture = "kitli_back.png", .at = S(1000, 373), .tag = 0},
    {.role = "waterStream", .picture = "water_tube_1.png", .parent = "kettle", .at = S(166, 257),
     .scale = mech::screen(1, 0), .anchor = {0.5f, 1.f}},
    {.role = "kettleWater", .picture = "kitli_water.png", .parent = "kettle", .at = S(132, 114),
     .kind = NodeKind::BarUp},
    {.role = "kettleLid", .picture = "kitli_cap.png", .parent = "kettle", .at = S(141, 164), .hidden = true},
    {.role = "kettleFront", .picture = "kitli.png", .parent = "kettle", .at = S(135, 95)},
    {.role = "looseLid", .picture = "kitli_cap.png", .at = S(1000, 620)},
    // kettle steam, bowl steam and the clock follow here (buildNodes)
    {.role = "grillBowl", .picture = "Grill_Bowl.png", .at = S(-308, 346)},
    {.role = "grillFill", .picture = "grill_bowl_layer.png", .parent = "grillBowl", .at = S(145, 89),
     .kind = NodeKind::BarUp},
    {.role = "orangeLayer", .picture = "orange_layer.png", .parent = "grillBowl", .at = S(148, 78), .opacity = 0},
    {.role = "lemonLayer", .picture = "lemon_layer.png", .parent = "grillBowl", .at = S(148, 119), .opacity = 0},
    {.role = "orangeStream", .picture = "orange_box_1.png", .parent = "grillBowl", .at = S(142, 256),
     .scale = mech::screen(1, 0), .anchor = {0.5f, 1.f}},
    {.role = "sugarHeap", .picture = "suger_spone.png", .parent = "grillBowl", .at = S(133, 123),
     .scale = mech::exact(0, 0)},
    {.role = "chocolateLayer", .picture = "last_layer_1.png", .parent = "grillBowl", .at = S(145, 106),
     .opacity = 0},
    {.role = "grillBowlRim", .picture = "Grill_Bowl_up.png", .at = S(-308, 346), .z = 3},
    {.role = "griddle", .picture = "griddle.png", .at = S(-323, 470)},
    {.role = "griddleLayer", .picture = "grill_part_1.png", .parent = "griddle", .at = S(174, 80),
     .scale = mech::exact(0, 0)},
    // the bowl's stream follows here, in the juice bowl (buildNodes)
    {.role = "grill", .picture = "grill.png", .at = S(1000, 699)},
    {.role = "orangeJuice", .picture = "oange_Juice.png", .at = S(1015, 723)},
    {.role = "lemonPanel", .picture = "Penal_lemon.png", .at = S(1000, 624)},
    {.role = "sugar", .picture = "suger.png", .at = S(1032, 664)},
    // the sugar particle follows here (buildNodes)
    {.role = "lemon", .picture = "lemon_down.png", .at = Parked(), .tag = 0},
    {.role = "spoon", .picture = "Choko_Spoon.png", .at = S(900, 600)},
    {.role = "spoonTop", .picture = "Spoon_up.png", .parent = "spoon", .at = S(45, 45)},
    // Only its box is used: where the spoon's bowl end is.
    {.role = "spoonProbe", .picture = "Chock_Part_1.png", .at = S(320, 325), .z = -10,
     .scale = mech::screen(0.5f), .hidden = true},
    // the stick panel follows here (buildNodes)
    {.role = "chosenStick", .picture = "Stick_1.png", .at = S(320, 470), .scale = mech::exact(0, 0)},
    {.role = "chosenStickTop", .picture = "Stick_up_1.png", .at = S(320, 470), .scale = mech::exact(0, 0)},
    {.role = "carrotBowl", .picture = "Dummy_Carot_Bowl.png", .at = S(330, 328), .z = 5, .hidden = true},
};

// Made after the rows above it, in the juice bowl, so it is drawn over the bowl's rim.
constexpr mech::NodeRow kBowlStreamRow{.role = "bowlStream", .picture = "grill_layer_1.png", .at = S(16, 183),
                                       .scale = mech::screen(1, 0), .anchor = {0.5f, 1.f}};

// The sticks in their panel, coming down from above the screen.
constexpr ItemPanelLayout kStickPanel{
    "HM_panel.png", "HM_panel_IPAD.png",
    zv::Vec2(0, 20), /*fullWidthView*/ true, /*viewHeight*/ 315,
    "Stick_%d.png", 4,
    /*firstX*/ 50, /*gap*/ 40, /*itemY*/ 160, /*itemScale*/ 0.6f, /*contentTrim*/ 50,
};
// clang-format on

// Where a role stands in the table, for splitting it around the nodes made in code.
constexpr size_t rowIndex(std::string_view role) {
    // The search runs at compile time and takes the first match, so a role used as a split point
    // has to be unique in the table.
    for (size_t i = 0; i < std::size(kKitchenRows); ++i)
        if (role == kKitchenRows[i].role) return i;
    // An unknown role gives the table's length, one past the last row, so a misspelled split name
    // compiles and moves the split to the end of the table.
    return std::size(kKitchenRows);
}

// Loads a particle file scaled for this screen and stopped, so it emits nothing until a step
// restarts it. The caller attaches it to a parent and tests for null, which is what a failed load
// gives.
zv::ParticleSystem* makeStoppedParticle(const char* file) {
    zv::ParticleSystem* p = zv::ParticleSystem::create(file);
    if (p) {
        p->setScale(layout::baseScale());
        p->stopSystem();
    }
    return p;
}

}  // namespace

Candy_View_2::Candy_View_2(const RecipeFrameRow& row) : RecipeSceneLayer(row) {}

// Defaulted here, where the mechanics' headers are included, because an owning pointer such as
// drags_ needs the complete type to destroy its object.
Candy_View_2::~Candy_View_2() = default;

bool Candy_View_2::buildScene() {
    return buildNodes();
}

// Creates the nodes in five runs of table rows with the code-made nodes between them, binds every
// role to its field in n_, places the steam and the clock, starts the looping frames and last sets
// up the cutter and the drags. It returns false as soon as a particle, a clock part, the stick
// panel or a mold picture can't be made.
bool Candy_View_2::buildNodes() {
    using namespace kitchen_layout;
    // Without a game layer the scene layer itself takes the nodes. toLayer() compares n_.game with
    // this to tell the two cases apart.
    n_.game = gameLayer() ? static_cast<zv::Node*>(gameLayer()) : this;

    // The table is built in three runs so the nodes made in code keep their
    // place in the drawing order.
    constexpr std::span<const mech::NodeRow> rows(kKitchenRows);
    // The four splits fall at rows 20, 30, 34 and 38 of 41, giving runs of 20, 10, 4, 4 and 3
    // rows. Run lengths are differences of neighbouring indexes in size_t, so these four roles
    // must keep this order in the table or a length wraps to a huge number. Each run is built by
    // its own call with its own node set, so keep a row in the same run as the parent it names.
    constexpr size_t kBeforeSteam = rowIndex("grillBowl"), kBeforeBowlStream = rowIndex("grill"),
                     kBeforeSugarParticle = rowIndex("lemon"),
                     kBeforeStickPanel = rowIndex("chosenStick");
    mech::NodeSet set = mech::buildNodes(n_.game, rows.subspan(0, kBeforeSteam));

    // The steam and the clock are only created here. They are attached near the end of this
    // method, because the kettle steam's place depends on the kettle's size and the kettle is
    // bound to n_ only after all the runs are built.
    n_.kettleSteam = makeStoppedParticle("smoke1.plist");
    n_.bowlSteam = makeStoppedParticle("smoke1.plist");
    n_.clockOverlay = zv::LayerColor::create(zv::Color4B(0, 0, 0, 150));
    n_.clockFace = zv::Sprite::create("Clock.png");
    n_.hourHand = zv::Sprite::create("Clock_Small.png");
    n_.minuteHand = zv::Sprite::create("Clock_Big.png");
    // The code below uses these six pointers without testing them again, so the build has to end
    // here if one is missing.
    if (!n_.kettleSteam || !n_.bowlSteam || !n_.clockOverlay || !n_.clockFace || !n_.hourHand ||
        !n_.minuteHand)
        return false;

    mech::NodeSet more =
        mech::buildNodes(n_.game, rows.subspan(kBeforeSteam, kBeforeBowlStream - kBeforeSteam));
    // The row names no parent, since the juice bowl belongs to an earlier run. The stream is added
    // to the bowl by hand, which makes its S(16, 183) a point in the bowl's own coordinates.
    n_.bowlStream = static_cast<zv::Sprite*>(mech::makeNode(kBowlStreamRow));
    set.sprite("juiceBowl")->addChild(n_.bowlStream, 0);
    mech::NodeSet tools = mech::buildNodes(
        n_.game, rows.subspan(kBeforeBowlStream, kBeforeSugarParticle - kBeforeBowlStream));
    n_.sugarParticle = makeStoppedParticle("pourSalt.plist");
    if (!n_.sugarParticle) return false;
    n_.sugarParticle->setPosition(S(374, 487));
    n_.sugarParticle->setRotation(40);
    // Added between two runs at the same z as their rows, so it is drawn over the sugar and under
    // the lemon.
    n_.game->addChild(n_.sugarParticle, 0);

    mech::NodeSet late = mech::buildNodes(
        n_.game, rows.subspan(kBeforeSugarParticle, kBeforeStickPanel - kBeforeSugarParticle));
    // The panel is a child of the game layer, so GameLayerPositionX is taken off x to cancel that
    // layer's shift. The y of 1500 keeps it above the screen until the stick step brings it down.
    sticks_ =
        ItemPanel::build(kStickPanel, n_.game,
                         zv::Vec2(320 * layout::sx() - GameLayerPositionX, 1500 * layout::sy()));
    if (!sticks_.isBuilt()) return false;
    // Each stick carries its mold on top, drawn over it at its point.
    for (int i = 1; i <= sticks_.itemCount(); ++i) {
        // Items count from 1, so item i gets the mold picture with the same number.
        zv::Sprite* stick = sticks_.item(i);
        zv::Sprite* top = zv::Sprite::create(mech::picture("Stick_up_%d.png", i));
        if (!top) return false;
        const zv::Size s = stick->getContentSize();
        // Half the stick's unscaled size is its centre in its own coordinates. As a child, the
        // mold then moves and scales with the stick.
        top->setPosition(s.width * 0.5f, s.height * 0.5f);
        stick->addChild(top, 1);
    }
    mech::NodeSet last = mech::buildNodes(n_.game, rows.subspan(kBeforeStickPanel));

    // By role, in the table's order.
    auto sp = [&](std::string_view role, int i = 1) -> zv::Sprite* {
        // has() is asked first, so the lookup goes on to the next run's set until one holds the
        // role.
        for (const mech::NodeSet* s : {&set, &more, &tools, &late, &last})
            if (s->has(role)) return s->sprite(role, i);
        // A role that no run holds gives null, and the binding below stores it without a test.
        // Rename a role in the table and here together.
        return nullptr;
    };
    // Rows of kind BarUp are progress timers rather than sprites, so bowlLiquid, kettleWater and
    // grillFill have to be fetched through this lookup.
    auto bar = [&](std::string_view role) -> zv::ProgressTimer* {
        for (const mech::NodeSet* s : {&set, &more, &tools, &late, &last})
            if (s->has(role)) return s->bar(role);
        return nullptr;
    };
    n_.cutLine = sp("cutLine");
    n_.knife = sp("knife");
    n_.tub = sp("tub");
    n_.tubButton = sp("tubButton");
    n_.burner = sp("burner");
    n_.burnerButton = sp("burnerButton");
    n_.juiceBowl = sp("juiceBowl");
    n_.bowlCarrots = sp("bowlCarrots");
    n_.bowlLiquid = bar("bowlLiquid");
    // The layers are numbered 1 to 5 like their pictures and like the Blend_Layer_No range tested
    // in touchBegan(). The upper bound has to match the row's count.
    for (int i = 1; i <= 5; ++i) n_.blendLayer[i] = sp("blendLayer", i);
    n_.blender = sp("blender");
    n_.blade = sp("blade");
    n_.bowlRim = sp("bowlRim");
    n_.blenderPanel = sp("blenderPanel");
    n_.kettle = sp("kettle");
    n_.waterStream = sp("waterStream");
    n_.kettleWater = bar("kettleWater");
    n_.kettleLid = sp("kettleLid");
    n_.kettleFront = sp("kettleFront");
    n_.looseLid = sp("looseLid");
    n_.grillBowl = sp("grillBowl");
    n_.grillFill = bar("grillFill");
    n_.orangeLayer = sp("orangeLayer");
    n_.lemonLayer = sp("lemonLayer");
    n_.orangeStream = sp("orangeStream");
    n_.sugarHeap = sp("sugarHeap");
    n_.chocolateLayer = sp("chocolateLayer");
    n_.grillBowlRim = sp("grillBowlRim");
    n_.griddle = sp("griddle");
    n_.griddleLayer = sp("griddleLayer");
    n_.grill = sp("grill");
    n_.orangeJuice = sp("orangeJuice");
    n_.lemonPanel = sp("lemonPanel");
    n_.sugar = sp("sugar");
    n_.lemon = sp("lemon");
    n_.spoon = sp("spoon");
    n_.spoonTop = sp("spoonTop");
    n_.spoonProbe = sp("spoonProbe");
    n_.chosenStick = sp("chosenStick");
    n_.chosenStickTop = sp("chosenStickTop");
    n_.carrotBowl = sp("carrotBowl");

    // The steam rises from the kettle's mouth; the other two wait where the table puts them.
    const zv::Size k = n_.kettle->getContentSize();
    // This is in the kettle's own coordinates: the middle of its width, 20 below its top edge. The
    // steam therefore travels with the kettle when it is dragged.
    n_.kettleSteam->setPosition(k.width * 0.5f, k.height - 20);
    n_.kettle->addChild(n_.kettleSteam, 0);
    n_.bowlSteam->setPosition(S(317, 426));
    n_.game->addChild(n_.bowlSteam, 0);
    n_.bowlStream->setRotation(45);

    // The clock: a dimming overlay, scaled from nothing about its centre.
    n_.clockOverlay->setIgnoreAnchorPointForPosition(false);
    // With the anchor at the middle, position and scale both refer to the overlay's centre, so it
    // grows evenly to all sides.
    n_.clockOverlay->setAnchorPoint(zv::Vec2(0.5f, 0.5f));
    // The clock is out of sight twice over, far off screen and at scale 0. A step that shows it
    // has to undo both.
    n_.clockOverlay->setPosition(10000, 10000);
    n_.clockOverlay->setScale(0);
    // A global order above 0 draws the node after everything at 0, whatever its place in the tree.
    // Children don't inherit it, so the face and both hands set the same value themselves.
    n_.clockOverlay->setGlobalZOrder(500);
    n_.game->addChild(n_.clockOverlay, 500);
    const zv::Size o = n_.clockOverlay->getContentSize();
    // The hands are children of the face and take over this scale, so their positions below are
    // plain points on the clock picture.
    n_.clockFace->setScale(layout::sx(), layout::sy());
    n_.clockFace->setPosition(o.width * 0.5f, o.height * 0.5f);
    n_.clockFace->setGlobalZOrder(500);
    n_.clockOverlay->addChild(n_.clockFace, 500);
    // A node turns about its anchor, so this hand pivots a fifth of the way up its picture instead
    // of at its middle.
    n_.hourHand->setAnchorPoint(zv::Vec2(0.5f, 0.2f));
    n_.hourHand->setPosition(105, 107);
    n_.hourHand->setGlobalZOrder(500);
    n_.clockFace->addChild(n_.hourHand, 500);
    n_.minuteHand->setAnchorPoint(zv::Vec2(0.2f, 0.2f));
    n_.minuteHand->setPosition(103, 106);
    n_.minuteHand->setGlobalZOrder(500);
    n_.clockFace->addChild(n_.minuteHand, 500);

    // Looping frames of the running machines and streams.
    auto loopFrames = [](zv::Sprite* s, const char* format, int frames) {
        std::vector<std::string> names;
        for (int f = 1; f <= frames; ++f) names.push_back(mech::picture(format, f));
        // The loops start now and go on while the node is hidden, transparent or scaled flat, so a
        // step only has to reveal it. Calling stopAllActions() on one of these nodes would end its
        // frames as well.
        s->runAction(zv::RepeatForever::create(
            zv::Animate::create(zv::Animation::createWithSpriteFileNames(names, Frame::kFrame))));
    };
    loopFrames(n_.blender, "blender_%d.png", 2);
    loopFrames(n_.waterStream, "water_tube_%d.png", 3);
    loopFrames(n_.orangeStream, "orange_box_%d.png", 3);
    loopFrames(n_.chocolateLayer, "last_layer_%d.png", 3);
    loopFrames(n_.bowlStream, "grill_layer_%d.png", 2);

    // The touch handlers use cutter_ and drags_ without a null test, so both have to exist before
    // the first touch arrives.
    buildCutter();
    drags_ = std::make_unique<mech::DragControl>(Drag_Type, n_.game);
    registerKettleDrags();
    registerBlenderDrags();
    registerFlavourDrags();
    return true;
}

void Candy_View_2::startScene() {
    // The hint hand is the frame's; it lives among the game layer's nodes, over them.
    if (zv::Sprite* hand = hintHand(); hand && hand->getParent() != n_.game) {
        // Removing the hand drops its old parent's reference, which may be the last one. The
        // retain keeps it alive until the new parent holds it, and the release below balances it.
        hand->retain();
        hand->removeFromParent();
        n_.game->addChild(hand, 1001);
        hand->release();
    }
    // Parked, not hidden: the water entry's blink starts from a visible hand.
    if (zv::Sprite* hand = hintHand()) hand->setVisible(true);
    // The phase is set before the first carrot is scheduled. kCarrots has no case in onNext(), so
    // Next would do nothing during the cutting.
    setPhase(kCarrots);
    cutter_->scheduleFrute_Positon(Frame::kFirstCarrot);
}

zv::Vec2 Candy_View_2::completionParticlePosition() const {
    // S() gives a game-layer point, while this result is wanted in the scene layer.
    return toLayer(S(308, 316));
}

// --- small helpers ---------------------------------------------------------------

zv::Vec2 Candy_View_2::toLayer(const zv::Vec2& game) const {
    // Only the game layer's offset is added: with the layer at (40, 0), the point (100, 200)
    // becomes (140, 200). When the scene layer is the game layer, the two systems are the same and
    // the point is returned unchanged.
    return n_.game == this ? game : n_.game->getPosition() + game;
}

int Candy_View_2::phase() const {
    // The Next button's tag is the only store of the phase. Without a button, the phase reads 0
    // and setPhase() has no effect.
    return nextButton() ? nextButton()->getTag() : 0;
}

void Candy_View_2::setPhase(int code) {
    if (nextButton()) nextButton()->setTag(code);
}

void Candy_View_2::showNext() {
    if (nextButton()) nextButton()->setVisible(true);
}

bool Candy_View_2::hits(const zv::Node* node, const zv::Vec2& game) const {
    // A bounding box is in the parent's coordinates, so this works only for direct children of the
    // game layer, not for parts of a bowl or kettle. Visibility isn't checked: a hidden node still
    // hits unless it is parked elsewhere, so callers add their own tag, phase or opacity tests.
    return node && node->getBoundingBox().containsPoint(game);
}

void Candy_View_2::moveParticle(const zv::Vec2& game) {
    // The particle may hang in the game layer or in the scene layer, so the point is converted
    // only in the second case.
    if (zv::ParticleSystem* p = completionParticle())
        p->setPosition(p->getParent() == n_.game ? game : toLayer(game));
}

void Candy_View_2::sparkle() {
    // The burst restarts wherever the particle now stands, so call moveParticle() first if it
    // belongs somewhere else.
    if (zv::ParticleSystem* p = completionParticle()) p->resetSystem();
    zv::AudioEngine::getInstance()->playEffect("particle_sparkle.mp3");
}

zv::Sprite* Candy_View_2::carrotPiece(int i) const {
    return cutter_ ? cutter_->slice(i) : nullptr;
}
int Candy_View_2::Cut_No() const {
    // This and the other cutter accessors answer 0 or null while there is no cutter, so they can
    // be called before the scene is built.
    return cutter_ ? cutter_->Cut_No : 0;
}
int Candy_View_2::Carrot_No() const {
    return cutter_ ? cutter_->Cut_Pass : 0;
}
int Candy_View_2::stirMoves() const {
    return stir_ ? stir_->moves() : 0;
}

// --- hint hand -------------------------------------------------------------------

void Candy_View_2::handLoop(const zv::Vec2& a, const zv::Vec2& b, float wait, bool show) {
    zv::Sprite* hand = hintHand();
    if (!hand) return;
    // An earlier hint, even one still waiting out its delay, is dropped so that two loops never
    // pull at the hand together.
    hand->stopAllActions();
    if (show) hand->setVisible(true);
    // An endless action can't be a step of a sequence, so the callback at the end of the wait
    // starts the loop as an action of its own. The points are captured by value because the
    // callback runs long after this call has returned.
    hand->runAction(
        zv::Sequence::create(zv::DelayTime::create(wait), zv::CallFunc::create([hand, a, b] {
                                 // Each round jumps to a and glides to b in one second, so the
                                 // hand shows one direction only and never slides back.
                                 hand->runAction(zv::RepeatForever::create(zv::Sequence::create(
                                     zv::Place::create(a), zv::MoveTo::create(1.f, b), nullptr)));
                             }),
                             nullptr));
}

void Candy_View_2::handBlink(const zv::Vec2& a, float wait) {
    zv::Sprite* hand = hintHand();
    if (!hand) return;
    hand->stopAllActions();
    // Unlike handLoop(), this never makes the hand visible, so it relies on the hand having been
    // parked rather than hidden. Until the wait is over, the hand stays where it was.
    hand->runAction(zv::Sequence::create(
        zv::DelayTime::create(wait), zv::Place::create(a), zv::CallFunc::create([hand] {
            hand->runAction(zv::RepeatForever::create(zv::Blink::create(1.f, 1)));
        }),
        nullptr));
}

void Candy_View_2::stopHand() {
    if (zv::Sprite* hand = hintHand()) {
        hand->stopAllActions();
        // Parking leaves the visible flag alone, which handBlink() depends on.
        layout::park(hand);
    }
}

// --- touches -----------------------------------------------------------------------

void Candy_View_2::touchBegan(const TouchPoint& t) {
    const zv::Vec2& g = t.game;
    // The rows of the dispatch table, first match only.
    if (cutter_->touchBegan(t.layer)) return;        // 1 knife
    if (nextButtonHit(t.layer)) return pressNext();  // 2 Next
    // 3: the tub's tap, where the tub stands in the game layer (the scene
    // layer's rectangle misses the tap wherever the game layer is offset), and
    // only once the tub is there: before the water entry the kettle is still
    // off screen and the tub hidden.
    if (kTubTap.containsPoint(g) && phase() == kWater && n_.tub->isVisible()) return fillKettle();
    if (hits(n_.looseLid, g)) return startDrag(kLid);                                // 4
    if (hits(n_.kettle, g) && n_.kettle->getTag() == 10) return startDrag(kKettle);  // 5
    if (hits(n_.burnerButton, g) && n_.burnerButton->getTag() == 10) return boil();  // 6
    // 7: the blender, while a layer is still to fill (the panel leaves after).
    if (hits(n_.blenderPanel, g) && Blend_Layer_No >= 1 && Blend_Layer_No <= 5)
        return startDrag(kBlender);
    // 8-14 belong to the straining and flavouring stage only: what waits for
    // them beside the screen is never "there" before (stirring the empty
    // grill bowl during the carrot cutting once skipped the whole kitchen).
    if (phase() != kStraining) return;
    if (hits(n_.juiceBowl, g) && n_.juiceBowl->getTag() == 10) return startDrag(kJuiceBowl);  // 8
    if (hits(n_.grill, g)) return startDrag(kGrill);                                          // 9
    if (hits(n_.orangeJuice, g)) return startDrag(kOrangeJuice);                              // 10
    if (hits(n_.lemonPanel, g)) return startDrag(kLemon);                                     // 11
    if (hits(n_.lemon, g) && n_.lemon->getTag() == 10 && n_.lemon->getOpacity() == 255 &&
        Squeeze_Count != 4)
        return squeeze();                             // 12
    if (hits(n_.sugar, g)) return startDrag(kSugar);  // 13
    // 14: the spoon once it has come to rest beside the bowl (the sugar is in).
    if (hits(n_.spoon, g) && n_.spoon->getPosition().distance(Flavouring::kSpoonRest.point()) < 0.5f)
        return startDrag(kSpoon);
}

void Candy_View_2::startDrag(int type) {
    Drag_Type = type;
    stopHand();
    // Taken while it still slides in, the lid follows the finger, not the slide.
    if (type == kLid) n_.looseLid->stopAllActions();
    moveParticle(kitchen_layout::kParticleAtDrag[type == kLid ? 0 : type <= kBlender ? 1 : 2]);
    if (type == kBlender) zv::AudioEngine::getInstance()->playEffect("Drill new.mp3", true);
}

void Candy_View_2::touchMoved(const TouchPoint& t) {
    switch (Drag_Type) {
        case kKnife:
            // The cutter gets the scene-layer point, as in touchBegan(), whereas the shared drags
            // get the game-layer point.
            cutter_->touchMoved(t.layer);
            break;
        case kBlender:
            moveBlender(t);
            break;
        case kSpoon:
            stir(t);
            break;
        case kLemon:
            // The drag begins on the panel, but the lemon is what follows the finger.
            n_.lemonPanel->setVisible(false);
            drags_->move(t.game);
            break;
        case kNone:
            break;
        default:
            drags_->move(t.game);
            break;
    }
}

void Candy_View_2::touchEnded(const TouchPoint& t) {
    // The type is kept because Drag_Type is cleared below, before the stick test still needs to
    // know what was held.
    const int held = Drag_Type;
    switch (held) {
        case kNone:
        case kKnife:
            break;  // a knife touch without a stroke stays armed
        case kBlender:
            blenderLetGo();
            break;
        case kSpoon:
            spoonLetGo();
            break;
        default:
            drags_->end();
            break;
    }
    // The knife's code survives the release, so further moves still go to the cutter.
    if (held != kKnife) Drag_Type = kNone;
    // kNone also covers taps that started no drag, in whatever phase, so chooseStick() has to
    // decide for itself whether a stick was hit. Releasing any other tool never picks a stick.
    if (held == kNone || held == kLid || held == kKettle || held == kKnife) chooseStick(t.layer);
}

// --- Next and its phases ------------------------------------------------------------

void Candy_View_2::onNext(int code) {
    using namespace kitchen_layout;
    switch (code) {
        case kWater:
            waterEntry();
            break;
        case kBoiling:
            burnerEntry();
            break;
        case kSoaking:
            pouringEntry();
            break;
        case kBlending:
            blenderEntry();
            break;
        case kStraining:
            strainingEntry();
            break;
        case kStick:
            stickEntry();
            break;
        case kLeaving:
            // Leaving returns at once, so touches aren't scheduled to come back on while the scene
            // is on its way out.
            leaveAfter(Frame::kLeave);
            return;
        default:
            // A code without an entry, such as kCarrots, changes nothing and schedules nothing.
            return;
    }
    // Every entry that stays in the kitchen ends here, so a new phase has to leave the switch with
    // break to get its touches back.
    scheduleTouchOn(Frame::kEntryTouchOn);
}
