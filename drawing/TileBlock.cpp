/*
 * Keeps one memory mapping that successive screen reads write into, and wraps it as pictures
 * without copying. makeResident() can start giving the block its pages early, and freeTiles() of
 * the same size then returns that block. Both go through freeBlock(), which waits for the
 * background work and replaces a block that is in use or of another size.
 */
#include "drawing/TileBlock.h"

#include "app/Allgemein.h"

#include <sys/mman.h>
#include <vector>

namespace {

constexpr std::size_t kTilePixels = std::size_t(gdi::Bitmap::TileSize) * gdi::Bitmap::TileSize;

// Rounds up both ways: a picture T + 1 wide and T high takes 2 * 1 tiles.
std::size_t tileCount(QSize size)
{
    constexpr int T = gdi::Bitmap::TileSize;
    return std::size_t((size.width() + T - 1) / T) * std::size_t((size.height() + T - 1) / T);
}

} // namespace

struct TileBlock::Block {
    std::uint32_t* pixels = nullptr;
    std::size_t bytes = 0;
    bool resident = false;

    ~Block()
    {
        if (pixels)
            munmap(pixels, bytes);
    }

    static std::shared_ptr<Block> make(std::size_t bytes)
    {
        void* memory = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (memory == MAP_FAILED)
            return {};
        auto block = std::make_shared<Block>();
        block->pixels = static_cast<std::uint32_t*>(memory);
        block->bytes = bytes;
        return block;
    }
};

TileBlock::~TileBlock()
{
    waitResident();
}

void TileBlock::waitResident()
{
    if (m_resident.valid())
        m_resident.get();
}

TileBlock::Block* TileBlock::freeBlock(QSize size)
{
    // The background work uses the current block's memory, so it must end before that block can be
    // replaced and unmapped.
    waitResident();
    const std::size_t bytes = tileCount(size) * kTilePixels * sizeof(std::uint32_t);
    // Pictures of an earlier read still showing the block keep it; it goes
    // when they do.
    if (!m_block || m_block.use_count() != 1 || m_block->bytes != bytes)
        m_block = Block::make(bytes);
    return m_block.get();
}

std::uint32_t* TileBlock::freeTiles(QSize size)
{
    if (size.isEmpty())
        return nullptr;
    Block* block = freeBlock(size);
    return block ? block->pixels : nullptr;
}

void TileBlock::makeResident(QSize size)
{
    if (size.isEmpty())
        return;
    Block* block = freeBlock(size);
    if (!block || block->resident)
        return;
    m_resident = makeResidentInBackground(block->pixels, block->bytes);
    block->resident = true;
}

gdi::Bitmap TileBlock::picture(QSize size) const
{
    // Needs a block from freeTiles() of the same size. Each tile shares ownership of it, which
    // raises the use count freeBlock() checks.
    std::vector<gdi::Bitmap::Tile> tiles(tileCount(size));
    for (std::size_t i = 0; i < tiles.size(); ++i)
        tiles[i] = gdi::Bitmap::Tile(m_block, m_block->pixels + i * kTilePixels);
    return gdi::Bitmap::fromTiles(size.width(), size.height(), std::move(tiles));
}
