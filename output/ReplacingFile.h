#pragma once

#include <QString>

#include <cstddef>
#include <cstdio>
#include <string>

// A new file written beside its target that takes the target's place only
// when every byte has reached the disk, so that a failed save never leaves a
// half-written or emptied file behind. Until commit() succeeds the target is
// untouched; destroying the object without a successful commit removes the
// temporary file.
//
// A target that is a symbolic link is replaced through the link: the link
// stays and the file it points to gets the new contents. A target that
// exists keeps its permissions (and its owner where the system allows);
// a new one gets 0666 less the umask.
class ReplacingFile {
public:
    // Creates the temporary file in the target's folder; check hasFailed().
    explicit ReplacingFile(const QString& targetPath);
    ~ReplacingFile();
    ReplacingFile(const ReplacingFile&) = delete;
    ReplacingFile& operator=(const ReplacingFile&) = delete;

    // Appends bytes. After the first failure every call fails.
    bool write(const void* data, std::size_t size);
    // Flushes and syncs the file and renames it over the target. On failure
    // the target stays as it was; the temporary file goes with the object.
    bool commit();

    bool hasFailed() const
    {
        return m_error != 0;
    }
    // The system's reason for the first failure, in German, for the user.
    QString failureReason() const;

private:
    bool fail();
    void createTemporary();
    void discard();

    std::string m_target;
    std::string m_temporary;
    std::FILE* m_stream = nullptr;
    int m_error = 0;
    bool m_committed = false;
};
