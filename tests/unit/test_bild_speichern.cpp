// Saving pictures: which names are accepted, each format decoded again with
// its header fields, and that a failed save leaves everything as it was.
#include "output/BildSpeichern.h"
#include "test_file_failure_support.h"
#include "test_save_child_support.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QTemporaryDir>

#include <algorithm>
#include <array>
#include <cctype>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/capability.h>
#include <map>
#include <optional>
#include <png.h>
#include <string>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>
#include <vector>

using filefailure::FileSizeLimit;
using filefailure::ModesEnforced;
using filefailure::Snapshot;
using filefailure::snapshot;

namespace {

// ---------------------------------------------------------------- pictures

// Every pixel differs from its neighbours in every channel, so a swapped
// channel, a shifted row or a lost pixel shows.
QImage patternPicture(int width, int height)
{
    QImage picture(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        // The mask wraps each sum into one byte: at x = 7, y = 1 red is 7 * 37 + 11 = 270, which
        // becomes 14.
        for (int x = 0; x < width; ++x)
            picture.setPixel(
                x, y, qRgb((x * 37 + y * 11) & 255, (x * 5 + y * 71 + 90) & 255, (x * y * 3 + 200) & 255));
    }
    return picture;
}

// What a saved screen holds: a gradient desktop, a window with a title bar
// and text, and one-pixel coloured strokes.
QImage screenPicture(int width, int height)
{
    QImage picture(width, height, QImage::Format_RGB32);
    QPainter painter(&picture);
    QLinearGradient gradient(0, 0, width, height);
    gradient.setColorAt(0, QColor(30, 80, 160));
    gradient.setColorAt(1, QColor(220, 140, 40));
    painter.fillRect(picture.rect(), gradient);
    // The window keeps a margin of 8 pixels on every side, so a 40 by 30 picture gets a white area
    // of 24 by 14.
    painter.fillRect(8, 8, width - 16, height - 16, Qt::white);
    painter.fillRect(8, 8, width - 16, 12, QColor(60, 90, 160));
    painter.setPen(Qt::black);
    painter.drawText(12, 34, QStringLiteral("Datei 0123 Wg"));
    painter.setPen(QColor(255, 0, 0));
    // Drawing beyond the picture is clipped: at 40 by 30 this line at y = 40 is lost, at 97 by 61
    // it is there.
    painter.drawLine(12, 40, width - 12, 40);
    painter.setPen(QColor(0, 160, 0));
    painter.drawLine(12, 44, width - 12, height - 12);
    return picture;
}

// The largest difference of one channel of one pixel; 256 when the sizes differ.
int maxChannelDifference(const QImage& a, const QImage& b)
{
    // Real differences end at 255, so 256 fails the exact checks and the JPEG tolerance alike. A
    // picture that could not be decoded is null, and it fails here too when compared with a real
    // one.
    if (a.size() != b.size())
        return 256;
    // Two empty pictures have equal sizes and give 0, so at least one side must be known to hold
    // pixels.
    int largest = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            // pixel() gives the colour as ARGB whatever the format of the picture, so pictures of
            // different formats can be compared. Alpha is not looked at.
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            largest = std::max({ largest, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                std::abs(qBlue(p) - qBlue(q)) });
        }
    }
    return largest;
}

// ---------------------------------------------------------------- files

QByteArray fileBytes(const QString& path)
{
    // A file that cannot be opened gives the same empty array as an empty file. Callers that
    // compare two results have to rule out that both are empty.
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// ASSERT_* needs a void function and only returns from this one. A caller that must not go on
// after a failed write wraps the call in ASSERT_NO_FATAL_FAILURE. Whatever the file held before is
// cut off.
void writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

// Links are followed, so the mode is that of the file at their end. The mask drops the file type
// and keeps the permission bits: 0100644 becomes 0644. A missing file gives 0.
mode_t permissionsOf(const QString& path)
{
    struct stat status { };
    return ::stat(QFile::encodeName(path).constData(), &status) == 0 ? (status.st_mode & 07777) : 0;
}

// The caller makes sure that four bytes are there from the given place on. The bytes 00 00 02 80
// give 640.
std::uint32_t bigEndian32(const QByteArray& bytes, qsizetype at)
{
    std::uint32_t value = 0;
    // The cast to an unsigned byte matters where char is signed: 0x80 would otherwise widen to a
    // negative number and set all the higher bits.
    for (int i = 0; i < 4; ++i)
        value = (value << 8) | std::uint8_t(bytes[at + i]);
    return value;
}

// Takes sizes of 1 to 4 bytes and starts with the last byte, the most significant one. The two
// bytes 18 00 give 24.
std::uint32_t littleEndian(const QByteArray& bytes, qsizetype at, int size)
{
    std::uint32_t value = 0;
    for (int i = size - 1; i >= 0; --i)
        value = (value << 8) | std::uint8_t(bytes[at + i]);
    return value;
}

// ---------------------------------------------------------------- PNG

struct PngStructure {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    // No byte read from a file can be -1, so a header that was never found fails the comparisons
    // instead of passing by chance.
    int bitDepth = -1;
    int colourType = -1;
    int interlace = -1;
    // The FLEVEL bits zlib puts into the stream's header: 1 for levels 2 to 5,
    // 2 for the default 6.
    int zlibLevelFlag = -1;
    // The chunk types in the order of the file; an IDAT that comes several times is listed as
    // often.
    std::vector<std::string> chunks;
};

// Walks from chunk to chunk by their lengths and notes the header fields on the way. Without the
// PNG signature the defaults come back. The checksums are skipped here; reading the pixels is left
// to decodePng.
PngStructure pngStructure(const QByteArray& bytes)
{
    PngStructure png;
    if (!bytes.startsWith("\x89PNG\r\n\x1a\n"))
        return png;
    // The signature takes 8 bytes. A chunk has at least 12: length, type and checksum of 4 bytes
    // each. With fewer left the walk ends, so a cut-off file shows by its missing IEND.
    for (qsizetype at = 8; at + 12 <= bytes.size();) {
        const qsizetype length = bigEndian32(bytes, at);
        const std::string type = bytes.mid(at + 4, 4).toStdString();
        const qsizetype data = at + 8;
        if (type == "IHDR") {
            // Layout of the IHDR data: width at 0, height at 4, bit depth at 8, colour type at 9,
            // interlacing at 12.
            png.width = bigEndian32(bytes, data);
            png.height = bigEndian32(bytes, data + 4);
            png.bitDepth = std::uint8_t(bytes[data + 8]);
            png.colourType = std::uint8_t(bytes[data + 9]);
            png.interlace = std::uint8_t(bytes[data + 12]);
        }
        // The zlib stream runs on through all IDAT chunks, so only the first one holds its header.
        // The level is in the top two bits of the second byte: 0x5e gives 1, 0x9c gives 2.
        if (type == "IDAT" && png.zlibLevelFlag < 0)
            png.zlibLevelFlag = std::uint8_t(bytes[data + 1]) >> 6;
        png.chunks.push_back(type);
        // The length counts the data alone, so the 4 bytes of the checksum are added. IHDR at 8
        // has its data at 16 and a length of 13, which puts the next chunk at 33.
        at = data + length + 4;
    }
    return png;
}

// Decoded by libpng itself, through its simplified reading interface.
QImage decodePng(const QByteArray& bytes)
{
    // libpng wants the structure zeroed and its version set before the first call.
    png_image image {};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, bytes.constData(), std::size_t(bytes.size())))
        return {};
    // The format is chosen after the header has been read, which fills in the structure, and
    // before the buffer is sized, because PNG_IMAGE_SIZE depends on it: 3 bytes a pixel here.
    image.format = PNG_FORMAT_RGB;
    std::vector<png_byte> rgb(PNG_IMAGE_SIZE(image));
    // A row stride of 0 means rows without gaps, which the copying loop below relies on when it
    // moves on by 3 bytes a pixel and never skips any.
    if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr))
        return {};
    QImage picture(int(image.width), int(image.height), QImage::Format_RGB32);
    const png_byte* source = rgb.data();
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x, source += 3)
            picture.setPixel(x, y, qRgb(source[0], source[1], source[2]));
    }
    return picture;
}

// ---------------------------------------------------------------- JPEG

struct JpegSegment {
    // The second byte of the marker, without the 0xff in front: 0xdb for a quantisation table.
    int marker;
    // The contents without the two length bytes, so offsets into it start at the segment's first
    // field.
    QByteArray payload;
};

// The marker segments in front of the compressed data.
std::vector<JpegSegment> jpegSegments(const QByteArray& bytes)
{
    std::vector<JpegSegment> segments;
    if (!bytes.startsWith("\xff\xd8"))
        return segments;
    // The two bytes of the start marker carry no length and are passed over. The walk ends where
    // no 0xff stands or fewer than four bytes are left for marker and length.
    for (qsizetype at = 2; at + 4 <= bytes.size() && std::uint8_t(bytes[at]) == 0xff;) {
        const int marker = std::uint8_t(bytes[at + 1]);
        // The length is big-endian and counts its own two bytes, but not the marker. A segment at
        // 2 with length 16 has 14 bytes of payload from 6 on, and the next one starts at 20.
        const qsizetype length = (std::uint8_t(bytes[at + 2]) << 8) | std::uint8_t(bytes[at + 3]);
        segments.push_back({ marker, bytes.mid(at + 4, length - 2) });
        // Compressed data follows the start-of-scan segment and has no lengths to walk by. The
        // segment itself is still in the list.
        if (marker == 0xda)
            break;
        at += 2 + length;
    }
    return segments;
}

// The pointers lead into the given vector, so it has to outlive the result and must not change
// meanwhile; a temporary must not be passed. The order of the file is kept.
std::vector<const JpegSegment*> segmentsWith(const std::vector<JpegSegment>& segments, int marker)
{
    std::vector<const JpegSegment*> found;
    for (const JpegSegment& segment : segments) {
        if (segment.marker == marker)
            found.push_back(&segment);
    }
    return found;
}

using QuantTable = std::array<int, 64>;

// The example tables of the JPEG standard (ITU-T T.81 Annex K.1), row by row,
// which libjpeg scales by the quality.
// clang-format off
constexpr QuantTable luminanceTable = {
     16,  11,  10,  16,  24,  40,  51,  61,
     12,  12,  14,  19,  26,  58,  60,  55,
     14,  13,  16,  24,  40,  57,  69,  56,
     14,  17,  22,  29,  51,  87,  80,  62,
     18,  22,  37,  56,  68, 109, 103,  77,
     24,  35,  55,  64,  81, 104, 113,  92,
     49,  64,  78,  87, 103, 121, 120, 101,
     72,  92,  95,  98, 112, 100, 103,  99,
};
// The two colour components share this table, which the frame header names as table 1; brightness
// uses table 0.
constexpr QuantTable chrominanceTable = {
     17,  18,  24,  47,  99,  99,  99,  99,
     18,  21,  26,  66,  99,  99,  99,  99,
     24,  26,  56,  99,  99,  99,  99,  99,
     47,  66,  99,  99,  99,  99,  99,  99,
     99,  99,  99,  99,  99,  99,  99,  99,
     99,  99,  99,  99,  99,  99,  99,  99,
     99,  99,  99,  99,  99,  99,  99,  99,
     99,  99,  99,  99,  99,  99,  99,  99,
};
// clang-format on

// The table as a DQT segment stores it for the given quality: scaled the way
// libjpeg scales (50 to 99 give 200 - 2 q percent), kept within 1 to 255 for
// baseline, and in zigzag order.
QuantTable scaledInZigzagOrder(const QuantTable& table, int quality)
{
    // Quality has to be at least 1, as 0 would divide by zero. 25 gives 200 percent, 99 gives 2
    // percent and 100 gives 0.
    const int scale = quality < 50 ? 5000 / quality : 200 - 2 * quality;
    QuantTable zigzag {};
    int index = 0;
    // An 8 by 8 block has 15 diagonals, and on each of them row and column add up to the
    // diagonal's number.
    for (int diagonal = 0; diagonal < 15; ++diagonal) {
        // The first and last row keep both row and column within 0 to 7. Diagonal 9 has the rows 2
        // to 7, and so the columns 7 to 2.
        const int first = std::max(0, diagonal - 7);
        const int last = std::min(diagonal, 7);
        for (int step = 0; step <= last - first; ++step) {
            // Even diagonals run upwards (row falling), odd ones downwards.
            const int row = diagonal % 2 == 0 ? last - step : first + step;
            // Diagonal 1 gives (0,1) and (1,0) as row and column, diagonal 2 gives (2,0), (1,1)
            // and (0,2), which is the zigzag path.
            const int column = diagonal - row;
            // Adding 50 before dividing by 100 rounds to the nearest number: at 2 percent an entry
            // of 120 gives 290 / 100, which is 2. The index runs on across the diagonals and fills
            // all 64 places.
            zigzag[std::size_t(index++)]
                = std::clamp((table[std::size_t(row * 8 + column)] * scale + 50) / 100, 1, 255);
        }
    }
    return zigzag;
}

// The tables of all DQT segments by their number; all must be of 8-bit precision.
std::map<int, QuantTable> quantTables(const std::vector<JpegSegment>& segments)
{
    std::map<int, QuantTable> tables;
    for (const JpegSegment* segment : segmentsWith(segments, 0xdb)) {
        // One segment may hold several tables, each of 65 bytes: a byte for precision and number,
        // then 64 entries of one byte.
        for (qsizetype at = 0; at + 65 <= segment->payload.size(); at += 65) {
            const int precisionAndNumber = std::uint8_t(segment->payload[at]);
            // A table with 16-bit entries would be longer than the step of this loop, so what is
            // read after one means nothing; the failure reported here explains it.
            EXPECT_EQ(precisionAndNumber >> 4, 0) << "16-bit quantisation table";
            // The lower four bits are the number: 0x01 is the 8-bit table 1. A second table of the
            // same number replaces the first, as it does for a decoder.
            QuantTable& table = tables[precisionAndNumber & 15];
            for (int i = 0; i < 64; ++i)
                table[std::size_t(i)] = std::uint8_t(segment->payload[at + 1 + i]);
        }
    }
    return tables;
}

// ---------------------------------------------------------------- privileges

class UmaskSet {
public:
    // umask() returns the mask it replaces, which is kept for the destructor. The mask belongs to
    // the whole process, so the object should live only as long as the save it is meant for.
    explicit UmaskSet(mode_t mask)
        : m_saved(::umask(mask))
    {
    }
    // Runs as well when an ASSERT leaves the test early, so the tests after it do not inherit the
    // mask.
    ~UmaskSet()
    {
        ::umask(m_saved);
    }
    // A copy would put the old mask back a second time, perhaps in the middle of another save.
    UmaskSet(const UmaskSet&) = delete;
    UmaskSet& operator=(const UmaskSet&) = delete;

private:
    mode_t m_saved;
};

// Row names for the test runner: letters and digits, the rest as "_".
template <typename Case> std::string caseName(const testing::TestParamInfo<Case>& info)
{
    // GoogleTest takes only such names, and they must differ within a suite, so two rows may not
    // differ in punctuation alone. "one pixel, 1 padding byte" becomes
    // "one_pixel__1_padding_byte".
    std::string name = info.param.name;
    for (char& c : name) {
        // isalnum() is undefined for negative values, which a signed char gives for bytes above
        // 127.
        if (!std::isalnum(static_cast<unsigned char>(c)))
            c = '_';
    }
    return name;
}

// ---------------------------------------------------------------- fixture

class SaveTest : public testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp keeps the test body from running, so no test works without its
        // folder.
        ASSERT_TRUE(m_dir.isValid());
    }

    // Only puts the name below the test folder; nothing is created.
    QString path(const QString& name) const
    {
        return m_dir.filePath(name);
    }

    // Whatever happens, the pointer is back to normal afterwards.
    static SaveResult save(const QImage& picture, const QString& fileName)
    {
        // The tests in this process save through here, so each of these saves is checked for its
        // pointer too. The saves in a child process do not pass this check.
        const SaveResult result = BildSpeichern(picture, fileName);
        EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr) << "hourglass left on";
        return result;
    }

    // GoogleTest makes a new fixture for each test, so each one starts with an empty folder. It is
    // removed with its contents when the fixture goes.
    QTemporaryDir m_dir;
};

// These bytes are no picture, so a target that still holds them cannot be taken for a saved one.
const QByteArray previousContents("the file as it was before the save\n");

// ---------------------------------------------------------------- names

struct NameCase {
    const char* name;
    const char* fileName;
    // nullopt means that the name must be refused.
    std::optional<ImageFileFormat> format;
};

// The rows pin down three rules: only what follows the last dot of the file name counts, capitals
// make no difference, and nothing is trimmed, so "png " with its blank is refused.
const NameCase nameCases[] = {
    { "png", "bild.png", ImageFileFormat::Png },
    { "PNG in capitals", "bild.PNG", ImageFileFormat::Png },
    { "Jpg mixed case", "bild.Jpg", ImageFileFormat::Jpeg },
    { "jpg", "/tmp/bild.jpg", ImageFileFormat::Jpeg },
    { "jpeg refused", "bild.jpeg", std::nullopt },
    { "bmp", "bild.bmp", ImageFileFormat::Bmp },
    { "BMP in capitals", "bild.BMP", ImageFileFormat::Bmp },
    { "no extension", "bild", std::nullopt },
    { "gif refused", "bild.gif", std::nullopt },
    { "ending in a dot", "bild.", std::nullopt },
    { "last extension counts", "archiv.png.txt", std::nullopt },
    { "last extension counts the other way", "archiv.txt.png", ImageFileFormat::Png },
    { "dot only in the folder", "/tmp/ordner.png/bild", std::nullopt },
    { "name that is only an extension", "/tmp/.bmp", ImageFileFormat::Bmp },
    { "trailing space", "bild.png ", std::nullopt },
};

class NameTest : public testing::TestWithParam<NameCase> { };

TEST_P(NameTest, ExtensionNamesTheFormat)
{
    // Both sides are optional, so a refused name has to give nullopt and not some default format.
    EXPECT_EQ(imageFileFormat(QString::fromUtf8(GetParam().fileName)), GetParam().format);
}

INSTANTIATE_TEST_SUITE_P(Extensions, NameTest, testing::ValuesIn(nameCases), caseName<NameCase>);

struct RefusedCase {
    const char* name;
    const char* fileName;
};

const RefusedCase refusedCases[] = {
    { "jpeg", "bild.jpeg" },
    { "no extension", "bild" },
    { "gif", "bild.gif" },
    { "ending in a dot", "bild." },
    { "png before the last extension", "archiv.png.txt" },
};

// SaveTest already derives from testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base. The other suites with files and parameters are
// built the same way.
class RefusedNameTest : public SaveTest, public testing::WithParamInterface<RefusedCase> { };

TEST_P(RefusedNameTest, TellsTheUserAndWritesNothing)
{
    const QString target = path(QString::fromUtf8(GetParam().fileName));
    // An old file already has the refused name, so the comparison at the end also shows a save
    // that empties or deletes its target before it looks at the extension.
    writeBytes(target, previousContents);
    const Snapshot before = snapshot(m_dir.path());

    const SaveResult result = save(patternPicture(4, 3), target);

    EXPECT_FALSE(result.succeeded());
    EXPECT_EQ(
        result.message, QStringLiteral("Speichern fehlgeschlagen wegen ungültiger Dateinamenserweiterung."));
    // The literal above fixes the wording the user reads; this line ties the shared function to
    // the same text.
    EXPECT_EQ(result.message, invalidExtensionMessage());
    EXPECT_EQ(snapshot(m_dir.path()), before);
}

INSTANTIATE_TEST_SUITE_P(Names, RefusedNameTest, testing::ValuesIn(refusedCases), caseName<RefusedCase>);

struct FormatCase {
    const char* name;
    const char* fileName;
    const char* signature;
};

// Each signature is compared up to its terminating zero, so none may contain a zero byte. For JPEG
// it is the start marker and the first byte of the marker that follows.
const FormatCase formatCases[] = {
    { "png", "bild.png", "\x89PNG\r\n\x1a\n" },
    { "PNG in capitals", "bild.PNG", "\x89PNG\r\n\x1a\n" },
    { "jpg", "bild.jpg", "\xff\xd8\xff" },
    { "Jpg mixed case", "bild.Jpg", "\xff\xd8\xff" },
    { "bmp", "bild.bmp", "BM" },
    { "BMP in capitals", "bild.BMP", "BM" },
};

class FormatTest : public SaveTest, public testing::WithParamInterface<FormatCase> { };

TEST_P(FormatTest, WritesTheFormatTheExtensionNames)
{
    const QImage picture = screenPicture(40, 30);
    const QString target = path(QString::fromUtf8(GetParam().fileName));

    const SaveResult result = save(picture, target);

    ASSERT_TRUE(result.succeeded()) << result.message.toStdString();
    const QByteArray bytes = fileBytes(target);
    EXPECT_TRUE(bytes.startsWith(GetParam().signature));
    // Qt recognises the format by the contents alone.
    EXPECT_EQ(QImage::fromData(bytes).size(), picture.size());
}

// A second save over the first writes the same picture again: the same bytes,
// and still one file.
TEST_P(FormatTest, SavingTwiceWritesTheSameFile)
{
    const QImage picture = screenPicture(40, 30);
    const QString target = path(QString::fromUtf8(GetParam().fileName));

    ASSERT_TRUE(save(picture, target).succeeded());
    const QByteArray first = fileBytes(target);
    ASSERT_TRUE(save(picture, target).succeeded());

    // fileBytes gives an empty array for a file it cannot read, so two failed reads would count as
    // equal in the next line.
    EXPECT_FALSE(first.isEmpty());
    EXPECT_EQ(fileBytes(target), first);
    // One entry means that neither save left a temporary file beside the picture.
    EXPECT_EQ(snapshot(m_dir.path()).size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Extensions, FormatTest, testing::ValuesIn(formatCases), caseName<FormatCase>);

// ---------------------------------------------------------------- PNG

struct SizeCase {
    const char* name;
    int width;
    int height;
};

// One pixel is the smallest picture there is, 7 by 5 gives rows of 21 bytes, and 640 by 480 has
// 921600 bytes of colour before compression.
const SizeCase pngCases[] = {
    { "one pixel", 1, 1 },
    { "odd size", 7, 5 },
    { "many data chunks", 640, 480 },
};

class PngTest : public SaveTest, public testing::WithParamInterface<SizeCase> { };

// Looks at the file twice: pngStructure reads the header fields and chunk names from the raw
// bytes, then libpng decodes the pixels. A picture that merely looks right is therefore not
// enough.
TEST_P(PngTest, IsRgb8NotInterlacedAtLevel5AndDecodesToThePicture)
{
    const QImage picture = patternPicture(GetParam().width, GetParam().height);
    const QString target = path(QStringLiteral("bild.png"));

    ASSERT_TRUE(save(picture, target).succeeded());

    const QByteArray bytes = fileBytes(target);
    const PngStructure png = pngStructure(bytes);
    EXPECT_EQ(png.width, std::uint32_t(picture.width()));
    EXPECT_EQ(png.height, std::uint32_t(picture.height()));
    EXPECT_EQ(png.colourType, 2) << "RGB without alpha";
    EXPECT_EQ(png.bitDepth, 8);
    EXPECT_EQ(png.interlace, 0);
    EXPECT_EQ(png.zlibLevelFlag, 1) << "zlib level 5";
    // front() and back() below are undefined for an empty list, so the test has to stop here.
    ASSERT_FALSE(png.chunks.empty());
    EXPECT_EQ(png.chunks.front(), "IHDR");
    EXPECT_EQ(png.chunks.back(), "IEND");
    // Several IDAT chunks are fine, but additional ones such as text, time or resolution are not
    // expected.
    for (const std::string& chunk : png.chunks)
        EXPECT_TRUE(chunk == "IHDR" || chunk == "IDAT" || chunk == "IEND") << "unexpected chunk " << chunk;
    // PNG loses nothing, so not even a difference of 1 is allowed.
    EXPECT_EQ(maxChannelDifference(decodePng(bytes), picture), 0);
}

INSTANTIATE_TEST_SUITE_P(Sizes, PngTest, testing::ValuesIn(pngCases), caseName<SizeCase>);

struct PixelFormatCase {
    const char* name;
    QImage::Format format;
};

// These formats lie differently in memory from the RGB32 of the other tests: RGB888 has 3 bytes a
// pixel, and both RGB888 and RGBX8888 store red first.
const PixelFormatCase pixelFormatCases[] = {
    { "RGB888", QImage::Format_RGB888 },
    { "ARGB32 opaque", QImage::Format_ARGB32 },
    { "RGBX8888", QImage::Format_RGBX8888 },
};

class PixelFormatTest : public SaveTest, public testing::WithParamInterface<PixelFormatCase> { };

TEST_P(PixelFormatTest, OtherPixelFormatsAreSavedWithTheirColours)
{
    // Nine pixels of RGB888 take 27 bytes, which QImage pads to rows of 28. Code that takes the
    // rows as unpadded would shift every row after the first.
    const QImage picture = patternPicture(9, 4);
    const QString target = path(QStringLiteral("bild.png"));

    // The converted picture is saved, but the result is compared with the original. The pattern is
    // opaque, so the conversion itself changes no colour.
    ASSERT_TRUE(save(picture.convertToFormat(GetParam().format), target).succeeded());

    EXPECT_EQ(maxChannelDifference(decodePng(fileBytes(target)), picture), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Formats, PixelFormatTest, testing::ValuesIn(pixelFormatCases), caseName<PixelFormatCase>);

// ---------------------------------------------------------------- JPEG

// At quality 99 (steps of 1 and 2) with colour at full resolution, what is
// left is the rounding of the colour conversion and the transform.
constexpr int jpegMaxChannelDifference = 6;

struct JpegCase {
    const char* name;
    // A function and not a finished picture, because this table is set up before main() runs, and
    // screenPicture draws text, which needs the application object.
    QImage (*picture)();
};

// 97, 61, 33 and 17 are no multiples of 8, so the blocks at the right and lower edges are only
// partly filled by the picture.
const JpegCase jpegCases[] = {
    { "screen with text and one-pixel coloured lines", [] { return screenPicture(97, 61); } },
    { "pattern of a different colour in every pixel", [] { return patternPicture(33, 17); } },
    { "one pixel", [] { return patternPicture(1, 1); } },
};

class JpegTest : public SaveTest, public testing::WithParamInterface<JpegCase> { };

// Checks the file by its segments first, as a decoded picture alone would not tell quality 99 from
// 98 or full colour resolution from a slightly reduced one. The pixels come last, with a
// tolerance.
TEST_P(JpegTest, IsBaselineYCbCrAtQuality99AndDecodesClose)
{
    const QImage picture = GetParam().picture();
    const QString target = path(QStringLiteral("bild.jpg"));

    ASSERT_TRUE(save(picture, target).succeeded());

    const QByteArray bytes = fileBytes(target);
    const std::vector<JpegSegment> segments = jpegSegments(bytes);
    // JFIF marks the three components as Y, Cb, Cr.
    const auto app0 = segmentsWith(segments, 0xe0);
    // The next line takes the first element, so the test stops unless there is exactly one.
    ASSERT_EQ(app0.size(), 1u);
    // The length of 5 takes in the zero byte that ends the identifier.
    EXPECT_TRUE(app0[0]->payload.startsWith(QByteArray("JFIF", 5)));

    // SOF0 is the baseline frame; no other frame type may appear.
    for (const JpegSegment& segment : segments) {
        // The frame types lie between 0xc0 and 0xcf, but three markers in that range are none:
        // 0xc4 holds Huffman tables, 0xc8 is reserved and 0xcc sets up arithmetic coding.
        const bool frame = segment.marker >= 0xc0 && segment.marker <= 0xcf && segment.marker != 0xc4
            && segment.marker != 0xc8 && segment.marker != 0xcc;
        if (frame) {
            EXPECT_EQ(segment.marker, 0xc0) << "frame marker " << std::hex << segment.marker;
        }
    }
    const auto frames = segmentsWith(segments, 0xc0);
    ASSERT_EQ(frames.size(), 1u);
    const QByteArray& frame = frames[0]->payload;
    // Six bytes of fixed fields, then three for each component, 15 in all. The size is asserted
    // because the lines below index into the payload unchecked.
    ASSERT_EQ(frame.size(), 6 + 3 * 3);
    EXPECT_EQ(std::uint8_t(frame[0]), 8) << "sample precision";
    // The height comes before the width here, both big-endian with two bytes each.
    EXPECT_EQ((std::uint8_t(frame[1]) << 8) | std::uint8_t(frame[2]), picture.height());
    EXPECT_EQ((std::uint8_t(frame[3]) << 8) | std::uint8_t(frame[4]), picture.width());
    EXPECT_EQ(std::uint8_t(frame[5]), 3) << "components";
    // Component number, sampling (0x11: colour at full resolution), table.
    const int expected[3][3] = { { 1, 0x11, 0 }, { 2, 0x11, 1 }, { 3, 0x11, 1 } };
    // The fields of component c start at 6 + 3 * c, so those of the second one are the bytes 9, 10
    // and 11.
    for (int c = 0; c < 3; ++c) {
        for (int field = 0; field < 3; ++field)
            EXPECT_EQ(std::uint8_t(frame[6 + 3 * c + field]), expected[c][field])
                << "component " << c << " field " << field;
    }

    const std::map<int, QuantTable> tables = quantTables(segments);
    // No further table may be present, and the numbers 0 and 1 are the ones the frame header
    // refers to.
    ASSERT_EQ(tables.size(), 2u);
    EXPECT_EQ(tables.at(0), scaledInZigzagOrder(luminanceTable, 99));
    EXPECT_EQ(tables.at(1), scaledInZigzagOrder(chrominanceTable, 99));

    const QImage decoded = QImage::fromData(bytes, "JPEG");
    // If Qt cannot decode the file the picture is null and the difference 256, far above the
    // limit.
    EXPECT_LE(maxChannelDifference(decoded, picture), jpegMaxChannelDifference);
}

// The reference tables really change with the quality, so equality above
// pins 99 and not a neighbour.
TEST(JpegTables, Quality99DiffersFromItsNeighbours)
{
    // The scale is 2 percent at quality 99, 4 at 98 and 0 at 100. The last entry, 99, becomes 2, 4
    // and 1 in turn, so the tables differ at least there.
    EXPECT_NE(scaledInZigzagOrder(luminanceTable, 99), scaledInZigzagOrder(luminanceTable, 98));
    EXPECT_NE(scaledInZigzagOrder(luminanceTable, 99), scaledInZigzagOrder(luminanceTable, 100));
    // The first and last places of the zigzag are the corners of the table, 16 and 99. 16 gives 82
    // / 100 = 0, which is raised to 1; 99 gives 248 / 100 = 2.
    EXPECT_EQ(scaledInZigzagOrder(luminanceTable, 99)[0], 1);
    EXPECT_EQ(scaledInZigzagOrder(luminanceTable, 99)[63], 2);
}

INSTANTIATE_TEST_SUITE_P(Pictures, JpegTest, testing::ValuesIn(jpegCases), caseName<JpegCase>);

// ---------------------------------------------------------------- BMP

const SizeCase bmpCases[] = {
    { "one pixel, 1 padding byte", 1, 1 },
    { "width 2, 2 padding bytes", 2, 3 },
    { "width 3, 3 padding bytes", 3, 2 },
    { "width 4, no padding", 4, 4 },
    { "width 5, 1 padding byte", 5, 3 },
    { "wide and flat", 101, 2 },
};

class BmpTest : public SaveTest, public testing::WithParamInterface<SizeCase> { };

// Compares the file byte for byte with what the format prescribes: size, header fields, then every
// pixel and padding byte. Only after that Qt reads it as a second opinion.
TEST_P(BmpTest, Is24BitBottomUpWithPaddedRows)
{
    QImage picture = patternPicture(GetParam().width, GetParam().height);
    // The two resolutions differ, so exchanged header fields would show. 150 dots per 0.0254
    // metres are 5905.5 a metre, rounded to 5906.
    picture.setDotsPerMeterX(5906); // 150 dpi
    picture.setDotsPerMeterY(2835); // 72 dpi
    const QString target = path(QStringLiteral("bild.bmp"));

    ASSERT_TRUE(save(picture, target).succeeded());

    const QByteArray bytes = fileBytes(target);
    const int width = picture.width();
    const int height = picture.height();
    // Rounds the row up to a multiple of 4 bytes: width 5 has 15 bytes of colour and a row of 16,
    // width 2 has 6 and a row of 8.
    const int rowBytes = (width * 3 + 3) / 4 * 4;
    // The pixels start after the file header of 14 bytes and the info header of 40. One pixel
    // makes a file of 54 + 4 = 58 bytes.
    const std::uint32_t fileSize = std::uint32_t(54 + rowBytes * height);
    // Asserted, because the reads below trust this size and do not check their offsets.
    ASSERT_EQ(bytes.size(), qsizetype(fileSize));
    EXPECT_TRUE(bytes.startsWith("BM"));
    struct Field {
        const char* what;
        int offset;
        int size;
        std::uint32_t value;
    };
    // Offsets count from the start of the file, so the info header's own fields begin at 14. The
    // two reserved fields of 2 bytes are read as one of 4.
    const Field fields[] = {
        { "file size", 2, 4, fileSize },
        { "reserved", 6, 4, 0 },
        { "pixel offset", 10, 4, 54 },
        { "info header size", 14, 4, 40 },
        { "width", 18, 4, std::uint32_t(width) },
        { "height, positive for bottom-up", 22, 4, std::uint32_t(height) },
        { "planes", 26, 2, 1 },
        { "bits per pixel", 28, 2, 24 },
        { "compression BI_RGB", 30, 4, 0 },
        { "pixel bytes", 34, 4, std::uint32_t(rowBytes * height) },
        { "pixels per metre across", 38, 4, 5906 },
        { "pixels per metre down", 42, 4, 2835 },
        { "colours used", 46, 4, 0 },
        { "important colours", 50, 4, 0 },
    };
    for (const Field& field : fields)
        EXPECT_EQ(littleEndian(bytes, field.offset, field.size), field.value) << field.what;

    for (int row = 0; row < height; ++row) {
        const qsizetype start = 54 + qsizetype(row) * rowBytes;
        // The file begins with the lowest row: with a height of 3, row 0 of the file is y = 2 of
        // the picture.
        const int y = height - 1 - row;
        for (int x = 0; x < width; ++x) {
            const QRgb pixel = picture.pixel(x, y);
            const qsizetype at = start + 3 * x;
            // The file stores blue, green, red, while qRgb takes red first. Both sides have full
            // alpha, so the whole values can be compared.
            EXPECT_EQ(qRgb(std::uint8_t(bytes[at + 2]), std::uint8_t(bytes[at + 1]), std::uint8_t(bytes[at])),
                pixel)
                << "pixel " << x << "," << y;
        }
        // Width 4 needs no padding, so this loop does not run for it. Stray memory in these bytes
        // would not disturb a viewer, hence the check of its own.
        for (int pad = width * 3; pad < rowBytes; ++pad)
            EXPECT_EQ(bytes[start + pad], '\0') << "padding of row " << row;
    }
    EXPECT_EQ(maxChannelDifference(QImage::fromData(bytes, "BMP"), picture), 0);
}

INSTANTIATE_TEST_SUITE_P(Sizes, BmpTest, testing::ValuesIn(bmpCases), caseName<SizeCase>);

// ---------------------------------------------------------------- replacing

struct ModeCase {
    const char* name;
    mode_t existing; // 0: no file there yet
    mode_t umask;
    // A new file gets 0666 without the bits of the umask: 0666 with 077 gives 0600. A replaced
    // file keeps its old mode whatever the umask is.
    mode_t expected;
};

// The last row can only pass if the mode is set explicitly, since creating a file under umask 022
// gives at most 0644.
const ModeCase modeCases[] = {
    { "new file under umask 022", 0, 022, 0644 },
    { "new file under umask 077", 0, 077, 0600 },
    { "new file under umask 002", 0, 002, 0664 },
    { "replaced file keeps 0640 under umask 077", 0640, 077, 0640 },
    { "replaced file keeps 0604", 0604, 022, 0604 },
    { "replaced file keeps 0666 although the umask is 022", 0666, 022, 0666 },
};

class ModeTest : public SaveTest, public testing::WithParamInterface<ModeCase> { };

TEST_P(ModeTest, NewFilesFollowTheUmaskReplacedOnesKeepTheirMode)
{
    const QImage picture = patternPicture(6, 4);
    const QString target = path(QStringLiteral("bild.png"));
    if (GetParam().existing != 0) {
        writeBytes(target, previousContents);
        // writeBytes creates the file under the umask of the test run, so its mode is set
        // afterwards; chmod() takes no notice of the umask.
        ASSERT_EQ(::chmod(QFile::encodeName(target).constData(), GetParam().existing), 0);
    }

    // Declared outside the block, so the result outlives the umask, which is back to normal before
    // the checks.
    SaveResult result;
    {
        const UmaskSet umask(GetParam().umask);
        result = save(picture, target);
    }

    ASSERT_TRUE(result.succeeded()) << result.message.toStdString();
    EXPECT_EQ(permissionsOf(target), GetParam().expected);
    EXPECT_EQ(maxChannelDifference(decodePng(fileBytes(target)), picture), 0);
    EXPECT_EQ(snapshot(m_dir.path()).size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Modes, ModeTest, testing::ValuesIn(modeCases), caseName<ModeCase>);

TEST_F(SaveTest, ALinkStaysALinkAndItsFileGetsThePicture)
{
    const QImage picture = patternPicture(6, 4);
    const QString real = path(QStringLiteral("echt.png"));
    const QString link = path(QStringLiteral("verweis.png"));
    writeBytes(real, previousContents);
    // The text of the link is relative and is read from the folder of the link, not from the
    // working directory of the tests.
    ASSERT_EQ(::symlink("echt.png", QFile::encodeName(link).constData()), 0);

    ASSERT_TRUE(save(picture, link).succeeded());

    // A save that renamed its new file onto the given name would replace the link with a regular
    // file and leave the old picture behind it unchanged.
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(QFileInfo(link).symLinkTarget(), real);
    EXPECT_EQ(maxChannelDifference(decodePng(fileBytes(real)), picture), 0);
    EXPECT_EQ(snapshot(m_dir.path()).size(), 2u);
}

// Builders for the cases below; each makes one entry under the test folder.
bool oldFile(const QDir& folder, const char* name)
{
    QFile file(folder.filePath(QString::fromUtf8(name)));
    // The mode is 0604, which a new file under umask 022 would not get, so a kept mode can be told
    // from a fresh one. The result is a bool, so that the builders can be chained with &&.
    return file.open(QIODevice::WriteOnly) && file.write(previousContents) == previousContents.size()
        && file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther);
}

bool subfolder(const QDir& folder, const char* name)
{
    // Makes the folders in between as well, so "echt/tief" needs only one call.
    return folder.mkpath(QString::fromUtf8(name));
}

// The text goes into the link unchanged, so a relative one counts from the link's own folder; what
// it names need not exist.
bool linkIn(const QDir& folder, const char* name, const char* text)
{
    return filefailure::makeLink(text, folder.filePath(QString::fromUtf8(name)));
}

struct LinkCase {
    const char* name;
    // Makes the links and files; the picture is saved to "verweis.png".
    bool (*prepare)(const QDir& folder);
    // Where the picture must end up, below the test folder.
    const char* written;
    // Its permissions afterwards (under umask 022): an old file's 0604 kept.
    mode_t mode;
};

const LinkCase linkCases[] = {
    { "a link into another folder",
        [](const QDir& d) {
            // The order matters: && stops at the first failure, and the folder has to be there
            // before a file can be made in it.
            return subfolder(d, "anderswo") && oldFile(d, "anderswo/echt.png")
                && linkIn(d, "verweis.png", "anderswo/echt.png");
        },
        "anderswo/echt.png", 0604 },
    { "an absolute link",
        [](const QDir& d) {
            return oldFile(d, "echt.png")
                && linkIn(
                    d, "verweis.png", QFile::encodeName(d.filePath(QStringLiteral("echt.png"))).constData());
        },
        "echt.png", 0604 },
    { "a chain of links, each read from its own folder",
        [](const QDir& d) {
            // Read from "a", where the second link lies, "../b/echt.png" leads to "b/echt.png".
            // Read from the test folder it would lead out of it.
            return subfolder(d, "a") && subfolder(d, "b") && oldFile(d, "b/echt.png")
                && linkIn(d, "a/zwischen.png", "../b/echt.png") && linkIn(d, "verweis.png", "a/zwischen.png");
        },
        "b/echt.png", 0604 },
    { "a link through a linked folder, its \"..\" taken from the real folder",
        [](const QDir& d) {
            // The last link is reached through "ordnerverweis", but its ".." starts from
            // "echt/tief" and leads to "echt/daneben.png". Shortening the path as text would give
            // "daneben.png" in the test folder instead.
            return subfolder(d, "echt/tief") && oldFile(d, "echt/daneben.png")
                && linkIn(d, "echt/tief/ziel.png", "../daneben.png")
                && linkIn(d, "ordnerverweis", "echt/tief")
                && linkIn(d, "verweis.png", "ordnerverweis/ziel.png");
        },
        "echt/daneben.png", 0604 },
    { "a dangling link creates the file it names",
        [](const QDir& d) { return linkIn(d, "verweis.png", "neu.png"); }, "neu.png", 0644 },
    { "a dangling link into another folder",
        [](const QDir& d) {
            return subfolder(d, "anderswo") && linkIn(d, "verweis.png", "anderswo/neu.png");
        },
        "anderswo/neu.png", 0644 },
    { "a chain of links ending nowhere",
        [](const QDir& d) {
            return linkIn(d, "zwischen.png", "neu.png") && linkIn(d, "verweis.png", "zwischen.png");
        },
        "neu.png", 0644 },
};

class LinkTest : public SaveTest, public testing::WithParamInterface<LinkCase> { };

// The links stay as they are, the file at their end gets the picture, and
// nothing else appears or changes anywhere below the test folder.
TEST_P(LinkTest, TheFileAtTheEndOfTheLinksGetsThePicture)
{
    ASSERT_TRUE(GetParam().prepare(QDir(m_dir.path())));
    const QString written = path(QString::fromUtf8(GetParam().written));
    Snapshot before = snapshot(m_dir.path());
    const QImage picture = patternPicture(6, 4);

    SaveResult result;
    {
        const UmaskSet umask(022);
        result = save(picture, path(QStringLiteral("verweis.png")));
    }

    ASSERT_TRUE(result.succeeded()) << result.message.toStdString();
    Snapshot after = snapshot(m_dir.path());
    // at() throws for a missing name, so a picture that went elsewhere is reported here first.
    ASSERT_EQ(after.count(written), 1u) << "nothing at " << written.toStdString();
    EXPECT_EQ(maxChannelDifference(decodePng(after.at(written)), picture), 0);
    EXPECT_EQ(permissionsOf(written), GetParam().mode);
    // The one entry allowed to change is taken out of both snapshots; for a dangling link the
    // earlier one has no such entry, and erasing does nothing. What remains must be equal.
    after.erase(written);
    before.erase(written);
    EXPECT_EQ(after, before);
}

INSTANTIATE_TEST_SUITE_P(Links, LinkTest, testing::ValuesIn(linkCases), caseName<LinkCase>);

// ---------------------------------------------------------------- failures

// A failed save names the file and the reason, and leaves the folder exactly
// as it was: the old file byte for byte, no temporary file.
void expectFailedCleanly(const SaveResult& result, const QString& target, const char* reason,
    const Snapshot& before, const Snapshot& after)
{
    // Uses EXPECT throughout, so one run shows a wrong message and a changed folder together.
    EXPECT_FALSE(result.succeeded());
    EXPECT_TRUE(result.message.startsWith(
        QStringLiteral("Die Datei „%1“ konnte nicht gespeichert werden: ").arg(target)))
        << result.message.toStdString();
    EXPECT_TRUE(result.message.contains(QString::fromUtf8(reason))) << result.message.toStdString();
    EXPECT_EQ(after, before);
}

TEST_F(SaveTest, AnEmptyPictureIsRefused)
{
    const QString target = path(QStringLiteral("bild.png"));
    const Snapshot before = snapshot(m_dir.path());

    const SaveResult result = save(QImage(), target);

    // The target never existed, so an empty file left at its name would make the snapshots differ.
    expectFailedCleanly(result, target, "das Bild ist leer", before, snapshot(m_dir.path()));
}

struct FolderCase {
    const char* name;
    const char* fileName;
    // Makes what the case needs; the target's path is given.
    void (*prepare)(const QDir& folder, const QString& target);
    // A part of the message, looked for anywhere in it.
    const char* reason;
};

// A folder whose modes let nobody add a file, with the target in it that
// must survive.
void readOnlyFolderWithFile(const QDir& folder, const QString& target)
{
    ASSERT_TRUE(folder.mkdir(QStringLiteral("nur-lesen")));
    writeBytes(target, previousContents);
    // The mode comes last, as the file could not be put into the folder afterwards. 0555 allows
    // listing and entering but no new entries.
    ASSERT_EQ(::chmod(QFile::encodeName(folder.filePath(QStringLiteral("nur-lesen"))).constData(), 0555), 0);
}

const FolderCase folderCases[] = {
    { "read-only folder, png", "nur-lesen/bild.png", readOnlyFolderWithFile, "der Zugriff wurde verweigert" },
    { "read-only folder, jpg", "nur-lesen/bild.jpg", readOnlyFolderWithFile, "der Zugriff wurde verweigert" },
    { "read-only folder, bmp", "nur-lesen/bild.bmp", readOnlyFolderWithFile, "der Zugriff wurde verweigert" },
    { "parent is a file", "notiz.txt/bild.png",
        [](const QDir& folder, const QString&) {
            // A regular file stands where the path needs a folder, so nothing below it can be
            // opened.
            writeBytes(folder.filePath(QStringLiteral("notiz.txt")), previousContents);
        },
        "ein Teil des Pfades ist kein Ordner" },
    { "folder does not exist", "fehlt/bild.jpg", [](const QDir&, const QString&) {},
        "der Ordner existiert nicht" },
    { "a folder has the name", "bild.bmp",
        [](const QDir& folder, const QString&) {
            ASSERT_TRUE(folder.mkdir(QStringLiteral("bild.bmp")));
            // The file inside would be missing from the later snapshot if the save cleared the
            // folder away to make room.
            writeBytes(folder.filePath(QStringLiteral("bild.bmp/inhalt.txt")), previousContents);
        },
        "unter diesem Namen gibt es bereits einen Ordner" },
};

class FolderFailureTest : public SaveTest, public testing::WithParamInterface<FolderCase> {
protected:
    // Runs after failed tests too, and before the fixture removes its folder. In the cases without
    // "nur-lesen" the chmod() fails and its result is ignored.
    void TearDown() override
    {
        // Lets the temporary folder be removed again by a user other than root.
        ::chmod(QFile::encodeName(path(QStringLiteral("nur-lesen"))).constData(), 0755);
    }
};

TEST_P(FolderFailureTest, LeavesEverythingAsItWas)
{
    const QString target = path(QString::fromUtf8(GetParam().fileName));
    // An ASSERT inside prepare only leaves prepare; this wrapper ends the test as well, so no save
    // runs on a half-made case.
    ASSERT_NO_FATAL_FAILURE(GetParam().prepare(QDir(m_dir.path()), target));
    const Snapshot before = snapshot(m_dir.path());

    SaveResult result;
    {
        // File modes alone do not stop a process running as root, so the read-only rows need them
        // enforced while the save runs. The block ends before the checks.
        const ModesEnforced modesEnforced;
        ASSERT_TRUE(modesEnforced.ok());
        result = save(screenPicture(64, 48), target);
    }

    expectFailedCleanly(result, target, GetParam().reason, before, snapshot(m_dir.path()));
}

INSTANTIATE_TEST_SUITE_P(Folders, FolderFailureTest, testing::ValuesIn(folderCases), caseName<FolderCase>);

struct LimitCase {
    const char* name;
    const char* fileName;
    int width;
    int height;
    // The largest size in bytes a file may grow to. At 16384 the bitmap of 400 by 300, with 54
    // bytes of headers and rows of 1200, stops within its 14th row; at 0 not even one byte is
    // accepted.
    rlim_t limit;
};

// Small pictures fit the stream's buffer, so their first write to the disk
// is the flush when the file is committed; large ones fail while encoding.
const LimitCase limitCases[] = {
    { "png refused at the final flush", "bild.png", 1, 1, 0 },
    { "png refused while encoding", "bild.png", 400, 300, 16 * 1024 },
    { "jpg refused at the final flush", "bild.jpg", 1, 1, 0 },
    { "jpg refused while encoding", "bild.jpg", 400, 300, 16 * 1024 },
    { "bmp refused at the final flush", "bild.bmp", 1, 1, 0 },
    { "bmp refused while writing rows", "bild.bmp", 400, 300, 16 * 1024 },
};

class FileSizeFailureTest : public SaveTest, public testing::WithParamInterface<LimitCase> { };

TEST_P(FileSizeFailureTest, LeavesTheOldFileAndNoTemporaryFile)
{
    const QString target = path(QString::fromUtf8(GetParam().fileName));
    writeBytes(target, previousContents);
    const QImage picture = patternPicture(GetParam().width, GetParam().height);
    const Snapshot before = snapshot(m_dir.path());

    SaveResult result;
    {
        // Holds for the save alone, so that the checks and the test report run without it.
        const FileSizeLimit limit(GetParam().limit);
        ASSERT_TRUE(limit.ok());
        result = save(picture, target);
    }

    // Every row expects the reason the system gave, including those where the encoder was still at
    // work when the write failed; a general encoding error would hide the cause from the user.
    expectFailedCleanly(result, target, "die Datei wird zu groß", before, snapshot(m_dir.path()));
}

INSTANTIATE_TEST_SUITE_P(Limits, FileSizeFailureTest, testing::ValuesIn(limitCases), caseName<LimitCase>);

struct EncoderCase {
    const char* name;
    const char* fileName;
    const char* reason;
};

// Wider than either library takes (libpng: a million pixels, libjpeg: 65500),
// so the encoder itself stops with an error.
const EncoderCase encoderCases[] = {
    { "png wider than libpng takes", "bild.png", "die PNG-Kodierung ist fehlgeschlagen" },
    { "jpg wider than libjpeg takes", "bild.jpg", "die JPEG-Kodierung ist fehlgeschlagen" },
};

class EncoderFailureTest : public SaveTest, public testing::WithParamInterface<EncoderCase> { };

TEST_P(EncoderFailureTest, ReturnsTheErrorAndLeavesTheOldFile)
{
    const QString target = path(QString::fromUtf8(GetParam().fileName));
    writeBytes(target, previousContents);
    // One pixel more than libpng accepts by default, and far beyond the limit of libjpeg. With a
    // height of 1 the picture still takes only about 4 MB.
    QImage picture(1'000'001, 1, QImage::Format_RGB32);
    // A new QImage has undefined contents, so it is filled before anything reads it.
    picture.fill(Qt::white);
    const Snapshot before = snapshot(m_dir.path());

    const SaveResult result = save(picture, target);

    expectFailedCleanly(result, target, GetParam().reason, before, snapshot(m_dir.path()));
}

INSTANTIATE_TEST_SUITE_P(
    Encoders, EncoderFailureTest, testing::ValuesIn(encoderCases), caseName<EncoderCase>);

// ---------------------------------------------------------------- not a file

struct NotAFileCase {
    const char* name;
    // Puts something other than a regular file at "bild.png".
    bool (*prepare)(const QDir& folder, const QString& target);
    const char* reason;
};

// Named constants because several rows share each text: the direct case and the one through a link
// expect the same reason.
const char* const deviceReason = "unter diesem Namen gibt es bereits ein Gerät";
const char* const fifoReason = "unter diesem Namen gibt es bereits eine benannte Pipe";
const char* const socketReason = "unter diesem Namen gibt es bereits einen Socket";
const char* const folderReason = "unter diesem Namen gibt es bereits einen Ordner";

const NotAFileCase notAFileCases[] = {
    { "a named pipe", [](const QDir&, const QString& t) { return filefailure::makeFifo(t); }, fifoReason },
    { "a character device", [](const QDir&, const QString& t) { return filefailure::makeCharacterDevice(t); },
        deviceReason },
    { "a socket", [](const QDir&, const QString& t) { return filefailure::makeSocket(t); }, socketReason },
    { "a link to a named pipe",
        [](const QDir& d, const QString& t) {
            // The pipe and the link lie in the same folder, so the bare name is enough as the
            // link's text.
            return filefailure::makeFifo(d.filePath(QStringLiteral("pipe")))
                && filefailure::makeLink("pipe", t);
        },
        fifoReason },
    { "a link to a character device",
        [](const QDir& d, const QString& t) {
            return filefailure::makeCharacterDevice(d.filePath(QStringLiteral("geraet")))
                && filefailure::makeLink("geraet", t);
        },
        deviceReason },
    { "a link to a link to a socket",
        [](const QDir& d, const QString& t) {
            // The target leads to "zwischen" and that to "sock", so looking at only the first link
            // would find another link and no socket.
            return filefailure::makeSocket(d.filePath(QStringLiteral("sock")))
                && filefailure::makeLink("sock", d.filePath(QStringLiteral("zwischen")))
                && filefailure::makeLink("zwischen", t);
        },
        socketReason },
    { "a link to a folder",
        [](const QDir& d, const QString& t) {
            return d.mkdir(QStringLiteral("ordner")) && filefailure::makeLink("ordner", t);
        },
        folderReason },
    { "links in a circle",
        [](const QDir& d, const QString& t) {
            // The two links name each other, so following them never ends. The first one can be
            // made before the second because a link may name something that does not exist.
            return filefailure::makeLink("bild.png", d.filePath(QStringLiteral("zurueck.png")))
                && filefailure::makeLink("zurueck.png", t);
        },
        "der Name führt über zu viele symbolische Verweise" },
};

class NotAFileTest : public SaveTest, public testing::WithParamInterface<NotAFileCase> { };

// Nothing is written, replaced or left: the node, the links and the folder
// stay exactly as they were.
TEST_P(NotAFileTest, IsRefusedAndLeftAsItIs)
{
    const QString target = path(QStringLiteral("bild.png"));
    ASSERT_TRUE(GetParam().prepare(QDir(m_dir.path()), target));
    const Snapshot before = snapshot(m_dir.path());

    // Opening a pipe for writing waits until someone reads from it, so a save that simply opened
    // its target would hang here instead of failing.
    const SaveResult result = save(screenPicture(64, 48), target);

    expectFailedCleanly(result, target, GetParam().reason, before, snapshot(m_dir.path()));
}

INSTANTIATE_TEST_SUITE_P(Targets, NotAFileTest, testing::ValuesIn(notAFileCases), caseName<NotAFileCase>);

// ---------------------------------------------------------------- killed saves

using savechild::Call;
using savechild::Step;

struct KillCase {
    const char* name;
    // Whether an old file is at the target.
    bool replacing;
    // Asked about the calls of the save; the first one for which it returns true is where the save
    // is killed. entering tells the start of a call from its end.
    savechild::Moment moment;
    // Whether the new file has taken the target's place at that moment.
    bool inPlace;
};

constexpr std::uint64_t mebibyte = 1024 * 1024;

// A 4K picture of noise makes a PNG of about 24 MiB, written in many steps.
const KillCase killCases[] = {
    { "new file made, nothing written", true, [](const Call& c) { return c.step == Step::Made; }, false },
    { "at the first write", true, [](const Call& c) { return c.step == Step::Write && c.entering; }, false },
    { "after 1 MiB", true,
        [](const Call& c) { return c.step == Step::Write && c.entering && c.written >= mebibyte; }, false },
    { "after 12 MiB", true,
        [](const Call& c) { return c.step == Step::Write && c.entering && c.written >= 12 * mebibyte; },
        false },
    { "every byte written, not yet synced", true,
        [](const Call& c) { return c.step == Step::Sync && c.entering; }, false },
    { "synced, not yet given a name", true, [](const Call& c) { return c.step == Step::Link && c.entering; },
        false },
    { "renamed over the old file", true, [](const Call& c) { return c.step == Step::Rename && !c.entering; },
        true },
    { "no old file, after 1 MiB", false,
        [](const Call& c) { return c.step == Step::Write && c.entering && c.written >= mebibyte; }, false },
    { "no old file, synced, not yet given a name", false,
        [](const Call& c) { return c.step == Step::Link && c.entering; }, false },
    { "no old file, given its name", false, [](const Call& c) { return c.step == Step::Link && !c.entering; },
        true },
};

class KilledSaveTest : public SaveTest, public testing::WithParamInterface<KillCase> { };

// A save killed with SIGKILL leaves the folder as it was, the old file byte
// for byte and no temporary file; once the new file is in place, it is
// there complete and alone.
TEST_P(KilledSaveTest, LeavesTheOldFileOrTheCompleteNewOne)
{
    const QString target = path(QStringLiteral("bild.png"));
    if (GetParam().replacing) {
        // Without the wrapper a failed write would only leave writeBytes, and the case would go on
        // without its old file.
        ASSERT_NO_FATAL_FAILURE(writeBytes(target, previousContents));
    }
    const Snapshot before = snapshot(m_dir.path());

    // The save runs in a child process, since SIGKILL cannot be caught and would end the tests
    // too. The arguments are the kind of content, its width and height, and the target.
    ASSERT_TRUE(savechild::killAt({ "image", "3840", "2160", QFile::encodeName(target).toStdString() },
        m_dir.path(), GetParam().moment))
        << "the save never came to that moment";

    const Snapshot after = snapshot(m_dir.path());
    // With no old file the earlier snapshot is empty, so this also demands that a killed first
    // save leaves nothing at all.
    if (!GetParam().inPlace) {
        EXPECT_EQ(after, before);
        return;
    }
    ASSERT_EQ(after.size(), 1u);
    ASSERT_EQ(after.count(target), 1u);
    // The child made the picture, so there is none here to compare with. The size is enough:
    // decodePng gives a null picture when the data is cut off.
    EXPECT_EQ(decodePng(after.at(target)).size(), QSize(3840, 2160)) << "the new file is not complete";
}

INSTANTIATE_TEST_SUITE_P(Moments, KilledSaveTest, testing::ValuesIn(killCases), caseName<KillCase>);

// ---------------------------------------------------------------- without unnamed files

struct NamedFileCase {
    const char* name;
    // Options for the save besides --no-unnamed-files.
    const char* option;
    int width;
    int height;
    // Makes what is at "bild.png" before the save.
    bool (*prepare)(const QString& target);
    // Empty: the save succeeds.
    const char* reason;
    // The new file's permissions; 0: those of a new file under the umask.
    mode_t mode;
};

// For the row without an old file; it returns true so that the ASSERT around prepare passes.
bool nothing(const QString&)
{
    return true;
}

bool oldFileWithMode0640(const QString& target)
{
    QFile file(target);
    return file.open(QIODevice::WriteOnly) && file.write(previousContents) == previousContents.size()
        && ::chmod(QFile::encodeName(target).constData(), 0640) == 0;
}

// In the rows with a reason the mode is not looked at, as the test returns before it. The size
// limit is passed as an option because it has to apply in the child process.
const NamedFileCase namedFileCases[] = {
    { "a new file", nullptr, 64, 48, nothing, "", 0 },
    { "an old file replaced, its mode kept", nullptr, 64, 48, oldFileWithMode0640, "", 0640 },
    { "the disk takes no more data", "--file-size-limit=16384", 400, 300, oldFileWithMode0640,
        "die Datei wird zu groß", 0 },
    { "the encoder stops", nullptr, 1'000'001, 1, oldFileWithMode0640, "die PNG-Kodierung ist fehlgeschlagen",
        0 },
    { "a named pipe", nullptr, 64, 48, filefailure::makeFifo, fifoReason, 0 },
};

class NamedFileTest : public SaveTest, public testing::WithParamInterface<NamedFileCase> { };

// Where the file system has no unnamed files, the new file has a hidden
// name while it is written; it too goes whenever the save fails.
TEST_P(NamedFileTest, LeavesNoTemporaryFile)
{
    const QString target = path(QStringLiteral("bild.png"));
    ASSERT_TRUE(GetParam().prepare(target));
    const Snapshot before = snapshot(m_dir.path());
    // The options stand in front of "image" and its arguments.
    std::vector<std::string> arguments { "--no-unnamed-files" };
    if (GetParam().option)
        arguments.emplace_back(GetParam().option);
    arguments.insert(arguments.end(),
        { "image", std::to_string(GetParam().width), std::to_string(GetParam().height),
            QFile::encodeName(target).toStdString() });

    const savechild::Outcome outcome = savechild::run(arguments);

    const Snapshot after = snapshot(m_dir.path());
    if (*GetParam().reason != '\0') {
        EXPECT_EQ(outcome.exitCode, 1) << outcome.output;
        // The child's output is wrapped in a SaveResult, so a save in another process is held to
        // the same rules as one in this process.
        expectFailedCleanly(
            { QString::fromStdString(outcome.output) }, target, GetParam().reason, before, after);
        return;
    }
    ASSERT_EQ(outcome.exitCode, 0) << outcome.output;
    ASSERT_EQ(after.size(), 1u);
    EXPECT_EQ(decodePng(after.at(target)).size(), QSize(GetParam().width, GetParam().height));
    // The mode of a new file depends on the umask of whoever runs the tests, so it is compared
    // only where an old file fixed it.
    if (GetParam().mode != 0) {
        EXPECT_EQ(permissionsOf(target), GetParam().mode);
    }
}

INSTANTIATE_TEST_SUITE_P(
    HiddenNames, NamedFileTest, testing::ValuesIn(namedFileCases), caseName<NamedFileCase>);

// ---------------------------------------------------------------- left-overs

bool isHidden(const QString& path)
{
    // Only the last part of the path counts, so a folder of such a name does not make the files in
    // it hidden.
    return QFileInfo(path).fileName().startsWith(QStringLiteral(".scrawlpad-"));
}

// Makes every hidden file below the folder look untouched for two minutes.
void ageHiddenFiles(const Snapshot& entries)
{
    // Has to be more than a minute ago, since a save leaves younger files alone, as keptCases
    // shows.
    const timespec twoMinutesAgo { std::time(nullptr) - 120, 0 };
    // The first entry is the time of the last access, the second that of the last change.
    const timespec times[2] = { twoMinutesAgo, twoMinutesAgo };
    for (const auto& [path, contents] : entries) {
        if (isHidden(path)) {
            // The flag sets the times of a link itself and not of the file it leads to. The ASSERT
            // only leaves this function, so callers wrap the call.
            ASSERT_EQ(
                ::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, AT_SYMLINK_NOFOLLOW), 0);
        }
    }
}

struct LeftOverCase {
    const char* name;
    // Whether the save may use unnamed files; without, the new file has a
    // hidden name from the start.
    bool unnamedFiles;
    bool replacing;
    savechild::Moment moment;
};

// Only the last row allows unnamed files. There the hidden name exists just between linking and
// renaming, so the kill comes at the start of the rename; the other rows have a name from the
// start.
const LeftOverCase leftOverCases[] = {
    { "named file made", false, true, [](const Call& c) { return c.step == Step::Made; } },
    { "named file, at the first write", false, true,
        [](const Call& c) { return c.step == Step::Write && c.entering; } },
    { "named file, after 1 MiB", false, true,
        [](const Call& c) { return c.step == Step::Write && c.entering && c.written >= mebibyte; } },
    { "named file written, not yet synced", false, true,
        [](const Call& c) { return c.step == Step::Sync && c.entering; } },
    { "named file synced, not yet renamed", false, true,
        [](const Call& c) { return c.step == Step::Rename && c.entering; } },
    { "named new file synced, not yet renamed", false, false,
        [](const Call& c) { return c.step == Step::Rename && c.entering; } },
    { "unnamed file given a hidden name, not yet renamed", true, true,
        [](const Call& c) { return c.step == Step::Rename && c.entering; } },
};

class LeftOverTest : public SaveTest, public testing::WithParamInterface<LeftOverCase> { };

// What a save killed at any step leaves under a hidden name is gone after
// the next save into that folder, which leaves only its own file.
TEST_P(LeftOverTest, TheNextSaveRemovesWhatAKilledSaveLeft)
{
    const QString target = path(QStringLiteral("bild.png"));
    if (GetParam().replacing) {
        ASSERT_NO_FATAL_FAILURE(writeBytes(target, previousContents));
    }
    std::vector<std::string> arguments;
    if (!GetParam().unnamedFiles)
        arguments.emplace_back("--no-unnamed-files");
    arguments.insert(arguments.end(), { "image", "3840", "2160", QFile::encodeName(target).toStdString() });
    ASSERT_TRUE(savechild::killAt(arguments, m_dir.path(), GetParam().moment))
        << "the save never came to that moment";
    const Snapshot killed = snapshot(m_dir.path());
    // Without this check the test would also pass if the killed save had left nothing, and would
    // say nothing about the removal.
    ASSERT_EQ(
        std::count_if(killed.begin(), killed.end(), [](const auto& entry) { return isHidden(entry.first); }),
        1)
        << "the killed save left no hidden file to remove";
    // The file was made only moments ago, and the next save would spare it as one that may still
    // be in use.
    ASSERT_NO_FATAL_FAILURE(ageHiddenFiles(killed));

    const QImage picture = patternPicture(6, 4);
    // This second save runs in the test process and may use unnamed files, whichever way the
    // killed one worked.
    ASSERT_TRUE(save(picture, target).succeeded());

    const Snapshot after = snapshot(m_dir.path());
    // Only the target is left, so the hidden file is gone and the new save has added none.
    ASSERT_EQ(after.size(), 1u);
    ASSERT_EQ(after.count(target), 1u);
    EXPECT_EQ(maxChannelDifference(decodePng(after.at(target)), picture), 0);
}

// A slow file system may answer a call with EINTR when a signal arrives;
// the save calls again, every other call of its file is interrupted here,
// and the whole file arrives.
struct InterruptCase {
    const char* name;
    bool unnamedFiles;
};

const InterruptCase interruptCases[] = { { "unnamed file", true }, { "named file", false } };

class InterruptedSaveTest : public SaveTest, public testing::WithParamInterface<InterruptCase> { };

TEST_P(InterruptedSaveTest, TriesEachInterruptedCallAgain)
{
    const QString target = path(QStringLiteral("bild.png"));
    ASSERT_NO_FATAL_FAILURE(writeBytes(target, previousContents));
    std::vector<std::string> arguments;
    if (!GetParam().unnamedFiles)
        arguments.emplace_back("--no-unnamed-files");
    arguments.insert(arguments.end(), { "image", "1920", "1080", QFile::encodeName(target).toStdString() });
    bool interruptNext = true;
    const savechild::Traced traced = savechild::trace(arguments, m_dir.path(), [&](const Call& call) {
        // Only the start of a call can be interrupted; its end neither counts nor changes the
        // turn.
        if (!call.entering)
            return savechild::Action::Go;
        // exchange() returns the old value and stores the opposite, so the first call is
        // interrupted, the second goes through, the third is interrupted again. Interrupting every
        // call would keep a save that tries again from ever finishing.
        return std::exchange(interruptNext, !interruptNext) ? savechild::Action::Interrupt
                                                            : savechild::Action::Go;
    });

    EXPECT_EQ(traced.outcome.exitCode, 0) << traced.outcome.output;
    EXPECT_GE(traced.interrupted, 4) << "writes, sync and rename each interrupted";
    const Snapshot after = snapshot(m_dir.path());
    ASSERT_EQ(after.size(), 1u);
    // A write that was skipped and not repeated would leave a gap or a short file, which libpng
    // refuses.
    EXPECT_EQ(decodePng(after.at(target)).size(), QSize(1920, 1080));
}

INSTANTIATE_TEST_SUITE_P(
    Modes, InterruptedSaveTest, testing::ValuesIn(interruptCases), caseName<InterruptCase>);

INSTANTIATE_TEST_SUITE_P(Kills, LeftOverTest, testing::ValuesIn(leftOverCases), caseName<LeftOverCase>);

// Entries that look like left-overs but may not be taken for ours; each is
// made two minutes old unless the case says otherwise.
struct KeptCase {
    const char* name;
    // Makes the entry under that name; may keep a descriptor open in `held`.
    bool (*prepare)(const QString& path, int& held);
    const char* entryName;
    // Where this is true, the entry's age is no reason to keep it, so the row tests the one
    // property that its name states.
    bool aged;
};

// The second parameter is there only to fit the signature of prepare; the file is closed again on
// return.
bool ownFile(const QString& path, int&)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(previousContents) == previousContents.size();
}

// The pattern of a left-over: the prefix, ten characters and ".tmp". The rows with nine
// characters, with capitals and without the dot each miss it in one point.
const char* const hiddenName = ".scrawlpad-0123456789.tmp";

const KeptCase keptCases[] = {
    { "a file changed within the last minute", ownFile, hiddenName, false },
    { "another user's file",
        [](const QString& path, int& held) {
            // Gives the file to another user ID and leaves the group as it is, for which -1
            // stands. Changing the owner takes root's rights.
            return ownFile(path, held) && ::chown(QFile::encodeName(path).constData(), 4242, gid_t(-1)) == 0;
        },
        hiddenName, true },
    { "a file a running save holds",
        [](const QString& path, int& held) {
            // The descriptor is handed out and stays open, because closing it would release the
            // lock.
            held = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
            // flock() locks belong to the opened file and not to the process, so the save meets
            // this lock although it runs in the same process.
            return held >= 0 && ::flock(held, LOCK_EX) == 0;
        },
        hiddenName, true },
    { "a name too short", ownFile, ".scrawlpad-012345678.tmp", true },
    { "a name with capitals", ownFile, ".scrawlpad-ABCDEFGHIJ.tmp", true },
    { "a name without the dot", ownFile, "scrawlpad-0123456789.tmp", true },
    { "a link to a file", [](const QString& path, int&) { return filefailure::makeLink("bild.png", path); },
        hiddenName, true },
    { "a named pipe", [](const QString& path, int&) { return filefailure::makeFifo(path); }, hiddenName,
        true },
    { "a folder", [](const QString& path, int&) { return QDir().mkdir(path); }, hiddenName, true },
};

class KeptTest : public SaveTest, public testing::WithParamInterface<KeptCase> { };

TEST_P(KeptTest, TheNextSaveLeavesWhatIsNotALeftOverOfOurs)
{
    const QString target = path(QStringLiteral("bild.png"));
    ASSERT_NO_FATAL_FAILURE(writeBytes(target, previousContents));
    int held = -1;
    ASSERT_TRUE(GetParam().prepare(path(QString::fromUtf8(GetParam().entryName)), held))
        << "needs root where another user's file is made";
    Snapshot before = snapshot(m_dir.path());
    // The times are set after prepare, since writing the file would make it young again.
    if (GetParam().aged) {
        const timespec old { std::time(nullptr) - 120, 0 };
        const timespec times[2] = { old, old };
        ASSERT_EQ(::utimensat(AT_FDCWD,
                      QFile::encodeName(path(QString::fromUtf8(GetParam().entryName))).constData(), times,
                      AT_SYMLINK_NOFOLLOW),
            0);
    }

    const QImage picture = patternPicture(6, 4);
    const SaveResult result = save(picture, target);
    // Closed only after the save, so that the lock holds all through it, and before the
    // assertions, so that a failed one does not leave the descriptor open.
    if (held >= 0)
        ::close(held);

    ASSERT_TRUE(result.succeeded()) << result.message.toStdString();
    Snapshot after = snapshot(m_dir.path());
    // The index adds an empty entry if the target is missing; it cannot be decoded, so the
    // comparison fails rather than throwing.
    EXPECT_EQ(maxChannelDifference(decodePng(after[target]), picture), 0);
    // The target was meant to change, so it is left out on both sides; the entry under test has to
    // be there unchanged.
    after.erase(target);
    before.erase(target);
    EXPECT_EQ(after, before);
}

INSTANTIATE_TEST_SUITE_P(Entries, KeptTest, testing::ValuesIn(keptCases), caseName<KeptCase>);

} // namespace
