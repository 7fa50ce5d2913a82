/*
 * Carries a one-line command over a local socket, with both ends here. The listener works from
 * signals in the event loop: each accepted client gets a read handler and a time limit, and a
 * complete command becomes startRequested. The sender has no need of an event loop and blocks in
 * the socket's wait functions instead.
 */
#include "app/StartChannel.h"

#include <QByteArrayView>
#include <QDeadlineTimer>
#include <QLocalServer>
#include <QLocalSocket>
#include <QThread>
#include <QTimer>

namespace {

constexpr QByteArrayView startCommand = "start\n";
constexpr std::chrono::milliseconds clientTime { 1000 };

void drop(QLocalSocket* client)
{
    // Deleted later because this also runs inside the client's own readyRead signal.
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
        // The client is the timer's context, so one deleted earlier takes its timer along.
        QTimer::singleShot(clientTime, client, [client] { drop(client); });
    }
}

void StartListener::readCommand(QLocalSocket* client)
{
    // Only as much as the command is looked at; whatever follows it is not read.
    const QByteArray seen = client->peek(startCommand.size());
    // Peeking leaves the bytes buffered, so each call sees the command from its beginning: "st"
    // passes here and waits for more, "sx" is dropped.
    if (!startCommand.startsWith(seen)) {
        drop(client);
        return;
    }
    if (seen.size() < startCommand.size())
        return;
    // The client is done with before the start runs, which processes events.
    drop(client);
    emit startRequested();
}

bool sendStart(const QString& socketPath, std::chrono::milliseconds patience)
{
    const QDeadlineTimer deadline(patience);
    QLocalSocket socket;
    for (;;) {
        socket.connectToServer(socketPath);
        if (socket.waitForConnected(int(deadline.remainingTime())))
            break;
        // Checked after the attempt, so even zero patience gets one try; with 2000 ms, instant
        // refusals are retried about every 50 ms.
        if (deadline.hasExpired())
            return false;
        // The copy holds the lock but does not listen yet.
        QThread::msleep(50);
    }
    socket.write(startCommand.data(), startCommand.size());
    while (socket.bytesToWrite() > 0) {
        if (!socket.waitForBytesWritten(int(clientTime.count())))
            return false;
    }
    socket.disconnectFromServer();
    return true;
}
