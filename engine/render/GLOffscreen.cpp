/*
 * Builds framebuffers with a colour texture and an optional stencil, and the textures and linked
 * programs that drawing needs, through GLES2 calls that expect a current context. create() takes
 * its colour storage from makeGLTexture() and shares attachStencil() with addStencil(), which can
 * add the stencil later. Both try packed depth and stencil first, then stencil alone, and put back
 * the bindings they changed. linkGLProgram() stands apart: it compiles two shaders and returns
 * only the program name.
 */
#include "engine/render/GLOffscreen.h"

#include <GLES2/gl2.h>
#include <GLES2/gl2ext.h>

#include <cstring>

namespace zv {

namespace {

bool hasExtension(const char* name) {
    const char* all = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    // glGetString gives null on an error, which counts as the extension being absent.
    return all && std::strstr(all, name) != nullptr;
}

GLuint compileShader(GLenum type, const char* source, std::string& error) {
    GLuint shader = glCreateShader(type);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        glGetShaderInfoLog(shader, sizeof log, nullptr, log);
        error = std::string("shader compile failed: ") + log;
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

// Attaches fresh stencil storage (packed with depth when `packed`) and says
// whether the framebuffer is then complete.
bool attachStencil(GLuint& rb, bool packed, int w, int h) {
    // On the second attempt rb still holds the rejected packed buffer, so it is freed before its
    // name is overwritten.
    if (rb) glDeleteRenderbuffers(1, &rb);
    glGenRenderbuffers(1, &rb);
    glBindRenderbuffer(GL_RENDERBUFFER, rb);
    glRenderbufferStorage(GL_RENDERBUFFER, packed ? GL_DEPTH24_STENCIL8_OES : GL_STENCIL_INDEX8, w, h);
    // Stencil alone passes 0 here, so no depth buffer stays attached from a packed attempt.
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, packed ? rb : 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER, rb);
    return glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
}

}  // namespace

bool GLOffscreen::create(int width, int height, std::string& error, bool withStencil) {
    release();
    width_ = width;
    height_ = height;
    // Read before makeGLTexture() and attachStencil(), which both leave their new object bound.
    GLint prevFbo = 0, prevTex = 0, prevRb = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &prevFbo);
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &prevTex);
    glGetIntegerv(GL_RENDERBUFFER_BINDING, &prevRb);

    GLuint colour = makeGLTexture(width, height, nullptr), fbo = 0, stencil = 0;
    glGenFramebuffers(1, &fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colour, 0);
    bool complete = !withStencil && glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    if (withStencil) {
        // Without the extension attachStencil() is not called here, so stencil is still 0 when the
        // fallback runs.
        complete = hasExtension("GL_OES_packed_depth_stencil") && attachStencil(stencil, true, width, height);
        if (!complete) complete = attachStencil(stencil, false, width, height);
    }
    // New storage has undefined contents. glClear obeys the scissor box and the write masks, so
    // those are opened first or parts could stay uncleared.
    if (complete) {
        glClearColor(0, 0, 0, 0);
        glClearStencil(0);
        glDisable(GL_SCISSOR_TEST);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        glStencilMask(0xFF);
        glClear(GL_COLOR_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, GLuint(prevFbo));
    glBindTexture(GL_TEXTURE_2D, GLuint(prevTex));
    glBindRenderbuffer(GL_RENDERBUFFER, GLuint(prevRb));
    // Stored even when incomplete, so that release() below can free all three names.
    fbo_ = fbo;
    colour_ = colour;
    stencil_ = stencil;
    if (!complete) {
        error = "framebuffer of " + std::to_string(width) + " x " + std::to_string(height) +
                " is not complete on this GL driver";
        release();
        return false;
    }
    return true;
}

bool GLOffscreen::addStencil(std::string& error) {
    // A stencil already there gives true at once; with no framebuffer the result is false and
    // error is left untouched.
    if (stencil_ || !fbo_) return fbo_ != 0;
    GLint prevFbo = 0, prevRb = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &prevFbo);
    glGetIntegerv(GL_RENDERBUFFER_BINDING, &prevRb);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    GLuint stencil = 0;
    bool complete = hasExtension("GL_OES_packed_depth_stencil") && attachStencil(stencil, true, width_, height_);
    if (!complete) complete = attachStencil(stencil, false, width_, height_);
    if (complete) {
        glClearStencil(0);
        glStencilMask(0xFF);
        glDisable(GL_SCISSOR_TEST);
        // Clears the stencil only, because the colour may already hold a drawn picture.
        glClear(GL_STENCIL_BUFFER_BIT);
    } else {
        // Back to colour only: masks in it then draw unmasked rather than nothing.
        if (stencil) glDeleteRenderbuffers(1, &stencil);
        stencil = 0;
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, 0);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER, 0);
        error = "no stencil for a framebuffer of " + std::to_string(width_) + " x " + std::to_string(height_);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, GLuint(prevFbo));
    glBindRenderbuffer(GL_RENDERBUFFER, GLuint(prevRb));
    // After a failure this stays 0, so hasStencil() is false and a later call tries again.
    stencil_ = stencil;
    return complete;
}

void GLOffscreen::release() {
    if (fbo_) glDeleteFramebuffers(1, &fbo_);
    if (stencil_) glDeleteRenderbuffers(1, &stencil_);
    if (colour_) glDeleteTextures(1, &colour_);
    // Zeroed names make a repeated call, such as create() followed by the destructor, do nothing.
    fbo_ = stencil_ = colour_ = 0;
}

unsigned makeGLTexture(int width, int height, const void* pixels) {
    GLuint t = 0;
    glGenTextures(1, &t);
    glBindTexture(GL_TEXTURE_2D, t);
    // GLES2 samples sizes that are not powers of two, such as 300 x 200, only with a filter that
    // needs no mipmaps and with clamped edges; the default filter and wrap would give black.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    return t;
}

unsigned linkGLProgram(const char* vertexSource, const char* fragmentSource,
                       std::initializer_list<const char*> attributes, std::string& error) {
    GLuint v = compileShader(GL_VERTEX_SHADER, vertexSource, error);
    // Skipped when the vertex shader failed, so error keeps that first message.
    GLuint f = v ? compileShader(GL_FRAGMENT_SHADER, fragmentSource, error) : 0;
    if (!v || !f) {
        if (v) glDeleteShader(v);
        return 0;
    }
    GLuint program = glCreateProgram();
    glAttachShader(program, v);
    glAttachShader(program, f);
    GLuint location = 0;
    // Bindings take effect at the next link, so they come before it. With {"a_pos", "a_uv",
    // "a_color"} the locations are 0, 1 and 2, the numbers the renderer's flush() uses.
    for (const char* name : attributes) glBindAttribLocation(program, location++, name);
    glLinkProgram(program);
    // Attached shaders are only flagged here; GL frees them when the program is deleted.
    glDeleteShader(v);
    glDeleteShader(f);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        glGetProgramInfoLog(program, sizeof log, nullptr, log);
        error = std::string("program link failed: ") + log;
        glDeleteProgram(program);
        return 0;
    }
    return program;
}

}  // namespace zv
