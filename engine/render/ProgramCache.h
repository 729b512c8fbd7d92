#pragma once
// Linked GL programs kept between runs as the driver's own binaries, a file a
// program in one folder of the data folder: a later run loads them and the GLSL
// compiler never starts (on llvmpipe about 4 ms of start-up and 7 MiB of heap).
// A file is named by the driver and the sources it was made from, and checked
// whole before the driver sees it; one that is missing, damaged, for another
// driver or refused by the driver is compiled from the sources and written again.

#include <GLES2/gl2.h>
#include <GLES2/gl2ext.h>

#include <cstdint>
#include <initializer_list>
#include <string>

namespace zv {

class ProgramCache {
public:
    // The driver's GL_OES_get_program_binary entry points, which only the host
    // can look up (eglGetProcAddress, SDL_GL_GetProcAddress).
    struct Driver {
        PFNGLGETPROGRAMBINARYOESPROC getBinary = nullptr;
        PFNGLPROGRAMBINARYOESPROC putBinary = nullptr;

        // Both looked up through the host's getProcAddress.
        template <typename Lookup>
        static Driver from(Lookup getProcAddress) {
            Driver d;
            d.getBinary = reinterpret_cast<PFNGLGETPROGRAMBINARYOESPROC>(getProcAddress("glGetProgramBinaryOES"));
            d.putBinary = reinterpret_cast<PFNGLPROGRAMBINARYOESPROC>(getProcAddress("glProgramBinaryOES"));
            return d;
        }
    };

    ProgramCache() = default;  // no folder: every program is compiled
    ProgramCache(std::string folder, Driver driver);

    // A linked program, loaded from the folder when it holds a good binary of
    // it; 0 and the driver's message when the sources do not link.
    GLuint link(const char* vertexSource, const char* fragmentSource, std::initializer_list<const char*> attributes,
                std::string& error);

    // How the programs so far were made (tests, benchmarks).
    int loaded() const { return loaded_; }
    int compiled() const { return compiled_; }

private:
    bool usable();
    GLuint load(const std::string& file, uint64_t key);
    void save(const std::string& file, uint64_t key, GLuint program);

    std::string folder_;
    Driver driver_;
    int usable_ = -1;  // unknown until the first link, when a context is current
    int loaded_ = 0, compiled_ = 0;
};

}  // namespace zv
