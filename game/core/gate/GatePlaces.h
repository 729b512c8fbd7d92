#pragma once
// Every place where the game can leave itself: a store page, a mail, a share
// sheet, a web page, or a step a grown-up must approve (deleting a treat).
// Each one stands behind the parental gate (ParentalGate.h); this table is the
// one list of them. A new button that leaves the game gets a row here first.

#include <cstddef>
#include <string_view>

enum class GatePlace {
    MoreGames,        // main menu: the maker's developer page in the store
    Rate,             // rate popup, 4-5 stars: the app's store page
    Contact,          // rate popup, 1-3 stars: a mail to the makers (or the store page)
    ShareScreenshot,  // settings panel: the share sheet with a screenshot
    WebLink,          // any other web page the host is asked to open
    GalleryShare,     // treat gallery: the share sheet with a treat picture
    GalleryDelete,    // treat gallery: deleting a treat picture
};

struct GatePlaceRow {
    GatePlace place;
    const char* name;    // as the dump and the host records write it
    const char* screen;  // where the button is
    const char* button;  // which button
    const char* leadsTo; // what a passed gate then does
    bool leavesGame;     // reaches the host (URL, mail, share); false: stays inside
};

inline constexpr GatePlaceRow kGatePlaces[] = {
    {GatePlace::MoreGames, "more_games", "Main_Scrren", "more-apps button", "the developer page in the store", true},
    {GatePlace::Rate, "rate", "RatePopup", "rate button", "the app's store page", true},
    {GatePlace::Contact, "contact", "RatePopup", "contact button", "a mail to the makers, else the store page", true},
    {GatePlace::ShareScreenshot, "share_screenshot", "SettingPanel", "share button (4)", "the share sheet with a screenshot", true},
    {GatePlace::WebLink, "web_link", "(any)", "(any link)", "a web page", true},
    {GatePlace::GalleryShare, "gallery_share", "gallery", "share button", "the share sheet with a treat picture", true},
    {GatePlace::GalleryDelete, "gallery_delete", "gallery", "delete button", "the treat picture is deleted", false},
};

inline constexpr size_t kGatePlaceCount = sizeof(kGatePlaces) / sizeof(kGatePlaces[0]);

// The row of a place (every place has one; a test keeps it so).
const GatePlaceRow& gatePlaceRow(GatePlace place);
inline const char* gatePlaceName(GatePlace place) { return gatePlaceRow(place).name; }
// The place of a name, or false.
bool gatePlaceByName(std::string_view name, GatePlace& place);
