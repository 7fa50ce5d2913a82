#pragma once

#include <QString>
#include <QStringView>

// Single-instance guard: one copy per user and display, held by a lock named
// "NoMultiMutex" after the display.
//
// The lock is an flock on a file of that name in the user's runtime
// directory. The kernel drops it when the process ends in any way, so a
// crashed or killed copy never blocks the next start; the file itself stays
// behind and does no harm. Any process that holds the lock on that file
// blocks the start, whichever program it is. Beside the lock lies the socket
// through which the copy that holds it hears `scrawlpad --start`.
class NoMultiInst {
public:
    enum class Result {
        Acquired, // this object holds the lock until it is destroyed
        AlreadyRunning, // another holder has it
        CouldNotCreate, // no lock file could be opened or locked: run without a guard
    };

    // Takes the lock of the display this process shows its windows on in
    // QStandardPaths::RuntimeLocation.
    NoMultiInst();
    // Takes the lock of `display` in lockDirectory, which must exist; tests
    // use their own.
    NoMultiInst(const QString& lockDirectory, QStringView display);
    ~NoMultiInst();

    NoMultiInst(const NoMultiInst&) = delete;
    NoMultiInst& operator=(const NoMultiInst&) = delete;

    Result result() const
    {
        return m_result;
    }

    // The start socket of this display beside the lock; empty without a lock
    // directory.
    QString socketPath() const
    {
        return m_socketPath;
    }

private:
    int m_fd = -1;
    Result m_result = Result::CouldNotCreate;
    QString m_socketPath;
};

// The display this process shows its windows on, as the environment names it:
// $DISPLAY, or $WAYLAND_DISPLAY when that is not set; empty when neither is.
QString currentDisplay();

// The X display a name reaches, as libxcb reads it: "host:number", the
// screen left out, and ":number" for the local server, which the names
// ":0", "unix:0", ":0.1" and "unix:0.1" reach, and "localhost:0" where
// localSockets holds the local server's socket of display 0 (not so an
// ssh-forwarded "localhost:10"). A name that is no X display, as a Wayland
// one, is given back as it is.
QString canonicalDisplay(QStringView display, QStringView localSockets = u"/tmp/.X11-unix");

// The display's part of the lock's and the socket's names: its canonical
// name, so that names of one X display agree. Only letters, digits, "-", "_"
// and ":" are kept as they are; every other byte becomes "%" and two hex
// digits, so no name can reach outside the directory ("/" and "." are among
// them) and different canonical names stay different. A name that would come out
// longer than 32 characters becomes "%%" and the first 30 hex digits of its
// SHA-256, which no other name gives and which keeps the socket's path within
// the limit of a local socket. No display gives an empty key.
QString displayKey(QStringView display);
