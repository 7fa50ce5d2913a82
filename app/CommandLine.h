#pragma once

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>

// The program's command line: `scrawlpad [--start] [--screen primary|pointer]`,
// `scrawlpad --help`, `scrawlpad --version`. Options may also be written with one dash.
class CommandLine {
public:
    enum class Request {
        Run, // start the program
        Start, // --start: freeze the screen now, here or in the running copy
        Help, // --help
        Version, // --version
        Mistake, // an unknown option, a missing value, an argument: exit code 2
    };

    // Reads the arguments, the program's name first; --version answers with
    // `version`. Needs no application object, so it can come before the
    // check for a display.
    CommandLine(const QStringList& arguments, const QString& version);

    Request request() const
    {
        return m_request;
    }

    // The screen that --screen chose for Start (ScreenMode); none when it
    // was not given.
    std::optional<int> screenMode() const
    {
        return m_screenMode;
    }

    // What to print for Help and Version (standard output) and for Mistake
    // (standard error: the first mistake in German, then where help is to
    // be had); empty otherwise. Qt's words in the help come in the language
    // of the translation installed, so it needs an application object.
    QString answer() const;

private:
    std::array<const QCommandLineOption*, 5> options() const
    {
        return { &m_start, &m_screen, &m_help, &m_versionOption, &m_session };
    }
    const QCommandLineOption* optionNamed(const QString& name) const;
    bool given(const QCommandLineOption& option) const
    {
        return m_given.contains(&option);
    }
    // Takes in the options given and returns the first mistake, empty when
    // there is none.
    QString read(const QStringList& arguments);
    // The option at `argument`, and its value after it where it takes one.
    QString readOption(QStringList::const_iterator& argument, QStringList::const_iterator end);
    // The value of an option given; a mistake when the option does not take it.
    QString readValue(const QCommandLineOption& option, const QString& value);

    // Only for the help text: its own reading says what is wrong in English
    // until a translator is installed, which needs an application object.
    QCommandLineParser m_parser;
    QCommandLineOption m_start;
    QCommandLineOption m_screen;
    QCommandLineOption m_help;
    QCommandLineOption m_versionOption;
    // A session manager restarts the program with "-session <id>", which
    // QGuiApplication takes for itself.
    QCommandLineOption m_session;
    QString m_version;
    QList<const QCommandLineOption*> m_given;
    QString m_mistake;
    std::optional<int> m_screenMode;
    Request m_request = Request::Run;
};
