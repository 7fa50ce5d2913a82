#include "drawing/KWinScreenShot.h"

#include "drawing/PortalScreenshot.h"

#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusPendingReply>
#include <QDBusUnixFileDescriptor>
#include <QDBusVariant>
#include <QDeadlineTimer>
#include <QImage>
#include <QVariantMap>

#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>
#include <utility>

namespace {

const QString kwinService = QStringLiteral("org.kde.KWin.ScreenShot2");
const QString kwinPath = QStringLiteral("/org/kde/KWin/ScreenShot2");
const QString kwinInterface = QStringLiteral("org.kde.KWin.ScreenShot2");

// No screen has more: a larger answer is a broken one, not worth the memory.
constexpr int mostSide = 32767;
constexpr qsizetype mostBytes = qsizetype(1) << 30;

int milliseconds(std::chrono::milliseconds limit)
{
    return int(limit.count());
}

QDBusMessage callOfKWin(const QString& interface, const QString& method)
{
    QDBusMessage call = QDBusMessage::createMethodCall(kwinService, kwinPath, interface, method);
    // Nothing is started for the name: KWin is there or it is not.
    call.setAutoStartService(false);
    return call;
}

// The raw pixels of a picture as KWin describes them: a QImage::Format, rows
// `stride` bytes apart.
struct RawPicture {
    int format = QImage::Format_Invalid;
    int width = 0;
    int height = 0;
    qsizetype stride = 0;

    qsizetype bytes() const
    {
        return stride * height;
    }
};

// KWin's description, or an invalid format where it describes no picture
// that can be read: a format with a colour table, which the pipe does not
// carry, or rows too short for their pixels. QImage's rows, which KWin hands
// on, are whole 32-bit words.
RawPicture rawPictureOf(const QVariantMap& results)
{
    RawPicture raw;
    if (results.value(QStringLiteral("type")).toString() != QLatin1String("raw"))
        return raw;
    const uint format = results.value(QStringLiteral("format")).toUInt();
    const uint width = results.value(QStringLiteral("width")).toUInt();
    const uint height = results.value(QStringLiteral("height")).toUInt();
    const qsizetype stride = results.value(QStringLiteral("stride")).toUInt();
    if (format <= QImage::Format_Indexed8 || format >= QImage::NImageFormats || width == 0 || height == 0
        || width > mostSide || height > mostSide)
        return raw;
    const int bits = QImage::toPixelFormat(QImage::Format(format)).bitsPerPixel();
    if (stride < (qsizetype(width) * bits + 7) / 8 || stride % 4 != 0 || stride * height > mostBytes)
        return raw;
    return { int(format), int(width), int(height), stride };
}

// The same layout without its alpha channel: an output shows the colour as
// it is whatever the alpha, which translucent windows leave below full in
// KWin's picture, so the alpha is dropped rather than taken into the colour.
QImage::Format opaque(QImage::Format format)
{
    switch (format) {
    case QImage::Format_ARGB32:
    case QImage::Format_ARGB32_Premultiplied:
        return QImage::Format_RGB32;
    case QImage::Format_RGBA8888:
    case QImage::Format_RGBA8888_Premultiplied:
        return QImage::Format_RGBX8888;
    case QImage::Format_A2BGR30_Premultiplied:
        return QImage::Format_BGR30;
    case QImage::Format_A2RGB30_Premultiplied:
        return QImage::Format_RGB30;
    case QImage::Format_RGBA64:
    case QImage::Format_RGBA64_Premultiplied:
        return QImage::Format_RGBX64;
    case QImage::Format_RGBA16FPx4:
    case QImage::Format_RGBA16FPx4_Premultiplied:
        return QImage::Format_RGBX16FPx4;
    case QImage::Format_RGBA32FPx4:
    case QImage::Format_RGBA32FPx4_Premultiplied:
        return QImage::Format_RGBX32FPx4;
    default:
        return format;
    }
}

gdi::Bitmap pictureOf(const RawPicture& raw, const unsigned char* pixels)
{
    return gdi::Bitmap::fromImage(
        QImage(pixels, raw.width, raw.height, raw.stride, opaque(QImage::Format(raw.format))));
}

// Asks KWin for the output's picture into the pipe's write end; KWin's
// description of the picture, invalid when it failed or refused.
RawPicture capture(const QDBusConnection& bus, int limit, const QString& output, int writeEnd)
{
    QDBusMessage call = callOfKWin(kwinInterface, QStringLiteral("CaptureScreen"));
    const QVariantMap options { { QStringLiteral("include-cursor"), false },
        { QStringLiteral("native-resolution"), true } };
    call << output << options << QVariant::fromValue(QDBusUnixFileDescriptor(writeEnd));
    QDBusPendingReply<QVariantMap> reply = bus.asyncCall(call, limit);
    reply.waitForFinished();
    return reply.isValid() ? rawPictureOf(reply.value()) : RawPicture();
}

// Reads `size` bytes into `into`; false when the writer closes the pipe
// first or the deadline passes.
bool readAll(int fd, unsigned char* into, qsizetype size, const QDeadlineTimer& deadline)
{
    qsizetype got = 0;
    while (got < size) {
        const ssize_t read = ::read(fd, into + got, std::size_t(size - got));
        if (read > 0) {
            got += read;
            continue;
        }
        if (read == 0 || (errno != EAGAIN && errno != EINTR))
            return false;
        pollfd waiting { fd, POLLIN, 0 };
        const int ready = ::poll(&waiting, 1, int(deadline.remainingTime()));
        if (ready == 0 || (ready < 0 && errno != EINTR))
            return false;
    }
    return true;
}

} // namespace

// The pipe KWin writes the pixels into: the read end stays, the write end
// goes with the call.
struct KWinScreenShot::Pipe {
    int readEnd = -1;
    int writeEnd = -1;

    ~Pipe()
    {
        closeWriteEnd();
        if (readEnd >= 0)
            ::close(readEnd);
    }

    static std::unique_ptr<Pipe> make()
    {
        int ends[2];
        if (::pipe2(ends, O_CLOEXEC) != 0)
            return {};
        auto pipe = std::make_unique<Pipe>();
        pipe->readEnd = ends[0];
        pipe->writeEnd = ends[1];
        ::fcntl(pipe->readEnd, F_SETFL, O_NONBLOCK);
        // Room for more than the default 64 KiB: KWin's writer then wakes
        // far less often. Where the system allows less, the default does.
        ::fcntl(pipe->readEnd, F_SETPIPE_SZ, 1 << 20);
        return pipe;
    }

    void closeWriteEnd()
    {
        if (writeEnd >= 0)
            ::close(writeEnd);
        writeEnd = -1;
    }
};

KWinScreenShot::KWinScreenShot(QDBusConnection bus, Timeouts timeouts)
    : m_bus(std::move(bus))
    , m_timeouts(timeouts)
{
}

KWinScreenShot::~KWinScreenShot() = default;

void KWinScreenShot::prepare(QSize size)
{
    if (!m_offer) {
        QDBusMessage question
            = callOfKWin(QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
        question << kwinInterface << QStringLiteral("Version");
        m_offer = m_bus.asyncCall(question, milliseconds(m_timeouts.answer));
    }
    if (!m_pipe)
        m_pipe = Pipe::make();
    // Zeroed, so that the pages are there before the read.
    const std::size_t bytes = std::size_t(qMax(size.width(), 0)) * std::size_t(qMax(size.height(), 0)) * 4;
    if (m_pixels.size() < bytes)
        m_pixels.resize(bytes);
}

bool KWinScreenShot::offered()
{
    QDBusPendingReply<QDBusVariant> version = *std::exchange(m_offer, std::nullopt);
    version.waitForFinished();
    return version.isValid() && version.value().variant().toUInt() >= 1;
}

gdi::Bitmap KWinScreenShot::read(const QString& output)
{
    prepare({});
    const std::unique_ptr<Pipe> pipe = std::move(m_pipe);
    if (!offered() || !pipe)
        return {};
    const RawPicture raw = capture(m_bus, milliseconds(m_timeouts.answer), output, pipe->writeEnd);
    // Every other copy of the write end went with the call: the pipe ends
    // when KWin closes its own.
    pipe->closeWriteEnd();
    if (raw.format == QImage::Format_Invalid)
        return {};
    if (m_pixels.size() < std::size_t(raw.bytes()))
        m_pixels.resize(std::size_t(raw.bytes()));
    if (!readAll(pipe->readEnd, m_pixels.data(), raw.bytes(), QDeadlineTimer(m_timeouts.pixels)))
        return {};
    return pictureOf(raw, m_pixels.data());
}

KWinScreenShot* kwinScreenShot()
{
    static const std::unique_ptr<KWinScreenShot> reader = [] {
        std::unique_ptr<KWinScreenShot> made;
        if (screenThroughPortal() && qEnvironmentVariableIsEmpty("SCRAWLPAD_NO_SCREENCOPY"))
            made = std::make_unique<KWinScreenShot>(
                QDBusConnection::sessionBus(), KWinScreenShot::Timeouts {});
        return made;
    }();
    return reader.get();
}
