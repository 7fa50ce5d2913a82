// One pointer move of the drawing tools, with the repaint request it makes,
// on pictures of two screen sizes: its work follows the changed area only.
#include "app/Forms.h"
#include "drawing/DrawingTables.h"
#include "palette/ToolForm.h"
#include "surface/ScreenForm.h"

#include <QImage>

#include <benchmark/benchmark.h>

namespace {

struct ToolCase {
    const char* name;
    int tool;
    bool held; // the left button is held during the moves
};

constexpr ToolCase tools[] = {
    { "pen", Tool::Pen, true },
    { "eraser", Tool::Eraser, true },
    { "line rubber band", Tool::Line, true },
    { "filled rectangle rubber band", Tool::FilledRectangle, true },
    { "stamp outline", Tool::CheckMark, false },
};

void BM_PointerMove(benchmark::State& state)
{
    const ToolCase& c = tools[state.range(0)];
    const int width = int(state.range(1));
    const int height = int(state.range(2));
    if (!ToolForm)
        FormenErzeugen();
    QImage picture(width, height, QImage::Format_RGB32);
    picture.fill(QColor(200, 210, 220));
    ToolForm->takeCapture(gdi::Bitmap::fromImage(picture));
    ToolForm->selectWidth(3);
    ToolForm->selectColour(2);
    ToolForm->selectTool(c.tool);
    const TShiftState shift = c.held ? TShiftState(ssLeft) : 0u;
    if (c.held)
        ScreenForm->Img1MouseDown(TMouseButton::mbLeft, ssLeft, 400, 300);
    int step = 0;
    for (auto _ : state) {
        // Back and forth over 40 pixels, as a hand moves the mouse.
        const int x = 500 + (step % 2 ? 20 : -20);
        const int y = 350 + (step % 2 ? 10 : -10);
        ScreenForm->Img1MouseMove(shift, x, y);
        ++step;
    }
    if (c.held)
        ScreenForm->Img1MouseUp(TMouseButton::mbLeft, 0, 500, 350);
    state.SetLabel(std::string(c.name) + " " + std::to_string(width) + "x" + std::to_string(height));
}

void sizes(benchmark::internal::Benchmark* bench)
{
    for (int tool = 0; tool < int(std::size(tools)); ++tool) {
        bench->Args({ tool, 1920, 1080 });
        bench->Args({ tool, 3840, 2160 });
    }
}
BENCHMARK(BM_PointerMove)->Apply(sizes)->Unit(benchmark::kMicrosecond);

} // namespace
