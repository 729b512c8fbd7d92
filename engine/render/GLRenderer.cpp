#include "engine/render/GLRenderer.h"

#include <GLES2/gl2.h>
#include <GLES2/gl2ext.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <numeric>

#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/director/GLView.h"
#include "engine/render/GLOffscreen.h"
#include "engine/render/OcclusionGrid.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/services/Image.h"
#include "engine/services/PngWriter.h"
#include "engine/services/SafeFile.h"
#include "engine/services/TextureCache.h"

namespace zv {

// init calls this after both programs have linked, so a failed init leaves the current renderer in
// place.
void setCurrentRenderer(Renderer* renderer);

namespace {

const char* kVertexShader = R"(
attribute vec2 a_pos;
attribute vec2 a_uv;
attribute vec4 a_color;
uniform mat4 u_proj;
varying vec2 v_uv;
varying vec4 v_color;
void main() {
    v_uv = a_uv;
    v_color = a_color;
    gl_Position = u_proj * vec4(a_pos, 0.0, 1.0);
}
)";

// Texture and vertex colour are both premultiplied, so one multiplication tints and fades, and the
// result suits the factors in setBlend.
const char* kFragmentShader = R"(
precision mediump float;
uniform sampler2D u_tex;
varying vec2 v_uv;
varying vec4 v_color;
void main() {
    gl_FragColor = texture2D(u_tex, v_uv) * v_color;
}
)";

// Untinted, fully shown pictures: the texture as it is. The same pixels as
// the tinted shader with a white colour, one interpolant fewer per fragment.
const char* kUntintedVertexShader = R"(
attribute vec2 a_pos;
attribute vec2 a_uv;
uniform mat4 u_proj;
varying vec2 v_uv;
void main() {
    v_uv = a_uv;
    gl_Position = u_proj * vec4(a_pos, 0.0, 1.0);
}
)";

const char* kUntintedFragmentShader = R"(
precision mediump float;
uniform sampler2D u_tex;
varying vec2 v_uv;
void main() {
    gl_FragColor = texture2D(u_tex, v_uv);
}
)";

// For stencils with an alpha threshold: faint fragments must not mark the mask.
const char* kAlphaTestFragmentShader = R"(
precision mediump float;
uniform sampler2D u_tex;
uniform float u_threshold;
varying vec2 v_uv;
varying vec4 v_color;
void main() {
    vec4 c = texture2D(u_tex, v_uv) * v_color;
    if (c.a <= u_threshold) discard;
    gl_FragColor = c;
}
)";

// Each nested mask takes one bit of an 8-bit stencil buffer: the outermost has value 1, the eighth
// 128.
constexpr int kMaxStencilLevels = 8;
// Divisible by 4 and by 3, so a full batch holds whole shapes (16383 quads or 21844 triangles),
// and its highest index, 65531, fits the 16-bit index type.
constexpr size_t kMaxBatchVertices = 65532;

struct Program {
    GLuint id = 0;
    // -1 means the linked program has no such uniform. The plain shader has no threshold, and
    // flush tests for that.
    GLint proj = -1, tex = -1, threshold = -1;
};

bool linkProgram(ProgramCache& cache, Program& p, const char* fs, std::string* error, const char* vs = kVertexShader) {
    std::string message;
    p.id = cache.link(vs, fs, {"a_pos", "a_uv", "a_color"}, message);
    if (!p.id) {
        if (error) *error = message;
        return false;
    }
    p.proj = glGetUniformLocation(p.id, "u_proj");
    p.tex = glGetUniformLocation(p.id, "u_tex");
    p.threshold = glGetUniformLocation(p.id, "u_threshold");
    return true;
}

// A framebuffer object with a colour texture, and a depth/stencil buffer from
// the first frame that draws a mask into it (a full-screen target's stencil
// is as large as its colour).
class GLRenderTarget : public RenderTarget {
public:
    static GLRenderTarget* create(int w, int h) {
        return createAutoreleasedWith<GLRenderTarget>([&](GLRenderTarget& t) { return t.init(w, h); });
    }
    Texture2D* getTexture() override { return texture_.get(); }
    int getPixelsWide() const override { return w_; }
    int getPixelsHigh() const override { return h_; }
    bool readPixels(Image& out) override {
        GLint prev = 0;
        glGetIntegerv(GL_FRAMEBUFFER_BINDING, &prev);
        glBindFramebuffer(GL_FRAMEBUFFER, fbo());
        std::vector<uint8_t> px(size_t(w_) * h_ * 4);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, w_, h_, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
        glBindFramebuffer(GL_FRAMEBUFFER, GLuint(prev));
        out.initWithReadBack(w_, h_, px.data());
        return true;
    }
    GLuint fbo() const { return offscreen_.framebuffer(); }
    void needStencil() {
        std::string error;
        if (!offscreen_.addStencil(error)) ZV_LOG_ERROR("RenderTarget: %s", error.c_str());
    }

private:
    bool init(int w, int h) {
        w_ = w;
        h_ = h;
        std::string error;
        if (!offscreen_.create(w, h, error, false)) {
            ZV_LOG_ERROR("RenderTarget: %s", error.c_str());
            return false;
        }
        texture_ = Texture2D::createGpuOnly(w, h, offscreen_.colourTexture());
        texture_->setDebugName("<render target>");
        return true;
    }

    int w_ = 0, h_ = 0;
    GLOffscreen offscreen_;
    RefPtr<Texture2D> texture_;
};

}  // namespace

struct GLRenderer::Impl {
    // A rectangle of world units that geometry must meet to be drawn; empty
    // (x0 > x1) when nothing can be seen.
    struct CullRect {
        float x0, y0, x1, y1;
    };
    enum class CmdType : uint8_t { Quads, Triangles, Clip, Scissor };
    struct Cmd {
        CmdType type = CmdType::Quads;
        BlendMode blend = BlendMode::Normal;
        bool inverted = false;
        float z = 0.f;
        Texture2D* texture = nullptr;  // the page; alive for the frame through its nodes
        uint32_t first = 0, count = 0;  // vertex range
        int listA = -1, listB = -1;     // clip: stencil, content; scissor: content
        float threshold = 1.f;
        Rect rect;             // scissor: the box; geometry: its vertices' box
        bool unbounded = false;  // geometry with a NaN corner: no box to trust
        // Geometry: drawn with normal blending, a picture of full alpha and
        // vertices of full alpha, so blending would give back the source.
        bool opaque = false;
        bool white = false;  // every vertex colour is opaque white
    };
    struct CmdList {
        std::vector<Cmd> cmds;
        // The boxes of its opaque quads, world units squared: in all, and the
        // largest after the first command.
        float opaqueArea = 0.f, largestOpaque = 0.f;
    };
    struct OpenGroup {
        int list = -1;
        size_t cmd = 0;
    };
    struct Projection {
        Rect world;
        Rect pixels;
        // The viewport as GL has it: `pixels` rounded to whole pixels.
        Rect viewport() const {
            return Rect(float(std::lround(pixels.origin.x)), float(std::lround(pixels.origin.y)),
                        float(std::lround(pixels.size.width)), float(std::lround(pixels.size.height)));
        }
    };
    // A scroll view's group while it records: its content list and the
    // scissor box it will play under (this level's own, in pixels).
    struct OpenScissor {
        int list = -1;
        int x0 = 0, y0 = 0, x1 = -1, y1 = -1;  // inclusive pixel columns and rows
        bool valid = false;
    };
    struct TargetFrame {
        RefPtr<RenderTarget> target;
        bool clear = false;
        Color4F clearColor;
        std::vector<int> stack;
        std::vector<OpenGroup> groups;
        std::vector<CullRect> cullStack;
        std::vector<size_t> scissorDepth;
        std::vector<OpenScissor> openScissors;
        Projection outerProj;
        float cullMargin = 1.f;
        size_t vertMark = 0, listMark = 0;
        int root = -1;
        bool masks = false;  // a mask was recorded into it: it needs a stencil
    };

    Program plain, alphaTest, untinted;
    GLuint vbo = 0, ibo = 0, quadIbo = 0;
    Texture2D* white = nullptr;

    // Recording. Lists [0, listCount) are this frame's; the rest keep their
    // buffers for the next frames, so a steady frame allocates nothing.
    std::vector<CmdList> lists;
    size_t listCount = 0;
    std::vector<std::vector<uint32_t>> orders;  // sort scratch, one per nesting depth
    // The number of play calls under way, which selects the scratch buffer in orders.
    size_t playDepth = 0;
    std::vector<int> stack;  // current list on top
    std::vector<OpenGroup> groups;
    std::vector<Vertex2D> verts;
    std::vector<TargetFrame> targets;

    // Playing
    std::vector<Vertex2D> batchVerts;
    std::vector<uint16_t> batchIdx;  // only while the batch holds triangles
    bool batchQuadsOnly = true;
    Texture2D* batchTexture = nullptr;
    BlendMode batchBlend = BlendMode::Normal;
    bool batchOpaque = true, batchWhite = true;
    const Program* batchProgram = nullptr;
    float batchThreshold = 1.f;
    const Program* boundProgram = nullptr;
    int blendState = -1;
    bool blendOn = true;
    bool colourAttribOn = false;
    unsigned drawCalls = 0;
    size_t commands = 0;
    int stencilLevel = 0;
    int overflowLevels = 0;
    bool inStencil = false;
    float stencilThreshold = 1.f;
    // Masks take shortcuts, and geometry joins an earlier batch across what it
    // does not overlap: both draw the same pixels (tests turn them off to compare).
    bool clipShortcuts = true;
    bool reorder = true;
    // Per stencil bit, the pixel box outside which the bit is known to be 0,
    // and the bits of open inverted masks, which mean "hidden" when set.
    std::array<Rect, kMaxStencilLevels> stencilDirty{};
    GLuint hidingBits = 0;
    Rect target;  // the framebuffer or render target played into, in pixels
    std::vector<Rect> scissors;  // pixel rectangles
    // The scissor box is set lazily: a batch remembers the box it was made
    // under, so neighbouring scroll views with the same box share a draw call.
    struct ScissorBox {
        bool on = false;
        int x = 0, y = 0, w = 0, h = 0;
        bool operator==(const ScissorBox&) const = default;
    };
    ScissorBox appliedScissor, batchScissor;
    Projection proj;
    bool warnedDepth = false;

    // Culling: geometry whose box lies wholly outside what can be seen (the
    // visible world of the frame or target, narrowed by open scissor groups)
    // is dropped at recording, so it neither costs a vertex nor splits a batch.
    bool cullEnabled = true;
    std::vector<CullRect> cullStack;   // top: the rectangle in force (world units)
    std::vector<size_t> scissorDepth;  // cullStack sizes of the open scissor groups
    std::vector<OpenScissor> openScissors;
    float cullMargin = 1.f;            // one pixel in world units
    size_t culled = 0;

    static CullRect boundsOf(const Vertex2D* v, size_t n) {
        float x0 = v[0].x, x1 = v[0].x, y0 = v[0].y, y1 = v[0].y;
        for (size_t i = 1; i < n; ++i) {
            x0 = std::min(x0, v[i].x);
            x1 = std::max(x1, v[i].x);
            y0 = std::min(y0, v[i].y);
            y1 = std::max(y1, v[i].y);
        }
        return {x0, y0, x1, y1};
    }
    bool outsideView(const CullRect& b) const {
        if (!cullEnabled || cullStack.empty()) return false;
        const CullRect& r = cullStack.back();
        // NaN corners compare false everywhere: such geometry is kept, as before.
        return b.x1 < r.x0 - cullMargin || b.x0 > r.x1 + cullMargin || b.y1 < r.y0 - cullMargin ||
               b.y0 > r.y1 + cullMargin;
    }
    void pushCull(const Rect& r) {
        CullRect c{r.getMinX(), r.getMinY(), r.getMaxX(), r.getMaxY()};
        if (!cullStack.empty()) {
            const CullRect& o = cullStack.back();
            c = {std::max(o.x0, c.x0), std::max(o.y0, c.y0), std::min(o.x1, c.x1), std::min(o.y1, c.y1)};
        }
        // Nested boxes that do not meet show nothing.
        if (c.x0 > c.x1 || c.y0 > c.y1) c = {1.f, 1.f, -1.f, -1.f};
        cullStack.push_back(c);
    }

    // Opaque geometry is drawn without blending (the rasteriser then need not
    // read the framebuffer), untinted batches skip the colour, and quads that
    // later opaque quads wholly paint over are not drawn. None of it changes a
    // pixel; tests compare with it off.
    bool shortcuts = true;
    OcclusionGrid occlusion;
    std::vector<uint8_t> hidden;  // by the first vertex of each quad
    std::vector<uint32_t> hiddenOrder;
    size_t occluded = 0;

    struct Capture {
        std::string path;
        CaptureCallback done;
    };
    std::vector<Capture> captures;
    std::vector<uint8_t> readBack;

    void resetRecording() {
        culled = 0;
        scissorDepth.clear();
        listCount = 0;
        groups.clear();
        verts.clear();
        newList();
        stack.assign(1, 0);
    }
    CmdList& top() { return lists[size_t(stack.back())]; }
    int newList() {
        if (listCount == lists.size()) lists.emplace_back();
        lists[listCount].cmds.clear();
        lists[listCount].opaqueArea = lists[listCount].largestOpaque = 0.f;
        return int(listCount++);
    }

    void addGeometry(CmdType type, Texture2D* texture, const Vertex2D* v, size_t n, BlendMode blend,
                     float z) {
        if (!v || n == 0) return;
        const CullRect box = boundsOf(v, n);
        if (outsideView(box)) {
            ++culled;
            return;
        }
        Texture2D* tex = texture ? texture : white;
        Cmd c;
        c.type = type;
        c.blend = blend;
        c.z = z;
        c.texture = tex ? tex->getPage() : nullptr;
        c.first = uint32_t(verts.size());
        c.count = uint32_t(n);
        // One pass over the colours: all of full alpha, and all opaque white.
        bool fullAlpha = true;
        c.white = true;
        for (size_t i = 0; i < n && fullAlpha; ++i) {
            const Color4B& col = v[i].color;
            fullAlpha = col.a == 255;
            c.white = c.white && col.r == 255 && col.g == 255 && col.b == 255;
        }
        c.white = c.white && fullAlpha;
        c.opaque = fullAlpha && tex && tex->isOpaque() && blend == BlendMode::Normal;
        c.rect = Rect(box.x0, box.y0, box.x1 - box.x0, box.y1 - box.y0);
        c.unbounded = !(box.x0 <= box.x1 && box.y0 <= box.y1);
        if (outsideOpenScissor(c)) {
            ++culled;
            return;
        }
        if (c.opaque && type == CmdType::Quads && !c.unbounded) {
            const float area = (box.x1 - box.x0) * (box.y1 - box.y0);
            top().opaqueArea += area;
            // A background drawn first buries nothing.
            if (!top().cmds.empty()) top().largestOpaque = std::max(top().largestOpaque, area);
        }
        if (!texture && white) {
            // Solid geometry samples the middle of the white picture.
            const float u = (white->u0() + white->u1()) * 0.5f, vv = (white->v0() + white->v1()) * 0.5f;
            for (size_t i = 0; i < n; ++i) {
                Vertex2D w = v[i];
                w.u = u;
                w.v = vv;
                verts.push_back(w);
            }
        } else {
            verts.insert(verts.end(), v, v + n);
        }
        place(top().cmds, c);
    }

    void place(std::vector<Cmd>& cmds, const Cmd& c) {
        // Consecutive geometry of one state in one list merges into one command.
        if (!cmds.empty()) {
            Cmd& last = cmds.back();
            if (last.type == c.type && last.texture == c.texture && last.blend == c.blend && last.z == c.z &&
                last.opaque == c.opaque && last.first + last.count == c.first) {
                last.count += c.count;
                last.white = last.white && c.white;
                last.rect = boundingUnion(last.rect, c.rect);
                last.unbounded = last.unbounded || c.unbounded;
                return;
            }
        }
        cmds.insert(cmds.begin() + std::ptrdiff_t(hoistedPlace(cmds, c)), c);
    }

    // Every pixel whose centre may lie in a world box (a little wider than
    // exact, so it holds whatever GL covers), through the viewport as GL has
    // it; false for a box with no finite pixels.
    bool pixelSpan(const Rect& r, int& x0, int& y0, int& x1, int& y1) const {
        const Rect& w = proj.world;
        const Rect view = proj.viewport();
        const float vx = view.origin.x, vy = view.origin.y;
        const float sx = view.size.width / w.size.width, sy = view.size.height / w.size.height;
        const float e[4] = {vx + (r.getMinX() - w.getMinX()) * sx, vy + (r.getMinY() - w.getMinY()) * sy,
                            vx + (r.getMaxX() - w.getMinX()) * sx, vy + (r.getMaxY() - w.getMinY()) * sy};
        for (float v : e)
            if (!(std::fabs(v) < 1e6f)) return false;
        constexpr float kSlack = 1.f / 64.f;
        x0 = int(std::ceil(e[0] - 0.5f - kSlack));
        y0 = int(std::ceil(e[1] - 0.5f - kSlack));
        x1 = int(std::floor(e[2] - 0.5f + kSlack));
        y1 = int(std::floor(e[3] - 0.5f + kSlack));
        return true;
    }

    // Geometry inside an open scroll view that no pixel of its box can show.
    bool outsideOpenScissor(const Cmd& c) const {
        if (!cullEnabled || openScissors.empty() || !openScissors.back().valid || c.unbounded) return false;
        const OpenScissor& s = openScissors.back();
        int x0, y0, x1, y1;
        if (!pixelSpan(c.rect, x0, y0, x1, y1)) return false;
        return x1 < s.x0 || x0 > s.x1 || y1 < s.y0 || y0 > s.y1;
    }

    // A scroll view whose content all lies inside its box clips nothing: its
    // commands go into the list around it (where they may join a batch)
    // instead of a group of their own.
    void unwrapScissor(const OpenScissor& s) {
        if (!reorder || !s.valid || stack.size() < 2 || stack.back() != s.list) return;
        std::vector<Cmd>& outer = lists[size_t(stack[stack.size() - 2])].cmds;
        if (outer.empty() || outer.back().type != CmdType::Scissor || outer.back().listA != s.list) return;
        const float z = outer.back().z;
        const std::vector<Cmd>& inner = lists[size_t(s.list)].cmds;
        for (const Cmd& c : inner) {
            int x0, y0, x1, y1;
            if ((c.type != CmdType::Quads && c.type != CmdType::Triangles) || c.z != z || c.unbounded ||
                !pixelSpan(c.rect, x0, y0, x1, y1) || x0 < s.x0 || y0 < s.y0 || x1 > s.x1 || y1 > s.y1)
                return;
        }
        outer.pop_back();
        for (const Cmd& c : inner) place(outer, c);
        lists[size_t(s.list)].cmds.clear();
    }

    // Where new geometry may go in a list so that it joins the batch of the
    // latest command of its state: right after that command, when everything
    // drawn since lies elsewhere on screen (so the order between them cannot
    // show). It never passes a mask, other z-orders or more than a few commands.
    size_t hoistedPlace(const std::vector<Cmd>& cmds, const Cmd& c) const {
        constexpr size_t kLookBack = 8;
        const size_t n = cmds.size();
        if (!reorder || c.unbounded) return n;
        const float m = cullMargin;
        for (size_t k = n; k > 0 && n - k < kLookBack; --k) {
            const Cmd& o = cmds[k - 1];
            if (o.type == CmdType::Clip || o.z != c.z || o.unbounded) break;
            if (o.type != CmdType::Scissor && o.texture == c.texture && o.blend == c.blend) return k;
            // A scroll view's content keeps to its box; anything else to its
            // vertices' box. A pixel apart at least (NaN boxes never are).
            const bool apart = o.rect.getMaxX() + m < c.rect.getMinX() || c.rect.getMaxX() + m < o.rect.getMinX() ||
                               o.rect.getMaxY() + m < c.rect.getMinY() || c.rect.getMaxY() + m < o.rect.getMinY();
            if (!apart) break;
        }
        return n;
    }

    // --- playing -------------------------------------------------------------
    void setProjection(const Projection& p) {
        proj = p;
        const Rect v = p.viewport();
        glViewport(GLint(v.origin.x), GLint(v.origin.y), GLsizei(v.size.width), GLsizei(v.size.height));
        boundProgram = nullptr;  // the matrix is set when a program is bound
    }

    void useProgram(const Program& p) {
        // Matrix and sampler are stored per program, so they are sent again after each switch.
        if (boundProgram == &p) return;
        glUseProgram(p.id);
        const float l = proj.world.getMinX(), r = proj.world.getMaxX();
        const float b = proj.world.getMinY(), t = proj.world.getMaxY();
        const float w = r - l, h = t - b;
        // An orthographic matrix in column order. For a world from x 0 to 960, m[0] is 2/960 and
        // m[12] is -1, so x 0 lands on -1, 480 on 0 and 960 on 1.
        const float m[16] = {2.f / w, 0, 0, 0, 0, 2.f / h, 0, 0, 0, 0, -1, 0,
                             -(r + l) / w, -(t + b) / h, 0, 1};
        glUniformMatrix4fv(p.proj, 1, GL_FALSE, m);
        glUniform1i(p.tex, 0);
        boundProgram = &p;
    }

    // An atlas page grew taller: a texture of the new height gets the old rows
    // by a copy on the GPU (no CPU copy of the page is made), and replaces the
    // old one, which stays bound under the new name.
    void growPage(Texture2D* page, GLuint& name) {
        const int w = page->getPixelsWide(), oldRows = page->getGpuRows();
        const GLuint grown = makeGLTexture(w, page->getPixelsHigh(), nullptr);
        GLint prevFbo = 0;
        glGetIntegerv(GL_FRAMEBUFFER_BINDING, &prevFbo);
        GLuint fbo = 0;
        glGenFramebuffers(1, &fbo);
        glBindFramebuffer(GL_FRAMEBUFFER, fbo);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, name, 0);
        const bool copied = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
        if (copied) glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 0, 0, w, oldRows);
        glBindFramebuffer(GL_FRAMEBUFFER, GLuint(prevFbo));
        glDeleteFramebuffers(1, &fbo);
        glDeleteTextures(1, &name);
        name = grown;
        if (!copied) {
            // No copy on this driver: the whole page is made again from its pictures.
            glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, w, page->getPixelsHigh(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                         page->pixelsForUpload().data());
            page->uploaded(grown);
        }
        // Otherwise the caller sends the pictures that made it grow, then marks it uploaded.
    }

    void bindTexture(Texture2D* page) {
        if (!page) {
            glBindTexture(GL_TEXTURE_2D, 0);
            return;
        }
        if (page->isGpuOnly()) {
            glBindTexture(GL_TEXTURE_2D, page->getGpuName());
            return;
        }
        GLuint name = page->getGpuName();
        if (name == 0) {
            glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
            if (page->startsBlank()) {
                // A fresh atlas page: storage on the GPU, then each picture on its own.
                name = makeGLTexture(page->getPixelsWide(), page->getPixelsHigh(), nullptr);
                for (const Texture2D::Patch& p : page->pendingPatches())
                    glTexSubImage2D(GL_TEXTURE_2D, 0, p.x, p.y, p.w, p.h, GL_RGBA, GL_UNSIGNED_BYTE, p.pixels.data());
            } else {
                name = makeGLTexture(page->getPixelsWide(), page->getPixelsHigh(), page->pixelsForUpload().data());
            }
            page->uploaded(name);
            return;
        }
        glBindTexture(GL_TEXTURE_2D, name);
        if (page->getGpuRows() < page->getPixelsHigh()) growPage(page, name);
        if (page->isGpuDirty()) {
            glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
            const int y0 = page->dirtyRowBegin(), y1 = page->dirtyRowEnd();
            if (y1 > y0 && !page->pixels().empty()) {
                glTexSubImage2D(GL_TEXTURE_2D, 0, 0, y0, page->getPixelsWide(), y1 - y0, GL_RGBA,
                                GL_UNSIGNED_BYTE,
                                page->pixels().data() + size_t(y0) * page->getPixelsWide() * 4);
            }
            for (const Texture2D::Patch& p : page->pendingPatches())
                glTexSubImage2D(GL_TEXTURE_2D, 0, p.x, p.y, p.w, p.h, GL_RGBA, GL_UNSIGNED_BYTE, p.pixels.data());
            page->uploaded(name);
        }
    }

    void enableBlend(bool on) {
        if (blendOn == on) return;
        if (on) glEnable(GL_BLEND);
        else glDisable(GL_BLEND);
        blendOn = on;
    }

    void setBlend(BlendMode mode) {
        const int want = int(mode);
        if (blendState == want) return;
        // Source colours are already multiplied by alpha, so the source factor is ONE in both
        // modes; GL_SRC_ALPHA would apply alpha twice and darken soft edges.
        if (mode == BlendMode::Additive) glBlendFunc(GL_ONE, GL_ONE);
        else glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        blendState = want;
    }

    void flush() {
        if (batchVerts.empty()) return;
        const bool untintedBatch = shortcuts && batchWhite && batchProgram == &plain;
        const Program& p = untintedBatch ? untinted : *batchProgram;
        useProgram(p);
        applyScissor(batchScissor);
        if (p.threshold >= 0) glUniform1f(p.threshold, batchThreshold);
        bindTexture(batchTexture);
        setBlend(batchBlend);
        enableBlend(!(shortcuts && batchOpaque));
        glBindBuffer(GL_ARRAY_BUFFER, vbo);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(batchVerts.size() * sizeof(Vertex2D)),
                     batchVerts.data(), GL_STREAM_DRAW);
        GLsizei indexCount = 0;
        if (batchQuadsOnly) {
            // Quads share one index buffer made at start-up: nothing to build or send.
            glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, quadIbo);
            indexCount = GLsizei(batchVerts.size() / 4 * 6);
        } else {
            glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo);
            glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(batchIdx.size() * sizeof(uint16_t)),
                         batchIdx.data(), GL_STREAM_DRAW);
            indexCount = GLsizei(batchIdx.size());
        }
        glEnableVertexAttribArray(0);
        glEnableVertexAttribArray(1);
        if (untintedBatch == colourAttribOn) {
            if (untintedBatch) glDisableVertexAttribArray(2);
            else glEnableVertexAttribArray(2);
            colourAttribOn = !untintedBatch;
        }
        glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex2D),
                              reinterpret_cast<void*>(offsetof(Vertex2D, x)));
        glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex2D),
                              reinterpret_cast<void*>(offsetof(Vertex2D, u)));
        glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex2D),
                              reinterpret_cast<void*>(offsetof(Vertex2D, color)));
        glDrawElements(GL_TRIANGLES, indexCount, GL_UNSIGNED_SHORT, nullptr);
        ++drawCalls;
        batchVerts.clear();
        batchIdx.clear();
        batchQuadsOnly = true;
        batchOpaque = batchWhite = true;
    }

    // Expects corners in the order of drawColorQuad: bottom left, bottom right, top left, top
    // right. The quad at vertex 8 becomes the triangles 8, 9, 10 and 10, 9, 11.
    static void quadIndices(std::vector<uint16_t>& out, size_t firstVertex, size_t quads) {
        for (size_t q = 0; q < quads; ++q) {
            const auto base = uint16_t(firstVertex + q * 4);
            const uint16_t idx[6] = {base, uint16_t(base + 1), uint16_t(base + 2),
                                     uint16_t(base + 2), uint16_t(base + 1), uint16_t(base + 3)};
            out.insert(out.end(), idx, idx + 6);
        }
    }

    // Covers the largest possible batch: 16383 quads, or 98298 indices.
    void makeQuadIndexBuffer() {
        std::vector<uint16_t> idx;
        quadIndices(idx, 0, kMaxBatchVertices / 4);
        glGenBuffers(1, &quadIbo);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, quadIbo);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(idx.size() * sizeof(uint16_t)), idx.data(), GL_STATIC_DRAW);
    }

    // Plays geometry, leaving out the quads occlusion found hidden.
    void addGeometryToBatch(const Cmd& c) {
        if (c.type != CmdType::Quads || hidden.size() < size_t(c.first) + c.count) {
            addToBatch(c);
            return;
        }
        // Runs of quads still to be drawn go in as they are.
        Cmd run = c;
        uint32_t start = c.first;
        const uint32_t end = c.first + c.count;
        for (uint32_t q = c.first; q <= end; q += 4) {
            if (q < end && !hidden[q]) continue;
            if (q > start) {
                run.first = start;
                run.count = q - start;
                addToBatch(run);
            }
            start = q + 4;
        }
    }

    void addToBatch(const Cmd& c) {
        const Program* prog = (inStencil && stencilThreshold < 1.f) ? &alphaTest : &plain;
        const float threshold = inStencil ? stencilThreshold : 1.f;
        const ScissorBox box = wantedScissor();
        if (!batchVerts.empty() && (batchTexture != c.texture || batchBlend != c.blend ||
                                    batchProgram != prog || batchThreshold != threshold || batchScissor != box))
            flush();
        batchScissor = box;
        batchTexture = c.texture;
        batchBlend = c.blend;
        batchProgram = prog;
        batchThreshold = threshold;
        const Vertex2D* v = &verts[c.first];
        const uint32_t per = c.type == CmdType::Quads ? 4 : 3;
        for (uint32_t done = 0; done < c.count;) {
            if (batchVerts.size() + per > kMaxBatchVertices) flush();
            batchOpaque = batchOpaque && c.opaque;
            batchWhite = batchWhite && c.white;
            // As many whole shapes as the batch still has room for, at once.
            const uint32_t room = uint32_t((kMaxBatchVertices - batchVerts.size()) / per) * per;
            const uint32_t n = std::min(room, (c.count - done) / per * per);
            if (n == 0) break;
            const size_t base = batchVerts.size();
            batchVerts.insert(batchVerts.end(), v + done, v + done + n);
            if (c.type == CmdType::Quads) {
                if (!batchQuadsOnly) quadIndices(batchIdx, base, n / 4);
            } else {
                if (batchQuadsOnly) {
                    // The first triangles of the batch: its quads need their indices now.
                    batchQuadsOnly = false;
                    quadIndices(batchIdx, 0, base / 4);
                }
                for (uint32_t i = 0; i < n; ++i) batchIdx.push_back(uint16_t(base + i));
            }
            done += n;
        }
    }

    // Scissor rectangles are recorded in world units, but GL wants pixels. With a world 960 wide
    // on 1920 pixels, sx is 2, so x 100 and width 50 become 200 and 100, shifted by the viewport's
    // origin.
    Rect worldToPixels(const Rect& r) const {
        const float sx = proj.pixels.size.width / proj.world.size.width;
        const float sy = proj.pixels.size.height / proj.world.size.height;
        return Rect(proj.pixels.origin.x + (r.origin.x - proj.world.origin.x) * sx,
                    proj.pixels.origin.y + (r.origin.y - proj.world.origin.y) * sy,
                    r.size.width * sx, r.size.height * sy);
    }

    ScissorBox wantedScissor() const { return scissors.empty() ? ScissorBox() : boxOf(scissors.back()); }

    static ScissorBox boxOf(const Rect& r) {
        ScissorBox b;
        const int x0 = int(std::floor(r.getMinX() + 0.5f)), y0 = int(std::floor(r.getMinY() + 0.5f));
        const int x1 = int(std::floor(r.getMaxX() + 0.5f)), y1 = int(std::floor(r.getMaxY() + 0.5f));
        b.on = true;
        b.x = x0;
        b.y = y0;
        b.w = std::max(0, x1 - x0);
        b.h = std::max(0, y1 - y0);
        return b;
    }

    void applyScissor(const ScissorBox& b) {
        if (b == appliedScissor) return;
        if (!b.on) {
            glDisable(GL_SCISSOR_TEST);
        } else {
            if (!appliedScissor.on) glEnable(GL_SCISSOR_TEST);
            glScissor(b.x, b.y, b.w, b.h);
        }
        appliedScissor = b;
    }

    void applyStencilTest() {
        if (stencilLevel == 0) {
            glDisable(GL_STENCIL_TEST);
            return;
        }
        const GLuint mask = (1u << stencilLevel) - 1u;
        glEnable(GL_STENCIL_TEST);
        glStencilFunc(GL_EQUAL, GLint(mask & ~hidingBits), mask);
        glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
        glStencilMask(0);
    }

    void play(int listIndex) {
        CmdList& list = lists[size_t(listIndex)];
        const size_t n = list.cmds.size();
        commands += n;
        // Most lists are in z order already (global z is rarely set): play them
        // as they are; otherwise sort an index in this depth's scratch buffer.
        const bool sorted = std::is_sorted(list.cmds.begin(), list.cmds.end(),
                                           [](const Cmd& a, const Cmd& b) { return a.z < b.z; });
        if (orders.size() <= playDepth) orders.resize(playDepth + 1);
        std::vector<uint32_t>& order = orders[playDepth];
        if (!sorted) {
            order.resize(n);
            std::iota(order.begin(), order.end(), 0u);
            std::stable_sort(order.begin(), order.end(), [&list](uint32_t a, uint32_t b) {
                return list.cmds[a].z < list.cmds[b].z;
            });
        }
        ++playDepth;
        for (size_t k = 0; k < n; ++k) {
            const uint32_t i = sorted ? uint32_t(k) : orders[playDepth - 1][k];
            // Copy: playing nested lists never reallocates `lists`, but stay safe.
            const Cmd c = lists[size_t(listIndex)].cmds[i];
            switch (c.type) {
                case CmdType::Quads:
                case CmdType::Triangles:
                    addGeometryToBatch(c);
                    break;
                case CmdType::Scissor: {
                    pushScissor(worldToPixels(c.rect));
                    if (c.listA >= 0) play(c.listA);
                    scissors.pop_back();
                    break;
                }
                case CmdType::Clip:
                    playClip(c);
                    break;
            }
        }
        --playDepth;
    }

    // The world box of everything a list draws (nested lists too); false when empty.
    bool listBounds(int listIndex, CullRect& box) const {
        bool any = false;
        for (const Cmd& c : lists[size_t(listIndex)].cmds) {
            if (c.type == CmdType::Quads || c.type == CmdType::Triangles) {
                for (uint32_t i = c.first; i < c.first + c.count; ++i) {
                    const Vertex2D& v = verts[i];
                    if (!any) box = {v.x, v.y, v.x, v.y};
                    box = {std::min(box.x0, v.x), std::min(box.y0, v.y), std::max(box.x1, v.x), std::max(box.y1, v.y)};
                    any = true;
                }
            } else {
                for (int l : {c.listA, c.listB}) {
                    CullRect inner{};
                    if (l < 0 || !listBounds(l, inner)) continue;
                    box = any ? CullRect{std::min(box.x0, inner.x0), std::min(box.y0, inner.y0),
                                         std::max(box.x1, inner.x1), std::max(box.y1, inner.y1)}
                              : inner;
                    any = true;
                }
            }
        }
        return any;
    }

    // A plain mask shows its content only inside its stencil's box: the
    // stencil clear and the content keep to that box (in pixels, a pixel
    // wider all round), so a small mask does not clear the whole screen.
    Rect clipBox(const Cmd& c) const {
        CullRect b{};
        if (c.listA < 0 || !listBounds(c.listA, b)) return Rect(0.f, 0.f, 0.f, 0.f);
        const Rect px = worldToPixels(Rect(b.x0, b.y0, b.x1 - b.x0, b.y1 - b.y0));
        const float x0 = std::floor(px.getMinX()) - 1.f, y0 = std::floor(px.getMinY()) - 1.f;
        const float x1 = std::ceil(px.getMaxX()) + 1.f, y1 = std::ceil(px.getMaxY()) + 1.f;
        return Rect(x0, y0, x1 - x0, y1 - y0);
    }

    void pushScissor(Rect px) {
        if (!scissors.empty()) {
            const Rect& o = scissors.back();
            const float x0 = std::max(o.getMinX(), px.getMinX());
            const float y0 = std::max(o.getMinY(), px.getMinY());
            const float x1 = std::min(o.getMaxX(), px.getMaxX());
            const float y1 = std::min(o.getMaxY(), px.getMaxY());
            px = Rect(x0, y0, std::max(0.f, x1 - x0), std::max(0.f, y1 - y0));
        }
        scissors.push_back(px);
    }

    // The box of pixels an axis-aligned rectangle of world units covers when
    // drawn (pixel centres inside it), from the viewport as GL has it. False
    // when an edge lies so near a row or column of pixel centres that the
    // rasteriser's tie rule, not the rectangle, would decide.
    bool coveredPixels(const CullRect& r, Rect& out) const {
        const Rect& w = proj.world;
        const Rect view = proj.viewport();
        const float vx = view.origin.x, vy = view.origin.y, vw = view.size.width, vh = view.size.height;
        const float t[4] = {vx + (r.x0 - w.getMinX()) / w.size.width * vw, vy + (r.y0 - w.getMinY()) / w.size.height * vh,
                            vx + (r.x1 - w.getMinX()) / w.size.width * vw, vy + (r.y1 - w.getMinY()) / w.size.height * vh};
        float e[4];
        for (int i = 0; i < 4; ++i) {
            // Edges beyond the target cover nothing more; keep the numbers small.
            const float lo = (i % 2 ? target.getMinY() : target.getMinX()) - 2.f;
            const float hi = (i % 2 ? target.getMaxY() : target.getMaxX()) + 2.f;
            if (!(t[i] >= lo)) {
                if (!(t[i] < lo)) return false;  // NaN
                e[i] = lo;
            } else {
                e[i] = std::min(t[i], hi);
            }
            const float centre = e[i] - 0.5f;
            if (std::fabs(centre - std::round(centre)) < 1.f / 64.f) return false;
            e[i] = std::ceil(centre);  // the first pixel whose centre is past the edge
        }
        out = Rect(e[0], e[1], std::max(0.f, e[2] - e[0]), std::max(0.f, e[3] - e[1]));
        return true;
    }

    // A mask whose stencil is one axis-aligned rectangle, every fragment of
    // which marks, shows exactly the pixels that rectangle covers: a scissor
    // box does the same without a stencil clear, a stencil pass or a bit.
    bool stencilIsRectangle(const Cmd& c, Rect& px) const {
        if (c.inverted || c.threshold < 1.f || c.listA < 0) return false;
        const std::vector<Cmd>& cmds = lists[size_t(c.listA)].cmds;
        if (cmds.size() != 1 || cmds[0].type != CmdType::Quads || cmds[0].count != 4) return false;
        // Triangles (0, 1, 2) and (2, 1, 3) fill the rectangle when 0 and 3 are
        // opposite corners and 1 and 2 are the other two.
        const Vertex2D* v = &verts[cmds[0].first];
        const bool corners = v[0].x != v[3].x && v[0].y != v[3].y &&
                             ((v[1].x == v[0].x && v[1].y == v[3].y && v[2].x == v[3].x && v[2].y == v[0].y) ||
                              (v[1].x == v[3].x && v[1].y == v[0].y && v[2].x == v[0].x && v[2].y == v[3].y));
        if (!corners) return false;
        const CullRect r{std::min(v[0].x, v[3].x), std::min(v[0].y, v[3].y), std::max(v[0].x, v[3].x),
                         std::max(v[0].y, v[3].y)};
        return coveredPixels(r, px);
    }

    static Rect boundingUnion(const Rect& a, const Rect& b) {
        if (a.size.width <= 0.f || a.size.height <= 0.f) return b;
        if (b.size.width <= 0.f || b.size.height <= 0.f) return a;
        const float x0 = std::min(a.getMinX(), b.getMinX()), y0 = std::min(a.getMinY(), b.getMinY());
        const float x1 = std::max(a.getMaxX(), b.getMaxX()), y1 = std::max(a.getMaxY(), b.getMaxY());
        return Rect(x0, y0, x1 - x0, y1 - y0);
    }

    // Its content inside a scissor box; no flush, since each batch carries
    // its box, so content can share a draw call with what came before.
    void playRectangleClip(const Cmd& c, const Rect& px) {
        const bool wholeTarget = scissors.empty() && px.getMinX() <= target.getMinX() &&
                                 px.getMinY() <= target.getMinY() && px.getMaxX() >= target.getMaxX() &&
                                 px.getMaxY() >= target.getMaxY();
        if (!wholeTarget) {
            pushScissor(px);
            if (scissors.back().size.width <= 0.f || scissors.back().size.height <= 0.f) {
                scissors.pop_back();
                return;
            }
        }
        if (c.listB >= 0) play(c.listB);
        if (!wholeTarget) scissors.pop_back();
    }

    void playClip(const Cmd& c) {
        if (stencilLevel >= kMaxStencilLevels || inStencil) {
            flush();
            // Out of stencil bits (or a mask inside a mask's stencil): draw unclipped.
            if (!inStencil && overflowLevels++ == 0)
                ZV_LOG_WARN("Renderer: more than %d nested masks; drawing the rest unclipped",
                            kMaxStencilLevels);
            if (c.listB >= 0) play(c.listB);
            flush();
            return;
        }
        Rect rectangle;
        if (clipShortcuts && stencilIsRectangle(c, rectangle)) {
            playRectangleClip(c, rectangle);
            return;
        }
        flush();
        const int level = stencilLevel;
        const GLuint bit = 1u << level;
        // A plain mask keeps to its stencil's box. An inverted one shows its
        // content everywhere but the stencil, so its bit means "marked" and
        // must be 0 all over: it clears only its stencil's box and where the
        // bit was left set before. (Without shortcuts it clears the whole
        // area to 1 and the stencil writes 0.)
        const bool markedHides = c.inverted && clipShortcuts;
        const bool boxed = !c.inverted;
        const Rect stencilBox = clipBox(c);
        Rect cleared;
        if (boxed) {
            pushScissor(stencilBox);
            if (scissors.back().size.width <= 0.f || scissors.back().size.height <= 0.f) {
                scissors.pop_back();  // an empty stencil hides everything
                return;
            }
            cleared = scissors.back();
        } else if (markedHides) {
            pushScissor(boundingUnion(stencilDirty[size_t(level)], stencilBox));
            cleared = scissors.back();
            scissors.pop_back();
        } else {
            cleared = scissors.empty() ? target : scissors.back();
        }
        glEnable(GL_STENCIL_TEST);
        glStencilMask(bit);
        if (cleared.size.width > 0.f && cleared.size.height > 0.f) {
            applyScissor(boxOf(cleared));
            glClearStencil(c.inverted && !markedHides ? 0xFF : 0);
            glClear(GL_STENCIL_BUFFER_BIT);
        }
        // The stencil marks only inside the box cleared (or, inverted, its own box).
        stencilDirty[size_t(level)] = boundingUnion(stencilDirty[size_t(level)], markedHides ? stencilBox : cleared);
        glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
        glStencilFunc(GL_NEVER, c.inverted && !markedHides ? 0 : GLint(bit), bit);
        glStencilOp(GL_REPLACE, GL_KEEP, GL_KEEP);
        inStencil = true;
        stencilThreshold = c.threshold;
        if (c.listA >= 0) play(c.listA);
        flush();
        inStencil = false;
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        ++stencilLevel;
        if (markedHides) hidingBits |= bit;
        applyStencilTest();
        if (c.listB >= 0) play(c.listB);
        flush();
        --stencilLevel;
        hidingBits &= ~bit;
        applyStencilTest();
        if (boxed) scissors.pop_back();
    }

    // `frameClip`: pixels nothing may be drawn outside of (the play area), or null.
    void prepareState(const Rect* frameClip) {
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_CULL_FACE);
        glDisable(GL_DITHER);
        glEnable(GL_BLEND);
        blendOn = true;
        glEnableVertexAttribArray(2);
        colourAttribOn = true;
        blendState = -1;
        setBlend(BlendMode::Normal);
        glActiveTexture(GL_TEXTURE0);
        boundProgram = nullptr;
        stencilLevel = 0;
        inStencil = false;
        hidingBits = 0;
        // Playing starts on a stencil cleared to 0 all over.
        stencilDirty.fill(Rect());
        scissors.clear();
        glDisable(GL_SCISSOR_TEST);
        appliedScissor = ScissorBox();
        // The play area is the outermost box: batches take it like a scroll view's.
        if (frameClip) scissors.push_back(*frameClip);
        glDisable(GL_STENCIL_TEST);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        glStencilMask(0xFF);
    }

    // Walks a root list from the last quad drawn to the first. A quad whose
    // pixels later opaque quads all paint over is marked hidden: whatever is
    // drawn between them (other lists, masks) is painted over too. Only root
    // lists: they draw with no stencil and all under the same scissor.
    void markHidden(int listIndex, int pixelsWide, int pixelsHigh) {
        hidden.clear();
        occluded = 0;
        const CmdList& list = lists[size_t(listIndex)];
        const size_t n = list.cmds.size();
        if (!shortcuts || n == 0) return;
        // The order play() draws in.
        const bool sorted = std::is_sorted(list.cmds.begin(), list.cmds.end(),
                                           [](const Cmd& a, const Cmd& b) { return a.z < b.z; });
        if (!sorted) {
            hiddenOrder.resize(n);
            std::iota(hiddenOrder.begin(), hiddenOrder.end(), 0u);
            std::stable_sort(hiddenOrder.begin(), hiddenOrder.end(),
                             [&list](uint32_t a, uint32_t b) { return list.cmds[a].z < list.cmds[b].z; });
        }
        // World to window pixels exactly as GL maps them, through the rounded viewport.
        const Rect view = proj.viewport();
        const float vx = view.origin.x, vy = view.origin.y;
        const float sx = view.size.width / proj.world.size.width, sy = view.size.height / proj.world.size.height;
        const float wx = proj.world.origin.x, wy = proj.world.origin.y;
        if (!std::isfinite(sx) || !std::isfinite(sy)) return;
        // Covering a cell row costs about what drawing it does, so quads go
        // into the grid only where they can pay: all of them when opaque
        // pictures pile up several times over the frame, otherwise only the
        // large ones (backgrounds, panels). With neither, nothing is looked at.
        const float frameArea = float(pixelsWide) * float(pixelsHigh), toPixels = std::fabs(sx * sy);
        const bool dense = list.opaqueArea * toPixels >= 3.f * frameArea;
        const float large = frameArea / 16.f;
        if (!dense && list.largestOpaque * toPixels < large) return;
        hidden.assign(verts.size(), 0);
        occlusion.reset(0, 0, pixelsWide, pixelsHigh);
        for (size_t k = n; k-- > 0;) {
            const Cmd& c = list.cmds[sorted ? k : hiddenOrder[k]];
            if (c.type != CmdType::Quads) continue;
            for (uint32_t q = c.first + c.count; q >= c.first + 4;) {
                q -= 4;
                const Vertex2D* v = &verts[q];
                // Around the quad: bottom-left, bottom-right, top-right, top-left.
                const float x[4] = {vx + (v[0].x - wx) * sx, vx + (v[1].x - wx) * sx, vx + (v[3].x - wx) * sx,
                                    vx + (v[2].x - wx) * sx};
                const float y[4] = {vy + (v[0].y - wy) * sy, vy + (v[1].y - wy) * sy, vy + (v[3].y - wy) * sy,
                                    vy + (v[2].y - wy) * sy};
                const float x0 = std::min({x[0], x[1], x[2], x[3]}), x1 = std::max({x[0], x[1], x[2], x[3]});
                const float y0 = std::min({y[0], y[1], y[2], y[3]}), y1 = std::max({y[0], y[1], y[2], y[3]});
                if (occlusion.hides(x0, y0, x1, y1)) {
                    hidden[q] = 1;
                    ++occluded;
                } else if (c.opaque && (dense || (x1 - x0) * (y1 - y0) >= large)) {
                    occlusion.add(x, y);
                }
            }
        }
    }

    void playRoot(int root, const Rect& targetPixels, const Rect* frameClip = nullptr) {
        target = targetPixels;
        markHidden(root, int(targetPixels.size.width), int(targetPixels.size.height));
        prepareState(frameClip);
        play(root);
        flush();
        glDisable(GL_STENCIL_TEST);
        glDisable(GL_SCISSOR_TEST);
        appliedScissor = ScissorBox();
    }
};

GLRenderer::GLRenderer() : impl_(std::make_unique<Impl>()) {}

GLRenderer::~GLRenderer() {
    if (Renderer::current() == this) {
        Texture2D::setGpuReleaser(nullptr);
        Texture2D::setUploader(nullptr);
        // GPU copies die with the context; keep the pixels for a later renderer.
        TextureCache::getInstance().forgetGpu();
    }
    if (impl_->plain.id) glDeleteProgram(impl_->plain.id);
    if (impl_->alphaTest.id) glDeleteProgram(impl_->alphaTest.id);
    if (impl_->untinted.id) glDeleteProgram(impl_->untinted.id);
    if (impl_->vbo) glDeleteBuffers(1, &impl_->vbo);
    if (impl_->ibo) glDeleteBuffers(1, &impl_->ibo);
    if (impl_->quadIbo) glDeleteBuffers(1, &impl_->quadIbo);
}

bool GLRenderer::init(std::string* error) {
    if (!linkProgram(programCache_, impl_->plain, kFragmentShader, error)) return false;
    if (!linkProgram(programCache_, impl_->alphaTest, kAlphaTestFragmentShader, error)) return false;
    if (!linkProgram(programCache_, impl_->untinted, kUntintedFragmentShader, error, kUntintedVertexShader))
        return false;
    ZV_LOG_DEBUG("renderer: programs loaded %d, compiled %d", programCache_.loaded(), programCache_.compiled());
    glGenBuffers(1, &impl_->vbo);
    glGenBuffers(1, &impl_->ibo);
    impl_->makeQuadIndexBuffer();
    // Pictures uploaded into an earlier context are uploaded again on first use.
    Texture2D::startGpuGeneration();
    Texture2D::setGpuReleaser([](uint32_t name) {
        const GLuint n = name;
        glDeleteTextures(1, &n);
    });
    // Pictures go up as they are made (outside a frame too): the binding the
    // frame or the caller had is put back.
    Texture2D::setUploader([impl = impl_.get()](Texture2D& page) {
        if (!page.isGpuDirty() && page.getGpuName() != 0) return;
        // A new atlas page may wait for the frame that first draws from it: by
        // then its scene's pictures are in and it is made just as tall as they need.
        if (page.getGpuName() == 0 && page.waitsForFrame()) return;
        GLint prev = 0;
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &prev);
        impl->bindTexture(&page);
        glBindTexture(GL_TEXTURE_2D, GLuint(prev));
    });
    setCurrentRenderer(this);
    if (fbWidth_ == 0) {
        GLint vp[4] = {0, 0, 0, 0};
        glGetIntegerv(GL_VIEWPORT, vp);
        fbWidth_ = vp[2];
        fbHeight_ = vp[3];
    }
    impl_->resetRecording();
    return true;
}

void GLRenderer::setFramebuffer(uint32_t fbo, int w, int h) {
    fbo_ = fbo;
    fbWidth_ = w;
    fbHeight_ = h;
}

void GLRenderer::setProjection(const Rect& worldVisible, const Rect& pixelViewport) {
    // An empty rectangle would lead to a division by zero in the matrix or in worldToPixels. It
    // switches this projection off, and drawFrame chooses another.
    projectionSet_ = worldVisible.size.width > 0.f && worldVisible.size.height > 0.f &&
                     pixelViewport.size.width > 0.f && pixelViewport.size.height > 0.f;
    worldVisible_ = worldVisible;
    pixelViewport_ = pixelViewport;
}

void GLRenderer::drawScene(Scene& scene) { drawFrame(scene); }

void GLRenderer::setCulling(bool on) { impl_->cullEnabled = on; }

void GLRenderer::setOpaqueShortcuts(bool on) { impl_->shortcuts = on; }

void GLRenderer::setClipShortcuts(bool on) { impl_->clipShortcuts = on; }

void GLRenderer::setReordering(bool on) { impl_->reorder = on; }

void GLRenderer::frameProjection(Rect& world, Rect& pixels, Rect* playArea, Color4F* barColor) const {
    pixels = Rect(0.f, 0.f, float(fbWidth_), float(fbHeight_));
    world = pixels;
    if (playArea) *playArea = pixels;
    if (projectionSet_) {
        world = worldVisible_;
        pixels = pixelViewport_;
    } else if (GLView* view = Director::getInstance()->getOpenGLView()) {
        const Size design = view->getDesignResolutionSize();
        const Rect vp = view->getViewPortRect();
        if (design.width > 0.f && design.height > 0.f && vp.size.width > 0.f && vp.size.height > 0.f) {
            world = Rect(view->getVisibleOrigin(), design);
            pixels = vp;
            if (playArea) *playArea = view->getPlayArea();
            if (barColor) *barColor = view->getBarColor();
        }
    }
}

void GLRenderer::startRecording() {
    Impl& d = *impl_;
    d.white = TextureCache::getInstance().getWhite();
    d.resetRecording();
    // What can be seen: the world mapped onto the viewport, within the play area.
    Rect world, pixels, area;
    frameProjection(world, pixels, &area);
    // Recording maps boxes to pixels as the frame will be played.
    d.proj.world = world;
    d.proj.pixels = pixels;
    d.openScissors.clear();
    const float sx = world.size.width / pixels.size.width, sy = world.size.height / pixels.size.height;
    const float px0 = std::max({0.f, area.getMinX(), pixels.getMinX()});
    const float py0 = std::max({0.f, area.getMinY(), pixels.getMinY()});
    const float px1 = std::min({float(fbWidth_), area.getMaxX(), pixels.getMaxX()});
    const float py1 = std::min({float(fbHeight_), area.getMaxY(), pixels.getMaxY()});
    d.cullStack.clear();
    if (std::isfinite(sx) && std::isfinite(sy) && px1 > px0 && py1 > py0) {
        d.cullMargin = std::max(sx, sy);
        d.pushCull(Rect(world.getMinX() + (px0 - pixels.getMinX()) * sx, world.getMinY() + (py0 - pixels.getMinY()) * sy,
                        (px1 - px0) * sx, (py1 - py0) * sy));
    }
}

void GLRenderer::recordOnly(Node& root) {
    startRecording();
    root.visit(*this, AffineTransform::identity(), 255);
    commandsLastFrame_ = impl_->lists.front().cmds.size();  // list 0 is the frame's root
    culledLastFrame_ = impl_->culled;
}

void GLRenderer::drawFrame(Node& root) {
    Impl& d = *impl_;
    if (!d.targets.empty()) {
        ZV_LOG_WARN("Renderer: a render texture was begun and never ended; dropping it");
        d.targets.clear();
    }
    startRecording();
    root.visit(*this, AffineTransform::identity(), 255);
    culledLastFrame_ = d.culled;

    Impl::Projection p;
    // The game draws only inside the view's play area; the rest is bars.
    Rect playArea;
    Color4F barColor = clearColor_;
    frameProjection(p.world, p.pixels, &playArea, &barColor);
    const bool barred = playArea != Rect(0.f, 0.f, float(fbWidth_), float(fbHeight_));
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glViewport(0, 0, fbWidth_, fbHeight_);
    glDisable(GL_SCISSOR_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glStencilMask(0xFF);
    glClearStencil(0);
    if (barred) {
        glClearColor(barColor.r, barColor.g, barColor.b, barColor.a);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
        glEnable(GL_SCISSOR_TEST);
        glScissor(GLint(std::lround(playArea.origin.x)), GLint(std::lround(playArea.origin.y)),
                  GLsizei(std::lround(playArea.size.width)), GLsizei(std::lround(playArea.size.height)));
    }
    glClearColor(clearColor_.r, clearColor_.g, clearColor_.b, clearColor_.a);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    glDisable(GL_SCISSOR_TEST);
    d.drawCalls = 0;
    d.commands = 0;
    d.setProjection(p);
    d.playRoot(0, Rect(0.f, 0.f, float(fbWidth_), float(fbHeight_)), barred ? &playArea : nullptr);
    occludedLastFrame_ = d.occluded;
    d.hidden.clear();
    drawCallsLastFrame_ = d.drawCalls;
    commandsLastFrame_ = d.commands;

    if (!d.captures.empty()) {
        std::vector<Impl::Capture> pending;
        pending.swap(d.captures);
        const std::vector<uint8_t> png = framebufferPng(true);
        for (auto& c : pending) {
            std::string why = "the frame cannot be read back";
            const bool ok = !png.empty() && writeFileSafely(c.path, png.data(), png.size(), &why);
            if (ok) {
                TextureCache::getInstance().removeTextureForKey(c.path);
            } else {
                ZV_LOG_WARN("captureScreen: could not write %s: %s", c.path.c_str(), why.c_str());
            }
            if (c.done) c.done(ok, c.path);
        }
    }
}

bool GLRenderer::readFramebuffer(Image& out) {
    if (fbWidth_ <= 0 || fbHeight_ <= 0) return false;
    while (glGetError() != GL_NO_ERROR) {
    }
    GLint prev = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &prev);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    // Read into a buffer kept between shots (no fresh pages to fault in each
    // time), then flip and un-premultiply into the image in one pass.
    std::vector<uint8_t>& px = impl_->readBack;
    px.resize(size_t(fbWidth_) * fbHeight_ * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, fbWidth_, fbHeight_, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
    glBindFramebuffer(GL_FRAMEBUFFER, GLuint(prev));
    if (glGetError() != GL_NO_ERROR) return false;
    out.initWithReadBack(fbWidth_, fbHeight_, px.data());
    return true;
}

std::vector<uint8_t> GLRenderer::framebufferPng(bool withAlpha) {
    if (fbWidth_ <= 0 || fbHeight_ <= 0) return {};
    while (glGetError() != GL_NO_ERROR) {
    }
    GLint prev = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &prev);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    const int w = fbWidth_, h = fbHeight_;
    const size_t row = size_t(w) * 4;
    std::vector<uint8_t>& px = impl_->readBack;
    px.resize(row * size_t(h));
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    PngSource source;
    source.pixels = px.data();
    source.bottomUp = true;
    source.premultiplied = true;
    source.fill = [&](int y0, int y1) {
        // Picture rows [y0, y1) are GL rows [h - y1, h - y0): GL counts from the bottom.
        glReadPixels(0, h - y1, w, y1 - y0, GL_RGBA, GL_UNSIGNED_BYTE, px.data() + size_t(h - y1) * row);
        return glGetError() == GL_NO_ERROR;
    };
    std::vector<uint8_t> png = encodePng(source, w, h, withAlpha);
    glBindFramebuffer(GL_FRAMEBUFFER, GLuint(prev));
    return png;
}

void GLRenderer::drawColorQuad(const AffineTransform& m, const Size& size, const Color4B& color,
                               float z) {
    if (color.a == 0 || size.width <= 0.f || size.height <= 0.f) return;
    const unsigned a = color.a;
    // Premultiplies with rounding: 201 at alpha 128 is 25728, plus 127 is 25855, and divided by
    // 255 gives 101, where plain division would give 100.
    const Color4B c{uint8_t((color.r * a + 127) / 255), uint8_t((color.g * a + 127) / 255),
                    uint8_t((color.b * a + 127) / 255), color.a};
    Vertex2D v[4];
    const Vec2 corners[4] = {{0.f, 0.f}, {size.width, 0.f}, {0.f, size.height}, {size.width, size.height}};
    for (int i = 0; i < 4; ++i) {
        const Vec2 p = m.apply(corners[i]);
        v[i].x = p.x;
        v[i].y = p.y;
        v[i].color = c;
    }
    impl_->addGeometry(Impl::CmdType::Quads, nullptr, v, 4, BlendMode::Normal, z);
}

void GLRenderer::drawQuads(Texture2D* texture, const Vertex2D* vertices, size_t quadCount,
                           BlendMode blend, float z) {
    impl_->addGeometry(Impl::CmdType::Quads, texture, vertices, quadCount * 4, blend, z);
}

void GLRenderer::drawTriangles(Texture2D* texture, const Vertex2D* vertices, size_t vertexCount,
                               BlendMode blend, float z) {
    // Vertices beyond the last whole triangle are dropped, so 8 become 6. A merged command would
    // otherwise have its later triangles shifted.
    impl_->addGeometry(Impl::CmdType::Triangles, texture, vertices, vertexCount - vertexCount % 3,
                       blend, z);
}

void GLRenderer::beginClip(float z, bool inverted, float alphaThreshold) {
    Impl& d = *impl_;
    Impl::Cmd c;
    c.type = Impl::CmdType::Clip;
    c.z = z;
    c.inverted = inverted;
    c.threshold = std::isfinite(alphaThreshold) ? alphaThreshold : 1.f;
    const int stencil = d.newList();
    c.listA = stencil;
    if (!d.targets.empty()) d.targets.back().masks = true;
    d.top().cmds.push_back(c);
    d.groups.push_back({d.stack.back(), d.top().cmds.size() - 1});
    d.stack.push_back(stencil);
}

void GLRenderer::beginClipContent() {
    Impl& d = *impl_;
    // A call without an open clip is ignored, which also keeps the root list on the stack.
    if (d.groups.empty() || d.stack.size() < 2) return;
    d.stack.pop_back();
    const int content = d.newList();
    const Impl::OpenGroup g = d.groups.back();
    // The content list now exists, so the command recorded by beginClip can be completed.
    d.lists[size_t(g.list)].cmds[g.cmd].listB = content;
    d.stack.push_back(content);
}

void GLRenderer::endClip() {
    Impl& d = *impl_;
    if (d.groups.empty() || d.stack.size() < 2) return;
    d.groups.pop_back();
    d.stack.pop_back();
}

void GLRenderer::beginScissor(float z, const Rect& worldRect) {
    Impl& d = *impl_;
    Impl::Cmd c;
    c.type = Impl::CmdType::Scissor;
    c.z = z;
    c.rect = worldRect;
    const int content = d.newList();
    c.listA = content;
    d.top().cmds.push_back(c);
    d.stack.push_back(content);
    d.pushCull(worldRect);
    d.scissorDepth.push_back(d.cullStack.size());
    // The box it will be played under: as play() makes it, this level's own.
    Impl::OpenScissor s;
    s.list = content;
    const Impl::ScissorBox b = Impl::boxOf(d.worldToPixels(worldRect));
    s.valid = std::isfinite(worldRect.getMinX()) && std::isfinite(worldRect.getMinY()) &&
              std::isfinite(worldRect.getMaxX()) && std::isfinite(worldRect.getMaxY()) &&
              std::fabs(worldRect.getMinX()) < 1e6f && std::fabs(worldRect.getMaxX()) < 1e6f &&
              std::fabs(worldRect.getMinY()) < 1e6f && std::fabs(worldRect.getMaxY()) < 1e6f;
    s.x0 = b.x, s.y0 = b.y, s.x1 = b.x + b.w - 1, s.y1 = b.y + b.h - 1;
    d.openScissors.push_back(s);
}

void GLRenderer::endScissor() {
    Impl& d = *impl_;
    if (!d.openScissors.empty()) {
        const Impl::OpenScissor s = d.openScissors.back();
        d.openScissors.pop_back();
        d.unwrapScissor(s);
    }
    if (d.stack.size() >= 2) d.stack.pop_back();
    // Only a scissor group opened in this frame or target narrows the cull.
    if (!d.scissorDepth.empty() && d.scissorDepth.back() == d.cullStack.size()) {
        d.scissorDepth.pop_back();
        d.cullStack.pop_back();
    }
}

RenderTarget* GLRenderer::createRenderTarget(int w, int h) {
    if (w <= 0 || h <= 0) return nullptr;
    GLint maxSize = 0;
    // The stencil storage is a renderbuffer, so its size limit applies. If GL reports 0, the check
    // is skipped and framebuffer creation decides.
    glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &maxSize);
    if (maxSize > 0 && (w > maxSize || h > maxSize)) {
        ZV_LOG_WARN("RenderTarget: %d x %d is larger than the GL limit %d", w, h, maxSize);
        return nullptr;
    }
    return GLRenderTarget::create(w, h);
}

void GLRenderer::beginTarget(RenderTarget* target, bool clear, const Color4F& clearColor) {
    Impl& d = *impl_;
    if (d.listCount == 0) d.resetRecording();
    Impl::TargetFrame f;
    f.target = target;
    f.clear = clear;
    f.clearColor = clearColor;
    f.stack = d.stack;
    f.groups = d.groups;
    f.vertMark = d.verts.size();
    f.listMark = d.listCount;
    f.root = d.newList();
    f.cullStack = d.cullStack;
    f.scissorDepth = d.scissorDepth;
    f.openScissors = std::move(d.openScissors);
    f.outerProj = d.proj;
    f.cullMargin = d.cullMargin;
    d.stack.assign(1, f.root);
    d.groups.clear();
    // A target shows world (0,0)-(w,h), one unit a pixel.
    d.cullStack.clear();
    d.scissorDepth.clear();
    d.openScissors.clear();
    d.cullMargin = 1.f;
    if (target) {
        d.proj.world = Rect(0.f, 0.f, float(target->getPixelsWide()), float(target->getPixelsHigh()));
        d.proj.pixels = d.proj.world;
    }
    if (target) d.pushCull(Rect(0.f, 0.f, float(target->getPixelsWide()), float(target->getPixelsHigh())));
    d.targets.push_back(std::move(f));
}

void GLRenderer::endTarget() {
    Impl& d = *impl_;
    if (d.targets.empty()) {
        ZV_LOG_WARN("Renderer: endTarget without beginTarget");
        return;
    }
    Impl::TargetFrame f = std::move(d.targets.back());
    d.targets.pop_back();
    auto* target = static_cast<GLRenderTarget*>(f.target.get());
    if (target) {
        d.white = TextureCache::getInstance().getWhite();
        GLint prevFbo = 0;
        GLint prevViewport[4] = {0, 0, 0, 0};
        glGetIntegerv(GL_FRAMEBUFFER_BINDING, &prevFbo);
        glGetIntegerv(GL_VIEWPORT, prevViewport);
        const Impl::Projection saved = d.proj;
        const unsigned savedCalls = d.drawCalls;
        const size_t savedCommands = d.commands;
        // Most targets never hold a mask: their stencil is made the first time one does.
        if (f.masks) target->needStencil();
        glBindFramebuffer(GL_FRAMEBUFFER, target->fbo());
        const float w = float(target->getPixelsWide()), h = float(target->getPixelsHigh());
        glDisable(GL_SCISSOR_TEST);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        glStencilMask(0xFF);
        glClearStencil(0);
        if (f.clear) {
            const Color4F& c = f.clearColor;
            // The target holds premultiplied colour like everything else.
            glClearColor(c.r * c.a, c.g * c.a, c.b * c.a, c.a);
            glClear(GL_COLOR_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
        } else {
            glClear(GL_STENCIL_BUFFER_BIT);
        }
        Impl::Projection p;
        p.world = Rect(0.f, 0.f, w, h);
        p.pixels = Rect(0.f, 0.f, w, h);
        d.setProjection(p);
        d.playRoot(f.root, Rect(0.f, 0.f, w, h));
        d.hidden.clear();
        glBindFramebuffer(GL_FRAMEBUFFER, GLuint(prevFbo));
        glViewport(prevViewport[0], prevViewport[1], prevViewport[2], prevViewport[3]);
        d.proj = saved;
        d.boundProgram = nullptr;
        d.drawCalls = savedCalls;
        d.commands = savedCommands;
    }
    // What the target recorded is done with; the frame's own recording goes on.
    d.verts.resize(f.vertMark);
    d.listCount = f.listMark;
    d.stack = std::move(f.stack);
    d.groups = std::move(f.groups);
    d.cullStack = std::move(f.cullStack);
    d.scissorDepth = std::move(f.scissorDepth);
    d.openScissors = std::move(f.openScissors);
    d.proj = f.outerProj;
    d.cullMargin = f.cullMargin;
}

bool GLRenderer::hasPendingCapture() const { return !impl_->captures.empty(); }

void GLRenderer::requestCapture(const std::string& path, CaptureCallback done) {
    // Only queued here; drawFrame serves it at the end of the next frame it draws.
    impl_->captures.push_back({path, std::move(done)});
}

}  // namespace zv
