#pragma once

// Ways to make file writing fail in tests, that also hold for root, the
// things other than files that a write must leave alone, and a look at a
// folder that tells whether anything in it changed.

#include <QDir>
#include <QDirIterator>
#include <QFile>

#include <array>
#include <csignal>
#include <cstring>
#include <linux/capability.h>
#include <map>
#include <ostream>
#include <string>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

// Failures show names as text and contents by their size and first bytes,
// not as long arrays of numbers.
inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

inline void PrintTo(const QByteArray& bytes, std::ostream* out)
{
    constexpr qsizetype shown = 40;
    *out << bytes.size() << " bytes \""
         << bytes.left(shown).toPercentEncoding(" <>/,.:;-_=[]()").toStdString()
         << (bytes.size() > shown ? "...\"" : "\"");
}

namespace filefailure {

// Root passes every permission check whatever the modes say. Without these
// two capabilities in its effective set the calling thread is held to the
// modes like any user; they stay permitted, so they come back afterwards.
// For a user without them nothing changes.
class ModesEnforced {
public:
    ModesEnforced()
    {
        m_ok = ::syscall(SYS_capget, &m_header, m_saved.data()) == 0;
        auto reduced = m_saved;
        reduced[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH));
        m_ok = m_ok && ::syscall(SYS_capset, &m_header, reduced.data()) == 0;
    }
    ~ModesEnforced()
    {
        ::syscall(SYS_capset, &m_header, m_saved.data());
    }
    ModesEnforced(const ModesEnforced&) = delete;
    ModesEnforced& operator=(const ModesEnforced&) = delete;

    bool ok() const
    {
        return m_ok;
    }

private:
    __user_cap_header_struct m_header { _LINUX_CAPABILITY_VERSION_3, 0 };
    std::array<__user_cap_data_struct, 2> m_saved {};
    bool m_ok = false;
};

// The kernel refuses to let this process make any file longer than the
// limit (EFBIG), as a full disk refuses more data; for root too. The signal
// the kernel sends with it is ignored meanwhile so that write() reports it.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        m_previousHandler = std::signal(SIGXFSZ, SIG_IGN);
        ::getrlimit(RLIMIT_FSIZE, &m_saved);
        rlimit limited = m_saved;
        limited.rlim_cur = bytes;
        m_ok = ::setrlimit(RLIMIT_FSIZE, &limited) == 0;
    }
    ~FileSizeLimit()
    {
        ::setrlimit(RLIMIT_FSIZE, &m_saved);
        std::signal(SIGXFSZ, m_previousHandler);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

    bool ok() const
    {
        return m_ok;
    }

private:
    rlimit m_saved {};
    void (*m_previousHandler)(int) = nullptr;
    bool m_ok = false;
};

// ---------------------------------------------------------------- not files

// A character device at the path, the one /dev/null is: made with mknod
// where that is allowed (root), otherwise a link to /dev/null itself, which
// a write must refuse just the same.
inline bool makeCharacterDevice(const QString& path)
{
    const QByteArray name = QFile::encodeName(path);
    if (::mknod(name.constData(), S_IFCHR | 0666, makedev(1, 3)) == 0)
        return true;
    return errno == EPERM && ::symlink("/dev/null", name.constData()) == 0;
}

inline bool makeFifo(const QString& path)
{
    return ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0;
}

// A socket's node stays in the folder after the socket is closed.
inline bool makeSocket(const QString& path)
{
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    const QByteArray name = QFile::encodeName(path);
    if (std::size_t(name.size()) >= sizeof address.sun_path)
        return false;
    std::memcpy(address.sun_path, name.constData(), std::size_t(name.size()));
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    const bool bound
        = fd >= 0 && ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    if (fd >= 0)
        ::close(fd);
    return bound;
}

inline bool makeLink(const char* text, const QString& path)
{
    return ::symlink(text, QFile::encodeName(path).constData()) == 0;
}

// ---------------------------------------------------------------- folders

// Every entry below a folder, hidden ones included, by what it is: a file by
// its bytes, a link by its text, the other kinds by their kind (a device
// with its number). Nothing is opened but regular files, so a FIFO cannot
// block the look. Equal snapshots mean nothing was added, removed, replaced
// or changed, and no temporary file was left behind.
using Snapshot = std::map<QString, QByteArray>;

inline QByteArray entryContents(const QString& path)
{
    const QByteArray name = QFile::encodeName(path);
    struct stat status { };
    if (::lstat(name.constData(), &status) != 0)
        return "<gone>";
    if (S_ISREG(status.st_mode)) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable file>");
    }
    if (S_ISLNK(status.st_mode)) {
        char text[4096];
        const ssize_t length = ::readlink(name.constData(), text, sizeof text);
        return "<link to " + QByteArray(text, length < 0 ? 0 : qsizetype(length)) + ">";
    }
    if (S_ISDIR(status.st_mode))
        return "<folder>";
    if (S_ISFIFO(status.st_mode))
        return "<fifo>";
    if (S_ISSOCK(status.st_mode))
        return "<socket>";
    const QByteArray number
        = QByteArray::number(major(status.st_rdev)) + "," + QByteArray::number(minor(status.st_rdev));
    return S_ISCHR(status.st_mode) ? "<character device " + number + ">" : "<block device " + number + ">";
}

inline Snapshot snapshot(const QString& folder)
{
    Snapshot entries;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
        QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        entries[path] = entryContents(path);
    }
    return entries;
}

} // namespace filefailure
