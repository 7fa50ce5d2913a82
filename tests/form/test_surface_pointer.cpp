#include "FormFixture.h"
#include "drawing/DrawingTables.h"
#include "surface/PictureView.h"

#include <QApplication>
#include <QEnterEvent>
#include <QMouseEvent>

#include <gtest/gtest.h>

namespace {

// The global pointer position these events carry lies far from their own
// point: the surface must go by the point in its own coordinates, the only
// one a Wayland compositor gives.
const QPointF elsewhere(700, 500);

class SurfacePointer : public FormFixture {
protected:
    void SetUp() override
    {
        FormFixture::SetUp();
        showPalette();
        ToolForm->StartFertigBtnClick();
    }

    void moveOver(QPointF point)
    {
        QMouseEvent move(QEvent::MouseMove, point, elsewhere, Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(ScreenForm->Img1, &move);
    }
    void enter(QPointF point)
    {
        QEnterEvent entered(point, point, elsewhere);
        QApplication::sendEvent(ScreenForm, &entered);
    }
    void leave()
    {
        QEvent left(QEvent::Leave);
        QApplication::sendEvent(ScreenForm, &left);
    }
    // A tool chosen from the keyboard shows its feedback where the pointer is.
    QPoint feedbackAfterToolChange(int tool)
    {
        ToolForm->selectTool(tool);
        return { ScreenForm->AktX, ScreenForm->AktY };
    }
};

TEST_F(SurfacePointer, AToolChangeShowsTheFeedbackAtTheSurfacesOwnPointerPoint)
{
    moveOver({ 120, 80 });
    EXPECT_EQ(feedbackAfterToolChange(Tool::Rectangle), QPoint(120, 80));
    enter({ 30, 40 });
    EXPECT_EQ(feedbackAfterToolChange(Tool::Line), QPoint(30, 40)) << "entering gives the point";
}

TEST_F(SurfacePointer, WithThePointerOffTheSurfaceAToolChangeShowsNoFeedback)
{
    moveOver({ 120, 80 });
    leave();
    EXPECT_EQ(feedbackAfterToolChange(Tool::Area), QPoint(-1, -1));
    EXPECT_EQ(ScreenForm->Zeichenbitmap, ToolForm->drawing.OrigBmp) << "no crosshair was drawn";
}

TEST_F(SurfacePointer, ANewPassKnowsNoPointerPointUntilThePointerComesOverIt)
{
    moveOver({ 120, 80 });
    ToolForm->StartFertigBtnClick();
    ToolForm->StartFertigBtnClick();
    EXPECT_EQ(feedbackAfterToolChange(Tool::Line), QPoint(-1, -1));
    EXPECT_EQ(ScreenForm->Zeichenbitmap, ToolForm->drawing.OrigBmp);
}

} // namespace
