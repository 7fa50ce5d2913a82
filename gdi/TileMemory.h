#pragma once

#include "gdi/Bitmap.h"

namespace gdi {

// A new tile of TileSize x TileSize pixels, not yet written. Its memory comes
// from the tiles let go lately where there are any: feedback moved over a
// picture copies tiles and lets them go at every move, and memory handed back
// to the system would come back page by page, a page fault each.
Bitmap::Tile newTileMemory();

// Hands the memory kept for new tiles back to the system.
void releaseSpareTiles();

} // namespace gdi
