// The real game binary opens the chocolate scene directly with a script's
// `open` line in every Which_Level, on a phone and a tablet: the scene runs,
// shows its pot and the treat of that recipe, and leaves a picture in
// <build>/scene-shots/ for people to look at.

#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "engine/services/Image.h"
#include "hosts/BinaryFixture.h"

namespace {

using nlohmann::json;

struct Case {
    int level;
    const char* treat;
};

TEST(CocoLayerBinary, OpensDirectlyInEveryLevelOnAPhoneAndATablet) {
    const std::filesystem::path shots = std::filesystem::path(ZV_BINARY_DIR) / "scene-shots";
    std::filesystem::create_directories(shots);
    for (const char* device : {"640x1136", "1536x2048"}) {
        for (const Case c : {Case{1, "Candy_cap_up.png"}, Case{2, "Stick_2.png"}, Case{3, "mold_back_1_3.png"},
                             Case{4, "Candy_cap_up.png"}}) {
            SCOPED_TRACE(std::string(device) + " level " + std::to_string(c.level));
            zvtest::TempDir dir("coco_open");
            const std::string shot = (shots / ("Coco_Layer-" + std::to_string(c.level) + "-" + device + ".png")).string();
            std::ostringstream script;
            script << "open Coco_Layer Which_Level=" << c.level << " Candy_2_Shape=2 Candy_3_Shape=3\n"
                   << "wait 2.5\ndump -\nshot " << shot << "\nquit\n";
            const zvtest::RunResult r =
                zvtest::run(zvtest::gameArgs(dir / "data", {"--device", device, "--script", "-"}), script.str(),
                            {"ASAN_OPTIONS=detect_leaks=0"});
            ASSERT_EQ(r.exitCode, 0) << r.err;
            const json state = json::parse(r.out.substr(r.out.find('{')), nullptr, false);
            ASSERT_FALSE(state.is_discarded()) << r.out;
            EXPECT_EQ(state["scene"], "Coco_Layer");
            EXPECT_NE(zvtest::findNode(state["nodes"], "picture", "Choko_pot.png"), nullptr);
            EXPECT_NE(zvtest::findNode(state["nodes"], "picture", "Choko_Icon_10.png"), nullptr);
            EXPECT_NE(zvtest::findNode(state["nodes"], "picture", c.treat), nullptr);
            zv::Image picture;
            ASSERT_TRUE(picture.initWithImageFile(shot));
            EXPECT_EQ(std::to_string(picture.getWidth()) + "x" + std::to_string(picture.getHeight()), device);
        }
    }
}

}  // namespace
