/*
 * Puts a sum in front of an action a grown-up must approve and, unless the gate is switched off,
 * runs the action only after the right answer. ask() builds a GateLayer on the current scene; a
 * tap on an answer ends in passed() or wrong(), and both take the layer down. A right answer
 * stores a dated Pass before the callback runs, and takePass() spends it. GateState is shared by
 * all of this, so the lock and the count of wrong answers outlive each layer.
 */
#include "game/core/gate/ParentalGate.h"

#include <climits>
#include <string>
#include <vector>

#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/director/Director.h"
#include "engine/director/Transition.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListener.h"
#include "engine/input/Touch.h"
#include "engine/scene/Layer.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/services/AudioEngine.h"
#include "game/core/Globals.h"
#include "game/core/gate/GateQuestion.h"
#include "game/core/mechanics/Layout.h"

namespace {

// Where the gate's parts stand in its popup layer (plain design units, the
// popup family's 640 x 1136 space, centred on every screen shape).
struct GateLayout {
    static constexpr unsigned char kDimmerAlpha = 170;
    static constexpr float kPanelX = 320, kPanelY = 568;       // "Gate_Penal.png" 560 x 520
    static constexpr float kCloseX = 566, kCloseY = 796;       // top-right corner of the panel
    static constexpr float kSumY = 610;                         // the sum's band
    static constexpr float kSumStep = 90;                       // digit, plus, digit
    static constexpr float kAnswerY = 430;                      // the answers' band
    static constexpr float kAnswerX[GateQuestion::kChoices] = {160, 320, 480};
    static constexpr float kAnswerDigitScale = 0.7f;
    static constexpr float kWaitX = 320, kWaitY = 520;          // the hourglass while locked
    static constexpr float kOpenSeconds = 0.2f, kOpenPeriod = 0.3f;
};

constexpr const char* kClick = "Button_Click.mp3";
constexpr int kInputPriority = INT_MIN / 4;  // before every listener of the game

double now() { return zv::Director::getInstance()->getTotalTime(); }

class GateLayer;

// Leave to act once at one place, given at time `at`; takePass() spends it, or drops it when it is
// older than kPassSeconds.
struct Pass {
    GatePlace place;
    double at;
};

struct GateState {
    bool enabled = true;
    int wrongInARow = 0;
    // -1 means no lock; otherwise the now() at which the lock ends.
    double lockedUntil = -1;
    GateLayer* open = nullptr;  // the gate on screen (owned by its scene)
    std::vector<Pass> passes;
    GateQuestion last;
    bool hasLast = false;
};

GateState& state() {
    static GateState* s = new GateState();  // lives for the process
    return *s;
}

// Asking also clears: the first call at or after lockedUntil removes the lock and zeroes the
// count, so no timer is needed. Until such a call the old values stay in GateState.
bool lockedNow() {
    GateState& s = state();
    if (s.lockedUntil < 0) return false;
    if (now() < s.lockedUntil) return true;
    s.lockedUntil = -1;  // rested: a fresh run of answers
    s.wrongInARow = 0;
    return false;
}

constexpr float kDigitWidth = 72.f;  // "Gate_Digit_%d.png" is 72 x 100

// A number as digit sprites side by side, centred on `centre` in `parent`.
void layNumber(zv::Node* parent, int number, const zv::Vec2& centre, float scale) {
    const std::string text = std::to_string(number);
    // Digits are packed at 85% of their width and the row is centred: "16" at scale 0.7 has a step
    // of 72 x 0.7 x 0.85 = 42.84, so its digits stand 21.42 left and right of the centre. A single
    // digit lands on the centre.
    const float step = kDigitWidth * scale * 0.85f;
    float x = centre.x - step * static_cast<float>(text.size() - 1) / 2.f;
    for (char c : text) {
        auto* digit = zv::Sprite::create("Gate_Digit_" + std::string(1, c) + ".png");
        digit->setPosition(x, centre.y);
        digit->setScale(scale);
        parent->addChild(digit);
        x += step;
    }
}

// One showing of the gate, either locked or with a question. init() fixes which: a gate opened
// during a lock has no answers and gets none when the lock runs out, so it must be closed and
// asked for again.
class GateLayer : public zv::Layer {
public:
    static GateLayer* create(GatePlace place, std::function<void()> onPassed, bool locked) {
        return zv::createAutoreleasedWith<GateLayer>(
            [&](GateLayer& g) { return g.init(place, std::move(onPassed), locked); });
    }

    GatePlace place() const { return place_; }
    bool locked() const { return locked_; }
    const GateQuestion& question() const { return question_; }
    zv::Sprite* closeButton() const { return close_; }
    const std::vector<zv::Sprite*>& answers() const { return answers_; }

    // Every way out but the right answer: nothing else happens.
    void dismiss() {
        // onPassed_ is dropped uncalled, and wrongInARow stays as it is, so closing the gate does
        // not wipe out earlier wrong answers.
        zv::AudioEngine::getInstance()->playEffect(kClick);
        takeDown();
    }

    void onEnter() override {
        zv::Layer::onEnter();
        auto* events = zv::Director::getInstance()->getEventDispatcher();
        // The listeners are registered only while the layer is on stage; touches_ and keys_ keep
        // them alive between init() and here.
        events->addEventListenerWithFixedPriority(touches_.get(), kInputPriority);
        events->addEventListenerWithFixedPriority(keys_.get(), kInputPriority);
    }

    void onExit() override {
        auto* events = zv::Director::getInstance()->getEventDispatcher();
        events->removeEventListener(touches_.get());
        events->removeEventListener(keys_.get());
        // Covers a gate that leaves with its scene and not through takeDown(); a pointer left
        // behind would make ask() turn down later requests.
        if (state().open == this) state().open = nullptr;
        zv::Layer::onExit();
    }

private:
    bool init(GatePlace place, std::function<void()> onPassed, bool locked) {
        if (!zv::Layer::init()) return false;
        using L = GateLayout;
        place_ = place;
        onPassed_ = std::move(onPassed);
        locked_ = locked;
        openedAt_ = now();
        setName(ParentalGate::kNodeName);
        const float b = layout::baseScale();

        auto* dimmer = zv::LayerColor::create(zv::Color4B(0, 0, 0, L::kDimmerAlpha));
        dimmer->setName("GateDimmer");
        dimmer->setScale(b * BackgroundScale);
        addChild(dimmer);

        popup_ = zv::Layer::create();
        popup_->setName("GatePopup");
        popup_->setPosition(GameLayerPositionX, GameLayerPositionY);
        popup_->setScale(0.f);
        addChild(popup_);

        auto* panel = zv::Sprite::create("Gate_Penal.png");
        panel->setName("GatePanel");
        panel->setPosition(L::kPanelX, L::kPanelY);
        popup_->addChild(panel);

        close_ = zv::Sprite::create("Gate_Close_Btn.png");
        close_->setName(ParentalGate::kCloseName);
        close_->setPosition(L::kCloseX, L::kCloseY);
        popup_->addChild(close_);

        if (locked_) {
            auto* wait = zv::Sprite::create("Gate_Wait.png");
            wait->setName("GateWait");
            wait->setPosition(L::kWaitX, L::kWaitY);
            popup_->addChild(wait);
        } else {
            GateState& s = state();
            // Stored as soon as it is made, so closing the gate and asking again brings a
            // different question.
            question_ = makeGateQuestion(zv::Random::global(), s.hasLast ? &s.last : nullptr);
            s.last = question_;
            s.hasLast = true;
            layNumber(popup_, question_.a, {L::kPanelX - L::kSumStep, L::kSumY}, 1.f);
            auto* plus = zv::Sprite::create("Gate_Plus.png");
            plus->setPosition(L::kPanelX, L::kSumY);
            popup_->addChild(plus);
            layNumber(popup_, question_.b, {L::kPanelX + L::kSumStep, L::kSumY}, 1.f);
            for (int i = 0; i < GateQuestion::kChoices; ++i) {
                auto* answer = zv::Sprite::create("Gate_Answer_Btn.png");
                answer->setName(ParentalGate::kAnswerName);
                // The tag carries the number on the button: onTap() compares it with the sum, and
                // dumpSection() reports it.
                answer->setTag(question_.choices[i]);
                answer->setPosition(L::kAnswerX[i], L::kAnswerY);
                const zv::Size size = answer->getContentSize();
                layNumber(answer, question_.choices[i], {size.width / 2.f, size.height / 2.f + 4.f},
                          L::kAnswerDigitScale);
                popup_->addChild(answer);
                answers_.push_back(answer);
            }
        }
        popup_->runAction(zv::EaseElasticInOut::create(zv::ScaleTo::create(L::kOpenSeconds, b), L::kOpenPeriod));
        zv::AudioEngine::getInstance()->playEffect(ParentalGate::kPromptSound);
        makeListeners();
        return true;
    }

    void makeListeners() {
        auto* touches = zv::EventListenerTouchAllAtOnce::create();
        // Every touch is the gate's while it shows: nothing under it hears one.
        touches->onTouchesBegan = [this](const std::vector<zv::Touch*>& list, zv::Event* e) {
            // Stopped before onTap(), so taps that come too early or hit nothing are swallowed
            // too. Only the first touch of a batch counts.
            e->stopPropagation();
            if (!list.empty() && list[0]) onTap(list[0]->getLocation());
        };
        auto swallow = [](const std::vector<zv::Touch*>&, zv::Event* e) { e->stopPropagation(); };
        touches->onTouchesMoved = swallow;
        touches->onTouchesEnded = swallow;
        touches->onTouchesCancelled = swallow;
        touches_ = touches;

        auto* keys = zv::EventListenerKeyboard::create();
        keys->onKeyPressed = [](zv::KeyCode, zv::Event* e) { e->stopPropagation(); };
        keys->onKeyReleased = [this](zv::KeyCode key, zv::Event* e) {
            e->stopPropagation();
            if (key == zv::KeyCode::KEY_BACK) {
                // This lambda belongs to a listener the layer owns, so the layer must outlive
                // dismiss(), which takes it off its parent.
                zv::RefPtr<GateLayer> keep(this);
                dismiss();
            }
        };
        keys_ = keys;
    }

    static bool hit(const zv::Node* node, const zv::Vec2& point) {
        return node && node->getBoundingBox().containsPoint(point);
    }

    void onTap(const zv::Vec2& world) {
        // Taps in the first kSettleSeconds do nothing, even on the close button; the back key does
        // not wait for this.
        if (now() - openedAt_ < ParentalGate::kSettleSeconds) return;
        zv::RefPtr<GateLayer> keep(this);  // the gate may go away below
        const zv::Vec2 p = popup_->convertToNodeSpace(world);
        if (hit(close_, p)) {
            dismiss();
            return;
        }
        for (zv::Sprite* answer : answers_) {
            if (!hit(answer, p)) continue;
            zv::AudioEngine::getInstance()->playEffect(kClick);
            if (answer->getTag() == question_.answer()) passed();
            else wrong();
            return;
        }
    }

    // The count is kept in GateState, so wrong answers add up across places and showings until a
    // right one. It is not zeroed when the lock is set; lockedNow() does that once the lock ends.
    // The gate closes after each wrong answer, so the same sum cannot be tried again.
    void wrong() {
        GateState& s = state();
        if (++s.wrongInARow >= ParentalGate::kWrongInARowToLock) {
            s.lockedUntil = now() + ParentalGate::kLockSeconds;
            zv::logAt(zv::LogLevel::Info, "parental gate: %d wrong answers in a row, resting for %g s",
                      s.wrongInARow, static_cast<double>(ParentalGate::kLockSeconds));
        }
        takeDown();
    }

    // The order matters. The pass is stored first, so the callback can already spend it with
    // takePass(). The callback is moved to a local because takeDown() may let go of the layer that
    // holds it. The gate is down before the callback runs, so the callback may itself call ask()
    // without meeting this gate as still open.
    void passed() {
        GateState& s = state();
        s.wrongInARow = 0;
        s.passes.push_back({place_, now()});
        std::function<void()> next = std::move(onPassed_);
        takeDown();
        if (next) next();
    }

    // The parent check makes a second call harmless. Callers hold a RefPtr to the layer, since the
    // removal can drop the last other reference.
    void takeDown() {
        if (state().open == this) state().open = nullptr;
        if (getParent()) removeFromParentAndCleanup(true);
    }

    GatePlace place_ = GatePlace::WebLink;
    std::function<void()> onPassed_;
    bool locked_ = false;
    double openedAt_ = 0;
    GateQuestion question_;
    zv::Layer* popup_ = nullptr;
    zv::Sprite* close_ = nullptr;
    std::vector<zv::Sprite*> answers_;
    zv::RefPtr<zv::EventListenerTouchAllAtOnce> touches_;
    zv::RefPtr<zv::EventListenerKeyboard> keys_;
};

// The node's box in world units as x, y, width, height. Both corners are converted, so the
// parent's scale counts: a button 100 wide in a popup at scale 0.5 gives 50. Boxes read while the
// popup is still opening are not the final ones.
zv::Value boxOf(const zv::Node* node) {
    const zv::Rect local = node->getBoundingBox();
    const zv::Node* parent = node->getParent();
    zv::Vec2 lo = parent ? parent->convertToWorldSpace(local.origin) : local.origin;
    zv::Vec2 hi = parent ? parent->convertToWorldSpace(local.origin + zv::Vec2(local.size.width, local.size.height))
                         : local.origin + zv::Vec2(local.size.width, local.size.height);
    return zv::ValueVector{lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

}  // namespace

void ParentalGate::ask(GatePlace place, std::function<void()> onPassed) {
    GateState& s = state();
    // A gate switched off still records a pass and then runs the action at once, in the same order
    // as passed().
    if (!s.enabled) {
        s.passes.push_back({place, now()});
        if (onPassed) onPassed();
        return;
    }
    if (s.open) return;  // one question at a time
    zv::Scene* scene = zv::Director::getInstance()->getRunningScene();
    // During a fade the gate belongs on the arriving scene.
    if (auto* fade = dynamic_cast<zv::TransitionScene*>(scene)) scene = fade->getInScene();
    if (!scene) {
        zv::logAt(zv::LogLevel::Warn, "parental gate: no scene to ask on; %s stays closed", gatePlaceName(place));
        return;
    }
    GateLayer* gate = GateLayer::create(place, std::move(onPassed), lockedNow());
    if (!gate) return;
    s.open = gate;
    scene->addChild(gate, kZ);
}

// Spends one pass for `place`, so two right answers allow two calls. Stale passes met on the way
// are erased; the walk ends at the match, and those behind it wait for a later call. A pass
// exactly kPassSeconds old still counts. With the gate off, the list is left alone.
bool ParentalGate::takePass(GatePlace place) {
    GateState& s = state();
    if (!s.enabled) return true;
    const double t = now();
    for (auto it = s.passes.begin(); it != s.passes.end();) {
        if (t - it->at > kPassSeconds) {
            it = s.passes.erase(it);
        } else if (it->place == place) {
            s.passes.erase(it);
            return true;
        } else {
            ++it;
        }
    }
    zv::logAt(zv::LogLevel::Warn, "parental gate: %s refused: no grown-up passed the gate", gatePlaceName(place));
    return false;
}

bool ParentalGate::isOpen() { return state().open != nullptr; }

bool ParentalGate::isLocked() { return lockedNow(); }

void ParentalGate::setEnabled(bool enabled) { state().enabled = enabled; }

bool ParentalGate::isEnabled() { return state().enabled; }

// Works like the close button, click sound included, and the waiting action is dropped. Does
// nothing when no gate is open.
void ParentalGate::close() {
    if (GateLayer* gate = state().open) {
        zv::RefPtr<GateLayer> keep(gate);
        gate->dismiss();
    }
}

// Back to the starting state, except that `enabled` is kept. A gate that is not running is only
// forgotten, not removed. `last` keeps its old question, which is not read while hasLast is false.
void ParentalGate::reset() {
    GateState& s = state();
    if (s.open && s.open->isRunning()) close();
    s.open = nullptr;
    s.wrongInARow = 0;
    s.lockedUntil = -1;
    s.passes.clear();
    s.hasLast = false;
}

zv::Value ParentalGate::dumpSection() {
    GateState& s = state();
    zv::ValueMap out;
    out["enabled"] = s.enabled;
    out["open"] = s.open != nullptr;
    // Called before wrongInARow is read, so a lock that has just run out reports a count of 0 and
    // not the old one.
    const bool locked = lockedNow();
    out["locked"] = locked;
    out["lockSeconds"] = locked ? s.lockedUntil - now() : 0.0;
    out["wrongInARow"] = s.wrongInARow;
    zv::ValueVector passes;
    for (const Pass& p : s.passes) passes.emplace_back(gatePlaceName(p.place));
    out["passes"] = passes;
    zv::ValueVector buttons;
    if (GateLayer* gate = s.open) {
        out["place"] = gatePlaceName(gate->place());
        if (!gate->locked()) {
            const GateQuestion& q = gate->question();
            out["question"] = std::to_string(q.a) + " + " + std::to_string(q.b);
            out["answer"] = q.answer();
            for (const zv::Sprite* answer : gate->answers()) {
                zv::ValueMap button;
                button["name"] = kAnswerName;
                button["value"] = answer->getTag();
                button["box"] = boxOf(answer);
                buttons.emplace_back(std::move(button));
            }
        }
        if (const zv::Sprite* c = gate->closeButton()) {
            zv::ValueMap button;
            button["name"] = kCloseName;
            button["box"] = boxOf(c);
            buttons.emplace_back(std::move(button));
        }
    }
    out["buttons"] = buttons;
    return out;
}
