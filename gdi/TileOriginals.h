#pragma once

#include "gdi/Bitmap.h"

#include <cstddef>
#include <vector>

namespace gdi {

// Tiles of one bitmap that drawing copied before writing to them, each with
// the shared tile it was copied from. Pointer feedback is drawn inverted and
// taken off by drawing it again; its copies then hold their originals' pixels
// once more and can share them again, so that feedback moved over a picture
// neither keeps copies of the tiles it crossed nor takes fresh memory at each move.
class TileOriginals {
public:
    // Notes that tile `index` is about to be copied from `original`.
    void noteCopy(std::size_t index, const Bitmap::Tile& original)
    {
        m_noted.push_back({ index, original });
    }

    bool isEmpty() const
    {
        return m_noted.empty();
    }

    // Shares each original again where the bitmap's tile holds the very same
    // pixels, and forgets every tile noted.
    void shareAgain(Bitmap& bitmap);

    // Forgets every tile noted, letting go of the originals.
    void clear()
    {
        m_noted.clear();
    }

private:
    struct Noted {
        std::size_t index;
        Bitmap::Tile original;
    };
    std::vector<Noted> m_noted;
};

} // namespace gdi
