#include "output/ReplacingFile.h"

#include <QFile>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <random>
#include <sys/stat.h>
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

// The file a link points to, so that saving through a link keeps the link.
std::string resolvedTarget(const std::string& path)
{
    struct stat status { };
    if (::lstat(path.c_str(), &status) != 0 || !S_ISLNK(status.st_mode))
        return path;
    const std::unique_ptr<char, decltype(&std::free)> real(::realpath(path.c_str(), nullptr), &std::free);
    // A dangling link is replaced like a missing file.
    return real ? std::string(real.get()) : path;
}

std::string folderOf(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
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

} // namespace

ReplacingFile::ReplacingFile(const QString& targetPath)
    : m_target(resolvedTarget(QFile::encodeName(targetPath).toStdString()))
{
    createTemporary();
}

ReplacingFile::~ReplacingFile()
{
    if (!m_committed)
        discard();
}

void ReplacingFile::createTemporary()
{
    struct stat existing { };
    const bool replacing = ::stat(m_target.c_str(), &existing) == 0;
    // Never more open than the file it replaces, not even while it is written.
    const mode_t mode = replacing ? (existing.st_mode & 0777) : 0666;
    const std::string folder = folderOf(m_target);

    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        const std::string candidate = folder + "/" + randomName();
        fd = ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (fd >= 0)
            m_temporary = candidate;
        else if (errno != EEXIST)
            break;
    }
    if (fd < 0) {
        fail();
        return;
    }

    if (replacing) {
        // Best effort: only root may give a file away, and some file systems
        // have no owners or modes at all; the save itself must not fail for it.
        // The owner first, since a change of owner clears set-id bits.
        [[maybe_unused]] const int owned = ::fchown(fd, existing.st_uid, existing.st_gid);
        [[maybe_unused]] const int moded = ::fchmod(fd, existing.st_mode & 07777);
    }
    m_stream = ::fdopen(fd, "wb");
    if (!m_stream) {
        fail();
        ::close(fd);
    }
}

bool ReplacingFile::write(const void* data, std::size_t size)
{
    if (hasFailed())
        return false;
    if (std::fwrite(data, 1, size, m_stream) != size)
        return fail();
    return true;
}

bool ReplacingFile::commit()
{
    if (hasFailed())
        return false;
    if (std::fflush(m_stream) != 0)
        return fail();
    // EINVAL: the file system cannot sync; the data is as safe as it gets there.
    if (::fsync(::fileno(m_stream)) != 0 && errno != EINVAL)
        return fail();
    std::FILE* stream = m_stream;
    m_stream = nullptr; // gone after fclose, whatever it returns
    if (std::fclose(stream) != 0)
        return fail();
    if (::rename(m_temporary.c_str(), m_target.c_str()) != 0)
        return fail();
    m_committed = true;

    // Makes the rename itself last through a crash. The new file is in place
    // already, so a failure here does not make the save fail.
    const int folder = ::open(folderOf(m_target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder >= 0) {
        ::fsync(folder);
        ::close(folder);
    }
    return true;
}

QString ReplacingFile::failureReason() const
{
    return systemReason(m_error);
}

bool ReplacingFile::fail()
{
    if (m_error == 0)
        m_error = errno != 0 ? errno : EIO;
    return false;
}

void ReplacingFile::discard()
{
    if (m_stream) {
        std::fclose(m_stream);
        m_stream = nullptr;
    }
    if (!m_temporary.empty())
        ::unlink(m_temporary.c_str());
}
