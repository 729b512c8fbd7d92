#include <deque>
#include <mutex>

#include "engine/director/Director.h"
#include "engine/services/FileUtils.h"
#include "engine/services/System.h"
#include "game/host/HostActivity.h"

namespace {

struct HostState {
    std::mutex mutex;  // records may be written from a host thread
    std::unique_ptr<HostActivity> host;
    std::deque<HostRecord> records;
    unsigned long long dropped = 0;
};

HostState& state() {
    static HostState* s = new HostState();  // lives for the process
    return *s;
}

double now() { return zv::Director::getInstance()->getTotalTime(); }

// A question is recorded once it is answered, with its answer.
bool recordAnswer(const char* call, bool answer) {
    Host::record(call, {}, answer ? "true" : "false");
    return answer;
}

}  // namespace

void Host::install(std::unique_ptr<HostActivity> host) { state().host = std::move(host); }

HostActivity* Host::installed() { return state().host.get(); }

void Host::record(const std::string& call, std::vector<std::string> args, std::string result) {
    HostRecord rec{now(), call, std::move(args), std::move(result)};
    std::lock_guard<std::mutex> lock(state().mutex);
    // A game left running for days must not grow without end: the oldest go.
    auto& records = state().records;
    records.push_back(std::move(rec));
    while (records.size() > kRecordWindow) {
        records.pop_front();
        ++state().dropped;
    }
}

std::vector<HostRecord> Host::records() {
    std::lock_guard<std::mutex> lock(state().mutex);
    return {state().records.begin(), state().records.end()};
}

unsigned long long Host::droppedRecords() {
    std::lock_guard<std::mutex> lock(state().mutex);
    return state().dropped;
}

void Host::clearRecords() {
    std::lock_guard<std::mutex> lock(state().mutex);
    state().records.clear();
    state().dropped = 0;
}

// A void call is recorded before it reaches the host; callbacks are posted to
// the next frame, so they always follow their call in the record.
#define ZV_HOST_VOID(method)                      \
    void Host::method() {                         \
        record(#method);                          \
        if (auto* h = installed()) h->method();   \
    }
#define ZV_HOST_BOOL(method)                                  \
    bool Host::method() {                                     \
        bool answer = false;                                  \
        if (auto* h = installed()) answer = h->method();      \
        return recordAnswer(#method, answer);                 \
    }
// An ad request: the host is told the audience first, and the record carries it.
#define ZV_HOST_AD_VOID(method)                               \
    void Host::method() {                                     \
        const AdRequestFlags& flags = adRequestFlags();       \
        record(#method, adRequestFlagArgs(flags));            \
        if (auto* h = installed()) {                          \
            h->setAdRequestFlags(flags);                      \
            h->method();                                      \
        }                                                     \
    }
#define ZV_HOST_AD_BOOL(method)                                              \
    bool Host::method() {                                                    \
        const AdRequestFlags& flags = adRequestFlags();                      \
        bool answer = false;                                                 \
        if (auto* h = installed()) {                                         \
            h->setAdRequestFlags(flags);                                     \
            answer = h->method();                                            \
        }                                                                    \
        record(#method, adRequestFlagArgs(flags), answer ? "true" : "false"); \
        return answer;                                                       \
    }

ZV_HOST_VOID(showExitPop)
ZV_HOST_VOID(showLoadingBar)
ZV_HOST_VOID(showNetworkErrorMessage)
ZV_HOST_AD_VOID(startAppBannerLoad)
ZV_HOST_VOID(startAppBannerUnLoad)
ZV_HOST_AD_VOID(appLovinBannerLoad)
ZV_HOST_VOID(appLovinBannerUnLoad)
ZV_HOST_BOOL(isConnected)
ZV_HOST_AD_BOOL(showStartAppFullAd)
ZV_HOST_AD_BOOL(showApplovinFullAd)
ZV_HOST_AD_BOOL(showStartAppRewardAd)
ZV_HOST_AD_BOOL(showApplovinRewardAd)

#undef ZV_HOST_VOID
#undef ZV_HOST_BOOL
#undef ZV_HOST_AD_VOID
#undef ZV_HOST_AD_BOOL


void Host::sharePhoto(const std::string& path) {
    // Never the folder (it may be inside the parent's home folder): "<data>/NAME".
    record("sharePhoto", {zv::FileUtils::getInstance()->sharedPath(path)});
    if (auto* h = installed()) h->sharePhoto(path);
}

bool Host::openURL(const std::string& url) {
    const bool opened = zv::System::openURL(url);
    record("openURL", {url}, opened ? "true" : "false");
    return opened;
}
