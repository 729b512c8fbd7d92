/*
 * Opens a shared library and writes the address of each requested symbol through its slot,
 * stopping at the first one missing.
 */
#include "platform/desktop/RuntimeLibrary.h"

#include <dlfcn.h>

namespace zv {

bool openRuntimeLibrary(const char* soname, std::initializer_list<RuntimeSymbol> symbols, std::string& problem) {
    // RTLD_NOW makes unresolved functions fail here rather than at their first call.
    void* library = dlopen(soname, RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        const char* why = dlerror();
        problem = why ? why : std::string("cannot open ") + soname;
        return false;
    }
    for (const RuntimeSymbol& s : symbols) {
        *s.into = dlsym(library, s.name);
        if (!*s.into) {
            problem = std::string(soname) + " has no " + s.name;
            return false;
        }
    }
    return true;
}

}  // namespace zv
