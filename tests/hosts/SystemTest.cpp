#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "engine/services/System.h"
#include "platform/desktop/SdlWindow.h"
#include "platform/desktop/UrlOpener.h"

using zv::System;

namespace {

// The handlers set by the tests capture local variables by reference, so nothing may call them
// once a test body has ended. The two aliases below give the same fixture separate suite names.
struct SystemReset : ::testing::Test {
    void SetUp() override { System::reset(); }
    void TearDown() override { System::reset(); }
};

using SystemRecords = SystemReset;
using SystemURLs = SystemReset;

}  // namespace

TEST_F(SystemRecords, MessageBoxesAreRecordedWithTheirTimeAndReachTheHandler) {
    double clock = 1.5;
    // Reads the variable at each call, so changing `clock` between two message boxes gives them
    // times 1.5 and 3.0.
    System::setTimeSource([&] { return clock; });
    std::vector<std::string> shown;
    System::setMessageBoxHandler([&](const std::string& t, const std::string& x) { shown.push_back(t + "|" + x); });
    System::showMessageBox("No Ads To Display", "Please Try After Sometime");
    clock = 3.0;
    System::showMessageBox("b", "c");
    ASSERT_EQ(System::getMessages().size(), 2u);
    EXPECT_DOUBLE_EQ(System::getMessages()[0].t, 1.5);
    EXPECT_EQ(System::getMessages()[0].title, "No Ads To Display");
    EXPECT_EQ(System::getMessages()[0].text, "Please Try After Sometime");
    EXPECT_DOUBLE_EQ(System::getMessages()[1].t, 3.0);
    EXPECT_EQ(shown, (std::vector<std::string>{"No Ads To Display|Please Try After Sometime", "b|c"}));
}

TEST_F(SystemRecords, ConfirmUsesTheHandlerElseTheDefaultAnswer) {
    // No handler and no default set yet, so the answer is no.
    EXPECT_FALSE(System::confirm("Exit", "Quit?"));
    System::setDefaultConfirmAnswer(true);
    EXPECT_TRUE(System::confirm("Exit", "Quit?"));
    // The default is still true here, so a false answer proves that the handler takes precedence.
    System::setConfirmHandler([](const std::string&, const std::string&) { return false; });
    EXPECT_FALSE(System::confirm("Exit", "Quit?"));
    ASSERT_EQ(System::getQuestions().size(), 3u);
    // The second question was answered by the default, and the record keeps the answer along with
    // the question.
    EXPECT_TRUE(System::getQuestions()[1].answer);
}

TEST_F(SystemURLs, OnlyWebAndMailURLsAreLetThrough) {
    struct Case {
        const char* url;
        bool allowed;
    };
    // The scheme is matched without regard to case, and something must follow it: a host for web
    // URLs, an address for mail. Other schemes, a leading dash, spaces and control characters,
    // including the DEL character 0x7f, are refused.
    const Case cases[] = {
        {"https://play.google.com/store/apps/details?id=com.example.game", true},
        {"http://example.com", true},
        {"HTTPS://EXAMPLE.COM/x", true},
        {"mailto:help@example.com?subject=Hi%20there", true},
        {"", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"market://details?id=x", false},
        {"https://", false},
        {"https:///path", false},
        {"mailto:", false},
        {"-https://example.com", false},
        {"--help", false},
        {"https://example.com/a b", false},
        {"https://example.com/\n", false},
        {"http://example.com/\x7f", false},
    };
    std::vector<std::string> reached;
    System::setOpenURLHandler([&](const std::string& u) {
        reached.push_back(u);
        return true;
    });
    for (const Case& c : cases) {
        // A pure query: only openURL adds to the record, otherwise the count checked at the end
        // would be twice the number of cases.
        EXPECT_EQ(System::isAllowedURL(c.url), c.allowed) << c.url;
        EXPECT_EQ(System::openURL(c.url), c.allowed) << c.url;
    }
    // Refused URLs never reach the opener; every call is recorded.
    size_t allowed = 0;
    for (const Case& c : cases) allowed += c.allowed;
    // Four of the sixteen cases are allowed, so the handler sees 4 URLs while the record holds 16.
    EXPECT_EQ(reached.size(), allowed);
    EXPECT_EQ(System::getOpenedURLs().size(), std::size(cases));
}

TEST_F(SystemURLs, WithoutAHandlerAnAllowedURLIsReportedOpened) {
    // The rules about schemes still apply without a handler, as the refused ftp URL shows.
    EXPECT_TRUE(System::openURL("https://example.com"));
    EXPECT_FALSE(System::openURL("ftp://example.com"));
    ASSERT_EQ(System::getOpenedURLs().size(), 2u);
    EXPECT_TRUE(System::getOpenedURLs()[0].accepted);
    EXPECT_FALSE(System::getOpenedURLs()[1].accepted);
}

// The opener receives the URL as one argument, untouched: shell characters in
// it run nothing.
TEST(UrlOpener, PassesTheURLAsASingleArgumentWithoutAShell) {
    // The process id keeps test programs that run at the same time out of each other's directory.
    auto dir = std::filesystem::temp_directory_path() / ("zv_opener_" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    auto fake = dir / "fake-open";
    auto log = dir / "args.txt";
    auto canary = dir / "canary";
    {
        // The inner scope closes the file before it is run; until then the text may sit in the
        // stream's buffer, and Linux refuses to execute a file that is open for writing.
        std::ofstream script(fake);
        // The script writes the argument count and first argument to a temporary name and then
        // renames it. A rename within one directory is atomic, so once the log exists it is
        // complete and the waiting loop cannot catch it half written.
        script << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$1\" > '" << log.string() << ".tmp'\nmv '" << log.string()
               << ".tmp' '" << log.string() << "'\n";
    }
    chmod(fake.c_str(), 0755);
    // Contains command substitution in both forms, separators, a pipe and quotes. If a shell ever
    // expanded it, the canary file would appear or the argument would differ.
    std::string url = "https://example.com/?q=$(touch " + canary.string() + ");`touch " + canary.string() +
                      "`&x=|tee'\"";
    ASSERT_TRUE(zv::openURLWithSystemOpener(url, fake.string()));
    // The opener runs detached; wait for its output file in a bounded loop.
    for (int i = 0; i < 2000000 && !std::filesystem::exists(log); ++i) {
        // Gives up the processor without a fixed sleep, so the test goes on soon after the log
        // appears.
        std::this_thread::yield();
    }
    ASSERT_TRUE(std::filesystem::exists(log));
    std::ifstream in(log);
    std::string count, arg;
    std::getline(in, count);
    std::getline(in, arg);
    EXPECT_EQ(count, "1");
    EXPECT_EQ(arg, url);
    EXPECT_FALSE(std::filesystem::exists(canary));
    std::filesystem::remove_all(dir);
}

TEST(UrlOpener, AMissingOpenerReportsFailure) {
    // The opener runs detached, yet a failure to start it must still come back to the caller.
    EXPECT_FALSE(zv::openURLWithSystemOpener("https://example.com", "/nonexistent/zv-no-such-opener"));
}

// The desktop window keeps the device's aspect and shrinks to fit the screen,
// never growing past the device's own size.
TEST(SdlWindowFit, ScalesTheDeviceIntoNinetyPercentOfTheScreen) {
    struct Case {
        int deviceW, deviceH, screenW, screenH;
        double scale;
    };
    // The tighter side decides: 640x1136 on 1280x1024 would allow 1.8 by width but about 0.811 by
    // height, so 0.811 it is. For 320x480 on 3840x2160 the height would allow 4.05, which is
    // capped at 1. An unknown screen of 0x0 also gives 1 rather than a division by zero.
    const Case cases[] = {
        {640, 1136, 1280, 1024, 0.9 * 1024 / 1136},
        {1080, 2340, 1920, 1080, 0.9 * 1080 / 2340},
        {2048, 1536, 1920, 1080, 0.9 * 1080 / 1536},
        {320, 480, 3840, 2160, 1.0},
        {640, 1136, 0, 0, 1.0},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(zv::SdlWindow::fitScale(c.deviceW, c.deviceH, c.screenW, c.screenH), c.scale, 1e-9)
            << c.deviceW << "x" << c.deviceH << " on " << c.screenW << "x" << c.screenH;
}
