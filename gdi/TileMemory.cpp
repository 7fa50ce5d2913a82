#include "gdi/TileMemory.h"

#include <cstddef>
#include <mutex>
#include <new>
#include <vector>

namespace gdi {

namespace {

// At most this many tiles' memory is kept: enough for the feedback of a 4K
// screen (a crosshair crosses about a hundred tiles), 4 MB in all.
constexpr std::size_t kSpareLimit = 256;

// Blocks of one size, the size of a tile with its share count; tiles are let
// go on any thread.
class SpareBlocks {
public:
    void* take(std::size_t bytes)
    {
        {
            const std::lock_guard lock(m_mutex);
            if (bytes == m_bytes && !m_blocks.empty()) {
                void* block = m_blocks.back();
                m_blocks.pop_back();
                return block;
            }
        }
        return ::operator new(bytes);
    }

    void give(void* block, std::size_t bytes)
    {
        {
            const std::lock_guard lock(m_mutex);
            if (m_blocks.empty())
                m_bytes = bytes;
            if (bytes == m_bytes && m_blocks.size() < kSpareLimit) {
                m_blocks.push_back(block);
                return;
            }
        }
        ::operator delete(block);
    }

    void release()
    {
        std::vector<void*> blocks;
        {
            const std::lock_guard lock(m_mutex);
            blocks.swap(m_blocks);
        }
        for (void* block : blocks)
            ::operator delete(block);
    }

private:
    std::mutex m_mutex;
    std::vector<void*> m_blocks;
    std::size_t m_bytes = 0;
};

SpareBlocks& spareBlocks()
{
    // Never destroyed: tiles may be let go after static destructors have run.
    static auto* blocks = new SpareBlocks;
    return *blocks;
}

template <class T> struct SpareAllocator {
    using value_type = T;

    SpareAllocator() = default;
    template <class U> SpareAllocator(const SpareAllocator<U>&) noexcept
    {
    }

    T* allocate(std::size_t n)
    {
        static_assert(alignof(T) <= __STDCPP_DEFAULT_NEW_ALIGNMENT__);
        return static_cast<T*>(spareBlocks().take(n * sizeof(T)));
    }
    void deallocate(T* block, std::size_t n) noexcept
    {
        spareBlocks().give(block, n * sizeof(T));
    }

    template <class U> bool operator==(const SpareAllocator<U>&) const noexcept
    {
        return true;
    }
};

} // namespace

Bitmap::Tile newTileMemory()
{
    constexpr std::size_t pixels = std::size_t(Bitmap::TileSize) * Bitmap::TileSize;
    return std::allocate_shared_for_overwrite<std::uint32_t[]>(SpareAllocator<std::uint32_t>(), pixels);
}

void releaseSpareTiles()
{
    spareBlocks().release();
}

} // namespace gdi
