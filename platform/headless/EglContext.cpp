/*
 * Builds an OpenGL ES 2 context that needs no window, along with a framebuffer object of the
 * requested size to draw into. Setup runs in a fixed order: display, configuration, context, a
 * pbuffer surface where one is needed, then the framebuffer once the context is current. Each
 * handle goes into its member as soon as it exists, so when a step fails, destroying the
 * half-built object releases what was made so far. The display is shared by the whole process, and
 * a count of live contexts decides when it is terminated.
 */
#include "platform/headless/EglContext.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GLES2/gl2.h>
#include <GLES2/gl2ext.h>

#include <cstring>
#include <string>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#define ZV_LEAK_CHECKED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ZV_LEAK_CHECKED 1
#endif
#endif

#ifdef ZV_LEAK_CHECKED
#include <dlfcn.h>
#include <link.h>
#endif

namespace zv {

namespace {
// Displays are shared per process: terminate only when the last context goes.
int liveContexts = 0;

// Matches whole names in a space-separated list. Looking for "EGL_KHR_image" in
// "EGL_KHR_image_base EGL_KHR_image", the first hit is followed by '_' and is passed over, and the
// second ends the list and counts. A null list, which EGL may return for a query it does not
// support, gives false.
bool hasExtension(const char* list, const char* name) {
    if (!list) return false;
    const size_t n = std::strlen(name);
    for (const char* p = list; (p = std::strstr(p, name)) != nullptr; p += n) {
        if ((p == list || p[-1] == ' ') && (p[n] == ' ' || p[n] == '\0')) return true;
    }
    return false;
}

void setError(std::string* error, const std::string& text) {
    if (error) *error = text;
}

// LeakSanitizer reports at exit, after eglTerminate has unloaded the GL driver:
// blocks the driver still pointed to from its own data then look leaked and have
// no library name, so no suppression can tell them from ours. Leak-checked builds
// keep every library the display loaded in memory: those blocks stay reachable,
// and a real driver leak stays attributed to the driver.
void keepDriverLibrariesLoaded() {
#ifdef ZV_LEAK_CHECKED
    static bool done = false;
    if (done) return;
    done = true;
    std::vector<std::string> names;
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* out) {
            // The main program is listed with an empty name and is not a library to keep.
            if (info->dlpi_name && info->dlpi_name[0])
                static_cast<std::vector<std::string>*>(out)->emplace_back(info->dlpi_name);
            // Zero continues the iteration; any other value would stop it after the first library.
            return 0;
        },
        &names);
    // Outside the iteration: dlopen takes the loader's lock itself.
    for (const auto& name : names) dlopen(name.c_str(), RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
#endif
}
}  // namespace

std::unique_ptr<EglContext> EglContext::create(int width, int height, std::string* error) {
    if (width <= 0 || height <= 0 || width > 16384 || height > 16384) {
        setError(error, "EGL: bad framebuffer size");
        return nullptr;
    }
    // The constructor is private, so std::make_unique cannot be used. On failure the early return
    // destroys ctx, and its destructor undoes the steps already taken.
    std::unique_ptr<EglContext> ctx(new EglContext());
    if (!ctx->initialise(width, height, error)) return nullptr;
    return ctx;
}

bool EglContext::initialise(int width, int height, std::string* error) {
    width_ = width;
    height_ = height;
    EGLDisplay display = EGL_NO_DISPLAY;
    // Without a display this asks for the client extensions, which can be read before any display
    // is initialised.
    const char* clientExt = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
    auto getPlatformDisplay = reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(
        eglGetProcAddress("eglGetPlatformDisplayEXT"));
    // The extension check is needed as well as the pointer: eglGetProcAddress may return an
    // address for a function the implementation does not support.
    if (getPlatformDisplay && hasExtension(clientExt, "EGL_MESA_platform_surfaceless")) {
        display = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
        // A surfaceless display that will not initialise is dropped, so the default display below
        // still gets its turn.
        if (display != EGL_NO_DISPLAY && !eglInitialize(display, nullptr, nullptr))
            display = EGL_NO_DISPLAY;
        if (display != EGL_NO_DISPLAY) platform_ = "surfaceless";
    }
    if (display == EGL_NO_DISPLAY) {
        display = eglGetDisplay(EGL_DEFAULT_DISPLAY);
        if (display == EGL_NO_DISPLAY || !eglInitialize(display, nullptr, nullptr)) {
            setError(error, "EGL: no display (neither surfaceless nor default)");
            return false;
        }
        platform_ = "pbuffer";
    }
    display_ = display;
    // Counted exactly where display_ is set, because the destructor lowers the count whenever
    // display_ is set. Every later failure in this method therefore stays balanced.
    ++liveContexts;
    keepDriverLibrariesLoaded();
    if (!eglBindAPI(EGL_OPENGL_ES_API)) {
        setError(error, "EGL: OpenGL ES is not available");
        return false;
    }
    // The platform alone is not enough: the display must also allow a context to be current
    // without a surface. If it does not, a pbuffer is made here too, though platform_ still says
    // "surfaceless".
    const bool surfaceless = platform_ == "surfaceless" &&
                             hasExtension(eglQueryString(display, EGL_EXTENSIONS),
                                          "EGL_KHR_surfaceless_context");
    // A surface type of 0 demands nothing, whereas leaving the attribute out would ask for window
    // support. Depth and stencil are not requested because the framebuffer object brings its own.
    const EGLint attribs[] = {EGL_RENDERABLE_TYPE, EGL_OPENGL_ES2_BIT,
                              EGL_SURFACE_TYPE,    surfaceless ? 0 : EGL_PBUFFER_BIT,
                              EGL_RED_SIZE,        8,
                              EGL_GREEN_SIZE,      8,
                              EGL_BLUE_SIZE,       8,
                              EGL_ALPHA_SIZE,      8,
                              EGL_NONE};
    EGLConfig config = nullptr;
    EGLint count = 0;
    // The call can succeed with no match at all, so the count is checked too.
    if (!eglChooseConfig(display, attribs, &config, 1, &count) || count < 1) {
        setError(error, "EGL: no RGBA8 OpenGL ES 2 configuration");
        return false;
    }
    const EGLint ctxAttribs[] = {EGL_CONTEXT_CLIENT_VERSION, 2, EGL_NONE};
    EGLContext context = eglCreateContext(display, config, EGL_NO_CONTEXT, ctxAttribs);
    if (context == EGL_NO_CONTEXT) {
        setError(error, "EGL: cannot create an OpenGL ES 2 context");
        return false;
    }
    context_ = context;
    if (!surfaceless) {
        // The pbuffer only serves to make the context current. Drawing goes to the framebuffer
        // object, so its size has nothing to do with width_ and height_.
        const EGLint pb[] = {EGL_WIDTH, 16, EGL_HEIGHT, 16, EGL_NONE};
        EGLSurface surface = eglCreatePbufferSurface(display, config, pb);
        if (surface == EGL_NO_SURFACE) {
            setError(error, "EGL: cannot create a pbuffer surface");
            return false;
        }
        surface_ = surface;
    }
    if (!makeCurrent()) {
        setError(error, "EGL: cannot make the context current");
        return false;
    }
    if (const auto* r = reinterpret_cast<const char*>(glGetString(GL_RENDERER))) rendererName_ = r;
    return createFramebuffer(error);
}

// Needs the context to be current. One renderbuffer holds the colour and a second holds depth and
// stencil packed together; the second is attached at both points because ES 2.0 has no combined
// one. The names are stored before the completeness check so that the destructor can delete them
// if it fails.
bool EglContext::createFramebuffer(std::string* error) {
    GLuint rb[2] = {0, 0};
    glGenRenderbuffers(2, rb);
    colorRb_ = rb[0];
    depthStencilRb_ = rb[1];
    glBindRenderbuffer(GL_RENDERBUFFER, colorRb_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8_OES, width_, height_);
    glBindRenderbuffer(GL_RENDERBUFFER, depthStencilRb_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8_OES, width_, height_);
    GLuint fbo = 0;
    glGenFramebuffers(1, &fbo);
    fbo_ = fbo;
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colorRb_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depthStencilRb_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depthStencilRb_);
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        setError(error, "EGL: the offscreen framebuffer is incomplete");
        return false;
    }
    // A new context takes its viewport from the first surface it is made current with, which here
    // is the small pbuffer or none, so the real size must be set.
    glViewport(0, 0, width_, height_);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    return true;
}

// Also called during setup, before fbo_ exists, and then leaves the framebuffer binding alone.
// Without a pbuffer it passes EGL_NO_SURFACE.
bool EglContext::makeCurrent() {
    if (!display_ || !context_) return false;
    auto surface = static_cast<EGLSurface>(surface_ ? surface_ : EGL_NO_SURFACE);
    if (!eglMakeCurrent(static_cast<EGLDisplay>(display_), surface, surface,
                        static_cast<EGLContext>(context_)))
        return false;
    if (fbo_) glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    return true;
}

EglContext::~EglContext() {
    if (!display_) return;
    auto display = static_cast<EGLDisplay>(display_);
    if (context_) {
        // GL deletes names in whichever context is current, so this one must be current first or
        // another context's objects could be hit.
        makeCurrent();
        if (fbo_) {
            GLuint f = fbo_;
            glDeleteFramebuffers(1, &f);
        }
        // Names still 0, after a setup that failed early, are ignored by GL.
        GLuint rb[2] = {colorRb_, depthStencilRb_};
        glDeleteRenderbuffers(2, rb);
        // A context that is still current would only be marked for destruction, so it is released
        // first.
        eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        eglDestroyContext(display, static_cast<EGLContext>(context_));
    }
    if (surface_) eglDestroySurface(display, static_cast<EGLSurface>(surface_));
    if (--liveContexts == 0) eglTerminate(display);
}

ProgramCache::Driver EglContext::programBinaryDriver() const { return ProgramCache::Driver::from(eglGetProcAddress); }

void EglContext::leaveToExit(std::unique_ptr<EglContext> context) {
#ifdef ZV_LEAK_CHECKED
    context.reset();
#else
    // Never destroyed, and held, so the context is kept, not lost.
    static auto* left = new std::vector<std::unique_ptr<EglContext>>();
    // A null context, as from a host that ran without drawing, is not stored.
    if (context) left->push_back(std::move(context));
#endif
}

}  // namespace zv
