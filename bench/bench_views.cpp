// One repaint of the zoom view and one magnifier step on a 4K picture: the
// work follows what is visible, not the picture's size.
#include "app/Forms.h"
#include "drawing/DrawingTables.h"
#include "palette/ToolForm.h"
#include "surface/ScreenForm.h"

#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

namespace {

void startOn4kPicture()
{
    if (!ToolForm)
        FormenErzeugen();
    QImage picture(3840, 2160, QImage::Format_RGB32);
    picture.fill(QColor(180, 190, 200));
    ToolForm->takeCapture(gdi::Bitmap::fromImage(picture));
    ToolForm->ErsteAktivierung = false;
}

// Repaints the whole view (what a zoom step or a pan asks for) at a factor.
void BM_ZoomViewRepaint(benchmark::State& state)
{
    startOn4kPicture();
    ToolForm->ZoomInit(1920, 1080);
    ToolForm->ZoomSetzen(1920, 1080, float(state.range(0)));
    QImage target(ScreenForm->Img2->size(), QImage::Format_RGB32);
    for (auto _ : state) {
        QPainter painter(&target);
        ScreenForm->Img2->render(&painter);
    }
    state.SetLabel(std::to_string(state.range(0) * 100) + " % of a 3840x2160 picture, view "
        + std::to_string(ScreenForm->Img2->width()) + "x" + std::to_string(ScreenForm->Img2->height()));
    ToolForm->ZoomSetzen(0, 0, 1.0f);
}
BENCHMARK(BM_ZoomViewRepaint)->Arg(2)->Arg(10)->Unit(benchmark::kMillisecond);

// One pointer step of the magnifier at width 21 (517 x 388), with its repaint request.
void BM_MagnifierStep(benchmark::State& state)
{
    startOn4kPicture();
    ToolForm->selectWidth(4);
    ToolForm->LupeBtnClick();
    int step = 0;
    for (auto _ : state) {
        ScreenForm->Img1MouseMove(0, 1900 + (step % 2 ? 15 : -15), 1000);
        ++step;
    }
    state.SetLabel("width 21 on 3840x2160");
}
BENCHMARK(BM_MagnifierStep)->Unit(benchmark::kMicrosecond);

} // namespace
