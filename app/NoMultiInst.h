#pragma once

#include <QString>

// Single-instance guard: a per-user lock named "NoMultiMutex".
//
// The lock is an flock on a file of that name in the user's runtime
// directory. The kernel drops it when the process ends in any way, so a
// crashed or killed copy never blocks the next start; the file itself stays
// behind and does no harm. Any process that holds the lock on that file
// blocks the start, whichever program it is.
class NoMultiInst {
public:
    enum class Result {
        Acquired, // this object holds the lock until it is destroyed
        AlreadyRunning, // another holder has it
        CouldNotCreate, // no lock file could be opened or locked: run without a guard
    };

    // Takes the lock in QStandardPaths::RuntimeLocation.
    NoMultiInst();
    // Takes the lock in lockDirectory, which must exist; tests use their own.
    explicit NoMultiInst(const QString& lockDirectory);
    ~NoMultiInst();

    NoMultiInst(const NoMultiInst&) = delete;
    NoMultiInst& operator=(const NoMultiInst&) = delete;

    Result result() const
    {
        return m_result;
    }

private:
    int m_fd = -1;
    Result m_result = Result::CouldNotCreate;
};
