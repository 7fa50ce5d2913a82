#pragma once

#include "gdi/Bitmap.h"

#include <QSize>

#include <cstddef>
#include <cstdint>
#include <future>
#include <memory>

// The memory of a picture read from the screen: one block for all of its
// tiles, row by row of tiles, so that it can be given its pages before the
// read and used again for the next read once no picture shows it. Pictures
// share it through their tiles, which hold it.
class TileBlock {
public:
    TileBlock() = default;
    ~TileBlock();
    TileBlock(const TileBlock&) = delete;
    TileBlock& operator=(const TileBlock&) = delete;

    // Memory for the tiles of a picture of the given size that no picture
    // shows, for the read to write into; null when none can be had.
    std::uint32_t* freeTiles(QSize size);
    // Gives the memory the next read of this size writes into its pages on
    // another thread, so that the read does not wait for fresh pages.
    void makeResident(QSize size);
    // The picture of the given size whose tiles are those freeTiles() gave.
    gdi::Bitmap picture(QSize size) const;

private:
    struct Block;
    Block* freeBlock(QSize size);
    void waitResident();

    std::shared_ptr<Block> m_block;
    // Ready once the block being made resident has its pages; it goes before the block.
    std::future<void> m_resident;
};
