#include "drawing/TileRows.h"

#include "gdi/Bitmap.h"

#include <algorithm>
#include <cstddef>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

constexpr int T = gdi::Bitmap::TileSize;
constexpr std::size_t kTilePixels = std::size_t(T) * T;
constexpr std::uint32_t kOpaque = 0xFF000000u;

// A screen pixel as the tiles keep it, 0xFFRRGGBB.
template <PixelOrder Order> constexpr std::uint32_t tilePixel(std::uint32_t word)
{
    if constexpr (Order == PixelOrder::BlueHigh)
        return kOpaque | ((word & 0xFFu) << 16) | (word & 0xFF00u) | ((word >> 16) & 0xFFu);
    else
        return word | kOpaque;
}

// A row of a tile made opaque, with red and blue swapped where the screen
// keeps blue high. The tiles are written past the cache: a screen is more
// than the cache holds, and reading each line in before writing it would
// cost as much memory traffic as the write itself. Tile rows are aligned to
// 16 bytes.
template <PixelOrder Order>
void moveTileRow(std::uint32_t* __restrict out, const std::uint32_t* __restrict in)
{
#if defined(__SSE2__)
    const __m128i opaque = _mm_set1_epi32(int(kOpaque));
    for (int x = 0; x < T; x += 4) {
        __m128i pixels = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + x));
        if constexpr (Order == PixelOrder::BlueHigh) {
            const __m128i low = _mm_set1_epi32(0xFF);
            const __m128i green = _mm_and_si128(pixels, _mm_set1_epi32(0xFF00));
            const __m128i red = _mm_slli_epi32(_mm_and_si128(pixels, low), 16);
            const __m128i blue = _mm_and_si128(_mm_srli_epi32(pixels, 16), low);
            pixels = _mm_or_si128(_mm_or_si128(red, green), blue);
        }
        _mm_stream_si128(reinterpret_cast<__m128i*>(out + x), _mm_or_si128(pixels, opaque));
    }
#else
    for (int x = 0; x < T; ++x)
        out[x] = tilePixel<Order>(in[x]);
#endif
}

template <PixelOrder Order> void moveRow(const std::uint32_t* in, int width, std::uint32_t* out)
{
    const int whole = width / T;
    for (int column = 0; column < whole; ++column, in += T, out += kTilePixels)
        moveTileRow<Order>(out, in);
    const int rest = width % T;
    if (rest == 0)
        return;
    for (int x = 0; x < rest; ++x)
        out[x] = tilePixel<Order>(in[x]);
    std::fill(out + rest, out + T, kOpaque);
}

} // namespace

void moveRowIntoTiles(const std::uint32_t* in, int width, std::uint32_t* out, PixelOrder order)
{
    if (order == PixelOrder::BlueHigh)
        moveRow<PixelOrder::BlueHigh>(in, width, out);
    else
        moveRow<PixelOrder::RedHigh>(in, width, out);
}

void blackenRowsBelow(std::uint32_t* tiles, int columns, int used)
{
    for (int column = 0; column < columns; ++column) {
        std::uint32_t* tile = tiles + std::size_t(column) * kTilePixels;
        std::fill(tile + std::size_t(used) * T, tile + kTilePixels, kOpaque);
    }
}

void finishTileWrites()
{
#if defined(__SSE2__)
    _mm_sfence();
#endif
}
