#pragma once

#include "drawing/TileBlock.h"
#include "gdi/Bitmap.h"

#include <QRect>

#include <memory>

// Reads the screen of an X server into a picture's tiles. Through shared
// memory (MIT-SHM) the server writes bands of rows into a small segment, from
// which they move into one block of tile memory while the server writes the
// next; the block is kept and used again for the next read once no picture
// shows it. Without shared memory (a remote display) the pixels come through
// the socket. Only 32-bit true-colour screens in the byte order of this machine
// are read; for any other the reader reports itself unusable.
class X11ScreenRead {
public:
    enum class Transfer { SharedMemory, Socket };

    // Connects to the display named (the DISPLAY variable's when empty) and
    // prepares a segment for a screen of the given size in device pixels.
    explicit X11ScreenRead(
        const QByteArray& display = {}, Transfer wanted = Transfer::SharedMemory, QSize expected = {});
    ~X11ScreenRead();
    X11ScreenRead(const X11ScreenRead&) = delete;
    X11ScreenRead& operator=(const X11ScreenRead&) = delete;

    // Whether the display was reached and its screen can be read.
    bool usable() const;
    // How the pixels travel; the socket when the server cannot share memory.
    Transfer transfer() const;

    // The pixels of the area of the root window in device pixels; an empty
    // bitmap when the server refuses.
    gdi::Bitmap read(const QRect& area);
    // Makes the memory for the next read of an area of this size resident,
    // so that the read does not wait for fresh pages.
    void prepareMemory(QSize size);

private:
    struct Connection;
    struct Segment;

    gdi::Bitmap readShared(const QRect& area);
    gdi::Bitmap readThroughSocket(const QRect& area);
    // The segment for bands of rows of the given width.
    Segment* bandSegment(int width);

    std::shared_ptr<Connection> m_connection;
    std::unique_ptr<Segment> m_segment;
    TileBlock m_tiles;
    Transfer m_transfer = Transfer::Socket;
};
