#include "output/ReplacingFile.h"

#include <QFile>

#include <cerrno>
#include <climits>
#include <cstring>
#include <fcntl.h>
#include <random>
#include <unistd.h>

namespace {

struct Reason {
    int error;
    const char* text;
};

// The failures a user can do something about, in words; the rest in the
// system's own words.
constexpr Reason reasons[] = {
    { EACCES, "der Zugriff wurde verweigert" },
    { EPERM, "der Zugriff wurde verweigert" },
    { EROFS, "das Dateisystem ist schreibgeschützt" },
    { ENOENT, "der Ordner existiert nicht" },
    { ENOTDIR, "ein Teil des Pfades ist kein Ordner" },
    { EISDIR, "unter diesem Namen gibt es bereits einen Ordner" },
    { EEXIST, "unter diesem Namen ist eben eine andere Datei entstanden" },
    { ELOOP, "der Name führt über zu viele symbolische Verweise" },
    { ENOSPC, "auf dem Datenträger ist kein Platz mehr frei" },
    { EDQUOT, "das Speicherkontingent ist erschöpft" },
    { EFBIG, "die Datei wird zu groß" },
    { ENAMETOOLONG, "der Dateiname ist zu lang" },
    { EIO, "beim Schreiben ist ein Ein-/Ausgabefehler aufgetreten" },
};

QString systemReason(int error)
{
    for (const Reason& reason : reasons) {
        if (reason.error == error)
            return QString::fromUtf8(reason.text);
    }
    return QString::fromLocal8Bit(std::strerror(error));
}

// What stands in the target's place when it is not a regular file.
QString kindReason(mode_t type)
{
    if (S_ISDIR(type))
        return systemReason(EISDIR);
    if (S_ISCHR(type) || S_ISBLK(type))
        return QStringLiteral("unter diesem Namen gibt es bereits ein Gerät");
    if (S_ISFIFO(type))
        return QStringLiteral("unter diesem Namen gibt es bereits eine benannte Pipe");
    if (S_ISSOCK(type))
        return QStringLiteral("unter diesem Namen gibt es bereits einen Socket");
    return QStringLiteral("unter diesem Namen gibt es bereits etwas anderes als eine Datei");
}

// As many links as the system itself follows in one path.
constexpr int maxLinks = 40;

struct PathParts {
    std::string folder;
    std::string name;
};

PathParts split(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    PathParts parts;
    if (slash == std::string::npos)
        parts = { ".", path };
    else
        parts = { slash == 0 ? "/" : path.substr(0, slash), path.substr(slash + 1) };
    // A path ending in "/" names the folder itself.
    if (parts.name.empty())
        parts.name = ".";
    return parts;
}

// The text of the link, or the error that kept it from being read.
int readLink(int folder, const std::string& name, std::string& text)
{
    std::string buffer(PATH_MAX, '\0');
    const ssize_t length = ::readlinkat(folder, name.c_str(), buffer.data(), buffer.size());
    if (length < 0)
        return errno;
    if (std::size_t(length) == buffer.size())
        return ENAMETOOLONG;
    buffer.resize(std::size_t(length));
    text = buffer;
    return 0;
}

std::string randomName()
{
    static constexpr char letters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    thread_local std::mt19937_64 engine(std::random_device {}() ^ std::uint64_t(::getpid()));
    std::uniform_int_distribution<std::size_t> pick(0, sizeof letters - 2);
    std::string name = ".scrawlpad-";
    for (int i = 0; i < 10; ++i)
        name += letters[pick(engine)];
    return name + ".tmp";
}

// An unnamed file gets its name through its entry in /proc.
bool unnamedFilesLinkable()
{
    static const bool linkable = ::access("/proc/self/fd", X_OK) == 0;
    return linkable;
}

} // namespace

ReplacingFile::ReplacingFile(const QString& targetPath)
{
    findTarget(QFile::encodeName(targetPath).toStdString());
    if (!hasFailed())
        createFile();
}

ReplacingFile::~ReplacingFile()
{
    discard();
}

// Follows links by hand, each relative to the folder it lies in, so that the
// final target is found even where it does not exist yet.
void ReplacingFile::findTarget(const std::string& path)
{
    std::string current = path;
    for (int links = 0;; ++links) {
        const PathParts parts = split(current);
        const int folder = ::openat(
            m_folder < 0 ? AT_FDCWD : m_folder, parts.folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
        if (folder < 0) {
            fail(errno);
            return;
        }
        if (m_folder >= 0)
            ::close(m_folder);
        m_folder = folder;
        m_name = parts.name;

        struct stat status { };
        if (::fstatat(m_folder, m_name.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0) {
            // Nothing there: the file is made new.
            if (errno != ENOENT)
                fail(errno);
            return;
        }
        if (S_ISREG(status.st_mode)) {
            m_replaced = status;
            return;
        }
        if (!S_ISLNK(status.st_mode)) {
            refuse(status.st_mode);
            return;
        }
        if (links == maxLinks) {
            fail(ELOOP);
            return;
        }
        if (const int error = readLink(m_folder, m_name, current); error != 0) {
            fail(error);
            return;
        }
    }
}

void ReplacingFile::createFile()
{
    // Never more open than the file it replaces, not even while it is written.
    const mode_t mode = m_replaced ? (m_replaced->st_mode & 0777) : 0666;
    const bool unnamed = unnamedFilesLinkable();
    int fd = unnamed ? ::openat(m_folder, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, mode) : -1;
    // EOPNOTSUPP: the file system has no unnamed files; EISDIR: the kernel has none.
    if (fd < 0 && (!unnamed || errno == EOPNOTSUPP || errno == EISDIR))
        fd = openNamedFile(mode);
    if (fd < 0) {
        fail(errno);
        return;
    }

    if (m_replaced) {
        // Best effort: only root may give a file away, and some file systems
        // have no owners or modes at all; the save itself must not fail for it.
        // The owner first, since a change of owner clears set-id bits.
        [[maybe_unused]] const int owned = ::fchown(fd, m_replaced->st_uid, m_replaced->st_gid);
        [[maybe_unused]] const int moded = ::fchmod(fd, m_replaced->st_mode & 07777);
    }
    m_stream = ::fdopen(fd, "wb");
    if (!m_stream) {
        fail(errno);
        ::close(fd);
    }
}

int ReplacingFile::openNamedFile(mode_t mode)
{
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string name = randomName();
        const int fd = ::openat(m_folder, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (fd >= 0) {
            m_temporaryName = name;
            return fd;
        }
        if (errno != EEXIST)
            break;
    }
    return -1;
}

bool ReplacingFile::write(const void* data, std::size_t size)
{
    if (hasFailed())
        return false;
    // Nothing to add; fwrite must not see the null pointer an empty chunk may bring.
    if (size == 0)
        return true;
    if (std::fwrite(data, 1, size, m_stream) != size)
        return fail(errno);
    return true;
}

bool ReplacingFile::commit()
{
    if (hasFailed())
        return false;
    if (std::fflush(m_stream) != 0)
        return fail(errno);
    // EINVAL: the file system cannot sync; the data is as safe as it gets there.
    if (::fsync(::fileno(m_stream)) != 0 && errno != EINVAL)
        return fail(errno);
    if (!placeFile())
        return false;
    m_temporaryName.clear();

    // Makes the new name itself last through a crash. The new file is in place
    // already, so a failure here does not make the save fail.
    const int folder = ::openat(m_folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder >= 0) {
        ::fsync(folder);
        ::close(folder);
    }
    return true;
}

// Looks at the target's place again: the writing may have taken long, and
// still only a regular file or nothing may be replaced.
bool ReplacingFile::placeFile()
{
    struct stat status { };
    const bool exists = ::fstatat(m_folder, m_name.c_str(), &status, AT_SYMLINK_NOFOLLOW) == 0;
    if (!exists && errno != ENOENT)
        return fail(errno);
    if (exists && !S_ISREG(status.st_mode))
        return refuse(status.st_mode);

    if (m_temporaryName.empty()) {
        // A new file gets its final name at once and is never seen under another.
        if (!exists) {
            const int error = linkUnnamedFile(m_name);
            return error == 0 || fail(error);
        }
        // No call links a file over an existing one: a hidden name first.
        int error = EEXIST;
        for (int attempt = 0; attempt < 100 && error == EEXIST; ++attempt) {
            m_temporaryName = randomName();
            error = linkUnnamedFile(m_temporaryName);
        }
        if (error != 0) {
            m_temporaryName.clear();
            return fail(error);
        }
    }
    // On failure the hidden name goes with the object.
    if (::renameat(m_folder, m_temporaryName.c_str(), m_folder, m_name.c_str()) != 0)
        return fail(errno);
    return true;
}

int ReplacingFile::linkUnnamedFile(const std::string& name)
{
    const std::string entry = "/proc/self/fd/" + std::to_string(::fileno(m_stream));
    return ::linkat(AT_FDCWD, entry.c_str(), m_folder, name.c_str(), AT_SYMLINK_FOLLOW) == 0 ? 0 : errno;
}

bool ReplacingFile::fail(int error)
{
    if (!hasFailed())
        m_failure = systemReason(error != 0 ? error : EIO);
    return false;
}

bool ReplacingFile::refuse(mode_t type)
{
    if (!hasFailed())
        m_failure = kindReason(type);
    return false;
}

void ReplacingFile::discard()
{
    if (m_stream)
        std::fclose(m_stream);
    if (!m_temporaryName.empty())
        ::unlinkat(m_folder, m_temporaryName.c_str(), 0);
    if (m_folder >= 0)
        ::close(m_folder);
}
