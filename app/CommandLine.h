#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <optional>

struct ProgramText;

// The program's command line: `scrawlpad [--start] [--screen primary|pointer]`,
// `scrawlpad --help`, `scrawlpad --version`, and Qt's own options (-platform,
// -display, -style, -qwindowgeometry ... as QGuiApplication and QApplication
// document them), which go on to Qt. Options may be written with one dash or
// two; a value follows its option as the next argument or after "=".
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
    // (standard error: the first mistake, then a line saying where help is to
    // be had), in the program's language (translated); empty otherwise.
    QString answer() const;

    // The arguments to hand to QApplication: the program's name and Qt's
    // options in their order, written as Qt reads them, a value attached with
    // "=" as an argument of its own ("-platform=xcb" as "-platform", "xcb").
    // The program's own options stay out, so that Qt never reads one of
    // their values as an option of its own.
    QStringList qtArguments() const
    {
        return m_qtArguments;
    }

    // The value last given to an option that takes one, the program's own or
    // Qt's, by its long name without dashes ("platform", "display"); none
    // when the option was not given.
    std::optional<QString> value(QStringView name) const;

private:
    struct Given {
        QString name; // long name without dashes
        QString value;
    };

    // Takes in the options given; sets the first mistake, if any.
    void read(const QStringList& arguments);
    // The option at `argument`, and its value after it where it takes one;
    // false after a mistake.
    bool readOption(QStringList::const_iterator& argument, QStringList::const_iterator end);
    bool given(const char* name) const;
    void mistake(const ProgramText& text, const QString& argument);
    QString helpText() const;

    QString m_version;
    QList<Given> m_given;
    QStringList m_qtArguments;
    const ProgramText* m_mistake = nullptr;
    QString m_mistakeArgument;
    std::optional<int> m_screenMode;
    Request m_request = Request::Run;
};
