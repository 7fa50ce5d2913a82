/*
 * Drives the drawing surface and the palette through a drawing pass and checks what the user would
 * see of it: area frames, captions, zoom text, offsets, pointer colour and magnifier. Input goes
 * straight into the form handlers, or through buttons, menu items and key clicks where the path
 * itself is under test. ToolForm and ScreenForm share one state, so a press on the surface is
 * checked in ToolForm->drawing and a palette click in the labels of ScreenForm. The tests rely on
 * SetUp having started the pass, and a gesture is sent in the order press, move, release.
 */
#include "FormFixture.h"
#include "drawing/DrawingTables.h"
#include "palette/Kontextmenue.h"
#include "palette/ToolBar.h"
#include "surface/PictureView.h"
#include "surface/ViewGeometry.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCursor>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QScreen>
#include <QTest>
#include <QToolButton>

namespace {

// A drawing pass over a picture as large as the (offscreen) screen.
class Views : public FormFixture {
protected:
    // The known picture is put in place before the palette is shown and the pass is started, so
    // the pixels the tests compare with are settled from the beginning. The surface becomes the
    // active window last, after the palette has been shown.
    void SetUp() override
    {
        FormFixture::SetUp();
        const QSize screen = QGuiApplication::primaryScreen()->size();
        screenPicture = knownPicture(screen.width(), screen.height());
        showPalette();
        ToolForm->StartFertigBtnClick();
        ScreenForm->activateWindow();
        QApplication::setActiveWindow(ScreenForm);
    }

    // Coordinates are those of the surface, also while the zoom view is open; with the default
    // shift of 0 neither a button nor a modifier counts as held.
    void moveTo(int x, int y, TShiftState shift = 0)
    {
        ScreenForm->Img1MouseMove(shift, x, y);
    }
    // A direction of +1 zooms in by one step and -1 zooms out by one.
    void wheel(int direction)
    {
        ScreenForm->MausradNachricht(direction);
    }
    QString zoomText() const
    {
        return ScreenForm->ZoomPanZoomLab->text();
    }
};

TEST_F(Views, AShiftDragSelectsASquareWithItsReadOutFrameAndCaption)
{
    ToolForm->BereichBtnClick();
    ScreenForm->Img1MouseDown(TMouseButton::mbLeft, ssLeft, 10, 10);
    // The pointer goes 20 pixels across and 40 down, and Shift cuts both to the smaller distance,
    // so the corner becomes (30,30) and not (30,50). Both end pixels count, hence 30 - 10 + 1 = 21
    // for width and height.
    ScreenForm->Img1MouseMove(ssLeft | ssShift, 30, 50);
    EXPECT_EQ(ScreenForm->FadenkreuzInfoPan->text(), "(10,10) - (30,30)  B:21 H:21");
    ScreenForm->Img1MouseUp(TMouseButton::mbLeft, ssShift, 30, 50);

    // The stored rectangle excludes its right and bottom edge: the last selected pixel is 30, so
    // 31 is stored, while the captions name the pixel itself.
    EXPECT_EQ(ToolForm->drawing.Bereich, (gdi::Rect { 10, 10, 31, 31 }));
    EXPECT_EQ(ScreenForm->BereichInfoPan->text(), " (10,10) - (30,30)  B:21 H:21");
    EXPECT_TRUE(ScreenForm->BereichX1Pan->isVisible());
    // Each side of the frame is a panel one pixel thick. The left one runs down all 21 rows, and
    // the lower one lies on row 30, the last row inside the area.
    EXPECT_EQ(ScreenForm->BereichX1Pan->geometry(), QRect(10, 10, 1, 21));
    EXPECT_EQ(ScreenForm->BereichY2Pan->geometry(), QRect(10, 30, 21, 1));
    // QRect::bottom() is the last row within the caption, so one more is the first row below it,
    // which must be row 10 where the area begins.
    EXPECT_EQ(ScreenForm->BereichInfoPan->geometry().bottom() + 1, 10)
        << "the caption sits on the area's top edge";
    EXPECT_EQ(ScreenForm->FadenkreuzInfoPan->text(), "") << "no pointer point after the release";
    ToolForm->ZeigerAusblenden();
    // This compares whole pictures, so a single pixel left behind by the frame or the pointer
    // would fail it.
    EXPECT_EQ(ScreenForm->Zeichenbitmap, ToolForm->drawing.OrigBmp) << "the frame is not in the picture";
}

TEST_F(Views, AClickWithoutMovingRemovesTheArea)
{
    ToolForm->drawing.Bereich = { 10, 10, 50, 50 };
    ToolForm->BereichBtnClick();
    EXPECT_TRUE(ScreenForm->BereichX1Pan->isVisible());
    // Press and release share one pixel and no move comes between them, which counts as a click
    // and not as an area of one pixel.
    ScreenForm->Img1MouseDown(TMouseButton::mbLeft, ssLeft, 100, 100);
    ScreenForm->Img1MouseUp(TMouseButton::mbLeft, 0, 100, 100);
    // Four times -1 is the stored form of "no area".
    EXPECT_EQ(ToolForm->drawing.Bereich, (gdi::Rect { -1, -1, -1, -1 }));
    EXPECT_FALSE(ScreenForm->BereichX1Pan->isVisible());
    EXPECT_FALSE(ScreenForm->BereichInfoPan->isVisible());
}

// Undo returns the area to what it was at the last press, whatever that
// press did to it.
struct AreaUndoCase {
    const char* name;
    // Both points are the pixels of the gesture, not the edges of the stored rectangle: a drag
    // ending at 49 is stored with 50.
    gdi::Point secondFrom; // the second gesture, from this pixel ...
    gdi::Point secondTo; // ... to this pixel; the same pixel is a click
};

void PrintTo(const AreaUndoCase& c, std::ostream* os)
{
    *os << c.name;
}

class AreaUndo : public Views, public ::testing::WithParamInterface<AreaUndoCase> { };

TEST_P(AreaUndo, UndoBringsBackTheAreaOfBeforeTheLastPress)
{
    ToolForm->BereichBtnClick();
    // One whole gesture with the left button. The move is sent even when both points are equal, so
    // a move that covers no distance must still count as a click.
    auto select = [](gdi::Point from, gdi::Point to) {
        ScreenForm->Img1MouseDown(TMouseButton::mbLeft, ssLeft, from.x, from.y);
        ScreenForm->Img1MouseMove(ssLeft, to.x, to.y);
        ScreenForm->Img1MouseUp(TMouseButton::mbLeft, 0, to.x, to.y);
    };
    select({ 10, 10 }, { 49, 29 });
    const gdi::Rect first = ToolForm->drawing.Bereich;
    ASSERT_EQ(first, (gdi::Rect { 10, 10, 50, 30 }));
    const AreaUndoCase& c = GetParam();
    select(c.secondFrom, c.secondTo);
    // The second gesture must have changed the area, or the undo below would pass without doing
    // anything.
    ASSERT_NE(ToolForm->drawing.Bereich, first);

    ToolForm->RueckgaengigBtnClick();
    EXPECT_EQ(ToolForm->drawing.Bereich, first);
    EXPECT_TRUE(ScreenForm->BereichX1Pan->isVisible());
    // The area covers rows 10 to 29, so the left side of the frame is 30 - 10 = 20 pixels high.
    EXPECT_EQ(ScreenForm->BereichX1Pan->geometry(), QRect(10, 10, 1, 20)) << "the frame follows the area";
    EXPECT_EQ(ScreenForm->BereichInfoPan->text(), areaInfoText(first));
}

INSTANTIATE_TEST_SUITE_P(Table, AreaUndo,
    ::testing::Values(AreaUndoCase { "ANewArea", { 100, 100 }, { 199, 149 } },
        AreaUndoCase { "AClickThatRemovedTheArea", { 100, 100 }, { 100, 100 } }),
    [](const ::testing::TestParamInfo<AreaUndoCase>& info) { return std::string(info.param.name); });

TEST_F(Views, TheReadOutPanelJumpsOutOfThePointersWay)
{
    // The pointer is taken away from the upper left corner first, so that the panel can start
    // there and its later jump is caused by moveTo alone.
    QCursor::setPos(ScreenForm->mapToGlobal(QPoint(400, 300)));
    ToolForm->BereichBtnClick();
    QLabel* panel = ScreenForm->FadenkreuzInfoPan;
    ASSERT_EQ(panel->x(), -1);
    moveTo(100, 5);
    // At the right the panel ends one pixel beyond the surface, just as x = -1 puts it one pixel
    // outside at the left.
    EXPECT_EQ(panel->x(), ScreenForm->Img1->width() - panel->width() + 1);
    moveTo(ScreenForm->Img1->width() - 5, 5);
    EXPECT_EQ(panel->x(), -1);
}

TEST_F(Views, TheWheelEntersAroundThePointerStepsThroughTheFactorsAndReturnsToTheTool)
{
    ToolForm->drawing.Bereich = { 10, 10, 50, 50 };
    ToolForm->selectTool(Tool::Line);
    moveTo(500, 300);
    wheel(+1);
    EXPECT_EQ(ToolForm->drawing.Werkzeug, Tool::ZoomView);
    // At 200 % a picture pixel p is drawn at 2 p + offset. For the pointer at 500 this gives 1000
    // - 500 = 500, so the pixel under the pointer stays where it was.
    EXPECT_FLOAT_EQ(ScreenForm->Img2->OffsetHorz(), -500.0f);
    EXPECT_FLOAT_EQ(ScreenForm->Img2->OffsetVert(), -300.0f);
    EXPECT_TRUE(ScreenForm->Img2->isVisible());
    EXPECT_TRUE(ScreenForm->ZoomInfoPan->isVisible());
    EXPECT_FALSE(ScreenForm->BereichX1Pan->isVisible()) << "the zoom view hides the frame";
    EXPECT_EQ(zoomText(), "200%");

    QStringList steps;
    // The first turn has already reached 200 %, so six of these seven turns reach 1000 % and the
    // seventh has to leave it there.
    for (int i = 0; i < 7; ++i) {
        wheel(+1);
        steps << zoomText();
    }
    EXPECT_EQ(steps, (QStringList { "300%", "400%", "500%", "600%", "800%", "1000%", "1000%" }));

    // Seven turns lead from 1000 % down to 100 %, where the zoom view ends; the eighth must not
    // disturb the tool that came back.
    for (int i = 0; i < 8; ++i)
        wheel(-1);
    EXPECT_EQ(ToolForm->drawing.Werkzeug, Tool::Line);
    EXPECT_TRUE(ToolForm->ToolBar1->Button(QStringLiteral("LinieBtn"))->isChecked());
    EXPECT_FALSE(ScreenForm->Img2->isVisible());
    EXPECT_TRUE(ScreenForm->BereichX1Pan->isVisible()) << "the frame is back at 100 %";
}

TEST_F(Views, PanningStopsAtThePicturesEdges)
{
    ToolForm->ZoomInBtnClick();
    // The picture is as wide as the screen and twice that at 200 %, so the offset can only lie
    // between 0 and minus one width. Dragging by three widths goes past either end.
    const int width = ScreenForm->Img2->deviceWidth();
    ScreenForm->Img2MouseDown(TMouseButton::mbLeft, ssLeft, 100, 100);
    ScreenForm->Img2MouseMove(ssLeft, 100 + 3 * width, 100);
    EXPECT_FLOAT_EQ(ScreenForm->Img2->OffsetHorz(), 0.0f);
    ScreenForm->Img2MouseMove(ssLeft, 100 - 3 * width, 100);
    EXPECT_FLOAT_EQ(ScreenForm->Img2->OffsetHorz(), -float(width));
    ScreenForm->Img2MouseUp(TMouseButton::mbLeft, 0, 100 - 3 * width, 100);
}

TEST_F(Views, TheReadOutNamesThePicturePixelAndItsColour)
{
    ToolForm->ZoomInit(100, 50);
    ASSERT_FLOAT_EQ(ScreenForm->Img2->OffsetHorz(), -100.0f);
    // The surface point 101 lies at (101 + 100) / 2 = 50 % into picture pixel 100, so the read-out
    // has to round down and not to the nearest.
    moveTo(101, 51);
    EXPECT_EQ(ScreenForm->ZoomPanXLab->text(), "100");
    EXPECT_EQ(ScreenForm->ZoomPanYLab->text(), "50");
    const gdi::Color c = ToolForm->drawing.OrigBmp.pixel(100, 50);
    EXPECT_EQ(ScreenForm->ZoomPanColLab->text(), colourText(c));
    EXPECT_EQ(ScreenForm->Zeigerfarbe, c);
}

TEST_F(Views, ShiftClickCopiesTheColourAndWithFItBecomesTheDrawingColour)
{
    // Starts from a colour button other than the result expected later, so that a change of
    // FarbMode to 0 can be seen.
    ToolForm->selectColour(2);
    ToolForm->ZoomInBtnClick();
    // The move is what fills Zeigerfarbe; the presses below use the same point and so must deliver
    // this colour.
    moveTo(200, 150);
    const gdi::Color under = ScreenForm->Zeigerfarbe;

    ScreenForm->Img2MouseDown(TMouseButton::mbLeft, ssLeft | ssShift, 200, 150);
    ScreenForm->Img2MouseUp(TMouseButton::mbLeft, ssShift, 200, 150);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), colourText(under));
    EXPECT_EQ(settings().FarbMode, 2) << "without F the colour stays";

    // No release of F is sent, so the form has to remember the key as held until the mouse press
    // that follows.
    QKeyEvent f(QEvent::KeyPress, Qt::Key_F, Qt::ShiftModifier);
    ScreenForm->FormKeyDown(f);
    ScreenForm->Img2MouseDown(TMouseButton::mbLeft, ssLeft | ssShift, 200, 150);
    EXPECT_EQ(settings().FarbMode, 0);
    EXPECT_EQ(ToolForm->drawing.Farbe, under);
    EXPECT_EQ(ToolForm->drawing.StiftModus, gdi::R2_COPYPEN);
    EXPECT_TRUE(ToolForm->ToolBar1->Button(QStringLiteral("MarkCol2Btn"))->isChecked())
        << "the colour buttons keep their state";
}

TEST_F(Views, WithTheWheelOptionOffTheWheelDoesNothing)
{
    // The option is switched back at the end. The check in between is an EXPECT, so a failure does
    // not skip that line.
    settings().MausradZoom = false;
    moveTo(300, 200);
    wheel(+1);
    EXPECT_EQ(ToolForm->drawing.Werkzeug, Tool::Pen);
    settings().MausradZoom = true;
}

TEST_F(Views, CtrlWithTheKeypadPlusZoomsButNotWithShift)
{
    ToolForm->ZoomInBtnClick();
    ASSERT_EQ(zoomText(), "200%");
    QKeyEvent ctrlShiftPlus(
        QEvent::KeyPress, Qt::Key_Plus, Qt::ControlModifier | Qt::ShiftModifier | Qt::KeypadModifier);
    ScreenForm->FormKeyDown(ctrlShiftPlus);
    EXPECT_EQ(zoomText(), "200%");
    QKeyEvent ctrlPlus(QEvent::KeyPress, Qt::Key_Plus, Qt::ControlModifier | Qt::KeypadModifier);
    ScreenForm->FormKeyDown(ctrlPlus);
    EXPECT_EQ(zoomText(), "300%");
    QKeyEvent ctrlMinus(QEvent::KeyPress, Qt::Key_Minus, Qt::ControlModifier);
    // This key goes to the palette while the earlier ones went to the surface; both have to change
    // the same zoom.
    ToolForm->FormKeyDown(ctrlMinus);
    EXPECT_EQ(zoomText(), "200%");
}

// Every way of zooming runs the same steps: up to 1000 %, and down again
// through each step until 100 % ends the zoom view.
struct ZoomPath {
    const char* name;
    // The functions look up the forms when they are called inside a running test, not when the
    // table is set up.
    void (*zoomIn)();
    void (*zoomOut)();
};

void keyTo(QWidget* window, Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    // Sends a press and a release through Qt's event delivery, so it also covers the way from the
    // window to its key handler, which a direct call of FormKeyDown leaves out.
    QTest::keyClick(window, key, modifiers);
}

const ZoomPath zoomPaths[] = {
    { "ToolbarButtons", [] { ToolForm->ToolBar1->Button(QStringLiteral("ZoomInBtn"))->click(); },
        [] { ToolForm->ToolBar1->Button(QStringLiteral("ZoomOutBtn"))->click(); } },
    { "MenuItems", [] { ToolForm->PopupMenu1->Item(QStringLiteral("Hineinzoomen1"))->trigger(); },
        [] { ToolForm->PopupMenu1->Item(QStringLiteral("Herauszoomen1"))->trigger(); } },
    { "KeysOnTheSurface", [] { keyTo(ScreenForm, Qt::Key_Plus, Qt::ControlModifier | Qt::KeypadModifier); },
        [] { keyTo(ScreenForm, Qt::Key_Minus, Qt::ControlModifier); } },
    { "KeysOnThePalette", [] { keyTo(ToolForm, Qt::Key_Equal, Qt::ControlModifier); },
        [] { keyTo(ToolForm, Qt::Key_Slash, Qt::ControlModifier | Qt::KeypadModifier); } },
    { "Wheel", [] { ScreenForm->MausradNachricht(+1); }, [] { ScreenForm->MausradNachricht(-1); } },
};

void PrintTo(const ZoomPath& path, std::ostream* os)
{
    *os << path.name;
}

class ZoomSteps : public Views, public ::testing::WithParamInterface<ZoomPath> { };

TEST_P(ZoomSteps, ZoomInToTheLastStepAndOutUntilTheToolComesBack)
{
    ToolForm->selectTool(Tool::Line);
    moveTo(400, 300);
    const ZoomPath& path = GetParam();
    QStringList up;
    // Seven steps lead from 100 % to 1000 %; the two further ones show that the last factor holds.
    for (int i = 0; i < 9; ++i) {
        path.zoomIn();
        up << zoomText();
    }
    EXPECT_EQ(
        up, (QStringList { "200%", "300%", "400%", "500%", "600%", "800%", "1000%", "1000%", "1000%" }));
    QStringList down;
    // The limit of 7 ends the loop even if the zoom view never closes. The text is read after each
    // step, so the step that closes the view must still write "100%".
    for (int i = 0; i < 7 && ToolForm->drawing.Werkzeug == Tool::ZoomView; ++i) {
        path.zoomOut();
        down << zoomText();
    }
    EXPECT_EQ(down, (QStringList { "800%", "600%", "500%", "400%", "300%", "200%", "100%" }));
    EXPECT_EQ(ToolForm->drawing.Werkzeug, Tool::Line) << "100 % ends the zoom view";
    EXPECT_FALSE(ScreenForm->Img2->isVisible());
    path.zoomOut();
    EXPECT_EQ(ToolForm->drawing.Werkzeug, Tool::Line) << "zooming out outside the zoom view does nothing";
}

INSTANTIATE_TEST_SUITE_P(Table, ZoomSteps, ::testing::ValuesIn(zoomPaths),
    [](const ::testing::TestParamInfo<ZoomPath>& info) { return std::string(info.param.name); });

TEST_F(Views, TheZoomViewShowsEachPicturePixelAsABlock)
{
    ToolForm->ZoomInit(0, 0);
    // At factor 4 the 40 by 40 widget pixels show 10 by 10 picture pixels, and x / 4 names the
    // picture pixel behind each. The mask used below drops the alpha byte.
    ToolForm->ZoomSetzen(0, 0, 4.0f);
    const QImage shown
        = ScreenForm->Img2->grab(QRect(0, 0, 40, 40)).toImage().convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x)
            ASSERT_EQ(shown.pixel(x, y) & 0xFFFFFF,
                ToolForm->drawing.OrigBmp.image().pixel(x / 4, y / 4) & 0xFFFFFF)
                << x << "," << y;
}

TEST_F(Views, TheMagnifierFollowsThePointerAndAClickSwitchesItsFactor)
{
    ToolForm->LupeBtnClick();
    moveTo(400, 300);
    const gdi::TBitmapLayer* lupe = ScreenForm->LupenLayer;
    EXPECT_TRUE(lupe->Visible);
    EXPECT_EQ(lupe->Bitmap.width(), 320);
    EXPECT_EQ(lupe->Bitmap.height(), 240);
    // The magnifier is centred on the pointer: 400 - 320 / 2 = 240 and 300 - 240 / 2 = 180. At
    // factor 2 it shows 160 by 120 picture pixels from (320,240) on, so its pixel (20,200) is
    // picture pixel (330,340).
    EXPECT_EQ(lupe->Location, QPointF(240, 180));
    // Away from the cross and the corner text the enlarged picture shows.
    EXPECT_EQ(lupe->Bitmap.pixel(20, 200), ToolForm->drawing.OrigBmp.pixel(320 + 10, 240 + 100));

    ScreenForm->Img1MouseDown(TMouseButton::mbLeft, ssLeft, 400, 300);
    // The factor changes on the press, before the release. At 4 the magnifier shows 80 by 60
    // picture pixels from (360,270) on, so its pixel (20,200) now comes from (365,320).
    EXPECT_EQ(ToolForm->drawing.LupenFaktor, 4);
    EXPECT_EQ(lupe->Bitmap.pixel(20, 200), ToolForm->drawing.OrigBmp.pixel(360 + 5, 270 + 50));
    ScreenForm->Img1MouseUp(TMouseButton::mbLeft, 0, 400, 300);
    ScreenForm->Img1MouseDown(TMouseButton::mbLeft, ssLeft, 400, 300);
    EXPECT_EQ(ToolForm->drawing.LupenFaktor, 2);
    EXPECT_EQ(ScreenForm->Zeichenbitmap, ToolForm->drawing.OrigBmp)
        << "the magnifier never draws on the picture";
}

} // namespace
