#pragma once
// The title screen: an entrance animation (title drops in, candy box slides in,
// lolly and buttons spin up from nothing), the menu music, and four tap
// targets: Play (loading screen, then the level select), the sound switch,
// more apps, the treat gallery, and the title's jingle. The back key asks the host for its exit
// dialog.

#include "engine/base/Geometry.h"
#include "engine/scene/Layer.h"

namespace zv {
class EventListenerKeyboard;
class EventListenerTouchAllAtOnce;
class ParticleSystem;
class Scene;
class Sprite;
}  // namespace zv

class Main_Scrren : public zv::Layer {
public:
    enum class InitialScale { PerAxis, Zero, Base };

    // One row per node, in the order they are made.
    struct NodeRow {
        const char* name;
        const char* picture;
        // The other picture: the wide one shown when isPad (nullptr: none);
        // for the sound button, the one shown while sound is off.
        const char* altPicture;
        float x, y;              // proportional
        int z;
        InitialScale scale;
    };
    enum Item : int { Background, TopPart, CandyBox, Glow, Lolly, Title, Play, Sound, MoreApps, GalleryButton, NodeCount };
    static constexpr NodeRow kNodes[NodeCount] = {
        {"background", "mainscreen_Background.png", nullptr, 320, 568, 0, InitialScale::PerAxis},
        {"top part", "Main_up_part.png", "Main_up_part_IPD.png", 320, 568, 0, InitialScale::PerAxis},
        {"candy box", "Main_Candy_Box.png", nullptr, 1200, 610, 0, InitialScale::PerAxis},
        {"glow", "guang_show.png", nullptr, 310, 596, 0, InitialScale::Zero},
        {"lolly", "lolly.png", nullptr, 310, 596, 0, InitialScale::Zero},
        {"title", "mainscreen_title.png", nullptr, 306, 1500, 5, InitialScale::PerAxis},
        {"play", "mainscreen_Play.png", nullptr, 317, 252, 5, InitialScale::Zero},
        {"sound", "mainscreen_Sound.png", "mainscreen_Sound_off.png", 120, 110, 5, InitialScale::Zero},
        {"more apps", "mainscreen_Setting.png", nullptr, 532, 110, 5, InitialScale::Zero},
        // On the lawn left of Play, clear of the sound button, Play and the box on every shape.
        {"gallery", "mainscreen_Gallery.png", nullptr, 112, 318, 5, InitialScale::Zero},
    };

    struct Sparkle {
        static constexpr const char* kFile = "New_Event_Complete.plist";
        static constexpr float kX = 365, kY = 555;  // proportional
        static constexpr int kZ = 100, kGlobalZ = 100;
    };

    // Seconds from creation, then from first_effect.
    struct Timing {
        static constexpr float kMusicVolumeOn = 0.1f;
        static constexpr float kFirstEffectDelay = 0.5f;
        // idle animations, started at creation
        static constexpr float kGlowTurn = 5.0f;
        static constexpr float kGlowGrowDelay = 2.0f, kGlowGrow = 0.5f;
        static constexpr float kLollyDelay = 1.5f, kLollySpin = 0.5f;
        static constexpr float kPulseDelay = 2.0f, kPulseMove = 1.0f, kPulseHalf = 0.5f;
        static constexpr int kPulseCount = 2;
        static constexpr float kPulseScale = 0.95f, kPulseRest = 2.3f;
        // first_effect
        static constexpr float kTitleSoundDelay = 2.0f;
        static constexpr float kTitleDropDelay = 1.0f, kTitleDrop = 1.0f;
        static constexpr float kTitleX = 304, kTitleY = 975;  // proportional
        static constexpr float kTitleHopStart = 3.0f, kTitleHopWait = 0.3f;
        static constexpr float kTitleHop = 1.0f, kTitleHopHeight = 10.f, kTitleHopRest = 2.3f;
        static constexpr int kTitleHops = 2;
        static constexpr float kBoxDelay = 0.5f, kBoxSlide = 1.0f;
        static constexpr float kBoxX = 322, kBoxY = 610;  // proportional
        static constexpr float kPlaySpinDelay = 2.0f, kSideSpinDelay = 2.5f, kSpin = 0.5f;
        static constexpr float kUnlock = 4.6f;
        // taps
        static constexpr float kSoundLock = 0.8f, kMoreAppsLock = 1.0f, kTitleLock = 2.6f;
        static constexpr float kGoDelay = 1.0f, kFade = 0.5f;
    };

    static zv::Scene* createScene();
    static Main_Scrren* create();
    bool init() override;
    const char* getTypeName() const override { return "Main_Scrren"; }

    void first_effect();
    void Title_Sound();
    void touch_true();
    void Go_Effect();

    // Touch and key handlers (the listeners call these).
    void onTouchBegan(const zv::Vec2& layerPoint);
    void onBackReleased();

    zv::Sprite* node(Item which) const { return nodes_[which]; }
    zv::ParticleSystem* sparkle() const { return sparkle_; }
    bool isTouchLocked() const { return touchLock_; }
    int pendingAction() const { return pending_; }

private:
    void buildNodes();
    void startIdleAnimations();
    void tapSound();
    void tapPlay();
    void tapMoreApps();
    void tapGallery();
    void tapTitle();
    void lockFor(float seconds);

    zv::Sprite* nodes_[NodeCount] = {};
    zv::ParticleSystem* sparkle_ = nullptr;
    bool touchLock_ = false;
    int pending_ = 0;
};
