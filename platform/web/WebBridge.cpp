/*
 * Passes the game's requests to C functions on the page's side, strings as C text and yes-or-no
 * answers as ints, where nonzero means yes. Two functions do more than forward: one checks the
 * address first, the other takes over a heap string.
 */
#include "platform/web/WebBridge.h"

#include <cstdlib>

extern "C" {
void zv_js_alert(const char* title, const char* text);
int zv_js_confirm(const char* title, const char* text);
int zv_js_open_url(const char* url);
int zv_js_download(const char* path);
int zv_js_online();
char* zv_js_page_script();
void zv_js_persist();
void zv_js_ended();
void zv_js_fatal(const char* text);
void zv_js_started();
void zv_js_console_dump(const char* dump);
}

namespace zv::web {

void alertBox(const std::string& title, const std::string& text) {
    zv_js_alert(title.c_str(), text.c_str());
}

bool confirmBox(const std::string& title, const std::string& text) {
    return zv_js_confirm(title.c_str(), text.c_str()) != 0;
}

bool openInNewTab(const std::string& url) {
    // Only addresses a browser opens as a page or a mail; never javascript: or data:.
    const bool allowed = url.rfind("https://", 0) == 0 || url.rfind("http://", 0) == 0 ||
                         url.rfind("mailto:", 0) == 0;
    return allowed && zv_js_open_url(url.c_str()) != 0;
}

bool offerDownload(const std::string& path) {
    return zv_js_download(path.c_str()) != 0;
}

bool isOnline() {
    return zv_js_online() != 0;
}

std::string pageScript() {
    // The buffer is this function's to free, and its text must be copied into result before that.
    // Null becomes an empty string.
    char* text = zv_js_page_script();
    if (!text) return {};
    std::string result(text);
    std::free(text);
    return result;
}

void persistData() {
    zv_js_persist();
}

void showEnded() {
    zv_js_ended();
}

void showProblem(const std::string& text) {
    zv_js_fatal(text.c_str());
}

void started() {
    zv_js_started();
}

void consoleDump(const std::string& dump) {
    zv_js_console_dump(dump.c_str());
}

}  // namespace zv::web
