#pragma once
// Shared by the fuzz targets: a quiet log and a check that stops the run.

#include <cstdio>
#include <cstdlib>

#include "engine/base/Log.h"

namespace zvfuzz {

inline void quiet() {
    zv::setLogSink([](zv::LogLevel, const std::string&) {});
}

// A broken promise of the code under test: libFuzzer saves the input.
inline void require(bool ok, const char* what) {
    if (!ok) {
        std::fprintf(stderr, "fuzz check failed: %s\n", what);
        std::abort();
    }
}

}  // namespace zvfuzz
