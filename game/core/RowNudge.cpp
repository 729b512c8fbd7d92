#include "game/core/RowNudge.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/actions/Actions.h"
#include "engine/scene/ScrollView.h"
#include "game/core/ItemPanel.h"

namespace row_nudge {

namespace {
constexpr int kNudgeTag = 0x6e756467;  // the nudge's own sequence on the scroll view
}

float nudgeOffset(const ItemPanel& row) {
    const float end = row.endOffset().x;  // ≤ 0
    if (!(end < -1.f)) return 0.f;
    return std::max(end, -kDistance);
}

void nudgeAfter(const ItemPanel& row, float delay) {
    zv::ScrollView* view = row.scrollView();
    const float to = nudgeOffset(row);
    if (!view || to == 0.f) return;
    // Each step moves on only from where the last one left the row: a row the
    // child has scrolled meanwhile is theirs.
    auto step = [view](float from, float target) {
        return zv::CallFunc::create([view, from, target] {
            if (view->isDragging() || std::fabs(view->getContentOffset().x - from) > 0.5f) return;
            view->setContentOffsetInDuration(zv::Vec2(target, 0), kSlide);
        });
    };
    std::vector<zv::FiniteTimeAction*> steps;
    // A moment after the opening scroll, which may end in the same frame.
    steps.push_back(zv::DelayTime::create(delay + kSettle));
    for (int k = 0; k < kTimes; ++k) {
        if (k > 0) steps.push_back(zv::DelayTime::create(kGap));
        steps.push_back(step(0.f, to));
        steps.push_back(zv::DelayTime::create(kSlide + kHold));
        steps.push_back(step(to, 0.f));
        steps.push_back(zv::DelayTime::create(kSlide));
    }
    zv::Action* nudge = zv::Sequence::createWithVector(steps);
    nudge->setTag(kNudgeTag);
    view->runAction(nudge);
}

void stop(const ItemPanel& row) {
    zv::ScrollView* view = row.scrollView();
    if (!view || !view->getActionByTag(kNudgeTag)) return;
    view->stopActionByTag(kNudgeTag);
    // The row stays where the finger found it: what is under the finger is picked.
    if (!view->isDragging()) view->setContentOffset(view->getContentOffset());
}

}  // namespace row_nudge
