// Cost of one pen step on the drawing picture: a wide-pen segment of about
// 20 pixels and the inverted pointer circle of radius 6, at full HD and at
// 4K. Work follows the touched area, so both sizes should cost the same.
#include "gdi/Canvas.h"

#include <benchmark/benchmark.h>

namespace {

// A picture with varied pixels, so that masking has something to work on.
gdi::Bitmap screenPicture(int width, int height)
{
    gdi::Bitmap bitmap(width, height);
    gdi::Canvas canvas(bitmap);
    canvas.setBrush(gdi::BrushStyle::Solid, 0xE0E0E0);
    canvas.setPen(0xE0E0E0, 1);
    canvas.Rectangle(0, 0, width, height);
    canvas.setPen(0x202020, 1);
    for (int y = 10; y < height; y += 14) {
        canvas.MoveTo(0, y);
        canvas.LineTo(width, y);
    }
    return bitmap;
}

// The place of step i: wandering over the picture, away from its edges.
gdi::Point stepPlace(std::int64_t i, int width, int height)
{
    return { int(40 + (i * 37) % (width - 80)), int(40 + (i * 23) % (height - 80)) };
}

void BM_WidePenSegment(benchmark::State& state)
{
    const int width = int(state.range(0));
    const int height = int(state.range(1));
    gdi::Bitmap bitmap = screenPicture(width, height);
    gdi::Canvas canvas(bitmap);
    canvas.setPen(0x00FFFF, 13);
    canvas.setRasterOp(gdi::R2_MASKPEN);
    std::int64_t i = 0;
    for (auto _ : state) {
        const gdi::Point p = stepPlace(i++, width, height);
        canvas.MoveTo(p.x, p.y);
        canvas.LineTo(p.x + 16, p.y + 12);
        benchmark::DoNotOptimize(canvas.takeChangedRect());
    }
}
BENCHMARK(BM_WidePenSegment)->Args({ 1920, 1080 })->Args({ 3840, 2160 });

void BM_InvertedPointerCircle(benchmark::State& state)
{
    const int width = int(state.range(0));
    const int height = int(state.range(1));
    gdi::Bitmap bitmap = screenPicture(width, height);
    gdi::Canvas canvas(bitmap);
    canvas.setPen(0, 1);
    canvas.setBrush(gdi::BrushStyle::Hollow);
    canvas.setRasterOp(gdi::R2_NOT);
    constexpr int r = 6;
    std::int64_t i = 0;
    for (auto _ : state) {
        const gdi::Point p = stepPlace(i++, width, height);
        canvas.Ellipse(p.x - r, p.y - r, p.x + r + 1, p.y + r + 1);
        benchmark::DoNotOptimize(canvas.takeChangedRect());
    }
}
BENCHMARK(BM_InvertedPointerCircle)->Args({ 1920, 1080 })->Args({ 3840, 2160 });

} // namespace
