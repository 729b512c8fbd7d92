// The rate popup: when it is offered, the stars and the two buttons they
// choose between, close, a second tap during a squash, and a popup offered
// on the loading screen following the player into the level select.

#include "MenuFixture.h"

#include "engine/scene/MenuItemImage.h"
#include "engine/scene/Sprite.h"
#include "game/scenes/SceneTable.h"
#include "game/host/CommanBridge.h"
#include "game/menus/Level_Screen.h"
#include "game/menus/Loading_Screen.h"
#include "game/menus/RatePopup.h"
#include "game/scenes/RecipeStandIn.h"

using namespace menutest;

namespace {

// Works through the real path: the bridge makes the offer and taps go in at screen positions. The
// tests then look for the popup among the running scene's children, so a null result from popup()
// is how they see that it was refused or removed.
class RatePopupTest : public MenuTest {
protected:
    // Returns what the lookup finds after the call, not anything the bridge hands back, so a
    // refused offer gives null. A popup that was already there is returned too.
    RatePopup* offer() {
        CommanBridge::getInstance()->showReviewPopUp();
        return popup();
    }
    // Searches direct children of the running scene only. A missing child and a child of another
    // type both end as null.
    RatePopup* popup() const { return dynamic_cast<RatePopup*>(runningScene()->getChildByName("RatePopup")); }
    // The recipe scene has to be running before the offer, because the popup is looked up in
    // whichever scene runs at that moment.
    RatePopup* opened() {
        launch();
        show(RecipeStandIn::createScene("Candy_View_2"));
        return offer();
    }
    // Sends a touch to the middle of the node instead of calling its callback, so a button that is
    // disabled or squashed can really refuse it.
    void press(zv::Node* node) { tap(worldCentre(node)); }
    // Stars are numbered from 1 but the result starts at 0: a rating of 2 gives {true, true,
    // false, false, false}.
    std::vector<bool> lit(RatePopup* p) {
        std::vector<bool> out;
        for (int i = 1; i <= 5; ++i) out.push_back(p->litStar(i)->isVisible());
        return out;
    }
};

}  // namespace

// One starting state and its outcome. The field shown is the expectation for two things, the
// popup's presence and the isReviewRunning flag, which must agree.
struct OfferCase {
    const char* name;
    int reviewCancle;
    bool online;
    bool shown;
};
class RateOffer : public RatePopupTest, public ::testing::WithParamInterface<OfferCase> {};

TEST_P(RateOffer, OfferedOnlyToPlayersWhoHaveNotRatedAndAreOnline) {
    launch();
    show(RecipeStandIn::createScene("Candy_View_2"));
    // Both conditions are set after the scene is up and just before the offer, so the offer has to
    // read them when it is made, not at launch.
    store().setIntegerForKey("isReviewCancle", GetParam().reviewCancle);
    hostActivity().online = GetParam().online;
    RatePopup* p = offer();
    EXPECT_EQ(p != nullptr, GetParam().shown) << GetParam().name;
    EXPECT_EQ(isReviewRunning, GetParam().shown);
    if (p) {
        EXPECT_EQ(p->getLocalZOrder(), 5000);
    }
}
// The last case shows that a stored 0 is what permits the offer: 2 is refused just like 1, so a
// check for "not equal to 1" would fail here.
INSTANTIATE_TEST_SUITE_P(Cases, RateOffer,
                         ::testing::Values(OfferCase{"not rated, online", 0, true, true},
                                           OfferCase{"rated", 1, true, false},
                                           OfferCase{"offline", 0, false, false},
                                           OfferCase{"other value", 2, true, false}));

TEST_F(RatePopupTest, OfferedDuringAFadeItLandsOnTheArrivingScene) {
    launch();
    show(RecipeStandIn::createScene("Candy_View_2"));
    // The fade lasts 0.5 s. Three frames put the test inside it for the offer, and the 0.6 s wait
    // then outlasts it, so the final lookup sees the level select itself and not the transition.
    zv::Director::getInstance()->replaceScene(Level_Screen::createScene(), 0.5f);
    frames(3);
    ASSERT_TRUE(inFade());
    CommanBridge::getInstance()->showReviewPopUp();
    wait(0.6);
    ASSERT_FALSE(inFade());
    ASSERT_NE(layer<Level_Screen>(), nullptr);
    EXPECT_NE(popup(), nullptr);
    EXPECT_TRUE(isReviewRunning);
}

TEST_F(RatePopupTest, ASecondOfferKeepsOnePopup) {
    opened();
    offer();
    int popups = 0;
    // Counts by name because popup() stops at the first match and could not reveal a duplicate.
    for (zv::Node* n : runningScene()->getChildren()) popups += n->getName() == "RatePopup" ? 1 : 0;
    EXPECT_EQ(popups, 1);
}

TEST_F(RatePopupTest, BuiltWithNoStarLitAndNoButton) {
    RatePopup* p = opened();
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(isReviewRunning);
    EXPECT_EQ(p->rating(), 0);
    EXPECT_EQ(p->dimmer()->getPictureName(), "RP_BG.png");
    EXPECT_FALSE(p->dimmer()->isEnabled());
    EXPECT_EQ(p->dimmer()->getNormalImage()->getOpacity(), 150);
    // The panel hangs under the dimmer, so the two are placed and removed as one piece.
    EXPECT_EQ(p->panel()->getParent(), p->dimmer());
    EXPECT_EQ(p->closeButton()->getPosition(), zv::Vec2(537, 368));
    const zv::Size panel = p->panel()->getContentSize();
    for (int i = 1; i <= 5; ++i) {
        EXPECT_EQ(p->star(i)->getTag(), 100 + i);
        // Stars stand 99 apart from x = 93, which puts the fifth at 93 + 99 * 4 = 489.
        EXPECT_NEAR(p->star(i)->getPositionX(), 93 + 99 * (i - 1), 1e-3);
        EXPECT_NEAR(p->star(i)->getPositionY(), 0.55 * panel.height, 1e-3);
        EXPECT_FALSE(p->litStar(i)->isVisible());
    }
    EXPECT_EQ(p->contactButton()->getTag(), 201);
    EXPECT_EQ(p->rateButton()->getTag(), 202);
    // The two buttons are hidden by scale, not by visibility, so a test for whether one is offered
    // has to look at getScale().
    EXPECT_EQ(p->contactButton()->getScale(), 0.f);
    EXPECT_EQ(p->rateButton()->getScale(), 0.f);
}

// Goes from 5 to 2 to 4 stars to show that the choice can be changed in both directions, that a
// lower rating puts out stars already lit, and that exactly one button has scale 1 after each
// choice.
TEST_F(RatePopupTest, StarsChooseBetweenRateAndContact) {
    RatePopup* p = opened();
    press(p->star(5));
    EXPECT_EQ(p->rating(), 5);
    EXPECT_EQ(lit(p), std::vector<bool>({true, true, true, true, true}));
    EXPECT_EQ(p->rateButton()->getScale(), 1.f);
    EXPECT_EQ(p->contactButton()->getScale(), 0.f);

    press(p->star(2));
    EXPECT_EQ(p->rating(), 2);
    EXPECT_EQ(lit(p), std::vector<bool>({true, true, false, false, false}));
    EXPECT_EQ(p->rateButton()->getScale(), 0.f);
    EXPECT_EQ(p->contactButton()->getScale(), 1.f);

    press(p->star(4));
    EXPECT_EQ(p->rateButton()->getScale(), 1.f);
    EXPECT_EQ(p->contactButton()->getScale(), 0.f);
    EXPECT_EQ(effectCount("tap button.mp3"), 0) << "stars make no sound";
}

TEST_F(RatePopupTest, TheSameStarAgainChangesNothing) {
    RatePopup* p = opened();
    press(p->star(3));
    // Hiding a lit star by hand leaves a marker: if the second tap ran the choice again, star 1
    // would become visible and give it away.
    p->litStar(1)->setVisible(false);  // would be shown again by a new choice
    press(p->star(3));
    EXPECT_EQ(p->rating(), 3);
    EXPECT_FALSE(p->litStar(1)->isVisible());
}

TEST_F(RatePopupTest, ATapBetweenTheStarsDoesNothing) {
    RatePopup* p = opened();
    const zv::Rect a = p->star(1)->getBoundingBox(), b = p->star(2)->getBoundingBox();
    // The boxes must be more than one unit apart for the midpoint to lie clearly outside both
    // stars.
    if (a.getMaxX() + 1 >= b.getMinX()) GTEST_SKIP() << "the star pictures touch: no gap to tap";
    const zv::Vec2 gap((a.getMaxX() + b.getMinX()) / 2, a.getMidY());
    tap(p->panel()->convertToWorldSpace(gap));
    EXPECT_EQ(p->rating(), 0);
    EXPECT_EQ(effectCount("tap button.mp3"), 0);
}

TEST_F(RatePopupTest, ButtonsAtScaleZeroCannotBePressed) {
    RatePopup* p = opened();
    // Aims at the button's position in the panel, the place where it would appear once a star has
    // been chosen.
    tap(p->panel()->convertToWorldSpace(p->rateButton()->getPosition()));
    EXPECT_TRUE(zv::System::getOpenedURLs().empty());
    EXPECT_NE(popup(), nullptr);
}

TEST_F(RatePopupTest, RateOpensTheStorePageAndRemovesThePopup) {
    RatePopup* p = opened();
    press(p->star(5));
    press(p->rateButton());
    EXPECT_EQ(effectCount("tap button.mp3"), 1);
    ASSERT_TRUE(answerGate());
    ASSERT_EQ(zv::System::getOpenedURLs().size(), 1u);
    // Searching backwards from index 0 can match only at the start, so this is a prefix test that
    // accepts http and https alike.
    EXPECT_EQ(zv::System::getOpenedURLs()[0].url.rfind("http", 0), 0u);
    EXPECT_EQ(popup(), nullptr);
    EXPECT_EQ(store().getIntegerForKey("isReviewCancle"), 1);
    // The popup leaves at once but the flag outlives it for a moment; 0.35 s later it must be
    // down. Code that checks isReviewRunning right after removal still sees true.
    EXPECT_TRUE(isReviewRunning);
    wait(0.35);
    EXPECT_FALSE(isReviewRunning);
}

TEST_F(RatePopupTest, ContactOpensAMailToTheMakers) {
    RatePopup* p = opened();
    press(p->star(1));
    press(p->contactButton());
    ASSERT_TRUE(answerGate());
    ASSERT_EQ(zv::System::getOpenedURLs().size(), 1u);
    EXPECT_EQ(zv::System::getOpenedURLs()[0].url.rfind("mailto:", 0), 0u);
    EXPECT_EQ(popup(), nullptr);
    // Writing to the makers counts as an answer just like rating does: the same value is stored,
    // and with 1 stored no further offer is made.
    EXPECT_EQ(store().getIntegerForKey("isReviewCancle"), 1);
}

TEST_F(RatePopupTest, ASecondTapDuringTheSquashIsIgnored) {
    RatePopup* p = opened();
    // The popup's own timing, without the gate's question in between.
    ParentalGate::setEnabled(false);
    // The store page cannot be opened: the popup stays for another try.
    zv::System::setOpenURLHandler([](const std::string&) { return false; });
    press(p->star(5));
    press(p->rateButton());
    EXPECT_NE(popup(), nullptr);
    wait(0.3);
    press(p->rateButton());  // the 0.6 s squash still runs
    EXPECT_EQ(zv::System::getOpenedURLs().size(), 1u);
    EXPECT_EQ(effectCount("tap button.mp3"), 1);
    // Together the two waits make 0.7 s, past the 0.6 s squash, so this press counts again and a
    // second page request is recorded.
    wait(0.4);
    press(p->rateButton());
    EXPECT_EQ(zv::System::getOpenedURLs().size(), 2u);
    // A page that did not open must not count as rated, or the player would not be asked again.
    EXPECT_EQ(store().getIntegerForKey("isReviewCancle"), 0);
    // The URL handler and the gate switch are set through static calls and do not belong to this
    // popup, so the test puts them back itself.
    zv::System::setOpenURLHandler(nullptr);
    ParentalGate::setEnabled(true);
}

TEST_F(RatePopupTest, AStarChosenDuringASquashKeepsTheHiddenButtonHidden) {
    RatePopup* p = opened();
    ParentalGate::setEnabled(false);  // the popup's own rule, without the question
    zv::System::setOpenURLHandler([](const std::string&) { return false; });
    press(p->star(5));
    press(p->rateButton());
    press(p->star(1));
    // Outlasts the 0.6 s squash begun by the Rate press. Were the squash to finish by setting the
    // button back to full size, Rate would reappear beside Contact.
    wait(0.7);
    EXPECT_EQ(p->rateButton()->getScale(), 0.f);
    EXPECT_EQ(p->contactButton()->getScale(), 1.f);
    zv::System::setOpenURLHandler(nullptr);
    ParentalGate::setEnabled(true);
}

TEST_F(RatePopupTest, CloseRemovesItAndClearsTheFlagLater) {
    RatePopup* p = opened();
    press(p->closeButton());
    EXPECT_EQ(effectCount("tap button.mp3"), 1);
    EXPECT_EQ(popup(), nullptr);
    // Nothing is stored on close, so a later offer is still allowed.
    EXPECT_EQ(store().getIntegerForKey("isReviewCancle"), 0) << "closing is not rating";
    EXPECT_TRUE(isReviewRunning);
    wait(0.35);
    EXPECT_FALSE(isReviewRunning);
}

TEST_F(RatePopupTest, OfferedOnTheLoadingScreenItFollowsIntoTheLevelSelect) {
    launch();
    show(Loading_Screen::createScene());
    // The loading screen gives way to the level select between 2.8 s and 3.05 s, so the offer
    // lands just before the change and the next check just after it.
    until(2.8);
    ASSERT_NE(offer(), nullptr);
    until(3.05);
    ASSERT_NE(layer<Level_Screen>(), nullptr);
    EXPECT_NE(popup(), nullptr) << "the popup is still there to close";
    EXPECT_TRUE(isReviewRunning);
    // With the popup up, the back key is spent on closing it; the level select must still be there
    // at the end.
    back();
    EXPECT_EQ(popup(), nullptr);
    wait(0.35);
    EXPECT_FALSE(isReviewRunning);
    EXPECT_NE(layer<Level_Screen>(), nullptr);
}

TEST_F(RatePopupTest, ClosedOnTheLoadingScreenItDoesNotComeBack) {
    launch();
    show(Loading_Screen::createScene());
    until(2.75);
    ASSERT_NE(offer(), nullptr);
    // Removed before the change of scene, so nothing may be carried over. This is the counterpart
    // of the test above, where an open popup does move along.
    CommanBridge::getInstance()->Remove_ReviewPopUP();
    until(3.05);
    ASSERT_NE(layer<Level_Screen>(), nullptr);
    EXPECT_EQ(popup(), nullptr);
}
