#include "app/StartChannel.h"

#include "app/ScreenMode.h"

#include <QByteArrayView>
#include <QDeadlineTimer>
#include <QLocalServer>
#include <QLocalSocket>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <optional>

namespace {

constexpr QByteArrayView startLine = "start";
constexpr QByteArrayView raisePrefix = "raise ";
// The digits of the largest 32-bit time.
constexpr qsizetype longestTime = 10;
constexpr std::chrono::milliseconds clientTime { 1000 };

// The line that asks for a start, with the screen's word when one is chosen.
QByteArray startCommand(std::optional<int> screenMode)
{
    QByteArray line = startLine.toByteArray();
    if (screenMode)
        line += ' ' + screenModeName(*screenMode).toLatin1();
    return line;
}

constexpr std::optional<int> commandScreens[] = { std::nullopt, ScreenMode::Primary, ScreenMode::Pointer };

// The longest line a client may send, its end included.
qsizetype longestLine()
{
    qsizetype longest = raisePrefix.size() + longestTime;
    for (std::optional<int> screen : commandScreens)
        longest = std::max(longest, startCommand(screen).size());
    return longest + 1;
}

void drop(QLocalSocket* client)
{
    // Deleted later because this also runs inside the client's own readyRead signal.
    client->abort();
    client->deleteLater();
}

// The time of a raise line: 1 to 10 digits that make a 32-bit number.
std::optional<quint32> raiseTime(QByteArrayView line)
{
    if (!line.startsWith(raisePrefix))
        return std::nullopt;
    const QByteArrayView digits = line.sliced(raisePrefix.size());
    if (digits.isEmpty() || digits.size() > longestTime
        || !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    bool fits = false;
    const quint32 time = QByteArray(digits.data(), digits.size()).toUInt(&fits);
    return fits ? std::optional<quint32>(time) : std::nullopt;
}

} // namespace

StartListener::StartListener(const QString& socketPath, QObject* parent)
    : QObject(parent)
    , m_server(new QLocalServer(this))
{
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    connect(m_server, &QLocalServer::newConnection, this, &StartListener::acceptClients);
    if (socketPath.isEmpty())
        return;
    QLocalServer::removeServer(socketPath);
    m_server->listen(socketPath);
}

bool StartListener::listening() const
{
    return m_server->isListening();
}

void StartListener::acceptClients()
{
    while (QLocalSocket* client = m_server->nextPendingConnection()) {
        connect(client, &QLocalSocket::readyRead, this, [this, client] { readCommand(client); });
        connect(client, &QLocalSocket::disconnected, client, &QObject::deleteLater);
        // The client is the timer's context, so one deleted earlier takes its timer along.
        QTimer::singleShot(clientTime, client, [client] { drop(client); });
    }
}

void StartListener::readCommand(QLocalSocket* client)
{
    // Only as much as the longest line is looked at; whatever follows the first line is not read.
    const qsizetype longest = longestLine();
    const QByteArray seen = client->peek(longest);
    const qsizetype end = seen.indexOf('\n');
    if (end < 0) {
        if (seen.size() >= longest)
            drop(client);
        return;
    }
    // The client is done with before the command runs, which processes events.
    drop(client);
    const QByteArrayView line = QByteArrayView(seen).first(end);
    for (std::optional<int> screen : commandScreens) {
        if (line == startCommand(screen)) {
            emit startRequested(screen);
            return;
        }
    }
    if (const std::optional<quint32> time = raiseTime(line))
        emit raiseRequested(*time);
}

namespace {

bool sendLine(const QString& socketPath, const QByteArray& line, std::chrono::milliseconds patience)
{
    const QDeadlineTimer deadline(patience);
    QLocalSocket socket;
    for (;;) {
        socket.connectToServer(socketPath);
        if (socket.waitForConnected(int(deadline.remainingTime())))
            break;
        if (deadline.hasExpired())
            return false;
        // The copy holds the lock but does not listen yet.
        QThread::msleep(50);
    }
    socket.write(line);
    while (socket.bytesToWrite() > 0) {
        if (!socket.waitForBytesWritten(int(clientTime.count())))
            return false;
    }
    socket.disconnectFromServer();
    return true;
}

} // namespace

bool sendStart(const QString& socketPath, std::chrono::milliseconds patience, std::optional<int> screenMode)
{
    return sendLine(socketPath, startCommand(screenMode) + '\n', patience);
}

bool sendRaise(const QString& socketPath, quint32 userTime, std::chrono::milliseconds patience)
{
    return sendLine(socketPath, raisePrefix.toByteArray() + QByteArray::number(userTime) + '\n', patience);
}
