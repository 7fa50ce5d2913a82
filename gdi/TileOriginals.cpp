#include "gdi/TileOriginals.h"

#include <algorithm>
#include <cstring>

namespace gdi {

void TileOriginals::shareAgain(Bitmap& bitmap)
{
    constexpr std::size_t tileBytes
        = std::size_t(Bitmap::TileSize) * Bitmap::TileSize * sizeof(std::uint32_t);
    std::erase_if(m_noted, [&](Noted& noted) {
        if (noted.index >= bitmap.m_tiles.size())
            return true;
        if (m_written[noted.index])
            return false;
        Bitmap::Tile& tile = bitmap.m_tiles[noted.index];
        // Equal pixels make sharing safe whatever was drawn in between; the
        // pixels seen do not change, so the flat image stays as it is.
        if (tile != noted.original && std::memcmp(tile.get(), noted.original.get(), tileBytes) == 0)
            tile = std::move(noted.original);
        return true;
    });
    forgetWrites();
}

void TileOriginals::forgetWrites()
{
    std::fill(m_written.begin(), m_written.end(), false);
}

} // namespace gdi
