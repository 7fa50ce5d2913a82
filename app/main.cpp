#include "app/CommandLine.h"
#include "app/DisplayCheck.h"
#include "app/Forms.h"
#include "app/Meldungsdialog.h"
#include "app/NoMultiInst.h"
#include "app/ProcessMemory.h"
#include "app/ProgramTexts.h"
#include "app/QtTranslation.h"
#include "app/SessionEnd.h"
#include "app/StartChannel.h"
#include "app/UserActivation.h"
#include "output/FileErrors.h"
#include "palette/ToolForm.h"
#include "settings/InfoBox.h"
#include "settings/Language.h"

#include <QApplication>
#include <QIcon>
#include <QTranslator>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <vector>

namespace {

QStringList argumentsOf(int argc, char** argv)
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    return arguments;
}

// What QApplication reads and takes its own options out of; it keeps
// pointers into it, so this must outlive the application object.
class ArgumentStore {
public:
    explicit ArgumentStore(const QStringList& arguments)
    {
        for (const QString& argument : arguments)
            m_texts.push_back(argument.toLocal8Bit());
        for (QByteArray& text : m_texts)
            m_pointers.push_back(text.data());
        m_pointers.push_back(nullptr);
        m_count = int(m_texts.size());
    }

    int& count()
    {
        return m_count;
    }
    char** values()
    {
        return m_pointers.data();
    }

private:
    std::vector<QByteArray> m_texts;
    std::vector<char*> m_pointers;
    int m_count = 0;
};

// --help, --version or a mistake: answered without a display. A reader that
// has gone away or a full disk ends the program with 1 and a word on
// standard error, not with a signal.
int answer(const CommandLine& commandLine)
{
    std::signal(SIGPIPE, SIG_IGN);
    const bool mistake = commandLine.request() == CommandLine::Request::Mistake;
    std::FILE* stream = mistake ? stderr : stdout;
    const QByteArray text = commandLine.answer().toUtf8();
    errno = 0;
    const bool written
        = std::fwrite(text.constData(), 1, std::size_t(text.size()), stream) == std::size_t(text.size())
        && std::fflush(stream) == 0;
    if (!written) {
        const QString reason = systemReason(errno != 0 ? errno : EIO);
        std::fputs(qUtf8Printable(
                       QStringLiteral("scrawlpad: ") + translated(Texts::OutputFailed).arg(reason) + u'\n'),
            stderr);
        return mistake ? 2 : 1;
    }
    return mistake ? 2 : 0;
}

} // namespace

int main(int argc, char** argv)
{
    // The language first: every text from here on is in it, the answers to
    // the command line too.
    const LanguageChoice language = currentLanguageChoice();
    useLanguage(language);
    const CommandLine commandLine(argumentsOf(argc, argv), QLatin1StringView(Versionstext));
    const CommandLine::Request request = commandLine.request();
    if (request != CommandLine::Request::Run && request != CommandLine::Request::Start)
        return answer(commandLine);
    chooseSessionPlatform();
    // Without a window system QApplication would abort.
    if (const auto problem
        = displayProblem({ commandLine.value(u"platform"), commandLine.value(u"display") })) {
        std::fprintf(stderr, "scrawlpad: %s\n", problem->c_str());
        return 1;
    }
    returnLargeBlocksOnFree();
    ArgumentStore qtArguments(commandLine.qtArguments());
    QApplication app(qtArguments.count(), qtArguments.values());
    // Qt's own texts in the program's language; the key names of the menus
    // from the program's table, asked first.
    QTranslator qtTexts;
    installQtTranslation(qtTexts, language.qtLanguages);
    KeyNameTranslator keyNames;
    QApplication::installTranslator(&keyNames);
    // One copy per user and display: a second start says so, brings the
    // running copy to the front and ends, and --start has the running copy
    // start instead.
    const NoMultiInst guard;
    if (guard.result() == NoMultiInst::Result::AlreadyRunning) {
        using namespace std::chrono_literals;
        if (request == CommandLine::Request::Start
            && sendStart(guard.socketPath(), 2s, commandLine.screenMode()))
            return 0;
        // Once the message is read, the running copy comes to the front as at
        // the input that closed it.
        const InputTimeRecorder input;
        Meldungsdialog(translated(Texts::AlreadyRunning), Meldungsart::Information);
        sendRaise(guard.socketPath(), input.lastTime(), 2s);
        return 0;
    }

    QApplication::setApplicationName(QStringLiteral("Scrawlpad"));
    QApplication::setOrganizationName(QStringLiteral("Kestrelworks"));
    QGuiApplication::setDesktopFileName(QStringLiteral("com.kestrelworks.Scrawlpad"));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/icon/scrawlpad.png")));
    // The surface may be hidden while the palette lives; only the palette's
    // close ends the run.
    QApplication::setQuitOnLastWindowClosed(false);

    FormenErzeugen();
    // The help button opens the manual in the program's language.
    InfoBox->setManualLanguage(language.language == Language::German ? QLocale::German : QLocale::English);
    int exitCode = 0;
    {
        // Without the lock the socket may be another copy's.
        const bool guarded = guard.result() == NoMultiInst::Result::Acquired;
        StartListener startListener(guarded ? guard.socketPath() : QString());
        QObject::connect(&startListener, &StartListener::startRequested, ToolForm, &TToolForm::requestStart);
        QObject::connect(&startListener, &StartListener::raiseRequested, ToolForm,
            [](quint32 userTime) { bringToFront(*ToolForm, userTime); });
        ToolForm->setRunScreenMode(commandLine.screenMode());
        if (request == CommandLine::Request::Start)
            ToolForm->requestStart();
        SessionEnd sessionEnd(*ToolForm);
        ToolForm->show();
        exitCode = QApplication::exec();
    }
    FormenFreigeben();
    return exitCode;
}
