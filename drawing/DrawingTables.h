#pragma once

#include "gdi/Bitmap.h"
#include "gdi/Canvas.h"

#include <array>
#include <cstdint>

// The constant tables behind the tool, colour and width codes of the drawing
// state, and the sizes that follow from a stroke width.

// Tool codes held in `Werkzeug` and stored as `WerkzeugMode`.
namespace Tool {
inline constexpr std::int32_t Pen = 1;
inline constexpr std::int32_t Eraser = 2;
inline constexpr std::int32_t Line = 3;
inline constexpr std::int32_t Rectangle = 4;
inline constexpr std::int32_t Arrow = 5;
inline constexpr std::int32_t Text = 6;
inline constexpr std::int32_t CheckMark = 7;
inline constexpr std::int32_t Cross = 8;
inline constexpr std::int32_t DoubleArrow = 9;
inline constexpr std::int32_t Ellipse = 10;
inline constexpr std::int32_t FilledRectangle = 11;
inline constexpr std::int32_t FilledEllipse = 12;
inline constexpr std::int32_t Area = 13;
inline constexpr std::int32_t Magnifier = 14;
inline constexpr std::int32_t ZoomView = 15;
} // namespace Tool

// Stroke widths in pixels by width code 1 to 4 (`StiftdickeMode`); entry 0 is unused.
inline constexpr std::array<std::int32_t, 5> Strichdicken { 0, 3, 7, 13, 21 };

// The width the eraser, outline and stamp sizes are scaled against.
inline constexpr std::int32_t referenceWidth = Strichdicken[3];

// The six drawing colours, 0x00BBGGRR, indexed 1 to 6; entry 0 is unused.
inline constexpr std::array<gdi::Color, 7> Farbtabelle {
    0x000000,
    0x0000FF, // red
    0x00FFFF, // yellow
    0x00FF00, // green
    0xFF0000, // blue
    0xFFFFFF, // white
    0x000000, // black
};

// One colour code (`FarbMode`): the colour it draws and the raster operation
// that makes it transparent (R2_MASKPEN) or opaque (R2_COPYPEN).
struct ColourCode {
    std::int32_t code;
    int colourIndex; // into Farbtabelle
    gdi::RasterOp penMode;
};

// Code 0, a colour picked from the picture, has no entry: its colour is not
// in Farbtabelle.
inline constexpr std::array<ColourCode, 10> colourCodes { {
    { 1, 1, gdi::R2_MASKPEN },
    { 2, 2, gdi::R2_MASKPEN },
    { 3, 3, gdi::R2_MASKPEN },
    { 4, 4, gdi::R2_MASKPEN },
    { 11, 1, gdi::R2_COPYPEN },
    { 12, 2, gdi::R2_COPYPEN },
    { 13, 3, gdi::R2_COPYPEN },
    { 14, 4, gdi::R2_COPYPEN },
    { 15, 5, gdi::R2_COPYPEN },
    { 16, 6, gdi::R2_COPYPEN },
} };

// The entry of a colour code, or nullptr for 0 and codes not in the table.
constexpr const ColourCode* findColourCode(std::int32_t code)
{
    for (const ColourCode& entry : colourCodes) {
        if (entry.code == code)
            return &entry;
    }
    return nullptr;
}

// Sizes that follow from the stroke width `Strichdicke`.

// Radius of the pointer circle, so that the circle has the pen's diameter.
int penCircleRadius(int width);

// Half extents of the eraser box, which is (2*hx+1) x (2*hy+1) pixels.
struct EraserHalfSize {
    int hx;
    int hy;
    bool operator==(const EraserHalfSize&) const = default;
};
EraserHalfSize eraserHalfSize(int width);

// Unit b of the check-mark outline.
int checkMarkUnit(int width);
// Half-size c of the cross outline.
int crossHalfSize(int width);
// Length of each leg of an arrowhead.
int arrowLegLength(int width);
// Point size of the check-mark and cross stamps.
int stampFontSize(int width);
// Point size of the text tool's font.
int textFontSize(int width);

// The zoom steps, indexed 1 to 8 by `ZoomStufe`; entry 0 only pads the index.
inline constexpr std::array<int, 9> Zoomfaktoren { 0, 1, 2, 3, 4, 5, 6, 8, 10 };
