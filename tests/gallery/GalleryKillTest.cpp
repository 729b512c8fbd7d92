// Kill -9 while treats are being kept, as the store's kill test does it: a
// child process keeps treat after treat (the gallery starts just below its
// bound, so from the first run on every keep also removes the oldest) and is killed at a random moment; start-up
// then finds whole entries only: every row's picture and thumbnail there and
// readable, no temporary or loose file, at most 100 treats, none lost that a
// finished keep had indexed.

#include <signal.h>
#include <sys/wait.h>

#include <chrono>
#include <random>
#include <thread>

#include "GalleryFixture.h"
#include "engine/services/SafeFile.h"

using namespace gallerytest;
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

constexpr int kSeeded = 97, kKeepsPerRun = 5;

// A child that keeps treats in `dir` and is killed `after` into its run (never,
// when negative). Returns how long it ran.
std::chrono::microseconds keepAndKill(const fs::path& dir, const std::string& source, std::chrono::microseconds after) {
    const auto start = Clock::now();
    pid_t pid = fork();
    if (pid == 0) {
        useFolder(dir);
        for (int i = 0; i < kKeepsPerRun; ++i) TreatGallery::instance().keep(source, 1 + i % 4, kDay);
        zv::Store::destroyInstance();
        _exit(0);
    }
    if (after.count() >= 0) {
        // Waiting on a real process: the kill has to land in its wall-clock run.
        std::this_thread::sleep_for(after);
        kill(pid, SIGKILL);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - start);
}

}  // namespace

TEST(GalleryKill, KilledAtRandomWhileKeepingStartUpFindsWholeEntriesOnly) {
    const fs::path dir = freshDir("kill");
    // The pictures to keep lie in the writable folder, as the recipe's does.
    const std::string source = (dir / "Eting_ToSave_2.png").string();
    auto seed = [&] {
        zv::Store::destroyInstance();
        fs::remove_all(dir);
        fs::create_directories(dir);
        useFolder(dir);
        writeTreat(dir, 180, 160, 284);  // small: the kill, not the picture, is under test
        const std::string small = writeTreat(dir, 90, 32, 48, "small.png");
        TreatGallery::instance().reconcile();
        for (int i = 0; i < kSeeded; ++i) ASSERT_TRUE(TreatGallery::instance().keep(small, 2, kDay));
        zv::Store::destroyInstance();
    };
    seed();
    const auto span = keepAndKill(dir, source, std::chrono::microseconds(-1));
    std::mt19937 random(20270102);
    int cut = 0, mended = 0, rounds = 0;
    for (; rounds < 200; ++rounds) {
        useFolder(dir);
        const int before = TreatGallery::instance().count();
        const int64_t newestBefore = before ? TreatGallery::instance().entries().front().id : 0;
        zv::Store::destroyInstance();
        const auto after = std::chrono::microseconds(random() % (span.count() + 1));
        SCOPED_TRACE("round " + std::to_string(rounds) + ", killed at " + std::to_string(after.count()) + " us");
        cut += keepAndKill(dir, source, after) < span;

        useFolder(dir);
        mended += TreatGallery::instance().reconcile() > 0;
        const auto entries = TreatGallery::instance().entries();
        ASSERT_LE(entries.size(), size_t(TreatGallery::kMaxTreats));
        ASSERT_GE(entries.size(), std::min<size_t>(before, TreatGallery::kMaxTreats)) << "a kept treat was lost";
        ASSERT_FALSE(entries.empty());
        EXPECT_GE(entries.front().id, newestBefore);
        size_t files = 0;
        for (const auto& f : fs::directory_iterator(dir / TreatGallery::kFolder)) {
            ASSERT_FALSE(zv::isGameTemporaryName(f.path().filename().string())) << "a temporary was left: " << f.path();
            ++files;
        }
        ASSERT_EQ(files, 2 * entries.size()) << "a file that no row names";
        for (const GalleryEntry& e : entries) {
            zv::Image picture, thumb;
            ASSERT_TRUE(thumb.initWithImageFile(TreatGallery::fullPath(e.thumbnail))) << e.thumbnail;
            ASSERT_TRUE(picture.initWithImageFile(TreatGallery::fullPath(e.picture))) << e.picture;
        }
        zv::Store::destroyInstance();
    }
    EXPECT_GT(cut, 50) << "the kills must land inside the writing";
    std::printf("gallery kill: %d rounds, %d cut short, %d start-ups mended something, one run %lld us\n", rounds, cut,
                mended, static_cast<long long>(span.count()));
    fs::remove_all(dir);
}
