/*
 * These tests feed argument lists to CommandLine and check what it makes of them. The first group
 * covers the parsed result: which request wins, which screen is chosen, what is passed on to Qt
 * and which value an option ends up with. The second group covers the text answer() returns for
 * help, version and mistakes, in German by default and in English while an EnglishTexts object
 * exists. Nearly all of them go through read(), which builds a fresh CommandLine per call, so no
 * parsing state carries over from one row to the next.
 */
#include "app/CommandLine.h"
#include "app/ScreenMode.h"
#include "settings/InfoBox.h"
#include "tests/helpers/EnglishTexts.h"

#include <gtest/gtest.h>

namespace {

using Request = CommandLine::Request;

// Takes the list by value, so adding the program's path changes only this copy and the caller's
// table row stays as written. The path has to stand first because an argument list begins with the
// program itself; without it the first real option would take that place.
CommandLine read(QStringList arguments)
{
    arguments.prepend(QStringLiteral("/usr/bin/scrawlpad"));
    return CommandLine(arguments, QLatin1StringView(Versionstext));
}

TEST(CommandLine, Requests)
{
    struct Case {
        const char* name;
        QStringList arguments;
        Request request;
    };
    // The rows fix an order of precedence: a mistake beats help, help beats version, version beats
    // start, and Run is what remains. Position does not matter, so { "--start", "-h" } gives Help
    // and { "--help", "--bogus" } gives Mistake. One dash and two are interchangeable for long
    // names, but short letters are not combined, hence "-hv" is a mistake. An option that needs a
    // value takes the next argument even if it looks like an option: in { "-session", "--start" }
    // the second word is the id, so the request is Run and not Start.
    const Case cases[] = {
        { "nothing", {}, Request::Run },
        { "--start", { "--start" }, Request::Start },
        { "-start", { "-start" }, Request::Start },
        { "--start twice", { "--start", "--start" }, Request::Start },
        { "--help", { "--help" }, Request::Help },
        { "-h", { "-h" }, Request::Help },
        { "--version", { "--version" }, Request::Version },
        { "-v", { "-v" }, Request::Version },
        { "help comes before start", { "--start", "-h" }, Request::Help },
        { "version comes before start", { "--start", "--version" }, Request::Version },
        { "help comes before version", { "--version", "--help" }, Request::Help },
        { "a session manager's restart", { "-session", "10abcdef" }, Request::Run },
        { "the session's id attached", { "--session=10abcdef" }, Request::Run },
        { "the session's id is taken whatever it looks like", { "-session", "--start" }, Request::Run },
        { "Qt's platform", { "-platform", "offscreen" }, Request::Run },
        { "Qt's platform with two dashes and attached", { "--platform=offscreen", "--start" },
            Request::Start },
        { "Qt's X display", { "-display", ":1" }, Request::Run },
        { "Qt's style, both ways", { "-style", "fusion", "-style=windows" }, Request::Run },
        { "Qt's platform theme", { "-platformtheme", "gtk3" }, Request::Run },
        { "Qt's window geometry", { "-qwindowgeometry", "100x100+0+0", "-geometry", "1x1" }, Request::Run },
        { "Qt's options without a value", { "-reverse", "-widgetcount", "-nograb" }, Request::Run },
        { "Qt's QML debugger, attached only", { "-qmljsdebugger=port:1234" }, Request::Run },
        { "help after Qt's options", { "-platform", "xcb", "--help" }, Request::Help },
        { "-- with nothing after it", { "--start", "--" }, Request::Start },
        { "unknown long option", { "--bogus" }, Request::Mistake },
        { "unknown short option", { "-x" }, Request::Mistake },
        { "short options run together", { "-hv" }, Request::Mistake },
        { "an unknown option next to a known one", { "--start", "--bogus" }, Request::Mistake },
        { "a value for an option that takes none", { "--start=now" }, Request::Mistake },
        { "a value for one of Qt's that takes none", { "-reverse=yes" }, Request::Mistake },
        { "-session without its value", { "-session" }, Request::Mistake },
        { "-platform without its value", { "--start", "-platform" }, Request::Mistake },
        { "the QML debugger without its value", { "-qmljsdebugger", "port:1234" }, Request::Mistake },
        { "an argument", { "picture.png" }, Request::Mistake },
        { "a dash alone", { "-" }, Request::Mistake },
        { "an argument after --", { "--", "--start" }, Request::Mistake },
        { "help with a mistake", { "--help", "--bogus" }, Request::Mistake },
        { "--screen alone runs", { "--screen", "pointer" }, Request::Run },
        { "--start with --screen", { "--start", "--screen=pointer" }, Request::Start },
        { "--screen without its value", { "--start", "--screen" }, Request::Mistake },
        { "--screen with another word", { "--screen", "left" }, Request::Mistake },
    };
    for (const Case& c : cases) {
        // Names the row in a failure message, as all rows share one expectation.
        SCOPED_TRACE(c.name);
        EXPECT_EQ(read(c.arguments).request(), c.request);
    }
}

TEST(CommandLine, TheScreenChosen)
{
    const struct {
        const char* name;
        QStringList arguments;
        // Empty means that no screen was asked for, which is kept apart from either of the two
        // choices.
        std::optional<int> screen;
    } cases[] = {
        { "none given", { "--start" }, std::nullopt },
        { "pointer", { "--screen", "pointer" }, ScreenMode::Pointer },
        { "primary attached", { "--screen=primary" }, ScreenMode::Primary },
        { "the last one counts", { "--screen", "pointer", "-screen", "primary" }, ScreenMode::Primary },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(read(c.arguments).screenMode(), c.screen);
    }
}

TEST(CommandLine, QtGetsItsOwnOptionsInTheFormItReadsAndNoneOfTheProgramsOwn)
{
    struct Case {
        const char* name;
        QStringList arguments;
        QStringList forQt; // after the program's name
    };
    // Qt's options keep their order and their number of dashes, while an attached value is split
    // off: "--platform=offscreen" becomes "--platform", "offscreen". The QML debugger is the
    // exception and stays in one piece, since it is accepted only with its value attached.
    const Case cases[] = {
        { "nothing", {}, {} },
        { "the program's own stay out", { "--start", "--screen", "pointer" }, {} },
        { "a value as the next argument", { "-platform", "offscreen", "--start" },
            { "-platform", "offscreen" } },
        { "an attached value becomes an argument of its own", { "--platform=offscreen" },
            { "--platform", "offscreen" } },
        { "in the order given", { "-style=fusion", "--start", "-display", ":3", "-reverse" },
            { "-style", "fusion", "-display", ":3", "-reverse" } },
        { "the session's id", { "-session", "10abc_def" }, { "-session", "10abc_def" } },
        { "a value that looks like an option", { "-qwindowtitle", "--start" },
            { "-qwindowtitle", "--start" } },
        { "the QML debugger as Qt reads it", { "-qmljsdebugger=port:1234,block" },
            { "-qmljsdebugger=port:1234,block" } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The path is added here too, because qtArguments() keeps the program's name in front;
        // with no options for Qt the list is still one entry long.
        QStringList expected = c.forQt;
        expected.prepend(QStringLiteral("/usr/bin/scrawlpad"));
        EXPECT_EQ(read(c.arguments).qtArguments(), expected);
    }
}

TEST(CommandLine, TheValueOfAnOptionIsTheLastOneGiven)
{
    // Lookup is by name without dashes, whichever way the option was written. "-display" comes
    // first with ":1" and then attached with ":2", so ":2" is returned; "style" was never given
    // and yields no value.
    const CommandLine commandLine = read({ "-display", ":1", "--platform=xcb", "-display=:2" });
    EXPECT_EQ(commandLine.value(u"display"), QStringLiteral(":2"));
    EXPECT_EQ(commandLine.value(u"platform"), QStringLiteral("xcb"));
    EXPECT_EQ(commandLine.value(u"style"), std::nullopt);
}

TEST(CommandLineAnswer, HelpNamesEveryOptionButTheSessionsInGerman)
{
    const QString help = read({ "--help" }).answer();
    EXPECT_TRUE(help.startsWith(QStringLiteral("Aufruf: scrawlpad [Optionen]\n"))) << help.toStdString();
    // The line break and indent before an option, and the two spaces after it, pin it to the start
    // of its own row, so a mention inside a description would not be enough.
    for (const char* option : { "\n  --start  ", "\n  --screen <primary|pointer>  ", "\n  -h, --help  ",
             "\n  -v, --version  ", "\nOptionen:\n", "-platform", "-display", "-style", "-qwindowgeometry" })
        EXPECT_TRUE(help.contains(QLatin1StringView(option))) << option;
    EXPECT_FALSE(help.contains(QStringLiteral("session")));
    EXPECT_FALSE(help.contains(QStringLiteral("--help-all")));
    EXPECT_TRUE(help.endsWith(u'\n'));
    // Keeps the help within an 80 column terminal. The text ends in a line break, so the last
    // piece is empty and passes.
    for (const QString& line : help.split(u'\n'))
        EXPECT_LE(line.size(), 79) << line.toStdString();
}

TEST(CommandLineAnswer, TheDescriptionsStandInOneColumn)
{
    const QStringList lines = read({ "--help" }).answer().split(u'\n');
    qsizetype column = -1;
    for (const QString& line : lines) {
        if (!line.startsWith(QStringLiteral("  -")))
            continue;
        // The search starts behind the two spaces of indent and stops at the first double space,
        // which passes over single ones as in "--screen <primary|pointer>". The loop then moves on
        // to where the description begins: for "  --start  Text" the gap is found at 9 and the
        // result is 11.
        qsizetype at = line.indexOf(QStringLiteral("  "), 2);
        while (at < line.size() && line[at] == u' ')
            ++at;
        // The first option row sets the column that the later ones are measured against.
        if (column < 0)
            column = at;
        EXPECT_EQ(at, column) << line.toStdString();
    }
    // Fails if no row began with an option, in which case the loop would have compared nothing.
    EXPECT_GT(column, 0);
}

// The package takes its version from the same place; scripts/test.sh compares the two.
TEST(CommandLineAnswer, VersionIsTheInfoBoxs)
{
    EXPECT_EQ(read({ "--version" }).answer(), QStringLiteral("Scrawlpad 1.5.2009.03.12\n"));
}

// One row serves both language tests, so a new mistake needs both wordings.
struct MistakeCase {
    QStringList arguments;
    const char* german;
    const char* english;
};

// The message quotes the option as typed, dashes included. An unknown option is shown whole,
// "--bogus=1", but a known one that takes no value is shown without it, "--start" for
// "--start=now". An equals sign with nothing behind it, as in "-h=", already counts as a value.
// With several mistakes the first in order is reported, so "picture.png" hides "--bogus".
const MistakeCase mistakes[] = {
    { { "--bogus" }, "Unbekannte Option „--bogus“.", "Unknown option “--bogus”." },
    { { "-x", "-y" }, "Unbekannte Option „-x“.", "Unknown option “-x”." },
    { { "--start", "-x" }, "Unbekannte Option „-x“.", "Unknown option “-x”." },
    { { "--bogus=1" }, "Unbekannte Option „--bogus=1“.", "Unknown option “--bogus=1”." },
    { { "--help", "--bogus" }, "Unbekannte Option „--bogus“.", "Unknown option “--bogus”." },
    { { "-session" }, "Nach „-session“ fehlt ein Wert.", "A value is missing after “-session”." },
    { { "--start", "--session" }, "Nach „--session“ fehlt ein Wert.",
        "A value is missing after “--session”." },
    { { "-platform" }, "Nach „-platform“ fehlt ein Wert.", "A value is missing after “-platform”." },
    { { "--start=now" }, "Die Option „--start“ erwartet keinen Wert.",
        "The option “--start” takes no value." },
    { { "-h=" }, "Die Option „-h“ erwartet keinen Wert.", "The option “-h” takes no value." },
    { { "-reverse=1" }, "Die Option „-reverse“ erwartet keinen Wert.",
        "The option “-reverse” takes no value." },
    { { "picture.png", "--bogus" }, "Unerwartetes Argument „picture.png“.",
        "Unexpected argument “picture.png”." },
    { { "-session", "10abcdef", "picture.png" }, "Unerwartetes Argument „picture.png“.",
        "Unexpected argument “picture.png”." },
    { { "--", "--start" }, "Unerwartetes Argument „--start“.", "Unexpected argument “--start”." },
    { { "-" }, "Unerwartetes Argument „-“.", "Unexpected argument “-”." },
    { { "--screen", "Links" }, "„Links“ ist kein Bildschirm für --screen: möglich sind primary und pointer.",
        "“Links” is not a screen for --screen: the choices are primary and pointer." },
};

TEST(CommandLineAnswer, AMistakeIsTheFirstOneThenWhereHelpIsToBeHad)
{
    for (const MistakeCase& c : mistakes) {
        SCOPED_TRACE(c.german);
        const CommandLine commandLine = read(c.arguments);
        // Ends the test at the first row that is not a mistake, as its answer would be another
        // kind of text.
        ASSERT_EQ(commandLine.request(), Request::Mistake);
        // The wordings hold typographic quotes, which lie outside Latin-1, so they are read as
        // UTF-8.
        EXPECT_EQ(commandLine.answer(),
            QStringLiteral("scrawlpad: ") + QString::fromUtf8(c.german)
                + QStringLiteral("\n„scrawlpad --help“ zeigt die Optionen.\n"));
    }
}

TEST(CommandLineAnswer, InEnglishEveryAnswerIsEnglish)
{
    // Nothing refers to this object again; it has to exist before the first read() and until the
    // last answer is taken.
    const languagetest::EnglishTexts english;
    for (const MistakeCase& c : mistakes) {
        SCOPED_TRACE(c.english);
        EXPECT_EQ(read(c.arguments).answer(),
            QStringLiteral("scrawlpad: ") + QString::fromUtf8(c.english)
                + QStringLiteral("\n“scrawlpad --help” shows the options.\n"));
    }
    const QString help = read({ "--help" }).answer();
    EXPECT_TRUE(help.startsWith(QStringLiteral("Usage: scrawlpad [options]\n"))) << help.toStdString();
    for (const char* text :
        { "\nOptions:\n", "Show this help.", "Show the version.", "Freeze the screen", "Which screen Start" })
        EXPECT_TRUE(help.contains(QLatin1StringView(text))) << text;
    // Checked again because the English descriptions have their own lengths and breaks.
    for (const QString& line : help.split(u'\n'))
        EXPECT_LE(line.size(), 79) << line.toStdString();
}

// Run and Start both leave the answer empty, and so do options meant only for Qt.
TEST(CommandLineAnswer, NothingToPrintWhenTheProgramRuns)
{
    EXPECT_TRUE(read({}).answer().isEmpty());
    EXPECT_TRUE(read({ "--start" }).answer().isEmpty());
    EXPECT_TRUE(read({ "-platform", "offscreen" }).answer().isEmpty());
}

} // namespace
