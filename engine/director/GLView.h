#pragma once
// The view a host implements: a surface of frameWidth x frameHeight pixels that
// shows the design space under a resolution policy. It turns window pixels
// (top-left origin, y down) into design units (y up, origin at the bottom-left
// of the visible area) and feeds touches and keys to the event dispatcher.
//
// Policies (design w x h on a frame of W x H pixels):
//   EXACT_FIT     x and y scaled separately to fill the frame; visible = design
//   SHOW_ALL      one scale (the smaller), letterboxed; visible = design
//   FIXED_WIDTH   scale = W / w; the design height becomes H / scale
//   FIXED_HEIGHT  scale = H / h; the design width becomes W / scale
// With FIXED_WIDTH and FIXED_HEIGHT the whole play area is visible and the
// visible size equals the (adjusted) design size.
//
// Play area: the part of the frame the game is shown in (the whole frame
// unless the host or the game narrows it). The policy fits the design to it,
// the renderer draws only inside it and fills the rest of the frame with the
// bar colour, and a touch that begins outside it reaches nobody.

#include <map>
#include <string>

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/input/KeyCode.h"
#include "engine/input/Touch.h"

namespace zv {


enum class ResolutionPolicy { EXACT_FIT, SHOW_ALL, FIXED_WIDTH, FIXED_HEIGHT };

class GLView : public Ref {
public:
    static constexpr int kMaxTouches = 10;

    ~GLView() override;

    virtual bool isOpenGLReady() = 0;
    virtual void swapBuffers() = 0;
    // The host's window is closing (or the game asked to quit).
    virtual void end() {}

    const std::string& getViewName() const { return viewName_; }
    void setViewName(const std::string& name) { viewName_ = name; }

    // The surface in pixels; re-applies the design policy. The play area
    // becomes the whole frame again.
    virtual void setFrameSize(float width, float height);
    Size getFrameSize() const { return frameSize_; }

    // The play area in frame pixels (origin at the frame's bottom-left corner).
    // Clipped to the frame; an empty or unusable rectangle is refused.
    void setPlayArea(const Rect& pixels);
    // The one place the renderer, the hosts and the dump read the play area
    // from. In design units it is Rect(getVisibleOrigin(), getVisibleSize()).
    Rect getPlayArea() const { return playArea_; }
    // What fills the frame outside the play area (straight RGBA, 0..1).
    void setBarColor(const Color4F& color) { barColor_ = color; }
    const Color4F& getBarColor() const { return barColor_; }

    // Degenerate sizes (zero, negative, non-finite) are refused with a warning.
    virtual void setDesignResolutionSize(float width, float height, ResolutionPolicy policy);
    // The design size after the policy adjusted it.
    Size getDesignResolutionSize() const { return designSize_; }
    ResolutionPolicy getResolutionPolicy() const { return policy_; }

    Size getVisibleSize() const;
    Vec2 getVisibleOrigin() const;
    float getScaleX() const { return scaleX_; }
    float getScaleY() const { return scaleY_; }
    // Where the design space lands in the frame, in pixels (y up from the
    // bottom): inside the play area.
    Rect getViewPortRect() const { return viewport_; }

    void setContentScaleFactor(float f) { contentScale_ = f > 0.f ? f : 1.f; }
    float getContentScaleFactor() const { return contentScale_; }

    // Window pixels (top-left origin) <-> design units (bottom-left origin).
    Vec2 convertScreenToDesign(float px, float py) const;
    Vec2 convertDesignToScreen(const Vec2& design) const;

    // Host input, in window pixels. Unknown ids in move/end are ignored, a
    // repeated began id restarts that finger, bad counts or null arrays are ignored.
    void handleTouchesBegin(int count, const int ids[], const float xs[], const float ys[]);
    void handleTouchesMove(int count, const int ids[], const float xs[], const float ys[]);
    void handleTouchesEnd(int count, const int ids[], const float xs[], const float ys[]);
    void handleTouchesCancel(int count, const int ids[], const float xs[], const float ys[]);
    void handleKeyPressed(KeyCode key);
    void handleKeyReleased(KeyCode key);

    size_t getActiveTouchCount() const { return touches_.size(); }
    // Forgets every finger (cancelling them for the listeners).
    void cancelAllTouches();

protected:
    GLView();
    void updateDesignResolution();

    std::string viewName_;
    Size frameSize_;
    Size requestedDesign_;
    Size designSize_;
    ResolutionPolicy policy_ = ResolutionPolicy::EXACT_FIT;
    bool hasDesign_ = false;
    float scaleX_ = 1.f;
    float scaleY_ = 1.f;
    float contentScale_ = 1.f;
    Rect viewport_;
    Rect playArea_;
    Color4F barColor_{0.f, 0.f, 0.f, 1.f};

private:
    enum class Phase { Began, Moved, Ended, Cancelled };
    void handleTouches(Phase phase, int count, const int ids[], const float xs[], const float ys[]);

    std::map<int, RefPtr<Touch>> touches_;
};

}  // namespace zv
