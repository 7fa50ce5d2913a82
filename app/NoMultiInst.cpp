#include "app/NoMultiInst.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QStandardPaths>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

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

// "host:1.2" and "host:1" name one X display; a Wayland name has no screen.
QStringView withoutScreen(QStringView display)
{
    static const QRegularExpression screen(QStringLiteral(":[0-9]+(\\.[0-9]+)$"));
    const QRegularExpressionMatch match = screen.match(display);
    return match.hasMatch() ? display.first(match.capturedStart(1)) : display;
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

QString displayKey(QStringView display)
{
    const QByteArray name = withoutScreen(display).toUtf8();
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
