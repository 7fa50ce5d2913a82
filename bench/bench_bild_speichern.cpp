// Cost of saving a 4K screen picture, and how much of it is ours: BildSpeichern
// (temporary file, sync, rename, result) side by side with the least code that
// drives libpng or libjpeg with the same settings straight into the file; and
// the PNG encoder on 1, 2, 4 and all threads against that one-thread libpng.
#include "output/BildSpeichern.h"
#include "output/ImageWriters.h"
#include "output/ReplacingFile.h"

#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QTemporaryDir>

#include <algorithm>
#include <benchmark/benchmark.h>
#include <csetjmp>
#include <cstdio>
#include <jpeglib.h>
#include <png.h>
#include <thread>

namespace {

constexpr int pictureWidth = 3840;
constexpr int pictureHeight = 2160;

// A desktop: gradient wallpaper, overlapping windows with title bars, text,
// a coloured chart and some one-pixel strokes.
QImage desktopPicture()
{
    QImage picture(pictureWidth, pictureHeight, QImage::Format_RGB32);
    QPainter painter(&picture);
    QLinearGradient wallpaper(0, 0, pictureWidth, pictureHeight);
    wallpaper.setColorAt(0, QColor(20, 60, 120));
    wallpaper.setColorAt(1, QColor(200, 120, 60));
    painter.fillRect(picture.rect(), wallpaper);
    for (int window = 0; window < 6; ++window) {
        const QRect frame(120 + window * 560, 100 + window * 260, 1500, 1000);
        painter.fillRect(frame, QColor(246, 246, 246));
        QLinearGradient title(frame.topLeft(), frame.topRight());
        title.setColorAt(0, QColor(40, 70, 150));
        title.setColorAt(1, QColor(90, 140, 210));
        painter.fillRect(frame.x(), frame.y(), frame.width(), 36, title);
        painter.setPen(Qt::white);
        painter.drawText(
            frame.x() + 12, frame.y() + 24, QStringLiteral("Dokument %1 - Editor").arg(window + 1));
        painter.setPen(Qt::black);
        for (int line = 0; line < 40; ++line) {
            painter.drawText(frame.x() + 16, frame.y() + 70 + line * 22,
                QStringLiteral("%1  Lorem ipsum dolor sit amet, consectetur adipiscing elit 0123456789")
                    .arg(line + 1));
        }
        for (int bar = 0; bar < 8; ++bar) {
            painter.fillRect(frame.right() - 420 + bar * 48, frame.bottom() - 60 - bar * 50, 36,
                40 + bar * 50, QColor::fromHsv(bar * 40, 200, 220));
        }
    }
    painter.setPen(QColor(255, 0, 0));
    for (int stroke = 0; stroke < 20; ++stroke)
        painter.drawLine(200, 1900 + stroke * 10, 3600, 1950 - stroke * 30);
    return picture;
}

const QImage& benchPicture()
{
    static const QImage picture = desktopPicture();
    return picture;
}

// The whole reference PNG writer: level 5, RGB 8 bits, not interlaced.
bool writePngDirectly(const QImage& picture, const char* path)
{
    std::FILE* file = std::fopen(path, "wb");
    if (!file)
        return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // Set only after the last libpng call, but read after a longjmp: volatile.
    volatile bool written = false;
    if (!setjmp(png_jmpbuf(png))) {
        png_init_io(png, file);
        png_set_IHDR(png, info, png_uint_32(picture.width()), png_uint_32(picture.height()), 8,
            PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        png_set_compression_level(png, 5);
        png_write_info(png, info);
        png_set_bgr(png);
        png_set_filler(png, 0, PNG_FILLER_AFTER);
        for (int y = 0; y < picture.height(); ++y)
            png_write_row(png, picture.constScanLine(y));
        png_write_end(png, nullptr);
        written = true;
    }
    png_destroy_write_struct(&png, &info);
    return std::fclose(file) == 0 && written;
}

// The whole reference JPEG writer: baseline YCbCr, quality 99, full-resolution
// colour. libjpeg's standard error handler ends the process on an error.
bool writeJpegDirectly(const QImage& picture, const char* path)
{
    std::FILE* file = std::fopen(path, "wb");
    if (!file)
        return false;
    jpeg_compress_struct compressor {};
    jpeg_error_mgr errors {};
    compressor.err = jpeg_std_error(&errors);
    jpeg_create_compress(&compressor);
    jpeg_stdio_dest(&compressor, file);
    compressor.image_width = JDIMENSION(picture.width());
    compressor.image_height = JDIMENSION(picture.height());
    compressor.input_components = 4;
    compressor.in_color_space = JCS_EXT_BGRX;
    jpeg_set_defaults(&compressor);
    jpeg_set_quality(&compressor, 99, TRUE);
    for (int i = 0; i < compressor.num_components; ++i) {
        compressor.comp_info[i].h_samp_factor = 1;
        compressor.comp_info[i].v_samp_factor = 1;
    }
    jpeg_start_compress(&compressor, TRUE);
    while (compressor.next_scanline < compressor.image_height) {
        JSAMPROW row = const_cast<JSAMPROW>(picture.constScanLine(int(compressor.next_scanline)));
        jpeg_write_scanlines(&compressor, &row, 1);
    }
    jpeg_finish_compress(&compressor);
    jpeg_destroy_compress(&compressor);
    return std::fclose(file) == 0;
}

void report(benchmark::State& state, const QString& path)
{
    state.SetBytesProcessed(state.iterations() * benchPicture().sizeInBytes());
    state.counters["file_MB"] = double(QFileInfo(path).size()) / 1e6;
}

void BM_BildSpeichern(benchmark::State& state, const char* fileName)
{
    const QImage& picture = benchPicture();
    QTemporaryDir dir;
    const QString path = dir.filePath(QString::fromUtf8(fileName));
    for (auto _ : state) {
        if (!BildSpeichern(picture, path).succeeded()) {
            state.SkipWithError("BildSpeichern failed");
            return;
        }
    }
    report(state, path);
}

void BM_Direct(benchmark::State& state, bool (*write)(const QImage&, const char*), const char* fileName)
{
    const QImage& picture = benchPicture();
    QTemporaryDir dir;
    const QString path = dir.filePath(QString::fromUtf8(fileName));
    const QByteArray encoded = QFile::encodeName(path);
    for (auto _ : state) {
        if (!write(picture, encoded.constData())) {
            state.SkipWithError("direct writer failed");
            return;
        }
    }
    report(state, path);
}

// The PNG encoder alone, on state.range(0) threads, into a file that is
// written like BildSpeichern's but never synced nor committed, so that it
// compares with the libpng case below. Wall-clock time, as the threads share
// the work.
void BM_PngEncoder(benchmark::State& state)
{
    const QImage& picture = benchPicture();
    const unsigned threads = unsigned(state.range(0));
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("bild.png"));
    for (auto _ : state) {
        ReplacingFile file(path);
        if (!writePng(picture, file, threads).isEmpty() || file.hasFailed()) {
            state.SkipWithError("writePng failed");
            return;
        }
    }
    ReplacingFile file(path);
    if (!writePng(picture, file, threads).isEmpty() || !file.commit()) {
        state.SkipWithError("writePng failed");
        return;
    }
    report(state, path);
}

BENCHMARK_CAPTURE(BM_BildSpeichern, png_3840x2160, "bild.png")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PngEncoder)
    ->ArgName("threads")
    ->Arg(1)
    ->Arg(2)
    ->Arg(4)
    ->Arg(std::max(1u, std::thread::hardware_concurrency()))
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_Direct, libpng_3840x2160, writePngDirectly, "bild.png")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_BildSpeichern, jpg_3840x2160, "bild.jpg")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Direct, libjpeg_3840x2160, writeJpegDirectly, "bild.jpg")->Unit(benchmark::kMillisecond);

} // namespace
