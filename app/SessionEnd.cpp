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
    const int savedErrno = errno;
    // The next one ends the process at once, even while the event loop is
    // blocked and has not seen this one.
    struct sigaction standard { };
    standard.sa_handler = SIG_DFL;
    sigemptyset(&standard.sa_mask);
    for (const int endingSignal : endingSignals)
        ::sigaction(endingSignal, &standard, nullptr);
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
    // On the application: it sees the palette's close and the quit sent to the application.
    qApp->installEventFilter(this);
    connect(qApp, &QCoreApplication::aboutToQuit, this, &SessionEnd::finish);
    connect(qGuiApp, &QGuiApplication::commitDataRequest, this, &SessionEnd::commitData);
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
    // The palette's own quit after its close, or the session manager's: the
    // run ends here, where Qt would first close every window, and a close can
    // wait for the user.
    if (watched == qApp && event->type() == QEvent::Quit) {
        endRun();
        return true;
    }
    return QObject::eventFilter(watched, event);
}

bool SessionEnd::settingsRead() const
{
    return !m_palette.ErsteAktivierung;
}

void SessionEnd::signalArrived()
{
    char bytes[16];
    while (::read(signalPipe[0], bytes, sizeof bytes) > 0) { }
    endRun();
}

void SessionEnd::commitData(QSessionManager&)
{
    // The palette's close has written and waits on its message box: the
    // session's end ends the run with it.
    if (m_paletteClosed)
        endRun();
    else if (settingsRead())
        writeWithoutDialog();
}

void SessionEnd::endRun()
{
    finish();
    // Every event loop ends, a dialog's too: no window is closed, so nothing
    // asks the user.
    QCoreApplication::exit(0);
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
