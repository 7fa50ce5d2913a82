#pragma once

#include <QString>

#include <optional>
#include <string>
#include <sys/stat.h>
#include <sys/types.h>
#include <vector>

// Where a file written under a path goes: the folder it lies in, held open
// so that every later step works on the very folder that was checked, and
// its name in that folder.
//
// The path is walked one component at a time from a held folder, and no
// call is left to follow a link on its own. A link is followed as the
// kernel's protected-link rule would have it even where that rule is off:
// in a folder that everyone may write to and that has the sticky bit (the
// system's temporary folder), only a link of the user's own or of the
// folder's owner is followed. A link followed out of such a folder must
// lead into a folder of the user's own (or back into that shared folder),
// so that no one else's link in a shared place can direct a write into a
// folder of someone else. Everywhere else links are followed as before:
// the file at the end of them is written in its own folder, the links stay,
// and a dangling link names the file to create.
class TargetPath {
public:
    // Whether folders of the path that do not exist yet are made on the way
    // (under the same rule, each in the folder just checked) or refused.
    enum class MissingFolders { Refuse, Make };

    // Walks the path for `user`, the owner of the process in the program.
    TargetPath(const std::string& path, uid_t user, MissingFolders missing = MissingFolders::Refuse);
    ~TargetPath();
    TargetPath(const TargetPath&) = delete;
    TargetPath& operator=(const TargetPath&) = delete;

    bool hasFailed() const
    {
        return !m_failure.isEmpty();
    }
    // The reason the target cannot be written, in the program's language, for the user.
    QString failureReason() const
    {
        return m_failure;
    }
    // The folder the target lies in; -1 after a failure.
    int folder() const
    {
        return m_folder;
    }
    const std::string& name() const
    {
        return m_name;
    }
    // The regular file at the target; none when nothing is there yet.
    const std::optional<struct stat>& existing() const
    {
        return m_existing;
    }

private:
    struct FolderId {
        dev_t device;
        ino_t inode;
    };

    bool enterFolder(const char* name);
    bool makeFolder(const char* name);
    bool followLink(const std::string& name, const struct stat& link, std::vector<std::string>& rest);
    void arrive(const std::string& name, const struct stat* status);
    bool fail(int error);
    bool refuse(const QString& reason);

    uid_t m_user;
    int m_folder = -1;
    std::string m_name;
    std::optional<struct stat> m_existing;
    // The shared folders a link was followed out of.
    std::vector<FolderId> m_sharedLeft;
    QString m_failure;
};
