#pragma once
// Libraries only the desktop window needs (SDL2, SDL2_mixer) are opened at run
// time instead of linked: a headless run, a script or a test never loads them
// and the window, codec and sound-server libraries they bring, whose loading
// alone is a few milliseconds of every start.

#include <initializer_list>
#include <string>

namespace zv {

struct RuntimeSymbol {
    const char* name;
    void** into;  // where the function's address goes
};

// Opens `soname`, kept open for the process, and looks up every symbol. False,
// with why in `problem` (the first symbol missing), when any is not there.
bool openRuntimeLibrary(const char* soname, std::initializer_list<RuntimeSymbol> symbols, std::string& problem);

// The slot of a function pointer, for a RuntimeSymbol.
template <typename F>
void** slot(F& function) {
    return reinterpret_cast<void**>(&function);
}

}  // namespace zv
