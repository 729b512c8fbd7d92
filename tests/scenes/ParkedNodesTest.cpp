// Nothing a scene keeps waiting off screen shows on any screen shape. Each
// recipe plays through the demo's steps on the design phone and on eight other
// shapes; at every step a node that lies wholly off the phone's screen (parked,
// waiting or slid away) must lie off the other screen's visible area too. The
// dump's node boxes are in scene-layer design units, so the visible area is
// (0, 0) to ViewResolutionSize on every shape.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "engine/director/Director.h"
#include "game/app/demo/DemoScript.h"
#include "game/scenes/SceneTable.h"
#include "tests/support/GameHarness.h"

using nlohmann::json;

namespace {

struct Step {
    std::string scene;
    std::string name;  // the demo's picture name at this step
    double viewW = 0, viewH = 0;
    std::map<std::string, json> nodes;  // by place in the tree
};

bool isRecipeScene(const std::string& name) { return findRecipeScene(name) != nullptr; }

void collect(const json& node, const std::string& path, std::map<std::string, json>& out) {
    out[path] = node;
    const json& children = node["children"];
    for (size_t i = 0; i < children.size(); ++i) {
        const json& child = children[i];
        collect(child, path + "/" + std::to_string(i) + ":" + child["type"].get<std::string>(), out);
    }
}

// The demo of `recipe` on a screen, with a dump in place of each picture.
std::vector<Step> playDemo(int recipe, int width, int height, std::string& error) {
    zvtest::GameHarness game;
    zvtest::GameOptions options;
    options.width = width;
    options.height = height;
    if (!game.launch(options, error)) return {};
    const zv::Size visible = zv::Director::getInstance()->getVisibleSize();
    std::istringstream lines(demoScript(recipe, "/nonexistent-pictures", visible));
    std::ostringstream script;
    std::vector<std::string> names;
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("shot ", 0) == 0) {
            const std::string file = line.substr(line.find_last_of('/') + 1);
            names.push_back(file.substr(0, file.size() - 4));
            script << "dump -\n";
        } else {
            script << line << "\n";
        }
    }
    std::vector<Step> steps;
    size_t index = 0;
    game.host().runScript(script.str(), &error, [&](const std::string& text) {
        json dump = json::parse(text);
        Step step;
        step.scene = dump["scene"].get<std::string>();
        step.name = index < names.size() ? names[index] : "?";
        ++index;
        step.viewW = dump["metrics"]["ViewResolutionSize"][0].get<double>();
        step.viewH = dump["metrics"]["ViewResolutionSize"][1].get<double>();
        if (isRecipeScene(step.scene)) collect(dump["nodes"], "", step.nodes);
        steps.push_back(std::move(step));
    });
    return steps;
}

// How much of the node's box lies in the visible area (the smaller side of the overlap).
double overlap(const json& node, double viewW, double viewH) {
    const json& b = node["box"];
    const double x0 = std::max(0.0, b[0].get<double>()), y0 = std::max(0.0, b[1].get<double>());
    const double x1 = std::min(viewW, b[0].get<double>() + b[2].get<double>());
    const double y1 = std::min(viewH, b[1].get<double>() + b[3].get<double>());
    return std::min(x1 - x0, y1 - y0);
}

bool seen(const json& node) {
    return node["shown"].get<bool>() && node["opacity"].get<double>() > 0 && node["box"][2].get<double>() > 0 &&
           node["box"][3].get<double>() > 0;
}

struct Shape {
    int w, h;
};

const Shape kShapes[] = {{2340, 1080}, {2048, 1536}, {1080, 1080}, {1080, 2880}, {320, 480},
                         {600, 1024},  {1536, 2048}, {1080, 2340}, {1080, 2520}};

class ParkedNodes : public ::testing::TestWithParam<int> {};

TEST_P(ParkedNodes, StayOffEveryScreenShape) {
    const int recipe = GetParam();
    std::string error;
    const std::vector<Step> phone = playDemo(recipe, 640, 1136, error);
    ASSERT_TRUE(error.empty()) << error;
    ASSERT_FALSE(phone.empty());
    for (const Shape& shape : kShapes) {
        const std::string where = std::to_string(shape.w) + "x" + std::to_string(shape.h);
        const std::vector<Step> other = playDemo(recipe, shape.w, shape.h, error);
        ASSERT_TRUE(error.empty()) << where << ": " << error;
        ASSERT_EQ(other.size(), phone.size()) << where;
        for (size_t i = 0; i < phone.size(); ++i) {
            const Step& a = phone[i];
            const Step& b = other[i];
            ASSERT_EQ(a.scene, b.scene) << where << " at step " << a.name;
            if (!isRecipeScene(a.scene)) continue;
            int found = 0;
            for (const auto& [path, node] : a.nodes) {
                // A row in an item panel is clipped to the panel's window, which is as
                // wide as the screen: more of the row shows on a wider one.
                if (path.find(":ScrollView") != std::string::npos) continue;
                if (!seen(node) || overlap(node, a.viewW, a.viewH) > 0) continue;  // on the phone's screen
                auto it = b.nodes.find(path);
                if (it == b.nodes.end() || !seen(it->second)) continue;
                if (overlap(it->second, b.viewW, b.viewH) > 1.0 && found++ < 8) {
                    ADD_FAILURE() << where << " " << a.scene << " at " << a.name << ": "
                                  << it->second["type"] << " " << it->second["picture"] << " " << it->second["name"]
                                  << " tag " << it->second["tag"] << " box " << it->second["box"] << " shows ("
                                  << path << ")";
                }
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Recipes, ParkedNodes, ::testing::Values(1, 2, 3, 4),
                         [](const auto& p) { return "Recipe" + std::to_string(p.param); });

}  // namespace
