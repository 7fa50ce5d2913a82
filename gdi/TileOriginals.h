#pragma once

#include "gdi/Bitmap.h"

#include <cstddef>
#include <vector>

namespace gdi {

// Tiles of one bitmap that drawing copied before writing to them, each with
// the shared tile it was copied from. Pointer feedback is drawn inverted and
// taken off by drawing it again; its copies then hold their originals' pixels
// once more and can share them again, so that feedback moved over a picture
// neither keeps copies of the tiles it crossed nor takes fresh memory at each
// move. The tiles written since the last look are known as well: feedback
// moved a little stays on most of the tiles it was on, and those are neither
// compared nor copied again.
class TileOriginals {
public:
    // Notes that tile `index` is about to be copied from `original`.
    void noteCopy(std::size_t index, const Bitmap::Tile& original)
    {
        m_noted.push_back({ index, original });
        noteWrite(index);
    }

    // Notes that tile `index` is about to be written.
    void noteWrite(std::size_t index)
    {
        if (index >= m_written.size())
            m_written.resize(index + 1, false);
        m_written[index] = true;
    }

    bool isEmpty() const
    {
        return m_noted.empty();
    }

    // For each tile noted and not written since the last call: shares the
    // original again where the tile holds the very same pixels, and forgets
    // the tile. The tiles written stay noted for the next call.
    void shareAgain(Bitmap& bitmap);

    // Forgets which tiles were written, keeping the tiles noted.
    void forgetWrites();

    // Forgets every tile noted, letting go of the originals.
    void clear()
    {
        m_noted.clear();
        forgetWrites();
    }

private:
    struct Noted {
        std::size_t index;
        Bitmap::Tile original;
    };
    std::vector<Noted> m_noted;
    // By tile index.
    std::vector<bool> m_written;
};

} // namespace gdi
