#pragma once

#include <cstdint>

// Moving screen rows into tiles laid out as TileBlock keeps them: row by row
// of tiles, each tile its rows one after the other, 32-bit 0xFFRRGGBB pixels.

// How the screen's 32-bit pixels hold red and blue.
enum class PixelOrder {
    RedHigh, // 0x??RRGGBB, as the tiles keep them
    BlueHigh, // 0x??BBGGRR
};

// Moves one screen row of `width` pixels into its row of tiles, `out` being
// its start in the first tile, made opaque; the part of the last tile right
// of the screen is black. The tiles are written past the cache, so that
// finishTileWrites() must follow before other threads read them.
void moveRowIntoTiles(const std::uint32_t* in, int width, std::uint32_t* out, PixelOrder order);

// Makes the rows from `used` down of a row of `columns` tiles black: those
// below the screen.
void blackenRowsBelow(std::uint32_t* tiles, int columns, int used);

// Writes past the cache are not ordered with later ones; other threads see
// the tiles once this is done.
void finishTileWrites();
