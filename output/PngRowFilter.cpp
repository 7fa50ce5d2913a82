#include "output/PngRowFilter.h"

#include <QImage>
#include <QtGlobal>

#include <algorithm>
#include <cstdlib>
#include <utility>

namespace {

enum FilterType : std::uint8_t { None, Sub, Up, Average, Paeth };

constexpr std::uint8_t bit(FilterType type)
{
    return std::uint8_t(1u << type);
}

constexpr std::size_t pixelBytes = 3;

// The filter types libpng tries: all of them, less those that have nothing
// to look at in a picture of one row or one column.
std::uint8_t triedTypes(int width, int height)
{
    std::uint8_t types = bit(None) | bit(Sub) | bit(Up) | bit(Average) | bit(Paeth);
    if (height == 1)
        types &= std::uint8_t(~(bit(Up) | bit(Average) | bit(Paeth)));
    if (width == 1)
        types &= std::uint8_t(~(bit(Sub) | bit(Average) | bit(Paeth)));
    return types;
}

// A filtered byte's distance from zero when it is read as a signed number:
// v for 0 to 127, 256 - v for 128 to 255.
inline unsigned magnitude(std::uint8_t value)
{
    return std::min(value, std::uint8_t(-value));
}

// The loops below run over blocks of a fixed length so that the compiler
// makes vector code of them; the sum of one block fits in 32 bits.
constexpr std::size_t block = 256;

std::size_t sumOfMagnitudes(const std::uint8_t* bytes, std::size_t size)
{
    std::size_t sum = 0;
    std::size_t i = 0;
    for (; i + block <= size; i += block) {
        unsigned blockSum = 0;
        for (std::size_t k = 0; k < block; ++k)
            blockSum += magnitude(bytes[i + k]);
        sum += blockSum;
    }
    for (; i < size; ++i)
        sum += magnitude(bytes[i]);
    return sum;
}

// Filters `raw` against the row `above` into `out` and returns the sum of
// the magnitudes. Once the sum exceeds `limit` the row has lost against a
// better one, so the rest is not filtered; the sum is checked between blocks.
template <typename Predictor>
std::size_t filterRow(const std::uint8_t* __restrict raw, const std::uint8_t* __restrict above,
    std::uint8_t* __restrict out, std::size_t size, std::size_t limit, Predictor predictor)
{
    std::size_t sum = 0;
    std::size_t i = 0;
    // The first pixel has no left neighbour: it and its upper left count as 0.
    for (; i < std::min(size, pixelBytes); ++i) {
        out[i] = std::uint8_t(raw[i] - predictor(0, above[i], 0));
        sum += magnitude(out[i]);
    }
    for (; i + block <= size && sum <= limit; i += block) {
        unsigned blockSum = 0;
        for (std::size_t k = 0; k < block; ++k) {
            const std::size_t j = i + k;
            out[j] = std::uint8_t(raw[j] - predictor(raw[j - pixelBytes], above[j], above[j - pixelBytes]));
            blockSum += magnitude(out[j]);
        }
        sum += blockSum;
    }
    for (; i < size && sum <= limit; ++i) {
        out[i] = std::uint8_t(raw[i] - predictor(raw[i - pixelBytes], above[i], above[i - pixelBytes]));
        sum += magnitude(out[i]);
    }
    return sum;
}

// The neighbour closest to left + up - upperLeft, the left one first and the
// upper one second on ties. In 16 bits, which the compiler vectorises best.
inline int paethPredictor(int left, int up, int upperLeft)
{
    const auto towardsLeft = std::int16_t(std::abs(up - upperLeft));
    const auto towardsUp = std::int16_t(std::abs(left - upperLeft));
    const auto towardsUpperLeft = std::int16_t(std::abs(left + up - 2 * upperLeft));
    const auto upOrUpperLeft = std::int16_t(towardsUp <= towardsUpperLeft ? up : upperLeft);
    return towardsLeft <= std::min(towardsUp, towardsUpperLeft) ? left : upOrUpperLeft;
}

std::size_t filterRow(FilterType type, const std::uint8_t* raw, const std::uint8_t* above, std::uint8_t* out,
    std::size_t size, std::size_t limit)
{
    switch (type) {
    case Sub:
        return filterRow(raw, above, out, size, limit, [](int left, int, int) { return left; });
    case Up:
        return filterRow(raw, above, out, size, limit, [](int, int up, int) { return up; });
    case Average:
        return filterRow(
            raw, above, out, size, limit, [](int left, int up, int) { return (left + up) >> 1; });
    case Paeth:
        return filterRow(raw, above, out, size, limit,
            [](int left, int up, int upperLeft) { return paethPredictor(left, up, upperLeft); });
    case None:
        break;
    }
    // The unfiltered row is the loaded one itself; nothing is filtered for it.
    Q_UNREACHABLE();
    return 0;
}

} // namespace

PngRowFilter::PngRowFilter(const QImage& picture, int firstRow)
    : m_picture(picture)
    , m_row(firstRow)
    , m_types(triedTypes(picture.width(), picture.height()))
    , m_previous(rowSize(picture.width()))
    , m_current(m_previous.size())
    , m_best(m_previous.size())
    , m_trial(m_previous.size())
{
    // Above the first row libpng filters against a row of zeros.
    if (firstRow > 0)
        load(firstRow - 1, m_previous);
}

std::size_t PngRowFilter::rowSize(int width)
{
    return 1 + pixelBytes * std::size_t(width);
}

void PngRowFilter::load(int row, std::vector<std::uint8_t>& into) const
{
    const auto* pixels = reinterpret_cast<const QRgb*>(m_picture.constScanLine(row));
    std::uint8_t* out = into.data() + 1;
    into[0] = None;
    const std::size_t width = std::size_t(m_picture.width());
    for (std::size_t x = 0; x < width; ++x) {
        out[3 * x] = std::uint8_t(qRed(pixels[x]));
        out[3 * x + 1] = std::uint8_t(qGreen(pixels[x]));
        out[3 * x + 2] = std::uint8_t(qBlue(pixels[x]));
    }
}

std::span<const std::uint8_t> PngRowFilter::next()
{
    load(m_row++, m_current);
    const std::size_t size = m_current.size() - 1;
    const std::uint8_t* raw = m_current.data() + 1;
    const std::uint8_t* above = m_previous.data() + 1;
    const std::uint8_t* best = m_current.data();
    if (m_types != bit(None)) {
        std::size_t least = sumOfMagnitudes(raw, size);
        for (const FilterType type : { Sub, Up, Average, Paeth }) {
            if ((m_types & bit(type)) == 0)
                continue;
            m_trial[0] = type;
            const std::size_t sum = filterRow(type, raw, above, m_trial.data() + 1, size, least);
            if (sum < least) {
                least = sum;
                std::swap(m_trial, m_best);
                best = m_best.data();
            }
        }
    }
    // The row just loaded is the next one's upper neighbour; when it was
    // best unfiltered, its buffer stays untouched until the next call.
    std::swap(m_previous, m_current);
    return { best, size + 1 };
}
