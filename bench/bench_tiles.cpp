// Copy-on-write in tiles against the flat copies the pictures used to take:
// the copy of a 4K picture (each press copies the drawing picture), a pen
// stroke right after such a copy, and the resident memory of whole drawing
// passes on a 4K picture.
#include "app/Forms.h"
#include "app/ProcessMemory.h"
#include "drawing/ScreenCapture.h"
#include "gdi/Coverage.h"
#include "gdi/Pixels.h"
#include "gdi/Rasterize.h"
#include "palette/ToolForm.h"
#include "surface/ScreenForm.h"

#include <QImage>

#include <array>
#include <benchmark/benchmark.h>
#include <fstream>
#include <string>

namespace {

constexpr int kWidth = 3840;
constexpr int kHeight = 2160;

QImage screenImage()
{
    QImage picture(kWidth, kHeight, QImage::Format_RGB32);
    for (int y = 0; y < kHeight; ++y) {
        auto* row = reinterpret_cast<QRgb*>(picture.scanLine(y));
        for (int x = 0; x < kWidth; ++x)
            row[x] = qRgb(x & 0xFF, y & 0xFF, (x ^ y) & 0xFF);
    }
    return picture;
}

// The place of stroke i: wandering over the picture, away from its edges.
gdi::Point strokePlace(std::int64_t i)
{
    return { int(40 + (i * 373) % (kWidth - 120)), int(40 + (i * 233) % (kHeight - 120)) };
}

// One segment of a 13-pixel pen, about 20 pixels long: a step of a stroke.
constexpr int kPen = 13;

void BM_PictureCopy_Tiled(benchmark::State& state)
{
    const gdi::Bitmap picture = gdi::Bitmap::fromImage(screenImage());
    for (auto _ : state) {
        gdi::Bitmap copy = picture;
        benchmark::DoNotOptimize(copy);
    }
    state.SetLabel("3840x2160, tile table only");
}
BENCHMARK(BM_PictureCopy_Tiled)->Unit(benchmark::kMicrosecond);

void BM_PictureCopy_Flat(benchmark::State& state)
{
    const QImage picture = screenImage();
    for (auto _ : state) {
        QImage copy = picture.copy();
        benchmark::DoNotOptimize(copy.constBits());
    }
    state.SetLabel("3840x2160, all pixels");
}
BENCHMARK(BM_PictureCopy_Flat)->Unit(benchmark::kMicrosecond);

// The undo copy at a press and the first pen step after it: the step
// unshares the few tiles it touches.
void BM_StrokeAfterCopy_Tiled(benchmark::State& state)
{
    gdi::Bitmap picture = gdi::Bitmap::fromImage(screenImage());
    gdi::Canvas canvas(picture);
    canvas.setPen(0x00FFFF, kPen);
    canvas.setRasterOp(gdi::R2_MASKPEN);
    std::int64_t i = 0;
    for (auto _ : state) {
        const gdi::Bitmap undo = picture;
        const gdi::Point p = strokePlace(i++);
        canvas.MoveTo(p.x, p.y);
        canvas.LineTo(p.x + 16, p.y + 12);
        benchmark::DoNotOptimize(canvas.takeChangedRect());
    }
    state.SetLabel("3840x2160, copy + 13 px pen step");
}
BENCHMARK(BM_StrokeAfterCopy_Tiled)->Unit(benchmark::kMicrosecond);

// The same with the flat copy and the same covered pixels written straight
// into one flat image.
void BM_StrokeAfterCopy_Flat(benchmark::State& state)
{
    QImage picture = screenImage();
    const std::uint32_t value = gdi::toQRgb(0x00FFFF);
    std::int64_t i = 0;
    for (auto _ : state) {
        const QImage undo = picture.copy();
        const gdi::Point p = strokePlace(i++);
        const std::array<gdi::Point, 2> line { p, gdi::Point { p.x + 16, p.y + 12 } };
        gdi::detail::Coverage coverage({ 0, 0, kWidth, kHeight });
        gdi::detail::addPath(coverage, line, kPen, false);
        for (const gdi::detail::Span& span : coverage.spans()) {
            auto* row = reinterpret_cast<std::uint32_t*>(picture.scanLine(span.y));
            gdi::detail::applyRasterOp(gdi::R2_MASKPEN, row + span.x0, row + span.x1, value);
        }
        benchmark::DoNotOptimize(undo.constBits());
    }
    state.SetLabel("3840x2160, copy + 13 px pen step");
}
BENCHMARK(BM_StrokeAfterCopy_Flat)->Unit(benchmark::kMicrosecond);

double residentMegabytes()
{
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmRSS:", 0) == 0)
            return std::stod(line.substr(6)) * 1024 / 1e6;
    return 0;
}

// Whole drawing passes on a 4K screen as the palette runs them: Start, 50
// strokes of seven 13-pixel pen segments each, Fertig. The counters give the
// process's resident memory (MB) with the forms and the screen's picture
// before the first pass, and after the strokes and after Fertig in the last
// pass. Run it alone, so that other benchmarks' pictures do not count.
void BM_DrawingPassMemory(benchmark::State& state)
{
    returnLargeBlocksOnFree();
    if (!ToolForm)
        FormenErzeugen();
    const QImage screen = screenImage();
    setScreenReader([&screen] { return ScreenAnswer { screen, nullptr }; });
    ToolForm->ErsteAktivierung = false;
    ToolForm->selectWidth(3);
    ToolForm->selectColour(1);
    ToolForm->selectTool(1);
    const double before = residentMegabytes();
    double drawing = 0;
    double done = 0;
    std::int64_t stroke = 0;
    for (auto _ : state) {
        ToolForm->StartFertigBtnClick();
        for (int s = 0; s < 50; ++s, ++stroke) {
            gdi::Point p = strokePlace(stroke);
            ScreenForm->Img1MouseDown(TMouseButton::mbLeft, ssLeft, p.x, p.y);
            for (int step = 0; step < 7; ++step) {
                p = { p.x + 11, p.y + (step % 2 ? 9 : -4) };
                ScreenForm->Img1MouseMove(ssLeft, p.x, p.y);
            }
            ScreenForm->Img1MouseUp(TMouseButton::mbLeft, 0, p.x, p.y);
        }
        drawing = residentMegabytes();
        ToolForm->StartFertigBtnClick();
        done = residentMegabytes();
    }
    setScreenReader({});
    state.counters["rss_idle_MB"] = before;
    state.counters["rss_drawing_MB"] = drawing;
    state.counters["rss_after_Fertig_MB"] = done;
    state.SetLabel("3840x2160 offscreen, 50 strokes a pass");
}
BENCHMARK(BM_DrawingPassMemory)->Iterations(20)->Unit(benchmark::kMillisecond);

} // namespace
