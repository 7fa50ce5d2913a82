/*
 * Decides from the environment which language the program speaks and loads the texts for it.
 * messageLanguages turns the variables into an ordered list, chooseLanguage makes a LanguageChoice
 * of it without touching any file, and useLanguage reads the chosen files and hands their contents
 * on. Lookup and file paths are passed in as parameters, so the decision can be run with made-up
 * values.
 */
#include "settings/Language.h"

#include "app/ProgramTexts.h"
#include "settings/DokumentOeffnen.h"
#include "settings/Uebersetzungsdatei.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>

#include <cstdlib>
#include <optional>
#include <utility>

namespace {

// "de_AT.UTF-8@euro" is "de_AT"; "C.UTF-8" and "POSIX" are "C".
QString languageOf(const QString& locale)
{
    QString language = locale.section(u'@', 0, 0).section(u'.', 0, 0);
    if (language == u"POSIX")
        return QStringLiteral("C");
    return language;
}

// The program's language an entry names, or none for a language the program
// does not have.
std::optional<Language> languageNamed(const QString& entry)
{
    // The territory plays no part: "de_AT" and "de" both give German. The comparison is
    // case-sensitive.
    const QString language = entry.section(u'_', 0, 0);
    if (language == u"de")
        return Language::German;
    if (language == u"en" || language == u"C")
        return Language::English;
    return std::nullopt;
}

} // namespace

QString processEnvironment(const char* name)
{
    // An unset variable gives a null pointer, which fromLocal8Bit turns into an empty string.
    return QString::fromLocal8Bit(std::getenv(name));
}

QStringList messageLanguages(const EnvironmentLookup& variable)
{
    QStringList entries;
    // An empty LANGUAGE counts as unset. One holding only colons does not: it yields no languages,
    // and the locale variables are not asked.
    if (const QString list = variable("LANGUAGE"); !list.isEmpty()) {
        entries = list.split(u':');
    } else {
        for (const char* name : { "LC_ALL", "LC_MESSAGES", "LANG" }) {
            if (const QString locale = variable(name); !locale.isEmpty()) {
                entries.append(locale);
                // Only the first one set counts: LC_ALL "fr_FR" hides LANG "de_DE", and the
                // program speaks English.
                break;
            }
        }
    }
    QStringList languages;
    for (const QString& entry : entries) {
        if (const QString language = languageOf(entry); !language.isEmpty())
            languages.append(language);
    }
    return languages;
}

Language programLanguage(const QStringList& languages)
{
    // Languages the program lacks are passed over, so "fr", "de", "en" gives German.
    for (const QString& language : languages) {
        if (const std::optional<Language> named = languageNamed(language))
            return *named;
    }
    return Language::English;
}

LanguageChoice chooseLanguage(
    const QStringList& languages, const QString& usersFile, const QString& englishFile)
{
    LanguageChoice choice;
    choice.language = programLanguage(languages);
    const bool english = choice.language == Language::English;
    if (!usersFile.isEmpty()) {
        choice.files.append(usersFile);
        choice.usersFile = true;
        // Qt has no translation into English: the user's languages before the first English one.
        for (const QString& language : languages) {
            // With a user's file, "fr", "en", "de" leaves only "fr" for Qt, and the English file
            // follows the user's in files.
            if (languageNamed(language) == Language::English)
                break;
            choice.qtLanguages.append(language);
        }
    } else if (!english) {
        choice.qtLanguages.append(QStringLiteral("de"));
    }
    // A user's file that lacks a text leaves it in the language the program would speak without it.
    if (english)
        choice.files.append(englishFile);
    return choice;
}

LanguageChoice currentLanguageChoice()
{
    return chooseLanguage(
        messageLanguages(processEnvironment), usersTranslationFile(), installedEnglishFile());
}

void useLanguage(const LanguageChoice& choice)
{
    QHash<QString, QString> values;
    std::optional<Uebersetzungsdatei> controls;
    for (const QString& file : choice.files) {
        std::optional<Uebersetzungsdatei> datei = Uebersetzungsdatei::Oeffnen(file);
        if (!datei)
            continue;
        for (auto entry = datei->values().cbegin(); entry != datei->values().cend(); ++entry) {
            // The first file to name a key wins, so the user's text stays ahead of the installed
            // English one.
            if (!values.contains(entry.key()))
                values.insert(entry.key(), entry.value());
        }
        // Moved only after its values have been copied above.
        if (file == choice.controlsFile())
            controls = std::move(datei);
    }
    setTranslation(std::move(values));
    // A chosen file that could not be opened is still handed over, with empty contents, so later
    // reads do not try it again.
    if (choice.controlsFile().isEmpty())
        setTranslationFilePath(QString());
    else
        setTranslationFile(choice.controlsFile(), std::move(controls));
}

QString installedTranslationsFolder()
{
    const QString program = ProgrammVerzeichnis();
    const QString folders[] = {
        QDir::cleanPath(program + QStringLiteral(SCRAWLPAD_TRANSLATIONS_FROM_PROGRAM)),
        program + QStringLiteral("translations"),
    };
    for (const QString& folder : folders) {
        if (QFileInfo(QDir(folder).filePath(QLatin1StringView(EnglishTranslationFileName))).isFile())
            return folder;
    }
    // The path is returned even if nothing is there; useLanguage then skips the missing file.
    return folders[0];
}

QString installedEnglishFile()
{
    return QDir(installedTranslationsFolder()).filePath(QLatin1StringView(EnglishTranslationFileName));
}
