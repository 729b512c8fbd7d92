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

// A library's table of functions, filled once per process by `load(table,
// problem)` on the first call and kept; `get` gives it, or nullptr and why.
template <typename Table>
struct RuntimeTable {
    Table functions{};
    std::string problem;
    bool ok = false;

    template <typename Load>
    static const RuntimeTable& once(Load load) {
        static const RuntimeTable table = [&] {
            RuntimeTable t;
            t.ok = load(t.functions, t.problem);
            return t;
        }();
        return table;
    }
    const Table* get(std::string& why) const {
        if (!ok) why = problem;
        return ok ? &functions : nullptr;
    }
};

}  // namespace zv
