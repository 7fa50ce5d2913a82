/*
 * Encodes a picture as an uncompressed 24-bit BMP: one block of headers, then the rows through a
 * single reused buffer. The size is checked before the first write, because the headers state it
 * in 32 bits. A failed write returns the same empty string as success, so the caller must ask the
 * ReplacingFile whether it failed.
 */
#include "app/ProgramTexts.h"
#include "output/ImageWriters.h"
#include "output/ReplacingFile.h"

#include <QImage>

#include <array>
#include <cstdint>
#include <limits>
#include <vector>

namespace {

constexpr std::uint32_t fileHeaderSize = 14;
constexpr std::uint32_t infoHeaderSize = 40;
constexpr std::uint32_t headersSize = fileHeaderSize + infoHeaderSize;

// Fields in the file's little-endian order, whatever the machine's.
template <std::size_t N>
void put(std::array<unsigned char, N>& bytes, std::size_t offset, std::uint32_t value, int size)
{
    // Low byte first: 54 in four bytes becomes 54, 0, 0, 0. A size above 4 would shift by 32 bits
    // or more, which is undefined.
    for (int i = 0; i < size; ++i)
        bytes[offset + std::size_t(i)] = static_cast<unsigned char>(value >> (8 * i));
}

std::array<unsigned char, headersSize> headers(const QImage& picture, std::uint32_t pixelBytes)
{
    std::array<unsigned char, headersSize> bytes {};
    bytes[0] = 'B';
    bytes[1] = 'M';
    put(bytes, 2, headersSize + pixelBytes, 4); // file size
    put(bytes, 10, headersSize, 4); // where the pixels start
    put(bytes, 14, infoHeaderSize, 4);
    put(bytes, 18, std::uint32_t(picture.width()), 4);
    put(bytes, 22, std::uint32_t(picture.height()), 4); // positive: bottom row first
    put(bytes, 26, 1, 2); // planes
    put(bytes, 28, 24, 2); // bits per pixel
    put(bytes, 30, 0, 4); // BI_RGB
    put(bytes, 34, pixelBytes, 4);
    put(bytes, 38, std::uint32_t(picture.dotsPerMeterX()), 4);
    put(bytes, 42, std::uint32_t(picture.dotsPerMeterY()), 4);
    // Colours used and important colours stay 0: no colour table.
    return bytes;
}

} // namespace

QString writeBmp(const QImage& picture, ReplacingFile& file)
{
    // Each row is padded to a multiple of four bytes: width 5 needs 15, and 15 + 3 = 18 is masked
    // down to 16.
    const std::size_t rowBytes = (std::size_t(picture.width()) * 3 + 3) & ~std::size_t(3);
    const std::size_t pixelBytes = rowBytes * std::size_t(picture.height());
    // Subtracting on the right leaves room for the headers, so the file size summed in headers()
    // cannot wrap round.
    if (pixelBytes > std::numeric_limits<std::uint32_t>::max() - headersSize)
        return translated(Texts::BmpTooLarge);

    const auto header = headers(picture, std::uint32_t(pixelBytes));
    if (!file.write(header.data(), header.size()))
        return {};
    // Padding bytes stay 0.
    std::vector<unsigned char> row(rowBytes, 0);
    for (int y = picture.height() - 1; y >= 0; --y) {
        const auto* pixels = reinterpret_cast<const QRgb*>(picture.constScanLine(y));
        for (int x = 0; x < picture.width(); ++x) {
            // BMP stores blue, green, red; the fourth byte of each QRgb is dropped.
            row[std::size_t(x) * 3] = static_cast<unsigned char>(qBlue(pixels[x]));
            row[std::size_t(x) * 3 + 1] = static_cast<unsigned char>(qGreen(pixels[x]));
            row[std::size_t(x) * 3 + 2] = static_cast<unsigned char>(qRed(pixels[x]));
        }
        if (!file.write(row.data(), row.size()))
            return {};
    }
    return {};
}
