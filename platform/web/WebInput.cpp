// The page's events into the running host. The page maps pointer positions
// to device pixels and each pointer to a finger number; mouse, pen and every
// finger of a touch screen arrive the same way.

#include <emscripten/emscripten.h>

#include <string>

#include "engine/director/GLView.h"
#include "platform/web/WebEvents.h"
#include "platform/web/WebHost.h"

namespace zv::web {

namespace {
WebHost* g_host = nullptr;
std::string g_reply;  // lives until the page's next call
}  // namespace

void attachHost(WebHost* host) {
    g_host = host;
}

}  // namespace zv::web

using zv::web::g_host;
using zv::web::g_reply;

extern "C" {

// phase: 0 down, 1 move, 2 up, 3 cancel.
EMSCRIPTEN_KEEPALIVE void zv_web_touch(int phase, int finger, float x, float y) {
    if (!g_host || !g_host->view()) return;
    zv::GLView* view = g_host->view();
    const int ids[] = {finger};
    const float xs[] = {x};
    const float ys[] = {y};
    switch (phase) {
        case 0:
            view->handleTouchesBegin(1, ids, xs, ys);
            break;
        case 1:
            view->handleTouchesMove(1, ids, xs, ys);
            break;
        case 2:
            view->handleTouchesEnd(1, ids, xs, ys);
            break;
        default:
            view->handleTouchesCancel(1, ids, xs, ys);
            break;
    }
}

EMSCRIPTEN_KEEPALIVE void zv_web_back() {
    if (g_host) g_host->browserBack();
}

EMSCRIPTEN_KEEPALIVE void zv_web_visibility(int visible) {
    if (g_host) g_host->visibilityChanged(visible != 0);
}

// Exported only by the page with automation on (platform/web/WebTarget.cmake):
// the release page has no way to run script lines.
const char* zv_web_run(const char* lines) {
    if (!g_host) {
        g_reply = R"({"ok":false,"error":"the game has not started","dumps":[]})";
    } else {
        g_reply = g_host->runNow(lines ? lines : "");
    }
    return g_reply.c_str();
}

// Frames run so far: a driver's record of when its touches landed.
EMSCRIPTEN_KEEPALIVE double zv_web_frames() {
    return g_host ? static_cast<double>(g_host->frames()) : 0.0;
}

EMSCRIPTEN_KEEPALIVE const char* zv_web_dump() {
    g_reply = g_host ? g_host->stateDump() : std::string("{}");
    return g_reply.c_str();
}

}  // extern "C"
