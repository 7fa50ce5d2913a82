/*
 * Keeps a picture as rows of 64 x 64 tiles behind shared pointers; a tile's use count tells fill()
 * whether it may write in place. Size, tiles and m_flat are set together, so a picture with pixels
 * has one entry per started 64 pixels each way and a non-null m_flat. fill() drops the flat image
 * before it writes, and image() builds it again on demand. The top byte of a pixel stays opaque,
 * on which the comparison relies.
 */
#include "gdi/Bitmap.h"

#include "gdi/Pixels.h"
#include "gdi/TileMemory.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace gdi {

Rect Rect::united(const Rect& other) const
{
    // Without these early returns an empty operand's corners would count: {10, 10, 20, 20} joined
    // with {0, 0, 0, 0} would give {0, 0, 20, 20}.
    if (other.isEmpty())
        return *this;
    if (isEmpty())
        return other;
    return { std::min(Left, other.Left), std::min(Top, other.Top), std::max(Right, other.Right),
        std::max(Bottom, other.Bottom) };
}

Rect Rect::intersected(const Rect& other) const
{
    const Rect overlap { std::max(Left, other.Left), std::max(Top, other.Top), std::min(Right, other.Right),
        std::min(Bottom, other.Bottom) };
    // Disjoint inputs leave crossed edges, such as Left 20 and Right 10; they become the all-zero
    // rectangle, so that empty results compare equal.
    return overlap.isEmpty() ? Rect {} : overlap;
}

namespace {

constexpr int T = Bitmap::TileSize;

std::shared_ptr<std::uint32_t[]> filledTile(std::uint32_t value)
{
    auto tile = newTileMemory();
    std::fill_n(tile.get(), T * T, value);
    return tile;
}

// A whole row of a tile from a picture's row, with the unused byte of
// Format_RGB32 kept opaque, as every other write keeps it. The fixed length
// lets the compiler copy it in vector steps.
void copyTileRowOpaque(std::uint32_t* __restrict out, const std::uint32_t* __restrict in)
{
    for (int x = 0; x < T; ++x)
        out[x] = in[x] | detail::kOpaque;
}

} // namespace

Bitmap::Bitmap(int width, int height)
{
    setSize(width, height);
}

// A defaulted move would leave the old width and height in a bitmap without tiles; the exchange
// keeps size and isEmpty() in agreement.
Bitmap::Bitmap(Bitmap&& other) noexcept
    : m_width(std::exchange(other.m_width, 0))
    , m_height(std::exchange(other.m_height, 0))
    , m_tiles(std::exchange(other.m_tiles, {}))
    , m_flat(std::exchange(other.m_flat, {}))
{
}

Bitmap& Bitmap::operator=(Bitmap&& other) noexcept
{
    m_width = std::exchange(other.m_width, 0);
    m_height = std::exchange(other.m_height, 0);
    m_tiles = std::exchange(other.m_tiles, {});
    m_flat = std::exchange(other.m_flat, {});
    return *this;
}

void Bitmap::setSize(int width, int height)
{
    if (width <= 0 || height <= 0) {
        clear();
        return;
    }
    m_width = width;
    m_height = height;
    newFlat();
    // One black tile serves the whole picture until something is drawn.
    m_tiles.assign(std::size_t(tileColumns()) * std::size_t(tileRows()), filledTile(detail::kOpaque));
}

void Bitmap::clear()
{
    m_width = 0;
    m_height = 0;
    m_tiles = {};
    m_flat.reset();
}

void Bitmap::unshare(Tile& tile)
{
    auto own = newTileMemory();
    std::copy_n(tile.get(), T * T, own.get());
    tile = std::move(own);
}

Color Bitmap::pixel(int x, int y) const
{
    if (x < 0 || y < 0 || x >= width() || y >= height())
        return 0;
    int length = 0;
    return fromQRgb(*detail::PixelAccess::run(*this, x, y, length));
}

void Bitmap::setPixel(int x, int y, Color color)
{
    if (x < 0 || y < 0 || x >= width() || y >= height())
        return;
    int length = 0;
    *detail::PixelWriter(*this).run(x, y, length) = toQRgb(color);
}

void Bitmap::fill(Color color)
{
    if (isEmpty())
        return;
    const std::uint32_t value = toQRgb(color);
    forgetFlat();
    // Tiles of this bitmap's own are filled where they are; shared ones are
    // let go for one filled tile that serves them all.
    Tile shared;
    Tile* tile = m_tiles.data();
    for (int top = 0; top < m_height; top += T) {
        for (int left = 0; left < m_width; left += T, ++tile) {
            // The count is read afresh for each entry: after setSize(128, 64), with no copies
            // made, both entries show one black tile. The first sees a count of 2 and takes the
            // new tile; the second then sees 1 and is filled in place.
            if (tile->use_count() != 1) {
                if (!shared)
                    shared = filledTile(value);
                *tile = shared;
            } else if (left + T <= m_width && top + T <= m_height) {
                std::fill_n(tile->get(), T * T, value);
            } else {
                // Only the part inside the picture: its edge tiles' rest is never read.
                for (int y = 0; y < std::min(T, m_height - top); ++y)
                    std::fill_n(tile->get() + y * T, std::min(T, m_width - left), value);
            }
        }
    }
}

QImage Bitmap::toImage() const
{
    if (isEmpty())
        return {};
    QImage image(m_width, m_height, QImage::Format_RGB32);
    auto* bits = reinterpret_cast<std::uint32_t*>(image.bits());
    const qsizetype stride = image.bytesPerLine() / qsizetype(sizeof(std::uint32_t));
    // Row by row of the image, each row gathered from its tiles.
    for (int y = 0; y < m_height; ++y) {
        std::uint32_t* out = bits + y * stride;
        // In a picture 130 pixels wide, row 70 lies in tile row 1, so it starts at entry 3 and 6 *
        // 64 = 384 pixels into each tile. Two whole tiles are copied, then the 2 pixels left over.
        const Tile* tile = m_tiles.data() + std::size_t(y / T) * std::size_t(tileColumns());
        const std::uint32_t offset = std::uint32_t(y % T) * T;
        int left = 0;
        for (; left + T <= m_width; left += T, out += T, ++tile)
            std::memcpy(out, tile->get() + offset, T * sizeof(std::uint32_t));
        if (left < m_width)
            std::memcpy(out, tile->get() + offset, std::size_t(m_width - left) * sizeof(std::uint32_t));
    }
    return image;
}

const QImage& Bitmap::image() const
{
    static const QImage none;
    if (isEmpty())
        return none;
    // Copies that still share m_flat find the image made here. The reference returned is to that
    // shared object, which a later write may empty or replace.
    if (m_flat->isNull())
        *m_flat = toImage();
    return *m_flat;
}

void Bitmap::newFlat()
{
    // A sole holder can empty the image in place. Otherwise copies still show the old pixels
    // through it, so it is left to them; a null m_flat, with a count of 0, also gets a new one.
    if (m_flat.use_count() == 1)
        *m_flat = QImage();
    else
        m_flat = std::make_shared<QImage>();
}

Bitmap Bitmap::fromImage(const QImage& image)
{
    if (image.isNull())
        return {};
    // This local holds converted pixels alive until fromPixels() has copied them.
    const QImage source
        = image.format() == QImage::Format_RGB32 ? image : image.convertToFormat(QImage::Format_RGB32);
    return fromPixels(source.width(), source.height(),
        reinterpret_cast<const std::uint32_t*>(source.constBits()),
        source.bytesPerLine() / qsizetype(sizeof(std::uint32_t)));
}

Bitmap Bitmap::fromPixels(int width, int height, const std::uint32_t* pixels, std::ptrdiff_t stride)
{
    Bitmap bitmap;
    if (width <= 0 || height <= 0)
        return bitmap;
    bitmap.m_width = width;
    bitmap.m_height = height;
    bitmap.newFlat();
    bitmap.m_tiles.reserve(std::size_t(bitmap.tileColumns()) * std::size_t(bitmap.tileRows()));
    // Band by band of tile rows, each band's picture rows read in order.
    for (int top = 0; top < height; top += T) {
        const int bandHeight = std::min(T, height - top);
        // For 130 x 70 pixels the second band has first = 3 and bandHeight = 6.
        const std::size_t first = bitmap.m_tiles.size();
        for (int left = 0; left < width; left += T)
            // Tiles over the right or bottom edge get their unused part defined too.
            bitmap.m_tiles.push_back(
                left + T <= width && bandHeight == T ? newTileMemory() : filledTile(detail::kOpaque));
        for (int y = 0; y < bandHeight; ++y) {
            const std::uint32_t* in = pixels + (top + y) * stride;
            Tile* tile = bitmap.m_tiles.data() + first;
            for (int left = 0; left < width; left += T, in += T, ++tile) {
                std::uint32_t* out = tile->get() + y * T;
                if (left + T <= width)
                    copyTileRowOpaque(out, in);
                else
                    for (int x = 0; x < width - left; ++x)
                        out[x] = in[x] | detail::kOpaque;
            }
        }
    }
    return bitmap;
}

Bitmap Bitmap::fromTiles(int width, int height, std::vector<Tile> tiles)
{
    Bitmap bitmap;
    if (width <= 0 || height <= 0)
        return bitmap;
    bitmap.m_width = width;
    bitmap.m_height = height;
    // The size must be set before the tile counts can be worked out: 130 x 70 needs exactly 3 * 2
    // = 6 tiles. Only the number is checked, so the caller answers for each tile's memory.
    if (tiles.size() != std::size_t(bitmap.tileColumns()) * std::size_t(bitmap.tileRows()))
        return {};
    bitmap.newFlat();
    bitmap.m_tiles = std::move(tiles);
    return bitmap;
}

bool Bitmap::sharesTile(const Bitmap& other, int column, int row) const
{
    const auto inside = [column, row](const Bitmap& b) {
        return column >= 0 && row >= 0 && column < b.tileColumns() && row < b.tileRows();
    };
    if (!inside(*this) || !inside(other))
        return false;
    // Each side uses its own column count: tile (1, 1) is entry 4 in a picture three tiles wide,
    // but entry 3 in one two tiles wide.
    return m_tiles[std::size_t(row * tileColumns() + column)].get()
        == other.m_tiles[std::size_t(row * other.tileColumns() + column)].get();
}

bool Bitmap::operator==(const Bitmap& other) const
{
    if (m_width != other.m_width || m_height != other.m_height)
        return false;
    const int columns = tileColumns();
    for (std::size_t i = 0; i < m_tiles.size(); ++i) {
        const std::uint32_t* a = m_tiles[i].get();
        const std::uint32_t* b = other.m_tiles[i].get();
        // The same memory means the same pixels, so tiles still shared between copies are not
        // read.
        if (a == b)
            continue;
        const int left = int(i % std::size_t(columns)) * T;
        const int top = int(i / std::size_t(columns)) * T;
        // Only pixels inside the picture count, since fill() can leave old values in the rest of
        // an edge tile.
        const std::size_t bytes = std::size_t(std::min(T, m_width - left)) * sizeof(std::uint32_t);
        for (int y = 0; y < std::min(T, m_height - top); ++y)
            if (std::memcmp(a + y * T, b + y * T, bytes) != 0)
                return false;
    }
    return true;
}

} // namespace gdi
