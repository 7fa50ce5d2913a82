#pragma once

#include <QString>

#include <cstddef>
#include <cstdio>
#include <optional>
#include <string>
#include <sys/stat.h>

// A new file written beside its target that takes the target's place only
// when every byte has reached the disk, so that a failed or killed save never
// leaves a half-written or emptied file behind. Until commit() succeeds the
// target is untouched.
//
// The new file has no name while it is written (an O_TMPFILE file), so a
// process killed at any moment of the writing leaves nothing behind; only
// the instant between giving the complete file a name and renaming that over
// an existing target can leave it under a hidden name. File systems without
// unnamed files get a hidden named file instead, removed on every failure
// but left behind when the process is killed.
//
// Only regular files are replaced. A symbolic link is followed to its final
// target, which gets the new contents in its own folder while the links stay;
// a dangling link creates the file it names. A folder, device, FIFO or socket
// at the target (after the links) is refused and left alone. A target that
// exists keeps its permissions (and its owner where the system allows); a
// new one gets 0666 less the umask.
class ReplacingFile {
public:
    // Finds the target and creates the new file in its folder; check hasFailed().
    explicit ReplacingFile(const QString& targetPath);
    ~ReplacingFile();
    ReplacingFile(const ReplacingFile&) = delete;
    ReplacingFile& operator=(const ReplacingFile&) = delete;

    // Appends bytes; data may be null when size is 0. After the first
    // failure every call fails.
    bool write(const void* data, std::size_t size);
    // Flushes and syncs the file and puts it in the target's place. On
    // failure the target stays as it was and no new file is left.
    bool commit();

    bool hasFailed() const
    {
        return !m_failure.isEmpty();
    }
    // The reason for the first failure, in German, for the user.
    QString failureReason() const
    {
        return m_failure;
    }

private:
    void findTarget(const std::string& path);
    void createFile();
    int openNamedFile(mode_t mode);
    bool placeFile();
    int linkUnnamedFile(const std::string& name);
    bool fail(int error);
    bool refuse(mode_t type);
    void discard();

    // The folder the new file goes into, opened once so that every step
    // works on the same folder, and the target's name in it.
    int m_folder = -1;
    std::string m_name;
    // The regular file being replaced; none when the target does not exist.
    std::optional<struct stat> m_replaced;
    // The new file's hidden name: on file systems without unnamed files from
    // the start, otherwise only between its linking and its renaming.
    std::string m_temporaryName;
    std::FILE* m_stream = nullptr;
    QString m_failure;
};
