// The headless host in-process: the virtual clock, the touch path on screens of
// every shape, background and foreground, pictures, and the state dump's sections.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "BinaryFixture.h"
#include "engine/actions/Actions.h"
#include "engine/director/Application.h"
#include "engine/director/Director.h"
#include "engine/director/GLView.h"
#include "engine/director/Transition.h"
#include "engine/render/Renderer.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListener.h"
#include "engine/input/Touch.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/services/AudioEngine.h"
#include "engine/services/FileUtils.h"
#include "engine/services/Image.h"
#include "engine/services/Store.h"
#include "engine/services/System.h"
#include "platform/common/HostServices.h"
#include "platform/common/JsonWriter.h"
#include "platform/common/Showcase.h"
#include "platform/common/StateDump.h"
#include "platform/common/ScriptRunner.h"
#include "platform/headless/HeadlessHost.h"

using nlohmann::json;
using zvtest::centreOf;
using zvtest::findNode;

namespace {

// A game layer of its own type, as the game's screens are.
class TestLayer : public zv::Layer {
public:
    // Keeps the pointer, not a copy, so the text must outlive the layer; the callers here pass
    // string literals.
    explicit TestLayer(const char* type) : type_(type) {}
    const char* getTypeName() const override { return type_; }
    // Returns an autoreleased layer: the caller does not own it and should attach it to a parent
    // soon, as sceneWith does.
    static TestLayer* create(const char* type) {
        auto* layer = new TestLayer(type);
        layer->init();
        layer->autorelease();
        return layer;
    }

private:
    const char* type_;
};

// The layer's type name is what identifies the scene in these tests: the dump's "scene" field is
// expected to equal it.
zv::Scene* sceneWith(const char* type) {
    zv::Scene* scene = zv::Scene::create();
    scene->addChild(TestLayer::create(type));
    return scene;
}

// Runs a scene of its own and writes down the host's calls.
class RecordingApplication : public zv::Application {
public:
    // Entries are in call order, so a test can compare the whole sequence and notice an extra or
    // repeated call.
    std::vector<std::string> calls;
    bool applicationDidFinishLaunching() override {
        calls.push_back("launch");
        // The design size is set before the first scene runs. With FIXED_WIDTH the width stays 640
        // and the height follows the screen: 1080 x 2340 gives 640 * 2340 / 1080, about 1386.67.
        zv::Director::getInstance()->getOpenGLView()->setDesignResolutionSize(640, 1136,
                                                                             zv::ResolutionPolicy::FIXED_WIDTH);
        zv::Director::getInstance()->runWithScene(sceneWith("First_Screen"));
        return true;
    }
    void applicationDidEnterBackground() override { calls.push_back("background"); }
    void applicationWillEnterForeground() override { calls.push_back("foreground"); }
};

class HeadlessHostTest : public ::testing::Test {
protected:
    // Services must be up before a test starts the host. The dump sections are shared by the whole
    // process, so they are cleared here as well as at the end.
    void SetUp() override {
        zv::LaunchOptions options;
        options.dataDir = dir_ / "data";
        std::string error;
        ASSERT_TRUE(zv::setUpServices(options, ZV_ASSET_DIR, error)) << error;
        zv::DumpSections::clear();
    }
    // The host stops while the services still exist. Section providers may refer to locals of the
    // test body, which are gone by now, so they are dropped too.
    void TearDown() override {
        host_.stop();
        zv::DumpSections::clear();
        zv::shutDownServices();
    }
    // Each call takes a fresh snapshot. Pointers from findNode point into the json they searched,
    // so keep the result in a variable for as long as such a pointer is used.
    json state() { return json::parse(host_.dump()); }
    // The defaults are the 640 x 1136 design screen without drawing. An ASSERT in a helper leaves
    // just the helper: after a failed start the test body runs on, though the test is marked as
    // failed.
    void start(zv::Application& app, int w = 640, int h = 1136, bool draw = false) {
        zv::HeadlessHost::Config config;
        config.width = w;
        config.height = h;
        config.draw = draw;
        std::string error;
        ASSERT_TRUE(host_.start(app, config, error)) << error;
    }

    // Declared before host_, so the directory object is destroyed after the host.
    zvtest::TempDir dir_{"inproc"};
    zv::HeadlessHost host_;
};

}  // namespace

TEST_F(HeadlessHostTest, TheClockAdvancesInWholeFrames) {
    RecordingApplication app;
    start(app);
    struct Step {
        double wait;
        long long frames;  // total so far
    };
    // Waits are rounded to whole frames at 60 per second: 0.008 s is 0.48 of a frame and adds
    // none, 0.0084 s is 0.504 and adds one (61), 0.5 s adds 30 (91) and 10 s adds 600 (691).
    const Step steps[] = {{1.0, 60}, {0.008, 60}, {0.0084, 61}, {0.5, 91}, {0, 91}, {10, 691}};
    for (const Step& s : steps) {
        host_.wait(s.wait);
        EXPECT_EQ(host_.frames(), s.frames) << "after wait " << s.wait;
    }
    // The dump prints numbers with six significant digits, so 691 / 60 reads back as 11.5167. The
    // expected value takes the same route through formatNumber to lose the same digits.
    EXPECT_DOUBLE_EQ(state()["time"].get<double>(), std::stod(zv::JsonWriter::formatNumber(691.0 / 60.0)));
}

// Script coordinates are design units of the scene layer whatever the screen:
// the button's box centre hits the button on tall, long and wide devices.
TEST_F(HeadlessHostTest, TapsLandOnTheButtonOnEveryScreenShape) {
    struct Device {
        int w, h;
    };
    // The shapes run from a narrow 1080 x 2340 to a landscape 2048 x 1536, so both screens taller
    // and screens wider than the 640 x 1136 design are covered.
    const Device devices[] = {{640, 1136}, {1080, 2340}, {720, 1280}, {1536, 2048}, {800, 1280}, {2048, 1536}};
    for (const Device& d : devices) {
        // The services live through the whole loop, and with them the store. Without this the
        // count from the previous device would break the check for 0 below.
        zv::Store::getInstance()->deleteKey(zv::Showcase::kTapsKey);
        zv::ShowcaseApplication app;
        start(app, d.w, d.h);
        host_.wait(0.1);
        json before = state();
        const json* button = findNode(before["nodes"], "name", zv::Showcase::kButtonName);
        ASSERT_NE(button, nullptr);
        auto [x, y] = centreOf(*button);
        // Just outside the box misses; the centre hits.
        host_.tap(x, (*button)["box"][1].get<double>() - 5);
        EXPECT_EQ(zv::Store::getInstance()->getIntegerForKey(zv::Showcase::kTapsKey), 0) << d.w << "x" << d.h;
        host_.tap(x, y);
        json after = state();
        EXPECT_EQ((*findNode(after["nodes"], "name", zv::Showcase::kButtonName))["tag"], 1) << d.w << "x" << d.h;
        EXPECT_EQ(after["store"][zv::Showcase::kTapsKey], 1) << d.w << "x" << d.h;
        // One sound, not two: the tap that missed made none, and the previous device's run left
        // none behind.
        ASSERT_EQ(after["sounds"].size(), 1u);
        EXPECT_EQ(after["sounds"][0]["file"], "tap button.mp3");
        // The application is a local of this iteration, and the next one starts the same host
        // again, so the run has to end here.
        host_.stop();
    }
}

TEST_F(HeadlessHostTest, BackgroundAndForegroundReachTheApplication) {
    RecordingApplication app;
    start(app);
    // A return of 0 means the script ran through. The second "background" checks that the cycle
    // can start again after a return to the foreground.
    EXPECT_EQ(host_.runScript("background\nwait 1\nforeground\nbackground\n"), 0);
    EXPECT_EQ(app.calls, (std::vector<std::string>{"launch", "background", "foreground", "background"}));

    // The showcase pauses in the background: its spinner stops turning and the
    // volumes go to 0, the host's clock keeps running.
    host_.stop();
    zv::ShowcaseApplication showcase;
    start(showcase);
    host_.wait(0.5);
    // The snapshot is a temporary that lives until the end of the full expression; the double is
    // copied out of it before that, so no pointer into it escapes.
    auto spinnerRotation = [&] {
        return (*findNode(state()["nodes"], "name", "spinner"))["rotation"].get<double>();
    };
    host_.enterBackground();
    double before = spinnerRotation();
    host_.wait(1);
    // Exact equality is meant: a paused spinner has not been updated at all, so not even the last
    // digit may change.
    EXPECT_EQ(spinnerRotation(), before);
    EXPECT_EQ(state()["volumes"]["effects"], 0);
    // 30 frames before the pause and 60 during it make 90, which is 1.5 s.
    EXPECT_NEAR(state()["time"].get<double>(), 1.5, 1e-6);
    host_.enterForeground();
    host_.wait(0.5);
    EXPECT_NE(spinnerRotation(), before);
    EXPECT_EQ(state()["volumes"]["effects"], 1);
}

TEST_F(HeadlessHostTest, TheBackKeyIsPressedAndReleased) {
    RecordingApplication app;
    start(app);
    // Must outlive the listener, whose callbacks hold it by reference; that is why the listener is
    // removed before the test returns.
    std::vector<std::string> keys;
    auto* listener = zv::EventListenerKeyboard::create();
    listener->onKeyPressed = [&](zv::KeyCode k, zv::Event*) { keys.push_back(std::string("down ") + zv::keyCodeName(k)); };
    listener->onKeyReleased = [&](zv::KeyCode k, zv::Event*) { keys.push_back(std::string("up ") + zv::keyCodeName(k)); };
    // A fixed-priority listener is tied to no node, so the end of a scene does not take it away.
    zv::Director::getInstance()->getEventDispatcher()->addEventListenerWithFixedPriority(listener, 1);
    host_.runScript("back\n");
    ASSERT_EQ(keys.size(), 2u);
    EXPECT_EQ(keys[0].rfind("down ", 0), 0u);
    EXPECT_EQ(keys[1].rfind("up ", 0), 0u);
    // Skips "down " (5 characters) and "up " (3) to compare the key names alone. The test thus
    // demands the same key both times without fixing which one it is.
    EXPECT_EQ(keys[0].substr(5), keys[1].substr(3));
    zv::Director::getInstance()->getEventDispatcher()->removeEventListener(listener);
}

TEST_F(HeadlessHostTest, DuringAFadeTheDumpShowsTheArrivingScene) {
    RecordingApplication app;
    start(app);
    host_.wait(0.1);
    EXPECT_EQ(state()["scene"], "First_Screen");
    // The fade lasts 0.5 s and the next wait is 0.1 s, so the snapshot falls in the middle of it,
    // after 6 of 30 frames.
    zv::Director::getInstance()->replaceScene(sceneWith("Next_Screen"), 0.5f);
    host_.wait(0.1);
    json mid = state();
    EXPECT_EQ(mid["scene"], "Next_Screen");
    EXPECT_NE(findNode(mid["nodes"], "type", "Next_Screen"), nullptr);
    // The leaving scene may still be on screen, but its nodes must be absent from the dump;
    // otherwise a script could find a button that is on its way out.
    EXPECT_EQ(findNode(mid["nodes"], "type", "First_Screen"), nullptr);
    // Longer than what is left of the fade, so this looks at the settled state.
    host_.wait(1);
    EXPECT_EQ(state()["scene"], "Next_Screen");
}

TEST_F(HeadlessHostTest, NodesReportTheirBoxInSceneUnitsAndWhetherTheyAreShown) {
    RecordingApplication app;
    start(app);
    // The first child of the scene is the TestLayer that sceneWith added.
    zv::Node* layer = zv::Director::getInstance()->getRunningScene()->getChildren()[0];
    zv::Node* parent = zv::Node::create();
    parent->setName("parent");
    parent->setPosition(100, 200);
    parent->setScale(2.f);
    // From here the parent maps a local point (x, y) to (100 + 2x, 200 + 2y) in the scene, so the
    // child's position (5, 5) lands on (110, 210).
    layer->addChild(parent);
    zv::Node* child = zv::Node::create();
    child->setName("child");
    child->setContentSize(zv::Size(10, 20));
    child->setPosition(5, 5);
    child->setRotation(90);
    child->setTag(42);
    child->setOpacity(128);
    parent->addChild(child, 3);

    json s = state();
    const json* c = findNode(s["nodes"], "name", "child");
    ASSERT_NE(c, nullptr);
    EXPECT_EQ((*c)["tag"], 42);
    EXPECT_EQ((*c)["z"], 3);
    EXPECT_EQ((*c)["opacity"], 128);
    // The position stays in the parent's units, unlike the box, which is in scene units with the
    // parent's scale and offset applied.
    EXPECT_EQ((*c)["pos"], json::array({5, 5}));
    EXPECT_EQ((*c)["rotation"], 90);
    // 10 x 20 turned a quarter clockwise and doubled: 40 wide, 20 high, below (110, 210).
    EXPECT_EQ((*c)["box"], json::array({110, 190, 40, 20}));
    EXPECT_TRUE((*c)["shown"]);

    // "visible" is the node's own flag, while "shown" also depends on its ancestors. The hidden
    // parent therefore changes one and not the other, and the child stays listed.
    parent->setVisible(false);
    s = state();
    // Assigning to s replaced the tree that c pointed into, so the node has to be looked up again.
    c = findNode(s["nodes"], "name", "child");
    ASSERT_NE(c, nullptr) << s.dump();
    EXPECT_TRUE((*c)["visible"]);
    EXPECT_FALSE((*c)["shown"]);
}

TEST_F(HeadlessHostTest, GameSectionsComeFromTheirProvidersAndEmptyOtherwise) {
    RecordingApplication app;
    start(app);
    json s = state();
    // Without a provider these sections are still present, each with an empty value of its own
    // kind: objects for metrics and globals, an array for host. Readers need not test for the
    // keys.
    EXPECT_EQ(s["metrics"], json::object());
    EXPECT_EQ(s["globals"], json::object());
    EXPECT_EQ(s["host"], json::array());

    // Counts how often the provider runs; one dump must ask it once. The lambda holds this local
    // by reference, so the section must not be used after the test.
    int calls = 0;
    zv::DumpSections::add("globals", [&] {
        ++calls;
        return zv::Value(zv::ValueMap{{"Which_Level", zv::Value(2)},
                                      {"Frute_Select", zv::Value(zv::ValueVector{zv::Value(1), zv::Value(0)})}});
    });
    zv::DumpSections::add("metrics", [] {
        return zv::Value(zv::ValueMap{{"ViewResolutionSize", zv::Value(zv::ValueVector{zv::Value(640.f), zv::Value(1386.6666f)})}});
    });
    zv::DumpSections::add("host", [] {
        return zv::Value(zv::ValueVector{zv::Value(zv::ValueMap{{"call", zv::Value("sharePhoto")}})});
    });
    zv::DumpSections::add("ads", [] { return zv::Value("extra"); });
    // The raw text is kept because nlohmann::json sorts object keys when it parses, so the order
    // of the sections can be checked only here.
    std::string text = host_.dump();
    s = json::parse(text);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(s["globals"]["Which_Level"], 2);
    EXPECT_EQ(s["globals"]["Frute_Select"], json::array({1, 0}));
    // 1386.6666 is rounded to six significant digits on its way into the dump.
    EXPECT_EQ(s["metrics"]["ViewResolutionSize"][1], 1386.67);
    EXPECT_EQ(s["host"][0]["call"], "sharePhoto");
    EXPECT_EQ(s["ads"], "extra");
    EXPECT_GT(text.find("\"ads\""), text.find("\"nodes\""));  // extras after the contract's fields
}

// "missing" lists every kind of asset that was asked for and not found.
TEST_F(HeadlessHostTest, MissingSoundsAreListedBesidePictures) {
    RecordingApplication app;
    start(app);
    zv::Sprite::create("no_such_picture.png");
    zv::AudioEngine::getInstance()->playEffect("no such sound.mp3");
    zv::AudioEngine::getInstance()->playEffect("no such sound.mp3");  // listed once
    json s = state();
    // Pictures and sounds share one list, in the order they were first asked for, and the second
    // request for the same sound adds nothing.
    EXPECT_EQ(s["missing"], json::array({"no_such_picture.png", "no such sound.mp3"}));
}

TEST_F(HeadlessHostTest, RecordsOfTheRunAppearWithHostTimes) {
    RecordingApplication app;
    start(app);
    host_.wait(0.5);
    zv::System::showMessageBox("No Ads To Display", "Please Try After Sometime");
    zv::FileUtils::getInstance()->writeStringToFile("hello", "note.txt");
    zv::Sprite::create("no_such_picture.png");
    // 0.25 s after the first 0.5 s, so the sound below must carry 0.75 while the message keeps
    // 0.5.
    host_.wait(0.25);
    zv::AudioEngine::getInstance()->playEffect("tap button.mp3");
    json s = state();
    ASSERT_EQ(s["messages"].size(), 1u);
    EXPECT_EQ(s["messages"][0]["t"], 0.5);
    EXPECT_EQ(s["messages"][0]["title"], "No Ads To Display");
    ASSERT_EQ(s["files"].size(), 1u);
    EXPECT_EQ(s["files"][0]["name"], "note.txt");
    EXPECT_EQ(s["missing"], json::array({"no_such_picture.png"}));
    ASSERT_EQ(s["sounds"].size(), 1u);
    EXPECT_EQ(s["sounds"][0]["t"], 0.75);

    // A new run starts its records afresh.
    host_.stop();
    // The services were not set up again, so the empty lists show that restarting the host is
    // enough to clear the records.
    start(app);
    s = state();
    EXPECT_TRUE(s["messages"].empty());
    EXPECT_TRUE(s["files"].empty());
    EXPECT_TRUE(s["sounds"].empty());
}

// A long run plays, writes and shows far more than a dump can carry: the
// sounds, messages and files lists keep a fixed window of the most recent, and
// the dump counts what was let go, so memory and dump size stay flat.
TEST_F(HeadlessHostTest, TheDumpsListsKeepAWindowAndCountWhatWasDropped) {
    RecordingApplication app;
    start(app);
    json s = state();
    const size_t window = s["dropped"]["window"].get<size_t>();
    ASSERT_GT(window, 0u);
    EXPECT_EQ(s["dropped"]["sounds"], 0);
    const size_t extra = 37;
    for (size_t i = 0; i < window + extra; ++i) {
        zv::AudioEngine::getInstance()->playEffect("e" + std::to_string(i) + ".mp3");
        zv::System::showMessageBox("m", std::to_string(i));
        zv::FileUtils::getInstance()->recordWrittenFile("f" + std::to_string(i) + ".png");
    }
    s = state();
    for (const char* list : {"sounds", "messages", "files"}) {
        SCOPED_TRACE(list);
        EXPECT_EQ(s[list].size(), window);
        EXPECT_EQ(s["dropped"][list], extra);
    }
    // The window holds the most recent ones, in order.
    EXPECT_EQ(s["sounds"].back()["file"], "e" + std::to_string(window + extra - 1) + ".mp3");
    EXPECT_EQ(s["sounds"][0]["file"], "e" + std::to_string(extra) + ".mp3");
    EXPECT_EQ(s["messages"][0]["text"], std::to_string(extra));
    EXPECT_EQ(s["files"][0]["name"], "f" + std::to_string(extra) + ".png");
}

// What the game does inside a frame (a timed call, an action's end) is stamped
// with that frame's time, the time the dump gives after it: a call due at 0.5 s
// plays its sound at 0.5 s, not one frame before.
TEST_F(HeadlessHostTest, RecordsMadeInsideAFrameCarryThatFramesTime) {
    RecordingApplication app;
    start(app);
    zv::Node* layer = zv::Director::getInstance()->getRunningScene();
    ASSERT_NE(layer, nullptr);
    // Due at frame 30 of 60 per second. A host that moved its clock after the update instead of
    // before it would stamp this sound with frame 29, about 0.4833.
    layer->scheduleOnce([](float) { zv::AudioEngine::getInstance()->playEffect("timer.mp3"); }, 0.5f, "sound");
    // The delay ends at 1.0 s and the call follows within the same frame, so the sound, the
    // message and the file must all carry 1.0.
    layer->runAction(zv::Sequence::create(
        zv::DelayTime::create(1.0f), zv::CallFunc::create([] {
            zv::AudioEngine::getInstance()->playEffect("action.mp3");
            zv::System::showMessageBox("Done", "after a second");
            zv::FileUtils::getInstance()->writeStringToFile("x", "made.txt");
        })));
    host_.wait(1.5);
    json s = state();
    ASSERT_EQ(s["sounds"].size(), 2u);
    // Exact comparison works because 0.5 and 1 print and parse back without loss.
    EXPECT_EQ(s["sounds"][0]["t"], 0.5);
    EXPECT_EQ(s["sounds"][1]["t"], 1.0);
    ASSERT_EQ(s["messages"].size(), 1u);
    EXPECT_EQ(s["messages"][0]["t"], 1.0);
    ASSERT_EQ(s["files"].size(), 1u);
    EXPECT_EQ(s["files"][0]["t"], 1.0);
}

TEST_F(HeadlessHostTest, ShotsNeedDrawingAndSaveTheDeviceSizedScreen) {
    RecordingApplication app;
    start(app);
    std::string error;
    // start() leaves drawing off by default, so there is no picture to save: the call must fail
    // and give a reason.
    EXPECT_FALSE(host_.shot(dir_ / "none.png", error));
    EXPECT_FALSE(error.empty());
    host_.stop();

    zv::ShowcaseApplication showcase;
    start(showcase, 720, 1280, true);
    ASSERT_TRUE(host_.isDrawing());
    host_.wait(0.2);
    long long frames = host_.frames();
    ASSERT_TRUE(host_.shot(dir_ / "shot.png", error)) << error;
    EXPECT_EQ(host_.frames(), frames);  // a picture does not move the clock
    zv::Image image;
    ASSERT_TRUE(image.initWithImageFile(dir_ / "shot.png"));
    // The picture has the device's 720 x 1280 pixels, not the 640-wide design size the scene is
    // laid out in.
    EXPECT_EQ(image.getWidth(), 720);
    EXPECT_EQ(image.getHeight(), 1280);
    // Missing folders are made; a path through a file cannot be.
    EXPECT_TRUE(host_.shot(dir_ / "new/sub/folder/x.png", error)) << error;
    // A plain file where the path needs a folder, so the folder cannot be created.
    zvtest::writeFile(dir_ / "file.txt", "not a folder");
    std::string blocked = dir_ / "file.txt/x.png";
    EXPECT_FALSE(host_.shot(blocked, error));
    // The string may still hold text from an earlier call, so the check looks for this very path
    // and not just for a message.
    EXPECT_NE(error.find(blocked), std::string::npos) << error;
}

TEST_F(HeadlessHostTest, ScriptStoreLinesWriteTypedValues) {
    RecordingApplication app;
    start(app);
    // One line for each of the four types. The dump must give back a boolean, a negative integer,
    // a fraction that binary holds exactly and a string with its inner space.
    ASSERT_EQ(host_.runScript("store a bool true\nstore b int -3\nstore c float 0.25\nstore d string two words\n"), 0);
    json store = state()["store"];
    EXPECT_EQ(store["a"], true);
    EXPECT_EQ(store["b"], -3);
    EXPECT_EQ(store["c"], 0.25);
    EXPECT_EQ(store["d"], "two words");
}

// Idle frames are not drawn, but a capture the game asks for is served by the
// very frame that would have drawn it, with the same picture.
TEST_F(HeadlessHostTest, CapturesCompleteInTheSameFrameWhetherOrNotEveryFrameIsDrawn) {
    // Both arrays are indexed by mode: 0 draws frames only when needed, 1 draws every one.
    std::string pictures[2];
    long long doneAt[2] = {-1, -1};
    for (int mode = 0; mode < 2; ++mode) {
        zv::ShowcaseApplication app;
        // Built by hand because the fixture's start() has no parameter for drawEveryFrame.
        zv::HeadlessHost::Config config;
        config.drawEveryFrame = mode == 1;
        std::string error;
        ASSERT_TRUE(host_.start(app, config, error)) << error;
        host_.wait(0.3);
        std::string name = "capture" + std::to_string(mode) + ".png";
        bool succeeded = false;
        // The callback runs later, inside advance(), and writes to locals of this iteration by
        // reference, so the capture must complete before the iteration ends. The frame number is
        // taken inside the callback to record when it was served.
        zv::captureScreen([&, mode](bool ok, const std::string&) {
            succeeded = ok;
            doneAt[mode] = host_.frames();
        }, name);
        host_.advance(2);
        EXPECT_TRUE(succeeded);
        pictures[mode] = zvtest::readFile(zv::FileUtils::getInstance()->getWritablePath() + name);
        host_.stop();
    }
    // Both would also match at their initial -1, but the check of succeeded in the loop rules that
    // out.
    EXPECT_EQ(doneAt[0], doneAt[1]);
    // Two empty strings would compare equal, so the files must first prove to have content.
    ASSERT_GT(pictures[0].size(), 100u);
    // A plain comparison in EXPECT_TRUE keeps the bytes of the pictures out of the failure
    // message.
    EXPECT_TRUE(pictures[0] == pictures[1]) << "the captures differ";
}

// Script fingers: each goes down and up on its own; a move carries every
// finger that is down, in the order they went down, so "the last touch of an
// event" is the finger that went down last.
TEST_F(HeadlessHostTest, SeveralFingersMakeOneMoveEvent) {
    RecordingApplication app;
    start(app);
    std::vector<std::string> events;
    auto* listener = zv::EventListenerTouchAllAtOnce::create();
    // Builds one callback per phase. Each appends the phase and the touch ids in the order they
    // were delivered, for example "moved 0 4".
    auto record = [&events](const char* phase) {
        return [&events, phase](const std::vector<zv::Touch*>& touches, zv::Event*) {
            std::string e = phase;
            for (zv::Touch* t : touches) e += " " + std::to_string(t->getId());
            events.push_back(e);
        };
    };
    listener->onTouchesBegan = record("began");
    listener->onTouchesMoved = record("moved");
    listener->onTouchesEnded = record("ended");
    zv::Director::getInstance()->getEventDispatcher()->addEventListenerWithFixedPriority(listener, 1);

    // A line without a finger number means finger 0. Moving finger 4 reports "moved 0 4" because
    // finger 0 is still down; once 4 is up, the next move reports just "moved 0". Finger 3 never
    // went down, so the seven lines make six events.
    zv::ScriptRunner runner(std::make_unique<zv::TextScriptSource>(
        "down 100 100\ndown 300 300 4\nmove 310 320 4\nup 310 320 4\nmove 120 100\nup 120 100\nmove 1 1 3\n"));
    std::string error;
    ASSERT_EQ(host_.runScript(runner, &error), 0) << error;
    const std::vector<std::string> expected = {"began 0", "began 4", "moved 0 4", "ended 4",
                                               "moved 0", "ended 0"};
    EXPECT_EQ(events, expected);  // the move of a finger that is not down is no touch
    // The callbacks refer to the local events vector, so the listener has to go before the test
    // returns.
    zv::Director::getInstance()->getEventDispatcher()->removeEventListener(listener);
}

// The end of a run the process ends after: the engine is down as after stop(),
// and a host started next in the same process still draws and shoots.
TEST_F(HeadlessHostTest, StoppingBeforeTheExitLeavesTheNextHostAbleToDraw) {
    RecordingApplication app;
    start(app, 640, 1136, true);
    ASSERT_TRUE(host_.isDrawing());
    host_.advance(2);
    host_.stopBeforeExit();
    EXPECT_FALSE(host_.isStarted());
    EXPECT_FALSE(host_.isDrawing());
    EXPECT_EQ(zv::Director::getInstance()->getRunningScene(), nullptr);

    RecordingApplication again;
    start(again, 320, 480, true);
    ASSERT_TRUE(host_.isDrawing());
    host_.advance(1);
    const std::string shot = dir_ / "after.png";
    std::string error;
    ASSERT_TRUE(host_.shot(shot, error)) << error;
    int w = 0, h = 0;
    ASSERT_TRUE(zv::Image::readSize(shot, w, h));
    EXPECT_EQ(w, 320);
    EXPECT_EQ(h, 480);
    EXPECT_EQ(again.calls.front(), "launch");
}
