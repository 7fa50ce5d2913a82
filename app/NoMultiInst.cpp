#include "app/NoMultiInst.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <xcb/xcb.h>

namespace {

constexpr qsizetype longestKey = 32;

int lockWithoutWaiting(int fd)
{
    int rc;
    do {
        rc = ::flock(fd, LOCK_EX | LOCK_NB);
    } while (rc != 0 && errno == EINTR);
    return rc;
}

bool keptAsItIs(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_'
        || c == ':';
}

// Where a local X server listens for the display of that number.
bool localSocketExists(int number, QStringView folder)
{
    const QString path = QStringLiteral("%1/X%2").arg(folder).arg(number);
    struct stat status;
    return ::stat(QFile::encodeName(path).constData(), &status) == 0 && S_ISSOCK(status.st_mode);
}

// libxcb takes no host and "unix" to the local socket. "localhost" goes by
// TCP, to the local server where that has the display, and elsewhere, as an
// ssh-forwarded display, to a server of its own.
bool onLocalServer(QByteArrayView host, int number, QStringView localSockets)
{
    if (host.isEmpty() || host == "unix")
        return true;
    return host == "localhost" && localSocketExists(number, localSockets);
}

// The file of that stem for the display's key in the directory.
QString fileFor(const QString& directory, const char* stem, QStringView display)
{
    const QString key = displayKey(display);
    const QString name = QLatin1StringView(stem) + (key.isEmpty() ? QString() : u'-' + key);
    return QDir(directory).filePath(name);
}

} // namespace

QString currentDisplay()
{
    const QString x11 = qEnvironmentVariable("DISPLAY");
    return x11.isEmpty() ? qEnvironmentVariable("WAYLAND_DISPLAY") : x11;
}

QString canonicalDisplay(QStringView display, QStringView localSockets)
{
    // libxcb's own reading of the name, so that names that reach one server
    // agree; a name it cannot read, as a Wayland one, stays as it is.
    const QByteArray name = display.toLocal8Bit();
    char* host = nullptr;
    int number = 0;
    if (name.contains('\0') || !xcb_parse_display(name.constData(), &host, &number, nullptr))
        return display.toString();
    const QByteArray hostName(host);
    std::free(host);
    const QString server
        = onLocalServer(hostName, number, localSockets) ? QString() : QString::fromLocal8Bit(hostName);
    return server + u':' + QString::number(number);
}

QString displayKey(QStringView display)
{
    const QByteArray name = canonicalDisplay(display).toUtf8();
    QString key;
    for (const char c : name)
        key += keptAsItIs(c) ? QString(QLatin1Char(c))
                             : u'%' + QString::number(uchar(c), 16).rightJustified(2, u'0').toUpper();
    if (key.size() <= longestKey)
        return key;
    const QByteArray digest = QCryptographicHash::hash(name, QCryptographicHash::Sha256).toHex();
    return QStringLiteral("%%") + QLatin1StringView(digest.first(longestKey - 2));
}

NoMultiInst::NoMultiInst()
    : NoMultiInst(QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation), currentDisplay())
{
}

NoMultiInst::NoMultiInst(const QString& lockDirectory, QStringView display)
{
    // Qt gives an empty runtime location when it cannot make a private one.
    if (lockDirectory.isEmpty())
        return;
    m_socketPath = fileFor(lockDirectory, "scrawlpad-start", display);
    const QByteArray path = QFile::encodeName(fileFor(lockDirectory, "NoMultiMutex", display));
    // O_CLOEXEC: a program we start must not inherit the descriptor and with
    // it the lock.
    const int fd = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0)
        return;
    if (lockWithoutWaiting(fd) == 0) {
        m_fd = fd;
        m_result = Result::Acquired;
        return;
    }
    if (errno == EWOULDBLOCK)
        m_result = Result::AlreadyRunning;
    ::close(fd);
}

NoMultiInst::~NoMultiInst()
{
    // Closing the only descriptor of the open file releases the lock.
    if (m_fd >= 0)
        ::close(m_fd);
}
