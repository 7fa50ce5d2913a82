/*
 * Exercises a per-display lock that lets one copy of a program run, and the functions that turn a
 * display name into the names of the lock file and start socket. The guard tests build NoMultiInst
 * objects on a temporary directory and compare result() while earlier guards are still alive, so
 * object lifetime decides each outcome. HoldingChild supplies a holder in another process. The
 * name tests follow the path a display takes: currentDisplay reads it from the environment,
 * canonicalDisplay folds spellings of one server together, and displayKey encodes that as part of
 * a file name. The last test runs the whole path through the default constructor.
 */
#include "app/NoMultiInst.h"
#include "test_environment_support.h"
#include "test_x_server_support.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QTemporaryDir>

#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using Result = NoMultiInst::Result;

// The display of the tests that need only one.
constexpr QStringView display = u":0";

// A child process that takes the guard in a directory, reports its result
// through a pipe and then holds the guard until it is killed.
class HoldingChild {
public:
    // The parent blocks in read() until the child has built its guard and sent one byte. Once the
    // constructor returns, the child's attempt at the lock is therefore decided, and tests need no
    // sleep or polling.
    explicit HoldingChild(const QString& directory)
    {
        int fds[2];
        if (::pipe(fds) != 0)
            return;
        m_pid = ::fork();
        if (m_pid == 0) {
            ::close(fds[0]);
            // The guard sits on the stack of a loop that never ends, so its destructor does not
            // run. The lock can go away only with the process.
            NoMultiInst guard(directory, display);
            const char result = static_cast<char>(guard.result());
            // _exit skips the exit handlers and buffered output that the fork copied from the test
            // runner.
            if (::write(fds[1], &result, 1) != 1)
                ::_exit(1);
            // pause() returns after a handled signal, hence the loop.
            for (;;)
                ::pause();
        }
        ::close(fds[1]);
        char result = -1;
        // If the child dies before reporting, read() returns 0, because the parent has already
        // closed its own write end. m_result then stays empty.
        if (m_pid > 0 && ::read(fds[0], &result, 1) == 1)
            m_result = static_cast<Result>(result);
        ::close(fds[0]);
    }

    // Runs also when an ASSERT leaves the test early, so no child outlives its test.
    ~HoldingChild()
    {
        kill();
    }

    // False if the pipe, the fork or the report failed, and false again after kill(), while
    // result() keeps its value.
    bool started() const
    {
        return m_pid > 0 && m_result.has_value();
    }
    std::optional<Result> result() const
    {
        return m_result;
    }

    // SIGKILL gives the child no chance to release anything itself.
    void kill()
    {
        // Also keeps -1 away from ::kill, where it would mean every process the user may signal,
        // and 0, which would mean the test's own process group.
        if (m_pid <= 0)
            return;
        ::kill(m_pid, SIGKILL);
        // Waiting does more than reap the child: when waitpid returns, the process has ended and
        // its descriptors are closed, so a guard made next cannot race with its death.
        int status = 0;
        ::waitpid(m_pid, &status, 0);
        // The pid may be reused once reaped. Resetting it makes the destructor do nothing after an
        // explicit kill().
        m_pid = -1;
    }

private:
    pid_t m_pid = -1;
    // Empty means that no report arrived, which is different from a reported CouldNotCreate.
    std::optional<Result> m_result;
};

class NoMultiInstTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
    }
    QString directory() const
    {
        return m_dir.path();
    }

private:
    // GoogleTest makes a new fixture for each test, so no lock file carries over. Guards local to
    // a test body are gone before this directory is removed.
    QTemporaryDir m_dir;
};

TEST_F(NoMultiInstTest, FirstGuardAcquiresAndCreatesTheLockFile)
{
    NoMultiInst guard(directory(), display);
    EXPECT_EQ(guard.result(), Result::Acquired);
    EXPECT_TRUE(QFile::exists(QDir(directory()).filePath("NoMultiMutex-:0")));
}

TEST_F(NoMultiInstTest, SecondGuardInTheSameProcessIsRefused)
{
    // flock belongs to the open file description, so a second open() of the
    // same file conflicts even within one process.
    NoMultiInst first(directory(), display);
    NoMultiInst second(directory(), display);
    EXPECT_EQ(first.result(), Result::Acquired);
    EXPECT_EQ(second.result(), Result::AlreadyRunning);
}

TEST_F(NoMultiInstTest, RefusedGuardDoesNotDisturbTheHolder)
{
    NoMultiInst first(directory(), display);
    {
        // Destroying this guard must neither unlock nor delete the lock file. If the file were
        // deleted, the third guard could create a new one and lock that while the first still
        // runs.
        NoMultiInst refused(directory(), display);
        ASSERT_EQ(refused.result(), Result::AlreadyRunning);
    }
    NoMultiInst third(directory(), display);
    EXPECT_EQ(third.result(), Result::AlreadyRunning);
}

TEST_F(NoMultiInstTest, NextGuardAcquiresAfterTheHolderIsDestroyed)
{
    auto first = std::make_unique<NoMultiInst>(directory(), display);
    ASSERT_EQ(first->result(), Result::Acquired);
    first.reset();

    NoMultiInst next(directory(), display);
    EXPECT_EQ(next.result(), Result::Acquired);
}

TEST_F(NoMultiInstTest, GuardHeldByAnotherProcessIsRefused)
{
    HoldingChild child(directory());
    ASSERT_TRUE(child.started());
    ASSERT_EQ(child.result(), Result::Acquired);

    NoMultiInst guard(directory(), display);
    EXPECT_EQ(guard.result(), Result::AlreadyRunning);
}

TEST_F(NoMultiInstTest, ProcessKilledWhileHoldingLeavesNoLock)
{
    HoldingChild child(directory());
    ASSERT_TRUE(child.started());
    ASSERT_EQ(child.result(), Result::Acquired);
    {
        // Proves that the lock really is held before the kill; otherwise Acquired afterwards would
        // show nothing. The scope ends this guard before the child dies.
        NoMultiInst whileAlive(directory(), display);
        ASSERT_EQ(whileAlive.result(), Result::AlreadyRunning);
    }

    child.kill();

    NoMultiInst afterKill(directory(), display);
    EXPECT_EQ(afterKill.result(), Result::Acquired);
}

TEST_F(NoMultiInstTest, ProgramStartedByTheHolderDoesNotInheritTheLock)
{
    auto holder = std::make_unique<NoMultiInst>(directory(), display);
    ASSERT_EQ(holder->result(), Result::Acquired);
    // Until it runs exec the child shares the descriptor like any forked
    // process. A close-on-exec pipe tells when exec has happened: the read
    // end sees end of file once the child's write end is gone.
    int execDone[2];
    ASSERT_EQ(::pipe2(execDone, O_CLOEXEC), 0);
    const pid_t program = ::fork();
    if (program == 0) {
        ::execlp("sleep", "sleep", "60", static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(execDone[1]);
    char ignored;
    // The parent's write end must be closed first, or this read would never see end of file. If
    // the fork failed, no other write end exists and the loop ends at once.
    while (::read(execDone[0], &ignored, 1) > 0) { }
    ::close(execDone[0]);
    ASSERT_GT(program, 0);

    // A flock lasts while any descriptor of the same open file description is open. A copy left in
    // the running sleep program could thus keep the lock after the holder closes its own.
    holder.reset();
    NoMultiInst next(directory(), display);
    // Kept in a variable so that the program is killed and reaped before the result is checked.
    const Result result = next.result();

    ::kill(program, SIGKILL);
    int status = 0;
    ::waitpid(program, &status, 0);
    EXPECT_EQ(result, Result::Acquired);
}

TEST_F(NoMultiInstTest, UnusableLockPlaceGivesCouldNotCreate)
{
    // Tests may run as root, which may write anywhere: each case fails for a
    // reason that permissions do not decide.
    QFile plainFile(QDir(directory()).filePath("plain-file"));
    ASSERT_TRUE(plainFile.open(QIODevice::WriteOnly));
    plainFile.close();
    const QString lockNameTaken = QDir(directory()).filePath("taken");
    // Makes a directory with the exact name of the lock file for display ":0", so the guard finds
    // the name occupied by something it cannot use as its file.
    ASSERT_TRUE(QDir().mkpath(QDir(lockNameTaken).filePath("NoMultiMutex-:0")));

    struct Case {
        const char* name;
        QString lockDirectory;
    };
    const Case cases[] = {
        { "no directory given", QString() },
        { "directory does not exist", QDir(directory()).filePath("missing") },
        { "directory is a plain file", plainFile.fileName() },
        { "lock name taken by a directory", lockNameTaken },
        { "directory on a file system nobody may create files in", QStringLiteral("/proc") },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NoMultiInst guard(c.lockDirectory, display);
        EXPECT_EQ(guard.result(), Result::CouldNotCreate);
    }
}

TEST_F(NoMultiInstTest, EachDisplayHasAGuardOfItsOwn)
{
    // All four guards are alive together, so two displays sharing a key would show up as
    // AlreadyRunning. ":1" and "remote:1" have the same number and differ by host alone.
    NoMultiInst first(directory(), u":1");
    NoMultiInst second(directory(), u":2");
    NoMultiInst remote(directory(), u"remote:1");
    NoMultiInst wayland(directory(), u"wayland-0");
    EXPECT_EQ(first.result(), Result::Acquired);
    EXPECT_EQ(second.result(), Result::Acquired);
    EXPECT_EQ(remote.result(), Result::Acquired);
    EXPECT_EQ(wayland.result(), Result::Acquired);
}

TEST_F(NoMultiInstTest, EverySpellingOfTheLocalDisplayMeetsTheOneGuard)
{
    const NoMultiInst holder(directory(), u":1");
    ASSERT_EQ(holder.result(), Result::Acquired);
    // The screen number and the "unix" host are dropped: "unix:1.0" becomes ":1", and so does
    // ":1.3". The holder lives through the whole loop, so each spelling must collide with it.
    for (const QStringView spelling : { u":1", u":1.0", u":1.3", u"unix:1", u"unix:1.0", u"unix/:1" }) {
        SCOPED_TRACE(spelling.toString().toStdString());
        const NoMultiInst guard(directory(), spelling);
        EXPECT_EQ(guard.result(), Result::AlreadyRunning);
        EXPECT_EQ(guard.socketPath(), holder.socketPath());
    }
}

TEST_F(NoMultiInstTest, TheStartSocketLiesBesideTheLock)
{
    const QDir place(directory());
    struct Case {
        QStringView display;
        QString socket;
    };
    // "unix:2.0" folds to ":2" and gives "scrawlpad-start-:2". An empty display leaves out the
    // joining hyphen too.
    const Case cases[] = {
        { u":1", place.filePath("scrawlpad-start-:1") },
        { u":1.0", place.filePath("scrawlpad-start-:1") },
        { u"unix:2.0", place.filePath("scrawlpad-start-:2") },
        { u"remote:2", place.filePath("scrawlpad-start-remote:2") },
        { u"", place.filePath("scrawlpad-start") },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.display.toString().toStdString());
        // Both guards end with the iteration, which frees the lock for the next row: ":1" and
        // ":1.0" use the same file.
        const NoMultiInst guard(directory(), c.display);
        EXPECT_EQ(guard.socketPath(), c.socket);
        // A refused guard names the socket of the copy that holds the lock.
        const NoMultiInst refused(directory(), c.display);
        ASSERT_EQ(refused.result(), Result::AlreadyRunning);
        EXPECT_EQ(refused.socketPath(), c.socket);
    }
    // Without a directory there is no place for a socket, so the path is empty rather than
    // relative to the working directory.
    EXPECT_TRUE(NoMultiInst(QString(), u":1").socketPath().isEmpty());
}

TEST(DisplayKey, NamesOfDisplays)
{
    struct Case {
        const char16_t* display;
        const char16_t* key;
    };
    // Letters, digits, colon, hyphen and underscore stay; other characters become a percent sign
    // and two hex digits per UTF-8 byte, so "ü" gives "%C3%BC". Folding comes first: "unix:1.2" is
    // ":1" before anything is encoded.
    const Case cases[] = {
        { u":0", u":0" },
        { u":0.0", u":0" },
        { u":12.3", u":12" },
        { u"remote:10.0", u"remote:10" },
        { u"unix:1", u":1" },
        { u"unix:1.2", u":1" },
        { u"remote.example:0", u"remote%2Eexample:0" },
        { u"wayland-0", u"wayland-0" },
        { u"wayland_1", u"wayland_1" },
        { u"", u"" },
        // Not a screen number: kept, its dot encoded.
        { u":0.x", u":0%2Ex" },
        { u"/run/user/1000/wayland-0", u"%2Frun%2Fuser%2F1000%2Fwayland-0" },
        { u"..", u"%2E%2E" },
        { u"../../etc/x", u"%2E%2E%2F%2E%2E%2Fetc%2Fx" },
        { u"a b", u"a%20b" },
        { u"100%", u"100%25" },
        { u"ü", u"%C3%BC" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.display).toStdString());
        EXPECT_EQ(displayKey(QStringView(c.display)), QString::fromUtf16(c.key));
    }
}

TEST(DisplayKey, NoNameReachesOutsideTheFolderAndDifferentNamesStayApart)
{
    // 75 characters, which would encode to 83 because each of the four slashes takes three. The
    // variant with an added "x" differs at the very end, so plain truncation would give both the
    // same key.
    const QString longName = QStringLiteral("/run/user/1000/") + QString(60, u'w');
    // "a.b" and "a%2Eb" check that the percent sign is encoded as well: they give "a%2Eb" and
    // "a%252Eb". If it were kept, both would be "a%2Eb".
    const QStringList names = { QStringLiteral(":1"), QStringLiteral(":2"), QStringLiteral("a.b"),
        QStringLiteral("a_b"), QStringLiteral("a%2Eb"), QStringLiteral("/"), QStringLiteral("."),
        QStringLiteral("../x"), QStringLiteral("x/.."), QStringLiteral(":0/../../y"), QStringLiteral("\\"),
        QStringLiteral("a\nb"), QString(QChar(u'\0')), longName, longName + u'x', QString(200, u'.') };
    QSet<QString> keys;
    for (const QString& name : names) {
        SCOPED_TRACE(name.toStdString());
        const QString key = displayKey(name);
        EXPECT_FALSE(key.contains(u'/'));
        EXPECT_FALSE(key.contains(u'.'));
        EXPECT_FALSE(key.contains(u'\\'));
        // The key also ends a Unix socket path, which on Linux has room for 108 bytes.
        EXPECT_LE(key.size(), 32);
        const QString lock = QStringLiteral("/run/user/1000/NoMultiMutex-") + key;
        // cleanPath resolves "." and ".." parts and doubled slashes, so an unchanged path has none
        // of them.
        EXPECT_EQ(QDir::cleanPath(lock), lock);
        EXPECT_EQ(QFileInfo(lock).path(), QStringLiteral("/run/user/1000"));
        keys.insert(key);
    }
    // The set drops duplicates, so equal sizes mean that no two names share a key.
    EXPECT_EQ(keys.size(), names.size());
    // A long name is cut to a hash that no short name can give.
    EXPECT_TRUE(displayKey(longName).startsWith(QStringLiteral("%%")));
}

TEST(CurrentDisplay, X11FirstThenWayland)
{
    struct Case {
        const char* x11;
        const char* wayland;
        const char* display;
    };
    // An empty DISPLAY counts as none and falls through to Wayland; with both empty the result is
    // an empty string.
    const Case cases[] = {
        { ":3", "wayland-1", ":3" },
        { "", "wayland-1", "wayland-1" },
        { nullptr, "wayland-1", "wayland-1" },
        { "", "", "" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.display);
        const environmenttest::Environment environment(
            { { "DISPLAY", c.x11 }, { "WAYLAND_DISPLAY", c.wayland } });
        EXPECT_EQ(currentDisplay(), QString::fromLatin1(c.display));
    }
}

// A socket that nothing listens on, as a local X server leaves it.
bool bindSocket(const QString& path)
{
    // Zeroed first, since memcpy below copies the name without a terminating null.
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    const QByteArray name = QFile::encodeName(path);
    std::memcpy(address.sun_path, name.constData(), size_t(name.size()));
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    // bind() creates the socket file, and closing the descriptor does not remove it.
    const bool bound = ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    ::close(fd);
    return bound;
}

TEST(CanonicalDisplay, NamesThatReachOneServerAgree)
{
    const QTemporaryDir sockets;
    ASSERT_TRUE(sockets.isValid());
    ASSERT_TRUE(bindSocket(QDir(sockets.path()).filePath("X3")));
    // A plain file of that name is no server.
    QFile notASocket(QDir(sockets.path()).filePath("X4"));
    ASSERT_TRUE(notASocket.open(QIODevice::WriteOnly));
    notASocket.close();

    struct Case {
        const char16_t* display;
        const char16_t* canonical;
    };
    // The server number selects the file: "localhost:3" finds the socket X3 and becomes ":3",
    // while "localhost:4" meets a plain file and "localhost:10" meets nothing, so both keep their
    // host. Dots stay unencoded here, as in ":3.x"; encoding belongs to displayKey.
    const Case cases[] = {
        { u":3", u":3" },
        { u":3.0", u":3" },
        { u":3.1", u":3" },
        { u"unix:3", u":3" },
        { u"unix:3.0", u":3" },
        { u"unix/:3", u":3" },
        { u"localhost:3", u":3" },
        { u"localhost:3.0", u":3" },
        { u"tcp/localhost:3", u":3" },
        // An ssh-forwarded display has no local socket.
        { u"localhost:10", u"localhost:10" },
        { u"localhost:10.0", u"localhost:10" },
        { u"localhost:4", u"localhost:4" },
        { u"remote:3.0", u"remote:3" },
        { u"remote.example:3", u"remote.example:3" },
        // Not X displays: kept whole.
        { u"wayland-0", u"wayland-0" },
        { u":3.x", u":3.x" },
        { u":", u":" },
        { u"", u"" },
        { u"/run/user/1000/wayland-0", u"/run/user/1000/wayland-0" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.display).toStdString());
        EXPECT_EQ(canonicalDisplay(QStringView(c.display), sockets.path()), QString::fromUtf16(c.canonical));
    }
}

TEST(CanonicalDisplay, LocalhostIsTheLocalServerWhereThatHasTheDisplay)
{
    // Only through the local socket, which the default place holds.
    const xservertest::PrivateXServer server;
    ASSERT_FALSE(server.number().isEmpty()) << "Xvfb did not start";
    const QString number = QString::fromLatin1(server.number());
    // No socket folder is passed, unlike in the test above, so this checks the default one. The
    // server must stay alive through both checks.
    EXPECT_EQ(canonicalDisplay(QStringLiteral("localhost:") + number), u':' + number);
    EXPECT_EQ(displayKey(QStringLiteral("localhost:") + number + QStringLiteral(".0")), u':' + number);
}

TEST(NoMultiInstRuntime, TheDefaultGuardLiesInTheRuntimeDirectory)
{
    // A folder of the test's own, not the user's nor Qt's fallback, which
    // may belong to another user where XDG_RUNTIME_DIR is unset.
    const QTemporaryDir runtime;
    ASSERT_TRUE(runtime.isValid());
    const QByteArray path = QFile::encodeName(runtime.path());
    // Must be in place before the guard is built, because the default constructor takes its
    // directory and display from these variables.
    const environmenttest::Environment environment(
        { { "XDG_RUNTIME_DIR", path.constData() }, { "DISPLAY", "unix:5.0" } });
    const NoMultiInst guard;
    EXPECT_EQ(guard.result(), Result::Acquired);
    const QDir place(runtime.path());
    // "unix:5.0" from the environment has been folded to ":5" in both file names.
    EXPECT_TRUE(QFile::exists(place.filePath(QStringLiteral("NoMultiMutex-:5"))));
    EXPECT_EQ(guard.socketPath(), place.filePath(QStringLiteral("scrawlpad-start-:5")));
}

} // namespace
