#include "game/core/gate/GateQuestion.h"

#include <algorithm>

#include "engine/base/Random.h"

GateQuestion makeGateQuestion(zv::Random& random, const GateQuestion* previous) {
    GateQuestion q;
    do {
        q.a = random.nextInt(GateQuestion::kLowest, GateQuestion::kHighest);
        q.b = random.nextInt(GateQuestion::kLowest, GateQuestion::kHighest);
    } while (previous && q == *previous);

    const int right = q.answer();
    // Wrong answers within 5 of the right one, on either side.
    int wrong[2] = {0, 0};
    for (int& w : wrong) {
        int candidate;
        do {
            candidate = right + random.nextInt(-5, 5);
        } while (candidate == right || candidate < 1 || candidate > 2 * GateQuestion::kHighest ||
                 candidate == wrong[0]);
        w = candidate;
    }
    q.choices = {right, wrong[0], wrong[1]};
    // The right one in any of the three places (Fisher-Yates).
    for (int i = GateQuestion::kChoices - 1; i > 0; --i) std::swap(q.choices[i], q.choices[random.nextInt(0, i)]);
    return q;
}
