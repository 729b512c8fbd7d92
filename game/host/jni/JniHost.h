#pragma once
// The host activity on the phone: its static Java methods, reached through JNI.
// Each call looks the class and the method up again (by name and JNI
// signature); a class or method that cannot be found makes the call a no-op
// that answers false, and any Java exception it raises is cleared.
//
// The native callbacks are exported as Java_<mangled activity class>_<name>
// (JniHost.cpp) and can also be bound explicitly with registerHostNatives.

#include <jni.h>

#include <string>

#include "game/host/HostActivity.h"

class JniHost : public HostActivity {
public:
    // The VM every call attaches to; set by JNI_OnLoad on the phone, by the test otherwise.
    static void setJavaVM(JavaVM* vm);
    static JavaVM* javaVM();
    // Remembers the class loader of the activity class, for threads the VM did not
    // start (their FindClass sees only system classes). Call from a Java thread.
    static bool cacheClassLoader(JNIEnv* env);
    // Binds the native callbacks to the activity class; false (exception cleared) on failure.
    static bool registerHostNatives(JNIEnv* env);
    // Forgets the cached loader (the VM is going away).
    static void releaseClassLoader(JNIEnv* env);

    void showExitPop() override;
    void showLoadingBar() override;
    void sharePhoto(const std::string& path) override;
    bool isConnected() override;
    void showNetworkErrorMessage() override;
    void startAppBannerLoad() override;
    void startAppBannerUnLoad() override;
    void appLovinBannerLoad() override;
    void appLovinBannerUnLoad() override;
    bool showStartAppFullAd() override;
    bool showApplovinFullAd() override;
    bool showStartAppRewardAd() override;
    bool showApplovinRewardAd() override;
    // setAdRequestFlags(ZLjava/lang/String;Z)V: child-directed, the highest
    // content rating, no advertising id; called before every ad request.
    void setAdRequestFlags(const AdRequestFlags& flags) override;

    // The activity's files folder ("getFilesFolder", its getFilesDir()), where
    // the store, the pictures and the treat gallery are kept. Empty when the
    // activity has no such method or answers anything but an absolute path.
    static std::string filesFolder();

    // The generic forms the methods above use; public for tests of missing methods.
    static void callStaticVoid(const char* method);
    static bool callStaticBool(const char* method);
    static void callStaticVoidString(const char* method, const std::string& arg);
    static std::string callStaticString(const char* method);
};
