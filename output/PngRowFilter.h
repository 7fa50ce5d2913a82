#pragma once

#include <cstdint>
#include <span>
#include <vector>

class QImage;

// The filtered rows of an RGB picture of 8 bits per channel, exactly as
// libpng filters them by default: every filter type that libpng allows for
// the picture's size is tried on the row, and the one whose bytes, read as
// signed numbers, have the smallest sum of magnitudes wins, the earlier type
// on a tie. A filter sees only the picture's own rows, so stripes of one
// picture can be filtered independently and still give libpng's bytes.
class PngRowFilter {
public:
    // Filters `picture` (QImage::Format_RGB32, which must outlive the filter)
    // from row `firstRow` on.
    PngRowFilter(const QImage& picture, int firstRow);

    // The next row: its filter type byte, then three bytes per pixel.
    // Valid until the next call.
    std::span<const std::uint8_t> next();

    // The length of every filtered row.
    static std::size_t rowSize(int width);

private:
    void load(int row, std::vector<std::uint8_t>& into) const;

    const QImage& m_picture;
    int m_row;
    std::uint8_t m_types; // bit n set: filter type n is tried
    // Each buffer holds a type byte and then a row's bytes, so that the
    // unfiltered row is ready to be written as it is.
    std::vector<std::uint8_t> m_previous;
    std::vector<std::uint8_t> m_current;
    std::vector<std::uint8_t> m_best;
    std::vector<std::uint8_t> m_trial;
};
