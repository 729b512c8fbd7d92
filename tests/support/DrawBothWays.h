#pragma once
// The renderer's shortcuts (culling, the opaque ones, the clip ones and
// batch reordering) must never change a pixel: tests draw a frame with some of
// them off and compare it with the frame drawn with all of them on.

#include <cstddef>
#include <utility>

#include "engine/render/GLRenderer.h"
#include "engine/scene/Scene.h"
#include "engine/services/Image.h"

namespace zvtest {

// How many pixels differ in any channel; every one when the sizes differ.
inline size_t differingPixels(const zv::Image& a, const zv::Image& b) {
    if (a.getWidth() != b.getWidth() || a.getHeight() != b.getHeight()) return size_t(-1);
    size_t n = 0;
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
            for (int c = 0; c < 4; ++c)
                if (a.pixel(x, y)[c] != b.pixel(x, y)[c]) {
                    ++n;
                    break;
                }
    return n;
}

// Which shortcuts a frame is drawn with.
struct Shortcuts {
    bool culling = true;
    bool opaque = true;  // no blending for pictures of full alpha, buried quads left out
    bool clips = true;   // quad masks as scissor boxes, inverted masks cleared by box
    bool reordering = true;

    static Shortcuts none() { return {false, false, false, false}; }
};

// Runs `draw` (which draws one frame) with `s`, and switches every shortcut
// back on afterwards, so one test's choice never leaks into the next frame.
template <class Draw>
decltype(auto) withShortcuts(zv::GLRenderer& r, const Shortcuts& s, Draw&& draw) {
    r.setCulling(s.culling);
    r.setOpaqueShortcuts(s.opaque);
    r.setClipShortcuts(s.clips);
    r.setReordering(s.reordering);
    struct AllOnAgain {
        zv::GLRenderer& r;
        ~AllOnAgain() {
            r.setCulling(true);
            r.setOpaqueShortcuts(true);
            r.setClipShortcuts(true);
            r.setReordering(true);
        }
    } restore{r};
    return std::forward<Draw>(draw)();
}

// A frame as a test compares it.
struct DrawnFrame {
    zv::Image pixels;
    unsigned calls = 0;
    size_t culled = 0;
    size_t hidden = 0;
};

// Draws `scene` with `s` into the renderer's framebuffer and reads it back.
inline bool drawScene(zv::GLRenderer& r, zv::Scene& scene, const Shortcuts& s, DrawnFrame& out) {
    return withShortcuts(r, s, [&] {
        r.drawScene(scene);
        out.calls = r.getDrawCallsLastFrame();
        out.culled = r.getCulledLastFrame();
        out.hidden = r.getOccludedLastFrame();
        return r.readFramebuffer(out.pixels);
    });
}

}  // namespace zvtest
