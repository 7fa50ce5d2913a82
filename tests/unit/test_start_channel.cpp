/*
 * Checks the local socket through which one process asks another to start or to raise itself. Each
 * test puts a StartListener on a socket path in its own temporary folder, sends to it with
 * sendStart, sendRaise or a raw client, and counts the listener's signals with a QSignalSpy. The
 * spy has to exist before the waiting begins, because its wait runs the event loop in which the
 * signals arrive. Tests that expect silence first let a valid start through, so that the bad input
 * has had its turn.
 */
#include "app/ScreenMode.h"
#include "app/StartChannel.h"

#include <QFile>
#include <QFileInfo>
#include <QLocalSocket>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <chrono>
#include <cstring>
#include <future>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

using namespace std::chrono_literals;

class StartChannel : public testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure here keeps the test body from running without a folder.
        ASSERT_TRUE(folder.isValid());
    }

    QString socketPath() const
    {
        return folder.filePath(QStringLiteral("scrawlpad-start-:7"));
    }

    // A client that sends these bytes and stays connected until destroyed.
    std::unique_ptr<QLocalSocket> client(const QByteArray& bytes)
    {
        // The checks below are EXPECT, as ASSERT returns without a value and so does not compile
        // in a function that returns the socket.
        auto socket = std::make_unique<QLocalSocket>();
        socket->connectToServer(socketPath());
        EXPECT_TRUE(socket->waitForConnected(1000));
        socket->write(bytes);
        // With nothing to write the wait would report failure, so an empty message skips it.
        EXPECT_TRUE(bytes.isEmpty() || socket->waitForBytesWritten(1000));
        return socket;
    }

    // Lets the listener see what has arrived, by a start that must come through.
    void settle(QSignalSpy& starts)
    {
        // Earlier clients are ahead in the listener's queue, so once this start has come through
        // they have been accepted too. Exactly one more signal also shows that none of them
        // counted as a start.
        const qsizetype before = starts.count();
        ASSERT_TRUE(sendStart(socketPath(), 1s));
        ASSERT_TRUE(starts.wait(5000));
        ASSERT_EQ(starts.count(), before + 1);
    }

    // Deletes the folder with what is left in it when the test ends.
    QTemporaryDir folder;
};

TEST_F(StartChannel, StartReachesTheListener)
{
    StartListener listener(socketPath());
    ASSERT_TRUE(listener.listening());
    QSignalSpy starts(&listener, &StartListener::startRequested);
    EXPECT_TRUE(sendStart(socketPath(), 1s));
    ASSERT_TRUE(starts.wait(5000));
    EXPECT_EQ(starts.count(), 1);
}

TEST_F(StartChannel, TheScreenAskedForComesWithTheStart)
{
    StartListener listener(socketPath());
    QSignalSpy starts(&listener, &StartListener::startRequested);
    for (const std::optional<int> screen : { std::optional<int>(), std::optional<int>(ScreenMode::Pointer),
             std::optional<int>(ScreenMode::Primary) }) {
        // Sent without a screen in the first round, which must arrive as an empty optional and not
        // as some default number.
        ASSERT_TRUE(sendStart(socketPath(), 1s, screen));
        ASSERT_TRUE(starts.wait(5000));
        // Taking the signal out leaves the spy empty for the next round.
        EXPECT_EQ(starts.takeLast().at(0).value<std::optional<int>>(), screen);
    }
}

TEST_F(StartChannel, TheSocketIsTheUsersAlone)
{
    StartListener listener(socketPath());
    ASSERT_TRUE(listener.listening());
    const QFileInfo socket(socketPath());
    EXPECT_EQ(socket.ownerId(), ::getuid());
    const QFile::Permissions others = QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup
        | QFile::ReadOther | QFile::WriteOther | QFile::ExeOther;
    // No bit for the group or for others may be set; the owner's own bits are left open.
    EXPECT_EQ(socket.permissions() & others, QFile::Permissions());
}

TEST_F(StartChannel, AnythingButTheTwoCommandsIsIgnored)
{
    StartListener listener(socketPath());
    ASSERT_TRUE(listener.listening());
    QSignalSpy starts(&listener, &StartListener::startRequested);
    QSignalSpy raises(&listener, &StartListener::raiseRequested);
    // Close misses of the two commands: wrong case, missing newline, extra blanks or characters.
    // The one with a null byte needs its length, 5 + 1 + 1 = 7, or the array would end at that
    // byte. 4294967296 is 2^32, one more than 32 bits hold, and 00000000001 has 11 digits where
    // the largest time has 10.
    const QByteArray others[] = {
        "stop\n",
        "START\n",
        "start",
        "start\r\n",
        " start\n",
        "startstart\n",
        "start left\n",
        "start pointer\r\n",
        QByteArray("start\0\n", 7),
        QByteArray(4096, 'x'),
        // A raise without a 32-bit time.
        "raise\n",
        "raise \n",
        "raise  5\n",
        "raise -1\n",
        "raise 5x\n",
        "raise 4294967296\n",
        "raise 00000000001\n",
        "RAISE 5\n",
        "raise 5",
    };
    // Keeps the clients connected, so that a command without its newline is judged as unfinished
    // and not as ended by a hang-up.
    std::vector<std::unique_ptr<QLocalSocket>> clients;
    for (const QByteArray& bytes : others)
        clients.push_back(client(bytes));
    settle(starts);
    // Time for a late signal to show up, which the counts below would otherwise miss.
    QTest::qWait(100);
    EXPECT_EQ(starts.count(), 1) << "only the start sent to settle counts";
    EXPECT_EQ(raises.count(), 0);
}

TEST_F(StartChannel, RaiseReachesTheListenerWithTheUsersTime)
{
    StartListener listener(socketPath());
    QSignalSpy raises(&listener, &StartListener::raiseRequested);
    QSignalSpy starts(&listener, &StartListener::startRequested);
    // Both ends of the 32-bit range and a value between them.
    for (const quint32 time : { 0u, 123456u, 4294967295u }) {
        EXPECT_TRUE(sendRaise(socketPath(), time, 1s));
        ASSERT_TRUE(raises.wait(5000)) << time;
        EXPECT_EQ(raises.takeFirst().at(0).toUInt(), time);
    }
    EXPECT_EQ(starts.count(), 0);
}

TEST_F(StartChannel, ACommandInPiecesCountsOnce)
{
    StartListener listener(socketPath());
    QSignalSpy starts(&listener, &StartListener::startRequested);
    // The pieces join to "start\nstart\n", two whole commands, of which the first alone may count.
    auto socket = client("sta");
    QTest::qWait(50);
    EXPECT_EQ(starts.count(), 0);
    socket->write("rt\nstart\n");
    ASSERT_TRUE(socket->waitForBytesWritten(1000));
    ASSERT_TRUE(starts.wait(5000));
    QTest::qWait(100);
    EXPECT_EQ(starts.count(), 1) << "what follows the command is not read";
}

TEST_F(StartChannel, AClientThatSaysNothingBlocksNoOneAndIsDropped)
{
    StartListener listener(socketPath());
    QSignalSpy starts(&listener, &StartListener::startRequested);
    auto silent = client(QByteArray());
    auto halfway = client("st");
    // A third client gets its start through while the other two still hold their connections open.
    settle(starts);
    // Dropped after its second: the listener closes its end.
    for (QLocalSocket* socket : { silent.get(), halfway.get() }) {
        EXPECT_TRUE(
            QTest::qWaitFor([socket] { return socket->state() == QLocalSocket::UnconnectedState; }, 5000));
    }
    EXPECT_EQ(starts.count(), 1);
}

TEST_F(StartChannel, ASocketLeftBehindIsReplaced)
{
    // What a killed copy leaves: a socket file that nobody listens on.
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    const QByteArray path = QFile::encodeName(socketPath());
    // Strictly less leaves room for the closing null byte, which the zeroed address supplies.
    ASSERT_LT(std::size_t(path.size()), sizeof address.sun_path);
    std::memcpy(address.sun_path, path.constData(), std::size_t(path.size()));
    ASSERT_EQ(::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    ::close(fd);
    // Closing the descriptor does not remove the file that bind made, so the listener finds its
    // path taken.
    ASSERT_TRUE(QFileInfo::exists(socketPath()));

    StartListener listener(socketPath());
    ASSERT_TRUE(listener.listening());
    QSignalSpy starts(&listener, &StartListener::startRequested);
    EXPECT_TRUE(sendStart(socketPath(), 1s));
    EXPECT_TRUE(starts.wait(5000));
}

TEST_F(StartChannel, SendStartWaitsForACopyThatIsSettingUp)
{
    // Runs in a thread of its own, since the call blocks until a listener is there. Should the
    // test stop early, the future's destructor waits for the thread, so the fixture it uses
    // outlives it.
    auto sent = std::async(std::launch::async, [this] { return sendStart(socketPath(), 10s); });
    QTest::qWait(300);
    ASSERT_EQ(sent.wait_for(0s), std::future_status::timeout) << "gave up before the copy listened";
    StartListener listener(socketPath());
    QSignalSpy starts(&listener, &StartListener::startRequested);
    EXPECT_TRUE(sent.get());
    EXPECT_TRUE(starts.wait(5000));
}

TEST_F(StartChannel, SendStartGivesUpWhenNoCopyListens)
{
    EXPECT_FALSE(sendStart(socketPath(), 200ms));
}

TEST_F(StartChannel, TheSocketGoesWithTheListener)
{
    {
        // The inner block destroys the listener before the second look at the path.
        StartListener listener(socketPath());
        ASSERT_TRUE(QFileInfo::exists(socketPath()));
    }
    EXPECT_FALSE(QFileInfo::exists(socketPath()));
}

TEST_F(StartChannel, NoPathNoSocket)
{
    // Braces, because with parentheses this line would declare a function.
    const StartListener listener { QString() };
    EXPECT_FALSE(listener.listening());
}

} // namespace
