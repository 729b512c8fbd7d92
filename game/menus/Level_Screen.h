#pragma once
// The level select: a street of four carts, one per recipe, that pans by
// itself from the first cart to the last, then follows the player's drag. A
// tap on a cart sets Which_Level and opens that recipe; Home and the back key
// return to the main menu. Bubbles rise through the street all the time. A
// hint hand shows that the street can be swiped until it first is.

#include "engine/base/Geometry.h"
#include "engine/scene/Layer.h"

namespace zv {
class EventListenerTouchAllAtOnce;
class ParticleSystem;
class Scene;
class Sprite;
}  // namespace zv

// Which recipe each cart plays: the Which_Level it sets. The scene that opens
// each recipe is the scene table's business (game/scenes/SceneTable.cpp).
struct CartRecipe {
    int cart;
    int whichLevel;
};
inline constexpr CartRecipe kCartRecipes[] = {
    {1, 1},
    {2, 2},
    {3, 4},
    {4, 3},
};
// The row of a cart (1 to 4), nullptr otherwise.
const CartRecipe* cartRecipe(int cart);
// The first scene of a cart's recipe (a stand-in until the recipe exists);
// nullptr for a cart that does not exist or a game not wired yet.
zv::Scene* createCartScene(int cart);

class Level_Screen : public zv::Layer {
public:
    // Street content, in design units inside the street layer.
    struct Street {
        static constexpr int kBackgrounds = 4;
        static constexpr const char* kOddBackground = "Level_Bg_1.png";   // 1 and 3
        static constexpr const char* kEvenBackground = "Level_Bg_2.png";  // 2 and 4
        static constexpr float kFirstX = 320, kFirstY = 568;
        static constexpr int kBackgroundZ = 0;
        // the sky's mirror above the street: its top rows, stretched (clouds start 90 rows down)
        static constexpr float kSkyStretch = 6.f;
        static constexpr const char* kCartFormat = "cart_%d.png";
        static constexpr int kCartZ = 5;
        static constexpr zv::Vec2 kCarts[4] = {{320, 453}, {960, 300}, {1600, 453}, {2240, 300}};
        static constexpr const char* kStarFile = "color_star_particle.plist";
        static constexpr float kStarX = 320, kStarY = 568;  // proportional
        static constexpr int kStarZ = 0, kStarGlobalZ = 2000;
        // drag limits: right of 0 snaps back to the start, left of −1924 to −1920
        static constexpr float kRightLimit = 0, kLeftLimit = -1924, kLeftStop = -1920;
    };
    struct Home {
        static constexpr const char* kPicture = "Home.png";
        static constexpr int kZ = 3;
        static constexpr float kStartX = -560, kX = 65, kY = 1075;  // proportional, y − d
        static constexpr float kDelay = 1.5f, kSlide = 0.5f;
    };
    struct Bubbles {
        static constexpr const char* kFormat = "Bubble_%d.png";
        static constexpr int kKinds = 4;
        static constexpr int kMinX = 100, kMaxX = 2150;
        static constexpr float kStartY = 652, kEndY = 1500;  // proportional
        static constexpr int kZ = 1;
        static constexpr float kFirst = 2.0f, kEvery = 1.0f, kRise = 8.0f;
    };
    // Once the pan has ended, a hand swipes to the right over and over, a
    // child's cue that the street goes on to the other carts; the first drag
    // of the street sends it away for good.
    struct SwipeHint {
        static constexpr const char* kPicture = "hand_Indication.png";
        static constexpr int kZ = 4;
        static constexpr float kFromX = 170, kToX = 470, kY = 640;  // proportional
        static constexpr float kWait = 0.5f, kSwipe = 1.0f, kPause = 0.8f;  // after touches come on
    };
    struct Timing {
        static constexpr float kPanX = -1920, kPan = 4.0f, kTouchOn = 4.2f;
        static constexpr float kBounce = 0.2f, kCartDelay = 0.6f;
        static constexpr float kRecipeFade = 0.5f, kHomeFade = 1.0f, kBackFade = 0.5f;
        static constexpr int kTapSlack = 4;  // whole units a tap may move in x
    };

    static zv::Scene* createScene();
    static Level_Screen* create();
    bool init() override;
    const char* getTypeName() const override { return "Level_Screen"; }

    void set_touch_on();
    void set_touch_off();
    void next_View();
    void Bubble_Effect();

    // The listeners call these with the first touch in this layer's space.
    void onTouchBegan(const zv::Vec2& point);
    void onTouchMoved(const zv::Vec2& point);
    void onTouchEnded(const zv::Vec2& point);
    void onKeyReleased(int keyCode, bool isBack);

    zv::Node* street() const { return street_; }
    zv::Sprite* background(int i) const { return (i >= 1 && i <= 4) ? backgrounds_[i - 1] : nullptr; }
    zv::Sprite* cart(int i) const { return (i >= 1 && i <= 4) ? carts_[i - 1] : nullptr; }
    zv::Sprite* homeButton() const { return home_; }
    zv::Sprite* swipeHand() const { return swipeHand_; }
    zv::ParticleSystem* star() const { return star_; }
    int selectedCart() const { return selected_; }
    bool isTouchEnabled() const;

private:
    void buildStreet();
    void addStreetBleed();
    void leaveToMenu(float fade);
    void startSwipeHint();
    void stopSwipeHint();

    zv::Layer* street_ = nullptr;
    zv::Sprite* backgrounds_[4] = {};
    zv::Sprite* carts_[4] = {};
    zv::Sprite* home_ = nullptr;
    zv::Sprite* swipeHand_ = nullptr;
    zv::ParticleSystem* star_ = nullptr;
    zv::EventListenerTouchAllAtOnce* touchListener_ = nullptr;
    float touchStartX_ = 0.f;
    float lastTouchX_ = 0.f;
    float lastStep_ = 0.f;
    int selected_ = 1;
    bool fingerDown_ = false;
    bool leaving_ = false;
};
