#pragma once
// Follows an item row's content offset frame by frame, for the cue that shows
// a child a row scrolls: the opening scroll is seen (the row waits at its end
// until its panel has come to rest) and, once home, the row nudges on and back.

#include <algorithm>
#include <functional>
#include <vector>

#include "engine/scene/ScrollView.h"
#include "engine/scene/Sprite.h"
#include "game/core/ItemPanel.h"
#include "game/core/RowNudge.h"

namespace zvtest {

struct RowSample {
    double t;        // seconds since the trace began
    float offset;    // content offset x
    bool panelStill; // the panel did not move since the frame before
};

// `frame` advances one frame.
inline std::vector<RowSample> traceRow(const ItemPanel& row, double seconds, const std::function<void()>& frame) {
    std::vector<RowSample> out;
    zv::Vec2 last = row.panel()->getPosition();
    for (int n = 0; n <= int(seconds * 60); ++n) {
        const zv::Vec2 now = row.panel()->getPosition();
        out.push_back({n / 60.0, row.scrollView()->getContentOffset().x, now == last});
        last = now;
        frame();
    }
    return out;
}

// Checks the cue on a trace that begins when the panel is asked in: the row is
// at its end on the first frame its panel stands still, reaches home after,
// then nudges (no further than the nudge's offset) and comes home again.
inline void expectRowCue(const ItemPanel& row, const std::vector<RowSample>& trace) {
    const float end = row.endOffset().x;
    ASSERT_LT(end, -1.f) << "the row fits its window: no cue needed";
    size_t i = 0;
    // The first frame after the panel has moved and stopped (or never moved).
    bool moved = false;
    for (; i < trace.size(); ++i) {
        if (!trace[i].panelStill) moved = true;
        if (moved && trace[i].panelStill) break;
    }
    if (!moved) i = 0;
    ASSERT_LT(i, trace.size());
    // Up to the frame the panel comes to rest the row waits at its end.
    const size_t rest = i > 0 ? i - 1 : 0;
    EXPECT_NEAR(trace[rest].offset, end, 1.f) << "the row scrolled before its panel was in, at " << trace[rest].t;
    size_t home = i;
    while (home < trace.size() && trace[home].offset < -0.01f) ++home;
    ASSERT_LT(home, trace.size()) << "the row never came home";
    float deepest = 0.f;
    size_t back = trace.size();
    for (size_t k = home; k < trace.size(); ++k) {
        deepest = std::min(deepest, trace[k].offset);
        if (deepest < -1.f && trace[k].offset > -0.01f) {
            back = k;
            break;
        }
    }
    EXPECT_NEAR(deepest, row_nudge::nudgeOffset(row), 1.f) << "no nudge once the row was home";
    EXPECT_GE(deepest, end - 0.01f);
    EXPECT_LT(back, trace.size()) << "the nudge did not come home";
}

}  // namespace zvtest
