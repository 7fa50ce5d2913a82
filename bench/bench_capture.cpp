// Cost of freezing the screen: the pictures a Start sets up, with and without
// reading the screen itself.
#include "app/Forms.h"
#include "drawing/ScreenCapture.h"
#include "drawing/X11ScreenRead.h"
#include "palette/ToolForm.h"
#include "surface/ScreenForm.h"

#include <QGuiApplication>
#include <QPainter>
#include <QScreen>

#include <benchmark/benchmark.h>

namespace {

QImage desktopLikePicture(int width, int height)
{
    QImage picture(width, height, QImage::Format_RGB32);
    picture.fill(QColor(236, 236, 236));
    QPainter painter(&picture);
    for (int y = 40; y < height; y += 220) {
        for (int x = 40; x < width; x += 420) {
            painter.fillRect(x, y, 380, 180, Qt::white);
            painter.fillRect(x, y, 380, 24, QColor(60, 90, 160));
            for (int line = 0; line < 6; ++line)
                painter.drawText(
                    x + 8, y + 50 + line * 20, QStringLiteral("Lorem ipsum dolor sit amet 0123"));
        }
    }
    return picture;
}

void ensureForms()
{
    if (!ToolForm)
        FormenErzeugen();
}

// The four pictures from a picture already read; the first stroke on the
// drawing picture is where its pixels are really copied.
void BM_AufnahmeUebernehmen(benchmark::State& state)
{
    ensureForms();
    const gdi::Bitmap picture
        = gdi::Bitmap::fromImage(desktopLikePicture(int(state.range(0)), int(state.range(1))));
    const bool withFirstStroke = state.range(2) != 0;
    for (auto _ : state) {
        ToolForm->releasePictures();
        ToolForm->takeCapture(picture);
        if (withFirstStroke) {
            ScreenForm->pictureCanvas.MoveTo(10, 10);
            ScreenForm->pictureCanvas.LineTo(30, 12);
        }
        benchmark::DoNotOptimize(ScreenForm->Zeichenbitmap.pixel(10, 10));
    }
    state.SetLabel(withFirstStroke ? "with first stroke" : "pictures only");
}
BENCHMARK(BM_AufnahmeUebernehmen)
    ->Args({ 1920, 1080, 0 })
    ->Args({ 3840, 2160, 0 })
    ->Args({ 1920, 1080, 1 })
    ->Args({ 3840, 2160, 1 })
    ->Unit(benchmark::kMicrosecond);

// Reading the real primary screen and setting up the pictures; the screen's
// size is that of the display the benchmark runs on (bench/run_capture.sh
// runs it under Xvfb at 1920 x 1080 and 3840 x 2160).
void BM_BildschirmLesenUndUebernehmen(benchmark::State& state)
{
    ensureForms();
    setScreenReader({});
    const QSize size = primaryScreenSize();
    for (auto _ : state) {
        ToolForm->releasePictures();
        ToolForm->takeCapture(readScreen(nullptr).picture);
        benchmark::DoNotOptimize(ScreenForm->Zeichenbitmap.pixel(0, 0));
    }
    state.SetLabel(QStringLiteral("%1 x %2 %3")
                       .arg(size.width())
                       .arg(size.height())
                       .arg(QGuiApplication::platformName())
                       .toStdString());
}
BENCHMARK(BM_BildschirmLesenUndUebernehmen)->Unit(benchmark::kMillisecond);

// The X server's screen read into a picture's tiles alone, through shared
// memory (0) or the socket (1), with the picture let go before the next read
// as a pass lets go of its pictures; needs an X display (bench/run_capture.sh).
void BM_X11ScreenRead(benchmark::State& state)
{
    const auto wanted
        = state.range(0) == 0 ? X11ScreenRead::Transfer::SharedMemory : X11ScreenRead::Transfer::Socket;
    const QSize size = primaryScreenSize();
    X11ScreenRead reader(QByteArray(), wanted, size);
    if (!reader.usable() || size.isEmpty()) {
        state.SkipWithError("no X display");
        return;
    }
    for (auto _ : state) {
        const gdi::Bitmap picture = reader.read(QRect(QPoint(0, 0), size));
        benchmark::DoNotOptimize(picture.pixel(size.width() - 1, size.height() - 1));
    }
    state.SetLabel(
        QStringLiteral("%1 x %2 %3")
            .arg(size.width())
            .arg(size.height())
            .arg(reader.transfer() == X11ScreenRead::Transfer::SharedMemory ? "shared memory" : "socket")
            .toStdString());
}
BENCHMARK(BM_X11ScreenRead)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace
