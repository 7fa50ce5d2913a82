#include "app/ProgramTexts.h"
#include "gdi/Parallel.h"
#include "output/ImageWriters.h"
#include "output/PngRowFilter.h"
#include "output/ReplacingFile.h"

#include <QImage>

#include <algorithm>
#include <array>
#include <atomic>
#include <bit>
#include <cassert>
#include <cstdint>
#include <cstdio>
#include <new>
#include <png.h>
#include <span>
#include <system_error>
#include <thread>
#include <vector>
#include <zlib.h>

namespace {

constexpr int compressionLevel = 5;

// ---------------------------------------------------------------- libpng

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

// Writes the signature and the header chunks. An error leaves this and the
// next function by longjmp: no object with a destructor may live in them.
bool writeHeader(png_structp png, png_infop info, PngContext& context, const QImage& picture)
{
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_set_write_fn(png, &context, writeData, flushNothing);
    png_set_IHDR(png, info, png_uint_32(picture.width()), png_uint_32(picture.height()), 8,
        PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_compression_level(png, compressionLevel);
    png_write_info(png, info);
    return true;
}

// Lets libpng filter, compress and write the rows and the end of the file.
bool writeRowsWithLibpng(png_structp png, const QImage& picture)
{
    if (setjmp(png_jmpbuf(png)))
        return false;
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

// ---------------------------------------------------------------- stripes

// What libpng gives zlib when it filters: a 32 KiB window, zlib's default
// memory level and the strategy for filtered data.
constexpr int windowBits = 15;
constexpr std::size_t windowSize = std::size_t(1) << windowBits;
constexpr int memoryLevel = 8;
constexpr int strategy = Z_FILTERED;

// A stripe smaller than this costs more to hand to a thread than it saves.
// Two stripes per thread keep the threads busy to the end when some parts of
// the picture compress more slowly than others; more would cost more in the
// seams (some 20 bytes each) than they gain on a nearly empty screen.
constexpr std::size_t minimumStripeBytes = 64 * 1024;
constexpr unsigned stripesPerThread = 2;

// Rows [firstRow, endRow) deflated on their own as a part of the picture's
// stream, with the Adler-32 of their filtered bytes.
struct Stripe {
    int firstRow = 0;
    int endRow = 0;
    std::vector<std::uint8_t> deflated;
    uLong adler = 0;
    std::size_t filteredSize = 0;
};

// The stripes for `threads` threads; one stripe when the picture is too
// small to share.
std::vector<Stripe> planStripes(const QImage& picture, unsigned threads)
{
    const std::size_t rowSize = PngRowFilter::rowSize(picture.width());
    const std::size_t byRows = std::size_t(picture.height());
    const std::size_t bySize = std::max<std::size_t>(1, rowSize * byRows / minimumStripeBytes);
    const std::size_t wanted = threads < 2 ? 1 : std::size_t(threads) * stripesPerThread;
    const std::size_t count = std::min({ wanted, byRows, bySize });
    const int rowsPerStripe = int((byRows + count - 1) / count);
    std::vector<Stripe> stripes;
    for (int row = 0; row < picture.height(); row += rowsPerStripe)
        stripes.push_back({ row, std::min(row + rowsPerStripe, picture.height()), {}, 0, 0 });
    return stripes;
}

// A raw deflate stream with libpng's settings, collecting its output.
class Deflater {
public:
    explicit Deflater(std::size_t expectedSize)
        : m_out(std::max<std::size_t>(expectedSize, 4096))
    {
        m_ready = deflateInit2(&m_stream, compressionLevel, Z_DEFLATED, -windowBits, memoryLevel, strategy)
            == Z_OK;
    }
    ~Deflater()
    {
        if (m_ready)
            deflateEnd(&m_stream);
    }
    Deflater(const Deflater&) = delete;
    Deflater& operator=(const Deflater&) = delete;

    bool ready() const
    {
        return m_ready;
    }

    // What the stream before this part ended with, for matches across the
    // seam. Only before the first deflate().
    void setDictionary(std::span<const std::uint8_t> bytes)
    {
        deflateSetDictionary(&m_stream, bytes.data(), uInt(bytes.size()));
    }

    void deflate(std::span<const std::uint8_t> bytes, int flush)
    {
        m_stream.next_in = const_cast<Bytef*>(bytes.data());
        m_stream.avail_in = uInt(bytes.size());
        do {
            if (m_used == m_out.size())
                m_out.resize(2 * m_out.size());
            m_stream.next_out = m_out.data() + m_used;
            m_stream.avail_out = uInt(std::min<std::size_t>(m_out.size() - m_used, 1u << 30));
            const uInt space = m_stream.avail_out;
            [[maybe_unused]] const int result = ::deflate(&m_stream, flush);
            assert(result != Z_STREAM_ERROR);
            m_used += space - m_stream.avail_out;
        } while (m_stream.avail_in > 0 || m_stream.avail_out == 0);
    }

    // The output so far; the deflater is done with it.
    std::vector<std::uint8_t> take()
    {
        m_out.resize(m_used);
        return std::move(m_out);
    }

private:
    z_stream m_stream {};
    bool m_ready = false;
    std::vector<std::uint8_t> m_out;
    std::size_t m_used = 0;
};

// The last filtered bytes in front of `row`, as many as the window holds.
std::vector<std::uint8_t> dictionaryBefore(const QImage& picture, int row)
{
    const std::size_t rowSize = PngRowFilter::rowSize(picture.width());
    const int rows = int(std::min<std::size_t>(std::size_t(row), (windowSize + rowSize - 1) / rowSize));
    std::vector<std::uint8_t> bytes;
    PngRowFilter filter(picture, row - rows);
    for (int i = 0; i < rows; ++i) {
        const std::span<const std::uint8_t> filtered = filter.next();
        bytes.insert(bytes.end(), filtered.begin(), filtered.end());
    }
    if (bytes.size() > windowSize)
        bytes.erase(bytes.begin(), bytes.end() - std::ptrdiff_t(windowSize));
    return bytes;
}

// Filters and deflates one stripe. Every stripe but the last ends on a byte
// boundary with an empty stored block and no final block, so that the next
// one's blocks can follow it; the last one ends the stream.
bool deflateStripe(const QImage& picture, Stripe& stripe, bool last)
{
    stripe.filteredSize
        = PngRowFilter::rowSize(picture.width()) * std::size_t(stripe.endRow - stripe.firstRow);
    // Screens usually deflate to well under a quarter.
    Deflater deflater(stripe.filteredSize / 4);
    if (!deflater.ready())
        return false;
    if (stripe.firstRow > 0)
        deflater.setDictionary(dictionaryBefore(picture, stripe.firstRow));
    stripe.adler = adler32(0, nullptr, 0);
    PngRowFilter filter(picture, stripe.firstRow);
    for (int row = stripe.firstRow; row < stripe.endRow; ++row) {
        const std::span<const std::uint8_t> filtered = filter.next();
        stripe.adler = adler32(stripe.adler, filtered.data(), uInt(filtered.size()));
        deflater.deflate(filtered, row + 1 < stripe.endRow ? Z_NO_FLUSH : last ? Z_FINISH : Z_SYNC_FLUSH);
    }
    stripe.deflated = deflater.take();
    return true;
}

// Deflates all stripes on up to `threads` threads, this one included. Fewer
// threads than asked for (the system may refuse more) only take longer.
bool deflateStripes(const QImage& picture, std::vector<Stripe>& stripes, unsigned threads)
{
    std::atomic<std::size_t> next = 0;
    std::atomic<bool> failed = false;
    const auto work = [&] {
        try {
            for (std::size_t i = next++; i < stripes.size() && !failed; i = next++) {
                if (!deflateStripe(picture, stripes[i], i + 1 == stripes.size()))
                    failed = true;
            }
        } catch (const std::bad_alloc&) {
            failed = true;
        }
    };
    {
        std::vector<std::jthread> helpers;
        const std::size_t helperCount = std::min<std::size_t>(threads, stripes.size()) - 1;
        helpers.reserve(helperCount);
        try {
            while (helpers.size() < helperCount)
                helpers.emplace_back(work);
        } catch (const std::system_error&) {
            // The threads there are share the rest.
        }
        work();
    }
    return !failed;
}

// ---------------------------------------------------------------- chunks

void putBigEndian(std::uint32_t value, std::uint8_t* out)
{
    for (int i = 0; i < 4; ++i)
        out[i] = std::uint8_t(value >> (24 - 8 * i));
}

bool writeChunk(ReplacingFile& file, const char (&type)[5], std::span<const std::uint8_t> data)
{
    std::array<std::uint8_t, 8> head {};
    putBigEndian(std::uint32_t(data.size()), head.data());
    std::copy_n(type, 4, head.begin() + 4);
    uLong crc = crc32(0, head.data() + 4, 4);
    bool written = file.write(head.data(), head.size());
    // A chunk without data has no pointer to it, which neither crc32() nor
    // the file may be given.
    if (!data.empty()) {
        crc = crc32(crc, data.data(), uInt(data.size()));
        written = written && file.write(data.data(), data.size());
    }
    std::array<std::uint8_t, 4> tail {};
    putBigEndian(std::uint32_t(crc), tail.data());
    return written && file.write(tail.data(), tail.size());
}

// The image data cut into chunks of the size libpng writes.
class ImageDataChunks {
public:
    explicit ImageDataChunks(ReplacingFile& file)
        : m_file(file)
    {
    }

    bool append(std::span<const std::uint8_t> bytes)
    {
        while (!bytes.empty()) {
            const std::size_t taken = std::min(bytes.size(), m_buffer.size() - m_used);
            std::copy_n(bytes.begin(), taken, m_buffer.begin() + std::ptrdiff_t(m_used));
            m_used += taken;
            bytes = bytes.subspan(taken);
            if (m_used == m_buffer.size() && !flush())
                return false;
        }
        return true;
    }

    bool flush()
    {
        const bool written = m_used == 0 || writeChunk(m_file, "IDAT", { m_buffer.data(), m_used });
        m_used = 0;
        return written;
    }

private:
    ReplacingFile& m_file;
    std::array<std::uint8_t, PNG_ZBUF_SIZE> m_buffer {};
    std::size_t m_used = 0;
};

// The two bytes zlib puts in front of a stream with a 32 KiB window at
// levels 2 to 5: the method and window, then the level class 1 with the
// check bits that make the pair a multiple of 31.
constexpr std::array<std::uint8_t, 2> zlibHeader()
{
    unsigned header = ((Z_DEFLATED + ((windowBits - 8) << 4)) << 8) | (1u << 6);
    header += 31 - header % 31;
    return { std::uint8_t(header >> 8), std::uint8_t(header & 0xff) };
}
static_assert(compressionLevel >= 2 && compressionLevel <= 5, "the header's level class is 1");

// Joins the deflated stripes into one zlib stream: the header once, the
// stripes in order, and the Adler-32 of all filtered bytes.
bool writeImageData(ReplacingFile& file, const std::vector<Stripe>& stripes)
{
    ImageDataChunks chunks(file);
    if (!chunks.append(zlibHeader()))
        return false;
    uLong adler = adler32(0, nullptr, 0);
    for (const Stripe& stripe : stripes) {
        if (!chunks.append(stripe.deflated))
            return false;
        adler = adler32_combine(adler, stripe.adler, z_off_t(stripe.filteredSize));
    }
    std::array<std::uint8_t, 4> trailer {};
    putBigEndian(std::uint32_t(adler), trailer.data());
    return chunks.append(trailer) && chunks.flush() && writeChunk(file, "IEND", {});
}

// The rows and the end of the file, deflated in stripes on all threads.
bool writeRowsInStripes(
    std::vector<Stripe>& stripes, const QImage& picture, unsigned threads, PngContext& context)
{
    if (!deflateStripes(picture, stripes, threads)) {
        std::snprintf(context.message, sizeof context.message, "out of memory");
        return false;
    }
    return writeImageData(*context.file, stripes);
}

bool writeRows(png_structp png, PngContext& context, const QImage& picture, unsigned threads)
{
    std::vector<Stripe> stripes = planStripes(picture, threads);
    if (stripes.size() < 2)
        return writeRowsWithLibpng(png, picture);
    return writeRowsInStripes(stripes, picture, threads, context);
}

} // namespace

QString writePng(const QImage& picture, ReplacingFile& file, unsigned threads)
{
    PngContext context { &file, {} };
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &context, onError, onWarning);
    if (!png)
        return translated(Texts::PngNotCreated);
    png_infop info = png_create_info_struct(png);
    bool encoded = false;
    if (info)
        encoded = writeHeader(png, info, context, picture) && writeRows(png, context, picture, threads);
    else
        std::snprintf(context.message, sizeof context.message, "out of memory");
    png_destroy_write_struct(&png, &info);
    if (encoded)
        return {};
    return translated(Texts::PngFailed).arg(QString::fromUtf8(context.message));
}

QString writePng(const QImage& picture, ReplacingFile& file)
{
    return writePng(picture, file, gdi::usableProcessors());
}
