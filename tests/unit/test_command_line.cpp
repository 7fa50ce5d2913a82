#include "app/CommandLine.h"
#include "app/QtTranslation.h"
#include "app/ScreenMode.h"
#include "settings/InfoBox.h"

#include <QTranslator>

#include <gtest/gtest.h>

namespace {

using Request = CommandLine::Request;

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
        { "a session manager's restart", { "-session", "10abcdef" }, Request::Run },
        { "the session's id attached", { "--session=10abcdef" }, Request::Run },
        { "the session's id is taken whatever it looks like", { "-session", "--start" }, Request::Run },
        { "-- with nothing after it", { "--start", "--" }, Request::Start },
        { "unknown long option", { "--bogus" }, Request::Mistake },
        { "unknown short option", { "-x" }, Request::Mistake },
        { "short options run together", { "-hv" }, Request::Mistake },
        { "an unknown option next to a known one", { "--start", "--bogus" }, Request::Mistake },
        { "a value for an option that takes none", { "--start=now" }, Request::Mistake },
        { "-session without its value", { "-session" }, Request::Mistake },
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
        SCOPED_TRACE(c.name);
        EXPECT_EQ(read(c.arguments).request(), c.request);
    }
}

TEST(CommandLine, TheScreenChosen)
{
    const struct {
        const char* name;
        QStringList arguments;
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

class Answers : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(installQtTranslation(qtTexts)) << "qt6-translations-l10n is not installed";
    }
    QTranslator qtTexts;
};

TEST_F(Answers, HelpNamesEveryOptionButTheSessionsInGerman)
{
    const QString help = read({ "--help" }).answer();
    EXPECT_TRUE(help.startsWith(QStringLiteral("Aufruf: "))) << help.toStdString();
    for (const char* option :
        { "--start", "--screen <primary|pointer>", "-h, --help", "-v, --version", "Optionen:" })
        EXPECT_TRUE(help.contains(QLatin1StringView(option))) << option;
    EXPECT_FALSE(help.contains(QStringLiteral("session")));
    EXPECT_FALSE(help.contains(QStringLiteral("--help-all")));
}

// The package takes its version from the same place; scripts/test.sh compares the two.
TEST_F(Answers, VersionIsTheInfoBoxs)
{
    EXPECT_EQ(read({ "--version" }).answer(), QStringLiteral("Scrawlpad 1.5.2009.03.12\n"));
}

// With no translator installed, as when the command line is read.
TEST(CommandLineAnswer, AMistakeIsTheFirstOneInGermanThenWhereHelpIsToBeHad)
{
    struct Case {
        QStringList arguments;
        const char* says;
    };
    const Case cases[] = {
        { { "--bogus" }, "Unbekannte Option „--bogus“." },
        { { "-x", "-y" }, "Unbekannte Option „-x“." },
        { { "--start", "-x" }, "Unbekannte Option „-x“." },
        { { "--bogus=1" }, "Unbekannte Option „--bogus=1“." },
        { { "--help", "--bogus" }, "Unbekannte Option „--bogus“." },
        { { "-session" }, "Nach „-session“ fehlt ein Wert." },
        { { "--start", "--session" }, "Nach „--session“ fehlt ein Wert." },
        { { "--start=now" }, "Die Option „--start“ erwartet keinen Wert." },
        { { "-h=" }, "Die Option „-h“ erwartet keinen Wert." },
        { { "picture.png", "--bogus" }, "Unerwartetes Argument „picture.png“." },
        { { "-session", "10abcdef", "picture.png" }, "Unerwartetes Argument „picture.png“." },
        { { "--", "--start" }, "Unerwartetes Argument „--start“." },
        { { "-" }, "Unerwartetes Argument „-“." },
        { { "--screen", "Links" },
            "„Links“ ist kein Bildschirm für --screen: möglich sind primary und pointer." },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.says);
        const CommandLine commandLine = read(c.arguments);
        ASSERT_EQ(commandLine.request(), Request::Mistake);
        EXPECT_EQ(commandLine.answer(),
            QStringLiteral("scrawlpad: ") + QString::fromUtf8(c.says)
                + QStringLiteral("\nWeitere Informationen: scrawlpad --help\n"));
    }
}

TEST(CommandLineAnswer, NothingToPrintWhenTheProgramRuns)
{
    EXPECT_TRUE(read({}).answer().isEmpty());
    EXPECT_TRUE(read({ "--start" }).answer().isEmpty());
}

} // namespace
