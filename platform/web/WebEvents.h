#pragma once
// The host the page's events (touches, back, visibility, script calls) go to.

namespace zv {
class WebHost;
namespace web {
void attachHost(WebHost* host);
}  // namespace web
}  // namespace zv
