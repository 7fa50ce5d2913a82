#pragma once

#include "gdi/Bitmap.h"

#include <cstdint>
#include <vector>

namespace gdi {

// The changed part of a bitmap as a small set of rectangles, so that a thin
// shape across the screen costs its own pixels to repaint and not its
// bounding box. Rectangles that overlap or nearly touch join when the joined
// box stays close to the area they were added with; past kMaxRects the
// neighbours whose joined box wastes least are joined.
class DirtyRegion {
public:
    static constexpr int kMaxRects = 256;

    // Adds a rectangle (empty ones are ignored).
    void add(const Rect& rect);
    bool isEmpty() const
    {
        return m_entries.empty();
    }
    int count() const
    {
        return int(m_entries.size());
    }
    // The rectangles as they stand; they may overlap.
    std::vector<Rect> rects() const;
    // The smallest rectangle holding all of them; empty when none.
    Rect bounds() const;
    void clear()
    {
        m_entries.clear();
    }
    // The rectangles clipped to clip, empty ones dropped; the region starts afresh.
    std::vector<Rect> take(const Rect& clip);

private:
    struct Entry {
        Rect box;
        // The area added into the box, overlaps counted twice.
        std::int64_t added = 0;
    };

    void reduce();

    std::vector<Entry> m_entries;
};

} // namespace gdi
