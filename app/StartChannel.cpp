#include "app/StartChannel.h"

#include "app/ScreenMode.h"

#include <QDeadlineTimer>
#include <QLocalServer>
#include <QLocalSocket>
#include <QThread>
#include <QTimer>

#include <algorithm>

namespace {

constexpr std::chrono::milliseconds clientTime { 1000 };

// The line that asks for a start, with the screen's word when one is chosen.
QByteArray startCommand(std::optional<int> screenMode)
{
    QByteArray line = QByteArrayLiteral("start");
    if (screenMode)
        line += ' ' + screenModeName(*screenMode).toLatin1();
    return line + '\n';
}

constexpr std::optional<int> commandScreens[] = { std::nullopt, ScreenMode::Primary, ScreenMode::Pointer };

void drop(QLocalSocket* client)
{
    client->abort();
    client->deleteLater();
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
        QTimer::singleShot(clientTime, client, [client] { drop(client); });
    }
}

void StartListener::readCommand(QLocalSocket* client)
{
    // Only as much as the longest command is looked at, and of it the first
    // line; whatever follows it is not read.
    qsizetype longest = 0;
    for (std::optional<int> screen : commandScreens)
        longest = std::max(longest, startCommand(screen).size());
    QByteArray seen = client->peek(longest);
    if (const qsizetype end = seen.indexOf('\n'); end >= 0)
        seen.truncate(end + 1);
    bool partial = false;
    for (std::optional<int> screen : commandScreens) {
        const QByteArray command = startCommand(screen);
        if (seen == command) {
            // The client is done with before the start runs, which processes events.
            drop(client);
            emit startRequested(screen);
            return;
        }
        partial = partial || (!seen.endsWith('\n') && command.startsWith(seen));
    }
    if (!partial)
        drop(client);
}

bool sendStart(const QString& socketPath, std::chrono::milliseconds patience, std::optional<int> screenMode)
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
    socket.write(startCommand(screenMode));
    while (socket.bytesToWrite() > 0) {
        if (!socket.waitForBytesWritten(int(clientTime.count())))
            return false;
    }
    socket.disconnectFromServer();
    return true;
}
