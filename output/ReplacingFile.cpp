#include "output/ReplacingFile.h"

#include "output/FileErrors.h"
#include "output/TemporaryFiles.h"

#include <QFile>

#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr std::size_t bufferSize = 256 * 1024;

// An unnamed file gets its name through its entry in /proc.
bool unnamedFilesLinkable()
{
    static const bool linkable = ::access("/proc/self/fd", X_OK) == 0;
    return linkable;
}

// Every byte, however many calls the system takes for it.
int writeAll(int fd, const char* data, std::size_t size)
{
    while (size > 0) {
        const ssize_t written = retryInterrupted([&] { return ::write(fd, data, size); });
        if (written < 0)
            return errno;
        if (written == 0)
            return EIO;
        data += written;
        size -= std::size_t(written);
    }
    return 0;
}

} // namespace

ReplacingFile::ReplacingFile(const QString& targetPath, TargetPath::MissingFolders missing)
    : m_target(QFile::encodeName(targetPath).toStdString(), ::geteuid(), missing)
{
    if (m_target.hasFailed()) {
        m_failure = m_target.failureReason();
        return;
    }
    removeLeftOverFiles(m_target.folder(), ::geteuid());
    createFile();
}

ReplacingFile::~ReplacingFile()
{
    discard();
}

void ReplacingFile::createFile()
{
    const std::optional<struct stat>& replaced = m_target.existing();
    // Never more open than the file it replaces, not even while it is written.
    const mode_t mode = replaced ? (replaced->st_mode & 0777) : 0666;
    const bool unnamed = unnamedFilesLinkable();
    int fd = unnamed ? retryInterrupted(
                 [&] { return ::openat(m_target.folder(), ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, mode); })
                     : -1;
    // EOPNOTSUPP: the file system has no unnamed files; EISDIR: the kernel has none.
    if (fd < 0 && (!unnamed || errno == EOPNOTSUPP || errno == EISDIR))
        fd = openNamedFile(mode);
    if (fd < 0) {
        fail(errno);
        return;
    }
    m_fd = fd;
    // Where the file system has no locks, a left-over is still recognised by its age.
    lockTemporaryFile(m_fd);

    if (replaced) {
        // Best effort: only root may give a file away, and some file systems
        // have no owners or modes at all; the save itself must not fail for it.
        // The owner first, since a change of owner clears set-id bits.
        [[maybe_unused]] const int owned = ::fchown(m_fd, replaced->st_uid, replaced->st_gid);
        [[maybe_unused]] const int moded = ::fchmod(m_fd, replaced->st_mode & 07777);
    }
    m_buffer.reserve(bufferSize);
}

int ReplacingFile::openNamedFile(mode_t mode)
{
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string name = temporaryFileName();
        const int fd = retryInterrupted([&] {
            return ::openat(m_target.folder(), name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        });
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
    // Nothing to add; an empty chunk may come with a null pointer.
    if (size == 0)
        return true;
    const char* bytes = static_cast<const char*>(data);
    if (m_buffer.size() + size > bufferSize && !flush())
        return false;
    if (size >= bufferSize) {
        const int error = writeAll(m_fd, bytes, size);
        return error == 0 || fail(error);
    }
    m_buffer.insert(m_buffer.end(), bytes, bytes + size);
    return true;
}

bool ReplacingFile::flush()
{
    const int error = writeAll(m_fd, m_buffer.data(), m_buffer.size());
    m_buffer.clear();
    return error == 0 || fail(error);
}

bool ReplacingFile::commit()
{
    if (hasFailed() || !flush())
        return false;
    // EINVAL: the file system cannot sync; the data is as safe as it gets there.
    if (retryInterrupted([&] { return ::fsync(m_fd); }) != 0 && errno != EINVAL)
        return fail(errno);
    if (!placeFile())
        return false;
    m_temporaryName.clear();

    // Makes the new name itself last through a crash. The new file is in place
    // already, so a failure here does not make the save fail.
    const int folder = retryInterrupted(
        [&] { return ::openat(m_target.folder(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC); });
    if (folder >= 0) {
        retryInterrupted([&] { return ::fsync(folder); });
        ::close(folder);
    }
    return true;
}

// Looks at the target's place again: the writing may have taken long, and
// still only a regular file or nothing may be replaced.
bool ReplacingFile::placeFile()
{
    const int folder = m_target.folder();
    const char* name = m_target.name().c_str();
    struct stat status { };
    const bool exists = ::fstatat(folder, name, &status, AT_SYMLINK_NOFOLLOW) == 0;
    if (!exists && errno != ENOENT)
        return fail(errno);
    if (exists && !S_ISREG(status.st_mode))
        return refuse(status.st_mode);

    if (m_temporaryName.empty()) {
        // A new file gets its final name at once and is never seen under another.
        if (!exists) {
            const int error = linkUnnamedFile(m_target.name());
            return error == 0 || fail(error);
        }
        // No call links a file over an existing one: a hidden name first.
        int error = EEXIST;
        for (int attempt = 0; attempt < 100 && error == EEXIST; ++attempt) {
            m_temporaryName = temporaryFileName();
            error = linkUnnamedFile(m_temporaryName);
        }
        if (error != 0) {
            m_temporaryName.clear();
            return fail(error);
        }
    }
    // On failure the hidden name goes with the object.
    if (retryInterrupted([&] { return ::renameat(folder, m_temporaryName.c_str(), folder, name); }) != 0)
        return fail(errno);
    return true;
}

int ReplacingFile::linkUnnamedFile(const std::string& name)
{
    const std::string entry = "/proc/self/fd/" + std::to_string(m_fd);
    const int rc = retryInterrupted([&] {
        return ::linkat(AT_FDCWD, entry.c_str(), m_target.folder(), name.c_str(), AT_SYMLINK_FOLLOW);
    });
    return rc == 0 ? 0 : errno;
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
    // Removed while its lock is held, so no other save takes it for a left-over.
    if (!m_temporaryName.empty())
        ::unlinkat(m_target.folder(), m_temporaryName.c_str(), 0);
    if (m_fd >= 0)
        ::close(m_fd);
}
