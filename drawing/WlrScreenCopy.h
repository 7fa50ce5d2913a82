#pragma once

#include "drawing/TileBlock.h"
#include "gdi/Bitmap.h"

#include <QByteArray>
#include <QRect>

#include <cstdint>
#include <memory>

// How the compositor lays out a frame in the shared memory it copies it into.
struct ShmFrame {
    std::uint32_t format = 0; // a wl_shm format
    int width = 0;
    int height = 0;
    int stride = 0; // bytes from the start of one row to the next
    bool yInverted = false; // the bottom row comes first
};

// Whether frames of this wl_shm format can be moved into tiles: 32-bit words
// of 8-bit red, green and blue, in either order, with or without alpha.
bool readableShmFormat(std::uint32_t format);

// Moves a frame of a readable format into tiles laid out as TileBlock keeps
// them, upright and made opaque; the part of an edge tile outside the frame
// is black.
void moveFrameIntoTiles(const ShmFrame& frame, const unsigned char* pixels, std::uint32_t* tiles);

// Reads an output of a wlroots compositor through its screencopy protocol,
// without the pointer: the compositor copies the output into shared memory,
// from which the pixels move into the picture's tiles. The reader has a
// connection of its own, so that nothing of Qt's waits on it.
class WlrScreenCopy {
public:
    // Connects to the compositor named (WAYLAND_DISPLAY's when empty) and
    // learns its outputs.
    explicit WlrScreenCopy(const QByteArray& display = {});
    ~WlrScreenCopy();
    WlrScreenCopy(const WlrScreenCopy&) = delete;
    WlrScreenCopy& operator=(const WlrScreenCopy&) = delete;

    // Whether the compositor was reached and offers screencopy.
    bool usable() const;

    // Asks for the next frame of the output at the area, given by its
    // top-left corner in the compositor's layout and its size in device
    // pixels, and prepares the memory the frame and its picture need, so
    // that the read only copies.
    void prepare(const QRect& area);
    // The pixels of the output at the area; an empty bitmap when there is no
    // such output, it is turned, or the compositor fails or does not answer.
    gdi::Bitmap read(const QRect& area);

private:
    struct Connection;
    struct Output;
    struct Frame;
    struct Buffer;

    // A frame of the output at the area whose buffer is ready for its copy; null when there is none.
    std::unique_ptr<Frame> describedFrame(const QRect& area);
    // The buffer for frames of this layout.
    Buffer* bufferFor(const ShmFrame& layout);

    std::unique_ptr<Connection> m_connection;
    std::unique_ptr<Buffer> m_buffer;
    std::unique_ptr<Frame> m_frame;
    TileBlock m_tiles;
};

// The program's reader of the Wayland compositor it runs on, connected at the
// first call; null off Wayland, where the compositor offers no screencopy or
// its connection broke, and where SCRAWLPAD_NO_SCREENCOPY is set: the screen
// then comes through the portal.
WlrScreenCopy* compositorScreenCopy();
