#pragma once

#include "gdi/Bitmap.h"

#include <QDBusConnection>
#include <QDBusPendingCall>
#include <QSize>
#include <QString>

#include <chrono>
#include <memory>
#include <optional>
#include <vector>

// Reads an output of KDE Plasma's compositor through KWin's ScreenShot2
// interface on the session bus, without the pointer and in the output's own
// pixels: KWin answers with the picture's layout and then writes its raw
// pixels into a pipe. KWin hands the screen only to programs whose desktop
// file lists the interface. Every wait is bounded, so that a KWin that does
// not answer or stops writing leaves the read to the portal.
class KWinScreenShot {
public:
    struct Timeouts {
        // For each of KWin's answers: whether it offers the interface, and the
        // picture's layout, which comes once it has drawn its next frame.
        std::chrono::milliseconds answer { 2000 };
        // From KWin's answer to the picture's last byte in the pipe.
        std::chrono::milliseconds pixels { 2000 };
    };

    KWinScreenShot(QDBusConnection bus, Timeouts timeouts);
    ~KWinScreenShot();
    KWinScreenShot(const KWinScreenShot&) = delete;
    KWinScreenShot& operator=(const KWinScreenShot&) = delete;

    // Asks KWin whether it offers the interface and makes the pipe and the
    // memory for a picture of `size` device pixels ready, so that the read
    // waits for neither.
    void prepare(QSize size);
    // The output of that name; an empty bitmap when KWin does not offer the
    // interface, refuses the program, fails, or does not deliver the whole
    // picture in time.
    gdi::Bitmap read(const QString& output);

private:
    struct Pipe;

    // Waits for the answer to the question prepare() asked.
    bool offered();

    QDBusConnection m_bus;
    Timeouts m_timeouts;
    std::optional<QDBusPendingCall> m_offer;
    std::unique_ptr<Pipe> m_pipe;
    std::vector<unsigned char> m_pixels;
};

// The program's reader of KWin on the session bus; null off Wayland and
// where SCRAWLPAD_NO_SCREENCOPY is set: the screen then comes through the
// portal.
KWinScreenShot* kwinScreenShot();
