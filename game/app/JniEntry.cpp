// The phone library's native entry: the host activity loads the library, the
// VM calls JNI_OnLoad on the loading (Java) thread. The JNI host is installed
// and the application object created here; the engine's Android glue then
// drives it like the desktop and headless hosts do.

#include <jni.h>

#include <memory>

#include "engine/base/Log.h"
#include "engine/services/FileUtils.h"
#include "game/app/GameApplication.h"
#include "game/host/HostActivity.h"
#include "game/host/jni/JniHost.h"

namespace {
std::unique_ptr<GameApplication> g_application;
}

extern "C" JNIEXPORT jint JNI_OnLoad(JavaVM* vm, void*) {
    zv::log("zuvirazov: native library loaded");
    JniHost::setJavaVM(vm);
    void* env = nullptr;
    if (vm->GetEnv(&env, JNI_VERSION_1_6) == JNI_OK) {
        // On this thread FindClass sees the app's classes; remember their loader
        // for threads the engine starts.
        JniHost::cacheClassLoader(static_cast<JNIEnv*>(env));
    }
    Host::install(std::make_unique<JniHost>());
    // The store, the saved pictures and the treat gallery live in the app's own
    // files folder, which only the activity knows.
    const std::string files = JniHost::filesFolder();
    if (!files.empty()) zv::FileUtils::getInstance()->setWritablePath(files);
    else zv::log("zuvirazov: the host names no files folder; the default writable folder is used");
    // One application object per process: a reload replaces the old one.
    g_application.reset();
    g_application = std::make_unique<GameApplication>();
    return JNI_VERSION_1_6;
}
