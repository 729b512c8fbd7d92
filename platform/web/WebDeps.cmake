# What the engine links in the browser build, under the names the native build
# gets from pkg-config, so the engine's own lists stay as they are.

# SQLite has no emscripten port that works offline: compile its amalgamation.
# tools/web/fetch-deps.sh puts it under tools/web/node_modules.
set(ZV_SQLITE_SOURCE_DIR "${PROJECT_SOURCE_DIR}/tools/web/node_modules/better-sqlite3/deps/sqlite3"
    CACHE PATH "Folder with sqlite3.c and sqlite3.h")
if(NOT EXISTS "${ZV_SQLITE_SOURCE_DIR}/sqlite3.c")
  message(FATAL_ERROR "No SQLite source in ${ZV_SQLITE_SOURCE_DIR}: run tools/web/fetch-deps.sh")
endif()
add_library(zv_sqlite3 STATIC "${ZV_SQLITE_SOURCE_DIR}/sqlite3.c")
target_include_directories(zv_sqlite3 SYSTEM PUBLIC "${ZV_SQLITE_SOURCE_DIR}")
# One thread, no shared memory for WAL (the store then keeps the rollback
# journal), no extension loading.
target_compile_definitions(zv_sqlite3 PRIVATE
  SQLITE_THREADSAFE=0 SQLITE_OMIT_WAL SQLITE_OMIT_LOAD_EXTENSION SQLITE_DEFAULT_MEMSTATUS=0
  SQLITE_DQS=0 SQLITE_OMIT_DEPRECATED)
target_compile_options(zv_sqlite3 PRIVATE -w)
add_library(PkgConfig::SQLITE3 ALIAS zv_sqlite3)

# GLES2 and EGL come with emscripten's libraries; SDL is not used.
add_library(zv_web_gl INTERFACE)
add_library(PkgConfig::GLESV2 ALIAS zv_web_gl)

# stb is header-only: Debian's copy serves both builds.
set(STB_INCLUDE_DIR "/usr/include/stb" CACHE PATH "Folder with stb_image.h")
if(NOT EXISTS "${STB_INCLUDE_DIR}/stb_image.h")
  message(FATAL_ERROR "stb_image.h not found in ${STB_INCLUDE_DIR} (Debian package libstb-dev)")
endif()

# Floating-point std::to_chars/from_chars for this C++ library (see the header).
add_compile_options("$<$<COMPILE_LANGUAGE:CXX>:SHELL:-include ${PROJECT_SOURCE_DIR}/platform/web/FloatCharconv.h>")
