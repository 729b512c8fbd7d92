#pragma once
// Frame animation over picture names: the sprite's picture is swapped to each
// frame in turn, `delayPerUnit` seconds per frame.
//
//   auto* anim = Animation::createWithSpriteFileNames({"Flv_1_1.png", "Flv_1_2.png"}, 0.2f);
//   stream->runAction(RepeatForever::create(Animate::create(anim)));

#include <string>
#include <vector>

#include "engine/actions/Action.h"
#include "engine/base/Ref.h"

namespace zv {

class Animation : public Ref {
public:
    static Animation* createWithSpriteFileNames(const std::vector<std::string>& names,
                                                float delayPerUnit, unsigned int loops = 1);
    bool init(const std::vector<std::string>& names, float delayPerUnit, unsigned int loops);

    void addSpriteFrameWithFile(const std::string& name) { frames_.push_back(name); }
    const std::vector<std::string>& getFrames() const { return frames_; }
    float getDelayPerUnit() const { return delay_; }
    void setDelayPerUnit(float delay) { delay_ = delay > 0.f ? delay : 0.f; }
    unsigned int getLoops() const { return loops_; }
    void setLoops(unsigned int loops) { loops_ = loops; }
    // Put the sprite's first picture back when the animation ends.
    void setRestoreOriginalFrame(bool restore) { restore_ = restore; }
    bool getRestoreOriginalFrame() const { return restore_; }
    float getDuration() const { return delay_ * float(frames_.size()) * float(loops_); }

private:
    std::vector<std::string> frames_;
    float delay_ = 0.f;
    unsigned int loops_ = 1;
    bool restore_ = false;
};

class Animate : public ActionInterval {
public:
    // nullptr for a null animation.
    static Animate* create(Animation* animation);
    bool init(Animation* animation);
    Animate* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;
    void stop() override;
    Animation* getAnimation() const { return animation_.get(); }

protected:
    RefPtr<Animation> animation_;
    int lastFrame_ = -1;
    std::string original_;
};

}  // namespace zv
