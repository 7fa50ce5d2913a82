#include "output/TemporaryFiles.h"

#include "output/FileErrors.h"

#include <algorithm>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <random>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr std::string_view prefix = ".scrawlpad-";
constexpr std::string_view suffix = ".tmp";
constexpr std::size_t randomLength = 10;
constexpr std::string_view letters = "abcdefghijklmnopqrstuvwxyz0123456789";

// A left-over is opened only to take its lock: without write permission
// for the user the file may still be readable, and the other way round.
int openLeftOver(int folder, const char* name)
{
    for (const int access : { O_RDONLY, O_WRONLY }) {
        const int fd = retryInterrupted(
            [&] { return ::openat(folder, name, access | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC); });
        if (fd >= 0)
            return fd;
    }
    return -1;
}

bool sameFile(const struct stat& a, const struct stat& b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// A regular file of the user that has not changed for that long.
bool oldFileOf(const struct stat& status, uid_t user, std::chrono::seconds age)
{
    return S_ISREG(status.st_mode) && status.st_uid == user
        && std::time(nullptr) - status.st_mtime >= age.count();
}

// The file under that name is one of ours that no save is working on. It is
// looked at before it is opened, since opening a device may do something.
void removeIfLeftOver(int folder, const char* name, uid_t user, std::chrono::seconds age)
{
    struct stat named { };
    if (::fstatat(folder, name, &named, AT_SYMLINK_NOFOLLOW) != 0 || !oldFileOf(named, user, age))
        return;
    const int fd = openLeftOver(folder, name);
    if (fd < 0)
        return;
    struct stat opened { };
    // Once its lock is ours, the name must still be that file.
    if (::fstat(fd, &opened) == 0 && sameFile(opened, named) && oldFileOf(opened, user, age)
        && lockTemporaryFile(fd) && ::fstatat(folder, name, &named, AT_SYMLINK_NOFOLLOW) == 0
        && sameFile(named, opened))
        ::unlinkat(folder, name, 0);
    ::close(fd);
}

} // namespace

std::string temporaryFileName()
{
    thread_local std::mt19937_64 engine(std::random_device {}() ^ std::uint64_t(::getpid()));
    std::uniform_int_distribution<std::size_t> pick(0, letters.size() - 1);
    std::string name(prefix);
    for (std::size_t i = 0; i < randomLength; ++i)
        name += letters[pick(engine)];
    return name.append(suffix);
}

bool isTemporaryFileName(const std::string& name)
{
    if (name.size() != prefix.size() + randomLength + suffix.size() || !name.starts_with(prefix)
        || !name.ends_with(suffix))
        return false;
    const std::string_view middle = std::string_view(name).substr(prefix.size(), randomLength);
    return std::all_of(
        middle.begin(), middle.end(), [](char c) { return letters.find(c) != std::string_view::npos; });
}

bool lockTemporaryFile(int fd)
{
    return retryInterrupted([&] { return ::flock(fd, LOCK_EX | LOCK_NB); }) == 0;
}

void removeLeftOverFiles(int folder, uid_t user, std::chrono::seconds age)
{
    const int listing
        = retryInterrupted([&] { return ::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC); });
    if (listing < 0)
        return;
    DIR* entries = ::fdopendir(listing);
    if (!entries) {
        ::close(listing);
        return;
    }
    while (const dirent* entry = ::readdir(entries)) {
        if (isTemporaryFileName(entry->d_name))
            removeIfLeftOver(folder, entry->d_name, user, age);
    }
    ::closedir(entries);
}
