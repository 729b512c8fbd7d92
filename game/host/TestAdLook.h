#pragma once
// What the simulated host's test advertisements look like, so nobody takes
// them for a glitch of the game: the full-screen card is marked as a test
// advertisement with its network's name, the kind of ad and a close
// countdown; the banner carries the same mark and its network's name. Both
// are drawn with the engine's pixel text and are left out of the game's own
// captures (the child's saved pictures), while a `shot` shows them as the
// screen does.
//
// The nodes have names a dump or a test can find:
//   card      TestAdOverlay::kCardName, its panel "<NETWORK> <placement>",
//             labels "test ad label", "test ad network", "test ad kind",
//             "test ad countdown" (picture "text: CLOSES IN 3")
//   banner    "TestAdBanner <NETWORK>", labels "test ad label", "test ad network"

#include <string>

namespace zv {
class LayerColor;
class Node;
}  // namespace zv

namespace test_ad_look {

// The card over a visible area of `width` x `height` design units.
zv::LayerColor* makeCard(const std::string& network, const std::string& placement, float width, float height,
                         int secondsLeft);
// Shows `secondsLeft` in the card's countdown.
void setCountdown(zv::Node* card, int secondsLeft);

// The banner bar, `width` x `height` design units.
zv::LayerColor* makeBanner(const std::string& network, float width, float height);
// Lays the banner's marks out again after its size changed; `squash` is the
// scene's y scale, undone for the marks so they keep their shape.
void placeBannerMarks(zv::LayerColor* bar, float squash);

// "REWARDED VIDEO" or "INTERSTITIAL" for a placement name of any network.
std::string kindText(const std::string& placement);

}  // namespace test_ad_look
