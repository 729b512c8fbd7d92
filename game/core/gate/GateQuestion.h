#pragma once
// The parental gate's question: a sum of two digits 2..9 ("7 + 5") that a
// grown-up answers at once, with the right answer and two wrong ones in a
// random order. Pure, so it is tested over many draws.

#include <array>

namespace zv {
class Random;
}

struct GateQuestion {
    static constexpr int kLowest = 2, kHighest = 9;  // each summand
    static constexpr int kChoices = 3;

    int a = 0, b = 0;
    std::array<int, kChoices> choices{};  // what the three buttons show, left to right

    int answer() const { return a + b; }
    bool operator==(const GateQuestion& o) const { return a == o.a && b == o.b; }
};

// A new question, never the same sum as `previous` (when given). The wrong
// choices are other sums near the right one (within 1..18, all different), so
// the size of a number gives nothing away.
GateQuestion makeGateQuestion(zv::Random& random, const GateQuestion* previous = nullptr);
