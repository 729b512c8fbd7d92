// The asset folder the desktop game takes without --assets: found beside its
// executable in both layouts, the installed one first, nothing built in.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/desktop/InstallLayout.h"

namespace fs = std::filesystem;

namespace {

struct Layout {
    const char* name;
    const char* executable;                      // below the scratch folder
    std::vector<const char*> folders;  // made below it
    const char* expected;                        // "" for none
};

class InstallLayoutTest : public ::testing::TestWithParam<Layout> {};

TEST_P(InstallLayoutTest, FindsTheAssetsBesideTheExecutable) {
    const Layout& layout = GetParam();
    const fs::path root = fs::temp_directory_path() / ("zv-layout-" + std::string(layout.name));
    fs::remove_all(root);
    for (const char* folder : layout.folders) fs::create_directories(root / folder);
    const std::string found = zv::assetDirBeside((root / layout.executable).string());
    const std::string want = *layout.expected ? (root / layout.expected).lexically_normal().string() : "";
    EXPECT_EQ(found, want);
    fs::remove_all(root);
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, InstallLayoutTest,
    ::testing::Values(Layout{"installed", "usr/bin/zuvirazov", {"usr/bin", "usr/share/zuvirazov"}, "usr/share/zuvirazov"},
                      Layout{"buildtree", "build/game/zuvirazov", {"build/game", "build/assets"}, "build/assets"},
                      // An installed copy wins over a stray assets folder beside it.
                      Layout{"both", "p/bin/zuvirazov", {"p/bin", "p/share/zuvirazov", "p/assets"}, "p/share/zuvirazov"},
                      Layout{"none", "opt/zuvirazov", {"opt"}, ""}),
    [](const ::testing::TestParamInfo<Layout>& layoutInfo) { return std::string(layoutInfo.param.name); });

}  // namespace
