/*
 * Drives the palette (ToolForm) and the drawing surface (ScreenForm) through a drawing pass: Start
 * takes the screen picture and shows the surface, and a second click on the same button, now
 * labelled "Fertig", returns to idle. The tests call the click, timer and activation handlers
 * directly and then read the public state of both forms. The picture comes from screenPicture,
 * reports arrive in messages, and options are changed through settings(). Order matters for the
 * automatic start, which is decided at the palette's first activation, so its option is set before
 * the palette is shown.
 */
#include "FormFixture.h"
#include "drawing/DrawingTables.h"
#include "palette/ToolBar.h"
#include "surface/PictureView.h"

#include <QGuiApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QWindow>

#include <vector>

namespace {

gdi::Bitmap bitmapOf(const QImage& picture)
{
    return gdi::Bitmap::fromImage(picture);
}

// Shows the palette before each test, so the first activation has already happened and width,
// colour and pen mode are set when the test begins.
class DrawingPass : public FormFixture {
protected:
    void SetUp() override
    {
        FormFixture::SetUp();
        showPalette();
    }
};

// Works without a fixture and never shows the palette, so no activation takes place. It creates
// and frees the forms itself; the checks between are EXPECT, not ASSERT, so that a failure still
// reaches FormenFreigeben.
TEST(PaletteCreation, WidthColourAndPenModeHoldZeroUntilTheFirstActivation)
{
    FormenErzeugen();
    EXPECT_EQ(ToolForm->drawing.Strichdicke, 0);
    EXPECT_EQ(ToolForm->drawing.Farbe, 0u);
    EXPECT_EQ(ToolForm->drawing.StiftModus, gdi::R2_BLACK);
    EXPECT_TRUE(ToolForm->ErsteAktivierung);
    FormenFreigeben();
}

TEST_F(DrawingPass, PaletteStartsCollapsedWithTheStartValues)
{
    EXPECT_EQ(ToolForm->size(), QSize(52, 23));
    EXPECT_EQ(ToolForm->StartFertigStatus, 0);
    EXPECT_EQ(ToolForm->StartFertigBtn->text(), "Start");
    EXPECT_EQ(ToolForm->StartFertigBtn->toolTip(), "Bildschirm einfrieren und\nZeichenfunktionen aktivieren");
    EXPECT_EQ(ToolForm->windowTitle(), "Scrawlpad");
    EXPECT_EQ(ToolForm->drawing.Werkzeug, 1);
    EXPECT_EQ(ToolForm->drawing.WerkzeugVorZoom, 1);
    EXPECT_EQ(ToolForm->drawing.LupenFaktor, 2);
    EXPECT_EQ(ToolForm->drawing.ZoomStufe, 2);
    EXPECT_FLOAT_EQ(ToolForm->drawing.ZoomFaktor, 2.0f);
    EXPECT_EQ(ToolForm->drawing.Bereich, (gdi::Rect { -1, -1, -1, -1 }));
    // The first activation applied the stored width and colour codes.
    EXPECT_EQ(ToolForm->drawing.Strichdicke, 13);
    EXPECT_EQ(ToolForm->drawing.Farbe, 0x0000FFu);
    EXPECT_EQ(ToolForm->drawing.StiftModus, gdi::R2_MASKPEN);
    EXPECT_TRUE(ToolForm->drawing.OrigBmp.isEmpty());
    EXPECT_TRUE(ToolForm->drawing.undo.UndoBmp.isEmpty());
    EXPECT_TRUE(ToolForm->drawing.AusgabeBmp.isEmpty());
    EXPECT_FALSE(ScreenForm->isVisible());
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    // The palette sits flush in the top right corner of the primary screen. QRect::right() is one
    // less than left plus width, hence the + 1 on both sides.
    EXPECT_EQ(ToolForm->frameGeometry().right() + 1, screen.right() + 1);
    EXPECT_EQ(ToolForm->frameGeometry().top(), screen.top());
}

TEST_F(DrawingPass, StartFreezesThePictureIntoAllFourBitmaps)
{
    // These differ from the expected -1, so the loop below shows that Start resets them. The area
    // and tool set next must survive instead and be copied into the undo state.
    ScreenForm->AktX = 5;
    ScreenForm->StartY = 7;
    ToolForm->drawing.Bereich = { 10, 10, 31, 31 };
    ToolForm->drawing.Werkzeug = 3;

    ToolForm->StartFertigBtnClick();

    // The original, the undo copy, the drawing bitmap and the one shown by Img2 all start out as
    // the same picture.
    const gdi::Bitmap expected = bitmapOf(screenPicture);
    EXPECT_EQ(ToolForm->drawing.OrigBmp, expected);
    EXPECT_EQ(ToolForm->drawing.undo.UndoBmp, expected);
    EXPECT_EQ(ScreenForm->Zeichenbitmap, expected);
    EXPECT_EQ(ScreenForm->Img2->Bitmap, expected);
    for (int point : { ScreenForm->AktX, ScreenForm->AktY, ScreenForm->StartX, ScreenForm->StartY,
             ToolForm->drawing.undo.VorigesAktX, ToolForm->drawing.undo.VorigesAktY,
             ToolForm->drawing.undo.VorigesStartX, ToolForm->drawing.undo.VorigesStartY })
        EXPECT_EQ(point, -1);
    // The undo state begins equal to the current one.
    EXPECT_EQ(ToolForm->drawing.undo.VorigerBereich, ToolForm->drawing.Bereich);
    EXPECT_EQ(ToolForm->drawing.undo.VorigesWerkzeug, 3);
    EXPECT_TRUE(ScreenForm->isVisible());
    EXPECT_FALSE(ScreenForm->Edit1->isVisible());
    EXPECT_FALSE(ScreenForm->Img2->isVisible());
    EXPECT_EQ(ScreenForm->geometry(), QGuiApplication::primaryScreen()->geometry());
    EXPECT_EQ(ToolForm->StartFertigStatus, 1);
    EXPECT_EQ(ToolForm->StartFertigBtn->text(), "Fertig");
    EXPECT_EQ(ToolForm->StartFertigBtn->toolTip(),
        "Zeichenfunktionen abschalten\nund Bildschirm wieder herstellen");
    EXPECT_TRUE(ToolForm->isVisible());
    // The expanded palette keeps its width of 52 and grows from 23 to 24 + 441 + 24 + 1 = 490
    // pixels in height.
    EXPECT_EQ(ToolForm->size(), QSize(52, 24 + 441 + 24 + 1));
}

TEST_F(DrawingPass, FertigReturnsToIdleAndTheNextStartTakesANewPicture)
{
    ToolForm->StartFertigBtnClick();
    // Marks the old picture, so one carried over into the next pass would be noticed.
    ScreenForm->pictureCanvas.setPixel(3, 3, 0x123456);
    ToolForm->drawing.Werkzeug = 4;
    ToolForm->drawing.Bereich = { 1, 2, 3, 4 };

    ToolForm->StartFertigBtnClick();
    EXPECT_FALSE(ScreenForm->isVisible());
    EXPECT_EQ(ToolForm->StartFertigStatus, 0);
    EXPECT_EQ(ToolForm->StartFertigBtn->text(), "Start");
    EXPECT_EQ(ToolForm->size(), QSize(52, 23));
    EXPECT_TRUE(ToolForm->isVisible());
    // Fertig keeps this layer, whereas closing the surface directly leaves it null, as a later
    // test checks.
    EXPECT_NE(ScreenForm->LupenLayer, nullptr);

    // Mirrored, so that the new picture can't be mistaken for the old bitmap with its marked
    // pixel.
    screenPicture = knownPicture(320, 200).mirrored(true, false);
    ToolForm->StartFertigBtnClick();
    EXPECT_EQ(ScreenForm->Zeichenbitmap, bitmapOf(screenPicture));
    // Only the picture is renewed; the chosen tool and area carry over from one pass to the next.
    EXPECT_EQ(ToolForm->drawing.Werkzeug, 4);
    EXPECT_EQ(ToolForm->drawing.Bereich, (gdi::Rect { 1, 2, 3, 4 }));
}

// The transient parent a window had each time it was shown: the window
// manager reads it when the window is mapped, not when it changes.
class TransientAtShow : public QObject {
public:
    explicit TransientAtShow(QWindow* window)
        : m_window(window)
    {
        // Qt drops the filter when this object is destroyed, so a record local to a test may go
        // before the window does.
        window->installEventFilter(this);
    }
    // One entry for each show, in order; null means shown without a transient parent. The windows
    // are not owned and serve only for comparison.
    std::vector<const QWindow*> shown;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == m_window && event->type() == QEvent::Show)
            shown.push_back(m_window->transientParent());
        // The event is only observed; returning true would keep it from the window.
        return false;
    }

private:
    QWindow* m_window;
};

TEST_F(DrawingPass, ThePaletteIsShownTransientForTheSurfaceOnlyWhileTheSurfaceIsShown)
{
    // The handle exists only once the native window has been created, which showing the palette in
    // SetUp brings about.
    QWindow* palette = ToolForm->windowHandle();
    ASSERT_NE(palette, nullptr);
    TransientAtShow record(palette);

    // The second round shows that the link is made again after Fertig has removed it.
    for (int pass = 0; pass < 2; ++pass) {
        ToolForm->StartFertigBtnClick();
        // back() on an empty vector is undefined, so the test must stop here if the palette wasn't
        // shown.
        ASSERT_FALSE(record.shown.empty()) << "pass " << pass;
        // The recorded parent is the one in force at the moment of showing; the next check reads
        // the present one. Setting the parent after the show would pass only the second.
        EXPECT_EQ(record.shown.back(), ScreenForm->windowHandle()) << "pass " << pass;
        EXPECT_EQ(palette->transientParent(), ScreenForm->windowHandle()) << "pass " << pass;
        // Leaves only the shows caused by the next click to be judged.
        record.shown.clear();

        ToolForm->StartFertigBtnClick();
        ASSERT_FALSE(record.shown.empty()) << "after Fertig the palette is not shown again, pass " << pass;
        EXPECT_EQ(record.shown.back(), nullptr) << "pass " << pass;
        EXPECT_EQ(palette->transientParent(), nullptr) << "pass " << pass;
        EXPECT_TRUE(ToolForm->isVisible()) << "pass " << pass;
        record.shown.clear();
    }
}

TEST_F(DrawingPass, AScreenThatCannotBeReadIsReportedAndTheDrawingPassDoesNotStart)
{
    // A null image is how the screen picture fails here.
    screenPicture = QImage();

    ToolForm->StartFertigBtnClick();

    // Stops before messages[0] is read if nothing was reported. More than one report is a failure
    // too.
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].art, Meldungsart::Fehler);
    EXPECT_FALSE(messages[0].text.isEmpty());
    EXPECT_EQ(ToolForm->StartFertigStatus, 0);
    EXPECT_EQ(ToolForm->StartFertigBtn->text(), "Start");
    EXPECT_FALSE(ScreenForm->isVisible());
    EXPECT_TRUE(ToolForm->isVisible());
    EXPECT_TRUE(ToolForm->drawing.OrigBmp.isEmpty());
}

TEST_F(DrawingPass, FertigWithAutoCloseClosesThePaletteAndKeepsTheSurface)
{
    ToolForm->StartFertigBtnClick();
    // Set after Start, so the option has to be read at the Fertig click and not when the pass
    // begins.
    settings().AutoClose = true;

    ToolForm->StartFertigBtnClick();

    EXPECT_FALSE(ToolForm->isVisible());
    EXPECT_TRUE(ToolForm->drawing.OrigBmp.isEmpty());
    // Unlike an ordinary Fertig, this one leaves the surface visible; only the palette closes and
    // the original bitmap is emptied.
    EXPECT_TRUE(ScreenForm->isVisible());
}

TEST_F(DrawingPass, ClosingTheSurfaceOtherwiseThanByFertigClosesThePalette)
{
    ToolForm->StartFertigBtnClick();

    // Goes past the button's handler. The palette has to follow, or it would stay open with its
    // surface gone.
    ScreenForm->close();

    EXPECT_FALSE(ScreenForm->isVisible());
    EXPECT_FALSE(ToolForm->isVisible());
    EXPECT_EQ(ScreenForm->LupenLayer, nullptr);
}

TEST_F(DrawingPass, ShowingTheSurfaceSizesTheTextFieldToItsFont)
{
    // Left-over text that showing the surface must clear.
    ScreenForm->Edit1->setText("alt");
    ToolForm->StartFertigBtnClick();
    EXPECT_TRUE(ScreenForm->Edit1->text().isEmpty());
    EXPECT_EQ(ScreenForm->Edit1->height(), QFontMetrics(ScreenForm->Edit1->font()).height());
    EXPECT_EQ(ScreenForm->pictureCanvas.font().family(), ScreenForm->Edit1->font().family());
    // Compares the measured line heights, so the two fonts may state their sizes differently as
    // long as they come out equally tall.
    EXPECT_EQ(QFontMetrics(ScreenForm->pictureCanvas.font()).height(),
        QFontMetrics(ScreenForm->Edit1->font()).height())
        << "the picture's text is as large as the field's at scale 1";
}

// Doesn't show the palette in SetUp, because AutoOpen has to be set before the first activation.
class AutomaticStart : public FormFixture { };

TEST_F(AutomaticStart, TheFirstActivationArmsTheTimerOnceAndItsTickStarts)
{
    settings().AutoOpen = true;
    showPalette();
    EXPECT_TRUE(ToolForm->Timer1->isActive());
    EXPECT_EQ(ToolForm->Timer1->interval(), 250);

    // Stopped by hand so that a second activation which started it again would be visible.
    ToolForm->Timer1->stop();
    ToolForm->FormActivate();
    EXPECT_FALSE(ToolForm->Timer1->isActive()) << "a later activation re-armed the start";

    // Calls the tick directly instead of waiting 250 ms. The timer is already stopped, so the next
    // check shows that the tick doesn't restart it.
    ToolForm->Timer1Timer();
    EXPECT_FALSE(ToolForm->Timer1->isActive());
    EXPECT_EQ(ToolForm->StartFertigStatus, 1);
    EXPECT_TRUE(ScreenForm->isVisible());
}

TEST_F(AutomaticStart, StaysOffWithoutAutoOpen)
{
    showPalette();
    EXPECT_FALSE(ToolForm->Timer1->isActive());
}

// One row of the pointer table: the mode, tool and button state that go in, and the shapes
// expected over Img1 and Img2.
struct PointerCase {
    const char* name;
    int mode;
    int tool;
    bool leftHeld;
    Qt::CursorShape img1;
    // Qt reports BitmapCursor for a cursor made from a picture, so the check can't tell one such
    // picture from another.
    Qt::CursorShape img2; // Qt::BitmapCursor stands for the hand
};

class PointerShapes : public FormFixture, public ::testing::WithParamInterface<PointerCase> { };

TEST_P(PointerShapes, FollowTheModeAndTool)
{
    const PointerCase& c = GetParam();
    // The state is written straight into the fields, so nothing changes the pointers until
    // MauszeigerAnpassen is called.
    settings().MauszeigerMode = c.mode;
    ToolForm->drawing.Werkzeug = c.tool;
    ScreenForm->LinksGedrueckt = c.leftHeld;

    ScreenForm->MauszeigerAnpassen();

    EXPECT_EQ(ScreenForm->Img1->cursor().shape(), c.img1);
    EXPECT_EQ(ScreenForm->Img2->cursor().shape(), c.img2);
}

// Mode 2 hides the pointer over both images whatever the tool. In mode 1 Img1 keeps the arrow,
// while Img2 depends on the tool: ZoomView shows the hand with the left button held and the arrow
// without, and Magnifier hides the pointer even with the button held. The names become part of the
// test names, so they must be unique and contain only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Table, PointerShapes,
    ::testing::Values(PointerCase { "hiddenPointerHidesItInEveryTool", 2, Tool::ZoomView, true,
                          Qt::BlankCursor, Qt::BlankCursor },
        PointerCase { "hiddenPointerWithThePen", 2, Tool::Pen, false, Qt::BlankCursor, Qt::BlankCursor },
        PointerCase {
            "zoomViewDraggedShowsTheHand", 1, Tool::ZoomView, true, Qt::ArrowCursor, Qt::BitmapCursor },
        PointerCase {
            "zoomViewIdleShowsTheArrow", 1, Tool::ZoomView, false, Qt::ArrowCursor, Qt::ArrowCursor },
        PointerCase {
            "otherToolsHideItOverTheZoomView", 1, Tool::Magnifier, true, Qt::ArrowCursor, Qt::BlankCursor }),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
