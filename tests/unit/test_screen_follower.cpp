// Where the palette goes when screens change: left alone while reachable,
// else moved the least onto the screen it is most on.
#include "palette/ScreenFollower.h"

#include <gtest/gtest.h>

namespace {

// Sideways the whole palette has to fit, downwards 21 of its 42 rows are enough. At y = 1195 only
// 5 rows are left above 1200, so it goes up to 1200 - 21 = 1179.
TEST(ReachablePosition, MovesAWindowBackOntoAScreen)
{
    const QRect left(0, 0, 1600, 1200);
    const QRect right(1600, 0, 800, 600);
    // Flush with the right edge of the 1600 wide screen it stands at 1600 - 54 = 1546.
    const QSize palette(54, 42);
    const struct {
        const char* name;
        QPoint at;
        // Must not be empty, since its first entry is passed on as the primary screen.
        QList<QRect> screens;
        QPoint expected;
    } cases[] = {
        { "reachable stays", { 1546, 0 }, { left }, { 1546, 0 } },
        { "on the second screen stays", { 2000, 100 }, { left, right }, { 2000, 100 } },
        { "the screen shrank: back to its right edge", { 1546, 0 }, { QRect(0, 0, 1200, 900) }, { 1146, 0 } },
        { "below the bottom: its title bar back on the screen", { 100, 1195 }, { left }, { 100, 1179 } },
        { "its screen removed: onto the primary", { 2000, 500 }, { left }, { 1546, 500 } },
        { "half on the second screen: onto it", { 1580, 100 }, { left, right }, { 1600, 100 } },
        { "left of every screen: onto the left edge", { -40, 10 }, { left }, { 0, 10 } },
        { "above every screen: down to its top", { 30, -30 }, { left }, { 30, 0 } },
        { "across two screens, more on the right one", { 2370, 590 }, { left, right }, { 2346, 579 } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The first screen is the primary one.
        EXPECT_EQ(reachablePosition(QRect(c.at, palette), c.screens, c.screens.first()), c.expected);
    }
}

// At x = -100 the 900 wide window ends exactly at 800, the screen's right edge. Both edges cannot
// fit, and the left one wins: x becomes 0.
TEST(ReachablePosition, AWindowWiderThanItsScreenKeepsItsLeftEdgeOnIt)
{
    EXPECT_EQ(reachablePosition(QRect(-100, 0, 900, 40), { QRect(0, 0, 800, 600) }, QRect(0, 0, 800, 600)),
        QPoint(0, 0));
}

} // namespace
