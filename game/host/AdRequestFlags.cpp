/*
 * Turns the build's ad settings into one flags object and a list of network names. The flags are
 * built on first use and then stay fixed, while the list is kept as a single string and parsed
 * again at each lookup, so a replaced list counts from the next question.
 */
#include "game/host/AdRequestFlags.h"

#include "game/host/HostSettings.h"

namespace {

std::string& networksForChildren() {
    static std::string* list = new std::string(host_settings::kAdNetworksForChildren);  // lives for the process
    return *list;
}

}  // namespace

const AdRequestFlags& adRequestFlags() {
    static const AdRequestFlags flags{host_settings::kAdChildDirected, host_settings::kAdMaxContentRating,
                                      host_settings::kAdNoAdvertisingId};
    return flags;
}

std::vector<std::string> adRequestFlagArgs(const AdRequestFlags& flags) {
    auto yesNo = [](bool on) { return on ? std::string("true") : std::string("false"); };
    return {"childDirected=" + yesNo(flags.childDirected), "maxAdContentRating=" + flags.maxAdContentRating,
            "noAdvertisingId=" + yesNo(flags.noAdvertisingId)};
}

// A list of "A, B" is cut at the comma into "A" and " B", then trimmed, so "B" matches; case must
// match too. An empty list answers false.
bool adNetworkServesChildren(std::string_view network) {
    std::string_view list = networksForChildren();
    while (!list.empty()) {
        const size_t comma = list.find(',');
        std::string_view item = list.substr(0, comma);
        while (!item.empty() && item.front() == ' ') item.remove_prefix(1);
        while (!item.empty() && item.back() == ' ') item.remove_suffix(1);
        if (item == network) return true;
        if (comma == std::string_view::npos) break;
        list.remove_prefix(comma + 1);
    }
    return false;
}

void setAdNetworksForChildren(std::string_view commaSeparated) { networksForChildren() = std::string(commaSeparated); }
