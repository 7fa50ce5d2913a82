// One pointer move including the repaint it causes, on a 1080p and a 4K
// picture: the area tool's crosshair beside the line rubber band, each
// WerkzeugAktion followed by the paint of the region it changed on the real
// surface.
#include "app/Forms.h"
#include "drawing/DrawingTables.h"
#include "palette/ToolForm.h"
#include "surface/PictureView.h"
#include "surface/ScreenForm.h"

#include <QCoreApplication>
#include <QImage>
#include <QPaintEvent>

#include <benchmark/benchmark.h>
#include <string>

namespace {

// Adds up the area of the picture control's paint events.
class PaintedArea : public QObject {
public:
    explicit PaintedArea(QWidget* widget)
        : m_widget(widget)
    {
        widget->installEventFilter(this);
    }
    ~PaintedArea() override
    {
        m_widget->removeEventFilter(this);
    }

    double pixels = 0;
    int paints = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) {
            ++paints;
            for (const QRect& r : static_cast<QPaintEvent*>(event)->region())
                pixels += double(r.width()) * r.height();
        }
        return false;
    }

private:
    QWidget* m_widget;
};

struct MoveCase {
    const char* name;
    int tool;
    bool held;
};

constexpr MoveCase moves[] = {
    { "area crosshair", Tool::Area, false },
    { "line rubber band", Tool::Line, true },
};

constexpr QSize pictureSizes[] = { { 1920, 1080 }, { 3840, 2160 } };

void BM_MoveWithRepaint(benchmark::State& state)
{
    const MoveCase& c = moves[state.range(0)];
    const QSize size = pictureSizes[state.range(1)];
    if (!ToolForm)
        FormenErzeugen();
    QImage picture(size, QImage::Format_RGB32);
    picture.fill(QColor(200, 210, 220));
    ToolForm->takeCapture(gdi::Bitmap::fromImage(picture));
    ToolForm->selectWidth(3);
    ToolForm->selectTool(c.tool);
    QCoreApplication::processEvents();
    const TShiftState shift = c.held ? TShiftState(ssLeft) : 0u;
    ScreenForm->Img1MouseMove(0, 600, 400);
    if (c.held)
        ScreenForm->Img1MouseDown(TMouseButton::mbLeft, ssLeft, 600, 400);
    QCoreApplication::processEvents();
    PaintedArea painted(ScreenForm->Img1);
    int step = 0;
    for (auto _ : state) {
        // Back and forth, as a hand moves the mouse; the line keeps about 450 pixels.
        const int x = 1000 + (step % 2 ? 40 : -40);
        const int y = 600 + (step % 2 ? 20 : -20);
        ScreenForm->Img1MouseMove(shift, x, y);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
        ++step;
    }
    if (c.held)
        ScreenForm->Img1MouseUp(TMouseButton::mbLeft, 0, 1000, 600);
    QCoreApplication::processEvents();
    if (painted.paints < step)
        state.SkipWithError("a move was not repainted");
    state.counters["painted_px"] = benchmark::Counter(painted.pixels / std::max(step, 1));
    state.SetLabel(
        std::string(c.name) + " " + std::to_string(size.width()) + "x" + std::to_string(size.height()));
}
BENCHMARK(BM_MoveWithRepaint)
    ->ArgsProduct({ benchmark::CreateDenseRange(0, int(std::size(moves)) - 1, 1),
        benchmark::CreateDenseRange(0, int(std::size(pictureSizes)) - 1, 1) })
    ->Unit(benchmark::kMicrosecond);

} // namespace
