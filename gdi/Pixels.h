#pragma once

#include "gdi/Bitmap.h"
#include "gdi/Canvas.h"

#include <algorithm>
#include <cstdint>

// Pixel storage of the raster layer: Format_RGB32 keeps 0xFFRRGGBB in memory,
// while colours travel as 0x00BBGGRR. These helpers are the only place that
// converts between the two and the only place a raster operation meets a pixel.
namespace gdi::detail {

constexpr std::uint32_t kOpaque = 0xFF000000u;

constexpr std::uint32_t toStorage(Color color)
{
    return kOpaque | ((color & 0xFFu) << 16) | (color & 0xFF00u) | ((color >> 16) & 0xFFu);
}

constexpr Color fromStorage(std::uint32_t pixel)
{
    return ((pixel >> 16) & 0xFFu) | (pixel & 0xFF00u) | ((pixel & 0xFFu) << 16);
}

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

} // namespace gdi::detail
