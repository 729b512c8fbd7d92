/*
 * Builds the test card and the test banner out of coloured layers and pixel text, with sizes
 * derived from the area they are given. Later changes find their parts by node name:
 * setCountdown() swaps the countdown label inside the card's panel, and placeBannerMarks() lays
 * the banner out again. Names set while building must therefore match the names looked up
 * afterwards. The functions hold no state between calls, and the nodes returned are not yet in a
 * scene.
 */
#include "game/host/TestAdLook.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/LayerColor.h"
#include "engine/scene/PixelText.h"
#include "engine/scene/Sprite.h"
#include "game/host/SimulatedHost.h"

namespace test_ad_look {

namespace {

using zv::Color4B;
using zv::PixelText;

// The usual colours of a test ad: a yellow mark, dark text on a light panel.
constexpr Color4B kBackdrop(20, 20, 40, 230);
constexpr Color4B kPanel(246, 246, 250, 255);
constexpr Color4B kMark(255, 196, 0, 255);
constexpr Color4B kInk(30, 30, 40, 255);
constexpr Color4B kNetworkInk(30, 70, 160, 255);
constexpr Color4B kQuietInk(100, 100, 110, 255);
constexpr Color4B kBannerFill(236, 236, 242, 255);

// The largest font pixel, up to `wanted`, at which `text` fits in `width`.
int fitPixel(const std::string& text, float width, int wanted) {
    // Text width grows in step with the font pixel, so measuring at 1 is enough. Text 100 wide at
    // pixel 1 in a width of 250 gives 2, even if 4 was wanted. The result does not go below 1, so
    // very long text may still overrun.
    const int one = PixelText::widthOf(text, 1);
    if (one <= 0) return wanted;
    return std::max(1, std::min(wanted, int(width / float(one))));
}

// A label centred at (x, y) of `parent`.
zv::Sprite* addLabel(zv::Node* parent, const char* name, const std::string& text, int pixel, const Color4B& ink,
                     float x, float y) {
    zv::Sprite* label = PixelText::create(text, pixel, ink);
    label->setName(name);
    label->setPosition(x, y);
    parent->addChild(label, 1);
    return label;
}

// Negative seconds are shown as 0.
std::string countdownText(int secondsLeft) { return "CLOSES IN " + std::to_string(std::max(0, secondsLeft)); }

}  // namespace

std::string kindText(const std::string& placement) {
    std::string lower;
    // Lowers A to Z by hand, so the result does not depend on the locale; "RewardedVideo" and
    // "REWARD" both count as rewarded.
    for (char c : placement) lower += char(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    return lower.find("reward") != std::string::npos ? "REWARDED VIDEO" : "INTERSTITIAL";
}

zv::LayerColor* makeCard(const std::string& network, const std::string& placement, float width, float height,
                         int secondsLeft) {
    auto* card = zv::LayerColor::create(kBackdrop, width, height);
    card->setName(TestAdOverlay::kCardName);
    // The second limit keeps the panel a little wider than high on tall screens. For 640 x 960,
    // the width is 512 and the height min(384, 460.8) = 384.
    const float pw = width * 0.8f, ph = std::min(height * 0.4f, pw * 0.9f);
    auto* panel = zv::LayerColor::create(kPanel, pw, ph);
    panel->setName(network + " " + placement);  // which ad shows, for a dump or a person
    panel->setPosition((width - pw) * 0.5f, (height - ph) * 0.5f);
    // setCountdown() takes the card's first child as the panel, so nothing may be put in front of
    // it.
    card->addChild(panel);

    // The mark across the top, as test ads carry it.
    const float stripe = ph * 0.2f;
    auto* mark = zv::LayerColor::create(kMark, pw, stripe);
    mark->setName("test ad mark");
    mark->setPosition(0, ph - stripe);
    panel->addChild(mark);
    const std::string title = "TEST ADVERTISEMENT";
    // The wanted size is half the stripe in whole font pixels: a stripe of 76.8 gives 38.4 / 7,
    // cut to 5.
    addLabel(panel, "test ad label", title, fitPixel(title, pw * 0.9f, int(stripe * 0.5f / 7.f)), kInk, pw * 0.5f,
             ph - stripe * 0.5f);

    // The space under the stripe is shared out in four rows, from which the three labels take
    // their size and height.
    const float line = (ph - stripe) / 4.f;
    addLabel(panel, "test ad network", network, fitPixel(network, pw * 0.85f, int(line * 0.7f / 7.f)), kNetworkInk,
             pw * 0.5f, ph - stripe - line * 1.1f);
    const std::string kind = kindText(placement);
    addLabel(panel, "test ad kind", kind, fitPixel(kind, pw * 0.85f, int(line * 0.4f / 7.f)), kInk, pw * 0.5f,
             ph - stripe - line * 2.1f);
    // Fitted to a one-digit sample and not to the real number, so the font size does not depend on
    // how long the ad runs.
    addLabel(panel, "test ad countdown", countdownText(secondsLeft),
             fitPixel(countdownText(9), pw * 0.7f, int(line * 0.4f / 7.f)), kQuietInk, pw * 0.5f, line * 0.7f);
    return card;
}

// Replaces the label, as the text is part of its picture. A null card, or one without the expected
// panel or label, is left as it is.
void setCountdown(zv::Node* card, int secondsLeft) {
    zv::Node* panel = card && !card->getChildren().empty() ? card->getChildren().front() : nullptr;
    zv::Node* old = panel ? panel->getChildByName("test ad countdown") : nullptr;
    if (!old) return;
    const auto* oldSprite = static_cast<zv::Sprite*>(old);
    // The font pixel is not stored anywhere, so it is worked back from the label's height: a label
    // five times kGlyphHeight high gives 5.
    const int pixel = std::max(1, int(std::lround(oldSprite->getContentSize().height / PixelText::kGlyphHeight)));
    // Read before the removal, which may destroy the old label.
    const zv::Vec2 at = old->getPosition();
    old->removeFromParentAndCleanup(true);
    addLabel(panel, "test ad countdown", countdownText(secondsLeft), pixel, kQuietInk, at.x, at.y);
}

zv::LayerColor* makeBanner(const std::string& network, float width, float height) {
    auto* bar = zv::LayerColor::create(kBannerFill, width, height);
    bar->setName(std::string(TestAdOverlay::kBannerName) + " " + network);
    // The 1 x 1 size is a placeholder; placeBannerMarks() sets the real one before the bar is
    // returned.
    auto* mark = zv::LayerColor::create(kMark, 1, 1);
    mark->setName("test ad mark");
    bar->addChild(mark);
    const int pixel = std::max(1, int(height * 0.3f / 7.f));
    zv::Sprite* label = PixelText::create("TEST AD", pixel, kInk);
    label->setName("test ad label");
    mark->addChild(label, 1);
    zv::Sprite* name = PixelText::create(network + " BANNER", pixel, kNetworkInk);
    name->setName("test ad network");
    bar->addChild(name, 1);
    placeBannerMarks(bar, 1.f);
    return bar;
}

// Works in heights as seen on screen, then divides by `squash` wherever a height is handed to a
// node. Example: a bar 62.5 high at squash 0.8 is seen as 50, so the mark should look 30 high and
// is made 37.5. Widths are not squashed and stay as they are.
void placeBannerMarks(zv::LayerColor* bar, float squash) {
    if (!bar || !(squash > 0.f)) return;
    auto* mark = static_cast<zv::LayerColor*>(bar->getChildByName("test ad mark"));
    zv::Node* name = bar->getChildByName("test ad network");
    if (!mark || !name) return;
    zv::Node* label = mark->getChildByName("test ad label");
    const zv::Size size = bar->getContentSize();
    const float h = size.height * squash;  // the bar's height as the screen shows it
    const float labelW = label ? label->getContentSize().width : 0.f;
    const float markW = labelW + h * 0.4f, markH = h * 0.6f;
    mark->changeWidthAndHeight(markW, markH / squash);
    mark->setPosition(h * 0.25f, (size.height - markH / squash) * 0.5f);
    if (label) {
        label->setScale(1.f, 1.f / squash);
        label->setPosition(markW * 0.5f, markH / squash * 0.5f);
    }
    name->setScale(1.f, 1.f / squash);
    const float nameW = name->getContentSize().width;
    // The name sits in the middle of the bar, unless it would then run into the mark; in that case
    // it moves right, to just past the mark and a gap.
    name->setPosition(std::max(h * 0.25f + markW + h * 0.3f + nameW * 0.5f, size.width * 0.5f), size.height * 0.5f);
}

}  // namespace test_ad_look
