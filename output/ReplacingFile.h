#pragma once

#include "output/TargetPath.h"

#include <QString>

#include <cstddef>
#include <string>
#include <vector>

// A new file written beside its target that takes the target's place only
// when every byte has reached the disk, so that a failed or killed save never
// leaves a half-written or emptied file behind. Until commit() succeeds the
// target is untouched.
//
// The new file has no name while it is written (an O_TMPFILE file), so a
// process killed at any moment of the writing leaves nothing behind; only
// the instant between giving the complete file a name and renaming that over
// an existing target can leave it under a hidden name. File systems without
// unnamed files get a hidden named file instead, removed on every failure.
// What a killed save left under a hidden name goes at the next save into
// that folder (TemporaryFiles.h).
//
// Only regular files are replaced. Links are followed as TargetPath.h says;
// a folder, device, FIFO or socket at the target (after the links) is
// refused and left alone. A target that exists keeps its permissions (and
// its owner where the system allows); a new one gets 0666 less the umask.
class ReplacingFile {
public:
    // Finds the target and creates the new file in its folder; check hasFailed().
    explicit ReplacingFile(
        const QString& targetPath, TargetPath::MissingFolders missing = TargetPath::MissingFolders::Refuse);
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
    // The reason for the first failure, in the program's language, for the user.
    QString failureReason() const
    {
        return m_failure;
    }

private:
    void createFile();
    int openNamedFile(mode_t mode);
    bool flush();
    bool placeFile();
    int linkUnnamedFile(const std::string& name);
    bool fail(int error);
    bool refuse(mode_t type);
    void discard();

    // The folder the new file goes into, held from the walk of the path on,
    // and the target's name in it.
    TargetPath m_target;
    // The new file's hidden name: on file systems without unnamed files from
    // the start, otherwise only between its linking and its renaming.
    std::string m_temporaryName;
    int m_fd = -1;
    // What is written goes out in large pieces.
    std::vector<char> m_buffer;
    QString m_failure;
};
