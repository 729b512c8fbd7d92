#pragma once
// What every ad request of this game says about its audience, as the ad
// networks' SDKs document it for apps for children: child-directed treatment,
// the highest content rating an ad may have, and no advertising identifier.
// One place (config/host.ini, read at configure time); the host layer hands
// them to the host before every request and writes them into its record, and
// the plug-in package is given them when it starts.
//
// Which networks may serve a children's app at all is data of the same file:
// a network not certified for children is skipped by the ad walks.

#include <string>
#include <string_view>
#include <vector>

struct AdRequestFlags {
    bool childDirected = true;
    std::string maxAdContentRating = "G";
    bool noAdvertisingId = true;
};

// The build's flags.
const AdRequestFlags& adRequestFlags();
// As the host record writes them: "childDirected=true", "maxAdContentRating=G",
// "noAdvertisingId=true".
std::vector<std::string> adRequestFlagArgs(const AdRequestFlags& flags = adRequestFlags());

// True when the build lists `network` ("ADMOB", ...) as certified to serve
// apps for children (ad_networks_for_children in config/host.ini).
bool adNetworkServesChildren(std::string_view network);
// The list itself, comma-separated as the setting writes it (tests may replace it).
void setAdNetworksForChildren(std::string_view commaSeparated);
