/*
 * Holds one process-wide pointer to the renderer in use and routes screen captures through it. A
 * capture resolves its file name to a writable path, then goes to the current renderer or, failing
 * that, queues a failure report on the main thread.
 */
#include "engine/render/Renderer.h"

#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/director/Scheduler.h"
#include "engine/render/AssetAccess.h"

namespace zv {

namespace {
Renderer*& currentRenderer() {
    static Renderer* r = nullptr;
    return r;
}
}  // namespace

Renderer::Renderer() = default;

Renderer::~Renderer() {
    // Destroying a renderer that has already been replaced leaves the newer one current.
    if (currentRenderer() == this) currentRenderer() = nullptr;
}

Renderer* Renderer::current() { return currentRenderer(); }

// The GL renderer makes itself current once its context works.
void setCurrentRenderer(Renderer* renderer) { currentRenderer() = renderer; }

void captureScreen(const CaptureCallback& callback, const std::string& filename) {
    const std::string path = assets::writablePathFor(filename);
    Renderer* r = Renderer::current();
    if (path.empty() || !r) {
        ZV_LOG_WARN("captureScreen: cannot capture into \"%s\"%s", filename.c_str(),
                    r ? "" : " (no renderer)");
        // Reported on the next frame, as a capture would be.
        if (callback) {
            CaptureCallback cb = callback;
            Director::getInstance()->getScheduler()->runOnMainThread(
                [cb, path]() { cb(false, path); });
        }
        return;
    }
    // The lambda holds copies because the request can finish after the caller's references have
    // gone.
    r->requestCapture(path, [callback, filename](bool ok, const std::string& fullPath) {
        if (ok) assets::recordWritten(filename);
        if (callback) callback(ok, fullPath);
    });
}

}  // namespace zv
