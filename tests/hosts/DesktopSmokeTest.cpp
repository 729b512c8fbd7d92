// The desktop host in a real X server (Xvfb): the window opens and draws, a
// synthetic mouse click reaches the showcase button, and a scripted quit ends
// the process cleanly.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <nlohmann/json.hpp>
#include <sstream>

#include "BinaryFixture.h"
#include "engine/services/Image.h"

using nlohmann::json;
using namespace zvtest;

namespace {

// An Xvfb server on a display it picks itself (-displayfd), stopped at the end.
class VirtualDisplay {
public:
    // Starts the server and learns its display number through a pipe. On false, why holds the
    // reason and the tests skip instead of failing; a child already forked stays in pid_ for the
    // destructor to stop.
    bool start(std::string& why, const std::string& screen = "1280x1024") {
        int fds[2];
        if (pipe(fds) != 0) {
            why = "no pipe";
            return false;
        }
        pid_ = fork();
        if (pid_ < 0) {
            why = "cannot fork";
            return false;
        }
        if (pid_ == 0) {
            close(fds[0]);
            int devNull = open("/dev/null", O_RDWR);
            dup2(devNull, 0);
            dup2(devNull, 1);
            dup2(devNull, 2);
            std::string fd = std::to_string(fds[1]);
            const std::string mode = screen + "x24";
            execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", mode.c_str(), "-nolisten", "tcp",
                   static_cast<char*>(nullptr));
            // Reached when exec fails. _exit leaves alone the output buffers and exit handlers
            // copied from the test process, and it closes the pipe, so the parent reads end of
            // file and reports a server that did not start.
            _exit(127);
        }
        // While the parent held its own copy of the write end, a server that died would not show
        // as end of file, and the loop would sit out the 15 s poll.
        close(fds[1]);
        // Xvfb writes the display number once it accepts clients.
        std::string number;
        pollfd p{fds[0], POLLIN, 0};
        while (number.find('\n') == std::string::npos && poll(&p, 1, 15000) > 0) {
            char buffer[32];
            ssize_t got = read(fds[0], buffer, sizeof buffer);
            if (got <= 0) break;
            number.append(buffer, static_cast<size_t>(got));
        }
        close(fds[0]);
        while (!number.empty() && (number.back() == '\n' || number.back() == ' ')) number.pop_back();
        if (number.empty()) {
            why = "Xvfb did not start (is the xvfb package installed?)";
            return false;
        }
        display_ = ":" + number;
        return true;
    }
    ~VirtualDisplay() {
        // pid_ is -1 until a fork succeeds, and kill(-1, ...) would signal every process this user
        // may signal. waitpid reaps the server, so no zombie stays behind.
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
    }
    const std::string& display() const { return display_; }

private:
    pid_t pid_ = -1;
    std::string display_;
};

std::string xdotool(const std::string& display, const std::vector<std::string>& args) {
    std::vector<std::string> argv = {"/usr/bin/xdotool"};
    argv.insert(argv.end(), args.begin(), args.end());
    RunResult r = run(argv, "", {"DISPLAY=" + display}, 10000);
    // Empty stands for failure, but also for a command that prints nothing, such as mousemove. The
    // loops that look for the window take it as not there yet.
    return r.exitCode == 0 ? r.out : std::string();
}

struct Geometry {
    int width = 0, height = 0;
};

Geometry windowGeometry(const std::string& display, const std::string& window) {
    std::string text = xdotool(display, {"getwindowgeometry", "--shell", window});
    // Both sizes stay 0 when xdotool fails. substr skips the key: from "WIDTH=1000" position 6
    // leaves "1000".
    Geometry g;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("WIDTH=", 0) == 0) g.width = std::stoi(line.substr(6));
        if (line.rfind("HEIGHT=", 0) == 0) g.height = std::stoi(line.substr(7));
    }
    return g;
}

std::string findWindow(const std::string& display) {
    std::string window;
    // The pace comes from starting xdotool anew for each attempt. After 200 misses the result is
    // an empty string, which the caller has to check.
    for (int attempt = 0; attempt < 200 && window.empty(); ++attempt)
        window = xdotool(display, {"search", "--name", "^zuvirazov$"});
    return window.substr(0, window.find('\n'));
}

// The given lines run before the dump, so when this returns their effects are in the state.
// Without an answer it records a failure and returns a null value; is_object() tells that apart
// from a real dump.
json dumpNow(Child& game, const std::string& lines = "") {
    EXPECT_TRUE(game.write(lines + "dump -\n"));
    std::string line;
    if (!game.readLine(line, 20000)) {
        ADD_FAILURE() << "no dump from the game; stderr:\n" << game.errSoFar();
        return json();
    }
    return json::parse(line);
}

}  // namespace

TEST(DesktopSmoke, WindowOpensDrawsTakesAClickAndQuits) {
    // Declared before the game, so it is destroyed after it and the display outlasts its client.
    VirtualDisplay x;
    std::string why;
    if (!x.start(why)) GTEST_SKIP() << "no virtual X server: " << why;

    TempDir dir("desktop");
    Child game;
    ASSERT_TRUE(game.start({gameBinary(), "--showcase", "--device", "640x1136", "--data-dir", dir / "data",
                            "--script", "-"},
                           {"DISPLAY=" + x.display()}));

    json first = dumpNow(game, "wait 0.2\n");
    ASSERT_TRUE(first.is_object());
    EXPECT_EQ(first["scene"], "Showcase");
    const json* button = findNode(first["nodes"], "name", "showcase_button");
    ASSERT_NE(button, nullptr);

    // The window exists under our title.
    std::string window;
    for (int attempt = 0; attempt < 200 && window.empty(); ++attempt) {
        window = xdotool(x.display(), {"search", "--name", "^zuvirazov$"});
    }
    ASSERT_FALSE(window.empty()) << "no window titled zuvirazov";
    window = window.substr(0, window.find('\n'));
    std::string geometry = xdotool(x.display(), {"getwindowgeometry", "--shell", window});
    int width = 0, height = 0;
    std::istringstream lines(geometry);
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("WIDTH=", 0) == 0) width = std::stoi(line.substr(6));
        if (line.rfind("HEIGHT=", 0) == 0) height = std::stoi(line.substr(7));
    }
    ASSERT_GT(width, 0) << geometry;
    ASSERT_GT(height, 0) << geometry;
    // Scaled to fit the 1024-pixel-high screen, keeping the device's aspect.
    EXPECT_LE(height, 1024);
    // 1136 units do not fit into 1024 pixels, so the window has to shrink; at full screen height
    // it would be about 1024 * 640 / 1136 = 577 wide.
    EXPECT_NEAR(static_cast<double>(width) / height, 640.0 / 1136.0, 0.01);

    // It draws: the button shows in a picture of the screen.
    std::string shot = dir / "desktop.png";
    // The dump is here for its timing: once its line arrives, the shot line before it has run and
    // the file can be read.
    json drawn = dumpNow(game, "shot " + shot + "\n");
    zv::Image image;
    ASSERT_TRUE(image.initWithImageFile(shot));
    ASSERT_EQ(image.getWidth(), 640);
    auto [cx, cy] = centreOf(*button);
    // Script y grows upwards and image rows grow downwards, hence 1136 - cy.
    const uint8_t* centre = image.pixel(static_cast<int>(cx), static_cast<int>(1136 - cy));
    const uint8_t* corner = image.pixel(2, 2);
    int difference = std::abs(centre[0] - corner[0]) + std::abs(centre[1] - corner[1]) + std::abs(centre[2] - corner[2]);
    EXPECT_GT(difference, 60) << "the button's centre looks like the background";

    // A real click on the window, at the button's centre in window pixels.
    int px = static_cast<int>(std::lround(cx * width / 640.0));
    // From script units to window pixels, with y flipped: in a 577 x 1024 window the point (320,
    // 568) becomes (289, 512).
    int py = static_cast<int>(std::lround((1136.0 - cy) * height / 1136.0));
    xdotool(x.display(), {"mousemove", "--window", window, std::to_string(px), std::to_string(py)});
    xdotool(x.display(), {"click", "1"});
    json after;
    // The click travels through the X server, so it may arrive some frames later. The store has no
    // showcase_taps key before the first tap, which makes its appearance the sign to stop; 100
    // rounds of 0.05 s bound the wait to 5 s of game time.
    for (int attempt = 0; attempt < 100; ++attempt) {
        after = dumpNow(game, "wait 0.05\n");
        if (after.is_object() && after["store"].contains("showcase_taps")) break;
    }
    ASSERT_TRUE(after.is_object());
    EXPECT_EQ(after["store"]["showcase_taps"], 1) << "the click did not reach the button";
    EXPECT_EQ((*findNode(after["nodes"], "name", "showcase_button"))["tag"], 1);

    ASSERT_TRUE(game.write("quit\n"));
    RunResult end = game.finish(15000);
    EXPECT_EQ(end.exitCode, 0) << end.err;
}

// On a 1080p screen the window opens inside the screen; resized to a shape of
// its own it keeps the game's shape in the middle: a click on the picture
// still lands where it is shown, a click on a bar touches nothing.
TEST(DesktopSmoke, AResizedWindowKeepsTheGamesShapeWithBars) {
    VirtualDisplay x;
    std::string why;
    if (!x.start(why, "1920x1080")) GTEST_SKIP() << "no virtual X server: " << why;

    TempDir dir("desktop-resize");
    Child game;
    ASSERT_TRUE(game.start({gameBinary(), "--showcase", "--device", "640x1136", "--data-dir", dir / "data",
                            "--script", "-"},
                           {"DISPLAY=" + x.display()}));
    json first = dumpNow(game, "wait 0.2\n");
    ASSERT_TRUE(first.is_object());
    const json* button = findNode(first["nodes"], "name", "showcase_button");
    ASSERT_NE(button, nullptr);
    const std::string window = findWindow(x.display());
    ASSERT_FALSE(window.empty()) << "no window titled zuvirazov";
    const Geometry opened = windowGeometry(x.display(), window);
    EXPECT_GT(opened.height, 0);
    EXPECT_LE(opened.height, 1080);
    EXPECT_LE(opened.width, 1920);

    xdotool(x.display(), {"windowsize", window, "1000", "600"});
    Geometry resized;
    for (int attempt = 0; attempt < 100 && resized.width != 1000; ++attempt) {
        dumpNow(game, "wait 0.05\n");
        resized = windowGeometry(x.display(), window);
    }
    ASSERT_EQ(resized.width, 1000);
    ASSERT_EQ(resized.height, 600);
    // The picture: 600 high, its shape kept, in the middle.
    const double scale = 600.0 / 1136.0;
    // The picture is 640 * 600 / 1136 = 338.03 pixels wide, so (1000 - 338.03) / 2 = 330.99 is
    // rounded down to a left edge of 330.
    const double left = std::floor((1000 - 640 * scale) / 2);
    auto click = [&](double wx, double wy) {
        xdotool(x.display(), {"mousemove", "--window", window, std::to_string(std::lround(wx)),
                              std::to_string(std::lround(wy))});
        xdotool(x.display(), {"click", "1"});
    };
    auto taps = [&] {
        json now;
        // The 20 rounds add up to one second and do not stop early: a click that wrongly counts
        // needs the time to show up before 0 is believed.
        for (int attempt = 0; attempt < 20; ++attempt) now = dumpNow(game, "wait 0.05\n");
        return now["store"].contains("showcase_taps") ? now["store"]["showcase_taps"].get<int>() : 0;
    };
    // The bar clicks go to x = 165 and x = 835, clear of the picture, which spans about 330 to
    // 668.
    click(left / 2, 300);  // the left bar
    click(1000 - left / 2, 300);  // the right bar
    EXPECT_EQ(taps(), 0) << "a click on a bar reached the game";
    auto [cx, cy] = centreOf(*button);
    click(left + cx * scale, (1136.0 - cy) * scale);
    // The count runs over the whole test, so 1 also confirms that the bar clicks did not arrive
    // late.
    EXPECT_EQ(taps(), 1) << "the click on the button was not mapped to it";

    ASSERT_TRUE(game.write("quit\n"));
    RunResult end = game.finish(15000);
    EXPECT_EQ(end.exitCode, 0) << end.err;
}
