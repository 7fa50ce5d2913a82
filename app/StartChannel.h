#pragma once

#include <QObject>
#include <QString>

#include <chrono>
#include <optional>

class QLocalServer;
class QLocalSocket;

// How `scrawlpad --start` and a second plain start reach the copy that runs
// on its display: a local socket beside the single-instance lock in the
// user's runtime directory. Only that user can enter the directory (mode
// 0700), and the socket is the user's alone as well. A client sends one
// line: "start", or "raise" with the time of the user's input that asked
// for it; anything else, and a client that has not sent its line within a
// second, is dropped. Nothing is answered, and nothing waits: a client is
// read as its bytes arrive.
class StartListener : public QObject {
    Q_OBJECT
public:
    // Listens at socketPath. The caller holds the single-instance lock of the
    // display, so a socket left behind by a copy that was killed is replaced.
    explicit StartListener(const QString& socketPath, QObject* parent = nullptr);

    // False when the socket could not be set up: the copy runs without it.
    bool listening() const;

signals:
    // The screen asked for (ScreenMode), none when the request named none.
    void startRequested(std::optional<int> screenMode);
    // The window system's time of the input that asked, 0 when unknown.
    void raiseRequested(quint32 userTime);

private:
    void acceptClients();
    void readCommand(QLocalSocket* client);

    QLocalServer* m_server;
};

// Tells the copy listening at socketPath to start a drawing pass, on the
// screen chosen when one is, waiting up to `patience` for a copy that is
// still setting up its socket. Returns whether the command went out.
bool sendStart(const QString& socketPath, std::chrono::milliseconds patience,
    std::optional<int> screenMode = std::nullopt);
// Tells that copy to come to the front, as at the user's input of userTime
// (see UserActivation.h); waits and returns as sendStart does.
bool sendRaise(const QString& socketPath, quint32 userTime, std::chrono::milliseconds patience);
