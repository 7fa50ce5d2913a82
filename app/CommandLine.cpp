#include "app/CommandLine.h"

#include "app/ScreenMode.h"

#include <algorithm>

namespace {

QString unexpectedArgument(const QString& argument)
{
    return QStringLiteral("Unerwartetes Argument „%1“.").arg(argument);
}

} // namespace

CommandLine::CommandLine(const QStringList& arguments, const QString& version)
    : m_start(QStringLiteral("start"),
        QStringLiteral("Bildschirm sofort einfrieren; läuft das Programm auf diesem Display schon, "
                       "friert es dort ein."))
    , m_screen(QStringLiteral("screen"),
          QStringLiteral("Welchen Bildschirm Start einfriert: primary den primären (so ist es "
                         "eingestellt, wenn die Einstellungen nichts anderes sagen), pointer den "
                         "unter dem Mauszeiger."),
          QStringLiteral("primary|pointer"))
    , m_help({ QStringLiteral("h"), QStringLiteral("help") }, QStringLiteral("Diese Hilfe zeigen."))
    , m_versionOption(
          { QStringLiteral("v"), QStringLiteral("version") }, QStringLiteral("Die Version zeigen."))
    , m_session(QStringLiteral("session"), QString(), QStringLiteral("id"))
    , m_version(version)
{
    m_session.setFlags(QCommandLineOption::HiddenFromHelp);
    m_parser.setApplicationDescription(
        QStringLiteral("Scrawlpad friert den Bildschirm ein, damit man darauf zeichnen kann."));
    for (const QCommandLineOption* option : options())
        m_parser.addOption(*option);

    m_mistake = read(arguments);
    if (!m_mistake.isEmpty())
        m_request = Request::Mistake;
    else if (given(m_help))
        m_request = Request::Help;
    else if (given(m_versionOption))
        m_request = Request::Version;
    else if (given(m_start))
        m_request = Request::Start;
}

const QCommandLineOption* CommandLine::optionNamed(const QString& name) const
{
    const auto all = options();
    const auto found = std::find_if(all.begin(), all.end(),
        [&](const QCommandLineOption* option) { return option->names().contains(name); });
    return found == all.end() ? nullptr : *found;
}

QString CommandLine::read(const QStringList& arguments)
{
    // As QCommandLineParser reads with long options after one dash.
    const QStringList written = arguments.mid(1);
    for (auto argument = written.begin(); argument != written.end(); ++argument) {
        // "--" ends the options; "-" alone is an argument.
        if (*argument == u"--")
            return argument + 1 == written.end() ? QString() : unexpectedArgument(argument[1]);
        if (!argument->startsWith(u'-') || *argument == u"-")
            return unexpectedArgument(*argument);
        if (const QString mistake = readOption(argument, written.end()); !mistake.isEmpty())
            return mistake;
    }
    return QString();
}

QString CommandLine::readOption(QStringList::const_iterator& argument, QStringList::const_iterator end)
{
    const QString written = argument->section(u'=', 0, 0);
    const QCommandLineOption* option = optionNamed(written.mid(written.startsWith(u"--") ? 2 : 1));
    if (!option)
        return QStringLiteral("Unbekannte Option „%1“.").arg(*argument);
    const bool takesValue = !option->valueName().isEmpty();
    const bool valueAttached = written.size() < argument->size();
    if (!takesValue && valueAttached)
        return QStringLiteral("Die Option „%1“ erwartet keinen Wert.").arg(written);
    if (takesValue && !valueAttached && ++argument == end)
        return QStringLiteral("Nach „%1“ fehlt ein Wert.").arg(written);
    m_given.append(option);
    if (!takesValue)
        return QString();
    return readValue(*option, valueAttached ? argument->section(u'=', 1) : *argument);
}

QString CommandLine::readValue(const QCommandLineOption& option, const QString& value)
{
    if (&option != &m_screen)
        return QString();
    m_screenMode = screenModeNamed(value);
    if (!m_screenMode)
        return QStringLiteral("„%1“ ist kein Bildschirm für --screen: möglich sind primary und pointer.")
            .arg(value);
    return QString();
}

QString CommandLine::answer() const
{
    switch (m_request) {
    case Request::Help:
        return m_parser.helpText();
    case Request::Version:
        return QStringLiteral("Scrawlpad ") + m_version + u'\n';
    case Request::Mistake:
        return QStringLiteral("scrawlpad: ") + m_mistake
            + QStringLiteral("\nWeitere Informationen: scrawlpad --help\n");
    case Request::Run:
    case Request::Start:
        break;
    }
    return QString();
}
