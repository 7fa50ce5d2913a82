// The PNG writer on several threads: whatever the thread count, libpng reads
// back the picture from one valid stream with libpng's own row filters; one
// thread, or a picture too small to share, gives libpng's file byte for byte.
#include "output/ImageWriters.h"
#include "output/PngRowFilter.h"
#include "output/ReplacingFile.h"

#include <QFile>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QTemporaryDir>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <gtest/gtest.h>
#include <ostream>
#include <png.h>
#include <random>
#include <span>
#include <string>
#include <vector>
#include <zlib.h>

namespace {

// ---------------------------------------------------------------- pictures

// Smooth runs in every channel, so rows favour different filters.
QImage patternPicture(int width, int height)
{
    QImage picture(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x)
            picture.setPixel(
                x, y, qRgb((x * 37 + y * 11) & 255, (x * 5 + y * 71 + 90) & 255, (x * y * 3 + 200) & 255));
    }
    return picture;
}

// A desktop: gradient wallpaper, windows with title bars, text and strokes.
QImage desktopPicture(int width, int height)
{
    QImage picture(width, height, QImage::Format_RGB32);
    QPainter painter(&picture);
    QLinearGradient wallpaper(0, 0, width, height);
    wallpaper.setColorAt(0, QColor(20, 60, 120));
    wallpaper.setColorAt(1, QColor(200, 120, 60));
    painter.fillRect(picture.rect(), wallpaper);
    for (int window = 0; window < 4; ++window) {
        const QRect frame(20 + window * width / 5, 20 + window * height / 6, width / 2, height / 2);
        painter.fillRect(frame, QColor(246, 246, 246));
        painter.fillRect(frame.x(), frame.y(), frame.width(), 24, QColor(40, 70, 150));
        painter.setPen(Qt::black);
        for (int line = 0; 40 + line * 18 < frame.height(); ++line)
            painter.drawText(frame.x() + 8, frame.y() + 40 + line * 18,
                QStringLiteral("%1 Lorem ipsum dolor sit amet 0123456789").arg(line));
    }
    painter.setPen(QColor(255, 0, 0));
    for (int stroke = 0; stroke < 10; ++stroke)
        painter.drawLine(0, height - 1 - stroke * 7, width - 1, stroke * 13);
    return picture;
}

// Every channel of every pixel at random: no filter is better everywhere.
QImage noisePicture(int width, int height)
{
    std::mt19937 random(12345);
    QImage picture(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x)
            picture.setPixel(x, y, random() | 0xff000000u);
    }
    return picture;
}

// ---------------------------------------------------------------- reading

std::uint32_t bigEndian32(const QByteArray& bytes, qsizetype at)
{
    std::uint32_t value = 0;
    for (int i = 0; i < 4; ++i)
        value = (value << 8) | std::uint8_t(bytes[at + i]);
    return value;
}

const QByteArray pngSignature("\x89PNG\r\n\x1a\n");

struct PngChunk {
    std::string type;
    QByteArray data;
    qsizetype at; // of its length field in the file
};

std::vector<PngChunk> pngChunks(const QByteArray& bytes)
{
    std::vector<PngChunk> chunks;
    if (!bytes.startsWith(pngSignature))
        return chunks;
    for (qsizetype at = pngSignature.size(); at + 12 <= bytes.size();) {
        const qsizetype length = bigEndian32(bytes, at);
        chunks.push_back({ bytes.mid(at + 4, 4).toStdString(), bytes.mid(at + 8, length), at });
        at += 12 + length;
    }
    return chunks;
}

// The file without its image data chunks: signature, header chunks, end.
QByteArray withoutImageData(const QByteArray& bytes)
{
    QByteArray rest = pngSignature;
    for (const PngChunk& chunk : pngChunks(bytes)) {
        if (chunk.type != "IDAT")
            rest += bytes.mid(chunk.at, 12 + chunk.data.size());
    }
    return rest;
}

std::size_t filteredSize(const QImage& picture)
{
    return std::size_t(picture.height()) * (1 + 3 * std::size_t(picture.width()));
}

// The data of all IDAT chunks inflated by zlib alone: the filtered rows, a
// type byte in front of each. Empty unless the data is exactly one complete
// zlib stream with the right Adler-32 and the picture's filtered size.
QByteArray inflatedImageData(const QByteArray& file, const QImage& picture)
{
    QByteArray deflated;
    for (const PngChunk& chunk : pngChunks(file)) {
        if (chunk.type == "IDAT")
            deflated += chunk.data;
    }
    // One byte more than expected, to see a stream that is too long.
    QByteArray inflated(qsizetype(filteredSize(picture)) + 1, '\0');
    uLongf inflatedSize = uLongf(inflated.size());
    uLong deflatedSize = uLong(deflated.size());
    const int result = uncompress2(reinterpret_cast<Bytef*>(inflated.data()), &inflatedSize,
        reinterpret_cast<const Bytef*>(deflated.constData()), &deflatedSize);
    if (result != Z_OK || inflatedSize != filteredSize(picture) || deflatedSize != uLong(deflated.size()))
        return {};
    inflated.resize(qsizetype(inflatedSize));
    return inflated;
}

// libpng's full reading interface with nothing let pass: a wrong chunk CRC,
// a wrong Adler-32 at the end of the image data, any warning is an error.
struct StrictDecoding {
    QImage picture;
    std::string problem;
};

struct StrictReader {
    const QByteArray* bytes;
    qsizetype at;
    char problem[256];
};

void readFromBytes(png_structp png, png_bytep out, std::size_t size)
{
    auto* reader = static_cast<StrictReader*>(png_get_io_ptr(png));
    if (reader->at + qsizetype(size) > reader->bytes->size())
        png_error(png, "read past the end of the file");
    std::copy_n(reader->bytes->constData() + reader->at, size, out);
    reader->at += qsizetype(size);
}

[[noreturn]] void strictError(png_structp png, png_const_charp message)
{
    auto* reader = static_cast<StrictReader*>(png_get_error_ptr(png));
    std::snprintf(reader->problem, sizeof reader->problem, "%s", message);
    png_longjmp(png, 1);
}

void warningIsError(png_structp png, png_const_charp message)
{
    strictError(png, message);
}

// Leaves by longjmp on an error: no object with a destructor may live here.
bool readStrictly(png_structp png, png_infop info, StrictReader& reader, std::vector<png_byte>& rgb)
{
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_set_read_fn(png, &reader, readFromBytes);
    png_set_benign_errors(png, 0);
    png_set_crc_action(png, PNG_CRC_ERROR_QUIT, PNG_CRC_ERROR_QUIT);
    png_read_info(png, info);
    if (png_get_color_type(png, info) != PNG_COLOR_TYPE_RGB || png_get_bit_depth(png, info) != 8
        || png_get_interlace_type(png, info) != PNG_INTERLACE_NONE)
        png_error(png, "not RGB with 8 bits per channel, not interlaced");
    const std::size_t rowSize = 3 * std::size_t(png_get_image_width(png, info));
    rgb.resize(rowSize * png_get_image_height(png, info));
    for (std::size_t at = 0; at < rgb.size(); at += rowSize)
        png_read_row(png, rgb.data() + at, nullptr);
    // The rest of the image data with its Adler-32, and the end chunk.
    png_read_end(png, nullptr);
    return true;
}

StrictDecoding decodeStrictly(const QByteArray& bytes)
{
    StrictReader reader { &bytes, 0, {} };
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &reader, strictError, warningIsError);
    png_infop info = png_create_info_struct(png);
    std::vector<png_byte> rgb;
    StrictDecoding decoding;
    if (readStrictly(png, info, reader, rgb)) {
        decoding.picture = QImage(
            int(png_get_image_width(png, info)), int(png_get_image_height(png, info)), QImage::Format_RGB32);
        const png_byte* source = rgb.data();
        for (int y = 0; y < decoding.picture.height(); ++y) {
            for (int x = 0; x < decoding.picture.width(); ++x, source += 3)
                decoding.picture.setPixel(x, y, qRgb(source[0], source[1], source[2]));
        }
    } else {
        decoding.problem = reader.problem;
    }
    png_destroy_read_struct(&png, &info, nullptr);
    return decoding;
}

// ---------------------------------------------------------------- libpng

void appendToBytes(png_structp png, png_bytep data, std::size_t size)
{
    static_cast<QByteArray*>(png_get_io_ptr(png))
        ->append(reinterpret_cast<const char*>(data), qsizetype(size));
}

// Leaves by longjmp on an error: no object with a destructor may live here.
bool encodeWithLibpng(
    png_structp png, png_infop info, const QImage& picture, std::vector<png_byte>& row, QByteArray& bytes)
{
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_set_write_fn(png, &bytes, appendToBytes, nullptr);
    png_set_IHDR(png, info, png_uint_32(picture.width()), png_uint_32(picture.height()), 8,
        PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_compression_level(png, 5);
    png_write_info(png, info);
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            const QRgb pixel = picture.pixel(x, y);
            row[3 * std::size_t(x)] = png_byte(qRed(pixel));
            row[3 * std::size_t(x) + 1] = png_byte(qGreen(pixel));
            row[3 * std::size_t(x) + 2] = png_byte(qBlue(pixel));
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    return true;
}

// What plain libpng writes at level 5 with everything else at its defaults:
// the file the writer made before it used threads.
QByteArray libpngFile(const QImage& picture)
{
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    std::vector<png_byte> row(3 * std::size_t(picture.width()));
    QByteArray bytes;
    const bool encoded = encodeWithLibpng(png, info, picture, row, bytes);
    png_destroy_write_struct(&png, &info);
    return encoded ? bytes : QByteArray();
}

// ---------------------------------------------------------------- fixture

// Row names for the test runner: letters and digits, the rest as "_".
std::string caseName(std::string name)
{
    for (char& c : name) {
        if (!std::isalnum(static_cast<unsigned char>(c)))
            c = '_';
    }
    return name;
}

class PngWriterTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
    }

    // The file the writer makes on `threads` threads.
    QByteArray written(const QImage& picture, unsigned threads)
    {
        const QString path = m_dir.filePath(QStringLiteral("bild.png"));
        {
            ReplacingFile file(path);
            const QString error = writePng(picture, file, threads);
            EXPECT_TRUE(error.isEmpty()) << error.toStdString();
            EXPECT_TRUE(file.commit()) << file.failureReason().toStdString();
        }
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    QTemporaryDir m_dir;
};

// ---------------------------------------------------------------- sizes

struct StripeCase {
    const char* name;
    QImage (*picture)(int width, int height);
    int width;
    int height;
    unsigned threads;
    bool shared; // false: one stripe, so libpng's own file
};

const StripeCase stripeCases[] = {
    { "1 x 1 on 8 threads", patternPicture, 1, 1, 8, false },
    { "7 x 5 on 4 threads", patternPicture, 7, 5, 4, false },
    { "one row of 30000 on 4 threads, rows are not split", patternPicture, 30000, 1, 4, false },
    { "one thread, 1021 x 769", desktopPicture, 1021, 769, 1, false },
    { "no thread count, 640 x 480", patternPicture, 640, 480, 0, false },
    { "odd width 301 x 257 on 4 threads", patternPicture, 301, 257, 4, true },
    { "odd width 301 x 257 of noise on 3 threads", noisePicture, 301, 257, 3, true },
    { "one column 1 x 40000 on 4 threads", patternPicture, 1, 40000, 4, true },
    { "two rows 30001 wide, one row per stripe", patternPicture, 30001, 2, 2, true },
    { "more threads than stripes, 256 x 256 on 64 threads", patternPicture, 256, 256, 64, true },
    { "two threads, 640 x 480 desktop", desktopPicture, 640, 480, 2, true },
    { "many stripes, 1021 x 769 desktop on 15 threads", desktopPicture, 1021, 769, 15, true },
    { "many stripes, 999 x 333 noise on 15 threads", noisePicture, 999, 333, 15, true },
};

void PrintTo(const StripeCase& row, std::ostream* out)
{
    *out << row.name;
}

class StripeTest : public PngWriterTest, public testing::WithParamInterface<StripeCase> { };

TEST_P(StripeTest, DecodesToThePictureThroughLibpngsFiltersInOneValidStream)
{
    const StripeCase& row = GetParam();
    const QImage picture = row.picture(row.width, row.height);
    const QByteArray libpng = libpngFile(picture);
    ASSERT_FALSE(libpng.isEmpty());

    const QByteArray bytes = written(picture, row.threads);

    const StrictDecoding decoded = decodeStrictly(bytes);
    ASSERT_EQ(decoded.problem, "");
    EXPECT_TRUE(decoded.picture == picture) << "decoded pixels differ";
    // The same filtered rows as libpng's, as one complete zlib stream.
    const QByteArray filtered = inflatedImageData(bytes, picture);
    ASSERT_FALSE(filtered.isEmpty()) << "not one valid zlib stream";
    EXPECT_TRUE(filtered == inflatedImageData(libpng, picture)) << "row filters differ from libpng's";
    EXPECT_EQ(withoutImageData(bytes), withoutImageData(libpng)) << "header or end chunks differ";
    if (row.shared) {
        EXPECT_NE(bytes, libpng) << "expected stripes joined into one stream";
    } else {
        EXPECT_EQ(bytes, libpng) << "expected libpng's file byte for byte";
    }
}

INSTANTIATE_TEST_SUITE_P(Sizes, StripeTest, testing::ValuesIn(stripeCases),
    [](const testing::TestParamInfo<StripeCase>& info) { return caseName(info.param.name); });

// ---------------------------------------------------------------- filters

struct FilterCase {
    const char* name;
    QImage (*picture)(int width, int height);
    int width;
    int height;
};

const FilterCase filterCases[] = {
    { "1 x 1: no filter", noisePicture, 1, 1 },
    { "one row: none or sub", noisePicture, 9, 1 },
    { "one column: none or up", noisePicture, 1, 9 },
    { "odd size of noise", noisePicture, 31, 17 },
    { "smooth pattern", patternPicture, 40, 30 },
    { "desktop", desktopPicture, 200, 150 },
    { "row longer than the filter's blocks", patternPicture, 700, 3 },
};

void PrintTo(const FilterCase& row, std::ostream* out)
{
    *out << row.name;
}

class FilterTest : public testing::TestWithParam<FilterCase> { };

// Each row gets the filter libpng chooses for it, whichever row the
// filtering starts from.
TEST_P(FilterTest, RowsAreLibpngsFromAnyFirstRow)
{
    const QImage picture = GetParam().picture(GetParam().width, GetParam().height);
    const QByteArray libpng = inflatedImageData(libpngFile(picture), picture);
    ASSERT_FALSE(libpng.isEmpty());
    const qsizetype rowSize = qsizetype(PngRowFilter::rowSize(picture.width()));
    ASSERT_EQ(libpng.size(), rowSize * picture.height());

    for (int firstRow = 0; firstRow < picture.height(); ++firstRow) {
        PngRowFilter filter(picture, firstRow);
        QByteArray rows;
        for (int row = firstRow; row < picture.height(); ++row) {
            const std::span<const std::uint8_t> filtered = filter.next();
            rows.append(reinterpret_cast<const char*>(filtered.data()), qsizetype(filtered.size()));
        }
        EXPECT_TRUE(rows == libpng.mid(firstRow * rowSize)) << "from row " << firstRow;
    }
}

INSTANTIATE_TEST_SUITE_P(Pictures, FilterTest, testing::ValuesIn(filterCases),
    [](const testing::TestParamInfo<FilterCase>& info) { return caseName(info.param.name); });

// ---------------------------------------------------------------- stream

// The image data is cut as libpng cuts it, and its stream starts with the
// header zlib writes for libpng: a 32 KiB window and the class of level 5.
TEST_F(PngWriterTest, ImageDataChunksAndStreamHeaderAreLibpngs)
{
    const QImage picture = desktopPicture(800, 600);

    const QByteArray bytes = written(picture, 8);

    std::vector<qsizetype> sizes;
    for (const PngChunk& chunk : pngChunks(bytes)) {
        if (chunk.type == "IDAT")
            sizes.push_back(chunk.data.size());
    }
    ASSERT_GE(sizes.size(), 2u);
    for (std::size_t i = 0; i + 1 < sizes.size(); ++i)
        EXPECT_EQ(sizes[i], PNG_ZBUF_SIZE) << "chunk " << i;
    EXPECT_GT(sizes.back(), 0);
    EXPECT_LE(sizes.back(), PNG_ZBUF_SIZE);
    const QByteArray libpng = libpngFile(picture);
    const auto firstImageData = [](const QByteArray& file) {
        for (const PngChunk& chunk : pngChunks(file)) {
            if (chunk.type == "IDAT")
                return chunk.data.left(2);
        }
        return QByteArray();
    };
    EXPECT_EQ(firstImageData(bytes), QByteArray("\x78\x5e"));
    EXPECT_EQ(firstImageData(bytes), firstImageData(libpng));
}

// The strict reading above really checks: a stream whose Adler-32 or whose
// chunk CRC is wrong is refused.
TEST_F(PngWriterTest, ADamagedChecksumIsRefused)
{
    const QImage picture = patternPicture(301, 257);
    const QByteArray bytes = written(picture, 4);
    const std::vector<PngChunk> chunks = pngChunks(bytes);
    ASSERT_EQ(decodeStrictly(bytes).problem, "");

    // The Adler-32 ends the last image data chunk; its CRC is made right
    // again, so only the stream's own check can see the change.
    const auto last = std::find_if(
        chunks.rbegin(), chunks.rend(), [](const PngChunk& chunk) { return chunk.type == "IDAT"; });
    ASSERT_NE(last, chunks.rend());
    QByteArray wrongAdler = bytes;
    const qsizetype dataEnd = last->at + 8 + last->data.size();
    wrongAdler[dataEnd - 1] = char(wrongAdler[dataEnd - 1] ^ 0x01);
    const QByteArray typeAndData = wrongAdler.mid(last->at + 4, 4 + last->data.size());
    const uLong crc
        = crc32(0, reinterpret_cast<const Bytef*>(typeAndData.constData()), uInt(typeAndData.size()));
    for (int i = 0; i < 4; ++i)
        wrongAdler[dataEnd + i] = char(crc >> (24 - 8 * i));
    EXPECT_NE(decodeStrictly(wrongAdler).problem, "");
    EXPECT_TRUE(inflatedImageData(wrongAdler, picture).isEmpty());

    QByteArray wrongCrc = bytes;
    const PngChunk& first = *std::find_if(
        chunks.begin(), chunks.end(), [](const PngChunk& chunk) { return chunk.type == "IDAT"; });
    const qsizetype crcAt = first.at + 8 + first.data.size();
    wrongCrc[crcAt] = char(wrongCrc[crcAt] ^ 0x80);
    EXPECT_NE(decodeStrictly(wrongCrc).problem, "");
}

// Cutting the rows into stripes costs little: each stripe starts with the
// window the one before it ended with.
TEST_F(PngWriterTest, AScreenInStripesIsWithinTwoPercentOfOneThread)
{
    const QImage picture = desktopPicture(1920, 1080);

    const qsizetype oneThread = written(picture, 1).size();
    const qsizetype manyThreads = written(picture, 16).size();

    EXPECT_LE(double(std::abs(manyThreads - oneThread)), 0.02 * double(oneThread))
        << oneThread << " bytes on one thread, " << manyThreads << " on 16";
}

} // namespace
