#include "drawing/X11ScreenRead.h"

#include "drawing/TileRows.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstdlib>
#include <sys/ipc.h>
#include <sys/shm.h>
#include <xcb/shm.h>
#include <xcb/xcb.h>

namespace {

constexpr int T = gdi::Bitmap::TileSize;
constexpr std::size_t kTilePixels = std::size_t(T) * T;

// Whether the root window's pixels are 32-bit words of 0x??RRGGBB in this
// machine's byte order, as the tiles keep them.
bool rootHasTilePixels(const xcb_setup_t* setup, const xcb_screen_t* screen)
{
    const bool ownOrder = (setup->image_byte_order == XCB_IMAGE_ORDER_LSB_FIRST)
        == (std::endian::native == std::endian::little);
    if (!ownOrder)
        return false;
    bool wordPixels = false;
    for (auto format = xcb_setup_pixmap_formats_iterator(setup); format.rem; xcb_format_next(&format)) {
        if (format.data->depth == screen->root_depth)
            wordPixels = format.data->bits_per_pixel == 32 && format.data->scanline_pad == 32;
    }
    if (!wordPixels)
        return false;
    for (auto depth = xcb_screen_allowed_depths_iterator(screen); depth.rem; xcb_depth_next(&depth)) {
        for (auto visual = xcb_depth_visuals_iterator(depth.data); visual.rem; xcb_visualtype_next(&visual)) {
            if (visual.data->visual_id == screen->root_visual)
                return visual.data->_class == XCB_VISUAL_CLASS_TRUE_COLOR
                    && visual.data->red_mask == 0xFF0000u && visual.data->green_mask == 0xFF00u
                    && visual.data->blue_mask == 0xFFu;
        }
    }
    return false;
}

} // namespace

struct X11ScreenRead::Connection {
    xcb_connection_t* xcb = nullptr;
    xcb_window_t root = 0;

    ~Connection()
    {
        if (xcb)
            xcb_disconnect(xcb);
    }
};

// A shared memory segment attached to the server, into which it writes the
// bands of screen rows. It is the reader's alone: the pixels move on into
// tiles, so the segment needs room for a few bands only.
struct X11ScreenRead::Segment {
    std::shared_ptr<Connection> connection;
    xcb_shm_seg_t id = 0;
    std::uint32_t* pixels = nullptr;
    std::size_t bytes = 0;

    ~Segment()
    {
        xcb_shm_detach(connection->xcb, id);
        xcb_flush(connection->xcb);
        shmdt(pixels);
    }

    // A new segment attached to the server; null when the server cannot
    // reach this machine's memory (a remote display) or there is none.
    static std::unique_ptr<Segment> make(const std::shared_ptr<Connection>& connection, std::size_t bytes)
    {
        const int memory = shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600);
        if (memory < 0)
            return {};
        void* address = shmat(memory, nullptr, 0);
        const xcb_shm_seg_t id = xcb_generate_id(connection->xcb);
        xcb_generic_error_t* error = address == reinterpret_cast<void*>(-1)
            ? nullptr
            : xcb_request_check(connection->xcb, xcb_shm_attach_checked(connection->xcb, id, memory, 0));
        // Marked for removal once both sides are attached: it goes with the
        // last detach, even when the program ends abruptly.
        shmctl(memory, IPC_RMID, nullptr);
        if (address == reinterpret_cast<void*>(-1))
            return {};
        if (error) {
            std::free(error);
            shmdt(address);
            return {};
        }
        auto segment = std::make_unique<Segment>();
        segment->connection = connection;
        segment->id = id;
        segment->pixels = static_cast<std::uint32_t*>(address);
        segment->bytes = bytes;
        return segment;
    }
};

namespace {

// Bands of screen rows the server may be writing while the last one in is
// moved into tiles.
constexpr int kBands = 4;

// One band is a row of tiles, the screen's width across.
std::size_t segmentBytes(int width)
{
    return std::size_t(kBands) * std::size_t(width) * T * sizeof(std::uint32_t);
}

// Moves a band of `height` screen rows, `width` pixels each, into its row of
// tiles; the part of an edge tile outside the screen is black. Screen row by
// screen row: the band is read in the order the server wrote it.
void moveBandIntoTiles(const std::uint32_t* band, int width, int height, std::uint32_t* tiles)
{
    for (int y = 0; y < height; ++y)
        moveRowIntoTiles(band + std::size_t(y) * std::size_t(width), width, tiles + std::size_t(y) * T,
            PixelOrder::RedHigh);
    blackenRowsBelow(tiles, (width + T - 1) / T, height);
}

} // namespace

X11ScreenRead::X11ScreenRead(const QByteArray& display, Transfer wanted, QSize expected)
{
    int screenNumber = 0;
    auto connection = std::make_shared<Connection>();
    connection->xcb = xcb_connect(display.isEmpty() ? nullptr : display.constData(), &screenNumber);
    if (xcb_connection_has_error(connection->xcb))
        return;
    const xcb_setup_t* setup = xcb_get_setup(connection->xcb);
    auto screen = xcb_setup_roots_iterator(setup);
    for (int i = 0; i < screenNumber && screen.rem; ++i)
        xcb_screen_next(&screen);
    if (!screen.rem || !rootHasTilePixels(setup, screen.data))
        return;
    connection->root = screen.data->root;
    m_connection = std::move(connection);
    m_transfer = Transfer::Socket;
    if (wanted != Transfer::SharedMemory)
        return;
    const xcb_query_extension_reply_t* extension = xcb_get_extension_data(m_connection->xcb, &xcb_shm_id);
    if (!extension || !extension->present)
        return;
    xcb_shm_query_version_reply_t* version
        = xcb_shm_query_version_reply(m_connection->xcb, xcb_shm_query_version(m_connection->xcb), nullptr);
    if (!version)
        return;
    std::free(version);
    // A first segment, made now rather than at the first read: it also shows
    // whether the server can attach this machine's memory at all.
    const QSize size = expected.isEmpty() ? QSize(T, T) : expected;
    m_segment = Segment::make(m_connection, segmentBytes(size.width()));
    if (m_segment)
        m_transfer = Transfer::SharedMemory;
}

X11ScreenRead::~X11ScreenRead() = default;

bool X11ScreenRead::usable() const
{
    return m_connection != nullptr;
}

X11ScreenRead::Transfer X11ScreenRead::transfer() const
{
    return m_transfer;
}

gdi::Bitmap X11ScreenRead::read(const QRect& area)
{
    if (!usable() || area.isEmpty())
        return {};
    // A segment that cannot be made now (the system's limit) leaves the socket.
    if (m_transfer == Transfer::SharedMemory)
        if (gdi::Bitmap picture = readShared(area); !picture.isEmpty())
            return picture;
    return readThroughSocket(area);
}

void X11ScreenRead::prepareMemory(QSize size)
{
    if (m_transfer == Transfer::SharedMemory)
        m_tiles.makeResident(size);
}

X11ScreenRead::Segment* X11ScreenRead::bandSegment(int width)
{
    if (!m_segment || m_segment->bytes != segmentBytes(width))
        m_segment = Segment::make(m_connection, segmentBytes(width));
    return m_segment.get();
}

gdi::Bitmap X11ScreenRead::readShared(const QRect& area)
{
    const int width = area.width();
    const int height = area.height();
    const int columns = (width + T - 1) / T;
    const int rows = (height + T - 1) / T;
    Segment* segment = bandSegment(width);
    std::uint32_t* tiles = m_tiles.freeTiles(area.size());
    if (!segment || !tiles)
        return {};
    // One row of tiles a request, in whole screen rows as the server keeps
    // them. The server fills the next bands while the last one in is moved
    // into its tiles; a band's place is asked for again once it is moved.
    xcb_connection_t* xcb = m_connection->xcb;
    const std::size_t bandPixels = std::size_t(width) * T;
    std::array<xcb_shm_get_image_cookie_t, kBands> cookies {};
    const auto request = [&](int row) {
        cookies[std::size_t(row % kBands)] = xcb_shm_get_image(xcb, m_connection->root,
            std::int16_t(area.x()), std::int16_t(area.y() + row * T), std::uint16_t(width),
            std::uint16_t(std::min(T, height - row * T)), ~0u, XCB_IMAGE_FORMAT_Z_PIXMAP, segment->id,
            std::uint32_t(std::size_t(row % kBands) * bandPixels * sizeof(std::uint32_t)));
    };
    int requested = 0;
    while (requested < std::min(rows, kBands))
        request(requested++);
    xcb_flush(xcb);
    bool complete = true;
    for (int row = 0; row < requested; ++row) {
        xcb_generic_error_t* error = nullptr;
        xcb_shm_get_image_reply_t* reply
            = xcb_shm_get_image_reply(xcb, cookies[std::size_t(row % kBands)], &error);
        complete = complete && reply;
        std::free(reply);
        std::free(error);
        if (!complete)
            continue; // the replies of the bands asked for are collected all the same
        moveBandIntoTiles(segment->pixels + std::size_t(row % kBands) * bandPixels, width,
            std::min(T, height - row * T), tiles + std::size_t(row) * std::size_t(columns) * kTilePixels);
        if (requested < rows) {
            request(requested++);
            xcb_flush(xcb);
        }
    }
    finishTileWrites();
    if (!complete)
        return {};
    return m_tiles.picture(area.size());
}

gdi::Bitmap X11ScreenRead::readThroughSocket(const QRect& area)
{
    xcb_connection_t* xcb = m_connection->xcb;
    xcb_get_image_reply_t* reply = xcb_get_image_reply(xcb,
        xcb_get_image(xcb, XCB_IMAGE_FORMAT_Z_PIXMAP, m_connection->root, std::int16_t(area.x()),
            std::int16_t(area.y()), std::uint16_t(area.width()), std::uint16_t(area.height()), ~0u),
        nullptr);
    if (!reply)
        return {};
    gdi::Bitmap picture;
    const auto* pixels = reinterpret_cast<const std::uint32_t*>(xcb_get_image_data(reply));
    if (std::size_t(xcb_get_image_data_length(reply))
        >= std::size_t(area.width()) * std::size_t(area.height()) * sizeof(std::uint32_t))
        picture = gdi::Bitmap::fromPixels(area.width(), area.height(), pixels, area.width());
    std::free(reply);
    return picture;
}
