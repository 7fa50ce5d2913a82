/*
 * Checks that zoomStepAfter moves one step up or down and stays put at either end, first case by
 * case, then by walking the Zoomfaktoren table with it.
 */
#include "drawing/DrawingTables.h"
#include "drawing/ZoomStep.h"

#include <gtest/gtest.h>

namespace {

struct StepCase {
    int step;
    int direction;
    int expected;
};

TEST(ZoomStep, OneStepAtATimeWithinTheFirstAndTheLastFactor)
{
    const StepCase cases[] = {
        { 1, +1, 2 }, { 2, +1, 3 }, { 7, +1, 8 }, { 8, +1, 8 }, // 1000 % is the last step
        { 8, -1, 7 }, { 3, -1, 2 }, { 2, -1, 1 }, { 1, -1, 1 }, // 100 % is the first
    };
    for (const StepCase& c : cases)
        EXPECT_EQ(zoomStepAfter(c.step, c.direction), c.expected) << c.step << " by " << c.direction;
}

TEST(ZoomStep, StepsInFromTheFirstFactorVisitEveryFactorOnceUpAndDown)
{
    std::vector<int> up;
    // Ends by count because the step holds at 8; a step stuck earlier would show as a repeated
    // factor.
    for (int step = 1; up.size() < 8; step = zoomStepAfter(step, +1))
        up.push_back(Zoomfaktoren[std::size_t(step)]);
    // Step and factor part after 6: step 7 gives 8, step 8 gives 10.
    EXPECT_EQ(up, (std::vector<int> { 1, 2, 3, 4, 5, 6, 8, 10 }));
    std::vector<int> down;
    for (int step = 8; down.size() < 8; step = zoomStepAfter(step, -1))
        down.push_back(Zoomfaktoren[std::size_t(step)]);
    EXPECT_EQ(down, (std::vector<int> { 10, 8, 6, 5, 4, 3, 2, 1 }));
}

} // namespace
