#pragma once
#include <string>

namespace zv {

// Hands a URL to the desktop's opener (xdg-open) as a single argument: no shell
// ever sees it, so no character in it can run a command. Returns false when the
// opener could not be started. The URL must already have passed
// System::isAllowedURL.
bool openURLWithSystemOpener(const std::string& url, const std::string& opener = "xdg-open");

}  // namespace zv
