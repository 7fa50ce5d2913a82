/*
 * Starts small Unix programs through runProgram and checks the yes or no it reports. Most tests go
 * through answer, which turns the callback into a return value by running the event loop until it
 * comes. What a child sees of its surroundings is judged by the child itself, whose exit code
 * becomes the answer. The last test calls runProgram directly, because its context has to die
 * before the program ends.
 */
#include "app/ProgramRun.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>
#include <optional>
#include <unistd.h>

namespace {

// Runs the program and waits for its answer. Checks that none comes before
// runProgram returns.
std::optional<bool> answer(const QString& program, const QStringList& arguments)
{
    QObject context;
    std::optional<bool> result;
    runProgram(program, arguments, &context, [&result](bool succeeded) { result = succeeded; });
    EXPECT_FALSE(result.has_value()) << "answered before runProgram returned";
    EXPECT_TRUE(QTest::qWaitFor([&result] { return result.has_value(); }, 10000)) << "no answer within 10 s";
    // Still empty after a timeout. An empty optional equals neither true nor false, so the
    // caller's comparison fails too.
    return result;
}

TEST(RunProgram, TellsWhetherTheProgramStartedAndEndedWithZero)
{
    const struct {
        const char* name;
        const char* program;
        QStringList arguments;
        bool succeeds;
    } cases[] = {
        { "exit code 0", "true", {}, true },
        { "exit code 1", "false", {}, false },
        { "another exit code", "sh", { "-c", "exit 3" }, false },
        { "killed by a signal", "sh", { "-c", "kill -9 $$" }, false },
        { "not on PATH", "scrawlpad-no-such-program", {}, false },
        { "not there", "/nonexistent/program", {}, false },
        // Each argument arrives as it is: no shell splits, expands or runs it.
        { "an argument with blanks and ;", "test", { "a b;c", "=", "a b;c" }, true },
        { "no expansion", "test", { "$HOME", "=", QDir::homePath() }, false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(answer(QString::fromLatin1(c.program), c.arguments), c.succeeds);
    }
}

TEST(RunProgram, GivesTheProgramNoDescriptorOfOursButTheStandardOnes)
{
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0); // without O_CLOEXEC: an exec alone would pass it on
    // self means the process that looks the path up, here the started test program, so the number
    // is sought among the child's descriptors.
    const QString inherited = QStringLiteral("/proc/self/fd/%1").arg(fds[1]);
    EXPECT_EQ(answer(QStringLiteral("test"), { QStringLiteral("!"), QStringLiteral("-e"), inherited }), true);
    // The counter-check: standard error does exist under such a path, so the result above cannot
    // come from a path that never resolves.
    EXPECT_EQ(
        answer(QStringLiteral("test"), { QStringLiteral("-e"), QStringLiteral("/proc/self/fd/2") }), true);
    ::close(fds[0]);
    ::close(fds[1]);
}

TEST(RunProgram, StartsTheProgramInASessionOfItsOwnWithNoInput)
{
    // Field 6 of /proc/PID/stat is the session; a session leader's is its own id.
    EXPECT_EQ(answer(QStringLiteral("sh"),
                  { QStringLiteral("-c"),
                      QStringLiteral("read -r _ _ _ _ _ sid _ < /proc/$$/stat; [ \"$sid\" = \"$$\" ]") }),
        true);
    // At end of input read fails at once and ! makes that exit code 0; an open but silent input
    // would block until the timeout.
    EXPECT_EQ(answer(QStringLiteral("sh"), { QStringLiteral("-c"), QStringLiteral("! read -r line") }), true);
}

TEST(RunProgram, AProgramOutlivesItsContextAndIsNotKilled)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString marker = folder.filePath(QStringLiteral("still running"));
    bool called = false;
    {
        QObject context;
        // The marker's path arrives as $0, quoted because it contains a blank. The sleep carries
        // the program past the end of the block, where context is destroyed.
        runProgram(QStringLiteral("sh"),
            { QStringLiteral("-c"), QStringLiteral("sleep 0.3; touch \"$0\""), marker }, &context,
            [&called](bool) { called = true; });
    }
    EXPECT_TRUE(QTest::qWaitFor([&marker] { return QFile::exists(marker); }, 10000));
    // Lets a callback that is still queued run before called is checked.
    QCoreApplication::processEvents();
    EXPECT_FALSE(called);
}

} // namespace
