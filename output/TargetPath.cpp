#include "output/TargetPath.h"

#include "app/ProgramTexts.h"
#include "output/FileErrors.h"

#include <QFile>

#include <algorithm>
#include <climits>
#include <fcntl.h>
#include <unistd.h>

namespace {

// As many links as the system itself follows in one path.
constexpr int maxLinks = 40;

// The path's components, last first, so that the walk takes the next one
// from the back and a link's text goes in where the link was. Empty and "."
// components name the folder they are in and are left out, except at the
// end: a path ending in "/" or "." names a folder, never a file.
std::vector<std::string> reversedComponents(const std::string& path)
{
    std::vector<std::string> parts;
    std::size_t begin = 0;
    for (;;) {
        const std::size_t slash = path.find('/', begin);
        const std::string part = path.substr(begin, slash == std::string::npos ? slash : slash - begin);
        const bool last = slash == std::string::npos;
        if (last)
            parts.push_back(part.empty() ? std::string(".") : part);
        else if (!part.empty() && part != ".")
            parts.push_back(part);
        if (last)
            break;
        begin = slash + 1;
    }
    std::reverse(parts.begin(), parts.end());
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

// A folder that everyone may write to and in which only an entry's owner
// may remove it: another user may have put anything there.
bool sharedFolder(const struct stat& folder)
{
    constexpr mode_t shared = S_ISVTX | S_IWOTH;
    return (folder.st_mode & shared) == shared;
}

int openFolder(int from, const char* name)
{
    return retryInterrupted(
        [&] { return ::openat(from, name, O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC); });
}

} // namespace

TargetPath::TargetPath(const std::string& path, uid_t user, MissingFolders missing)
    : m_user(user)
{
    std::vector<std::string> rest = reversedComponents(path);
    if (!enterFolder(path.starts_with('/') ? "/" : "."))
        return;
    for (int links = 0; !rest.empty();) {
        const std::string name = std::move(rest.back());
        rest.pop_back();
        const bool last = rest.empty();
        struct stat status { };
        if (::fstatat(m_folder, name.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0) {
            const bool nothingThere = errno == ENOENT;
            if (nothingThere && !last && missing == MissingFolders::Make) {
                if (!makeFolder(name.c_str()))
                    return;
                continue;
            }
            // Nothing there: the file is made new.
            if (nothingThere && last)
                arrive(name, nullptr);
            else
                fail(errno);
            return;
        }
        if (S_ISLNK(status.st_mode)) {
            if (++links > maxLinks) {
                fail(ELOOP);
                return;
            }
            if (!followLink(name, status, rest))
                return;
        } else if (last) {
            arrive(name, &status);
            return;
        } else if (!S_ISDIR(status.st_mode)) {
            fail(ENOTDIR);
            return;
        } else if (!enterFolder(name.c_str())) {
            return;
        }
    }
}

TargetPath::~TargetPath()
{
    if (m_folder >= 0)
        ::close(m_folder);
}

// Without following a link: an entry that became one since it was looked at
// is refused, so the folder entered is the folder that was checked.
bool TargetPath::enterFolder(const char* name)
{
    const int folder = openFolder(m_folder < 0 ? AT_FDCWD : m_folder, name);
    if (folder < 0)
        return fail(errno);
    if (m_folder >= 0)
        ::close(m_folder);
    m_folder = folder;
    return true;
}

// Another may make the folder at the same moment; then it is entered as any other.
bool TargetPath::makeFolder(const char* name)
{
    if (retryInterrupted([&] { return ::mkdirat(m_folder, name, 0777); }) != 0 && errno != EEXIST)
        return fail(errno);
    return enterFolder(name);
}

bool TargetPath::followLink(const std::string& name, const struct stat& link, std::vector<std::string>& rest)
{
    struct stat folder { };
    if (::fstat(m_folder, &folder) != 0)
        return fail(errno);
    if (sharedFolder(folder)) {
        if (link.st_uid != m_user && link.st_uid != folder.st_uid)
            return refuse(translated(Texts::ForeignLink).arg(QFile::decodeName(name.c_str())));
        m_sharedLeft.push_back({ folder.st_dev, folder.st_ino });
    }
    std::string text;
    if (const int error = readLink(m_folder, name, text); error != 0)
        return fail(error);
    const std::vector<std::string> parts = reversedComponents(text);
    rest.insert(rest.end(), parts.begin(), parts.end());
    return !text.starts_with('/') || enterFolder("/");
}

void TargetPath::arrive(const std::string& name, const struct stat* status)
{
    m_name = name;
    if (status && !S_ISREG(status->st_mode)) {
        refuse(kindReason(status->st_mode));
        return;
    }
    if (status)
        m_existing = *status;
    if (m_sharedLeft.empty())
        return;
    struct stat folder { };
    if (::fstat(m_folder, &folder) != 0) {
        fail(errno);
        return;
    }
    const bool backInShared = std::any_of(m_sharedLeft.begin(), m_sharedLeft.end(),
        [&](const FolderId& id) { return id.device == folder.st_dev && id.inode == folder.st_ino; });
    if (folder.st_uid != m_user && !backInShared)
        refuse(translated(Texts::LinkToForeignFolder));
}

bool TargetPath::fail(int error)
{
    return refuse(systemReason(error != 0 ? error : EIO));
}

bool TargetPath::refuse(const QString& reason)
{
    if (m_failure.isEmpty())
        m_failure = reason;
    if (m_folder >= 0)
        ::close(m_folder);
    m_folder = -1;
    return false;
}
