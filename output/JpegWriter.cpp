#include "app/ProgramTexts.h"
#include "output/ImageWriters.h"
#include "output/ReplacingFile.h"

#include <QImage>

#include <bit>
#include <csetjmp>
#include <cstdio>
#include <jerror.h>
#include <jpeglib.h>
#include <memory>

namespace {

constexpr int quality = 99;

// An RGB32 pixel is the 32-bit value 0xffRRGGBB in native byte order.
constexpr J_COLOR_SPACE rgb32Layout
    = std::endian::native == std::endian::little ? JCS_EXT_BGRX : JCS_EXT_XRGB;

// All that libjpeg's callbacks touch. libjpeg leaves them by longjmp, so this
// is plain data.
struct JpegContext {
    jpeg_compress_struct compressor;
    jpeg_error_mgr errors;
    jpeg_destination_mgr destination;
    std::jmp_buf jump;
    ReplacingFile* file;
    char message[JMSG_LENGTH_MAX];
    JOCTET buffer[16 * 1024];
};

JpegContext& contextOf(j_common_ptr common)
{
    return *static_cast<JpegContext*>(common->client_data);
}

[[noreturn]] void onError(j_common_ptr common)
{
    JpegContext& context = contextOf(common);
    common->err->format_message(common, context.message);
    std::longjmp(context.jump, 1);
}

// Warnings do not stop the picture, and nothing is shown for them.
void onMessage(j_common_ptr)
{
}

void startBuffer(j_compress_ptr compressor)
{
    JpegContext& context = contextOf(reinterpret_cast<j_common_ptr>(compressor));
    context.destination.next_output_byte = context.buffer;
    context.destination.free_in_buffer = sizeof context.buffer;
}

void writeBuffer(j_compress_ptr compressor, std::size_t size)
{
    JpegContext& context = contextOf(reinterpret_cast<j_common_ptr>(compressor));
    if (!context.file->write(context.buffer, size))
        ERREXIT(compressor, JERR_FILE_WRITE);
}

boolean emptyBuffer(j_compress_ptr compressor)
{
    writeBuffer(compressor, sizeof(JpegContext::buffer));
    startBuffer(compressor);
    return TRUE;
}

void finishBuffer(j_compress_ptr compressor)
{
    const JpegContext& context = contextOf(reinterpret_cast<j_common_ptr>(compressor));
    writeBuffer(compressor, sizeof context.buffer - context.destination.free_in_buffer);
}

// An error leaves this function by longjmp: no object with a destructor may
// live in it.
bool encode(JpegContext& context, const QImage& picture)
{
    jpeg_compress_struct* compressor = &context.compressor;
    if (setjmp(context.jump))
        return false;
    jpeg_create_compress(compressor);
    compressor->dest = &context.destination;
    compressor->image_width = JDIMENSION(picture.width());
    compressor->image_height = JDIMENSION(picture.height());
    compressor->input_components = 4;
    compressor->in_color_space = rgb32Layout;
    jpeg_set_defaults(compressor);
    jpeg_set_quality(compressor, quality, TRUE);
    // Full-resolution colour: a screen picture is full of one-pixel coloured
    // lines and text that halved chroma would smear.
    for (int i = 0; i < compressor->num_components; ++i) {
        compressor->comp_info[i].h_samp_factor = 1;
        compressor->comp_info[i].v_samp_factor = 1;
    }
    jpeg_start_compress(compressor, TRUE);
    while (compressor->next_scanline < compressor->image_height) {
        // libjpeg only reads the rows it is handed, but takes them as mutable.
        JSAMPROW row = const_cast<JSAMPROW>(picture.constScanLine(int(compressor->next_scanline)));
        jpeg_write_scanlines(compressor, &row, 1);
    }
    jpeg_finish_compress(compressor);
    return true;
}

} // namespace

QString writeJpeg(const QImage& picture, ReplacingFile& file)
{
    // Kept off the stack: the output buffer alone is 16 KiB.
    const auto context = std::make_unique<JpegContext>();
    context->file = &file;
    context->compressor.err = jpeg_std_error(&context->errors);
    context->compressor.client_data = context.get();
    context->errors.error_exit = onError;
    context->errors.output_message = onMessage;
    context->destination.init_destination = startBuffer;
    context->destination.empty_output_buffer = emptyBuffer;
    context->destination.term_destination = finishBuffer;
    const bool encoded = encode(*context, picture);
    jpeg_destroy_compress(&context->compressor);
    if (encoded)
        return {};
    return translated(Texts::JpegFailed).arg(QString::fromUtf8(context->message));
}
