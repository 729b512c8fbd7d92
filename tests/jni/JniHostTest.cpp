// The JNI host against a real JVM in this process: the game's host calls reach
// the Java stand-in of the host activity (by name and signature, looked up at
// each call), and the Java side's calls into the native callbacks reach the
// game on its main thread.

#include <dlfcn.h>
#include <gtest/gtest.h>
#include <jni.h>

#include <string>
#include <thread>

#include "engine/base/Clock.h"
#include "engine/director/Director.h"
#include "engine/scene/Scene.h"
#include "engine/services/AudioEngine.h"
#include "engine/services/Store.h"
#include "engine/services/System.h"
#include "game/ads/AdNetwork.h"
#include "game/core/Globals.h"
#include "game/core/StoreKeys.h"
#include "game/core/gate/ParentalGate.h"
#include "game/host/CommanBridge.h"
#include "game/host/HostActivity.h"
#include "game/host/HostSettings.h"
#include "game/host/jni/JniHost.h"

namespace {

// Filled in by JvmEnvironment before the first test. It is kept apart from the pointer JniHost
// holds, so the Java record stays readable while JniHost has no VM.
JavaVM* g_vm = nullptr;

// One VM for the whole program (a process can create only one).
class JvmEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        // A named variable because the option only points at its characters, which must stay valid
        // until the VM has been created.
        std::string classPath = std::string("-Djava.class.path=") + ZV_JAVA_CLASSES;
        // -Xrs makes the VM use fewer operating system signals, and -Xcheck:jni makes it check the
        // arguments and state of JNI calls, so misuse by the host or by these helpers is reported.
        JavaVMOption options[] = {{const_cast<char*>(classPath.c_str()), nullptr},
                                  {const_cast<char*>("-Xrs"), nullptr},
                                  {const_cast<char*>("-Xcheck:jni"), nullptr}};
        JavaVMInitArgs args{};
        args.version = JNI_VERSION_1_8;
        args.nOptions = sizeof(options) / sizeof(options[0]);
        args.options = options;
        // An option the VM does not know makes the creation fail instead of being dropped in
        // silence.
        args.ignoreUnrecognized = JNI_FALSE;
        JNIEnv* env = nullptr;
        ASSERT_EQ(JNI_CreateJavaVM(&g_vm, reinterpret_cast<void**>(&env), &args), JNI_OK);
        // JniHost gets the VM first; the class loader and the native callbacks are then set up
        // through the env of this thread, which creating the VM has attached. Without the natives,
        // the Java side could not call back through registered functions.
        JniHost::setJavaVM(g_vm);
        ASSERT_TRUE(JniHost::cacheClassLoader(env));
        ASSERT_TRUE(JniHost::registerHostNatives(env));
    }
};

// The variable exists so that the registration runs before main. GoogleTest takes ownership of the
// environment and deletes it.
const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new JvmEnvironment);

// Gives the env of the calling thread, or null when that thread is not attached to the VM. The
// helpers below therefore belong on the test thread, not on a bare worker thread.
JNIEnv* env() {
    void* e = nullptr;
    g_vm->GetEnv(&e, JNI_VERSION_1_6);
    return static_cast<JNIEnv*>(e);
}

// Returns a new local reference. The test thread never returns into Java, which would free such
// references, so each helper deletes the class when done.
jclass activity() { return env()->FindClass(AppActivityClassName); }

// The Java stand-in's record of calls since the last look, joined by '|'.
std::string takeCalls() {
    jclass cls = activity();
    jmethodID m = env()->GetStaticMethodID(cls, "takeCalls", "()Ljava/lang/String;");
    auto s = static_cast<jstring>(env()->CallStaticObjectMethod(cls, m));
    // Checked before the string is used, since most JNI calls are not allowed while an exception
    // is pending.
    EXPECT_FALSE(env()->ExceptionCheck());
    const char* chars = env()->GetStringUTFChars(s, nullptr);
    // Copied before the release, after which the characters are no longer valid.
    std::string out(chars);
    env()->ReleaseStringUTFChars(s, chars);
    env()->DeleteLocalRef(s);
    env()->DeleteLocalRef(cls);
    return out;
}

// The field must be a static boolean, which is what the signature "Z" asks for. It keeps its value
// until it is set again, also across tests.
void setJavaFlag(const char* field, bool value) {
    jclass cls = activity();
    jfieldID f = env()->GetStaticFieldID(cls, field, "Z");
    env()->SetStaticBooleanField(cls, f, value ? JNI_TRUE : JNI_FALSE);
    EXPECT_FALSE(env()->ExceptionCheck());
    env()->DeleteLocalRef(cls);
}

void setJavaString(const char* field, const char* value) {
    jclass cls = activity();
    jfieldID f = env()->GetStaticFieldID(cls, field, "Ljava/lang/String;");
    // A null value stores a Java null, which is a different answer from an empty string.
    jstring text = value ? env()->NewStringUTF(value) : nullptr;
    env()->SetStaticObjectField(cls, f, text);
    EXPECT_FALSE(env()->ExceptionCheck());
    if (text) env()->DeleteLocalRef(text);
    env()->DeleteLocalRef(cls);
}

std::string callJavaString(const char* method) {
    jclass cls = activity();
    jmethodID m = env()->GetStaticMethodID(cls, method, "()Ljava/lang/String;");
    auto s = static_cast<jstring>(env()->CallStaticObjectMethod(cls, m));
    EXPECT_FALSE(env()->ExceptionCheck());
    const char* chars = env()->GetStringUTFChars(s, nullptr);
    std::string out(chars);
    env()->ReleaseStringUTFChars(s, chars);
    env()->DeleteLocalRef(cls);
    return out;
}

// Runs the static method on the calling thread. Whatever it asks of the game shows only after a
// later frame().
void callJavaVoid(const char* method) {
    jclass cls = activity();
    jmethodID m = env()->GetStaticMethodID(cls, method, "()V");
    env()->CallStaticVoidMethod(cls, m);
    EXPECT_FALSE(env()->ExceptionCheck());
    env()->DeleteLocalRef(cls);
}

// Gives each test a fresh game with JniHost installed. The VM and the static fields of the Java
// class live for the whole program, so the fixture has to reset what it relies on there too.
class Jni : public ::testing::Test {
protected:
    void SetUp() override {
        resetGlobalsToInitialValues();
        // The height of 1136 is the divisor in the banner scale checked below.
        CurscreenSize = zv::Size(640, 1136);
        zv::Director::getInstance()->reset();
        zv::Store::destroyInstance();
        zv::Store::getInstance()->openInMemory();
        zv::System::reset();
        // A fixed date keeps the results independent of the day the tests run.
        zv::Clock::setFixedDate(2024, 3, 5);
        zv::Director::getInstance()->runWithScene(zv::Scene::create());
        Host::install(std::make_unique<JniHost>());
        Host::clearRecords();
        // What reaches Java is tested here; the gate in front of it in menus.ParentalGate*.
        ParentalGate::reset();
        ParentalGate::setEnabled(false);
        setJavaFlag("connected", true);
        setJavaFlag("fullAds", true);
        setJavaFlag("throwOnApplovinFull", false);
        // Throws away calls recorded so far, so a test sees only its own.
        takeCalls();
    }
    void TearDown() override {
        // SetUp switched the gate off for these tests; other code in the process should find it
        // on.
        ParentalGate::setEnabled(true);
        AdNetwork::destroyInstance();
        Host::install(nullptr);
        zv::Director::getInstance()->reset();
        zv::Store::destroyInstance();
        zv::Clock::clearFixedDate();
    }
    // One step of the main loop. Callbacks from Java wait for it, so tests call it between a
    // callback and the check of its effect.
    void frame() { zv::Director::getInstance()->mainLoop(1.f / 60.f); }
};

TEST_F(Jni, GameCallsReachTheHostActivity) {
    auto* bridge = CommanBridge::getInstance();
    bridge->showExitDialog();
    bridge->openShareSheet("/data/user/0/shared/Saved_Image.png");
    EXPECT_TRUE(bridge->isInternetConnected());
    // The second question must give the new answer, so Java is asked each time; the record below
    // accordingly holds isConnected twice.
    setJavaFlag("connected", false);
    EXPECT_FALSE(bridge->isInternetConnected());
    Host::startAppBannerLoad();
    Host::appLovinBannerUnLoad();
    EXPECT_TRUE(Host::showStartAppFullAd());
    EXPECT_EQ(takeCalls(),
              "showExitPop|sharePhoto:/data/user/0/shared/Saved_Image.png|isConnected|isConnected|"
              "startAppBannerLoad|appLovinBannerUnLoad|showStartAppFullAd");
}

// The writable folder (store, pictures, the treat gallery) is the one the
// activity names; an answer that is no absolute folder is not used.
TEST_F(Jni, TheFilesFolderComesFromTheActivity) {
    // Only the first answer is usable. The others are a relative path, a path with "..", an empty
    // string and null, and each must come back as an empty string without leaving an exception.
    const struct {
        const char* answer;
        const char* used;
    } cases[] = {
        {"/data/user/0/app/files", "/data/user/0/app/files"},
        {"files", ""},
        {"/data/../etc/", ""},
        {"", ""},
        {nullptr, ""},
    };
    for (const auto& c : cases) {
        setJavaString("filesFolder", c.answer);
        EXPECT_EQ(JniHost::filesFolder(), c.used) << (c.answer ? c.answer : "null");
        EXPECT_FALSE(env()->ExceptionCheck());
    }
    // SetUp does not reset this field, so a usable value is put back for the tests that follow.
    setJavaString("filesFolder", "/data/user/0/app/files");
    takeCalls();
}

TEST_F(Jni, EveryAdRequestTellsTheJavaSideItIsForAChild) {
    // The result is dropped on purpose: it clears what was recorded before, so the 6 below counts
    // just the requests made here.
    callJavaString("takeAdFlags");
    Host::startAppBannerLoad();
    Host::appLovinBannerLoad();
    Host::showStartAppFullAd();
    Host::showApplovinFullAd();
    Host::showStartAppRewardAd();
    Host::showApplovinRewardAd();  // missing on the Java side: the flags still went first
    Host::startAppBannerUnLoad();  // not a request
    Host::isConnected();
    // Built from the settings and then also compared with fixed text, so both a flag that does not
    // reach Java and a changed setting make the test fail.
    const std::string expected = std::string("6:childDirected=") + (host_settings::kAdChildDirected ? "true" : "false") +
                                 ",maxAdContentRating=" + host_settings::kAdMaxContentRating +
                                 ",noAdvertisingId=" + (host_settings::kAdNoAdvertisingId ? "true" : "false");
    EXPECT_EQ(callJavaString("takeAdFlags"), expected);
    EXPECT_EQ(expected, "6:childDirected=true,maxAdContentRating=G,noAdvertisingId=true")
        << "config/host.ini ships child-directed";
    // The host record carries the same flags with every request.
    for (const HostRecord& r : Host::records()) {
        // A request is known by its name: it starts with "show" or contains "BannerLoad". In
        // startAppBannerUnLoad the "Un" stands between the two words, so it does not match.
        const bool request = r.call.rfind("show", 0) == 0 || r.call.find("BannerLoad") != std::string::npos;
        if (!request) continue;
        EXPECT_EQ(r.args, adRequestFlagArgs()) << r.call;
    }
}

TEST_F(Jni, MissingMethodsAndOtherSignaturesAreSilentNoOps) {
    struct Case {
        const char* what;
        // A plain function pointer is enough because the lambdas capture nothing. Those around
        // void calls return false just to fit the type.
        bool (*call)();
        bool answer;
        const char* javaSaw;
    };
    // For a method that is missing or has another signature Java records nothing. The one that
    // throws is entered and recorded first, and the caller still gets false.
    const Case cases[] = {
        {"()V wanted, (I)V offered", [] { Host::showLoadingBar(); return false; }, false, ""},
        {"missing void method", [] { Host::showNetworkErrorMessage(); return false; }, false, ""},
        {"missing boolean method", [] { return Host::showApplovinRewardAd(); }, false, ""},
        {"method that throws", [] { return Host::showApplovinFullAd(); }, false, "showApplovinFullAd"},
        {"present boolean method", [] { return Host::showStartAppRewardAd(); }, true, "showStartAppRewardAd"},
    };
    setJavaFlag("throwOnApplovinFull", true);
    for (const Case& c : cases) {
        EXPECT_EQ(c.call(), c.answer) << c.what;
        // Has to come before takeCalls, whose own JNI calls need a thread without a pending
        // exception.
        EXPECT_FALSE(env()->ExceptionCheck()) << c.what << ": the Java exception must be cleared";
        EXPECT_EQ(takeCalls(), c.javaSaw) << c.what;
    }
    // A generic call to a name the class does not have at all.
    EXPECT_FALSE(JniHost::callStaticBool("noSuchMethod"));
    JniHost::callStaticVoidString("noSuchMethod", "x");
    EXPECT_FALSE(env()->ExceptionCheck());
}

TEST_F(Jni, WithoutAVmEveryCallIsANoOp) {
    JniHost::setJavaVM(nullptr);
    EXPECT_FALSE(Host::isConnected());
    Host::showExitPop();
    // Put back before the checks so that later tests have a VM again. The empty record then shows
    // that neither call got through, and the last line that calls work once more.
    JniHost::setJavaVM(g_vm);
    EXPECT_EQ(takeCalls(), "");
    EXPECT_TRUE(Host::isConnected());
}

TEST_F(Jni, ACallFromANativeThreadAttachesIt) {
    bool answer = false;
    // The VM does not know this thread, so JniHost has to attach it before it can call Java. The
    // answer is read only after join, so the two threads do not race for it.
    std::thread worker([&] { answer = JniHost::callStaticBool("isConnected"); });
    worker.join();
    EXPECT_TRUE(answer);
    EXPECT_EQ(takeCalls(), "isConnected");
}

TEST_F(Jni, CallbacksFromAJavaThreadRunOnTheGamesMainThread) {
    // Set by hand so that the share callback has something to clear.
    isShareRunning = true;
    AdNetwork::getInstance()->showRewardAd();  // AdMob has none; AppLovin is missing; StartApp starts
    EXPECT_TRUE(AdNetwork::getInstance()->rewardShowing);
    EXPECT_EQ(AdNetwork::getInstance()->rewardResult, 0);

    // A single frame follows, so all three callbacks must be queued by the time this returns.
    // Until that frame the game's state has to stay as it was.
    callJavaVoid("callbacksFromAnotherThread");  // share done, reward, banner of 89 px
    EXPECT_TRUE(isShareRunning) << "nothing runs before the next frame";
    EXPECT_EQ(AdNetwork::getInstance()->rewardResult, 0);
    frame();
    EXPECT_FALSE(isShareRunning);
    EXPECT_EQ(AdNetwork::getInstance()->rewardResult, 1);
    EXPECT_FALSE(AdNetwork::getInstance()->rewardShowing);
    // The banner height becomes a share of the screen height: 1 - 89/1136 is about 0.922.
    EXPECT_FLOAT_EQ(zv::Store::getInstance()->getFloatForKey(Keys::AdScaleRatio), 1.f - 89.f / 1136.f);
}

TEST_F(Jni, VolumeCallbacksFromJava) {
    auto* audio = zv::AudioEngine::getInstance();
    // Set before the callbacks, so that volumeOn finds the music switched on.
    isMusicOn = true;
    callJavaVoid("volumeOff");
    frame();
    EXPECT_FLOAT_EQ(audio->getBackgroundMusicVolume(), 0.f);
    EXPECT_FLOAT_EQ(audio->getEffectsVolume(), 0.f);
    callJavaVoid("volumeOn");
    frame();
    // Switching on does not set both to full: music goes to 1 and effects to 0.6.
    EXPECT_FLOAT_EQ(audio->getBackgroundMusicVolume(), 1.f);
    EXPECT_FLOAT_EQ(audio->getEffectsVolume(), 0.6f);
}

TEST_F(Jni, HostReadsTheSettings) {
    EXPECT_EQ(callJavaString("settingsSeenByHost"), std::string("86:") + host_settings::kStartAppId);
    // Despite its name, initScaleVal hands back the AppLovin SDK key from the settings.
    EXPECT_EQ(callJavaString("initScaleVal"), host_settings::kAppLovinSdkKey);
}

TEST_F(Jni, CallbacksAreExportedUnderTheActivitysJniNames) {
    // The VM can find a native method by its exported name, Java_ plus the class and the method,
    // without registration. Renaming one of these functions would break that lookup even though
    // the other tests, which register the natives, might still pass.
    for (const char* name : {"rewardAdSuccessCallback", "rewardAdFailedCallback", "failedToLoadBanner",
                             "resetviewscale", "resetviewscale1", "initScaleVal", "initStartApp", "volumeOff",
                             "volumeOn", "saveShareCallback"}) {
        // For volumeOn this gives Java_com_example_zuvirazov_AppActivity_volumeOn, with the
        // package separators written as underscores. dlsym looks through the program and its
        // loaded libraries and sees only exported symbols.
        std::string symbol = std::string("Java_") + AppActivityClassName10 + "_" + name;
        EXPECT_NE(dlsym(RTLD_DEFAULT, symbol.c_str()), nullptr) << symbol;
    }
    EXPECT_STREQ(AppActivityClassName10, "com_example_zuvirazov_AppActivity");
}

}  // namespace
