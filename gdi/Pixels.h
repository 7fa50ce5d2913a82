#pragma once

#include "gdi/Bitmap.h"
#include "gdi/Canvas.h"
#include "gdi/TileOriginals.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <utility>

// Pixel storage of the raster layer: Format_RGB32 keeps a colour as its QRgb,
// 0xFFRRGGBB (gdi::toQRgb), while colours travel as 0x00BBGGRR. This is the
// only place a raster operation meets a pixel.
namespace gdi::detail {

constexpr std::uint32_t kOpaque = 0xFF000000u;

// Applies the raster operation with the stored colour value to the pixels [begin, end).
inline void applyRasterOp(RasterOp op, std::uint32_t* begin, std::uint32_t* end, std::uint32_t value)
{
    switch (op) {
    case R2_BLACK:
        std::fill(begin, end, kOpaque);
        return;
    case R2_NOT:
        for (std::uint32_t* p = begin; p != end; ++p)
            *p ^= 0x00FFFFFFu;
        return;
    case R2_MASKPEN:
        // Both sides carry the opaque alpha byte, so it survives the AND.
        for (std::uint32_t* p = begin; p != end; ++p)
            *p &= value;
        return;
    case R2_COPYPEN:
    default:
        std::fill(begin, end, value);
        return;
    }
}

// The raster layer's way into a bitmap's tiles. A run is the part of a row
// that lies in one tile: contiguous pixels from x up to the tile's right edge
// or the bitmap's, whichever comes first. Callers keep to the bitmap.
class PixelAccess {
public:
    // The run starting at (x, y); its length goes to length.
    static const std::uint32_t* run(const Bitmap& bitmap, int x, int y, int& length)
    {
        const auto [tile, offset] = place(bitmap, x, y);
        length = std::min(Bitmap::TileSize - int(offset % Bitmap::TileSize), bitmap.m_width - x);
        return bitmap.m_tiles[tile].get() + offset;
    }

private:
    friend class PixelWriter;
    // The tile's index and the pixel's offset in it.
    static std::pair<std::size_t, unsigned> place(const Bitmap& bitmap, int x, int y)
    {
        constexpr unsigned T = Bitmap::TileSize;
        const auto ux = unsigned(x);
        const auto uy = unsigned(y);
        return { std::size_t(uy / T) * std::size_t(bitmap.tileColumns()) + ux / T, (uy % T) * T + ux % T };
    }
};

// Writes into one bitmap for one primitive. Its flat image is let go once at
// the start, and each tile a run falls in is made the bitmap's own before its
// pixels are handed out, so that copies sharing the tile keep their pixels.
// The tiles lately made its own are remembered, so that further runs in them
// (the next rows of a shape, both edges of an outline) cost no check. No copy
// of the bitmap may be taken while the writer is in use. Given originals, each
// tile it copies is noted there first, and each tile it writes is marked there.
class PixelWriter {
public:
    explicit PixelWriter(Bitmap& bitmap, TileOriginals* originals = nullptr)
        : m_bitmap(bitmap)
        , m_originals(originals)
    {
        bitmap.forgetFlat();
        m_owned.fill({ kNone, nullptr });
    }

    // The run starting at (x, y), for writing; its length goes to length.
    std::uint32_t* run(int x, int y, int& length)
    {
        const auto [index, offset] = PixelAccess::place(m_bitmap, x, y);
        Owned& owned = m_owned[index % m_owned.size()];
        if (owned.index != index) {
            Bitmap::Tile& tile = m_bitmap.m_tiles[index];
            if (tile.use_count() != 1) {
                if (m_originals)
                    m_originals->noteCopy(index, tile);
                Bitmap::unshare(tile);
            } else if (m_originals) {
                m_originals->noteWrite(index);
            }
            owned = { index, tile.get() };
        }
        length = std::min(Bitmap::TileSize - int(offset % Bitmap::TileSize), m_bitmap.m_width - x);
        return owned.pixels + offset;
    }

    // Calls visit(pixels, length) for each run of [x0, x1) of row y, left to right.
    template <class Visit> void forEachRun(int y, int x0, int x1, Visit&& visit)
    {
        for (int x = x0; x < x1;) {
            int length = 0;
            std::uint32_t* pixels = run(x, y, length);
            length = std::min(length, x1 - x);
            visit(pixels, length);
            x += length;
        }
    }

    // Whether the tile at (column, row) is this bitmap's alone.
    bool ownsTile(int column, int row) const
    {
        return m_bitmap.m_tiles[tileIndex(m_bitmap, column, row)].use_count() == 1;
    }

    // Makes the tile at (column, row) the very tile at (fromColumn, fromRow)
    // of from, which therefore must be a whole tile inside from.
    void shareTile(int column, int row, const Bitmap& from, int fromColumn, int fromRow)
    {
        const std::size_t index = tileIndex(m_bitmap, column, row);
        m_bitmap.m_tiles[index] = from.m_tiles[tileIndex(from, fromColumn, fromRow)];
        if (Owned& owned = m_owned[index % m_owned.size()]; owned.index == index)
            owned = { kNone, nullptr };
    }

private:
    static constexpr std::size_t kNone = ~std::size_t(0);
    struct Owned {
        std::size_t index;
        std::uint32_t* pixels;
    };

    static std::size_t tileIndex(const Bitmap& bitmap, int column, int row)
    {
        return std::size_t(row) * std::size_t(bitmap.tileColumns()) + std::size_t(column);
    }

    Bitmap& m_bitmap;
    TileOriginals* m_originals;
    // By tile index, modulo its size.
    std::array<Owned, 8> m_owned;
};

// Calls visit(pixels, length) for each run of [x0, x1) of row y, left to right.
template <class Visit> void forEachRun(const Bitmap& bitmap, int y, int x0, int x1, Visit&& visit)
{
    for (int x = x0; x < x1;) {
        int length = 0;
        const std::uint32_t* pixels = PixelAccess::run(bitmap, x, y, length);
        length = std::min(length, x1 - x);
        visit(pixels, length);
        x += length;
    }
}

// Copies the pixels [x0, x1) of row y to out.
inline void copyRow(const Bitmap& bitmap, int y, int x0, int x1, std::uint32_t* out)
{
    forEachRun(bitmap, y, x0, x1,
        [&out](const std::uint32_t* pixels, int length) { out = std::copy_n(pixels, length, out); });
}

} // namespace gdi::detail
