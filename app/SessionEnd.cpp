/*
 * Funnels several ways of ending the run into one settings write. A signal handler passes SIGTERM
 * and SIGHUP through a pipe to the event loop, where signalArrived closes the palette; aboutToQuit
 * and the atexit hook both lead to finish, which writes only if the event filter has seen no
 * close. The handler and the hook get no object, so they rely on the file-level pipe and instance,
 * set by the constructor and reset by the destructor.
 */
#include "app/SessionEnd.h"

#include "output/BildSpeichern.h"
#include "palette/ToolForm.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QSessionManager>
#include <QSocketNotifier>
#include <QThread>

#include <array>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr std::array endingSignals { SIGTERM, SIGHUP };

// The self-pipe: the handler only writes a byte, the event loop reads it.
int signalPipe[2] = { -1, -1 };
std::array<struct sigaction, endingSignals.size()> previousActions {};
SessionEnd* instance = nullptr;

extern "C" void onEndingSignal(int)
{
    // The signal may land between a failed call and the check of its errno, which write could
    // overwrite.
    const int savedErrno = errno;
    const char byte = 1;
    // Non-blocking: with the pipe full, the event loop has been told already.
    [[maybe_unused]] const ssize_t written = ::write(signalPipe[1], &byte, 1);
    errno = savedErrno;
}

} // namespace

SessionEnd::SessionEnd(TToolForm& palette)
    : m_palette(palette)
{
    instance = this;
    m_palette.installEventFilter(this);
    connect(qApp, &QCoreApplication::aboutToQuit, this, &SessionEnd::finish);
    connect(qGuiApp, &QGuiApplication::commitDataRequest, this, &SessionEnd::commitData);
    // An atexit hook cannot be removed, so the static registers it once per process; it finds the
    // live object through instance.
    [[maybe_unused]] static const int registered = std::atexit(&SessionEnd::atExit);

    if (::pipe2(signalPipe, O_CLOEXEC | O_NONBLOCK) != 0) {
        std::perror("scrawlpad: signal pipe");
        return;
    }
    auto* notifier = new QSocketNotifier(signalPipe[0], QSocketNotifier::Read, this);
    connect(notifier, &QSocketNotifier::activated, this, &SessionEnd::signalArrived);
    struct sigaction action { };
    action.sa_handler = onEndingSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    // Comes last, once pipe and notifier exist, so the handler never writes to descriptor -1.
    for (std::size_t i = 0; i < endingSignals.size(); ++i)
        ::sigaction(endingSignals[i], &action, &previousActions[i]);
}

SessionEnd::~SessionEnd()
{
    instance = nullptr;
    if (signalPipe[0] < 0)
        return;
    // The old actions return before the pipe closes; otherwise a late signal would write to a
    // closed or reused descriptor.
    for (std::size_t i = 0; i < endingSignals.size(); ++i)
        ::sigaction(endingSignals[i], &previousActions[i], nullptr);
    ::close(signalPipe[0]);
    ::close(signalPipe[1]);
    signalPipe[0] = signalPipe[1] = -1;
}

bool SessionEnd::eventFilter(QObject* watched, QEvent* event)
{
    // The palette's close handler writes the settings and always lets it close.
    if (watched == &m_palette && event->type() == QEvent::Close)
        m_paletteClosed = true;
    return QObject::eventFilter(watched, event);
}

bool SessionEnd::settingsRead() const
{
    return !m_palette.ErsteAktivierung;
}

void SessionEnd::signalArrived()
{
    char bytes[16];
    // Twenty waiting bytes go in reads of 16 and 4 and cause one close; the empty non-blocking
    // pipe then ends the loop.
    while (::read(signalPipe[0], bytes, sizeof bytes) > 0) { }
    if (m_paletteClosed)
        return;
    if (settingsRead())
        m_palette.close();
    else
        // Not quit(): that closes the windows, the palette with its write.
        QCoreApplication::exit(0);
}

void SessionEnd::commitData(QSessionManager&)
{
    // Leaves m_finished unset, so a session that goes on is written again at its end.
    if (settingsRead())
        writeWithoutDialog();
}

void SessionEnd::finish()
{
    if (m_finished)
        return;
    // Set before writing, so that an exit() during the write does not enter it again.
    m_finished = true;
    if (!m_paletteClosed && settingsRead())
        writeWithoutDialog();
}

void SessionEnd::writeWithoutDialog()
{
    const SaveResult result = m_palette.writeSettings();
    if (!result.succeeded())
        std::fprintf(stderr, "scrawlpad: %s\n", qUtf8Printable(result.message));
}

void SessionEnd::atExit()
{
    // exit() from another thread must not touch the forms.
    const QCoreApplication* application = QCoreApplication::instance();
    if (instance && application && QThread::currentThread() == application->thread())
        instance->finish();
}
