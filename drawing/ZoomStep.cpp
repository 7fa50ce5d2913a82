/*
 * Steps one index through the zoom table, never going back to 0.
 */
#include "drawing/ZoomStep.h"

#include "drawing/DrawingTables.h"

#include <algorithm>

int zoomStepAfter(int step, int direction)
{
    constexpr int last = int(Zoomfaktoren.size()) - 1;
    return std::clamp(step + (direction > 0 ? 1 : -1), 1, last);
}
