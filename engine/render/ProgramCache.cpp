/*
 * Turns shader sources into linked GL programs, reusing the driver's binary from disk where one
 * fits. link() hashes the driver strings, sources and attribute names into a key that also names
 * the file; load() tries that file, and on a miss the freshly linked program is handed to save().
 * Both go through the same Header, so what save() fills in is exactly what load() checks. A file
 * that fails a check costs only a compile.
 */
#include "engine/render/ProgramCache.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <vector>

#include "engine/base/Log.h"
#include "engine/render/AssetAccess.h"
#include "engine/render/GLOffscreen.h"
#include "engine/services/SafeFile.h"

namespace zv {

namespace {

// A file: magic, the program's key, the driver's binary format and length, a
// checksum of the binary, then the binary.
constexpr char kMagic[8] = {'z', 'v', 'p', 'r', 'o', 'g', '1', '\n'};
// Copied to and from the file as raw bytes, so field order and sizes are the file format: 8 + 8 +
// 4 + 4 + 8 = 32, with no padding.
struct Header {
    char magic[8];
    uint64_t key;
    uint32_t format;
    uint32_t length;
    uint64_t checksum;
};
static_assert(sizeof(Header) == 32);

// FNV-1a, 64 bits: enough to tell sources and drivers apart and to catch a
// damaged file; nothing here needs to resist a forger (the folder is the
// player's own, and the driver checks what it is given again).
uint64_t fnv(const void* data, size_t size, uint64_t h = 1469598103934665603ull) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < size; ++i) h = (h ^ p[i]) * 1099511628211ull;
    return h;
}

// The terminating zero is hashed too, so "ab" then "c" gives other input than "a" then "bc".
uint64_t fnvText(const char* text, uint64_t h) { return fnv(text, std::strlen(text) + 1, h); }

const char* glString(GLenum name) {
    const auto* s = reinterpret_cast<const char*>(glGetString(name));
    return s ? s : "";
}

// Each glGetError call takes one recorded error; the bound ends the loop even if errors keep
// coming.
void clearGLErrors() {
    for (int i = 0; i < 8 && glGetError() != GL_NO_ERROR; ++i) {
    }
}

}  // namespace

ProgramCache::ProgramCache(std::string folder, Driver driver) : folder_(std::move(folder)), driver_(driver) {}

bool ProgramCache::usable() {
    if (usable_ < 0) {
        GLint formats = 0;
        const bool offered = std::strstr(glString(GL_EXTENSIONS), "GL_OES_get_program_binary") != nullptr;
        // Asked only when the extension is there, since the enum is invalid without it; otherwise
        // formats stays 0.
        if (offered) glGetIntegerv(GL_NUM_PROGRAM_BINARY_FORMATS_OES, &formats);
        usable_ = !folder_.empty() && driver_.getBinary && driver_.putBinary && offered && formats > 0;
    }
    return usable_ == 1;
}

GLuint ProgramCache::link(const char* vertexSource, const char* fragmentSource,
                          std::initializer_list<const char*> attributes, std::string& error) {
    const bool cached = usable();
    uint64_t key = 0;
    std::string file;
    if (cached) {
        // Each hash seeds the next, innermost first, so a change in any string, or in the order of
        // the attributes, leads to another file.
        key = fnvText(glString(GL_VENDOR), fnvText(glString(GL_RENDERER), fnvText(glString(GL_VERSION), 0)));
        key = fnvText(vertexSource, fnvText(fragmentSource, key));
        for (const char* a : attributes) key = fnvText(a, key);
        char name[32];
        std::snprintf(name, sizeof name, "%016llx.bin", static_cast<unsigned long long>(key));
        file = (std::filesystem::path(folder_) / name).string();
        if (GLuint program = load(file, key)) {
            ++loaded_;
            return program;
        }
    }
    const GLuint program = linkGLProgram(vertexSource, fragmentSource, attributes, error);
    if (!program) return 0;
    ++compiled_;
    if (cached) save(file, key, program);
    return program;
}

GLuint ProgramCache::load(const std::string& file, uint64_t key) {
    std::vector<uint8_t> bytes;
    if (!assets::readBytes(file, bytes)) return 0;
    Header h{};
    if (bytes.size() < sizeof h) return 0;
    std::memcpy(&h, bytes.data(), sizeof h);
    const uint8_t* blob = bytes.data() + sizeof h;
    // The order matters: the length must match the bytes present before fnv reads that many from
    // blob.
    if (std::memcmp(h.magic, kMagic, sizeof kMagic) != 0 || h.key != key || h.length != bytes.size() - sizeof h ||
        h.checksum != fnv(blob, h.length)) {
        ZV_LOG_DEBUG("programs: %s is damaged or stale; compiling", file.c_str());
        return 0;
    }
    const GLuint program = glCreateProgram();
    driver_.putBinary(program, h.format, blob, GLint(h.length));
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok) return program;
    // A driver updated since refuses its old binaries: compiled afresh, written again.
    glDeleteProgram(program);
    // A refused binary can leave a GL error behind, which a later glGetError would pin on an
    // unrelated call.
    clearGLErrors();
    ZV_LOG_DEBUG("programs: the driver refused %s; compiling", file.c_str());
    return 0;
}

void ProgramCache::save(const std::string& file, uint64_t key, GLuint program) {
    GLint length = 0;
    glGetProgramiv(program, GL_PROGRAM_BINARY_LENGTH_OES, &length);
    if (length <= 0) return;
    std::vector<char> bytes(sizeof(Header) + size_t(length));
    GLsizei got = 0;
    GLenum format = 0;
    driver_.getBinary(program, length, &got, &format, bytes.data() + sizeof(Header));
    if (got <= 0 || got > length) {
        clearGLErrors();
        return;
    }
    // Cut to what the driver wrote, because load() wants the length to match exactly: with 1000
    // announced and 900 written, the file has 932 bytes and the header says 900.
    bytes.resize(sizeof(Header) + size_t(got));
    Header h{};
    std::memcpy(h.magic, kMagic, sizeof kMagic);
    h.key = key;
    h.format = format;
    h.length = uint32_t(got);
    h.checksum = fnv(bytes.data() + sizeof h, h.length);
    std::memcpy(bytes.data(), &h, sizeof h);
    std::error_code ec;
    std::filesystem::create_directories(folder_, ec);
    std::string why;
    // Only a little start-up time is lost when this fails (a read-only folder).
    if (!writeFileSafely(file, bytes.data(), bytes.size(), &why)) ZV_LOG_DEBUG("programs: not kept: %s", why.c_str());
}

}  // namespace zv
