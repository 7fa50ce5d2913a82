#include "output/ImageWriters.h"
#include "output/ReplacingFile.h"

#include <QImage>

#include <bit>
#include <cstdio>
#include <png.h>

namespace {

// All that libpng's callbacks touch. libpng leaves them by longjmp, so this
// is plain data.
struct PngContext {
    ReplacingFile* file;
    char message[256];
};

[[noreturn]] void onError(png_structp png, png_const_charp message)
{
    auto* context = static_cast<PngContext*>(png_get_error_ptr(png));
    std::snprintf(context->message, sizeof context->message, "%s", message);
    png_longjmp(png, 1);
}

// Warnings do not stop the picture, and nothing is shown for them.
void onWarning(png_structp, png_const_charp)
{
}

void writeData(png_structp png, png_bytep data, std::size_t size)
{
    auto* context = static_cast<PngContext*>(png_get_io_ptr(png));
    if (!context->file->write(data, size))
        png_error(png, "write failed");
}

// The file is flushed and synced once, when it is complete.
void flushNothing(png_structp)
{
}

// An error leaves this function by longjmp: no object with a destructor may
// live in it.
bool encode(png_structp png, png_infop info, PngContext& context, const QImage& picture)
{
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_set_write_fn(png, &context, writeData, flushNothing);
    png_set_IHDR(png, info, png_uint_32(picture.width()), png_uint_32(picture.height()), 8,
        PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_compression_level(png, 5);
    png_write_info(png, info);
    // An RGB32 pixel is the 32-bit value 0xffRRGGBB in native byte order;
    // libpng reads it as four bytes and drops the unused one.
    if constexpr (std::endian::native == std::endian::little) {
        png_set_bgr(png);
        png_set_filler(png, 0, PNG_FILLER_AFTER);
    } else {
        png_set_filler(png, 0, PNG_FILLER_BEFORE);
    }
    for (int y = 0; y < picture.height(); ++y)
        png_write_row(png, picture.constScanLine(y));
    png_write_end(png, nullptr);
    return true;
}

} // namespace

QString writePng(const QImage& picture, ReplacingFile& file)
{
    PngContext context { &file, {} };
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &context, onError, onWarning);
    if (!png)
        return QStringLiteral("der PNG-Kodierer ließ sich nicht anlegen");
    png_infop info = png_create_info_struct(png);
    bool encoded = false;
    if (info)
        encoded = encode(png, info, context, picture);
    else
        std::snprintf(context.message, sizeof context.message, "out of memory");
    png_destroy_write_struct(&png, &info);
    if (encoded)
        return {};
    return QStringLiteral("die PNG-Kodierung ist fehlgeschlagen (%1)")
        .arg(QString::fromUtf8(context.message));
}
