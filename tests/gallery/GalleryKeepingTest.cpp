// Keeping treats: the files and the row of a kept treat, the bound of 100, the
// freshness test of the eating scene, and start-up reconciling rows and files
// after a cut-off write, a lost store or a damaged file.

#include <sqlite3.h>

#include <fstream>
#include <set>

#include "GalleryFixture.h"
#include "engine/base/Log.h"
#include "tests/support/WarningsAbout.h"

using namespace gallerytest;
namespace fs = std::filesystem;

namespace {

// Lists the bare names directly inside the folder, temporary files included, so the size counts
// every file and not just whole entries. The iterator throws when the folder is missing, so the
// folder must exist even where a test expects it to be empty.
std::set<std::string> filesIn(const fs::path& dir) {
    std::set<std::string> names;
    for (const auto& e : fs::directory_iterator(dir)) names.insert(e.path().filename().string());
    return names;
}

// Reads the raw bytes in binary mode for an exact comparison. A file that can't be opened gives an
// empty vector and no error.
std::vector<uint8_t> bytesOf(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Runs SQL on the store's own open connection, so the gallery sees the change without reopening. A
// failed ASSERT here leaves only this helper; the calling test runs on.
void exec(const char* sql) {
    ASSERT_EQ(sqlite3_exec(zv::Store::getInstance()->database(), sql, nullptr, nullptr, nullptr), SQLITE_OK) << sql;
}

}  // namespace

// The date is built from kDay{124, 2, 5}: years count from 1900 and months from zero, which gives
// 2024-03-05. The file name joins the row's id, the recipe and the date, so the first keep of
// recipe 3 in a new store is treat-1-3-20240305.
TEST_F(GalleryTest, AKeptTreatIsThePictureAsSavedItsThumbnailAndOneRow) {
    const std::string source = writeTreat(dir_, 200);
    ASSERT_TRUE(TreatGallery::instance().keep(source, 3, kDay));
    const auto entries = TreatGallery::instance().entries();
    ASSERT_EQ(entries.size(), 1u);
    const GalleryEntry& e = entries[0];
    EXPECT_EQ(e.recipe, 3);
    EXPECT_EQ(e.date, "2024-03-05");
    EXPECT_EQ(e.picture, "gallery/treat-1-3-20240305.png");
    EXPECT_EQ(e.thumbnail, "gallery/treat-1-3-20240305-thumb.png");
    EXPECT_EQ(bytesOf(TreatGallery::fullPath(e.picture)), bytesOf(source));
    zv::Image thumb;
    ASSERT_TRUE(thumb.initWithImageFile(TreatGallery::fullPath(e.thumbnail)));
    // The block of 214 x 379 trimmed out of the screen and scaled to 256 high.
    EXPECT_EQ(thumb.getHeight(), TreatGallery::kThumbnailSide);
    // The integer division gives 144, and the tolerance of 1 lets the scaler round either way.
    EXPECT_NEAR(thumb.getWidth(), 214 * 256 / 379, 1);
    // Sampled at the centre, away from the edges where scaling could mix the block with its clear
    // surroundings.
    EXPECT_EQ(thumb.pixel(thumb.getWidth() / 2, thumb.getHeight() / 2)[0], 200);
    EXPECT_EQ(filesIn(galleryDir()).size(), 2u) << "no temporary file is left";
}

// Ids run from 1 to 100 in the loop. Entries come newest first, so back() is id 1; the next keep
// adds id 101 and leaves id 2 as the oldest.
TEST_F(GalleryTest, TheHundredAndFirstTreatRemovesTheOldestWithItsFiles) {
    const std::string source = writeTreat(dir_, 100, 64, 96);
    for (int i = 0; i < TreatGallery::kMaxTreats; ++i) ASSERT_TRUE(TreatGallery::instance().keep(source, 1, kDay));
    EXPECT_EQ(TreatGallery::instance().count(), 100);
    // A copy, because its row is gone after the next keep and the paths are still needed to check
    // that its files went too.
    const GalleryEntry oldest = TreatGallery::instance().entries().back();
    EXPECT_EQ(oldest.id, 1);
    ASSERT_TRUE(TreatGallery::instance().keep(source, 2, kDay));
    const auto entries = TreatGallery::instance().entries();
    ASSERT_EQ(entries.size(), 100u);
    EXPECT_EQ(entries.front().id, 101);
    EXPECT_EQ(entries.front().recipe, 2);
    EXPECT_EQ(entries.back().id, 2);
    EXPECT_FALSE(fs::exists(TreatGallery::fullPath(oldest.picture)));
    EXPECT_FALSE(fs::exists(TreatGallery::fullPath(oldest.thumbnail)));
    // 100 entries with a picture and a thumbnail each.
    EXPECT_EQ(filesIn(galleryDir()).size(), 200u);
}

TEST_F(GalleryTest, OnlyAFreshSaveOfThePictureIsTakenAndOnlyOnce) {
    auto* files = zv::FileUtils::getInstance();
    // FileUtils is shared and outlives a single test, so records left by an earlier one are
    // dropped first.
    files->clearWrittenFiles();
    double now = 1.0;
    files->setTimeSource([&now] { return now; });
    TreatGallery& gallery = TreatGallery::instance();
    EXPECT_FALSE(gallery.takeFreshSave("Eting_ToSave_2.png")) << "nothing saved this run";
    files->recordWrittenFile("Eting_ToSave_2.png");
    EXPECT_TRUE(gallery.takeFreshSave("Eting_ToSave_2.png"));
    EXPECT_FALSE(gallery.takeFreshSave("Eting_ToSave_2.png")) << "the same save again (the scene opened twice)";
    // Moves the clock so the second save of the same name carries a new time. The save of another
    // name in between must not count for this one.
    now = 40.0;
    files->recordWrittenFile("StikerToSave_2.png");
    EXPECT_FALSE(gallery.takeFreshSave("Eting_ToSave_2.png"));
    files->recordWrittenFile("Eting_ToSave_2.png");
    EXPECT_TRUE(gallery.takeFreshSave("Eting_ToSave_2.png")) << "the next recipe's save";
    // The time source holds a reference to the local `now`, so it has to be taken out before the
    // test returns.
    files->setTimeSource({});
    files->clearWrittenFiles();
}

TEST_F(GalleryTest, AnUnreadablePictureIsNotKeptAndLeavesNothing) {
    // The stream is a temporary, so the file is written and closed by the end of this statement.
    std::ofstream(dir_ / "Eting_ToSave_2.png") << "not a picture";
    zvtest::WarningsAbout warnings("gallery");
    EXPECT_FALSE(TreatGallery::instance().keep((dir_ / "Eting_ToSave_2.png").string(), 1, kDay));
    EXPECT_EQ(TreatGallery::instance().count(), 0);
    EXPECT_TRUE(filesIn(galleryDir()).empty());
    EXPECT_FALSE(warnings.lines.empty());
}

// Start-up meets what a kill, a lost store or a damaged disk left behind.
struct Mending {
    // Becomes the suffix of the test's name, so it may hold only letters, digits and underscores.
    const char* name;
    // Gets the gallery folder and the newer of the two kept treats, the one with id 2.
    std::function<void(const fs::path& gallery, const GalleryEntry& second)> damage;
    int rowsAfter;         // of the two kept before
    // Counts everything in the gallery folder, two files for each whole entry.
    size_t filesAfter;
    bool warns;
};

// GalleryTest already derives from ::testing::Test, so only the parameter interface is added;
// TestWithParam would bring in that base a second time.
class GalleryReconcile : public GalleryTest, public ::testing::WithParamInterface<Mending> {};

TEST_P(GalleryReconcile, LeavesWholeEntriesOnly) {
    const std::string source = writeTreat(dir_, 150, 64, 96);
    ASSERT_TRUE(TreatGallery::instance().keep(source, 1, kDay));
    ASSERT_TRUE(TreatGallery::instance().keep(source, 4, kDay));
    const GalleryEntry second = TreatGallery::instance().entries().front();
    GetParam().damage(galleryDir(), second);
    // Created after the keeps and the damage, so it gathers only what reconcile() says.
    zvtest::WarningsAbout warnings("gallery");
    TreatGallery::instance().reconcile();
    EXPECT_EQ(TreatGallery::instance().count(), GetParam().rowsAfter);
    EXPECT_EQ(filesIn(galleryDir()).size(), GetParam().filesAfter);
    EXPECT_EQ(!warnings.lines.empty(), GetParam().warns);
    EXPECT_LE(warnings.lines.size(), 2u) << "one warning for each thing mended";
    for (const GalleryEntry& e : TreatGallery::instance().entries()) {
        EXPECT_TRUE(fs::exists(TreatGallery::fullPath(e.picture)));
        EXPECT_TRUE(fs::exists(TreatGallery::fullPath(e.thumbnail)));
    }
    EXPECT_TRUE(fs::exists(dir_ / zv::Store::kFileName)) << "nothing outside the gallery is touched";
}

// Each case starts from two rows and four files. The numbers after the damage are the rows left,
// the files left and whether a warning is due.
INSTANTIATE_TEST_SUITE_P(
    Cases, GalleryReconcile,
    ::testing::Values(
        Mending{"nothing", [](const fs::path&, const GalleryEntry&) {}, 2, 4, false},
        Mending{"picture_missing",
                [](const fs::path&, const GalleryEntry& e) { fs::remove(TreatGallery::fullPath(e.picture)); }, 1, 2,
                true},
        Mending{"thumbnail_cut_short",
                [](const fs::path&, const GalleryEntry& e) { fs::resize_file(TreatGallery::fullPath(e.thumbnail), 40); },
                1, 2, true},
        Mending{"write_cut_off_before_the_row",
                [](const fs::path&, const GalleryEntry& e) {
                    // Both files stay readable, so reconcile() builds the row again from them and
                    // the counts return to 2 and 4.
                    exec(("DELETE FROM gallery WHERE id = " + std::to_string(e.id)).c_str());
                },
                2, 4, true},
        Mending{"store_lost", [](const fs::path&, const GalleryEntry&) { exec("DELETE FROM gallery"); }, 2, 4, true},
        Mending{"lone_picture",
                [](const fs::path&, const GalleryEntry& e) {
                    // With the row and the thumbnail both gone, the picture alone isn't enough to
                    // restore the entry: it is removed, leaving one row and two files.
                    exec(("DELETE FROM gallery WHERE id = " + std::to_string(e.id)).c_str());
                    fs::remove(TreatGallery::fullPath(e.thumbnail));
                },
                1, 2, true},
        Mending{"temporary_file_left",
                [](const fs::path& g, const GalleryEntry&) {
                    // The leftover is deleted silently, since no kept treat is affected.
                    std::ofstream(g / "treat-3-1-20240305.png.tmp-2147480000-0") << "half";  // its run is over
                },
                2, 4, false},
        Mending{"row_naming_another_file",
                [](const fs::path&, const GalleryEntry& e) {
                    // The row points out of the gallery folder. It is dropped along with the
                    // treat's own two files, while the store file it names must survive.
                    exec(("UPDATE gallery SET picture = '../store.sqlite' WHERE id = " + std::to_string(e.id)).c_str());
                },
                1, 2, true}),
    [](const ::testing::TestParamInfo<Mending>& p) { return std::string(p.param.name); });
