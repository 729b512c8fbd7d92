// Libraries the window opens at run time: a library or a function that is not
// there is refused with a message naming it, and what is there is callable.

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/desktop/RuntimeLibrary.h"

namespace {

using Length = size_t (*)(const char*);

TEST(RuntimeLibrary, WhatIsMissingIsNamedAndWhatIsThereWorks) {
    Length length = nullptr, missing = nullptr;
    struct Case {
        const char* what;
        const char* soname;
        bool withMissing;
        bool ok;
        const char* named;  // in the message when refused
    };
    const Case cases[] = {
        {"no such library", "libzv-no-such-library.so.0", false, false, "libzv-no-such-library.so.0"},
        {"a function missing", "libc.so.6", true, false, "libc.so.6 has no zv_no_such_function"},
        {"all there", "libc.so.6", false, true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string problem;
        const bool ok = c.withMissing
                            ? zv::openRuntimeLibrary(c.soname, {{"strlen", zv::slot(length)},
                                                                {"zv_no_such_function", zv::slot(missing)}},
                                                     problem)
                            : zv::openRuntimeLibrary(c.soname, {{"strlen", zv::slot(length)}}, problem);
        EXPECT_EQ(ok, c.ok);
        EXPECT_NE(problem.find(c.named), std::string::npos) << problem;
    }
    ASSERT_NE(length, nullptr);
    EXPECT_EQ(length("frozen"), 6u);
}

}  // namespace
