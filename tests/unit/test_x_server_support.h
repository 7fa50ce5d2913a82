#pragma once

// An X server of a test's own, for the tests that need a display to exist.

#include <QByteArray>
#include <QProcess>
#include <QStringList>

namespace xservertest {

// Xvfb with the given screens ("-screen 0 64x48x24" when none are given),
// on a display number it picks itself, reachable through its local socket
// only. It ends with the object.
class PrivateXServer {
public:
    explicit PrivateXServer(const QStringList& screens = { "-screen", "0", "64x48x24" })
    {
        m_server.setProcessChannelMode(QProcess::SeparateChannels);
        m_server.start(QStringLiteral("Xvfb"),
            QStringList { QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-nolisten"),
                QStringLiteral("tcp"),
                // No reset when a client leaves, which would refuse the next for a moment.
                QStringLiteral("-noreset") }
                + screens);
        QByteArray number;
        while (!number.contains('\n') && m_server.waitForReadyRead(10000))
            number += m_server.readAllStandardOutput();
        if (number.contains('\n'))
            m_number = number.trimmed();
    }
    ~PrivateXServer()
    {
        m_server.kill();
        m_server.waitForFinished();
    }
    PrivateXServer(const PrivateXServer&) = delete;
    PrivateXServer& operator=(const PrivateXServer&) = delete;

    // The display number as text, empty when the server did not start.
    const QByteArray& number() const
    {
        return m_number;
    }

private:
    QProcess m_server;
    QByteArray m_number;
};

} // namespace xservertest
