#include "app/NoMultiInst.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

int lockWithoutWaiting(int fd)
{
    int rc;
    do {
        rc = ::flock(fd, LOCK_EX | LOCK_NB);
    } while (rc != 0 && errno == EINTR);
    return rc;
}

} // namespace

NoMultiInst::NoMultiInst()
    : NoMultiInst(QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation))
{
}

NoMultiInst::NoMultiInst(const QString& lockDirectory)
{
    // Qt gives an empty runtime location when it cannot make a private one.
    if (lockDirectory.isEmpty())
        return;
    const QByteArray path = QFile::encodeName(QDir(lockDirectory).filePath("NoMultiMutex"));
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
