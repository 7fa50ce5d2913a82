/*
 * Parses the arguments once, in the constructor, into a single request; answer() later turns that
 * request into text. The parser stays a member because the help and error texts are fetched from
 * it only then.
 */
#include "app/CommandLine.h"

CommandLine::CommandLine(const QStringList& arguments, const QString& version)
    : m_start(QStringLiteral("start"),
        QStringLiteral("Bildschirm sofort einfrieren; läuft das Programm auf diesem Display schon, "
                       "friert es dort ein."))
    , m_help({ QStringLiteral("h"), QStringLiteral("help") }, QStringLiteral("Diese Hilfe zeigen."))
    , m_versionOption(
          { QStringLiteral("v"), QStringLiteral("version") }, QStringLiteral("Die Version zeigen."))
    , m_session(QStringLiteral("session"), QString(), QStringLiteral("id"))
    , m_version(version)
{
    m_session.setFlags(QCommandLineOption::HiddenFromHelp);
    m_parser.setApplicationDescription(
        QStringLiteral("Scrawlpad friert den Bildschirm ein, damit man darauf zeichnen kann."));
    // By default Qt would read "-start" as the bundled short options s, t, a, r and t.
    m_parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    m_parser.addOptions({ m_start, m_help, m_versionOption, m_session });

    // The order settles combinations: "--help --start" gives Help, and a stray argument beats
    // both. With no option set, or only the session one, the request stays Run.
    if (!m_parser.parse(arguments) || !m_parser.positionalArguments().isEmpty())
        m_request = Request::Mistake;
    else if (m_parser.isSet(m_help))
        m_request = Request::Help;
    else if (m_parser.isSet(m_versionOption))
        m_request = Request::Version;
    else if (m_parser.isSet(m_start))
        m_request = Request::Start;
}

QString CommandLine::answer() const
{
    switch (m_request) {
    case Request::Help:
        return m_parser.helpText();
    case Request::Version:
        return QStringLiteral("Scrawlpad ") + m_version + u'\n';
    case Request::Mistake: {
        const QString error = m_parser.errorText();
        // A stray positional argument parses without an error text, so an empty text here means
        // the list has a first element.
        const QString mistake = !error.isEmpty()
            ? error
            : QStringLiteral("Unerwartetes Argument '%1'.").arg(m_parser.positionalArguments().constFirst());
        return QStringLiteral("scrawlpad: ") + mistake
            + QStringLiteral(" Aufruf: scrawlpad [--start | --help | --version]\n");
    }
    case Request::Run:
    case Request::Start:
        break;
    }
    return QString();
}
