#pragma once

#include "gdi/Bitmap.h"

#include <cstdint>
#include <vector>

namespace gdi::detail {

// The pixels [x0, x1) of row y.
struct Span {
    std::int32_t y = 0;
    std::int32_t x0 = 0;
    std::int32_t x1 = 0;
    bool operator==(const Span&) const = default;
};

// The pixels one primitive covers, clipped to a rectangle. Shapes add runs in
// any order and may overlap; spans() hands them out sorted and disjoint, so
// that every covered pixel is painted exactly once whatever the raster operation.
class Coverage {
public:
    explicit Coverage(const Rect& clip);

    const Rect& clip() const
    {
        return m_clip;
    }

    // Adds [x0, x1) of row y; whatever lies outside the clip is dropped.
    void add(std::int64_t y, std::int64_t x0, std::int64_t x1);
    // Adds the half-open rectangle [left, right) x [top, bottom).
    void addRect(std::int64_t left, std::int64_t top, std::int64_t right, std::int64_t bottom);

    // Sorted by row, then by x; no two spans overlap or touch.
    const std::vector<Span>& spans();
    // Removes every pixel that other covers.
    void subtract(Coverage& other);
    // The smallest rectangle holding every covered pixel; empty when none.
    Rect bounds();

private:
    void normalise();
    void sortByRow();

    Rect m_clip;
    std::vector<Span> m_spans;
    bool m_normalised = true;
};

} // namespace gdi::detail
