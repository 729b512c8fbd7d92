/*
 * Carries a frame from an offscreen texture to the window. init builds the device-sized frame, the
 * shader program and a four-vertex quad, then leaves the frame bound so that drawing lands in it.
 * present draws the frame's colour texture into the default framebuffer and binds the frame again
 * for the next round. The program and buffer names belong to the GL context that was current in
 * init, so present and release need that context too.
 */
#include "platform/desktop/FramePresenter.h"

#include <GLES2/gl2.h>
#include <GLES2/gl2ext.h>

#include <cmath>


namespace zv {

FramePresenter::~FramePresenter() { release(); }

// The program and buffer names are zeroed once deleted, so the destructor running after a failed
// init does not delete them again.
void FramePresenter::release() {
    if (program_) glDeleteProgram(program_);
    if (buffer_) glDeleteBuffers(1, &buffer_);
    program_ = buffer_ = 0;
    frame_.release();
}

bool FramePresenter::init(int deviceWidth, int deviceHeight, std::string& error) {
    width_ = deviceWidth;
    height_ = deviceHeight;
    if (!frame_.create(width_, height_, error)) {
        error = "the offscreen frame: " + error;
        release();
        return false;
    }

    static const char* kVertex =
        "attribute vec2 a_position;\n"
        "attribute vec2 a_uv;\n"
        "varying vec2 v_uv;\n"
        "void main() { v_uv = a_uv; gl_Position = vec4(a_position, 0.0, 1.0); }\n";
    static const char* kFragment =
        "precision mediump float;\n"
        "varying vec2 v_uv;\n"
        "uniform sampler2D u_frame;\n"
        "void main() { gl_FragColor = vec4(texture2D(u_frame, v_uv).rgb, 1.0); }\n";
    program_ = linkGLProgram(kVertex, kFragment, {"a_position", "a_uv"}, error);
    if (!program_) {
        error = "present shader: " + error;
        release();
        return false;
    }
    positionLoc_ = glGetAttribLocation(program_, "a_position");
    uvLoc_ = glGetAttribLocation(program_, "a_uv");
    samplerLoc_ = glGetUniformLocation(program_, "u_frame");

    // Each vertex is x, y, u, v, in strip order: bottom left, bottom right, top left, top right. v
    // grows with y, as GL puts a texture's first row at the bottom, so the picture needs no flip.
    const float quad[] = {-1, -1, 0, 0, 1, -1, 1, 0, -1, 1, 0, 1, 1, 1, 1, 1};
    glGenBuffers(1, &buffer_);
    glBindBuffer(GL_ARRAY_BUFFER, buffer_);
    glBufferData(GL_ARRAY_BUFFER, sizeof quad, quad, GL_STATIC_DRAW);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    bindFrame();
    return true;
}

void FramePresenter::bindFrame() {
    glBindFramebuffer(GL_FRAMEBUFFER, frame_.framebuffer());
    glViewport(0, 0, width_, height_);
}

void FramePresenter::present(int windowWidth, int windowHeight, double x, double y, double w, double h,
                             const Color4F& bars) {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, windowWidth, windowHeight);
    glDisable(GL_BLEND);
    glDisable(GL_STENCIL_TEST);
    glDisable(GL_DEPTH_TEST);
    // A scissor left on by the frame's drawing would clip the clear as well as the quad, and the
    // bars would keep old pixels.
    glDisable(GL_SCISSOR_TEST);
    glClearColor(bars.r, bars.g, bars.b, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    // GL counts rows from the bottom.
    const GLint left = static_cast<GLint>(std::lround(x));
    // y is measured from the top: in a window 800 high, y 100 and h 600 give a bottom of 800 - 100
    // - 600 = 100.
    const GLint bottom = static_cast<GLint>(std::lround(windowHeight - y - h));
    glViewport(left, bottom, static_cast<GLsizei>(std::lround(w)), static_cast<GLsizei>(std::lround(h)));
    glUseProgram(program_);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, frame_.colourTexture());
    // The sampler takes the index of the texture unit, 0 for GL_TEXTURE0, not the texture's name.
    glUniform1i(samplerLoc_, 0);
    glBindBuffer(GL_ARRAY_BUFFER, buffer_);
    glEnableVertexAttribArray(static_cast<GLuint>(positionLoc_));
    glEnableVertexAttribArray(static_cast<GLuint>(uvLoc_));
    // With a buffer bound, the last argument is a byte offset: vertices are 16 bytes apart, with
    // the position at 0 and the uv at 8.
    glVertexAttribPointer(static_cast<GLuint>(positionLoc_), 2, GL_FLOAT, GL_FALSE, 4 * sizeof(float), nullptr);
    glVertexAttribPointer(static_cast<GLuint>(uvLoc_), 2, GL_FLOAT, GL_FALSE, 4 * sizeof(float),
                          reinterpret_cast<const void*>(2 * sizeof(float)));
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    glDisableVertexAttribArray(static_cast<GLuint>(positionLoc_));
    glDisableVertexAttribArray(static_cast<GLuint>(uvLoc_));
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    // The renderer caches GL state; leave the frame bound as it expects.
    bindFrame();
}

}  // namespace zv
