#pragma once

// The one rule by which the wheel, the zoom keys and the zoom buttons step
// through `Zoomfaktoren`: one step in `direction` (+1 in, -1 out) from `step`,
// held within the first step (100 %) and the last (1000 %).
int zoomStepAfter(int step, int direction);
