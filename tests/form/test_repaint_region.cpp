// The picture control repaints exactly what the canvas reports changed, and a
// pointer move of the feedback tools repaints in proportion to the pixels it
// changed, not the box around them.
#include "FormFixture.h"
#include "drawing/DrawingTables.h"
#include "surface/PictureView.h"

#include <QBackingStore>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QImage>
#include <QPaintEvent>
#include <QScreen>

namespace {

// Collects the region of every paint event of one widget.
class PaintRecorder : public QObject {
public:
    explicit PaintRecorder(QWidget* widget)
    {
        widget->installEventFilter(this);
    }

    QRegion painted;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            painted += static_cast<QPaintEvent*>(event)->region();
        return false;
    }
};

std::int64_t area(const QRegion& region)
{
    std::int64_t sum = 0;
    for (const QRect& r : region)
        sum += std::int64_t(r.width()) * r.height();
    return sum;
}

void settle()
{
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
}

class RepaintRegion : public FormFixture {
protected:
    void start(int tool)
    {
        showPalette();
        ToolForm->selectTool(tool);
        ToolForm->StartFertigBtnClick();
        ASSERT_TRUE(ScreenForm->Img1->isVisible());
        ASSERT_EQ(ScreenForm->Img1->devicePixelRatioF(), 1.0);
        settle();
    }
};

TEST_F(RepaintRegion, PaintsOnlyTheReportedRectangles)
{
    start(Tool::Pen);
    PaintRecorder recorder(ScreenForm->Img1);
    gdi::Canvas& canvas = ScreenForm->pictureCanvas;
    canvas.setPen(0, 1);
    canvas.setRasterOp(gdi::R2_NOT);
    canvas.MoveTo(0, 60);
    canvas.LineTo(320, 60);
    canvas.MoveTo(200, 0);
    canvas.LineTo(200, 200);
    canvas.setPixel(10, 190, 0xFF);
    QRegion reported;
    for (const gdi::Rect& r : canvas.changes().rects())
        reported += QRect(r.Left, r.Top, r.width(), r.height());
    // The two lines share one pixel; the lone pixel adds one.
    ASSERT_EQ(area(reported), 320 + 199 + 1);
    ScreenForm->Img1->showChanges();
    settle();
    EXPECT_EQ(recorder.painted, reported);
    EXPECT_TRUE(canvas.changes().isEmpty());
}

// The window's image, made at the screen's size before the window is shown,
// as the program makes it on X11 during the wait before the read.
QImage* sizedBackBuffer(QWidget* window)
{
    window->backingStore()->resize(QGuiApplication::primaryScreen()->geometry().size());
    return dynamic_cast<QImage*>(window->backingStore()->paintDevice());
}

// The picture goes into the window's image while the window is shown; its
// first paint then shows exactly the capture, and a picture changed before
// that paint is painted as it is.
TEST_F(RepaintRegion, TheFirstPaintShowsTheCapture)
{
    showPalette();
    ToolForm->selectTool(Tool::Pen);
    QImage* image = sizedBackBuffer(ScreenForm);
    ASSERT_TRUE(image);
    ToolForm->StartFertigBtnClick();
    settle();
    EXPECT_EQ(image->copy(0, 0, 320, 200).convertToFormat(QImage::Format_RGB32),
        screenPicture.convertToFormat(QImage::Format_RGB32));
}

TEST_F(RepaintRegion, APictureChangedBeforeTheFirstPaintIsPaintedAsItIs)
{
    showPalette();
    ToolForm->selectTool(Tool::Pen);
    QImage* image = sizedBackBuffer(ScreenForm);
    ASSERT_TRUE(image);
    // The capture goes in, and before the window's first paint the picture changes.
    ScreenForm->showCapture(gdi::Bitmap::fromImage(screenPicture), QGuiApplication::primaryScreen());
    ScreenForm->pictureCanvas.setPixel(10, 10, 0x123456);
    settle();
    EXPECT_EQ(gdi::fromQRgb(image->pixel(10, 10)), gdi::Color(0x123456));
    EXPECT_EQ(image->pixel(11, 10), screenPicture.pixel(11, 10));
}

struct MoveCase {
    const char* name;
    int tool;
    bool held;
};

void PrintTo(const MoveCase& c, std::ostream* os)
{
    *os << c.name;
}

class RepaintedMove : public RepaintRegion, public testing::WithParamInterface<MoveCase> { };

// From a gesture under way, one more move: every pixel that changed on the
// picture was repainted, and little else.
TEST_P(RepaintedMove, CoversEveryChangedPixelInProportion)
{
    const MoveCase& c = GetParam();
    start(c.tool);
    TScreenForm& form = *ScreenForm;
    const TShiftState shift = c.held ? TShiftState(ssLeft) : 0u;
    form.Img1MouseMove(0, 40, 30);
    if (c.held)
        form.Img1MouseDown(TMouseButton::mbLeft, ssLeft, 40, 30);
    form.Img1MouseMove(shift, 250, 150);
    settle();
    const gdi::Bitmap before = gdi::Bitmap::fromImage(form.Zeichenbitmap.image().copy());
    PaintRecorder recorder(form.Img1);
    form.Img1MouseMove(shift, 262, 171);
    settle();
    std::int64_t changed = 0;
    for (int y = 0; y < before.height(); ++y) {
        for (int x = 0; x < before.width(); ++x) {
            if (before.pixel(x, y) == form.Zeichenbitmap.pixel(x, y))
                continue;
            ++changed;
            ASSERT_TRUE(recorder.painted.contains(QPoint(x, y))) << x << "," << y << " not repainted";
        }
    }
    ASSERT_GT(changed, 0);
    EXPECT_LT(area(recorder.painted), 3 * changed + 64) << changed << " pixels changed";
    if (c.held)
        form.Img1MouseUp(TMouseButton::mbLeft, 0, 262, 171);
}

INSTANTIATE_TEST_SUITE_P(Tools, RepaintedMove,
    testing::Values(MoveCase { "crosshair", Tool::Area, false }, MoveCase { "areaFrame", Tool::Area, true },
        MoveCase { "lineRubberBand", Tool::Line, true },
        MoveCase { "rectangleRubberBand", Tool::Rectangle, true },
        MoveCase { "ellipseRubberBand", Tool::Ellipse, true },
        MoveCase { "eraserFrame", Tool::Eraser, false }),
    [](const testing::TestParamInfo<MoveCase>& info) { return std::string(info.param.name); });

} // namespace
