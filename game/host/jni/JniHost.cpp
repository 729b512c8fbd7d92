/*
 * Carries host calls from the game to static methods of the Java activity, and the activity's
 * native callbacks back to HostCallbacks. An outgoing call gets an environment for the current
 * thread, looks up class and method afresh, makes the call and clears a Java exception, so a
 * failure reaches the game as a plain default value. The VM pointer has to be set before calls can
 * get through, and the class loader should be cached early for threads on which FindClass does not
 * see the app's classes.
 */
#include "game/host/jni/JniHost.h"

#include <atomic>

#include "engine/base/Log.h"
#include "game/core/Globals.h"
#include "game/host/HostCallbacks.h"
#include "game/host/HostSettings.h"

namespace {

// Atomic because the thread that sets it need not be the one that makes host calls.
std::atomic<JavaVM*> g_vm{nullptr};
// A global reference is needed because a local one ends when the native call that made it returns,
// and is not valid on other threads.
jobject g_loader = nullptr;          // global ref to the activity's ClassLoader
jmethodID g_loadClass = nullptr;     // ClassLoader.loadClass(String)

// Returns whether an exception was pending. Most JNI functions must not be called while one is, so
// the failure paths here come through this before going on.
bool clearException(JNIEnv* env) {
    if (env->ExceptionCheck()) {
        env->ExceptionClear();
        return true;
    }
    return false;
}

// A thread this layer attached is detached again when it ends (the VM waits
// for attached threads when it shuts down).
struct ThreadDetacher {
    // Stays null on threads the VM already knew. Those belong to Java or to other code and must
    // not be detached from here.
    JavaVM* vm = nullptr;
    ~ThreadDetacher() {
        if (vm) vm->DetachCurrentThread();
    }
};
// One for each thread; its destructor runs as the thread ends.
thread_local ThreadDetacher t_detacher;

// The calling thread's environment, attaching it when the VM does not know it.
JNIEnv* currentEnv() {
    JavaVM* vm = g_vm.load();
    if (!vm) return nullptr;
    void* env = nullptr;
    // Asked first, so that a thread already attached is used as it is and not marked for
    // detaching.
    jint rc = vm->GetEnv(&env, JNI_VERSION_1_6);
    if (rc == JNI_OK) return static_cast<JNIEnv*>(env);
    if (rc == JNI_EDETACHED) {
        JNIEnv* attached = nullptr;
        if (vm->AttachCurrentThread(reinterpret_cast<void**>(&attached), nullptr) == JNI_OK) {
            // Setting this arms the detacher. Later calls on the thread find it attached through
            // GetEnv, so the attaching is done once.
            t_detacher.vm = vm;
            return attached;
        }
    }
    return nullptr;
}

// A local reference to the activity class, or null (exception cleared).
jclass findActivityClass(JNIEnv* env) {
    // On a thread attached from native code, FindClass searches the system class loader, which
    // does not know the app's classes. The cached loader of the activity is the second try; it
    // takes the other form of the class name.
    jclass cls = env->FindClass(AppActivityClassName);
    if (cls) return cls;
    // The failed lookup left an exception pending, which would spoil the calls below.
    clearException(env);
    if (!g_loader || !g_loadClass) return nullptr;
    jstring name = env->NewStringUTF(AppActivityClassName1);
    if (!name) {
        clearException(env);
        return nullptr;
    }
    jobject found = env->CallObjectMethod(g_loader, g_loadClass, name);
    env->DeleteLocalRef(name);
    // After an exception the returned object means nothing, so it is not used.
    if (clearException(env)) return nullptr;
    return static_cast<jclass>(found);
}

// The class and the static method, looked up for this call only.
struct StaticMethod {
    JNIEnv* env = nullptr;
    jclass cls = nullptr;
    jmethodID id = nullptr;

    // Stops at the first step that fails and leaves `id` null. As `id` is set last, testing it
    // covers environment, class and method together.
    StaticMethod(const char* name, const char* signature) {
        env = currentEnv();
        if (!env) return;
        cls = findActivityClass(env);
        if (!cls) return;
        id = env->GetStaticMethodID(cls, name, signature);
        if (!id) clearException(env);
    }
    ~StaticMethod() {
        // On a thread that stays in native code local references are not freed between calls, so
        // repeated host calls would fill the reference table without this.
        if (env && cls) env->DeleteLocalRef(cls);
    }
    // A copy would delete the same local reference twice.
    StaticMethod(const StaticMethod&) = delete;
    StaticMethod& operator=(const StaticMethod&) = delete;
    explicit operator bool() const { return id != nullptr; }
};

}  // namespace

void JniHost::setJavaVM(JavaVM* vm) { g_vm.store(vm); }

JavaVM* JniHost::javaVM() { return g_vm.load(); }

// Call it on a thread where FindClass can see the activity, such as during JNI_OnLoad; there is no
// fallback at this point. True means the loader is stored and findActivityClass() can use it from
// other threads.
bool JniHost::cacheClassLoader(JNIEnv* env) {
    if (!env) return false;
    jclass cls = env->FindClass(AppActivityClassName);
    if (!cls) {
        clearException(env);
        return false;
    }
    jclass classClass = env->FindClass("java/lang/Class");
    jclass loaderClass = env->FindClass("java/lang/ClassLoader");
    bool ok = false;
    if (classClass && loaderClass) {
        jmethodID getLoader = env->GetMethodID(classClass, "getClassLoader", "()Ljava/lang/ClassLoader;");
        // Skipped if the first lookup failed, as its exception is still pending; the loader is
        // then fetched only when both method ids are there.
        jmethodID loadClass = getLoader ? env->GetMethodID(loaderClass, "loadClass",
                                                           "(Ljava/lang/String;)Ljava/lang/Class;")
                                        : nullptr;
        jobject loader = loadClass ? env->CallObjectMethod(cls, getLoader) : nullptr;
        if (loader && !env->ExceptionCheck()) {
            // A repeated call swaps the loader, and the old global reference has to be given back
            // or it would leak.
            if (g_loader) env->DeleteGlobalRef(g_loader);
            g_loader = env->NewGlobalRef(loader);
            g_loadClass = loadClass;
            ok = g_loader != nullptr;
        }
        if (loader) env->DeleteLocalRef(loader);
    }
    // Collects whatever exception the steps above left behind, so the caller gets its environment
    // back without one.
    clearException(env);
    if (classClass) env->DeleteLocalRef(classClass);
    if (loaderClass) env->DeleteLocalRef(loaderClass);
    env->DeleteLocalRef(cls);
    return ok;
}

// Afterwards the class lookup has FindClass alone, until cacheClassLoader() succeeds again.
void JniHost::releaseClassLoader(JNIEnv* env) {
    if (env && g_loader) env->DeleteGlobalRef(g_loader);
    g_loader = nullptr;
    g_loadClass = nullptr;
}

// `method` must name a static Java method without arguments that returns void. If the VM, class or
// method is not found, the call is dropped silently.
void JniHost::callStaticVoid(const char* method) {
    StaticMethod m(method, "()V");
    if (!m) return;
    m.env->CallStaticVoidMethod(m.cls, m.id);
    clearException(m.env);
}

// False can be Java's own answer, a failed lookup or an exception; the caller cannot tell them
// apart.
bool JniHost::callStaticBool(const char* method) {
    StaticMethod m(method, "()Z");
    if (!m) return false;
    jboolean answer = m.env->CallStaticBooleanMethod(m.cls, m.id);
    if (clearException(m.env)) return false;
    return answer == JNI_TRUE;
}

void JniHost::callStaticVoidString(const char* method, const std::string& arg) {
    StaticMethod m(method, "(Ljava/lang/String;)V");
    if (!m) return;
    // NewStringUTF reads modified UTF-8 up to the first null byte, so the argument has to be text
    // in that form.
    jstring text = m.env->NewStringUTF(arg.c_str());
    if (!text) {
        clearException(m.env);
        return;
    }
    m.env->CallStaticVoidMethod(m.cls, m.id, text);
    clearException(m.env);
    m.env->DeleteLocalRef(text);
}

std::string JniHost::callStaticString(const char* method) {
    StaticMethod m(method, "()Ljava/lang/String;");
    if (!m) return {};
    auto text = static_cast<jstring>(m.env->CallStaticObjectMethod(m.cls, m.id));
    // An exception and a Java null both come out as an empty string.
    if (clearException(m.env) || !text) return {};
    std::string out;
    if (const char* chars = m.env->GetStringUTFChars(text, nullptr)) {
        // Copied before the release, after which the characters are no longer valid.
        out = chars;
        m.env->ReleaseStringUTFChars(text, chars);
    }
    clearException(m.env);
    m.env->DeleteLocalRef(text);
    return out;
}

// Accepts an absolute path without a "/../" step inside and answers with an empty string
// otherwise, so callers have one case to test. "files" and "/data/a/../b" are both turned down.
std::string JniHost::filesFolder() {
    std::string folder = callStaticString("getFilesFolder");
    if (folder.empty() || folder[0] != '/' || folder.find("/../") != std::string::npos ||
        folder.find('\0') != std::string::npos)
        return {};
    return folder;
}

// The strings here and below are the names of the activity's static methods, looked up at run
// time; a renamed Java method shows up as a call that does nothing or returns false, not as a
// build error.
void JniHost::showExitPop() { callStaticVoid("showExitPop"); }
void JniHost::showLoadingBar() { callStaticVoid("showLoadingBar"); }
void JniHost::sharePhoto(const std::string& path) { callStaticVoidString("sharePhoto", path); }
bool JniHost::isConnected() { return callStaticBool("isConnected"); }
void JniHost::showNetworkErrorMessage() { callStaticVoid("showNetworkErrorMessage"); }
void JniHost::startAppBannerLoad() { callStaticVoid("startAppBannerLoad"); }
void JniHost::startAppBannerUnLoad() { callStaticVoid("startAppBannerUnLoad"); }
void JniHost::appLovinBannerLoad() { callStaticVoid("appLovinBannerLoad"); }
void JniHost::appLovinBannerUnLoad() { callStaticVoid("appLovinBannerUnLoad"); }
bool JniHost::showStartAppFullAd() { return callStaticBool("showStartAppFullAd"); }
bool JniHost::showApplovinFullAd() { return callStaticBool("showApplovinFullAd"); }
bool JniHost::showStartAppRewardAd() { return callStaticBool("showStartAppRewardAd"); }
bool JniHost::showApplovinRewardAd() { return callStaticBool("showApplovinRewardAd"); }

void JniHost::setAdRequestFlags(const AdRequestFlags& flags) {
    StaticMethod m("setAdRequestFlags", "(ZLjava/lang/String;Z)V");
    if (!m) return;
    jstring rating = m.env->NewStringUTF(flags.maxAdContentRating.c_str());
    if (!rating) {
        clearException(m.env);
        return;
    }
    // The arguments are variadic, so the compiler does not check them: their order and types must
    // follow the signature above, boolean, string, boolean.
    m.env->CallStaticVoidMethod(m.cls, m.id, static_cast<jboolean>(flags.childDirected ? JNI_TRUE : JNI_FALSE), rating,
                                static_cast<jboolean>(flags.noAdvertisingId ? JNI_TRUE : JNI_FALSE));
    clearException(m.env);
    m.env->DeleteLocalRef(rating);
}

// --- native callbacks, exported under the activity class's JNI names -------------------

#define ZV_NATIVE_VOID(name)                                                              \
    extern "C" JNIEXPORT void JNICALL ZV_HOST_JNI_EXPORT(name)(JNIEnv*, jobject) {        \
        HostCallbacks::name();                                                            \
    }

// These run on the thread Java calls them from; nothing is handed over to another thread in
// between.
ZV_NATIVE_VOID(rewardAdSuccessCallback)
ZV_NATIVE_VOID(rewardAdFailedCallback)
ZV_NATIVE_VOID(failedToLoadBanner)
ZV_NATIVE_VOID(resetviewscale1)
ZV_NATIVE_VOID(volumeOff)
ZV_NATIVE_VOID(volumeOn)
ZV_NATIVE_VOID(saveShareCallback)

#undef ZV_NATIVE_VOID

extern "C" JNIEXPORT void JNICALL ZV_HOST_JNI_EXPORT(resetviewscale)(JNIEnv*, jobject, jfloat height) {
    HostCallbacks::resetviewscale(height);
}

extern "C" JNIEXPORT jstring JNICALL ZV_HOST_JNI_EXPORT(initScaleVal)(JNIEnv* env, jobject) {
    // The new string is a local reference that passes to Java with the return. If it cannot be
    // made, Java receives null and no exception.
    jstring s = env->NewStringUTF(HostCallbacks::initScaleVal().c_str());
    if (!s) clearException(env);
    return s;
}

extern "C" JNIEXPORT jstring JNICALL ZV_HOST_JNI_EXPORT(initStartApp)(JNIEnv* env, jobject) {
    jstring s = env->NewStringUTF(HostCallbacks::initStartApp().c_str());
    if (!s) clearException(env);
    return s;
}

// Binds the callbacks to the activity class explicitly, so they do not depend on the VM finding
// the exported symbols by name. False means the class was not found or the binding failed.
bool JniHost::registerHostNatives(JNIEnv* env) {
    if (!env) return false;
    jclass cls = findActivityClass(env);
    if (!cls) return false;
    auto fn = [](auto f) { return reinterpret_cast<void*>(f); };
    // Name, signature and function must agree with the native methods declared in the Java class,
    // and a new callback needs an entry here as well as its export. The const_casts serve JNI
    // headers whose fields are plain char*.
    const JNINativeMethod methods[] = {
        {const_cast<char*>("rewardAdSuccessCallback"), const_cast<char*>("()V"),
         fn(&ZV_HOST_JNI_EXPORT(rewardAdSuccessCallback))},
        {const_cast<char*>("rewardAdFailedCallback"), const_cast<char*>("()V"),
         fn(&ZV_HOST_JNI_EXPORT(rewardAdFailedCallback))},
        {const_cast<char*>("failedToLoadBanner"), const_cast<char*>("()V"),
         fn(&ZV_HOST_JNI_EXPORT(failedToLoadBanner))},
        {const_cast<char*>("resetviewscale"), const_cast<char*>("(F)V"),
         fn(&ZV_HOST_JNI_EXPORT(resetviewscale))},
        {const_cast<char*>("resetviewscale1"), const_cast<char*>("()V"),
         fn(&ZV_HOST_JNI_EXPORT(resetviewscale1))},
        {const_cast<char*>("initScaleVal"), const_cast<char*>("()Ljava/lang/String;"),
         fn(&ZV_HOST_JNI_EXPORT(initScaleVal))},
        {const_cast<char*>("initStartApp"), const_cast<char*>("()Ljava/lang/String;"),
         fn(&ZV_HOST_JNI_EXPORT(initStartApp))},
        {const_cast<char*>("volumeOff"), const_cast<char*>("()V"), fn(&ZV_HOST_JNI_EXPORT(volumeOff))},
        {const_cast<char*>("volumeOn"), const_cast<char*>("()V"), fn(&ZV_HOST_JNI_EXPORT(volumeOn))},
        {const_cast<char*>("saveShareCallback"), const_cast<char*>("()V"),
         fn(&ZV_HOST_JNI_EXPORT(saveShareCallback))},
    };
    jint rc = env->RegisterNatives(cls, methods, sizeof(methods) / sizeof(methods[0]));
    // A method the class does not declare makes RegisterNatives raise an exception; it is cleared
    // here, and `rc` carries the failure on.
    clearException(env);
    env->DeleteLocalRef(cls);
    if (rc != JNI_OK) zv::logAt(zv::LogLevel::Warn, "host: native callbacks could not be bound to %s",
                                AppActivityClassName1);
    return rc == JNI_OK;
}
