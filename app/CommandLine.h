#pragma once

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QString>
#include <QStringList>

// The program's command line: `scrawlpad [--start]`, `scrawlpad --help`,
// `scrawlpad --version`. Options may also be written with one dash.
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

    // What to print for Help and Version (standard output) and for Mistake
    // (one line for standard error); empty otherwise. Qt's words in it come
    // in the language of the translation installed, so it needs an
    // application object.
    QString answer() const;

private:
    QCommandLineParser m_parser;
    QCommandLineOption m_start;
    QCommandLineOption m_help;
    QCommandLineOption m_versionOption;
    // A session manager restarts the program with "-session <id>", which
    // QGuiApplication takes for itself.
    QCommandLineOption m_session;
    QString m_version;
    Request m_request = Request::Run;
};
