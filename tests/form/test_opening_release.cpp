#include "palette/OpeningRelease.h"

#include <QAction>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

// A window with a menu of a few items, opened at a press of the right button
// on the window, as the palette opens its context menu.
class OpeningReleaseFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        window.resize(200, 200);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        for (const char* name : { "Eins", "Zwei", "Drei", "Vier" })
            menu.addAction(QString::fromLatin1(name));
        new OpeningRelease(menu);
        QTest::mousePress(&window, Qt::RightButton, {}, QPoint(100, 100));
        menu.popup(window.mapToGlobal(QPoint(100, 100)));
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&menu));
    }

    QPoint centreOf(int item) const
    {
        return menu.actionGeometry(menu.actions().at(item)).center();
    }

    QWidget window;
    QMenu menu { &window };
};

TEST_F(OpeningReleaseFixture, TheOpeningPressLetGoWithoutAMoveOnAnItemChoosesNothing)
{
    QSignalSpy chosen(&menu, &QMenu::triggered);
    QTest::mouseMove(&menu, centreOf(2));
    QTest::mouseRelease(&menu, Qt::RightButton, {}, centreOf(2));
    EXPECT_EQ(chosen.count(), 0);
    EXPECT_TRUE(menu.isVisible());

    // The menu stays for a click of its own.
    QTest::mouseClick(&menu, Qt::LeftButton, {}, centreOf(2));
    ASSERT_EQ(chosen.count(), 1);
    EXPECT_EQ(chosen.at(0).at(0).value<QAction*>(), menu.actions().at(2));
}

TEST_F(OpeningReleaseFixture, ThePressDraggedOntoAnItemAndLetGoChoosesIt)
{
    QSignalSpy chosen(&menu, &QMenu::triggered);
    QTest::mouseMove(&menu, centreOf(0));
    QTest::mouseMove(&menu, centreOf(3));
    QTest::mouseRelease(&menu, Qt::RightButton, {}, centreOf(3));
    ASSERT_EQ(chosen.count(), 1);
    EXPECT_EQ(chosen.at(0).at(0).value<QAction*>(), menu.actions().at(3));
}

} // namespace
