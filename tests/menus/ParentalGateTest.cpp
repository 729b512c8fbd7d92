// The parental gate in front of every place that leaves the game: a tap opens
// the gate and not the host; the right answer then does what the button does;
// a wrong answer, the close button or the back key do nothing further; three
// wrong answers in a row rest it for 30 s; each opening asks a new sum; it
// takes every touch and the back key while it shows, on every screen shape;
// and with the build setting off, the buttons act at once.

#include "MenuFixture.h"

#include <set>

#include "engine/base/Random.h"
#include "engine/director/Director.h"
#include "engine/director/Transition.h"
#include "engine/scene/MenuItemImage.h"
#include "engine/scene/Sprite.h"
#include "engine/services/System.h"
#include "game/core/Globals.h"
#include "game/host/HostSettings.h"
#include "game/core/gate/GateQuestion.h"
#include "game/core/gate/ParentalGate.h"
#include "game/host/CommanBridge.h"
#include "game/host/HostCallbacks.h"
#include "game/menus/Main_Scrren.h"
#include "game/menus/RatePopup.h"
#include "game/menus/SettingPanel.h"
#include "game/scenes/RecipeStandIn.h"

using namespace menutest;
using gatetest::gateButtons;

namespace {

// Checks that leaving the game passes through the parental gate, and how the gate itself behaves.
// A test reaches a button or calls ParentalGate::ask() directly, answers through the positions
// that gateButtons() reports, and then counts what the host recorded. One table crosses each place
// that has a button here with each reply on two screen shapes; the single tests cover the rest
// after wrong answers, passes, fades, the build setting and the sums. An answer counts only once
// the gate has settled, so reply() waits before it taps.
enum class Reply { Right, Wrong, Close, Back };

// The result also goes into the names of the parameterised tests, where GoogleTest accepts only
// letters, digits and underscores.
const char* replyName(Reply r) {
    switch (r) {
        case Reply::Right: return "right";
        case Reply::Wrong: return "wrong";
        case Reply::Close: return "close";
        case Reply::Back: return "back";
    }
    return "?";
}

// How a place's button is reached and what leaving through it leaves in the host record.
struct PlaceCase {
    GatePlace place;
    const char* hostCall;  // the record of the step that leaves the game
};

class ParentalGateTest : public MenuTest {
protected:
    // Waits out the menu's 5.1 s touch lock first, as the tap would otherwise be ignored and no
    // gate would open.
    void reachMoreApps() {
        show(Main_Scrren::createScene());
        until(5.2);
        tap(worldCentre(layer<Main_Scrren>()->node(Main_Scrren::MoreApps)));
    }
    // Null when the running scene has no such popup; tests use that to tell whether it has closed.
    RatePopup* ratePopup() { return dynamic_cast<RatePopup*>(runningScene()->getChildByName("RatePopup")); }
    // The stars decide which button is tapped: 4 or 5 lead to the rate button, fewer to the
    // contact button. So 5 reaches the Rate place and 2 the Contact place.
    void reachRatePopup(int stars) {
        show(RecipeStandIn::createScene("Candy_View_2"));
        CommanBridge::getInstance()->showReviewPopUp();
        RatePopup* p = ratePopup();
        ASSERT_NE(p, nullptr);
        tap(worldCentre(p->star(stars)));
        // The cast gives both branches of the conditional the common type zv::Node*.
        tap(worldCentre(stars >= 4 ? static_cast<zv::Node*>(p->rateButton()) : p->contactButton()));
    }
    SettingPanel* panel() { return static_cast<SettingPanel*>(layer<RecipeStandIn>()->settingPanel()); }
    void reachShare() {
        show(RecipeStandIn::createScene("Candy_View_2"));
        tap(worldCentre(panel()->button(1)));
        // Gives the panel time to react to the first button before the second one is looked up and
        // tapped.
        wait(1.0);
        tap(worldCentre(panel()->button(4)));
    }
    // Only the places with a button in these scenes are handled. Others, such as WebLink, fail
    // here and are tested by calling ParentalGate::ask() directly.
    void reach(GatePlace place) {
        switch (place) {
            case GatePlace::MoreGames: reachMoreApps(); break;
            case GatePlace::Rate: reachRatePopup(5); break;
            case GatePlace::Contact: reachRatePopup(2); break;
            case GatePlace::ShareScreenshot: reachShare(); break;
            default: FAIL() << "no button for " << gatePlaceName(place);
        }
    }
    // Unlike answerGate() this can also close the gate or press the back key. Right and Wrong need
    // a gate that shows answers: a resting gate has none, and the optional positions are
    // dereferenced unchecked.
    void reply(Reply r) {
        wait(ParentalGate::kSettleSeconds + 0.05);
        const gatetest::GateButtons gate = gateButtons();
        ASSERT_TRUE(gate.open);
        switch (r) {
            case Reply::Right: tap(*gate.right()); break;
            case Reply::Wrong: tap(*gate.wrong()); break;
            case Reply::Close: tap(*gate.close); break;
            case Reply::Back: back(); break;
        }
    }
    // Every record of something leaving the game.
    int leftTheGame() const { return hostCalls("openURL") + hostCalls("sharePhoto"); }
};

struct GateCase {
    PlaceCase place;
    Reply reply;
    Device device;
};

// Joins the helpers for reaching and answering with GoogleTest's parameter access, so that one
// test body serves the whole table.
class GateAtEveryPlace : public ParentalGateTest, public ::testing::WithParamInterface<GateCase> {};

}  // namespace

TEST_P(GateAtEveryPlace, ATapOpensTheGateAndOnlyTheRightAnswerLeavesTheGame) {
    const GateCase& c = GetParam();
    // Only the screenshot needs real drawing; the other places run without GL.
    launch(c.device, /*draw=*/c.place.place == GatePlace::ShareScreenshot);
    // Skipped rather than failed, because a machine without offscreen GL says nothing about the
    // gate.
    if (c.place.place == GatePlace::ShareScreenshot && !host().isDrawing())
        GTEST_SKIP() << "no offscreen GL here: the screenshot cannot be taken";
    reach(c.place.place);
    const gatetest::GateButtons gate = gateButtons();
    ASSERT_TRUE(gate.open) << gatePlaceName(c.place.place);
    EXPECT_EQ(leftTheGame(), 0) << "the tap reaches the gate, not the host";
    EXPECT_EQ(hostCalls("showLoadingBar"), 0) << "no screenshot is taken before the gate";
    // All three answers must be up before reply() picks one of them.
    ASSERT_EQ(gate.answers.size(), 3u);

    reply(c.reply);
    frames(3);  // a screenshot is served by the next frame
    EXPECT_FALSE(ParentalGate::isOpen());
    if (c.reply == Reply::Right) {
        // Exactly one record: none would mean the answer did nothing, two that the step ran twice.
        EXPECT_EQ(hostCalls(c.place.hostCall), 1) << gatePlaceName(c.place.place);
    } else {
        EXPECT_EQ(leftTheGame(), 0) << gatePlaceName(c.place.place) << " after " << replyName(c.reply);
        EXPECT_EQ(hostCalls("showLoadingBar"), 0);
        // A refused share must not leave the flag set as if a share were still under way.
        EXPECT_FALSE(isShareRunning);
    }
    EXPECT_EQ(hostCalls("showExitPop"), 0) << "the back key belongs to the gate";
}

namespace {
// Each place here needs a case in reach(), and its host call must match what the button finally
// does. Three of them end in openURL, the screenshot in sharePhoto.
const PlaceCase kPlaces[] = {{GatePlace::MoreGames, "openURL"},
                             {GatePlace::Rate, "openURL"},
                             {GatePlace::Contact, "openURL"},
                             {GatePlace::ShareScreenshot, "sharePhoto"}};
// 2 screens x 4 places x 4 replies = 32 cases.
std::vector<GateCase> gateCases() {
    std::vector<GateCase> out;
    for (Device d : {Device{640, 1136}, Device{1536, 2048}})
        for (const PlaceCase& p : kPlaces)
            for (Reply r : {Reply::Right, Reply::Wrong, Reply::Close, Reply::Back}) out.push_back({p, r, d});
    return out;
}
}  // namespace

INSTANTIATE_TEST_SUITE_P(Places, GateAtEveryPlace, ::testing::ValuesIn(gateCases()),
                         [](const ::testing::TestParamInfo<GateCase>& param) {
                             // Place, reply and screen together keep each name unique, which
                             // GoogleTest requires; a name ends for example in _right_640x1136.
                             const GateCase& c = param.param;
                             return std::string(gatePlaceName(c.place.place)) + "_" + replyName(c.reply) + "_" +
                                    std::to_string(c.device.width) + "x" + std::to_string(c.device.height);
                         });

TEST_F(ParentalGateTest, TheRightAnswerOnTheRatePopupOpensTheStorePageAndEndsTheOffer) {
    launch();
    reachRatePopup(5);
    reply(Reply::Right);
    const auto urls = hostRecords("openURL");
    ASSERT_EQ(urls.size(), 1u);
    // rfind with start position 0 can match only at the front, so this is a test for the prefix.
    EXPECT_EQ(urls[0].args[0].rfind("https://", 0), 0u);
    EXPECT_EQ(ratePopup(), nullptr);
    // The stored 1 is what ends the offer; the test after this one checks that a wrong answer
    // leaves it at 0.
    EXPECT_EQ(store().getIntegerForKey("isReviewCancle"), 1);
}

TEST_F(ParentalGateTest, AWrongAnswerOnTheRatePopupLeavesThePopupForAnotherTry) {
    launch();
    reachRatePopup(2);
    reply(Reply::Wrong);
    EXPECT_NE(ratePopup(), nullptr);
    // The popup must still count as running, since it stays on the screen for another try.
    EXPECT_TRUE(isReviewRunning);
    EXPECT_EQ(store().getIntegerForKey("isReviewCancle"), 0);
}

TEST_F(ParentalGateTest, ThreeWrongAnswersInARowRestTheGateForThirtySeconds) {
    launch();
    show(Main_Scrren::createScene());
    until(5.2);
    const zv::Vec2 more = worldCentre(layer<Main_Scrren>()->node(Main_Scrren::MoreApps));
    // Each round opens the gate anew, so the count of wrong answers has to survive the gate
    // closing between them.
    for (int i = 0; i < ParentalGate::kWrongInARowToLock; ++i) {
        wait(1.1);  // the button's own lock
        tap(more);
        reply(Reply::Wrong);
    }
    EXPECT_TRUE(ParentalGate::isLocked());
    wait(1.1);
    // The button still opens the gate during the rest; it is the gate that shows no answers.
    tap(more);
    wait(ParentalGate::kSettleSeconds + 0.05);
    gatetest::GateButtons gate = gateButtons();
    ASSERT_TRUE(gate.open);
    EXPECT_TRUE(gate.locked);
    EXPECT_TRUE(gate.answers.empty()) << "resting: no answer to tap, only the close button";
    ASSERT_TRUE(gate.close);
    tap(*gate.close);
    EXPECT_FALSE(ParentalGate::isOpen());

    // The rest began with the third wrong answer and some seconds of it are already used up, so
    // waiting the full length from here is sure to pass its end.
    wait(ParentalGate::kLockSeconds);
    EXPECT_FALSE(ParentalGate::isLocked());
    tap(more);
    reply(Reply::Right);
    // The single record comes from this last answer; the three wrong ones and the closed gate
    // added none.
    EXPECT_EQ(hostCalls("openURL"), 1);
}

TEST_F(ParentalGateTest, ARightAnswerStartsANewRunOfWrongOnes) {
    launch();
    show(Main_Scrren::createScene());
    until(5.2);
    const zv::Vec2 more = worldCentre(layer<Main_Scrren>()->node(Main_Scrren::MoreApps));
    // Four wrong answers in all, but never more than two in a row. A gate that counted the total
    // would lock at the last one, while the right answer in the middle sets the run back to zero.
    for (Reply r : {Reply::Wrong, Reply::Wrong, Reply::Right, Reply::Wrong, Reply::Wrong}) {
        wait(1.1);
        tap(more);
        reply(r);
    }
    EXPECT_FALSE(ParentalGate::isLocked());
}

TEST_F(ParentalGateTest, EachOpeningAsksANewSumWithTheAnswerInAnyPlace) {
    launch();
    show(RecipeStandIn::createScene("Candy_View_2"));
    // Collects the positions, 0 to 2, at which the right answer was seen. If each were equally
    // likely, 30 openings would miss one of them only about once in 64,000 runs.
    std::set<int> placesOfTheAnswer;
    std::string previous;
    for (int i = 0; i < 30; ++i) {
        // No action is passed, as only the question is of interest and nobody answers it.
        ParentalGate::ask(GatePlace::WebLink, nullptr);
        frames(1);
        const zv::Value section = ParentalGate::dumpSection();
        const std::string question = section.asValueMap().at("question").asString();
        // Compared with the opening just before only: a sum may come back later, but not twice
        // running.
        EXPECT_NE(question, previous);
        previous = question;
        const gatetest::GateButtons gate = gateButtons();
        ASSERT_EQ(gate.answers.size(), 3u);
        std::set<int> values;
        for (size_t k = 0; k < gate.answers.size(); ++k) {
            values.insert(gate.answers[k].first);
            if (gate.answers[k].first == gate.answer) placesOfTheAnswer.insert(static_cast<int>(k));
        }
        EXPECT_EQ(values.size(), 3u) << "three different answers";
        EXPECT_EQ(values.count(gate.answer), 1u);
        // Closing makes room for the next question. It does not count as a wrong answer, or the
        // gate would be resting, without answers, after three rounds.
        ParentalGate::close();
    }
    EXPECT_EQ(placesOfTheAnswer.size(), 3u) << "the right answer shows up in every place";
}

TEST_F(ParentalGateTest, TouchesAndTheBackKeyNeverReachTheScreenUnderTheGate) {
    launch();
    show(Main_Scrren::createScene());
    until(5.2);
    Main_Scrren* menu = layer<Main_Scrren>();
    // The action fails the test if it ever runs, so a touch or key taken for a right answer is
    // noticed at once.
    ParentalGate::ask(GatePlace::WebLink, [] { ADD_FAILURE() << "nothing was answered"; });
    wait(1.0);
    // The menu is past its own lock and would act on both taps, so it can only be the gate that
    // holds them back.
    tap(worldCentre(menu->node(Main_Scrren::Play)));
    tap(worldCentre(menu->node(Main_Scrren::Sound)));
    EXPECT_EQ(menu->pendingAction(), 0);
    EXPECT_TRUE(isMusicOn);
    EXPECT_TRUE(ParentalGate::isOpen()) << "a tap beside the buttons leaves the gate up";
    // The first press is used up by closing the gate; only the second reaches the menu and its
    // exit dialog.
    back();
    EXPECT_EQ(hostCalls("showExitPop"), 0);
    EXPECT_FALSE(ParentalGate::isOpen());
    back();
    EXPECT_EQ(hostCalls("showExitPop"), 1) << "with the gate gone the back key is the menu's again";
}

TEST_F(ParentalGateTest, AChildsTapRightAfterTheGateOpensCountsForNothing) {
    launch();
    reachMoreApps();
    const gatetest::GateButtons gate = gateButtons();
    // 12 frames at 60 a second are 0.2 s.
    frames(12);  // the popup has scaled in, but it is not yet settled
    // The positions are read again because those from the moment of opening were taken before the
    // popup had scaled in.
    tap(*gateButtons().right());
    EXPECT_TRUE(ParentalGate::isOpen());
    EXPECT_EQ(hostCalls("openURL"), 0);
    (void)gate;
}

TEST_F(ParentalGateTest, TheGateSpeaksItsPromptWhenItOpens) {
    launch();
    reachMoreApps();
    EXPECT_EQ(effectCount(ParentalGate::kPromptSound), 1);
}

TEST_F(ParentalGateTest, ItStandsOnTheScreenInThePopupStyleOnEveryShape) {
    // Covers a phone, a taller phone, a tablet and a landscape screen. Each launch starts the game
    // over on the same folder.
    for (Device d : {Device{640, 1136}, Device{1080, 2340}, Device{1536, 2048}, Device{2340, 1080}}) {
        launch(d);
        show(RecipeStandIn::createScene("Candy_View_2"));
        ParentalGate::ask(GatePlace::WebLink, nullptr);
        wait(1.0);
        const gatetest::GateButtons gate = gateButtons();
        ASSERT_EQ(gate.answers.size(), 3u);
        // Read after launch(), since the visible size depends on the screen just started.
        const zv::Size visible = ViewResolutionSize;
        for (const auto& [value, centre] : gate.answers) {
            EXPECT_GT(centre.x, 0.f);
            EXPECT_LT(centre.x, visible.width);
            EXPECT_GT(centre.y, 0.f);
            EXPECT_LT(centre.y, visible.height);
        }
        // The gate's middle is the visible area's middle on every shape.
        EXPECT_NEAR(gate.answers[1].second.x, visible.width / 2, 1.0) << d.width << "x" << d.height;
        ParentalGate::close();
    }
}

TEST_F(ParentalGateTest, WithoutAPassTheBridgeLetsNothingOut) {
    launch();
    show(RecipeStandIn::createScene("Candy_View_2"));
    // Calls the bridge directly, as code that forgot the gate would; with no pass to take, nothing
    // may reach the host.
    CommanBridge::getInstance()->openShareSheet("Saved_Image.png");
    EXPECT_FALSE(ParentalGate::takePass(GatePlace::Rate));
    EXPECT_EQ(leftTheGame(), 0);
}

TEST_F(ParentalGateTest, APassServesOneStepOnlyAndGoesStale) {
    launch();
    show(RecipeStandIn::createScene("Candy_View_2"));
    ParentalGate::ask(GatePlace::WebLink, nullptr);
    reply(Reply::Right);
    // Asking for the wrong place must not use the pass up, or the next line would fail.
    EXPECT_FALSE(ParentalGate::takePass(GatePlace::Rate)) << "a pass belongs to its place";
    EXPECT_TRUE(ParentalGate::takePass(GatePlace::WebLink));
    EXPECT_FALSE(ParentalGate::takePass(GatePlace::WebLink)) << "used up";
    ParentalGate::ask(GatePlace::WebLink, nullptr);
    reply(Reply::Right);
    // Half a second beyond the lifetime of a pass, so an unused one has surely run out.
    wait(ParentalGate::kPassSeconds + 0.5);
    EXPECT_FALSE(ParentalGate::takePass(GatePlace::WebLink)) << "stale";
}

TEST_F(ParentalGateTest, SwitchedOffByTheBuildSettingTheButtonsActAtOnce) {
    launch();
    ParentalGate::setEnabled(false);
    reachMoreApps();
    EXPECT_FALSE(ParentalGate::isOpen());
    EXPECT_EQ(hostCalls("openURL"), 1);
    // The switch is static and outlives this test; left off, it would let later tests in the same
    // process past the gate.
    ParentalGate::setEnabled(true);
}

TEST_F(ParentalGateTest, OnByDefault) {
    launch();
    // Two separate things: the switch as it stands after start-up, and the constant built in from
    // the settings.
    EXPECT_TRUE(ParentalGate::isEnabled());
    EXPECT_TRUE(host_settings::kParentalGate) << "config/host.ini ships with the gate on";
}

TEST(GatePlaces, EveryPlaceHasItsRowAndAName) {
    std::set<std::string> names;
    for (const GatePlaceRow& row : kGatePlaces) {
        // Compares addresses, so the lookup must return the table's own row and not merely an
        // equal one.
        EXPECT_EQ(&gatePlaceRow(row.place), &row);
        GatePlace back;
        ASSERT_TRUE(gatePlaceByName(row.name, back));
        EXPECT_EQ(back, row.place);
        names.insert(row.name);
    }
    // The set drops duplicates, so a name used twice makes it smaller than the table.
    EXPECT_EQ(names.size(), kGatePlaceCount);
    // Takes GalleryDelete as the last place: its value plus one is the number of places. When a
    // place is added after it, this line must name the new last one.
    EXPECT_EQ(static_cast<size_t>(GatePlace::GalleryDelete) + 1, kGatePlaceCount) << "a place without a row";
}

TEST(GateQuestion, SumsOfTwoDigitsWithThreeDifferentAnswersNeverTheSameTwiceInARow) {
    // A fixed seed gives the same 2000 questions on each run, so a failure can be repeated.
    zv::Random random(7);
    GateQuestion previous = makeGateQuestion(random);
    for (int i = 0; i < 2000; ++i) {
        // The previous question is passed in so that the generator can avoid it; the first one
        // above has none to avoid.
        const GateQuestion q = makeGateQuestion(random, &previous);
        EXPECT_FALSE(q == previous);
        EXPECT_GE(q.a, GateQuestion::kLowest);
        EXPECT_LE(q.b, GateQuestion::kHighest);
        std::set<int> values(q.choices.begin(), q.choices.end());
        EXPECT_EQ(values.size(), 3u);
        EXPECT_EQ(values.count(q.answer()), 1u);
        for (int v : q.choices) {
            EXPECT_GE(v, 1);
            // 18 is the largest sum of two digits, 9 + 9; wrong choices must stay within the same
            // range so that they do not stand out.
            EXPECT_LE(v, 18);
        }
        previous = q;
    }
}

TEST_F(ParentalGateTest, AskedDuringAFadeItStandsOnTheArrivingSceneAndGoesWithIt) {
    launch();
    show(RecipeStandIn::createScene("Candy_View_2"));
    zv::Scene* arriving = RecipeStandIn::createScene("Coco_Layer");
    zv::Director::getInstance()->replaceScene(zv::TransitionFade::create(0.5f, arriving));
    // Lets the transition become the running scene before the gate is asked for.
    frames(2);
    ASSERT_TRUE(inFade());
    ParentalGate::ask(GatePlace::WebLink, nullptr);
    // Had the gate been put on the leaving scene or on the transition, it would vanish when the
    // fade ends.
    EXPECT_NE(arriving->getChildByName(ParentalGate::kNodeName), nullptr);
    // Longer than the 0.5 s fade, so the arriving scene is now the running one and must still hold
    // the gate.
    wait(1.0);
    EXPECT_FALSE(inFade());
    EXPECT_TRUE(ParentalGate::isOpen());
    EXPECT_EQ(gateButtons().answers.size(), 3u);

    // The scene leaves with the gate up: the gate leaves with it, and the next one opens.
    show(RecipeStandIn::createScene("Candy_View_2"));
    // The gate was never closed by hand, so its open state has to follow the scene; if it stayed
    // set, the next ask() could not be told from the old gate.
    EXPECT_FALSE(ParentalGate::isOpen());
    ParentalGate::ask(GatePlace::WebLink, nullptr);
    EXPECT_TRUE(ParentalGate::isOpen());
}
