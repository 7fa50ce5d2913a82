#include "app/CommandLine.h"

#include "app/ProgramTexts.h"
#include "app/ScreenMode.h"

#include <algorithm>

namespace {

// How an option takes its value.
enum class Value {
    None,
    // The next argument, or attached after "=".
    Separate,
    // Attached after "=" only: Qt reads no other form.
    AttachedOnly,
};

// One option of the program's own, in the order of the help. Adding an
// option is one row here (and its description in ProgramTexts.h).
struct OwnOption {
    const char* shortName; // without the dash, or nullptr
    const char* longName; // without dashes
    const char* valueName; // shown in the help as <valueName>; nullptr: takes no value
    const ProgramText* description;
    CommandLine::Request request; // what giving it asks for; Run for none
};

constexpr OwnOption ownOptions[] = {
    { nullptr, "start", nullptr, &Texts::StartOption, CommandLine::Request::Start },
    { nullptr, "screen", "primary|pointer", &Texts::ScreenOption, CommandLine::Request::Run },
    { "h", "help", nullptr, &Texts::HelpOption, CommandLine::Request::Help },
    { "v", "version", nullptr, &Texts::VersionOption, CommandLine::Request::Version },
};

// When several are given, the first of these that is answers.
constexpr CommandLine::Request requestOrder[]
    = { CommandLine::Request::Help, CommandLine::Request::Version, CommandLine::Request::Start };

// Qt's options, as QGuiApplication, QApplication and Qt's X11 platform read
// them; Qt takes them out of the arguments itself. A session manager
// restarts the program with "-session <id>".
struct QtOption {
    const char* name;
    Value value;
};

constexpr QtOption qtOptions[] = {
    { "platform", Value::Separate },
    { "platformpluginpath", Value::Separate },
    { "platformtheme", Value::Separate },
    { "plugin", Value::Separate },
    { "qwindowgeometry", Value::Separate },
    { "qwindowicon", Value::Separate },
    { "qwindowtitle", Value::Separate },
    { "reverse", Value::None },
    { "session", Value::Separate },
    { "style", Value::Separate },
    { "stylesheet", Value::Separate },
    { "widgetcount", Value::None },
    { "testability", Value::None },
    { "qmljsdebugger", Value::AttachedOnly },
    // X11.
    { "display", Value::Separate },
    { "geometry", Value::Separate },
    { "title", Value::Separate },
    { "icon", Value::Separate },
    { "name", Value::Separate },
    { "visual", Value::Separate },
    { "nograb", Value::None },
    { "dograb", Value::None },
};

// The help's lines are cut at blanks to this width, as Qt's are.
constexpr qsizetype helpWidth = 79;

const OwnOption* ownOptionNamed(QStringView name)
{
    const auto found
        = std::find_if(std::begin(ownOptions), std::end(ownOptions), [&](const OwnOption& option) {
              return (option.shortName && name == QLatin1StringView(option.shortName))
                  || name == QLatin1StringView(option.longName);
          });
    return found == std::end(ownOptions) ? nullptr : found;
}

const QtOption* qtOptionNamed(QStringView name)
{
    const auto found = std::find_if(std::begin(qtOptions), std::end(qtOptions),
        [&](const QtOption& option) { return name == QLatin1StringView(option.name); });
    return found == std::end(qtOptions) ? nullptr : found;
}

// text broken at blanks into lines of at most `width` characters where the
// words allow, each after `indent` blanks but the first.
QString wrapped(const QString& text, qsizetype indent, qsizetype width)
{
    QString result;
    qsizetype column = indent;
    bool lineEmpty = true;
    for (const QString& word : text.split(u' ', Qt::SkipEmptyParts)) {
        if (!lineEmpty && column + 1 + word.size() > width) {
            result += u'\n' + QString(indent, u' ');
            column = indent;
            lineEmpty = true;
        }
        if (!lineEmpty) {
            result += u' ';
            ++column;
        }
        result += word;
        column += word.size();
        lineEmpty = false;
    }
    return result;
}

QString namesOf(const OwnOption& option)
{
    QString names
        = option.shortName ? u'-' + QLatin1StringView(option.shortName) + QStringLiteral(", ") : QString();
    names += QStringLiteral("--") + QLatin1StringView(option.longName);
    if (option.valueName)
        names += QStringLiteral(" <") + QLatin1StringView(option.valueName) + u'>';
    return names;
}

} // namespace

CommandLine::CommandLine(const QStringList& arguments, const QString& version)
    : m_version(version)
{
    read(arguments);
    if (m_mistake) {
        m_request = Request::Mistake;
        return;
    }
    for (const Request request : requestOrder) {
        const bool asked = std::any_of(std::begin(ownOptions), std::end(ownOptions),
            [&](const OwnOption& option) { return option.request == request && given(option.longName); });
        if (asked) {
            m_request = request;
            return;
        }
    }
}

void CommandLine::mistake(const ProgramText& text, const QString& argument)
{
    m_mistake = &text;
    m_mistakeArgument = argument;
}

bool CommandLine::given(const char* name) const
{
    return std::any_of(m_given.cbegin(), m_given.cend(),
        [&](const Given& option) { return option.name == QLatin1StringView(name); });
}

std::optional<QString> CommandLine::value(QStringView name) const
{
    for (auto option = m_given.crbegin(); option != m_given.crend(); ++option) {
        if (option->name == name)
            return option->value;
    }
    return std::nullopt;
}

void CommandLine::read(const QStringList& arguments)
{
    m_qtArguments = arguments.mid(0, 1);
    const QStringList written = arguments.mid(1);
    for (auto argument = written.begin(); argument != written.end(); ++argument) {
        // "--" ends the options; "-" alone is an argument.
        if (*argument == u"--") {
            if (argument + 1 != written.end())
                mistake(Texts::UnexpectedArgument, argument[1]);
            return;
        }
        if (!argument->startsWith(u'-') || *argument == u"-") {
            mistake(Texts::UnexpectedArgument, *argument);
            return;
        }
        if (!readOption(argument, written.end()))
            return;
    }
}

bool CommandLine::readOption(QStringList::const_iterator& argument, QStringList::const_iterator end)
{
    const QString original = *argument;
    const QString written = original.section(u'=', 0, 0);
    const QString name = written.mid(written.startsWith(u"--") ? 2 : 1);
    const bool valueAttached = written.size() < original.size();

    Value takes = Value::None;
    QString longName;
    const QtOption* qtOption = qtOptionNamed(name);
    if (const OwnOption* own = ownOptionNamed(name)) {
        takes = own->valueName ? Value::Separate : Value::None;
        longName = QLatin1StringView(own->longName);
        qtOption = nullptr;
    } else if (qtOption) {
        takes = qtOption->value;
        longName = QLatin1StringView(qtOption->name);
    } else {
        mistake(Texts::UnknownOption, original);
        return false;
    }

    if (takes == Value::None && valueAttached) {
        mistake(Texts::ValueNotTaken, written);
        return false;
    }
    if (takes == Value::AttachedOnly && !valueAttached) {
        mistake(Texts::ValueMissing, written);
        return false;
    }
    QString value = original.mid(written.size() + 1);
    if (takes == Value::Separate && !valueAttached) {
        // The value is the next argument, whatever it looks like, as Qt takes it.
        if (argument + 1 == end) {
            mistake(Texts::ValueMissing, written);
            return false;
        }
        value = *++argument;
    }
    if (longName == u"screen") {
        m_screenMode = screenModeNamed(value);
        if (!m_screenMode) {
            mistake(Texts::ScreenUnknown, value);
            return false;
        }
    }
    m_given.append({ longName, value });

    // Qt reads a value only as the next argument, but for the attached-only options.
    if (qtOption && takes == Value::Separate)
        m_qtArguments << written << value;
    else if (qtOption)
        m_qtArguments << original;
    return true;
}

QString CommandLine::helpText() const
{
    QString text = translated(Texts::Usage).arg(QStringLiteral("scrawlpad")) + u'\n'
        + wrapped(translated(Texts::ProgramSummary), 0, helpWidth) + QStringLiteral("\n\n")
        + translated(Texts::OptionsHeading) + u'\n';
    qsizetype namesWidth = 0;
    for (const OwnOption& option : ownOptions)
        namesWidth = std::max(namesWidth, namesOf(option).size());
    const qsizetype indent = 2 + namesWidth + 2;
    for (const OwnOption& option : ownOptions) {
        text += QStringLiteral("  ") + namesOf(option).leftJustified(namesWidth + 2)
            + wrapped(translated(*option.description), indent, helpWidth) + u'\n';
    }
    return text + u'\n' + wrapped(translated(Texts::QtOptions), 0, helpWidth) + u'\n';
}

QString CommandLine::answer() const
{
    switch (m_request) {
    case Request::Help:
        return helpText();
    case Request::Version:
        return QStringLiteral("Scrawlpad ") + m_version + u'\n';
    case Request::Mistake:
        return QStringLiteral("scrawlpad: ") + translated(*m_mistake).arg(m_mistakeArgument) + u'\n'
            + translated(Texts::HelpHint) + u'\n';
    case Request::Run:
    case Request::Start:
        break;
    }
    return QString();
}
