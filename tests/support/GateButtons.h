#pragma once
// The parental gate as a test (or a script) reads it: from its dump section,
// where each button is and which answer is right, so a test can answer as a
// grown-up would, or as a child might.

#include <optional>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/Value.h"
#include "game/core/gate/ParentalGate.h"

namespace gatetest {

struct GateButtons {
    bool open = false;
    bool locked = false;
    int answer = -1;
    std::vector<std::pair<int, zv::Vec2>> answers;  // value, centre of its box
    std::optional<zv::Vec2> close;

    // The centre of the right answer's button, or of a wrong one.
    std::optional<zv::Vec2> right() const { return find(true); }
    std::optional<zv::Vec2> wrong() const { return find(false); }

private:
    std::optional<zv::Vec2> find(bool isRight) const {
        for (const auto& [value, centre] : answers)
            if ((value == answer) == isRight) return centre;
        return std::nullopt;
    }
};

inline zv::Vec2 centreOf(const zv::Value& box) {
    const zv::ValueVector& b = box.asValueVector();
    if (b.size() != 4) return {};
    return {b[0].asFloat() + b[2].asFloat() / 2.f, b[1].asFloat() + b[3].asFloat() / 2.f};
}

inline GateButtons gateButtons() {
    GateButtons out;
    const zv::Value section = ParentalGate::dumpSection();
    const zv::ValueMap& m = section.asValueMap();
    auto get = [&](const char* key) {
        auto it = m.find(key);
        return it == m.end() ? zv::Value() : it->second;
    };
    out.open = get("open").asBool();
    out.locked = get("locked").asBool();
    out.answer = get("answer").isNull() ? -1 : get("answer").asInt();
    const zv::Value buttons = get("buttons");
    for (const zv::Value& button : buttons.asValueVector()) {
        const zv::ValueMap& b = button.asValueMap();
        const zv::Vec2 centre = centreOf(b.at("box"));
        if (b.at("name").asString() == ParentalGate::kCloseName) out.close = centre;
        else out.answers.emplace_back(b.at("value").asInt(), centre);
    }
    return out;
}

}  // namespace gatetest
