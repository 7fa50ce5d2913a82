/*
 * Turns a compositor's screencopy frames into tiled pictures. Opening a Connection binds the
 * shared memory, screencopy and output globals. A read then finds the output at the area's corner,
 * has a Frame describe itself, finds or makes a Buffer of that layout, asks for the copy, waits
 * for it and moves the rows into tiles. Listener callbacks only record what they are told in the
 * Output or Frame they point to, and the waiting code watches those fields. prepare() does the
 * describing ahead, leaving a frame that the next read of the same area uses up.
 */
#include "drawing/WlrScreenCopy.h"

#include "drawing/PortalScreenshot.h"
#include "drawing/TileRows.h"
#include "drawing/WaylandConnection.h"

#include <QtGlobal>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <sys/mman.h>
#include <unistd.h>
#include <vector>
#include <wayland-client.h>
#include <wlr-screencopy-unstable-v1-client-protocol.h>
#include <xdg-output-unstable-v1-client-protocol.h>

namespace {

constexpr int T = gdi::Bitmap::TileSize;
constexpr std::size_t kTilePixels = std::size_t(T) * T;
// DRM's codes for the orders with blue in the high byte, which wl_shm shares.
constexpr std::uint32_t kXbgr8888 = 0x34324258u;
constexpr std::uint32_t kAbgr8888 = 0x34324241u;
// How long the compositor may take to describe or copy a frame; a
// compositor that takes longer leaves the screen to the portal.
constexpr std::chrono::milliseconds kAnswerTime { 3000 };

// Chooses the pixel order for moveFrameIntoTiles, which takes whatever is not listed here as
// having red in the high byte.
bool blueInHighByte(std::uint32_t format)
{
    return format == kXbgr8888 || format == kAbgr8888;
}

} // namespace

// To be asked before moveFrameIntoTiles, which does not check the format itself. wl_shm gives
// XRGB8888 and ARGB8888 numbers of its own instead of their DRM codes.
bool readableShmFormat(std::uint32_t format)
{
    return format == WL_SHM_FORMAT_XRGB8888 || format == WL_SHM_FORMAT_ARGB8888 || blueInHighByte(format);
}

void moveFrameIntoTiles(const ShmFrame& frame, const unsigned char* pixels, std::uint32_t* tiles)
{
    const PixelOrder order = blueInHighByte(frame.format) ? PixelOrder::BlueHigh : PixelOrder::RedHigh;
    // Rounded up, so that a partly filled last tile counts: were T 64, a frame 130 pixels wide
    // would take (130 + 63) / 64 = 3 columns.
    const int columns = (frame.width + T - 1) / T;
    // An inverted frame is walked from its last row in memory backwards. With 3 rows of 8 bytes,
    // first is at byte 16 and the stride is -8, so the rows come from bytes 16, 8 and 0.
    const std::ptrdiff_t stride = frame.yInverted ? -std::ptrdiff_t(frame.stride) : frame.stride;
    const unsigned char* first
        = frame.yInverted ? pixels + std::ptrdiff_t(frame.height - 1) * frame.stride : pixels;
    // Row by row of the frame, in the order the compositor wrote them.
    for (int y = 0; y < frame.height; ++y) {
        const auto* in = reinterpret_cast<const std::uint32_t*>(first + y * stride);
        // A tile's pixels lie together, so the address is the start of the row of tiles plus the
        // row within the tile. With T 64 and 3 columns, y = 70 gives 1 * 3 * 4096 + 6 * 64 = 12672
        // pixels.
        moveRowIntoTiles(in, frame.width,
            tiles + std::size_t(y / T) * std::size_t(columns) * kTilePixels + std::size_t(y % T) * T, order);
    }
    // Skipped when the height is a multiple of T: the address would then be that of a row of tiles
    // past the last one.
    if (const int used = frame.height % T; used != 0)
        blackenRowsBelow(
            tiles + std::size_t(frame.height / T) * std::size_t(columns) * kTilePixels, columns, used);
    finishTileWrites();
}

// An output as the compositor describes it; its position comes from
// xdg-output, which a compositor may lack.
struct WlrScreenCopy::Output {
    wl_output* proxy = nullptr;
    // The version bound, not the one offered; the destructor chooses its request by it.
    std::uint32_t version = 0;
    // The registry's number for the output, by which removeGlobal finds it.
    std::uint32_t global = 0;
    zxdg_output_v1* xdg = nullptr;
    QPoint position;
    // Tells an output placed at (0, 0) from one whose position was never told.
    bool positioned = false;
    std::int32_t transform = WL_OUTPUT_TRANSFORM_NORMAL;

    ~Output()
    {
        // Made from the wl_output, so it goes before it.
        if (xdg)
            zxdg_output_v1_destroy(xdg);
        // Version 3 is the first that can be released.
        if (version >= 3)
            wl_output_release(proxy);
        else
            wl_output_destroy(proxy);
    }
};

// Owns what was bound from the registry. The destructor's body runs before the members are
// destroyed, so the proxies go while link still holds their connection.
struct WlrScreenCopy::Connection {
    wl_shm* shm = nullptr;
    zwlr_screencopy_manager_v1* manager = nullptr;
    std::uint32_t managerVersion = 0;
    zxdg_output_manager_v1* xdgManager = nullptr;
    // Held by pointer, because the listeners keep each Output's address, which must not change
    // when the vector grows.
    std::vector<std::unique_ptr<Output>> outputs;
    // Borrowed from the link and set before the first bind; not destroyed here.
    wl_registry* registry = nullptr;
    // Last, so that the proxies above go before the connection they belong to.
    std::unique_ptr<WaylandConnection> link;

    ~Connection()
    {
        outputs.clear();
        if (xdgManager)
            zxdg_output_manager_v1_destroy(xdgManager);
        if (manager)
            zwlr_screencopy_manager_v1_destroy(manager);
        if (shm)
            wl_shm_destroy(shm);
    }

    bool broken() const
    {
        return !link || link->broken();
    }

    bool dispatchUntil(const std::function<bool()>& done)
    {
        return link->dispatchUntil(done);
    }

    bool roundtrip()
    {
        return link->roundtrip();
    }

    void describeOutput(Output& output)
    {
        // Static, since libwayland keeps the pointer to the listener. The empty handlers are
        // needed: libwayland ends the program when an event arrives whose handler is null.
        static constexpr zxdg_output_v1_listener listener {
            .logical_position =
                [](void* data, zxdg_output_v1*, std::int32_t x, std::int32_t y) {
                    auto* output = static_cast<Output*>(data);
                    output->position = QPoint(x, y);
                    output->positioned = true;
                },
            .logical_size = [](void*, zxdg_output_v1*, std::int32_t, std::int32_t) {},
            .done = [](void*, zxdg_output_v1*) {},
            .name = [](void*, zxdg_output_v1*, const char*) {},
            .description = [](void*, zxdg_output_v1*, const char*) {},
        };
        // The output and the xdg manager may be announced in either order. Whichever comes second
        // makes the call that gets past this check, and an output already described is left alone.
        if (!xdgManager || output.xdg)
            return;
        output.xdg = zxdg_output_manager_v1_get_xdg_output(xdgManager, output.proxy);
        zxdg_output_v1_add_listener(output.xdg, &listener, &output);
    }

    void addOutput(std::uint32_t global, std::uint32_t version)
    {
        static constexpr wl_output_listener listener {
            .geometry = [](void* data, wl_output*, std::int32_t, std::int32_t, std::int32_t, std::int32_t,
                            std::int32_t, const char*, const char*,
                            std::int32_t transform) { static_cast<Output*>(data)->transform = transform; },
            .mode = [](void*, wl_output*, std::uint32_t, std::int32_t, std::int32_t, std::int32_t) {},
            .done = [](void*, wl_output*) {},
            .scale = [](void*, wl_output*, std::int32_t) {},
            .name = [](void*, wl_output*, const char*) {},
            .description = [](void*, wl_output*, const char*) {},
        };
        auto output = std::make_unique<Output>();
        output->global = global;
        // Capped at 3, the version that brings release: an offer of 4 is bound as 3, an offer of 2
        // stays 2 and is destroyed the older way.
        output->version = std::min(version, 3u);
        output->proxy = static_cast<wl_output*>(
            wl_registry_bind(registry, global, &wl_output_interface, output->version));
        // The address stays good after the move into outputs, which moves the pointer and not the
        // Output.
        wl_output_add_listener(output->proxy, &listener, output.get());
        describeOutput(*output);
        outputs.push_back(std::move(output));
    }

    void addGlobal(std::uint32_t global, const char* interface, std::uint32_t version)
    {
        // Binding a higher version than the compositor offers is a protocol error that ends the
        // connection, hence the smaller of the two.
        const auto bind = [&](const wl_interface* type, std::uint32_t highest) {
            return wl_registry_bind(registry, global, type, std::min(version, highest));
        };
        if (std::strcmp(interface, wl_shm_interface.name) == 0 && !shm) {
            shm = static_cast<wl_shm*>(bind(&wl_shm_interface, 1));
        } else if (std::strcmp(interface, zwlr_screencopy_manager_v1_interface.name) == 0 && !manager) {
            // Kept because Frame::capture must know which event ends a description.
            managerVersion = std::min(version, 3u);
            manager = static_cast<zwlr_screencopy_manager_v1*>(
                bind(&zwlr_screencopy_manager_v1_interface, managerVersion));
        } else if (std::strcmp(interface, zxdg_output_manager_v1_interface.name) == 0 && !xdgManager) {
            xdgManager = static_cast<zxdg_output_manager_v1*>(bind(&zxdg_output_manager_v1_interface, 1));
            // Outputs announced before the manager could not ask for their position yet.
            for (const auto& output : outputs)
                describeOutput(*output);
        } else if (std::strcmp(interface, wl_output_interface.name) == 0) {
            addOutput(global, version);
        }
    }

    void removeGlobal(std::uint32_t global)
    {
        // Called for globals of any kind; a number that belongs to no output erases nothing.
        std::erase_if(outputs, [&](const auto& output) { return output->global == global; });
    }

    static std::unique_ptr<Connection> open(const QByteArray& name)
    {
        auto connection = std::make_unique<Connection>();
        connection->link = WaylandConnection::connect(name, kAnswerTime);
        // The callbacks outlive this function but not the Connection's use of its link; returning
        // the unique_ptr leaves the object where it is, so the address holds.
        Connection* self = connection.get();
        if (!connection->link
            || !connection->link->listen({ [self](wl_registry* registry, std::uint32_t global,
                                               const char* interface, std::uint32_t version) {
                                              self->registry = registry;
                                              self->addGlobal(global, interface, version);
                                          },
                [self](std::uint32_t global) { self->removeGlobal(global); } }))
            return {};
        // The xdg manager may be missing: outputAt can do without positions when there is a single
        // output.
        if (!connection->manager || !connection->shm)
            return {};
        return connection;
    }

    // The output at the position in the layout; where the compositor tells
    // no positions, its only output.
    Output* outputAt(QPoint position) const
    {
        // Only the exact corner matches: with outputs at (0, 0) and (1920, 0), a position of (100,
        // 0) finds neither.
        for (const auto& output : outputs)
            if (output->positioned && output->position == position)
                return output.get();
        // A lone output with a known position elsewhere is not taken, since the area asked for is
        // then not on it.
        const bool positions = std::any_of(
            outputs.begin(), outputs.end(), [](const auto& output) { return output->positioned; });
        return outputs.size() == 1 && !positions ? outputs.front().get() : nullptr;
    }
};

// Shared memory the compositor copies frames of one layout into, kept for the
// next read.
struct WlrScreenCopy::Buffer {
    wl_buffer* proxy = nullptr;
    unsigned char* pixels = nullptr;
    std::size_t bytes = 0;
    ShmFrame layout;

    ~Buffer()
    {
        if (proxy)
            wl_buffer_destroy(proxy);
        if (pixels)
            munmap(pixels, bytes);
    }

    static std::unique_ptr<Buffer> make(wl_shm* shm, const ShmFrame& layout)
    {
        // For 1080 rows of 7680 bytes this is 8294400 bytes.
        const std::size_t bytes = std::size_t(layout.stride) * std::size_t(layout.height);
        const int memory = memfd_create("scrawlpad-screen", MFD_CLOEXEC);
        if (memory < 0)
            return {};
        // Allocated in full now, so that the compositor's copy does not wait
        // for fresh pages.
        void* address = posix_fallocate(memory, 0, off_t(bytes)) == 0
            ? mmap(nullptr, bytes, PROT_READ, MAP_SHARED, memory, 0)
            : MAP_FAILED;
        if (address == MAP_FAILED) {
            close(memory);
            return {};
        }
        auto buffer = std::make_unique<Buffer>();
        buffer->pixels = static_cast<unsigned char*>(address);
        buffer->bytes = bytes;
        buffer->layout = layout;
        // The descriptor and the pool are needed only until the buffer exists. The mapping and the
        // compositor's buffer each keep the memory alive after both are gone.
        wl_shm_pool* pool = wl_shm_create_pool(shm, memory, std::int32_t(bytes));
        buffer->proxy
            = wl_shm_pool_create_buffer(pool, 0, layout.width, layout.height, layout.stride, layout.format);
        wl_shm_pool_destroy(pool);
        close(memory);
        return buffer;
    }
};

// One frame of an output, from its description to its copy.
struct WlrScreenCopy::Frame {
    // A frame goes from Describing to Described by events, to Copying by read(), and to Ready by
    // an event. Failed can come at any point, so waits end on leaving a state rather than on
    // reaching one.
    enum class State { Describing, Described, Copying, Ready, Failed };

    zwlr_screencopy_frame_v1* proxy = nullptr;
    QRect area;
    State state = State::Describing;
    ShmFrame layout;
    // A version 3 compositor may finish its description without offering shared memory; such a
    // frame is refused.
    bool shm = false;
    // Told with the copy, not with the description, so it is kept apart from the layout.
    bool yInverted = false;
    // Before version 3 the frame's one buffer event is its whole description.
    bool describedByBuffer = false;

    ~Frame()
    {
        zwlr_screencopy_frame_v1_destroy(proxy);
    }

    // Returns null when the wait fails, but a frame the compositor refused comes back as Failed,
    // so the caller must look at the state.
    static std::unique_ptr<Frame> capture(Connection& connection, Output& output, const QRect& area)
    {
        static constexpr zwlr_screencopy_frame_v1_listener listener {
            .buffer =
                [](void* data, zwlr_screencopy_frame_v1*, std::uint32_t format, std::uint32_t width,
                    std::uint32_t height, std::uint32_t stride) {
                    auto* frame = static_cast<Frame*>(data);
                    frame->layout = { format, int(width), int(height), int(stride), false };
                    frame->shm = true;
                    // From version 3 on other buffer events may follow, and buffer_done ends the
                    // description instead.
                    if (frame->describedByBuffer)
                        frame->state = State::Described;
                },
            .flags =
                [](void* data, zwlr_screencopy_frame_v1*, std::uint32_t flags) {
                    static_cast<Frame*>(data)->yInverted = flags & ZWLR_SCREENCOPY_FRAME_V1_FLAGS_Y_INVERT;
                },
            .ready = [](void* data, zwlr_screencopy_frame_v1*, std::uint32_t, std::uint32_t,
                         std::uint32_t) { static_cast<Frame*>(data)->state = State::Ready; },
            .failed
            = [](void* data, zwlr_screencopy_frame_v1*) { static_cast<Frame*>(data)->state = State::Failed; },
            .damage = [](void*, zwlr_screencopy_frame_v1*, std::uint32_t, std::uint32_t, std::uint32_t,
                          std::uint32_t) {},
            .linux_dmabuf
            = [](void*, zwlr_screencopy_frame_v1*, std::uint32_t, std::uint32_t, std::uint32_t) {},
            .buffer_done
            = [](void* data,
                  zwlr_screencopy_frame_v1*) { static_cast<Frame*>(data)->state = State::Described; },
        };
        auto frame = std::make_unique<Frame>();
        frame->area = area;
        frame->describedByBuffer = connection.managerVersion < 3;
        // No pointer in the picture: the user draws on the desktop, not on it.
        frame->proxy = zwlr_screencopy_manager_v1_capture_output(connection.manager, 0, output.proxy);
        zwlr_screencopy_frame_v1_add_listener(frame->proxy, &listener, frame.get());
        if (!connection.dispatchUntil([&] { return frame->state != State::Describing; }))
            return {};
        return frame;
    }
};

WlrScreenCopy::WlrScreenCopy(const QByteArray& display)
    : m_connection(Connection::open(display))
{
}

WlrScreenCopy::~WlrScreenCopy()
{
    // The frame and the buffer go before the connection they belong to.
    m_frame.reset();
    m_buffer.reset();
}

bool WlrScreenCopy::usable() const
{
    return m_connection && !m_connection->broken();
}

// The buffer stays the reader's and lasts until a frame of another layout is asked for. yInverted
// is not compared, as it changes nothing about the memory.
WlrScreenCopy::Buffer* WlrScreenCopy::bufferFor(const ShmFrame& layout)
{
    const ShmFrame& kept = m_buffer ? m_buffer->layout : ShmFrame {};
    if (!m_buffer || kept.format != layout.format || kept.width != layout.width
        || kept.height != layout.height || kept.stride != layout.stride)
        m_buffer = Buffer::make(m_connection->shm, layout);
    return m_buffer.get();
}

std::unique_ptr<WlrScreenCopy::Frame> WlrScreenCopy::describedFrame(const QRect& area)
{
    // Outputs that came, went or moved since the last read.
    if (!m_connection->roundtrip())
        return {};
    Output* output = m_connection->outputAt(area.topLeft());
    // A turned output's frame is not upright; the portal turns it.
    if (!output || output->transform != WL_OUTPUT_TRANSFORM_NORMAL)
        return {};
    std::unique_ptr<Frame> frame = Frame::capture(*m_connection, *output, area);
    // The wait also ends on Failed, so having a frame is not enough.
    if (!frame || frame->state != Frame::State::Described || !frame->shm)
        return {};
    const ShmFrame& layout = frame->layout;
    // Rows are read as 32-bit words, so the stride must be a multiple of 4 and hold a full row: at
    // least 7680 bytes for 1920 pixels. bufferFor comes last, so that a refused layout does not
    // replace the kept buffer.
    if (!readableShmFormat(layout.format) || QSize(layout.width, layout.height) != area.size()
        || layout.stride < layout.width * 4 || layout.stride % 4 != 0 || !bufferFor(layout))
        return {};
    return frame;
}

void WlrScreenCopy::prepare(const QRect& area)
{
    if (!usable() || area.isEmpty())
        return;
    // Null is no loss here: read() then asks for a frame again.
    m_frame = describedFrame(area);
    m_tiles.makeResident(area.size());
}

gdi::Bitmap WlrScreenCopy::read(const QRect& area)
{
    if (!usable() || area.isEmpty())
        return {};
    // Taken out of m_frame at once, because a frame can be copied a single time; whatever happens
    // below, the next read does not meet it again.
    std::unique_ptr<Frame> frame = std::move(m_frame);
    if (!frame || frame->area != area)
        frame = describedFrame(area);
    if (!frame)
        return {};
    // Set before the wait, whose condition would otherwise hold at once with the frame still
    // Described.
    frame->state = Frame::State::Copying;
    zwlr_screencopy_frame_v1_copy(frame->proxy, m_buffer->proxy);
    if (!m_connection->dispatchUntil([&] { return frame->state != Frame::State::Copying; })
        || frame->state != Frame::State::Ready)
        return {};
    std::uint32_t* tiles = m_tiles.freeTiles(area.size());
    if (!tiles)
        return {};
    // A copy, so that this frame's orientation does not stay in the kept buffer's layout.
    ShmFrame layout = m_buffer->layout;
    layout.yInverted = frame->yInverted;
    moveFrameIntoTiles(layout, m_buffer->pixels, tiles);
    return m_tiles.picture(area.size());
}

WlrScreenCopy* compositorScreenCopy()
{
    // Made once, even when the result is null: a later change of the variable has no effect. A
    // variable set to an empty value counts as not set.
    static const std::unique_ptr<WlrScreenCopy> reader = [] {
        std::unique_ptr<WlrScreenCopy> made;
        if (screenThroughPortal() && qEnvironmentVariableIsEmpty("SCRAWLPAD_NO_SCREENCOPY"))
            made = std::make_unique<WlrScreenCopy>();
        return made;
    }();
    // Asked at each call, since the connection can break later; the reader is not connected anew.
    return reader && reader->usable() ? reader.get() : nullptr;
}
