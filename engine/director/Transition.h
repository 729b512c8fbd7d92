#pragma once
// Scene transitions. A transition is itself the running scene while it plays:
// it draws the leaving and the arriving scene and, when done, makes the director
// replace it with the arriving scene. Input is switched off (the dispatcher's
// global switch) when a transition starts and on when it ends.

#include "engine/base/Color.h"
#include "engine/scene/Scene.h"

namespace zv {

class LayerColor;

class TransitionScene : public Scene {
public:
    ~TransitionScene() override;
    bool initWithDuration(float duration, Scene* inScene);

    Scene* getInScene() const { return inScene_.get(); }
    Scene* getOutScene() const { return outScene_.get(); }
    float getDuration() const { return duration_; }

    // Hands over to the arriving scene (called when the effect is done).
    void finish();
    // The director hands over the scene that is leaving when the transition starts,
    // and whether that scene is cleaned up when it has left.
    void setOutScene(Scene* scene);
    void setCleanupOutScene(bool cleanup) { cleanupOut_ = cleanup; }
    // Ends the effect where it stands (both scenes visible again) without handing
    // over; the director does this when another scene change cuts a transition short.
    void settle();

    void onEnter() override;
    void onExit() override;
    void cleanup() override;
    void visit(Renderer& renderer, const AffineTransform& parentToWorld,
               uint8_t parentOpacity) override;
    const char* getTypeName() const override { return "TransitionScene"; }

protected:
    // Whether the arriving scene is drawn above the leaving one.
    bool inSceneOnTop_ = true;
    float duration_ = 0.f;
    RefPtr<Scene> inScene_;
    RefPtr<Scene> outScene_;
    bool finished_ = false;
    bool cleanupOut_ = true;
};

// The leaving scene fades to `color` over the first half, the arriving scene
// fades in from it over the second half.
class TransitionFade : public TransitionScene {
public:
    static TransitionFade* create(float duration, Scene* scene);
    static TransitionFade* create(float duration, Scene* scene, const Color3B& color);
    bool init(float duration, Scene* scene, const Color3B& color);

    void onEnter() override;
    void onExit() override;
    const char* getTypeName() const override { return "TransitionFade"; }
    LayerColor* getFadeLayer() const { return fadeLayer_; }

private:
    Color3B color_ = Color3B::BLACK;
    LayerColor* fadeLayer_ = nullptr;  // a child
};

}  // namespace zv
