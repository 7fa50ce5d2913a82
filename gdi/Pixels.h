#pragma once

#include "gdi/Bitmap.h"
#include "gdi/Canvas.h"

#include <algorithm>
#include <cstdint>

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

} // namespace gdi::detail
