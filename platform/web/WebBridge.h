#pragma once
// The page's side of the browser host, reached from C++: dialogs, new tabs,
// downloads, the online state and the page's script. Implemented in
// zv_web_library.js; every call returns at once except the two dialogs.

#include <string>

namespace zv::web {

void alertBox(const std::string& title, const std::string& text);
bool confirmBox(const std::string& title, const std::string& text);
// Opens an http(s) or mailto address in a new tab; false for anything else.
bool openInNewTab(const std::string& url);
// Offers the file of the in-browser file system as a download under its own name.
bool offerDownload(const std::string& path);
bool isOnline();
// The script lines the page was opened with (`?script=`), or "".
std::string pageScript();
// Writes the writable folder to the browser's storage now (asynchronous).
void persistData();
// The game asked to end: the page says so.
void showEnded();
// The game cannot run: the page shows why.
void showProblem(const std::string& text);
// The first frame is on the canvas.
void started();
// One line "zuvirazov-dump {...}" on the browser's console.
void consoleDump(const std::string& dump);

}  // namespace zv::web
