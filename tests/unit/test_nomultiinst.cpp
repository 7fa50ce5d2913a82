#include "app/NoMultiInst.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <csignal>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using Result = NoMultiInst::Result;

// A child process that takes the guard in a directory, reports its result
// through a pipe and then holds the guard until it is killed.
class HoldingChild {
public:
    explicit HoldingChild(const QString& directory)
    {
        int fds[2];
        if (::pipe(fds) != 0)
            return;
        m_pid = ::fork();
        if (m_pid == 0) {
            ::close(fds[0]);
            NoMultiInst guard(directory);
            const char result = static_cast<char>(guard.result());
            if (::write(fds[1], &result, 1) != 1)
                ::_exit(1);
            for (;;)
                ::pause();
        }
        ::close(fds[1]);
        char result = -1;
        if (m_pid > 0 && ::read(fds[0], &result, 1) == 1)
            m_result = static_cast<Result>(result);
        ::close(fds[0]);
    }

    ~HoldingChild()
    {
        kill();
    }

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
        if (m_pid <= 0)
            return;
        ::kill(m_pid, SIGKILL);
        int status = 0;
        ::waitpid(m_pid, &status, 0);
        m_pid = -1;
    }

private:
    pid_t m_pid = -1;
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
    QTemporaryDir m_dir;
};

TEST_F(NoMultiInstTest, FirstGuardAcquiresAndCreatesTheLockFile)
{
    NoMultiInst guard(directory());
    EXPECT_EQ(guard.result(), Result::Acquired);
    EXPECT_TRUE(QFile::exists(QDir(directory()).filePath("NoMultiMutex")));
}

TEST_F(NoMultiInstTest, SecondGuardInTheSameProcessIsRefused)
{
    // flock belongs to the open file description, so a second open() of the
    // same file conflicts even within one process.
    NoMultiInst first(directory());
    NoMultiInst second(directory());
    EXPECT_EQ(first.result(), Result::Acquired);
    EXPECT_EQ(second.result(), Result::AlreadyRunning);
}

TEST_F(NoMultiInstTest, RefusedGuardDoesNotDisturbTheHolder)
{
    NoMultiInst first(directory());
    {
        NoMultiInst refused(directory());
        ASSERT_EQ(refused.result(), Result::AlreadyRunning);
    }
    NoMultiInst third(directory());
    EXPECT_EQ(third.result(), Result::AlreadyRunning);
}

TEST_F(NoMultiInstTest, NextGuardAcquiresAfterTheHolderIsDestroyed)
{
    auto first = std::make_unique<NoMultiInst>(directory());
    ASSERT_EQ(first->result(), Result::Acquired);
    first.reset();

    NoMultiInst next(directory());
    EXPECT_EQ(next.result(), Result::Acquired);
}

TEST_F(NoMultiInstTest, GuardHeldByAnotherProcessIsRefused)
{
    HoldingChild child(directory());
    ASSERT_TRUE(child.started());
    ASSERT_EQ(child.result(), Result::Acquired);

    NoMultiInst guard(directory());
    EXPECT_EQ(guard.result(), Result::AlreadyRunning);
}

TEST_F(NoMultiInstTest, ProcessKilledWhileHoldingLeavesNoLock)
{
    HoldingChild child(directory());
    ASSERT_TRUE(child.started());
    ASSERT_EQ(child.result(), Result::Acquired);
    {
        NoMultiInst whileAlive(directory());
        ASSERT_EQ(whileAlive.result(), Result::AlreadyRunning);
    }

    child.kill();

    NoMultiInst afterKill(directory());
    EXPECT_EQ(afterKill.result(), Result::Acquired);
}

TEST_F(NoMultiInstTest, ProgramStartedByTheHolderDoesNotInheritTheLock)
{
    auto holder = std::make_unique<NoMultiInst>(directory());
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
    while (::read(execDone[0], &ignored, 1) > 0) { }
    ::close(execDone[0]);
    ASSERT_GT(program, 0);

    holder.reset();
    NoMultiInst next(directory());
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
    ASSERT_TRUE(QDir().mkpath(QDir(lockNameTaken).filePath("NoMultiMutex")));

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
        NoMultiInst guard(c.lockDirectory);
        EXPECT_EQ(guard.result(), Result::CouldNotCreate);
    }
}

TEST(NoMultiInstRuntime, DefaultPlaceIsUsable)
{
    // The runtime directory is shared with the real program, so only what
    // holds whether or not a copy runs is checked: the guard finds a place.
    NoMultiInst guard;
    EXPECT_NE(guard.result(), Result::CouldNotCreate);
}

} // namespace
